#include "Platform/Ui/TableScrollRange.h"

#include <algorithm>

namespace vimble {

int TableScrollRange::maxOffset() const
{
    // Rows that all fit below the top inset leave nothing to scroll to: the bottom inset is room
    // after rows that run past the bottom edge, not a reason to scroll rows that are all in view.
    if (contentHeight + insetTop <= viewportHeight)
        return minOffset();
    return int(std::max<qint64>(minOffset(), contentHeight + insetBottom - viewportHeight));
}

int TableScrollRange::clamped(int offset) const
{
    return std::clamp(offset, minOffset(), maxOffset());
}

int TableScrollRange::offsetShowing(qint64 top, qint64 bottom, TableScrollPosition position, int current) const
{
    const int visibleHeight = viewportHeight - insetTop - insetBottom;
    const qint64 alignedTop = top - insetTop;
    const qint64 alignedBottom = bottom + insetBottom - viewportHeight;
    switch (position) {
    case TableScrollPosition::top:
        return int(alignedTop);
    case TableScrollPosition::middle:
        return int((top + bottom) / 2 - insetTop - visibleHeight / 2);
    case TableScrollPosition::bottom:
        return int(alignedBottom);
    case TableScrollPosition::none:
        if (top < current + insetTop)
            return int(alignedTop);
        if (bottom > qint64(current) + insetTop + visibleHeight)
            return int(alignedBottom);
        return current;
    }
    return current;
}

} // namespace vimble
