// The lookups by key for callers that work in the platform's wide characters (wchar_t), and their C
// forms, which hand out a pointer instead of a string.

#include "i18n/TranslationComponent.h"

#include <algorithm>
#include <vector>

namespace {

// The one buffer of the C forms, shared by every component: a pointer they return stays valid until
// the next call of either of them. It only grows, so that a text no longer than the longest before is
// written over it in the same place. The lookups run on the GUI thread only.
const wchar_t* sharedCText(const QString& text)
{
    static std::vector<wchar_t> buffer;
    if (text.isEmpty())
        return nullptr;
    const std::wstring wide = text.toStdWString();
    if (buffer.size() < wide.size() + 1)
        buffer.resize(wide.size() + 1);
    std::copy(wide.begin(), wide.end(), buffer.begin());
    buffer[wide.size()] = L'\0';
    return buffer.data();
}

} // namespace

std::wstring TtrCustomLang::GetTextFromW(const TStrings* list, const QString& textID, bool getDefault) const
{
    return GetTextFrom(list, textID, getDefault).toStdWString();
}

std::wstring TtrCustomLang::GetTextW(const QString& textID) const
{
    return GetText(textID).toStdWString();
}

std::wstring TtrCustomLang::GetTextOrDefaultW(const QString& textID) const
{
    return GetTextOrDefault(textID).toStdWString();
}

std::wstring TtrCustomLang::GetTextOrDefinedW(const QString& textID, int defined) const
{
    return GetTextOrDefined(textID, defined).toStdWString();
}

const wchar_t* TtrCustomLang::GetTextC(const QString& textID) const
{
    return sharedCText(GetText(textID));
}

const wchar_t* TtrCustomLang::GetTextOrDefaultC(const QString& textID) const
{
    return sharedCText(GetTextOrDefault(textID));
}
