/*
 * Keeps one shared id set that replacements and membership tests reach in the order they were
 * asked, through one serial queue or inline when there is none.
 */
#include "Presentation/Messages/LoadedIdSet.h"

#include "Platform/Dispatch/SerialQueue.h"

namespace vimble {

LoadedIdSet::LoadedIdSet(std::shared_ptr<SerialQueue> queue)
    : queue_(std::move(queue))
{
}

void LoadedIdSet::replace(QSet<qint64> ids)
{
    if (!queue_) {
        *ids_ = std::move(ids);
        return;
    }
    // The block holds the shared set, not this object, so it still works if the LoadedIdSet is
    // gone before the queue runs it.
    queue_->perform([held = ids_, ids = std::move(ids)]() mutable { *held = std::move(ids); });
}

void LoadedIdSet::whenMissing(std::optional<qint64> id, Scheduler& scheduler, std::function<void()> missing)
{
    if (!queue_) {
        if (!id || !ids_->contains(*id))
            missing();
        return;
    }
    // The scheduler is held only by address, so it must outlive every queued test.
    queue_->perform([held = ids_, id, target = &scheduler, missing = std::move(missing)]() mutable {
        if (!id || !held->contains(*id))
            target->post(std::move(missing));
    });
}

} // namespace vimble
