/*
 * Tests how the library's entry object stores the device identifier, shows its container over
 * whatever screen is on top, and closes what it showed. The fixture builds an EntryObject from an
 * Environment of lambdas that read and record fixture fields: the identifier to store, store
 * openings, each container made with its close action, and the current top screen. Tests change
 * those fields between calls and run settle() so queued presentation work completes before
 * checking the screens. Containers are held only weakly, so a test can tell whether anything still
 * keeps one alive.
 */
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
        // Read at call time, so a test can change deviceId between prepare() calls.
        environment.deviceId = [this] { return deviceId; };
        environment.openStore = [this] { ++storeOpenings; };
        // Keeps the close action the entry object hands in, so a test can press each container's
        // close button directly.
        environment.makeContainer = [this](std::function<void()> closeLibrary) {
            closeButtons.push_back(std::move(closeLibrary));
            auto container = std::make_shared<NavigationController>(std::make_shared<ViewController>());
            // A weak reference only, so the fixture never extends a container's life.
            containers.push_back(container);
            return container;
        };
        environment.topViewController = [this] { return top; };
        entry = std::make_unique<EntryObject>(environment);
        // Set after construction; the lambda reads top only when called.
        top = &hostScreen();
    }

    // Runs queued work until none is left, so presentations and dismissals have finished before
    // the checks.
    void settle() { scheduler.runUntilIdle(); }

    /// A dialog of the host's own, the screen on top when the library opens.
    std::shared_ptr<ViewController> hostDialogOnTop()
    {
        auto dialog = std::make_shared<ViewController>();
        hostScreen().present(dialog, false);
        settle();
        // The returned shared pointer keeps the dialog alive while top points at it.
        top = dialog.get();
        return dialog;
    }

    /// What the session service does when the session cannot be restored.
    void forceLogout()
    {
        // Builds a short-lived service stack on a fake network and a store with an empty name,
        // sharing the fixture's key chain and identity storage, only to call logout on it.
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
        // Lets whatever the logout queued run before the test checks the screens.
        settle();
    }

    // An in-memory backend, so the tests touch no system keychain.
    KeychainAccess access { std::make_unique<InMemoryKeychainBackend>() };
    KeyChain keyChain { access };
    UserDeviceStorage identity { keyChain };
    QString deviceId = QStringLiteral("RUN-1");
    int storeOpenings = 0;
    /// What each container's close button does, in the order the containers were made.
    std::vector<std::function<void()>> closeButtons;
    ViewController* top = nullptr;
    std::vector<std::weak_ptr<NavigationController>> containers;
    std::unique_ptr<EntryObject> entry;
};

TEST_F(EntryObjectTest, KeepsTheFirstDeviceIdentifierOnly)
{
    entry->prepare();
    EXPECT_EQ(storeOpenings, 1);
    EXPECT_EQ(identity.load(UserDeviceData::deviceId), UserDeviceModel { QStringLiteral("RUN-1") });

    // A later prepare with a new identifier must keep the first one, RUN-1.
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
    // A temporary strong reference; it is reset below so the expiry check is not defeated by the
    // test's own hold.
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
    ASSERT_EQ(closeButtons.size(), 1u);
    closeButtons[0]();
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
    // A dismiss with nothing shown, then a show with no top screen.
    entry->dismiss();
    top = nullptr;
    entry->show();
    settle();
    EXPECT_FALSE(entry->isShown());
    // A container was still made through the environment, then let go.
    EXPECT_TRUE(containers.at(0).expired()) << "a container with nowhere to go is let go";
    EXPECT_EQ(hostScreen().presentedViewController(), nullptr);
}

TEST_F(EntryObjectTest, AForcedLogoutClosesTheLibrary)
{
    entry->show();
    settle();
    ASSERT_TRUE(entry->isShown());

    forceLogout();

    EXPECT_FALSE(entry->isShown());
    EXPECT_EQ(hostScreen().presentedViewController(), nullptr);
}

/// A second `show()`, over the library's own top screen or over another window of the host, and
/// what closes which of the two containers afterwards.
struct SecondShowCase {
    const char* name;
    bool overTheLibrary;
    // Which of the four ways of closing the test uses once both containers are up.
    enum class Ending { firstClose, secondClose, dismiss, forcedLogout } ending;
    bool firstStays;
    bool secondStays;
};

void PrintTo(const SecondShowCase& c, std::ostream* os)
{
    *os << c.name;
}

class EntryObjectSecondShowTest : public EntryObjectTest, public ::testing::WithParamInterface<SecondShowCase> {
protected:
    /// Whether a person sees the container's window.
    static bool onScreen(const std::weak_ptr<NavigationController>& entry)
    {
        auto container = entry.lock();
        return container && container->presentingViewController() && container->presentationWindow()
            && container->presentationWindow()->isVisible();
    }

    // A second top-level window whose root view controller hosts the second show in the
    // other-window cases.
    QWidget otherHost;
};

TEST_P(EntryObjectSecondShowTest, EachCloseButtonClosesItsOwnContainerAndADismissalClosesAll)
{
    const SecondShowCase& c = GetParam();
    entry->show();
    settle();
    ASSERT_EQ(containers.size(), 1u);
    if (c.overTheLibrary) {
        // The first container becomes the top, so the second container is presented over it.
        top = containers[0].lock().get();
    } else {
        otherHost.resize(400, 300);
        otherHost.show();
        top = KeyWindow::rootViewController(&otherHost);
    }
    entry->show();
    settle();
    ASSERT_EQ(containers.size(), 2u);
    ASSERT_TRUE(onScreen(containers[0]));
    ASSERT_TRUE(onScreen(containers[1]));
    ASSERT_EQ(closeButtons.size(), 2u);

    switch (c.ending) {
    case SecondShowCase::Ending::firstClose:
        closeButtons[0]();
        break;
    case SecondShowCase::Ending::secondClose:
        closeButtons[1]();
        break;
    case SecondShowCase::Ending::dismiss:
        entry->dismiss();
        break;
    case SecondShowCase::Ending::forcedLogout:
        forceLogout();
        break;
    }
    settle();

    EXPECT_EQ(onScreen(containers[0]), c.firstStays);
    EXPECT_EQ(onScreen(containers[1]), c.secondStays);
    // The entry object counts as shown while either container is still on screen.
    EXPECT_EQ(entry->isShown(), c.firstStays || c.secondStays);
}

using Ending = SecondShowCase::Ending;

// Over the library, closing the first container also closes the second; over another window the
// two close independently; a dismissal or forced logout closes both in either layout.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryObjectSecondShowTest,
    ::testing::Values(
        // Closing the first also closes what was shown over it.
        SecondShowCase { "OverTheLibraryFirstClose", true, Ending::firstClose, false, false },
        SecondShowCase { "OverTheLibrarySecondClose", true, Ending::secondClose, true, false },
        SecondShowCase { "OverTheLibraryDismiss", true, Ending::dismiss, false, false },
        SecondShowCase { "OverTheLibraryForcedLogout", true, Ending::forcedLogout, false, false },
        SecondShowCase { "OverAnotherWindowFirstClose", false, Ending::firstClose, false, true },
        SecondShowCase { "OverAnotherWindowSecondClose", false, Ending::secondClose, true, false },
        SecondShowCase { "OverAnotherWindowDismiss", false, Ending::dismiss, false, false },
        SecondShowCase { "OverAnotherWindowForcedLogout", false, Ending::forcedLogout, false, false }),
    [](const ::testing::TestParamInfo<SecondShowCase>& info) { return std::string(info.param.name); });

} // namespace
