#pragma once
// The standard dialog titles and button texts a translation component keeps in its DlgsCaptions list:
// 86 titles; for the first 15 the start-up texts of the message dialogs.

#include <QString>

#include <array>

namespace i18n {

constexpr int StandardDialogCaptionCount = 86;
constexpr int MessageDialogCaptionCount = 15;

// Title n (0-based), with its "&".
QString StandardDialogTitle(int n);
// The entry of title n: the title without "&", D, its text, D.
QString StandardDialogEntry(int n, QChar delim);
// True unless key is one of the first 15 titles without "&".
bool IsExtraDialogCaption(const QString& key);

} // namespace i18n
