#pragma once
// The events of the translation components and the dispatcher: a question before the language changes
// (the handler may clear allowChange to refuse it) and a notice afterwards.

#include <functional>

class QObject;

using TLanguageChangingEvent = std::function<void(QObject* sender, int newLanguage, bool& allowChange)>;
using TNotifyEvent = std::function<void(QObject* sender)>;
