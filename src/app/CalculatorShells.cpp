/*
 * Creates one top-level window per row of the table, each named and captioned from it and given
 * parent as its parent.
 */
#include "app/CalculatorShells.h"

#include "ui/Form.h"

void CreateCalculatorWindows(QWidget* parent)
{
    const char* const names[][2] = {
        {"CalcFrm", "Callendar-Van Dusen coefficients"},
        {"CalcTCFrm", "Thermocouple calculator"},
        {"CalcPolyFrm", "Polynomial coefficients"},
        {"CalcRtdFrm", "Resistance thermometer calculator"},
    };
    for (const auto& [name, caption] : names) {
        auto* window = new TToolForm(QString::fromLatin1(name), parent);
        window->setWindowFlag(Qt::Window);
        window->SetCaption(QString::fromLatin1(caption));
    }
}
