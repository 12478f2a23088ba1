#include "Platform/Ui/ViewLayer.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>

namespace vimble {

namespace {

/// Paints the layer's border over the widget's own content.
class LayerBorder : public QWidget {
public:
    LayerBorder(QWidget& host, const ViewLayer& layer)
        : QWidget(&host)
        , layer_(layer)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(host.rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const qreal width = layer_.borderWidth();
        if (width <= 0 || !layer_.borderColor())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(*layer_.borderColor(), width));
        painter.setBrush(Qt::NoBrush);
        const QRectF inner = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
        const qreal radius = std::max<qreal>(0, layer_.cornerRadius() - width / 2);
        painter.drawRoundedRect(inner, radius, radius);
    }

private:
    const ViewLayer& layer_;
};

/// Draws its widget, with the widget's background and children, into a picture cut to the rounded
/// outline with antialiasing, at the widget's opacity. An opacity effect, so that fades and dims
/// set their opacity on it rather than putting another effect in its place.
class RoundedClip final : public QGraphicsOpacityEffect {
public:
    RoundedClip(QWidget& widget, const ViewLayer& layer)
        : QGraphicsOpacityEffect(&widget)
        , layer_(layer)
    {
    }

protected:
    void draw(QPainter* painter) override
    {
        if (opacity() <= 0)
            return;
        QPoint offset;
        const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
        if (source.isNull())
            return;
        QPainterPath outline;
        const qreal radius = layer_.cornerRadius();
        outline.addRoundedRect(sourceBoundingRect(Qt::LogicalCoordinates), radius, radius);
        outline = painter->worldTransform().map(outline).translated(-offset);

        QImage rounded(source.size(), QImage::Format_ARGB32_Premultiplied);
        rounded.setDevicePixelRatio(source.devicePixelRatio());
        rounded.fill(Qt::transparent);
        QPainter cut(&rounded);
        cut.setRenderHint(QPainter::Antialiasing);
        cut.fillPath(outline, Qt::black);
        cut.setCompositionMode(QPainter::CompositionMode_SourceIn);
        cut.drawPixmap(0, 0, source);
        cut.end();

        painter->save();
        painter->setWorldTransform(QTransform());
        painter->setOpacity(painter->opacity() * opacity());
        painter->drawImage(offset, rounded);
        painter->restore();
    }

private:
    const ViewLayer& layer_;
};

const char* const kLayerProperties[] = { "cornerRadius", "borderWidth", "borderColor" };

// Most widgets carry none of the three; their class and their dynamic names tell that without a
// lookup by name each.
bool mayCarryLayerProperties(const QWidget& widget)
{
    static QHash<const QMetaObject*, bool> classes;
    const QMetaObject* meta = widget.metaObject();
    auto found = classes.constFind(meta);
    if (found == classes.constEnd()) {
        const bool declared = std::any_of(std::begin(kLayerProperties), std::end(kLayerProperties),
                                          [meta](const char* name) { return meta->indexOfProperty(name) >= 0; });
        found = classes.insert(meta, declared);
    }
    if (*found)
        return true;
    const QList<QByteArray> names = widget.dynamicPropertyNames();
    return std::any_of(std::begin(kLayerProperties), std::end(kLayerProperties),
                       [&names](const char* name) { return names.contains(name); });
}

} // namespace

ViewLayer::ViewLayer(QWidget& widget)
    : QObject(&widget)
    , widget_(widget)
{
    widget.installEventFilter(this);
}

ViewLayer& ViewLayer::of(QWidget& widget)
{
    if (ViewLayer* layer = find(widget))
        return *layer;
    return *new ViewLayer(widget);
}

ViewLayer* ViewLayer::find(const QWidget& widget)
{
    return widget.findChild<ViewLayer*>(QString(), Qt::FindDirectChildrenOnly);
}

void ViewLayer::adoptDynamicProperties(QWidget& root)
{
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* widget : widgets) {
        if (!mayCarryLayerProperties(*widget))
            continue;
        const QVariant radius = widget->property("cornerRadius");
        const QVariant width = widget->property("borderWidth");
        const QVariant color = widget->property("borderColor");
        if (!radius.isValid() && !width.isValid() && !color.isValid())
            continue;
        ViewLayer& layer = of(*widget);
        if (radius.isValid()) {
            layer.setCornerRadius(radius.toReal());
            layer.setMasksToBounds(radius.toReal() > 0);
        }
        if (width.isValid())
            layer.setBorderWidth(width.toReal());
        if (color.isValid())
            layer.setBorderColor(color.value<QColor>());
    }
}

void ViewLayer::setCornerRadius(qreal radius)
{
    cornerRadius_ = radius;
    apply();
}

void ViewLayer::setMasksToBounds(bool masks)
{
    masksToBounds_ = masks;
    apply();
}

void ViewLayer::setBorderWidth(qreal width)
{
    borderWidth_ = width;
    apply();
}

void ViewLayer::setBorderColor(const std::optional<QColor>& color)
{
    borderColor_ = color;
    apply();
}

void ViewLayer::apply()
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget_.graphicsEffect());
    const bool ours = dynamic_cast<RoundedClip*>(widget_.graphicsEffect()) != nullptr;
    if (clips() && !ours) {
        // Takes over the opacity of a fade in progress.
        const qreal opacity = effect ? effect->opacity() : 1.0;
        auto* clip = new RoundedClip(widget_, *this);
        clip->setOpacity(opacity);
        widget_.setGraphicsEffect(clip);
    } else if (!clips() && ours) {
        const qreal opacity = effect->opacity();
        if (opacity < 1.0) {
            auto* plain = new QGraphicsOpacityEffect(&widget_);
            plain->setOpacity(opacity);
            widget_.setGraphicsEffect(plain);
        } else {
            widget_.setGraphicsEffect(nullptr);
        }
    }

    const bool bordered = borderWidth_ > 0 && borderColor_ && borderColor_->alpha() > 0;
    if (bordered && !border_)
        border_ = new LayerBorder(widget_, *this);
    if (border_) {
        border_->setGeometry(widget_.rect());
        border_->setVisible(bordered);
        border_->raise();
        border_->update();
    }
    widget_.update();
}

bool ViewLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &widget_) {
        if (event->type() == QEvent::Resize)
            apply();
        else if (event->type() == QEvent::ChildAdded && border_)
            border_->raise();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vimble
