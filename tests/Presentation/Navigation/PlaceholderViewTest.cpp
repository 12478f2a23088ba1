/*
 * Tests the placeholder helpers, which put one StubView in a view as a direct child.
 * showPlaceholderViewBelow, showPlaceholderViewAbove and showPlaceholderViewInside each set its
 * frame and stacking in their own way, and hidePlaceholderView takes it out again. The fixture
 * presents a plain ViewController, sizes its root to 400 by 600 and puts a content view at (20,
 * 50, 300, 400), so every expected rect is a known number. A second show on the same view reuses
 * the stub: it swaps in the new model's text with no second fade and keeps the first retry
 * handler. getPlaceholderView makes a stub with no parent.
 */
#include "Common/NetworkError.h"
#include "Common/ViewExtensions.h"
#include "Platform/Ui/ViewAlpha.h"
#include "Presentation/Navigation/ViewControllerExtensions.h"
#include "support/AnimationsOn.h"
#include "support/UiTestEnvironment.h"

#include <QLabel>

using namespace vimble;
using namespace vimble::testing;
using namespace std::chrono_literals;

namespace {

class PlaceholderViewTest : public UiTest {
public:
    // The screen is presented and the scheduler drained before the sizes are set, so that the
    // rects below are fixed numbers.
    PlaceholderViewTest()
    {
        hostScreen().present(screen, false);
        scheduler.runUntilIdle();
        root().resize(400, 600);
        content->setGeometry(20, 50, 300, 400);
        content->show();
    }

    QWidget& root() { return *screen->view(); }

    // Direct children only, so a stub inside the content is not counted under the root, and the
    // reverse holds too.
    static QList<StubView*> stubsIn(const QWidget& view)
    {
        return view.findChildren<StubView*>(Qt::FindDirectChildrenOnly);
    }

    // The stub's text is read from its description label.
    static QString textOf(const StubView& stub) { return stub.descriptionLabel()->text(); }

