#pragma once

#include "Platform/Dispatch/Scheduler.h"

#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace vimble {

class SerialQueue;

/// The ids of a screen's loaded list, kept where the screen's gap checks test them: on a work
/// queue, or on the calling thread when there is none. The blocks queued here hold only the set,
/// never the screen, so the screen is always released on its own thread.
class LoadedIdSet {
public:
    /// Without a queue everything runs inline, on the caller's thread.
    explicit LoadedIdSet(std::shared_ptr<SerialQueue> queue = nullptr);

    /// Replaces the ids, after every test already asked for.
    void replace(QSet<qint64> ids);
    /// Tests whether `id` is held, after every replacement already asked for; when it is not,
    /// `missing` runs on a later turn of `scheduler` (inline without a queue). No id is never held.
    void whenMissing(std::optional<qint64> id, Scheduler& scheduler, std::function<void()> missing);

    const std::shared_ptr<SerialQueue>& queue() const { return queue_; }

private:
    std::shared_ptr<SerialQueue> queue_;
    std::shared_ptr<QSet<qint64>> ids_ = std::make_shared<QSet<qint64>>();
};

} // namespace vimble
