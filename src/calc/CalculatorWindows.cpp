/*
 * Creates the four calculator windows and finds them by menu tag.
 */
#include "calc/CalculatorWindows.h"

#include "calc/CalcForm.h"
#include "calc/CalcPolyForm.h"
#include "calc/CalcRtdForm.h"
#include "calc/CalcTCForm.h"

TCalculatorShell* TCalculatorWindows::ByTag(int tag) const
{
    switch (tag) {
    case 0:
        return CalcFrm;
    case 1:
        return CalcPolyFrm;
    case 2:
        return CalcTCFrm;
    case 3:
        return CalcRtdFrm;
    default:
        return nullptr;
    }
}

void TCalculatorWindows::SaveGeometry() const
{
    // Windows that have not been created yet are null and are skipped.
    for (TCalculatorShell* window : {ByTag(0), ByTag(1), ByTag(2), ByTag(3)})
        if (window)
            window->SaveGeometry();
}

TCalculatorWindows CreateCalculatorWindows(TCalculatorHost& host, QWidget* parent)
{
    TCalculatorWindows windows;
    // The windows are created in the order the header's struct lists them.
    windows.CalcFrm = new TCalcFrm(host, parent);
    windows.CalcTCFrm = new TCalcTCFrm(host, parent);
    windows.CalcPolyFrm = new TCalcPolyFrm(host, parent);
    windows.CalcRtdFrm = new TCalcRtdFrm(host, parent);
    return windows;
}
