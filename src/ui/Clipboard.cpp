/*
 * Routes clipboard use through one replaceable pointer, falling back to the system clipboard
 * reached through QGuiApplication.
 */
#include "ui/Clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Never deleted here; whoever installs a clipboard keeps it alive while it is installed.
Clipboard* installedClipboard = nullptr;

class SystemClipboard : public Clipboard {
public:
    void SetText(const QString& text) override { QGuiApplication::clipboard()->setText(text); }

    void SetPicture(const QImage& image, const QByteArray& svg) override
    {
        // release() hands the entry to the Qt clipboard, which takes ownership of it.
        QGuiApplication::clipboard()->setMimeData(PictureData(image, svg).release());
    }

    const QMimeData* Contents() const override { return QGuiApplication::clipboard()->mimeData(); }

    QString SelectionText() const override { return QGuiApplication::clipboard()->text(QClipboard::Selection); }
};

} // namespace

std::unique_ptr<QMimeData> PictureData(const QImage& image, const QByteArray& svg)
{
    auto data = std::make_unique<QMimeData>();
    data->setImageData(image);
    QByteArray png;
    QBuffer buffer(&png);
    // The image is also encoded as PNG under image/png, so readers asking for that type by name
    // find it beside Qt's own image data.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    data->setData(QStringLiteral("image/png"), png);
    if (!svg.isEmpty())
        data->setData(QString::fromLatin1(kSvgMimeType), svg);
    return data;
}

Clipboard& Clipboard::Current()
{
    static SystemClipboard systemClipboard;
    return installedClipboard ? *installedClipboard : systemClipboard;
}

Clipboard* Clipboard::Install(Clipboard* clipboard)
{
    // The previous clipboard is returned so a test can put it back.
    Clipboard* previous = installedClipboard;
    installedClipboard = clipboard;
    return previous;
}
