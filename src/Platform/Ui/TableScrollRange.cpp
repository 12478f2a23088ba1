#include "Platform/Ui/TableScrollRange.h"

#include <algorithm>

namespace vimble {

int TableScrollRange::maxOffset() const
{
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
