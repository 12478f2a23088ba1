/*
 * Builds the `ShapeLayer` for one indicator shape. It first draws a path in a w×h box taken from
 * the size, then applies the colour as either a fill or a stroke, and frames the layer at the
 * origin with that size. Arcs are centred in the box with a radius of half the width.
 */
#include "Presentation/Common/ActivityIndicatorShape.h"

#include "Platform/Animation/ShapeLayer.h"

#include <cmath>

namespace vimble {

std::unique_ptr<ShapeLayer> layerWith(ActivityIndicatorShape shape, QSizeF size, const QColor& color)
{
    const qreal w = size.width();
    const qreal h = size.height();
    const QPointF centre(w / 2, h / 2);
    // The radius comes from the width alone, so a box taller than it is wide still gets arcs as
    // wide as the box.
    const qreal radius = w / 2;
    QPainterPath path;
    // Shapes are stroked with a 2-pixel line unless their case below switches them to fill.
    bool stroked = true;
    qreal lineWidth = 2;
    switch (shape) {
    case ActivityIndicatorShape::circle:
        ShapeLayer::addArc(path, centre, radius, 0, 2 * M_PI, false);
        stroked = false;
        break;
    case ActivityIndicatorShape::circleSemi:
        ShapeLayer::addArc(path, centre, radius, -M_PI / 6, -5 * M_PI / 6, false);
        path.closeSubpath();
        stroked = false;
        break;
    case ActivityIndicatorShape::ring:
        ShapeLayer::addArc(path, centre, radius, 0, 2 * M_PI, false);
        break;
    case ActivityIndicatorShape::ringTwoHalfVertical:
        ShapeLayer::addArc(path, centre, radius, -3 * M_PI / 4, -M_PI / 4, true);
        // Starts a separate subpath at the lower-left point at 45° so the two halves are not
        // joined by a line; with w=h=40 this is (5.86, 34.14).
        path.moveTo(w / 2 - w / 2 * std::cos(M_PI / 4), h / 2 + h / 2 * std::sin(M_PI / 4));
        ShapeLayer::addArc(path, centre, radius, -5 * M_PI / 4, -7 * M_PI / 4, false);
        break;
    case ActivityIndicatorShape::ringTwoHalfHorizontal:
        ShapeLayer::addArc(path, centre, radius, 3 * M_PI / 4, 5 * M_PI / 4, true);
        // Starts a separate subpath at the upper-right point at 45°, so the second arc begins
        // there instead of being joined to the first.
        path.moveTo(w / 2 + w / 2 * std::cos(M_PI / 4), h / 2 - h / 2 * std::sin(M_PI / 4));
        ShapeLayer::addArc(path, centre, radius, -M_PI / 4, M_PI / 4, true);
        break;
    case ActivityIndicatorShape::ringThirdFour:
        ShapeLayer::addArc(path, centre, radius, -3 * M_PI / 4, -M_PI / 4, false);
        break;
    case ActivityIndicatorShape::rectangle:
        // The path is left open; filling treats it as closed.
        path.moveTo(0, 0);
        path.lineTo(w, 0);
        path.lineTo(w, h);
        path.lineTo(0, h);
        stroked = false;
        break;
    case ActivityIndicatorShape::triangle: {
        // The triangle is raised by a quarter of the height; with h=40 its base lies at y 30 and
        // its apex at y 10.
        const qreal offset = h / 4;
        path.moveTo(0, h - offset);
        path.lineTo(w / 2, h / 2 - offset);
        path.lineTo(w, h - offset);
        path.closeSubpath();
        stroked = false;
        break;
    }
    case ActivityIndicatorShape::line:
        // A corner radius of half the width rounds both ends into a pill.
        path.addRoundedRect(QRectF(0, 0, w, h), w / 2, w / 2);
        stroked = false;
        break;
    case ActivityIndicatorShape::pacman:
        // A circle of radius w/4 stroked with a line w/2 wide makes a band reaching from the
        // centre to the box's edge, a full disc drawn as a stroke.
        ShapeLayer::addArc(path, centre, w / 4, 0, 2 * M_PI, true);
        lineWidth = w / 2;
        break;
    case ActivityIndicatorShape::stroke:
        ShapeLayer::addArc(path, centre, radius, -M_PI / 2, 3 * M_PI / 2, true);
        break;
    }

    auto layer = std::make_unique<ShapeLayer>();
    if (stroked) {
        layer->setStrokeColor(color);
        layer->setLineWidth(lineWidth);
    } else {
        layer->setFillColor(color);
    }
    layer->setPath(path);
    layer->setFrame(QRectF(0, 0, w, h));
    return layer;
}

} // namespace vimble
