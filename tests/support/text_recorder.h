#pragma once

#include <QPaintDevice>
#include <QPointF>
#include <QString>
#include <QVector>

#include <memory>

namespace intl::test {

// A paint device that keeps the texts drawn on it and where: painting code is checked by what a
// user would read, without comparing pixels.
class TextRecorder : public QPaintDevice
{
public:
    struct Text
    {
        QString text;
        QPointF at;   // baseline start, in device pixels
    };

    explicit TextRecorder(const QSize &size = QSize(2000, 2000));
    ~TextRecorder() override;

    const QVector<Text> &texts() const { return m_texts; }
    QStringList strings() const;
    bool contains(const QString &text) const { return strings().contains(text); }
    void clear() { m_texts.clear(); }

    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    friend class Engine;

    QSize m_size;
    QVector<Text> m_texts;
    std::unique_ptr<Engine> m_engine;
};

} // namespace intl::test
