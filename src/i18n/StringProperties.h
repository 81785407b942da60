#pragma once
// Published properties by name (kinds as rtti's), as the translation components read and write them. A
// string property is read and written through its text; a write calls the set-string hook first
// (SetStringHook). None of them needs a translation component.

#include "ui/Published.h"

#include <QString>

#include <functional>

class QObject;

bool HasProperty(const QObject* component, const QString& name, rtti::TypeKinds kinds,
                 const QString& typeName = QString());
QString GetStringPropByName(const QObject* component, const QString& name);
QString GetStringPropValue(const QObject* object, const rtti::PropInfo& prop);
void SetStringPropByName(QObject* component, const QString& name, const QString& text);
void SetStringPropValue(QObject* object, const rtti::PropInfo& prop, const QString& text);

// Called before every string property a translation component sets, with the object, the property's name
// and the text, which it may change. The program installs none; an empty hook removes it.
using TSetStringHook = std::function<void(QObject* object, const QString& property, QString& text)>;
void SetStringHook(TSetStringHook hook);
// The text as the hook leaves it (the text itself when none is installed): what a translation component
// sets, also for each line of a string list property it replaces.
QString HookedString(QObject* object, const QString& property, const QString& text);
