/*
 * Turns QNetworkInformation's reachability, transport medium and metered flag into a NetworkPath,
 * and forwards its change signals to one update handler. The backend is loaded once per process
 * and shared by every monitor. start connects to it once, and cancel, also run by the destructor,
 * drops those connections. currentPath asks the backend afresh on each call and does not reuse
 * what the signals reported.
 */
#include "Platform/Connectivity/SystemPathMonitor.h"

namespace vimble {

namespace {

QNetworkInformation* loadedInformation()
{
    // Loading is attempted once per process; afterwards the instance (or its absence) stays.
    static QNetworkInformation* information = [] {
        QNetworkInformation::loadDefaultBackend();
        return QNetworkInformation::instance();
    }();
    return information;
}

} // namespace

std::unique_ptr<PathMonitor> PathMonitor::makeSystemMonitor()
{
    return std::make_unique<SystemPathMonitor>();
}

SystemPathMonitor::~SystemPathMonitor()
{
    cancel();
}

void SystemPathMonitor::start(UpdateHandler onUpdate)
{
    if (started_)
        return;
    // The monitor is marked started before the checks, so a start without a backend or a handler
    // still uses up its one start.
    started_ = true;
    QNetworkInformation* information = loadedInformation();
    if (!information || !onUpdate)
        return;
    const auto notify = [onUpdate] { onUpdate(); };
    // The backend is both sender and context, so Qt drops these connections by itself if the
    // backend is destroyed. All three signals call the same handler.
    connections_.push_back(QObject::connect(information, &QNetworkInformation::reachabilityChanged, information, notify));
    connections_.push_back(
        QObject::connect(information, &QNetworkInformation::transportMediumChanged, information, notify));
    connections_.push_back(QObject::connect(information, &QNetworkInformation::isMeteredChanged, information, notify));
}

void SystemPathMonitor::cancel()
{
    for (const auto& connection : connections_)
        QObject::disconnect(connection);
    // started_ stays set, so a cancelled monitor cannot be started again.
    connections_.clear();
}

NetworkPath SystemPathMonitor::currentPath() const
{
    return pathFor(loadedInformation());
}

NetworkPath SystemPathMonitor::pathFor(const QNetworkInformation* information)
{
    if (!information)
        return NetworkPath {};
    const auto features = information->supportedFeatures();
    // A feature the backend does not report counts as Unknown or as not metered, which the
    // overload below treats as usable and cheap.
    return pathFor(features.testFlag(QNetworkInformation::Feature::Reachability)
                       ? information->reachability()
                       : QNetworkInformation::Reachability::Unknown,
                   features.testFlag(QNetworkInformation::Feature::TransportMedium)
                       ? information->transportMedium()
                       : QNetworkInformation::TransportMedium::Unknown,
                   features.testFlag(QNetworkInformation::Feature::Metered) && information->isMetered());
}

NetworkPath SystemPathMonitor::pathFor(QNetworkInformation::Reachability reachability,
                                       QNetworkInformation::TransportMedium medium, bool metered)
{
    NetworkPath path;
    // Only Disconnected is unsatisfied; Unknown and every other reachability count as usable.
    path.status = reachability == QNetworkInformation::Reachability::Disconnected ? NetworkPath::Status::unsatisfied
                                                                                   : NetworkPath::Status::satisfied;
    std::optional<InterfaceType> type;
    switch (medium) {
    case QNetworkInformation::TransportMedium::Ethernet:
        type = InterfaceType::wiredEthernet;
        break;
    case QNetworkInformation::TransportMedium::WiFi:
        type = InterfaceType::wifi;
        break;
    case QNetworkInformation::TransportMedium::Cellular:
        type = InterfaceType::cellular;
        break;
    case QNetworkInformation::TransportMedium::Bluetooth:
        type = InterfaceType::other;
        break;
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    // Interfaces are listed only for a known medium on a usable path. Online over WiFi gives
    // [wifi] in both lists, while Disconnected over Ethernet gives empty lists but keeps the
    // metered flag.
    if (type && path.status == NetworkPath::Status::satisfied) {
        path.availableInterfaces = { *type };
        path.usedInterfaceTypes = { *type };
    }
    path.isExpensive = metered;
    return path;
}

} // namespace vimble
