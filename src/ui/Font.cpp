/*
 * Maps Windows font and colour values onto Qt and implements TFont, which reads and writes either
 * the font of the control it was built for or a font it holds itself. Every getter goes through
 * ToQFont, and every font setter edits a copy of that font and hands it to Store, which writes it
 * back and then emits Changed. Colour lives in m_color and reaches a control only through its
 * palette in ApplyColor; the charset is only stored. Setters other than Assign return early when
 * nothing would change, so Changed then stays silent.
 */
#include "ui/Font.h"

#include <QPalette>
#include <QWidget>

namespace {

// Point size of a font that may have been given in pixels (Windows counts 96 pixels per inch).
int PointsOf(const QFont& font)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    // Adding 48, half of 96, rounds to the nearest point: 13 px gives (936 + 48) / 96 = 10. A font
    // with neither size set gives 0.
    return font.pixelSize() > 0 ? (font.pixelSize() * 72 + 48) / 96 : 0;
}

} // namespace

QColor ColorToQColor(TColor color)
{
    // Negative values, which include every system colour such as clWindowText, and any value with
    // a high byte give an invalid QColor. The low byte is red, so 0x0000FF gives (255, 0, 0).
    if (color < 0 || (color & 0xFF000000) != 0)
        return {};
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QStringList FontFamiliesFor(const QString& windowsName)
{
    // Case folding lets "COURIER NEW" match as well. Any unlisted name, Tahoma included, gets the
    // sans-serif fall-backs.
    const QString name = windowsName.toCaseFolded();
    if (name == u"courier new" || name == u"courier" || name == u"consolas" || name == u"lucida console")
        return {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")};
    if (name == u"times new roman")
        return {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif"), QStringLiteral("serif")};
    return {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")};
}

TFont::TFont(QObject* parent) : QObject(parent)
{}

TFont::TFont(QWidget* control) : QObject(control), m_control(control)
{}

QFont TFont::ToQFont() const
{
    // A view reads the control's current font on every call. If the control has been destroyed,
    // the QPointer is null and m_font is used instead.
    return m_control ? m_control->font() : m_font;
}

QString TFont::Name() const
{
    const QFont font = ToQFont();
    // With a families list set, as SetName sets one, its first entry is the name the caller gave.
    return font.families().isEmpty() ? font.family() : font.families().first();
}

void TFont::SetName(const QString& name)
{
    if (name.isEmpty() || name == Name())
        return;
    QFont font = ToQFont();
    // The given name stays first and the fall-backs follow, so "Tahoma" becomes Tahoma, Liberation
    // Sans, DejaVu Sans, sans-serif.
    font.setFamilies(QStringList{name} + FontFamiliesFor(name));
    Store(font);
}

int TFont::Size() const
{
    return PointsOf(ToQFont());
}

void TFont::SetSize(int points)
{
    // The comparison uses PointsOf, so a 13 px font already counts as 10 points, and SetSize(10)
    // leaves its pixel size in place.
    if (points <= 0 || points == Size())
        return;
    QFont font = ToQFont();
    font.setPointSize(points);
    Store(font);
}

TFont::TFontStyles TFont::Style() const
{
    const QFont font = ToQFont();
    TFontStyles style;
    style.setFlag(fsBold, font.bold());
    style.setFlag(fsItalic, font.italic());
    style.setFlag(fsUnderline, font.underline());
    style.setFlag(fsStrikeOut, font.strikeOut());
    return style;
}

void TFont::SetStyle(TFontStyles style)
{
    if (style == Style())
        return;
    // Only the four style flags are rewritten; family, size and every other attribute carry over
    // from the current font.
    QFont font = ToQFont();
    font.setBold(style.testFlag(fsBold));
    font.setItalic(style.testFlag(fsItalic));
    font.setUnderline(style.testFlag(fsUnderline));
    font.setStrikeOut(style.testFlag(fsStrikeOut));
    Store(font);
}

void TFont::SetCharset(int charset)
{
    if (charset == m_charset)
        return;
    m_charset = charset;
    emit Changed();
}

void TFont::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    // The palette is updated before Changed, so listeners already see the new colour on screen.
    ApplyColor();
    emit Changed();
}

void TFont::Assign(const TFont& other)
{
    if (&other == this)
        return;
    // Colour and charset are copied first, so that Store's single Changed comes after all values
    // are in place. Assign emits Changed even when nothing differs.
    m_charset = other.m_charset;
    m_color = other.m_color;
    ApplyColor();
    Store(other.ToQFont());
}

void TFont::Store(const QFont& font)
{
    // For a control, the font goes to the widget itself, so Qt passes it on to child controls that
    // set no font of their own.
    if (m_control)
        m_control->setFont(font);
    else
        m_font = font;
    emit Changed();
}

void TFont::ApplyColor()
{
    // A stand-alone font has no palette to colour; its colour exists only in m_color.
    if (!m_control)
        return;
    QPalette palette = m_control->palette();
    const QColor color = ColorToQColor(m_color);
    // A system colour gives the colours the control would inherit.
    const QWidget* parent = m_control->parentWidget();
    const QPalette inherited = parent ? parent->palette() : QPalette();
    // The three roles cover label, edit and button text. A system colour restores each role from
    // the parent's palette, or from a default palette for a top-level control.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, color.isValid() ? color : inherited.color(role));
    m_control->setPalette(palette);
}
