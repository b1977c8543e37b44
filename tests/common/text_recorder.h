/*
 * A QPainter opened on the device sends its drawing to the one engine that paintEngine() returns.
 * The engine follows the painter's transform through updateState() and, for each piece of text,
 * adds an entry to the device's public list or extends the last one. Shapes and pixmaps reach
 * empty overrides. The list is not cleared when painting begins or ends, so it gathers the texts
 * of successive painters in drawing order.
 */
#pragma once
// A paint device for tests that keeps every text drawn on it with its box:
// the text's advance by its font's height at the device's resolution, where
// the painter's transform puts it. Nothing else is drawn.

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <cmath>
#include <limits>
#include <vector>

namespace velt::test {

class TextRecorder : public QPaintDevice {
public:
    struct Text {
        QString text;
        QRectF box;
    };

    TextRecorder(QSize size, int dpi) : size_(size), dpi_(dpi) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    std::vector<Text> texts;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        // Pixels to whole millimetres in integers, 25.4 being written as 254 / 10: 960 pixels at
        // 96 dpi give 960 * 254 / 960 = 254 mm.
        case PdmWidthMM:
            return size_.width() * 254 / (10 * dpi_);
        case PdmHeightMM:
            return size_.height() * 254 / (10 * dpi_);
        case PdmNumColors:
            return std::numeric_limits<int>::max();
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi_;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // With every feature claimed, the painter passes its transform on instead of emulating it,
        // so drawTextItem() has to map positions itself.
        explicit Engine(TextRecorder* device) : QPaintEngine(AllFeatures), device_(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & DirtyTransform)
                transform_ = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            // Metrics are taken for this device, so they follow its dpi. The point given is on the
            // baseline, hence the ascent is subtracted: baseline 100, ascent 12 and height 15 give
            // a box from 88 to 103.
            const QFontMetricsF fm(item.font(), device_);
            const QRectF box(at.x(), at.y() - fm.ascent(), fm.horizontalAdvance(item.text()), fm.height());
            // A text the painter writes in pieces (a glyph from a fallback
            // font) is joined up again: same baseline, next to the last piece.
            const QPointF start = transform_.map(at);
            auto& texts = device_->texts;
            // Both tolerances are half a device unit. Rotated text is never joined, because the
            // right side of its mapped box is not where the next piece starts.
            if (!texts.empty() && !transform_.isRotating() && std::abs(start.y() - lastBaseline_) < 0.5 &&
                std::abs(start.x() - texts.back().box.right()) < 0.5) {
                texts.back().text += item.text();
                texts.back().box |= transform_.mapRect(box);
            } else {
                texts.push_back({item.text(), transform_.mapRect(box)});
            }
            lastBaseline_ = start.y();
        }
        Type type() const override { return User; }

    private:
        TextRecorder* device_;
        QTransform transform_;
        double lastBaseline_ = 0;
    };

    QSize size_;
    int dpi_;
    // Mutable because paintEngine() is const but must hand out a pointer that can be modified.
    mutable Engine engine_{this};
};

}  // namespace velt::test
