#pragma once

#include <vector>

namespace vimble {

/// The kind of a network interface.
enum class InterfaceType { wifi, cellular, wiredEthernet, loopback, other };

/// What the device's network looks like at one moment.
struct NetworkPath {
    enum class Status {
        /// Usable; also what an unknown state counts as.
        satisfied,
        /// Definitely not connected.
        unsatisfied,
    };

    Status status = Status::satisfied;
    /// The interfaces the path can use, in the platform's order.
    std::vector<InterfaceType> availableInterfaces;
    /// The interface types the path actually goes through.
    std::vector<InterfaceType> usedInterfaceTypes;
    /// Metered, such as cellular or a personal hotspot.
    bool isExpensive = false;

    bool usesInterfaceType(InterfaceType type) const;
};

} // namespace vimble
