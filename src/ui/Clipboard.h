#pragma once
// The clipboard as the program uses it: text, and a picture offered both as an image (PNG) and as SVG,
// the stand-in for the Windows enhanced metafile. The system clipboard by default; tests may install
// the in-memory one so that they neither touch nor depend on the desktop's clipboard.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

class QMimeData;

inline constexpr char kSvgMimeType[] = "image/svg+xml";

class Clipboard {
public:
    virtual ~Clipboard() = default;

    virtual void SetText(const QString& text) = 0;
    // Replaces the contents by one entry holding the image and, when not empty, the SVG document.
    virtual void SetPicture(const QImage& image, const QByteArray& svg) = 0;
    // What the clipboard holds now; may be null when it is empty.
    virtual const QMimeData* Contents() const = 0;
    // The text last selected anywhere on the desktop, which a middle click pastes (the X11 primary
    // selection); empty where the system keeps none.
    virtual QString SelectionText() const = 0;

    // The installed clipboard, or the system one when none is installed.
    static Clipboard& Current();
    // Installs a clipboard (nullptr restores the system one) and returns the one installed before.
    static Clipboard* Install(Clipboard* clipboard);
};

// The clipboard entry of a picture: the image, its PNG bytes and, when not empty, the SVG document.
std::unique_ptr<QMimeData> PictureData(const QImage& image, const QByteArray& svg);
