#include "ui/Clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

Clipboard* installedClipboard = nullptr;

std::unique_ptr<QMimeData> PictureData(const QImage& image, const QByteArray& svg)
{
    auto data = std::make_unique<QMimeData>();
    data->setImageData(image);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    data->setData(QStringLiteral("image/png"), png);
    if (!svg.isEmpty())
        data->setData(QString::fromLatin1(kSvgMimeType), svg);
    return data;
}

class SystemClipboard : public Clipboard {
public:
    void SetText(const QString& text) override { QGuiApplication::clipboard()->setText(text); }

    void SetPicture(const QImage& image, const QByteArray& svg) override
    {
        QGuiApplication::clipboard()->setMimeData(PictureData(image, svg).release());
    }

    const QMimeData* Contents() const override { return QGuiApplication::clipboard()->mimeData(); }
};

} // namespace

Clipboard& Clipboard::Current()
{
    static SystemClipboard systemClipboard;
    return installedClipboard ? *installedClipboard : systemClipboard;
}

Clipboard* Clipboard::Install(Clipboard* clipboard)
{
    Clipboard* previous = installedClipboard;
    installedClipboard = clipboard;
    return previous;
}

MemoryClipboard::MemoryClipboard() = default;
MemoryClipboard::~MemoryClipboard() = default;

void MemoryClipboard::SetText(const QString& text)
{
    m_contents = std::make_unique<QMimeData>();
    m_contents->setText(text);
}

void MemoryClipboard::SetPicture(const QImage& image, const QByteArray& svg)
{
    m_contents = PictureData(image, svg);
}

const QMimeData* MemoryClipboard::Contents() const
{
    return m_contents.get();
}
