#pragma once
// Small helpers of the translation tests: entries written as field lists, and a window stand-in.

#include "base/Strings.h"
#include "ui/ComponentOwner.h"

#include <QObject>
#include <QString>

#include <initializer_list>

// key D field D ... D with D = U+0001 (or another delimiter).
inline QString Entry(std::initializer_list<QString> fields, QChar delim = QChar(1))
{
    QString entry;
    for (const QString& field : fields)
        entry += field + delim;
    return entry;
}

inline QStringList Lines(const TStrings* list)
{
    return list ? list->ToStringList() : QStringList();
}

// An owner without widgets, with a Windows class name of one of the program's windows.
class TestRtdOwner : public QObject, public TComponentOwner {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TCalcRtdFrm")
};
