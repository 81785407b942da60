#pragma once
// The file dialogs' filter strings: Windows writes "description|patterns|...", Qt takes name filters.

#include <QString>
#include <QStringList>

// Converts a Windows filter string ("Record files (*.vrx)|*.vrx|All files (*.*)|*.*") into Qt name
// filters ("Record files (*.vrx)", "All files (*)"). Patterns separated by ';' become blank-separated;
// "*.*" becomes "*", which on Linux also matches names without a dot. A description that already ends
// with its patterns in parentheses gets them replaced rather than repeated. A description without a
// pattern after it (an odd number of parts) is dropped.
QStringList QtNameFilters(const QString& windowsFilter);
