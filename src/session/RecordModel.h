#pragma once
// The record: its header and data lines in an append-only store (RecordStore.h), announcing what changed
// to the table page's view.

#include "session/RecordStore.h"

#include <QObject>

class RecordModel : public QObject {
    Q_OBJECT

public:
    explicit RecordModel(QObject* parent = nullptr) : QObject(parent) {}

    void Append(const QString& line);
    void Clear();
    // The lines of an opened record file in place of the present ones.
    void Adopt(RecordStore::Text&& text);
    const RecordStore& Store() const { return m_store; }

signals:
    // Lines were added at the end.
    void Appended();
    // Every line may have changed.
    void Reset();

private:
    RecordStore m_store;
};
