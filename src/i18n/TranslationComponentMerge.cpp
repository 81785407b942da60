// The language columns moved, deleted and inserted.

#include "i18n/TranslationComponent.h"

#include "base/Strings.h"
#include "i18n/EntryFields.h"
#include "i18n/ExtendedItems.h"
#include "i18n/TextHelpers.h"

// ---------------------------------------------------------------------------------------------------
// Language columns

void TtrCustomLang::checkLanguageNumber(int n, int last, const char* what) const
{
    if (n < 1 || n > last)
        throw ELanguageError(QStringLiteral("%1 - is not a valid %2!\rValue must be within [1..%3]!")
                                 .arg(n)
                                 .arg(QLatin1String(what))
                                 .arg(last));
}

void TtrCustomLang::MoveLanguage(int fromIndex, int toIndex)
{
    checkLanguageNumber(fromIndex, m_numLang, "language number");
    checkLanguageNumber(toIndex, m_numLang, "language number");
    const QChar d = Delim();
    for (TStringsType type : AllStringsTypes) {
        TStrings* target = GetPropListByType(type);
        if (!target)
            continue;
        NormalizeList(target);
        i18n::MoveLangColumn(*target, fromIndex, toIndex, d);
    }
    for (int i = 0; i < m_extendedTranslations->Count(); ++i) {
        TtrExtendedItem* item = m_extendedTranslations->ItemAt(i);
        QString values = item->Values();
        for (int n = i18n::CountDelimiters(values, d); n < m_numLang; ++n)
            values += d;
        item->SetValues(i18n::MoveLangField(QStringLiteral(" ") + d + values, fromIndex, toIndex, d).mid(2));
    }
    while (m_langNames->Count() < m_numLang)
        m_langNames->Add(QStringLiteral("Language N%1").arg(m_langNames->Count() + 1));
    QStringList names = m_langNames->ToStringList();
    names.move(fromIndex - 1, toIndex - 1);
    m_langNames->Assign(names);
    // The active language keeps its language.
    if (m_actLang == fromIndex)
        m_actLang = toIndex;
    else if (fromIndex < m_actLang && m_actLang <= toIndex)
        --m_actLang;
    else if (toIndex <= m_actLang && m_actLang < fromIndex)
        ++m_actLang;
    m_language = m_langNames->Get(m_actLang - 1);
    m_csArray.clear();
    UpdateStrCollections();
    UpdateCurrentCharset();
    ChangeLanguage();
}

void TtrCustomLang::DeleteLanguage(int index)
{
    checkLanguageNumber(index, m_numLang, "language number");
    if (m_numLang == 1)
        throw ELanguageError(QStringLiteral("The only language cannot be deleted!"));
    const QChar d = Delim();
    for (TStringsType type : AllStringsTypes) {
        TStrings* target = GetPropListByType(type);
        if (!target)
            continue;
        NormalizeList(target);
        i18n::DeleteLangColumn(*target, index, d);
        // The empty field the deletion leaves at the end goes too.
        target->BeginUpdate();
        for (int i = 0; i < target->Count(); ++i) {
            const QString entry = target->Get(i);
            if (entry.endsWith(d) && i18n::CountDelimiters(entry, d) > m_numLang)
                target->Put(i, entry.chopped(1));
        }
        target->EndUpdate();
    }
    for (int i = 0; i < m_extendedTranslations->Count(); ++i) {
        TtrExtendedItem* item = m_extendedTranslations->ItemAt(i);
        QString fields;
        for (int n = 1; n <= m_numLang; ++n)
            if (n != index)
                fields += item->LanguageValue(n, d) + d;
        item->SetValues(fields);
    }
    if (index <= m_langNames->Count())
        m_langNames->Delete(index - 1);
    --m_numLang;
    if (m_actLang == index)
        m_actLang = 1;
    else if (m_actLang > index)
        --m_actLang;
    m_language = m_langNames->Count() >= m_actLang ? m_langNames->Get(m_actLang - 1) : QString();
    if (m_defaultLanguage > m_numLang)
        m_defaultLanguage = 1;
    if (m_resourceLanguageIndex > m_numLang)
        m_resourceLanguageIndex = 1;
    m_csArray.clear();
    UpdateStrCollections();
    UpdateCurrentCharset();
    ChangeLanguage();
}

void TtrCustomLang::InsertLanguage(int index, const QString& language)
{
    checkLanguageNumber(index, m_numLang + 1, "language number");
    const int active = m_actLang;
    SetNumOfLanguages(m_numLang + 1);
    for (TStringsType type : AllStringsTypes)
        NormalizeList(GetPropListByType(type));
    m_langNames->Put(m_numLang - 1, language);
    m_actLang = active;
    MoveLanguage(m_numLang, index);
}
