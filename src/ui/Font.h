#pragma once
// The Windows font object of a control (its Font property): name, size in points, style, charset and
// colour. A control's TFont is a view of the control's own font, so that ParentFont and Qt's font
// inheritance agree; a stand-alone TFont holds its own values. Windows font names are kept as given and
// backed by fall-back families, so that "Tahoma" or "Courier New" still find a similar font here.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>

class QWidget;

// Windows colour values: 0x00BBGGRR, or a system colour with the high byte set.
using TColor = int;
constexpr TColor clWindowText = static_cast<int>(0xFF000008);
constexpr TColor clWindow = static_cast<int>(0xFF000005);
constexpr TColor clBlack = 0x000000;
QColor ColorToQColor(TColor color); // system colours give an invalid QColor (the default)

class TFont : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TFont")
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(TFontStyles Style READ Style WRITE SetStyle)
    Q_PROPERTY(int Charset READ Charset WRITE SetCharset)
    Q_PROPERTY(int Color READ Color WRITE SetColor)

public:
    enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    Q_FLAG(TFontStyles)

    static constexpr int DEFAULT_CHARSET = 1;

    explicit TFont(QObject* parent = nullptr);
    // A view of the control's font; owned by the control.
    explicit TFont(QWidget* control);

    QString Name() const;
    void SetName(const QString& name);
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const;
    void SetStyle(TFontStyles style);
    // Kept for the translation data; Qt text is Unicode, so the charset changes nothing on screen.
    int Charset() const { return m_charset; }
    void SetCharset(int charset);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);

    QFont ToQFont() const;
    void Assign(const TFont& other);

signals:
    void Changed();

private:
    void Store(const QFont& font);
    void ApplyColor();

    QPointer<QWidget> m_control;
    QFont m_font;
    int m_charset = DEFAULT_CHARSET;
    TColor m_color = clWindowText;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TFont::TFontStyles)

// The fall-back families tried after a Windows font name that Linux lacks.
QStringList FontFamiliesFor(const QString& windowsName);
