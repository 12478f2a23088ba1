#pragma once

#include <QProxyStyle>

namespace vimble {

/// Draws the entries of a popup that are marked destructive in red, unless highlighted, when
/// they read as any highlighted entry does; the rest as the application's style draws them.
class MenuStyle final : public QProxyStyle {
    Q_OBJECT

public:
    static const char* destructiveProperty();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
};

} // namespace vimble
