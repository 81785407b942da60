#pragma once
// The 15 locale keys of a component's Locales list, and the user's values for them at start.

#include <QStringList>

namespace i18n {

constexpr int LocaleKeyCount = 15;
// "Currency String" ... "Long Day Names", in stored order.
const QStringList& LocaleKeys();
// The user's value of each key, in key order; month and day names joined with ",".
QStringList CaptureUserLocales();

} // namespace i18n
