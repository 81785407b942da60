#pragma once
// The table page's view of the record: only the lines on screen are ever made into text.

#include "mainwin/RecordStore.h"
#include "ui/Control.h"

#include <QAbstractListModel>
#include <QListView>

class RecordModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit RecordModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void Append(const QString& line);
    void Clear();
    const RecordStore& Store() const { return m_store; }

private:
    RecordStore m_store;
};

class TRecordView : public TControl<QListView> {
    Q_OBJECT

public:
    TRecordView(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr);

    // Shows the record; a view that showed the last line goes on showing it as lines are added.
    void SetRecord(RecordModel* record);

private:
    bool m_atEnd = true;
};
