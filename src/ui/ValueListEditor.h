#pragma once
// The name/value list: one row per "name=value" line of Strings under a title row whose two captions are
// TitleCaptions. Only values are editable. Cells and RowCount count the title row as row 0, as Windows does.

#include "base/Strings.h"
#include "ui/Control.h"

#include <QTableWidget>

class TValueListEditor : public TControl<QTableWidget> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TValueListEditor")
    VRX_CONTROL_PROPERTIES
    Q_PROPERTY(TStrings* Strings READ Strings WRITE SetStrings)
    Q_PROPERTY(TStrings* TitleCaptions READ TitleCaptions WRITE SetTitleCaptions)
    Q_PROPERTY(int RowCount READ RowCount)
    Q_PROPERTY(int DefaultRowHeight READ DefaultRowHeight WRITE SetDefaultRowHeight)

public:
    TValueListEditor(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr);

    TStrings* Strings() const { return m_strings; }
    void SetStrings(TStrings* strings);
    TStrings* TitleCaptions() const { return m_titles; }
    void SetTitleCaptions(TStrings* titles);

    // The title row and the lines; an empty list still shows one empty line, as on Windows.
    int RowCount() const { return std::max(rowCount(), 1) + 1; }
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);
    // Column 0 the names, column 1 the values. As on Windows, the value column then fills whatever width
    // the list has beyond the name column.
    int ColWidths(int col) const { return columnWidth(col); }
    void SetColWidths(int col, int width) { setColumnWidth(col, width); }
    // Column 0 names, column 1 values; row 0 is the title row. Empty outside.
    QString Cells(int col, int row) const;
    // Writes a line's name or value; the title row takes captions.
    void SetCells(int col, int row, const QString& text);

private:
    void ShowTitles();

    TStrings* m_strings;
    TStringList* m_titles;
};
