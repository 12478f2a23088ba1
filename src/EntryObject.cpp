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
    std::weak_ptr<ViewController> presented;

    void dismiss() const
    {
        auto container = presented.lock();
        if (!container)
            return;
        if (ViewController* presenting = container->presentingViewController())
            presenting->dismiss(true);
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
            state->dismiss();
    });
}

EntryObject::~EntryObject() = default;

void EntryObject::prepare()
{
    if (state_->environment.openStore)
        state_->environment.openStore();
    if (!state_->identity.load(UserDeviceData::deviceId))
        state_->identity.save(UserDeviceModel { state_->environment.deviceId() }, UserDeviceData::deviceId);
}

void EntryObject::show()
{
    ViewController* top = state_->environment.topViewController();
    std::weak_ptr<State> weak = state_;
    auto container = state_->environment.makeContainer([weak] {
        if (auto state = weak.lock())
            state->dismiss();
    });
    if (!top || !container)
        return;
    // The library's windows are always light; the host's own windows keep their look.
    container->setModalPresentationStyle(ModalPresentationStyle::overCurrentContext);
    top->present(container, true);
    state_->presented = container;
}

void EntryObject::dismiss()
{
    state_->dismiss();
}

bool EntryObject::isShown() const
{
    auto container = state_->presented.lock();
    return container && container->presentingViewController();
}

} // namespace vimble
