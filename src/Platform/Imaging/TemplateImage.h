#pragma once

#include <QColor>
#include <QIcon>

namespace vimble {

/// Template images: drawings used for their shape alone and painted in one colour, the way bar
/// icons and filter buttons take the colour of their state.
class TemplateImage {
public:
    TemplateImage() = delete;

    /// `icon`'s shape in `color` at every size, its edges' transparency kept. The disabled look
    /// is the colour at a third of its opacity.
    static QIcon tinted(const QIcon& icon, const QColor& color);
};

} // namespace vimble
