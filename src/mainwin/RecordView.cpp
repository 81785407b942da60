#include "mainwin/RecordView.h"

#include <QFontDatabase>
#include <QScrollBar>

int RecordModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_store.Count();
}

QVariant RecordModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return m_store.Line(index.row());
}

void RecordModel::Append(const QString& line)
{
    const int row = m_store.Count();
    beginInsertRows(QModelIndex(), row, row);
    m_store.Append(line);
    endInsertRows();
}

void RecordModel::Clear()
{
    beginResetModel();
    m_store.Clear();
    endResetModel();
}

TRecordView::TRecordView(TComponentOwner* owner, const QString& name, QWidget* parent)
    : TControl<QListView>(owner, name, parent)
{
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void TRecordView::SetRecord(RecordModel* record)
{
    setModel(record);
    connect(record, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] {
        const QScrollBar* bar = verticalScrollBar();
        m_atEnd = bar->value() == bar->maximum();
    });
    connect(record, &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_atEnd)
            scrollToBottom();
    });
}
