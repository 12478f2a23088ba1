#pragma once

#include <QMargins>
#include <QRect>

#include <cmath>

namespace vimble {

/// Insets of a rectangle, in the order top, left, bottom, right. Negative values grow the rectangle.
struct EdgeInsets {
    qreal top = 0;
    qreal left = 0;
    qreal bottom = 0;
    qreal right = 0;

    bool operator==(const EdgeInsets&) const = default;

    /// `rect` shrunk by these insets, rounded to whole pixels.
    QRect inset(const QRect& rect) const
    {
        return rect.adjusted(int(std::lround(left)), int(std::lround(top)), -int(std::lround(right)),
                             -int(std::lround(bottom)));
    }
    qreal horizontal() const { return left + right; }
    qreal vertical() const { return top + bottom; }
};

} // namespace vimble
