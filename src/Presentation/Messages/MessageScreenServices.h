#pragma once

namespace vimble {

class AppCache;
class CoreDataService;
class NetworkManager;

/// What the thread and the replies are built over: the library's shared store, cache and network,
/// unless a test gives its own.
struct MessageScreenServices {
    CoreDataService* storage = nullptr;
    AppCache* appCache = nullptr;
    NetworkManager* networkManager = nullptr;

    static MessageScreenServices shared();
};

} // namespace vimble
