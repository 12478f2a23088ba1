/*
 * Hands out the shared background store, cache and network manager as one value of non-owning
 * pointers.
 */
#include "Presentation/Messages/MessageScreenServices.h"

#include "Network/NetworkManager.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CoreDataService.h"

namespace vimble {

MessageScreenServices MessageScreenServices::shared()
{
    return MessageScreenServices { &CoreDataService::background(), &AppCache::shared(), &NetworkManager::shared() };
}

} // namespace vimble
