#pragma once

#include "Platform/Ui/OutlineFill.h"

#include <QColor>
#include <QObject>
#include <QPainterPath>

#include <optional>

class QWidget;

namespace vimble {

/// Corner rounding and a border for any widget, in the manner of a backing layer. Made on first
/// use and owned by its widget. A rounded widget that clips shows its background and children cut
/// to its rounded outline with smooth (antialiased) edges; a widget mask would leave them jagged.
/// The border is drawn inside the widget's bounds, over its children.
///
/// A clipping widget whose class paints within the outline itself (see `paintsWithinOutline`) and
/// whose children all stand inside it is drawn as it is, at about the cost of a square one: the
/// layer fills its background through the outline, and its class draws the rest through `outline`.
/// Any other clipping widget is drawn, children included, into a picture cut to the outline on
/// every paint, through a graphics effect that also carries the widget's opacity (see `ViewAlpha`).
class ViewLayer : public QObject {
    Q_OBJECT

public:
    /// The class info a widget class declares (Q_CLASSINFO, "true") when its paint keeps within
    /// its layer's `outline` while the layer clips. Read from the widget's own class only, so a
    /// subclass that paints on its own is drawn through a picture unless it declares it too.
    static constexpr const char* paintsWithinOutline = "vimblePaintsWithinLayerOutline";

    /// The layer of `widget`, made when it has none.
    static ViewLayer& of(QWidget& widget);
    /// The layer of `widget`, or none when it never had one.
    static ViewLayer* find(const QWidget& widget);
    /// Takes over the dynamic properties "cornerRadius", "borderWidth" and "borderColor" that a
    /// layout set on `root` and the widgets under it; a radius above 0 also clips.
    static void adoptDynamicProperties(QWidget& root);
    /// The rounded outline `widget` paints within while its layer clips; none otherwise.
    static std::optional<QPainterPath> outline(const QWidget& widget);
    /// Whether `widget` shows its palette's background (QWidget::autoFillBackground); a layer
    /// that fills it through the outline keeps the widget's own filling off, so that the widget's
    /// corners show what lies behind them.
    static void setFillsBackground(QWidget& widget, bool fills);

    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);
    /// Whether the widget is drawn within its rounded outline.
    bool clips() const { return masksToBounds_ && cornerRadius_ > 0; }
    /// Whether the widget is drawn through a picture cut to the outline, with a graphics effect of
    /// the layer's that also carries the widget's opacity.
    bool drawsThroughPicture() const { return drawing_ == Drawing::picture; }
    qreal borderWidth() const { return borderWidth_; }
    void setBorderWidth(qreal width);
    std::optional<QColor> borderColor() const { return borderColor_; }
    void setBorderColor(const std::optional<QColor>& color);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Drawing { square, outline, picture };

    explicit ViewLayer(QWidget& widget);
    void apply();
    Drawing drawingNeeded() const;
    /// Switches how the widget is drawn when its class, children or clipping call for another way.
    void updateDrawing();
    void fillBackground();

    QWidget& widget_;
    QWidget* border_ = nullptr;
    qreal cornerRadius_ = 0;
    bool masksToBounds_ = false;
    qreal borderWidth_ = 0;
    std::optional<QColor> borderColor_;
    Drawing drawing_ = Drawing::square;
    QPainterPath outline_;
    // The widget's background, filled by the layer while it draws within the outline.
    bool fillsBackground_ = false;
    OutlineFill background_;
};

} // namespace vimble
