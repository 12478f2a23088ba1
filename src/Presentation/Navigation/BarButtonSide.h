/*
 * Names a place on the navigation bar. Only center carries a title type; the private helper builds
 * the other three sides with a default-made one.
 */
#pragma once

#include "Presentation/Navigation/NavigationItemTitleType.h"

namespace vimble {

/// Where on the navigation bar an item goes.
struct BarButtonSide {
    enum class Kind { center, left, right, back };

    static BarButtonSide center(NavigationItemTitleType type)
    {
        BarButtonSide side;
        side.kind = Kind::center;
        side.titleType = std::move(type);
        return side;
    }
    static BarButtonSide left() { return of(Kind::left); }
    static BarButtonSide right() { return of(Kind::right); }
    static BarButtonSide back() { return of(Kind::back); }

    // A side made without a factory is left.
    Kind kind = Kind::left;
    /// Only for `center`.
    NavigationItemTitleType titleType;

private:
    static BarButtonSide of(Kind kind)
    {
        BarButtonSide side;
        side.kind = kind;
        return side;
    }
};

} // namespace vimble
