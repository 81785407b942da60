#include "DrawnTexts.h"

#include <QPaintEngine>

#include <climits>
#include <cmath>

namespace {

constexpr int Dpi = 96;

} // namespace

// Takes every feature, so that the painter hands each text over whole instead of emulating it.
class DrawnTexts::Engine : public QPaintEngine {
public:
    Engine() : QPaintEngine(AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    // The painter hands a text over in runs of one script each ("T эталон" as "T " and "эталон"): a run
    // that goes on where the last one ended belongs to the same text.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        if (!texts.empty()) {
            Text& last = texts.back();
            if (last.baseline.y() == p.y() && std::fabs(last.baseline.x() + last.width - p.x()) < 0.5) {
                last.text += item.text();
                last.width += item.width();
                return;
            }
        }
        texts.push_back({item.text(), p, item.width(), item.font()});
    }

    std::vector<Text> texts;
};

DrawnTexts::DrawnTexts(QSize size) : m_size(size), m_engine(std::make_unique<Engine>())
{}

DrawnTexts::~DrawnTexts() = default;

QPaintEngine* DrawnTexts::paintEngine() const
{
    return m_engine.get();
}

const std::vector<DrawnTexts::Text>& DrawnTexts::Texts() const
{
    return m_engine->texts;
}

QStringList DrawnTexts::Strings() const
{
    QStringList strings;
    for (const Text& text : m_engine->texts)
        strings << text.text;
    return strings;
}

int DrawnTexts::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        return m_size.width() * 254 / (10 * Dpi);
    case PdmHeightMM:
        return m_size.height() * 254 / (10 * Dpi);
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return Dpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}
