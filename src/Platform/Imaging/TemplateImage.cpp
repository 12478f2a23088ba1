/*
 * Wraps a QIcon in an icon engine that paints the source's shape filled with one colour. The
 * engine forwards size questions to the source and recolours every pixmap it hands out.
 */
#include "Platform/Imaging/TemplateImage.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace vimble {

namespace {

class TintedIconEngine final : public QIconEngine {
public:
    TintedIconEngine(QIcon source, QColor color)
        : source_(std::move(source))
        , color_(color)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Without a device the scale is 1; otherwise the device's pixel ratio gives a sharp pixmap
        // on dense screens.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The source is asked in Normal mode, so its own disabled look cannot change the shape;
        // the mode only changes the colour's opacity.
        QPixmap shape = source_.pixmap(size, scale, QIcon::Normal, state);
        if (shape.isNull())
            return shape;
        QColor color = color_;
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() / 3);
        QPainter painter(&shape);
        // SourceIn keeps each pixel's alpha from the shape and takes the colour from the fill, so
        // soft edges stay soft.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRect(QPoint(0, 0), shape.size()), color);
        return shape;
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return source_.actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return source_.availableSizes(mode, state);
    }

    bool isNull() override { return source_.isNull(); }
    QString key() const override { return QStringLiteral("vimble.tinted"); }
    // A copy carries the same source and colour, so a copied icon paints the same way.
    QIconEngine* clone() const override { return new TintedIconEngine(source_, color_); }

private:
    QIcon source_;
    QColor color_;
};

} // namespace

QIcon TemplateImage::tinted(const QIcon& icon, const QColor& color)
{
    if (icon.isNull())
        return icon;
    return QIcon(new TintedIconEngine(icon, color));
}

} // namespace vimble
