#include "i18n/TestModeInfo.h"

#include "i18n/KeyCompare.h"
#include "i18n/TextHelpers.h"
#include "ui/Font.h"

#include <QFont>
#include <QFontMetrics>

namespace {

// Upper case, then the padding character put in from the end, every second place, until the text is
// ExpandWidthPercent wider than the original. It ends: when an insertion adds no width (the padding
// character may have none in the measuring font), or after as many insertions as pixels are missing.
QString ExpandWidth(const TTestModeInfo& info, const QString& text)
{
    const QFontMetrics metrics(
        QFont(QStringList{QStringLiteral("Tahoma")} + FontFamiliesFor(QStringLiteral("Tahoma")), 8));
    QString result = i18n::AsciiUpperCase(text);
    const int startWidth = metrics.horizontalAdvance(text);
    const int target = startWidth + startWidth * info.ExpandWidthPercent() / 100;
    int width = metrics.horizontalAdvance(result);
    qsizetype p = result.size(); // 1-based place the next padding character goes before
    for (int insertions = 0; width < target && insertions < target - startWidth; ++insertions) {
        QString wider = result;
        wider.insert(p - 1, info.PaddingChar());
        const int widerWidth = metrics.horizontalAdvance(wider);
        if (widerWidth <= width)
            break;
        result = wider;
        width = widerWidth;
        p -= 2;
        if (p <= 1)
            p = result.size() - 1;
    }
    return result;
}

} // namespace

QString PseudoTranslate(const TTestModeInfo& info, const QString& text)
{
    switch (info.Kind()) {
    case TTestModeInfo::tmExpandWidth:
        return ExpandWidth(info, text);
    case TTestModeInfo::tmFlipCase:
        return i18n::FlipCase(text);
    case TTestModeInfo::tmExpandChars:
        return i18n::ExpandChars(text, info.PaddingChar(), info.ExpandCharsPercent());
    }
    return text;
}
