#pragma once
// The class names of the library's translation components, and the calls by which code asks a component
// for a text (a source scanner's patterns). The list is made when the first user initializes the unit and
// freed when the last one finalizes it; the program itself reads none of it.

#include <QStringView>

#include <array>

class TStringList;

namespace i18n {

// "TtrLang", "TtrLangLinked", "TtrLangRT", "TtrLangRTSE", "TtrLangTLV"; null while the unit is not
// initialized.
extern TStringList* LangClassNames;
extern int LangClassCount;

inline constexpr std::array<QStringView, 6> GetTextCallPatterns{
    u"GetText(", u"GetTextOrDefault(", u"GetTextC(", u"GetTextOrDefaultC(", u"GetTextW(", u"GetTextOrDefaultW(",
};

// Counted: only the first initialization makes the list, only the finalization that brings the count
// back to none frees it. A program that links the unit initializes it at its start and finalizes it at
// its end.
void InitializeLangClassNames();
void FinalizeLangClassNames();
// Frees the list and clears LangClassNames.
void FreeLangClassNames();

} // namespace i18n
