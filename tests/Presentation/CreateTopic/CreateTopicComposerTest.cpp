/*
 * Opens the create-topic screen through its composer, using a real network manager over a fake
 * network. The test checks that each opening builds a fresh screen and core, and that these live
 * only as long as their navigation container. environment() hands the composer pointers to the
 * shared screen-core fixtures and to the UI test scheduler. open() wraps the composed screen in
 * its own container, presents it over the host screen and drains the scheduler before returning.
 */
#include "Network/NetworkManager.h"
#include "Network/NetworkRequestsStorage.h"
#include "Network/NetworkStatus.h"
#include "Platform/Ui/NavigationItem.h"
#include "Presentation/CreateTopic/CreateTopicComposer.h"
#include "Presentation/CreateTopic/CreateTopicCore.h"
#include "Presentation/CreateTopic/CreateTopicVC.h"
#include "Presentation/Navigation/BaseNavigationController.h"
#include "support/FakeNetwork.h"
#include "support/ScreenCoreEnvironment.h"
#include "support/UiTestEnvironment.h"

using namespace vimble;
using namespace vimble::testing;

namespace {

class CreateTopicComposerTest : public UiTest, protected test::ScreenCoreEnvironment {
protected:
    ComposerEnvironment environment()
    {
        ComposerEnvironment environment;
        environment.networkManager = &manager;
        environment.tokens = &tokens;
        environment.identity = &identity;
        environment.renewal = &renewal;
        environment.appCache = &cache;
        environment.storage = &storage;
        // The scheduler is qualified through UiTest because ScreenCoreEnvironment also provides
        // one; the UI one is the one these tests drain.
        environment.scheduler = &this->UiTest::scheduler;
        return environment;
    }

    // The screen in a container of its own, over the host, as the topics list opens it.
    std::shared_ptr<BaseNavigationController> open()
    {
        auto container = std::make_shared<BaseNavigationController>();
        auto screen = CreateTopicComposer::compose(CreateTopicComposerInput { container, {} }, environment()).viewController();
        container->setViewControllers({ screen }, false);
        hostScreen().present(container, false);
        // Draining lets the work queued by presenting run before the caller inspects the screen
        // and its bar items.
        UiTest::scheduler.runUntilIdle();
        return container;
    }

    static CreateTopicVC& screenOf(BaseNavigationController& container)
    {
        // A dynamic_cast to a reference throws std::bad_cast if the top screen is not a
        // CreateTopicVC.
        return dynamic_cast<CreateTopicVC&>(*container.topViewController());
    }

    test::FakeNetwork network;
    NetworkStatus status { network.factory() };
    NetworkRequestsStorage requests;
    // Declaration order matters: status is built from network, and manager is built from status
    // and requests.
    NetworkManager manager { tokens, status, requests };
};

TEST_F(CreateTopicComposerTest, EachOpeningHasItsOwnScreenAndGoesWithItsContainer)
{
    auto first = open();
    screenOf(*first).output().viewModel().text = QStringLiteral("Cats");
    // The core is reached through the screen's output and held only weakly, so the test does not
    // keep it alive.
    std::weak_ptr<CreateTopicCore> firstCore
        = dynamic_cast<CreateTopicCore&>(screenOf(*first).output()).weak_from_this();
    ASSERT_FALSE(firstCore.expired());
    EXPECT_TRUE(first->topViewController()->navigationItem().rightBarButtonItem())
        << "the core placed its bar items on its own screen";

    hostScreen().dismiss(false);
    UiTest::scheduler.runUntilIdle();
    // After dismissal this drops the test's last handle on the container, which the next check
    // expects to free the core.
    first.reset();
    EXPECT_TRUE(firstCore.expired()) << "nothing keeps the core once its container has gone";

    auto second = open();
    // The new opening starts with an empty title, not the "Cats" typed into the first one.
    EXPECT_EQ(screenOf(*second).output().viewModel().text.value(), QString());
}

} // namespace
