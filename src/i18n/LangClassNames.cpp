/*
 * Counts the users of the class-name list. The file-scope unitLifetime object makes the first
 * initialization at start-up and the matching finalization at exit.
 */
#include "i18n/LangClassNames.h"

#include "base/Strings.h"

namespace i18n {

TStringList* LangClassNames = nullptr;
int LangClassCount = 0;

namespace {

int initializations = 0;

// The unit's own initialization at the program's start and finalization at its end.
const struct UnitLifetime {
    UnitLifetime() { InitializeLangClassNames(); }
    ~UnitLifetime() { FinalizeLangClassNames(); }
} unitLifetime;

} // namespace

void InitializeLangClassNames()
{
    if (initializations++ > 0)
        return;
    LangClassNames = new TStringList(QStringList{QStringLiteral("TtrLang"), QStringLiteral("TtrLangLinked"),
                                                 QStringLiteral("TtrLangRT"), QStringLiteral("TtrLangRTSE"),
                                                 QStringLiteral("TtrLangTLV")});
    LangClassCount = LangClassNames->Count();
}

void FinalizeLangClassNames()
{
    // A finalization without a matching initialization leaves the count at zero.
    if (initializations == 0 || --initializations > 0)
        return;
    FreeLangClassNames();
}

void FreeLangClassNames()
{
    delete LangClassNames;
    LangClassNames = nullptr;
}

} // namespace i18n
