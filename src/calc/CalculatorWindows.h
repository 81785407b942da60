#pragma once
// The four calculator windows of the program, made once at start in their order, and what the main
// window asks of all of them.

class QWidget;

class TCalcFrm;
class TCalcPolyFrm;
class TCalcRtdFrm;
class TCalcTCFrm;
class TCalculatorHost;
class TCalculatorShell;

// The four windows, in the order the program creates them.
struct TCalculatorWindows {
    TCalcFrm* CalcFrm = nullptr;
    TCalcTCFrm* CalcTCFrm = nullptr;
    TCalcPolyFrm* CalcPolyFrm = nullptr;
    TCalcRtdFrm* CalcRtdFrm = nullptr;

    // The window the calculator menu's item with this tag opens (0 CvD, 1 polynomial, 2 thermocouple,
    // 3 resistance thermometer); null for any other tag.
    TCalculatorShell* ByTag(int tag) const;
    // Before the main window commits the settings file.
    void SaveGeometry() const;
};

// Creates TCalcFrm, TCalcTCFrm, TCalcPolyFrm and TCalcRtdFrm in this order, owned by parent (the main
// window, which outlives them and is their host).
TCalculatorWindows CreateCalculatorWindows(TCalculatorHost& host, QWidget* parent);
