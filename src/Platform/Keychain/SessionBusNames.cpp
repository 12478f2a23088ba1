/*
 * Checks whether the session bus reaches any of several names, first among the ones now running,
 * then among the ones the bus can start on demand.
 */
#include "Platform/Keychain/SessionBusNames.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace vimble {

bool sessionBusOffers(const QStringList& names)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface* busNames = bus.isConnected() ? bus.interface() : nullptr;
    if (!busNames)
        return false;
    for (const QString& name : names) {
        if (busNames->isServiceRegistered(name).value())
            return true;
    }
    // Fetched once and checked against every name.
    const QStringList startable = busNames->activatableServiceNames().value();
    for (const QString& name : names) {
        if (startable.contains(name))
            return true;
    }
    return false;
}

} // namespace vimble
