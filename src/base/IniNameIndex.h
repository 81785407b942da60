#pragma once
// Names to the place where each first occurs, for a document of many names: a name is held as a hash
// of it rather than a copy, and the document tells which name a place holds, so that two names of one
// hash are still told apart (the rare name whose hash a different name has is then kept whole).
//
// A name belongs to a scope (for the keys of an INI text, the block of their section; 0 for the
// sections themselves); `nameAt(scope, place)` gives the name the document holds at a place, exactly as
// it was given to Add.

#include <QHash>
#include <QString>

#include <cstddef>
#include <optional>
#include <utility>

class IniNameIndex {
public:
    template <class NameAt> std::optional<qsizetype> Find(size_t scope, const QString& name, const NameAt& nameAt) const
    {
        const auto found = m_byHash.constFind(Hash(scope, name));
        if (found == m_byHash.cend())
            return std::nullopt;
        if (found->scope == scope && nameAt(scope, found->place) == name)
            return found->place;
        const auto whole = m_whole.constFind({scope, name});
        return whole == m_whole.cend() ? std::nullopt : std::optional<qsizetype>(*whole);
    }

    // A name that has a place keeps it.
    template <class NameAt> void Add(size_t scope, const QString& name, qsizetype place, const NameAt& nameAt)
    {
        const size_t hash = Hash(scope, name);
        const auto found = m_byHash.constFind(hash);
        if (found == m_byHash.cend())
            m_byHash.insert(hash, Entry{scope, place});
        else if (!(found->scope == scope && nameAt(scope, found->place) == name) && !m_whole.contains({scope, name}))
            m_whole.insert({scope, name}, place);
    }

private:
    struct Entry {
        size_t scope;
        qsizetype place;
    };

    static size_t Hash(size_t scope, const QString& name) { return qHashMulti(QHashSeed::globalSeed(), scope, name); }

    QHash<size_t, Entry> m_byHash;
    QHash<std::pair<size_t, QString>, qsizetype> m_whole;
};
