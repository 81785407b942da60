#pragma once
// The meta-objects of every class the layer itself provides, for the class registry.

#include <QList>

struct QMetaObject;

QList<const QMetaObject*> LayerClasses();
