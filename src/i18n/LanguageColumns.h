#pragma once
// A translation component's languages as columns: moved, deleted and inserted in every list, every
// extended item and the language names at once. Language numbers count from 1; ELanguageError, and nothing
// changes, for a number outside the languages (an insert: up to one past the last) and for deleting the
// only language. The active language stays the same language (language 1 when it is deleted) and is
// applied again.

#include <QString>

#include <functional>

class TStrings;
class TtrCustomLang;

class TtrLanguageColumns {
public:
    explicit TtrLanguageColumns(TtrCustomLang& lang) : m_lang(lang) {}

    void Move(int fromIndex, int toIndex);
    void Delete(int index);
    // A new language of that name at that position.
    void Insert(int index, const QString& language);

private:
    // Every list the component has, each padded to the number of languages first.
    void eachPaddedList(const std::function<void(TStrings&)>& change);

    TtrCustomLang& m_lang;
};
