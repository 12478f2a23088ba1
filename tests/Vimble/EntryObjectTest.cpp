#include "EntryObject.h"
#include "Network/AuthAPIService.h"
#include "Network/KeyChain.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkRequestsStorage.h"
#include "Network/NetworkStatus.h"
#include "Network/TokenStorage.h"
#include "Network/UserDeviceStorage.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CoreDataManager.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Models/UsersProvider.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Keychain/InMemoryKeychainBackend.h"
#include "Platform/Keychain/KeychainAccess.h"
#include "Platform/Ui/NavigationController.h"
#include "support/FakeNetwork.h"
#include "support/UiTestEnvironment.h"

using namespace vimble;
using namespace vimble::testing;

namespace {

class EntryObjectTest : public UiTest {
public:
    EntryObjectTest()
    {
        EntryObject::Environment environment;
        environment.identity = &identity;
        environment.deviceId = [this] { return deviceId; };
        environment.openStore = [this] { ++storeOpenings; };
        environment.makeContainer = [this](std::function<void()> closeLibrary) {
            closeButton = std::move(closeLibrary);
            auto container = std::make_shared<NavigationController>(std::make_shared<ViewController>());
            containers.push_back(container);
            return container;
        };
        environment.topViewController = [this] { return top; };
        entry = std::make_unique<EntryObject>(environment);
        top = &hostScreen();
    }

    void settle() { scheduler.runUntilIdle(); }

    /// A dialog of the host's own, the screen on top when the library opens.
    std::shared_ptr<ViewController> hostDialogOnTop()
    {
        auto dialog = std::make_shared<ViewController>();
        hostScreen().present(dialog, false);
        settle();
        top = dialog.get();
        return dialog;
    }

    KeychainAccess access { std::make_unique<InMemoryKeychainBackend>() };
    KeyChain keyChain { access };
    UserDeviceStorage identity { keyChain };
    QString deviceId = QStringLiteral("RUN-1");
    int storeOpenings = 0;
    std::function<void()> closeButton;
    ViewController* top = nullptr;
    std::vector<std::weak_ptr<NavigationController>> containers;
    std::unique_ptr<EntryObject> entry;
};

TEST_F(EntryObjectTest, KeepsTheFirstDeviceIdentifierOnly)
{
    entry->prepare();
    EXPECT_EQ(storeOpenings, 1);
    EXPECT_EQ(identity.load(UserDeviceData::deviceId), UserDeviceModel { QStringLiteral("RUN-1") });

    deviceId = QStringLiteral("RUN-2");
    entry->prepare();
    EXPECT_EQ(identity.load(UserDeviceData::deviceId), UserDeviceModel { QStringLiteral("RUN-1") });
}

TEST_F(EntryObjectTest, ShowsOverTheTopScreenAndClosesWhatItShowed)
{
    auto hostDialog = hostDialogOnTop();
    entry->show();
    settle();
    ASSERT_EQ(containers.size(), 1u);
    auto container = containers[0].lock();
    ASSERT_TRUE(container);
    EXPECT_EQ(hostDialog->presentedViewController(), container.get());
    EXPECT_EQ(container->modalPresentationStyle(), ModalPresentationStyle::overCurrentContext);
    EXPECT_TRUE(entry->isShown());
    container.reset();

    entry->dismiss();
    settle();
    EXPECT_EQ(hostDialog->presentedViewController(), nullptr);
    EXPECT_EQ(hostScreen().presentedViewController(), hostDialog.get()) << "the host's own screen stays";
    EXPECT_FALSE(entry->isShown());
    EXPECT_TRUE(containers[0].expired()) << "the entry object keeps nothing of the library alive";
}

TEST_F(EntryObjectTest, TheLibrarysCloseButtonClosesWhatThisEntryShowed)
{
    entry->show();
    settle();
    ASSERT_TRUE(entry->isShown());
    ASSERT_TRUE(closeButton);
    closeButton();
    settle();
    EXPECT_FALSE(entry->isShown());
    EXPECT_EQ(hostScreen().presentedViewController(), nullptr);
}

TEST_F(EntryObjectTest, ADismissAfterTheUserClosedTheLibraryLeavesTheHostAlone)
{
    auto hostDialog = hostDialogOnTop();
    entry->show();
    settle();

    // The user closes the library's window; later a forced logout asks to close it too.
    hostDialog->dismiss(false);
    settle();
    ASSERT_EQ(hostDialog->presentedViewController(), nullptr);
    entry->dismiss();
    settle();

    EXPECT_EQ(hostScreen().presentedViewController(), hostDialog.get());
}

TEST_F(EntryObjectTest, NothingToShowOverOrCloseDoesNothing)
{
    entry->dismiss();
    top = nullptr;
    entry->show();
    settle();
    EXPECT_FALSE(entry->isShown());
    EXPECT_TRUE(containers.at(0).expired()) << "a container with nowhere to go is let go";
    EXPECT_EQ(hostScreen().presentedViewController(), nullptr);
}

TEST_F(EntryObjectTest, AForcedLogoutClosesTheLibrary)
{
    entry->show();
    settle();
    ASSERT_TRUE(entry->isShown());

    test::FakeNetwork network;
    NetworkStatus status { network.factory() };
    NetworkRequestsStorage requests;
    TokenStorage tokens { keyChain };
    NetworkManager manager(tokens, status, requests);
    UserDefaults defaults;
    AppCache cache { defaults };
    CoreDataManager store { QString() };
    CoreDataService storage { store.backgroundContext() };
    AuthAPIService session(std::make_shared<UsersProvider>(), storage,
                           AuthAPIService::Environment { .networkManager = &manager,
                                                         .tokens = &tokens,
                                                         .identity = &identity,
                                                         .accountHolder = &cache });
    session.logout(false);
    settle();

    EXPECT_FALSE(entry->isShown());
    EXPECT_EQ(hostScreen().presentedViewController(), nullptr);
}

} // namespace
