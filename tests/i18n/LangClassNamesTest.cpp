// The library's class-name list: made by the unit's first initialization, kept while any initialization
// is not finalized, freed by the last finalization or by FreeLangClassNames.

#include "i18n/LangClassNames.h"
#include "base/Strings.h"

#include <gtest/gtest.h>

namespace {

using namespace i18n;

const QStringList ClassNames{"TtrLang", "TtrLangLinked", "TtrLangRT", "TtrLangRTSE", "TtrLangTLV"};

// The unit as the program's start leaves it: initialized once, its list made.
void RestoreStartState(int& initializations)
{
    for (; initializations > 1; --initializations)
        FinalizeLangClassNames();
    if (initializations == 1 && !LangClassNames) {
        FinalizeLangClassNames();
        initializations = 0;
    }
    if (initializations == 0) {
        InitializeLangClassNames();
        initializations = 1;
    }
}

TEST(LangClassNames, AreMadeOnceAndFreedWhenTheLastInitializationIsFinalized)
{
    // Steps: I initializes, F finalizes, X frees the list.
    struct Case {
        const char* what;
        const char* steps;
        bool listed;
        bool sameList;
    };
    const Case cases[] = {
        {"initialized again: the same list", "I", true, true},
        {"initialized again and finalized: the same list", "IF", true, true},
        {"finalized back to none: freed", "F", false, false},
        {"freed", "X", false, false},
        {"finalized to none and initialized again: a new list", "FI", true, false},
        {"a finalization too many counts for nothing", "FFIIF", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(LangClassNames, nullptr) << "initialized when the program starts";
        EXPECT_EQ(LangClassNames->ToStringList(), ClassNames);
        EXPECT_EQ(LangClassCount, 5);
        const TStringList* start = LangClassNames;
        int initializations = 1;
        for (const char* step = c.steps; *step; ++step) {
            if (*step == 'I') {
                InitializeLangClassNames();
                ++initializations;
            } else if (*step == 'F') {
                FinalizeLangClassNames();
                initializations = std::max(0, initializations - 1);
            } else {
                FreeLangClassNames();
            }
        }
        // A failed case leaves the unit in a state the next cannot start from.
        ASSERT_EQ(LangClassNames != nullptr, c.listed);
        if (c.listed) {
            EXPECT_EQ(LangClassNames->ToStringList(), ClassNames);
            if (c.sameList) {
                EXPECT_EQ(LangClassNames, start);
            }
        }
        RestoreStartState(initializations);
    }
}

} // namespace
