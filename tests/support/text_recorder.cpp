/*
 * Records the texts a QPainter draws instead of painting them. The device hands the painter its
 * own engine, which drops shapes and pixmaps and appends each text item to the device's list in
 * drawing order.
 */
#include "support/text_recorder.h"

#include <QPaintEngine>
#include <QStringList>

namespace intl::test {

class TextRecorder::Engine : public QPaintEngine
{
public:
    // Claiming all features makes QPainter pass its calls on without emulating any, so transforms
    // are left to this engine.
    explicit Engine(TextRecorder &device) : QPaintEngine(QPaintEngine::AllFeatures), m_device(device) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath &) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        // The point comes in the painter's coordinates: after translate(100, 50), a text at (10,
        // 20) is kept at (110, 70).
        const QPointF at = painter()->transform().map(p);
        m_device.m_texts.append({item.text(), at});
    }
    Type type() const override { return QPaintEngine::User; }

private:
    TextRecorder &m_device;
};

TextRecorder::TextRecorder(const QSize &size) : m_size(size), m_engine(std::make_unique<Engine>(*this)) {}

// Defined here, where Engine is complete, as the unique_ptr needs to delete it.
TextRecorder::~TextRecorder() = default;

QPaintEngine *TextRecorder::paintEngine() const
{
    return m_engine.get();
}

QStringList TextRecorder::strings() const
{
    QStringList out;
    for (const Text &t : m_texts)
        out << t.text;
    return out;
}

int TextRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return m_size.width();
    case PdmHeight: return m_size.height();
    // 254 / 960 is 25.4 mm over 96 dots, in whole numbers: 2000 pixels give 529 mm, in keeping
    // with the 96 dpi below.
    case PdmWidthMM: return m_size.width() * 254 / 960;
    case PdmHeightMM: return m_size.height() * 254 / 960;
    case PdmNumColors: return 0xffffff;
    case PdmDepth: return 32;
    case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    // Qt expects the ratio multiplied by its fixed scale here; for a ratio of 1 that is the scale
    // itself.
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
    }
}

} // namespace intl::test
