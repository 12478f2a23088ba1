#pragma once

#include "Platform/Reactive/Cancellable.h"
#include "Platform/Reactive/Publisher.h"

#include <QString>

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace vimble {

struct Notification {
    /// A notification's name, such as "Topics.needUpdate".
    struct Name {
        QString rawValue;
        bool operator==(const Name&) const = default;
    };

    Name name;
    std::any object;
};

/// Delivers posted notifications synchronously, on the posting thread, to the observers of their name.
class NotificationCenter {
public:
    using Observer = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    NotificationCenter();

    void post(const Notification::Name& name, std::any object = {});
    /// Observes every notification of `name`; observing ends with the returned handle.
    Cancellable observe(const Notification::Name& name, Observer observer);
    /// The notifications of `name` as a stream that never finishes; each subscription observes
    /// until it is cancelled, on the posting thread.
    Publisher<Notification> publisher(const Notification::Name& name) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace vimble
