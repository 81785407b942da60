/*
 * Supports the calculator window tests. The fixture's two accessors turn the message boxes
 * recorded by the answering dialog service into lists of texts and icons, in the order they were
 * shown. The free helpers fill and read a fitting window's grid, send keys and mouse clicks
 * through QTest, and print doubles with 17 significant digits.
 */
#include "CalculatorTestSupport.h"

#include "calc/FitCalculatorForm.h"
#include "ui/StringGrid.h"

#include <QTest>

QStringList CalculatorTest::Boxes() const
{
    QStringList texts;
    for (const TMessageBoxRequest& box : dialogs.Messages)
        texts << box.Text;
    return texts;
}

std::vector<TMsgIcon> CalculatorTest::BoxIcons() const
{
    std::vector<TMsgIcon> icons;
    for (const TMessageBoxRequest& box : dialogs.Messages)
        icons.push_back(box.Icon);
    return icons;
}

void SetPoints(TFitCalculatorForm& window, const std::vector<std::pair<QString, QString>>& points)
{
    int row = 1;
    for (const auto& [reference, reading] : points) {
        window.Grid->SetCells(2, row, reference);
        window.Grid->SetCells(3, row, reading);
        ++row;
    }
}

QStringList Column(const TFitCalculatorForm& window, int col)
{
    QStringList cells;
    for (int row = 1; row < TFitCalculatorForm::GridRows; ++row)
        cells << window.Grid->Cells(col, row);
    return cells;
}

void PressKey(QWidget& widget, int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(&widget, static_cast<Qt::Key>(key), modifiers);
}

void ClickCell(TStringGrid& grid, int col, int row, bool doubleClick)
{
    // The model index is taken as (row, col), the reverse of the grid's Cells(col, row) order.
    const QPoint point = grid.visualRect(grid.model()->index(row, col)).center();
    if (doubleClick)
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, point);
    else
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, point);
}

QString Exact(double value)
{
    // With 17 significant digits, the text reads back as exactly the same double.
    return QString::number(value, 'g', 17);
}
