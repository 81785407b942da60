#pragma once
// What a translation file load may change in a component (its lists, extended items, language names and
// count, active language, fixed languages and UTF-8 flag), taken before the load and put back when the
// load fails, so that a broken file never leaves a window half loaded.

#include "i18n/StringsType.h"
#include "ui/Published.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class TtrCustomLang;

class TtrLangState {
public:
    explicit TtrLangState(const TtrCustomLang& lang);
    void Restore(TtrCustomLang& lang) const;

private:
    struct ExtendedItem {
        QString identifier;
        QString values;
        rtti::TypeKind type;
    };

    std::array<QStringList, StringsTypeCount> m_lists;
    std::vector<ExtendedItem> m_extended;
    QStringList m_langNames;
    QStringList m_fixedLanguages;
    QString m_language;
    int m_numLang;
    int m_actLang;
    bool m_storeAsUTF8;
};

namespace i18n {
// Runs the steps as one batch of loads, with the component's FDontChange raised and then put back as it
// was: steps that give false or throw leave the component as it was, and the batch gives false.
bool RunLoadBatch(TtrCustomLang& lang, const std::function<bool()>& steps);
} // namespace i18n
