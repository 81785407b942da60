#pragma once
// The designed texts of a window's components, taken from the window's stored translation data rather
// than written twice: each named component's caption and hint, and the other strings of its properties
// ("SaveAllCoefDlg.Title"), in the component's active language. The translation component applies them
// again on every change of language.

#include <QStringList>

class TComponentOwner;
class TtrCustomLang;

void ShowStoredTexts(const TtrCustomLang& lang, const TComponentOwner& owner, const QStringList& components);
