#pragma once
// One statement of a simulation setup file: the words of a line, read one by one. Words are separated
// by blanks; a word that starts with a double quote is a text running to the next one, with the escapes
// \r \n \t \0 \\ \" and \xHH (two hex digits) for bytes; '#' outside a text starts a comment. Every
// failure throws the message for the line (a std::string).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vrxsim {

struct SetupWord {
    std::string text;
    bool quoted = false;
};

// The words of a line, up to its comment.
std::vector<SetupWord> SplitSetupWords(std::string_view line);

class SetupStatement {
public:
    explicit SetupStatement(std::vector<SetupWord> words) : m_words(std::move(words)) {}

    size_t Size() const { return m_words.size(); }
    // Word i, quoted or not.
    std::string_view At(size_t i) const;
    // Word i when it is a bare word (a keyword): a text in quotes is unexpected there.
    std::string_view Keyword(size_t i) const;
    // Word i when it is a text in quotes.
    const std::string& Text(size_t i) const;
    bool IsText(size_t i) const { return i < m_words.size() && m_words[i].quoted; }
    bool IsInteger(size_t i) const;
    double Number(size_t i) const;
    int Integer(size_t i, long low, long high) const;
    // "on" or "off".
    bool Switch(size_t i) const;
    // Nothing may follow the first `count` words.
    void End(size_t count) const;

private:
    std::vector<SetupWord> m_words;
};

} // namespace vrxsim
