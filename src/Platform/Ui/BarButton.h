#pragma once

#include <QToolButton>

namespace vimble {

/// A button of a navigation bar. Whatever the host's style, hovering and pressing lay a light wash
/// of the button's own colour under its title and icon, so they stay readable on a white bar and
/// on a coloured or photo header alike; the style draws no panel of its own. Tab reaches it, a
/// click does not take the focus.
class BarButton final : public QToolButton {
    Q_OBJECT

public:
    /// How much of the button's colour the wash under a hovered and a pressed button carries.
    static constexpr qreal hoverWash = 0.16;
    static constexpr qreal pressedWash = 0.28;

    explicit BarButton(QWidget* parent = nullptr);

    /// The colour of the title and the wash.
    QColor contentColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vimble
