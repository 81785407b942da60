#pragma once
// The 15 locale keys of a component's Locales list, and the user's values for them at start.

#include <QStringList>

struct TFormatSettings;

namespace i18n {

constexpr int LocaleKeyCount = 15;
// "Currency String" ... "Long Day Names", in stored order.
const QStringList& LocaleKeys();
// The user's value of each key, in key order; month and day names joined with ",".
QStringList CaptureUserLocales();
// Sets the field of a locale key (compared with case; another key sets nothing): a separator takes the
// value's first character, a name list the value's comma-text items in order (at most 12 months or 7
// days; fewer leave the other names as they were).
void ApplyLocaleValue(TFormatSettings& format, const QString& key, const QString& value);

} // namespace i18n
