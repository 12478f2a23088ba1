#include "EntryObject.h"

#include "Common/AppConstants.h"
#include "Common/ApplicationExtensions.h"
#include "Network/AuthAPIService.h"
#include "Network/UserDeviceStorage.h"
#include "Persistance/Core/CoreDataManager.h"
#include "Platform/Ui/ViewController.h"
#include "Presentation/Navigation/BaseNavigationController.h"
#include "Presentation/Topics/TopicsComposer.h"
#include "Presentation/Topics/TopicsVC.h"

#include <algorithm>
#include <vector>

namespace vimble {

std::shared_ptr<ViewController> EntryObject::makeLibraryContainer(const ComposerEnvironment& environment,
                                                                 std::function<void()> closeLibrary)
{
    auto container = std::make_shared<BaseNavigationController>();
    TopicsContainerInput input { container, std::move(closeLibrary) };
    container->setViewControllers(
        { std::shared_ptr<ViewController>(TopicsComposer::compose(input, environment).viewController()) }, true);
    return container;
}

struct EntryObject::State {
    Environment environment;
    UserDeviceStoring& identity;
    /// Every container `show()` presented, oldest first.
    std::vector<std::weak_ptr<ViewController>> presented;

    /// Closes `container` with whatever was presented over it, while it is still on screen.
    static void close(const std::shared_ptr<ViewController>& container)
    {
        if (ViewController* presenting = container ? container->presentingViewController() : nullptr)
            presenting->dismiss(true);
    }

    void closeAll()
    {
        // Newest first: each is closed over the screen it was presented on, the host's or the
        // library's own.
        const std::vector<std::weak_ptr<ViewController>> containers = presented;
        for (auto it = containers.rbegin(); it != containers.rend(); ++it)
            close(it->lock());
    }

    bool isShown() const
    {
        return std::any_of(presented.begin(), presented.end(), [](const std::weak_ptr<ViewController>& entry) {
            auto container = entry.lock();
            return container && container->presentingViewController();
        });
    }
};

EntryObject& EntryObject::shared()
{
    static EntryObject* entry = new EntryObject(Environment {
        nullptr,
        [] { return AppConstants::deviceId(); },
        [] { CoreDataManager::shared(); },
        [](std::function<void()> closeLibrary) { return makeLibraryContainer({}, std::move(closeLibrary)); },
        [] { return ApplicationExtensions::topViewController(); },
    });
    return *entry;
}

EntryObject::EntryObject(Environment environment)
{
    UserDeviceStoring& identity = environment.identity ? *environment.identity : UserDeviceStorage::shared();
    state_ = std::make_shared<State>(State { std::move(environment), identity, {} });
    std::weak_ptr<State> weak = state_;
    AuthAPIService::setCloseLibraryHook([weak] {
        if (auto state = weak.lock())
            state->closeAll();
    });
}

EntryObject::~EntryObject() = default;

void EntryObject::prepare()
{
    if (state_->environment.openStore)
        state_->environment.openStore();
    // Only a keychain that holds no identifier gets this run's: one that cannot be read now may
    // hold the one the account was registered with.
    if (state_->identity.load(UserDeviceData::deviceId).isAbsent())
        state_->identity.save(UserDeviceModel { state_->environment.deviceId() }, UserDeviceData::deviceId);
}

void EntryObject::show()
{
    ViewController* top = state_->environment.topViewController();
    // The close button closes its own container, whatever was shown after it.
    auto self = std::make_shared<std::weak_ptr<ViewController>>();
    auto container = state_->environment.makeContainer([self] { State::close(self->lock()); });
    if (!top || !container)
        return;
    *self = container;
    // The library's windows are always light; the host's own windows keep their look.
    container->setModalPresentationStyle(ModalPresentationStyle::overCurrentContext);
    top->present(container, true);
    std::erase_if(state_->presented, [](const std::weak_ptr<ViewController>& entry) { return entry.expired(); });
    state_->presented.push_back(container);
}

void EntryObject::dismiss()
{
    state_->closeAll();
}

bool EntryObject::isShown() const
{
    return state_->isShown();
}

} // namespace vimble
