/*
 * Shows a two-column table as a name/value list. ValueListStrings exposes the table rows as the
 * Strings list, so edits through either side land in the same cells. A separate caption list feeds
 * the column headers through its Changed signal. Cells and SetCells shift rows by one, so row 0
 * addresses the captions and row n the table row n - 1. Name cells are created read-only, so only
 * values are edited in place.
 */
#include "ui/ValueListEditor.h"

#include <QHeaderView>

namespace {

QTableWidgetItem* NameItem(const QString& name)
{
    auto* item = new QTableWidgetItem(name);
    // Clears only the editable flag and keeps the item's other default flags.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// The rows as "name=value" lines; a line without "=" is a name with an empty value.
class ValueListStrings : public TStrings {
public:
    explicit ValueListStrings(QTableWidget* table) : TStrings(table), m_table(table) {}

    int Count() const override { return m_table->rowCount(); }
    QString Get(int index) const override
    {
        CheckIndex(index, Count());
        // A missing item reads as empty on its side, so a row with no items gives "=".
        return CellText(index, 0) + u'=' + CellText(index, 1);
    }
    void Put(int index, const QString& s) override
    {
        CheckIndex(index, Count());
        const auto [name, value] = Split(s);
        m_table->setItem(index, 0, NameItem(name));
        m_table->setItem(index, 1, new QTableWidgetItem(value));
    }
    void Insert(int index, const QString& s) override
    {
        // Count() itself is a valid position here and appends a row.
        CheckIndex(index, Count() + 1);
        m_table->insertRow(index);
        Put(index, s);
    }
    void Delete(int index) override
    {
        CheckIndex(index, Count());
        m_table->removeRow(index);
    }
    void Clear() override { m_table->setRowCount(0); }

private:
    QString CellText(int row, int col) const
    {
        const QTableWidgetItem* item = m_table->item(row, col);
        return item ? item->text() : QString();
    }
    static std::pair<QString, QString> Split(const QString& line)
    {
        // Only the first "=" splits, so "a=b=c" gives name "a" and value "b=c".
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            return {line, QString()};
        return {line.left(eq), line.mid(eq + 1)};
    }

    QTableWidget* m_table;
};

} // namespace

TValueListEditor::TValueListEditor(TComponentOwner* owner, const QString& name, QWidget* parent)
    : TControl(owner, name, parent),
      m_strings(new ValueListStrings(this)),
      m_titles(new TStringList({QStringLiteral("Key"), QStringLiteral("Value")}, this))
{
    setColumnCount(2);
    verticalHeader()->hide();
    // Fixed rows make DefaultRowHeight apply to every row; the minimum of 1 lets small heights
    // through.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setStretchLastSection(true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::EditKeyPressed);
    connect(m_titles, &TStringList::Changed, this, &TValueListEditor::ShowTitles);
    // Called once directly, since the connection only covers later caption changes.
    ShowTitles();
}

void TValueListEditor::SetStrings(TStrings* strings)
{
    if (strings)
        m_strings->Assign(*strings);
}

void TValueListEditor::SetTitleCaptions(TStrings* titles)
{
    if (titles)
        m_titles->Assign(*titles);
}

int TValueListEditor::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void TValueListEditor::SetDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
}

QString TValueListEditor::Cells(int col, int row) const
{
    if (col < 0 || col > 1)
        return {};
    if (row == 0)
        return col < m_titles->Count() ? m_titles->Get(col) : QString();
    const QTableWidgetItem* cell = item(row - 1, col);
    return cell ? cell->text() : QString();
}

void TValueListEditor::SetCells(int col, int row, const QString& text)
{
    // row may equal rowCount() because grid rows are offset by one: with 3 lines, rows 1 to 3 are
    // writable and row 4 is ignored.
    if (col < 0 || col > 1 || row < 0 || row > rowCount())
        return;
    if (row == 0) {
        // Pads the captions with empty entries so Put has an index to write; writing column 1 into
        // an empty list adds two entries.
        while (m_titles->Count() <= col)
            m_titles->Add(QString());
        m_titles->Put(col, text);
        return;
    }
    setItem(row - 1, col, col == 0 ? NameItem(text) : new QTableWidgetItem(text));
}

void TValueListEditor::ShowTitles()
{
    // Missing captions show as empty headers, and captions past the second are not shown.
    setHorizontalHeaderLabels(
        {m_titles->Count() > 0 ? m_titles->Get(0) : QString(), m_titles->Count() > 1 ? m_titles->Get(1) : QString()});
}
