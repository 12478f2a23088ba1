#include "Platform/Ui/ViewLayer.h"

#include "Platform/Ui/ImageView.h"

#include <QEvent>
#include <QHash>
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
    const bool clips = masksToBounds_ && cornerRadius_ > 0;
    if (qobject_cast<ImageView*>(&widget_) || !clips) {
        widget_.clearMask();
    } else {
        QPainterPath path;
        path.addRoundedRect(QRectF(widget_.rect()), cornerRadius_, cornerRadius_);
        widget_.setMask(QRegion(path.toFillPolygon().toPolygon()));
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
