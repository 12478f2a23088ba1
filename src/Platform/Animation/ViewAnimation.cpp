/*
 * Drives a widget's alpha or position through Animation, with a separate key for each property so
 * that a fade and a move are tracked apart. Each step closure blends from the value read at the
 * start toward the target by the eased progress.
 */
#include "Platform/Animation/ViewAnimation.h"

#include "Platform/Ui/ViewAlpha.h"

#include <QWidget>

namespace vimble {

namespace {

const QString kAlphaKey = QStringLiteral("opacity");
const QString kPositionKey = QStringLiteral("position");

} // namespace

void ViewAnimation::fade(QWidget& view, qreal alpha, std::chrono::milliseconds duration, Completion completion,
                         TimingFunction timing)
{
    // Begun from where the fade under way will have left it, if that left the view at all.
    if (!Animation::finishRunning(view, kAlphaKey))
        return;
    const qreal from = ViewAlpha::alpha(view);
    // This is a linear blend: from 0.2 to 1 at progress 0.5 it sets 0.6.
    Animation::run(view, kAlphaKey,
                   { duration, std::move(timing), false,
                     [&view, from, alpha](qreal progress) { ViewAlpha::setAlpha(view, from + (alpha - from) * progress); },
                     std::move(completion) });
}

void ViewAnimation::move(QWidget& view, QPoint position, std::chrono::milliseconds duration, Completion completion,
                         TimingFunction timing)
{
    if (!Animation::finishRunning(view, kPositionKey))
        return;
    // The position is read only after the running move has been finished. The keyframe overload
    // then runs the move as two keyframes.
    move(view, Keyframes<QPointF>({ QPointF(view.pos()), QPointF(position) }), duration, std::move(completion),
         std::move(timing));
}

void ViewAnimation::move(QWidget& view, Keyframes<QPointF> positions, std::chrono::milliseconds duration,
                         Completion completion, TimingFunction timing)
{
    // Unlike the point overload, this one does not finish a running move before it starts.
    Animation::run(view, kPositionKey,
                   { duration, std::move(timing), false,
                     [&view, positions = std::move(positions)](qreal progress) {
                         // toPoint rounds to the nearest pixel: (10.6, 3.2) becomes (11, 3).
                         view.move(positions.valueAt(progress).toPoint());
                     },
                     std::move(completion) });
}

} // namespace vimble
