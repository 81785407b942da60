#pragma once
// A canvas that keeps the texts drawn on it, in order, with where each one starts, how wide it is and its
// font; nothing else is kept. For tests of what a drawing handler writes, independent of fonts and pixels.

#include <QFont>
#include <QPaintDevice>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class DrawnTexts : public QPaintDevice {
public:
    struct Text {
        QString text;
        QPointF baseline; // the left end of the text's baseline
        double width = 0;
        QFont font;
    };

    explicit DrawnTexts(QSize size);
    ~DrawnTexts() override;

    QPaintEngine* paintEngine() const override;
    // The texts drawn so far.
    const std::vector<Text>& Texts() const;
    QStringList Strings() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    QSize m_size;
    std::unique_ptr<Engine> m_engine;
};
