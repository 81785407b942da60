/*
 * Splits a setup line into bare and quoted words and gives typed access to them. Every failure
 * throws a std::string, which the setup reader catches and prefixes with the line number.
 * SplitSetupWords walks the line once and hands each quoted word to ReadText. ReadText decodes
 * escapes and moves the shared index past the closing quote. SetupStatement's accessors check each
 * word's kind and range, and At throws when a word is missing.
 */
#include "instrument/SetupStatement.h"

#include "instrument/NumberText.h"

namespace vrxsim {

namespace {

bool Blank(char c)
{
    // Bytes 0 .. 32, space and all control characters, are blanks; read as unsigned, bytes above
    // 127 are not.
    return static_cast<unsigned char>(c) <= 32;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The text in quotes that starts at line[i]; i moves past its closing quote.
std::string ReadText(std::string_view line, size_t& i)
{
    std::string text;
    for (++i; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            ++i;
            // A closing quote must be followed by the end of the line, a blank or '#'; otherwise
            // the line is refused rather than split.
            if (i < line.size() && !Blank(line[i]) && line[i] != '#')
                throw "a blank must follow a text: " + std::string(line.substr(i));
            return text;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        // A backslash as the last character leaves the loop and ends in the missing-quote error.
        if (++i == line.size())
            break;
        switch (line[i]) {
        case 'r':
            text += '\r';
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case '0':
            text += '\0';
            break;
        case '\\':
        case '"':
            text += line[i];
            break;
        case 'x': {
            const int high = i + 1 < line.size() ? HexDigit(line[i + 1]) : -1;
            const int low = i + 2 < line.size() ? HexDigit(line[i + 2]) : -1;
            if (high < 0 || low < 0)
                throw std::string("\\x needs two hex digits");
            // \x41 gives 4 · 16 + 1 = 65; i stops on the second digit, and the loop's ++i steps
            // past it.
            text += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            throw "unknown escape: \\" + std::string(1, line[i]);
        }
    }
    throw std::string("a text without its closing quote");
}

} // namespace

std::vector<SetupWord> SplitSetupWords(std::string_view line)
{
    std::vector<SetupWord> words;
    size_t i = 0;
    // A '#' between words ends the line; inside a quoted word ReadText consumes it as text.
    while (i < line.size() && line[i] != '#') {
        if (Blank(line[i])) {
            ++i;
        } else if (line[i] == '"') {
            words.push_back({ReadText(line, i), true});
        } else {
            const size_t start = i;
            while (i < line.size() && !Blank(line[i]) && line[i] != '#')
                ++i;
            words.push_back({std::string(line.substr(start, i - start)), false});
        }
    }
    return words;
}

std::string_view SetupStatement::At(size_t i) const
{
    if (i >= m_words.size())
        throw std::string("missing value");
    return m_words[i].text;
}

std::string_view SetupStatement::Keyword(size_t i) const
{
    if (IsText(i))
        throw "unexpected: \"" + m_words[i].text + '"';
    return At(i);
}

const std::string& SetupStatement::Text(size_t i) const
{
    if (!IsText(i))
        throw "expected a text in double quotes: " + std::string(At(i));
    return m_words[i].text;
}

bool SetupStatement::IsInteger(size_t i) const
{
    // Never throws: a missing or quoted word is simply not an integer.
    return i < m_words.size() && !m_words[i].quoted && ParseInteger(m_words[i].text).has_value();
}

double SetupStatement::Number(size_t i) const
{
    const auto value = ParseNumber(At(i));
    if (!value)
        throw "not a number: " + std::string(At(i));
    return *value;
}

int SetupStatement::Integer(size_t i, long low, long high) const
{
    const auto value = ParseInteger(At(i));
    // The range is checked on the long before narrowing, so only values within low .. high are
    // cast to int.
    if (!value || *value < low || *value > high)
        throw "expected an integer " + std::to_string(low) + ".." + std::to_string(high) + ": " + std::string(At(i));
    return static_cast<int>(*value);
}

bool SetupStatement::Switch(size_t i) const
{
    if (At(i) == "on")
        return true;
    if (At(i) == "off")
        return false;
    throw "expected on or off: " + std::string(At(i));
}

void SetupStatement::End(size_t count) const
{
    // Only the first surplus word is named in the message.
    if (m_words.size() > count)
        throw "unexpected: " + m_words[count].text;
}

} // namespace vrxsim
