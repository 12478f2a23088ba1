/*
 * Resolves the composers' services. Each accessor returns the injected object when one is set and
 * the process-wide shared one otherwise. The two factories hand these on to the session service
 * and to the failure handler factory.
 */
#include "Presentation/Navigation/ComposerEnvironment.h"

#include "Network/AuthAPIService.h"
#include "Network/KeyChain.h"
#include "Network/NetworkManager.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Models/UsersProvider.h"

namespace vimble {

NetworkManager& ComposerEnvironment::network() const
{
    return networkManager ? *networkManager : NetworkManager::shared();
}

KeychainUnlocking& ComposerEnvironment::unlocking() const
{
    return keychain ? *keychain : KeyChain::shared();
}

AppCache& ComposerEnvironment::cache() const
{
    return appCache ? *appCache : AppCache::shared();
}

CoreDataService& ComposerEnvironment::store() const
{
    // An empty storage falls back to the background store.
    return storage ? *storage : CoreDataService::background();
}

std::shared_ptr<AuthAPIService> ComposerEnvironment::makeAuthAPIService(std::shared_ptr<UsersProvider> users) const
{
    return std::make_shared<AuthAPIService>(std::move(users), store(),
                                            AuthAPIService::Environment { .networkManager = &network(),
                                                                          .tokens = tokens,
                                                                          .identity = identity,
                                                                          .accountHolder = &cache(),
                                                                          .closeLibrary = closeLibrary });
}

FailureHandlerFactory ComposerEnvironment::failureHandlers(std::shared_ptr<AuthAPIProvider> authAPIService) const
{
    // The session stores go in as they are, possibly null; FailureHandlerFactory::make swaps any
    // null one for the shared store when it builds a handler.
    return FailureHandlerFactory { std::move(authAPIService), tokens, identity, renewal };
}

} // namespace vimble
