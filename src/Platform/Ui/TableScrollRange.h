#pragma once

#include "Platform/Ui/TableScrollPosition.h"

#include <QtGlobal>

namespace vimble {

/// The offsets a table's content can take. An offset is the content coordinate shown at the top
/// edge of the viewport, so the top inset makes the smallest one negative. Content that fits
/// below the top inset takes only that one, whatever the bottom inset.
struct TableScrollRange {
    int insetTop = 0;
    int insetBottom = 0;
    int viewportHeight = 0;
    qint64 contentHeight = 0;

    int minOffset() const { return -insetTop; }
    int maxOffset() const;
    int clamped(int offset) const;
    /// The offset that shows the content span from `top` to `bottom` at `position`, taken from
    /// `current` for `none`. Not clamped.
    int offsetShowing(qint64 top, qint64 bottom, TableScrollPosition position, int current) const;
};

} // namespace vimble
