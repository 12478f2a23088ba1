#include "Platform/Ui/ViewLayer.h"

#include <QChildEvent>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QImage>
#include <QMetaClassInfo>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>
#include <utility>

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
/// set their opacity on it rather than putting another effect in its place. The picture is made
/// anew on every paint, so only widgets that cannot keep within the outline themselves use it.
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

// A plain QWidget paints nothing of its own but its background.
bool classPaintsWithinOutline(const QMetaObject& meta)
{
    if (&meta == &QWidget::staticMetaObject)
        return true;
    for (int i = meta.classInfoOffset(); i < meta.classInfoCount(); ++i) {
        if (qstrcmp(meta.classInfo(i).name(), ViewLayer::paintsWithinOutline) == 0)
            return qstrcmp(meta.classInfo(i).value(), "true") == 0;
    }
    return false;
}

bool isChildEvent(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        return true;
    default:
        return false;
    }
}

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

std::optional<QPainterPath> ViewLayer::outline(const QWidget& widget)
{
    const ViewLayer* layer = find(widget);
    // A picture is cut to the outline already; cutting what goes into it too would thin its edges.
    if (!layer || layer->drawing_ != Drawing::outline)
        return std::nullopt;
    return layer->outline_;
}

void ViewLayer::setFillsBackground(QWidget& widget, bool fills)
{
    ViewLayer* layer = find(widget);
    if (!layer || layer->drawing_ != Drawing::outline) {
        widget.setAutoFillBackground(fills);
        return;
    }
    layer->fillsBackground_ = fills;
    widget.update();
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
    outline_ = QPainterPath();
    if (clips())
        outline_.addRoundedRect(QRectF(widget_.rect()), cornerRadius_, cornerRadius_);

    const bool bordered = borderWidth_ > 0 && borderColor_ && borderColor_->alpha() > 0;
    if (bordered && !border_)
        border_ = new LayerBorder(widget_, *this);
    if (border_) {
        border_->setGeometry(widget_.rect());
        border_->setVisible(bordered);
        border_->raise();
        border_->update();
    }
    updateDrawing();
    widget_.update();
}

ViewLayer::Drawing ViewLayer::drawingNeeded() const
{
    if (!clips())
        return Drawing::square;
    // A style sheet paints its own background, square.
    if (!classPaintsWithinOutline(*widget_.metaObject()) || widget_.testAttribute(Qt::WA_StyledBackground))
        return Drawing::picture;
    // A child is drawn whole: one that reaches the outline's smooth edge, or past it, would show
    // square there.
    QPainterPath inner;
    inner.addRoundedRect(QRectF(widget_.rect()).adjusted(1, 1, -1, -1), cornerRadius_ - 1, cornerRadius_ - 1);
    for (QObject* object : widget_.children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        if (!child || child == border_ || child->isWindow() || child->isHidden())
            continue;
        if (!inner.contains(QRectF(child->geometry())))
            return Drawing::picture;
    }
    return Drawing::outline;
}

void ViewLayer::updateDrawing()
{
    const Drawing needed = drawingNeeded();
    if (needed == drawing_)
        return;
    const Drawing was = std::exchange(drawing_, needed);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget_.graphicsEffect());
    // Either effect takes over the opacity of a fade in progress.
    const qreal opacity = effect ? effect->opacity() : 1.0;
    if (needed == Drawing::picture) {
        auto* clip = new RoundedClip(widget_, *this);
        clip->setOpacity(opacity);
        widget_.setGraphicsEffect(clip);
    } else if (was == Drawing::picture && opacity < 1.0) {
        auto* plain = new QGraphicsOpacityEffect(&widget_);
        plain->setOpacity(opacity);
        widget_.setGraphicsEffect(plain);
    } else if (was == Drawing::picture) {
        widget_.setGraphicsEffect(nullptr);
    }
    // Qt would fill the background square, and take the widget for opaque so that nothing behind
    // its corners is drawn.
    if (needed == Drawing::outline && widget_.autoFillBackground()) {
        fillsBackground_ = true;
        widget_.setAutoFillBackground(false);
    } else if (was == Drawing::outline && fillsBackground_) {
        fillsBackground_ = false;
        widget_.setAutoFillBackground(true);
    }
    widget_.update();
}

void ViewLayer::fillBackground()
{
    QPainter painter(&widget_);
    background_.paint(painter, outline_, widget_.palette().brush(widget_.backgroundRole()), widget_.devicePixelRatioF());
}

bool ViewLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &widget_) {
        if (isChildEvent(*event))
            updateDrawing();
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Resize:
        apply();
        break;
    case QEvent::StyleChange:
        updateDrawing();
        break;
    case QEvent::ChildAdded:
        // Judged once it is shown, moved or sized, when its place is known.
        if (auto* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            child->installEventFilter(this);
        if (border_)
            border_->raise();
        break;
    case QEvent::ChildRemoved:
        static_cast<QChildEvent*>(event)->child()->removeEventFilter(this);
        updateDrawing();
        break;
    case QEvent::Paint:
        if (drawing_ != Drawing::outline)
            break;
        // Filling turned on past setFillsBackground was square this once; from now on it is not.
        if (widget_.autoFillBackground()) {
            fillsBackground_ = true;
            widget_.setAutoFillBackground(false);
            widget_.update();
        }
        if (fillsBackground_)
            fillBackground();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vimble
