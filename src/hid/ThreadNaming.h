#pragma once
// Naming threads for debuggers and process lists. The kernel keeps at most 15 bytes of a thread's name;
// a longer name is cut at a character boundary.

#include <QString>

void NameThread(const QString& name);
