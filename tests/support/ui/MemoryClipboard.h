#pragma once
// A clipboard that holds its contents in the process only, so that tests neither touch nor depend on
// the desktop's clipboard.

#include "ui/Clipboard.h"

#include <QMimeData>

#include <memory>

class MemoryClipboard : public Clipboard {
public:
    void SetText(const QString& text) override
    {
        m_contents = std::make_unique<QMimeData>();
        m_contents->setText(text);
    }
    void SetPicture(const QImage& image, const QByteArray& svg) override { m_contents = PictureData(image, svg); }
    const QMimeData* Contents() const override { return m_contents.get(); }
    QString SelectionText() const override { return m_selection; }
    // What the user last selected on the desktop.
    void SetSelectionText(const QString& text) { m_selection = text; }

private:
    std::unique_ptr<QMimeData> m_contents;
    QString m_selection;
};
