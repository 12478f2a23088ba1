#pragma once

#include <QProxyStyle>

namespace vimble {

/// The look of a table's scroll bar: a slim bar that lies over the right edge of the rows
/// instead of taking room beside them, so the rows keep their width whether it shows or not. It
/// has no arrows and no groove, only a rounded handle, and works with the mouse as any scroll
/// bar does: drag the handle, click above or below it. The rest is the application's style.
class TableScrollBarStyle final : public QProxyStyle {
    Q_OBJECT

public:
    /// Narrower than the side margins of the rows, so it covers none of their controls.
    static constexpr int thickness = 8;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

} // namespace vimble
