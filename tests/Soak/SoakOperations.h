#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace vimble {
class APIFailureHandable;
}

namespace vimble::devservice {
class ServiceControl;
}

namespace vimble::test {

class LocalServiceSession;

/// What one call of a soak sequence works on. Calls of one batch never share a message, so
/// their writes cannot overwrite each other.
struct SoakCall {
    /// Unique within the sequence; every write carries it, so the service can be searched for it.
    QString marker;
    qint64 holder = 0;
    qint64 topic = 0;
    qint64 otherTopic = 0;
    qint64 message = 0;

    /// The bytes an upload sends.
    QByteArray fileData() const { return "soak " + marker.toUtf8(); }
};

/// One call the soak can make: how it is sent and checked, and where faults can meet it.
struct SoakOperation {
    enum class Effect {
        /// Changes nothing.
        read,
        /// Adds something each time the service handles it.
        create,
        /// Sets a state; handling it again changes nothing more.
        set,
    };

    const char* name;
    const char* method;
    /// The service's path of the call, as a regular expression for the fault plan.
    const char* pathPattern;
    Effect effect;
    /// Sends the call. `received` runs with the answer: empty when it is the call's own, else why not.
    std::function<void(LocalServiceSession&, const SoakCall&, std::shared_ptr<APIFailureHandable>,
                       std::function<void(QString)> received)>
        send;
    /// What the call's requests carry that no other call's do; the marker when empty.
    std::function<QByteArray(const SoakCall&)> trace;
    /// How many times the service holds the call's write: the copies made, or 1 when the state it
    /// sets is there. Empty for reads.
    std::function<qint64(devservice::ServiceControl&, const SoakCall&)> written;
};

/// Every call the soak makes, over every service.
const std::vector<SoakOperation>& soakOperations();

} // namespace vimble::test
