#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QWidget>

namespace vimble::test {

/// What a person sees of the edge of a view drawn over nothing, its background, children and
/// siblings above it included: how many pixels of its top left quarter its outline covers only in
/// part (smooth edges have them, a widget mask none; a badge over another corner does not count),
/// and whether its corners are left out and its middle is covered. The view is drawn as its
/// parent draws it, so the parent must paint no background of its own.
struct RoundedEdges {
    QImage picture;
    int partlyCovered = 0;
    bool cornersLeftOut = false;
    bool middleCovered = false;
};

inline RoundedEdges roundedEdgesOf(QWidget& view)
{
    RoundedEdges edges;
    QWidget* parent = view.parentWidget();
    if (!parent)
        return edges;
    QImage whole(parent->size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    parent->render(&whole, QPoint(), QRegion(), QWidget::DrawChildren);
    edges.picture = whole.copy(view.geometry());
    const QImage& p = edges.picture;
    for (int y = 0; y < p.height() / 2; ++y) {
        for (int x = 0; x < p.width() / 2; ++x) {
            const int alpha = qAlpha(p.pixel(x, y));
            edges.partlyCovered += alpha > 0 && alpha < 255 ? 1 : 0;
        }
    }
    const int right = p.width() - 1;
    const int bottom = p.height() - 1;
    edges.cornersLeftOut = qAlpha(p.pixel(0, 0)) == 0 && qAlpha(p.pixel(right, 0)) == 0
        && qAlpha(p.pixel(0, bottom)) == 0 && qAlpha(p.pixel(right, bottom)) == 0;
    edges.middleCovered = qAlpha(p.pixel(p.width() / 2, p.height() / 2)) == 255;
    return edges;
}

} // namespace vimble::test
