#pragma once
// The Windows class names the program knows at run time ("TMainFrm", "TFont", "TStrings", "TLabel"...),
// each mapped to its meta-object. The layer's classes are present from the start; windows and other
// components register their own classes. Names compare without regard to case.

#include <QString>
#include <QStringList>

struct QMetaObject;

namespace ClassRegistry {

// Registers the class under its "DelphiClass" information; false (and nothing changes) when the class
// has none or another class holds the name already.
bool RegisterClass(const QMetaObject* meta);
// The class registered under that name, or null.
const QMetaObject* GetClass(const QString& delphiName);
// Every registered name, sorted.
QStringList ClassNames();

} // namespace ClassRegistry
