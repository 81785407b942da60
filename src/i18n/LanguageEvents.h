#pragma once
// The events of the translation components and the dispatcher: a question before the language changes
// (the handler may clear allowChange to refuse it) and a notice afterwards; and a component's notice that
// building its lists replaced a stored text by a property's current value, so that the window's stored
// translation data differ from what was stored.

#include <functional>

class QObject;

using TLanguageChangingEvent = std::function<void(QObject* sender, int newLanguage, bool& allowChange)>;
using TNotifyEvent = std::function<void(QObject* sender)>;
using TDFMDataChangedEvent = std::function<void(QObject* sender)>;