    // Members start in the order they are declared, so the screen exists before content is
    // parented to its view.
    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
    QWidget* content = new QWidget(screen->view());
    const StubModel empty { StubType::noAllTopics, false };
    const StubModel offline { StubType::noConnection, false };
};

TEST_F(PlaceholderViewTest, EachPlacementCoversItsView)
{
    // Each case gives a placement, the view its stub lands in, the rect the stub should take and a
    // check of its stacking.
    struct Case {
        const char* name;
        std::function<void(PlaceholderViewTest&)> show;
        QWidget* (*searchRoot)(PlaceholderViewTest&);
        QRect (*expected)(PlaceholderViewTest&);
        bool (*stacking)(PlaceholderViewTest&, StubView&);
    };
    const Case cases[] {
        { "below the content", [](PlaceholderViewTest& t) { showPlaceholderViewBelow(*t.screen, t.content, t.empty); },
          [](PlaceholderViewTest& t) { return &t.root(); }, [](PlaceholderViewTest& t) { return t.content->geometry(); },
          [](PlaceholderViewTest& t, StubView& stub) {
              const auto order = t.root().children();
              // For widgets, the children() order is the stacking order, so an earlier index means
              // drawn under the content.
              return order.indexOf(&stub) < order.indexOf(t.content);
          } },
        { "over the whole view", [](PlaceholderViewTest& t) { showPlaceholderViewBelow(*t.screen, nullptr, t.empty); },
          [](PlaceholderViewTest& t) { return &t.root(); }, [](PlaceholderViewTest& t) { return t.root().rect(); },
          [](PlaceholderViewTest& t, StubView& stub) { return t.root().children().last() == &stub; } },
        { "above the content", [](PlaceholderViewTest& t) { showPlaceholderViewAbove(*t.screen, *t.content, t.empty); },
          [](PlaceholderViewTest& t) { return &t.root(); }, [](PlaceholderViewTest& t) { return t.content->geometry(); },
          [](PlaceholderViewTest& t, StubView& stub) {
              const auto order = t.root().children();
              return order.indexOf(&stub) == order.indexOf(t.content) + 1;
          } },
        { "inside the content, less its insets",
          [](PlaceholderViewTest& t) {
              // With 40 off the top and 100 off the bottom of a 300 by 400 content, the stub is
              // (0, 40, 300, 260) in content coordinates, since 400 − 40 − 100 = 260.
              showPlaceholderViewInside(*t.screen, *t.content, EdgeInsets { 40, 0, 100, 0 }, t.empty);
          },
          [](PlaceholderViewTest& t) { return t.content; }, [](PlaceholderViewTest&) { return QRect(0, 40, 300, 260); },
          [](PlaceholderViewTest& t, StubView& stub) { return t.content->children().last() == &stub; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show(*this);
        QWidget* searchRoot = c.searchRoot(*this);
        const auto stubs = stubsIn(*searchRoot);
        ASSERT_EQ(stubs.size(), 1);
        StubView& stub = *stubs.front();
        // Posted events are delivered first, so a frame the placement queued has been applied
        // before it is read.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(stub.geometry(), c.expected(*this));
        EXPECT_TRUE(c.stacking(*this, stub));
        EXPECT_TRUE(stub.isVisible());
        EXPECT_EQ(textOf(stub), *empty.description);
        EXPECT_TRUE(stub.retryButton()->isHidden());
        // Each case must leave no stub behind, since the next one asserts exactly one.
        hidePlaceholderView(*searchRoot);
        EXPECT_TRUE(stubsIn(*searchRoot).isEmpty());
    }
}

TEST_F(PlaceholderViewTest, AViewKeepsOneStubThatTakesNewModelsAtOnce)
{
    // With animations on, the fade only advances when the test runs scheduler time.
    AnimationsOn animations(scheduler);
    int firstRetries = 0;
    showPlaceholderViewInside(*screen, *content, {}, StubModel(NetworkError::notConnected()), [&] { ++firstRetries; });
    StubView* stub = stubsIn(*content).value(0);
    ASSERT_NE(stub, nullptr);
    // A new stub starts fully transparent.
    EXPECT_EQ(ViewAlpha::alpha(*stub), 0.0);
    animations.run(300ms);
    EXPECT_EQ(ViewAlpha::alpha(*stub), 1.0) << "a new stub fades in over 0.3 s";

    int secondRetries = 0;
    // An error is passed where a model goes, and its text is compared with a StubModel made from
    // the same error.
    showPlaceholderViewInside(*screen, *content, {}, NetworkError::somethingWasWrong(), [&] { ++secondRetries; });
    EXPECT_EQ(stubsIn(*content), QList<StubView*> { stub });
    EXPECT_EQ(textOf(*stub), *StubModel(NetworkError::somethingWasWrong()).description);
    EXPECT_EQ(ViewAlpha::alpha(*stub), 1.0) << "no second fade";
    // The click must reach the first handler.
    stub->retryButton()->click();
    EXPECT_EQ(firstRetries, 1);
    EXPECT_EQ(secondRetries, 0) << "the stub keeps the handler it was first given";

    // The root view is a search root of its own.
    showPlaceholderViewBelow(*screen, nullptr, offline);
    // A stub in the content does not stop the root from getting its own.
    EXPECT_EQ(stubsIn(root()).size(), 1);
    EXPECT_EQ(stubsIn(*content), QList<StubView*> { stub });
}

TEST_F(PlaceholderViewTest, AStubMadeAloneIsShownNowhere)
{
    int retries = 0;
    // The caller owns the stub, which has no parent.
    std::unique_ptr<StubView> stub = getPlaceholderView(offline, [&] { ++retries; });
    ASSERT_TRUE(stub);
    EXPECT_EQ(stub->parentWidget(), nullptr);
    EXPECT_EQ(stub->stubModel(), offline);
    // Calls the handler directly, with no button click.
    stub->retryButtonAction();
    EXPECT_EQ(retries, 1);
}

} // namespace
