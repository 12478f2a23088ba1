#pragma once

#include <QColor>
#include <QObject>

#include <optional>

class QWidget;

namespace vimble {

/// Corner rounding and a border for any widget, in the manner of a backing layer. Made on first
/// use and owned by its widget. A rounded widget that clips is drawn, background and children
/// included, through its rounded outline with smooth (antialiased) edges; a widget mask would
/// leave them jagged. The border is drawn inside the widget's bounds, over its children.
class ViewLayer : public QObject {
    Q_OBJECT

public:
    /// The layer of `widget`, made when it has none.
    static ViewLayer& of(QWidget& widget);
    /// The layer of `widget`, or none when it never had one.
    static ViewLayer* find(const QWidget& widget);
    /// Takes over the dynamic properties "cornerRadius", "borderWidth" and "borderColor" that a
    /// layout set on `root` and the widgets under it; a radius above 0 also clips.
    static void adoptDynamicProperties(QWidget& root);

    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);
    /// Whether the widget is drawn through its rounded outline. It then has a graphics effect of
    /// the layer's, which also carries the widget's opacity (see `ViewAlpha`).
    bool clips() const { return masksToBounds_ && cornerRadius_ > 0; }
    qreal borderWidth() const { return borderWidth_; }
    void setBorderWidth(qreal width);
    std::optional<QColor> borderColor() const { return borderColor_; }
    void setBorderColor(const std::optional<QColor>& color);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ViewLayer(QWidget& widget);
    void apply();

    QWidget& widget_;
    QWidget* border_ = nullptr;
    qreal cornerRadius_ = 0;
    bool masksToBounds_ = false;
    qreal borderWidth_ = 0;
    std::optional<QColor> borderColor_;
};

} // namespace vimble
