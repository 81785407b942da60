#pragma once
// A problem the user must see before going on: the text as a red log line and in a warning box, shown at
// once (the box's nested event loop runs before the caller acts again).

#include <QString>

class QWidget;
class Reporter;

void ShowReportedWarning(Reporter& reporter, const QString& text, QWidget* window);
