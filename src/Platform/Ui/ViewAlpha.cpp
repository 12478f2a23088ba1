#include "Platform/Ui/ViewAlpha.h"

#include "Platform/Ui/ViewLayer.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace vimble {

qreal ViewAlpha::alpha(const QWidget& widget)
{
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(widget.graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

void ViewAlpha::setAlpha(QWidget& widget, qreal alpha)
{
    alpha = std::clamp(alpha, 0.0, 1.0);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect());
    if (alpha >= 1.0) {
        // A layer that draws its widget through a picture does so with an effect of its own, which stays.
        if (const ViewLayer* layer = ViewLayer::find(widget); effect && layer && layer->drawsThroughPicture())
            effect->setOpacity(1.0);
        else if (effect)
            widget.setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(&widget);
        widget.setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

} // namespace vimble
