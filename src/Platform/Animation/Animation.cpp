/*
 * Runs keyed animations as direct children of an owner QObject, using the object name as the key.
 * run first finishes anything running under that key. It then either applies the end state at
 * once, when animations are off or the duration is not positive, or creates an Animation whose
 * updates feed timed progress through the spec's timing into its step. Every completed animation
 * leaves the owner, is scheduled for deletion, and reports through its completion whether it
 * reached its natural end. finish, finishRunning and finishAll end animations early; remove and
 * removeAll delete them outright.
 */
#include "Platform/Animation/Animation.h"

#include "Platform/Ui/UiEnvironment.h"

#include <QPointer>

namespace vimble {

Animation::Animation(QObject& owner, const QString& key, Spec spec)
    : QAbstractAnimation(&owner)
    , spec_(std::move(spec))
{
    // The key becomes the object name, which is what find searches for.
    setObjectName(key);
    // A loop count of -1 makes QAbstractAnimation repeat without end; 1 runs it once and then
    // emits finished.
    setLoopCount(spec_.repeatsForever ? -1 : 1);
    // A natural end completes with true. finish disconnects this handler first, so an early end
    // reports false instead.
    connect(this, &QAbstractAnimation::finished, this, [this] { complete(true); });
}

// Returns the new animation, or nullptr in three cases: the spec was applied at once, a repeating
// spec ran with animations off, or the owner was destroyed while earlier animations finished.
Animation* Animation::run(QObject& owner, const QString& key, Spec spec)
{
    // The finished animation's completion may take the owner along, and this one with it.
    if (!finishRunning(owner, key))
        return nullptr;

    // With no animation, a repeating spec shows its start value (progress 0) and never completes,
    // since it has no end. A one-shot spec calls step with progress 1 and then completion(true).
    if (!UiEnvironment::animationsEnabled() || spec.duration.count() <= 0) {
        if (spec.repeatsForever) {
            if (spec.step)
                spec.step(spec.timing.valueForProgress(0));
            return nullptr;
        }
        if (spec.step)
            spec.step(spec.timing.valueForProgress(1));
        if (spec.completion)
            spec.completion(true);
        return nullptr;
    }

    // The owner becomes the parent, so find can locate the animation by key until complete
    // detaches it.
    auto* animation = new Animation(owner, key, std::move(spec));
    animation->start();
    return animation;
}

Animation* Animation::find(const QObject& owner, const QString& key)
{
    // Only direct children are searched, so an animation on a child of the owner does not count
    // for this owner.
    return owner.findChild<Animation*>(key, Qt::FindDirectChildrenOnly);
}

// Returns false only when the owner was destroyed by a completion; the caller must not touch the
// owner after that.
bool Animation::finishRunning(QObject& owner, const QString& key)
{
    // A completion may start the next animation under the same key, which is finished too, or
    // delete the owner.
    const QPointer<QObject> alive(&owner);
    // Loops because a completion may start a new animation under the same key. finish detaches
    // each animation through complete, so the loop ends once no child with the key remains.
    while (alive) {
        Animation* running = find(owner, key);
        if (!running)
            return true;
        running->finish();
    }
    return false;
}

void Animation::finishAll(QObject& owner)
{
    const QPointer<QObject> alive(&owner);
    while (alive) {
        // An empty name with a direct-children search matches any Animation child, whatever its
        // key.
        auto* animation = owner.findChild<Animation*>(QString(), Qt::FindDirectChildrenOnly);
        if (!animation)
            return;
        animation->finish();
    }
}

void Animation::remove(QObject& owner, const QString& key)
{
    // When nothing runs under the key, find returns nullptr and the delete does nothing.
    delete find(owner, key);
}

void Animation::removeAll(QObject& owner)
{
    // Deletes every direct Animation child. The child list is collected in full before any
    // deletion begins.
    qDeleteAll(owner.findChildren<Animation*>(QString(), Qt::FindDirectChildrenOnly));
}

void Animation::finish()
{
    // Makes a second finish, or a finish after the natural end, do nothing.
    if (completed_)
        return;
    // Disconnected before stop(), so that stopping cannot reach the finished handler and report a
    // natural end.
    disconnect(this, &QAbstractAnimation::finished, this, nullptr);
    stop();
    // A repeating animation has no final value, so it stops where it is. A one-shot one jumps to
    // progress 1.
    if (!spec_.repeatsForever && spec_.step)
        spec_.step(spec_.timing.valueForProgress(1));
    complete(false);
}

int Animation::duration() const
{
    // The spec's duration is narrowed to the int that QAbstractAnimation expects; for a repeating
    // animation it is the length of one loop.
    return int(spec_.duration.count());
}

void Animation::updateCurrentTime(int currentTime)
{
    if (!spec_.step || completed_)
        return;
    // currentTime runs within one loop, so progress goes from 0 to 1. For example, 150 ms into a
    // 300 ms spec gives 0.5. A zero duration gives 1.0 instead of dividing by zero.
    const qreal progress = duration() > 0 ? qreal(currentTime) / duration() : 1.0;
    spec_.step(spec_.timing.valueForProgress(progress));
}

void Animation::complete(bool finished)
{
    if (completed_)
        return;
    // Set first, so that a finish or an update reached from the completion does nothing.
    completed_ = true;
    // Out of the owner's hands first: the completion may delete the owner, or start the next
    // animation under this key.
    setParent(nullptr);
    // Deletion waits for the event loop because this may run inside the animation's own finished
    // signal.
    deleteLater();
    // The completion is moved out, so it is held locally while it runs and the spec keeps nothing
    // to call twice.
    if (auto completion = std::move(spec_.completion))
        completion(finished);
}

} // namespace vimble
