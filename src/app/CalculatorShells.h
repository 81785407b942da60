#pragma once
// The four calculator windows, as plain windows with their names until the calculators exist.

class QWidget;

// Creates TCalcFrm, TCalcTCFrm, TCalcPolyFrm and TCalcRtdFrm in this order, owned by parent.
void CreateCalculatorWindows(QWidget* parent);
