/*
 * Tests the topic action sheet and the share dialog. TopicActionsAlertControllerService builds
 * entries from a topic's id and its subscribed, muted and reported flags. It shows them as a popup
 * menu anchored below a button and reports the chosen type with the topic's id to its delegate.
 * The sheet object is kept while the same topic and flags repeat.
 * ShareActivityViewControllerService presents an activity view for share content, reuses the
 * controller when the content repeats, and builds nothing when there is nothing to share.
 */
#include "Platform/Ui/ActivityViewController.h"
#include "Presentation/Sharing/ShareActivityViewControllerService.h"
#include "Presentation/Topics/TopicActionsAlertControllerDelegate.h"
#include "Presentation/Topics/TopicActionsAlertControllerService.h"
#include "support/UiTestEnvironment.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

using namespace vimble;
using namespace vimble::testing;
using Type = TopicActionSheetType;
using Style = AlertAction::Style;

namespace {

class RecordingDelegate final : public TopicActionsAlertControllerDelegate {
public:
    // Records each choice as its type and the topic id, in order.
    void didSelectAction(TopicActionSheetType type, qint64 topicId) override { chosen.emplace_back(type, topicId); }
    std::vector<std::pair<TopicActionSheetType, qint64>> chosen;
};

// Reduces entries to their types, so a case compares the sheet's order and contents.
std::vector<Type> typesOf(const QList<TopicActionsAlertControllerService::Entry>& entries)
{
    std::vector<Type> types;
    for (const auto& entry : entries)
        types.push_back(entry.type);
    return types;
}

TEST(TopicActionsSheetTest, OffersWhatTheFlagsAllow)
{
    struct Case {
        bool subscribed, muted, reported;
        std::vector<Type> expected;
    };
    // Subscribed gives unsubscribe and a mute toggle naming the opposite of muted. Unsubscribed
    // gives neither mute nor unmute, whatever muted is. Reported drops report. Share and cancel
    // appear in every case here.
    const Case cases[] = {
        { false, false, false, { Type::subscribe, Type::share, Type::report, Type::cancel } },
        { false, true, false, { Type::subscribe, Type::share, Type::report, Type::cancel } },
        { false, false, true, { Type::subscribe, Type::share, Type::cancel } },
        { true, false, false, { Type::unsubscribe, Type::mute, Type::share, Type::report, Type::cancel } },
        { true, true, false, { Type::unsubscribe, Type::unmute, Type::share, Type::report, Type::cancel } },
        { true, false, true, { Type::unsubscribe, Type::mute, Type::share, Type::cancel } },
        { true, true, true, { Type::unsubscribe, Type::unmute, Type::share, Type::cancel } },
    };
    for (const Case& c : cases) {
        // The topic's fields are id, subscribed, muted and reported; the sheet is built from these
        // without showing anything.
        TopicActionsAlertControllerService service(std::nullopt, std::nullopt,
                                                   { 7, c.subscribed, c.muted, c.reported });
        EXPECT_EQ(typesOf(*service.sheet()), c.expected)
            << c.subscribed << c.muted << c.reported;
        for (const auto& entry : *service.sheet()) {
            // Report must be destructive, cancel must have the cancel style, and every other entry
            // the default style.
            const Style expected = entry.type == Type::report ? Style::destructive
                : entry.type == Type::cancel                  ? Style::cancel
                                                              : Style::defaultStyle;
            EXPECT_EQ(entry.style, expected);
        }
    }
}

class SheetPopupTest : public UiTest {
public:
    SheetPopupTest()
    {
        // The anchor sits near the top right of a known-sized view, so the menu position is
        // checked against a fixed point.
        source->view()->resize(400, 300);
        anchor = new QPushButton(QStringLiteral("..."), host.get());
        anchor->setGeometry(300, 20, 40, 30);
        anchor->show();
        service.setDelegate(delegate);
    }

    std::vector<QString> menuTitles() const
    {
        std::vector<QString> titles;
        // Separators are skipped, so only entry titles are compared.
        for (QAction* action : service.activeMenu()->actions()) {
            if (!action->isSeparator())
                titles.push_back(action->text());
        }
        return titles;
    }

    void choose(Type type)
    {
        for (QAction* action : service.activeMenu()->actions()) {
            // Triggers every action whose text matches the type's title, choosing by title as a
            // user would.
            if (action->text() == title(type))
                action->trigger();
        }
    }

    std::shared_ptr<ViewController> source = std::make_shared<ViewController>();
    QPushButton* anchor = nullptr;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    TopicActionsAlertControllerService service;
};

TEST_F(SheetPopupTest, OpensAtTheButtonAndReportsTheChoiceWithTheTopicsId)
{
    service.showAlert(*source, { 42, true, false, false }, anchor);
    ASSERT_NE(service.activeMenu(), nullptr);
    EXPECT_EQ(menuTitles(), (std::vector<QString> { title(Type::unsubscribe), title(Type::mute), title(Type::share),
                                                     title(Type::report) }))
        << "the popup is cancelled with Escape, not with an entry";
    // The menu opens at the anchor's bottom-left corner, in global coordinates.
    EXPECT_EQ(service.activeMenu()->pos(), anchor->mapToGlobal(QPoint(0, anchor->height())));

    choose(Type::mute);
    ASSERT_EQ(delegate->chosen.size(), 1u);
    // The choice arrives with id 42, taken from the topic that was shown.
    EXPECT_EQ(delegate->chosen[0], std::make_pair(Type::mute, qint64(42)));
}

TEST_F(SheetPopupTest, RebuildsOnlyWhenTheTopicOrItsFlagsChange)
{
    service.showAlert(*source, { 1, false, false, false }, anchor);
    const auto first = service.sheet();
    service.showAlert(*source, { 1, false, false, false }, anchor);
    // Showing the same topic and flags again keeps the very same sheet object, not just an equal
    // one.
    EXPECT_EQ(service.sheet(), first);
    // The same flags with a new id give a new sheet, and a choice from it carries id 2.
    service.showAlert(*source, { 2, false, false, false }, anchor);
    EXPECT_NE(service.sheet(), first) << "another topic, same flags";
    choose(Type::subscribe);
    EXPECT_EQ(delegate->chosen.back(), std::make_pair(Type::subscribe, qint64(2)));
}

TEST_F(SheetPopupTest, AChoiceAfterTheDelegateHasGoneIsDropped)
{
    service.showAlert(*source, { 3, false, false, false }, anchor);
    // The delegate is released while the menu is open; triggering an entry must then do nothing
    // and must not crash.
    delegate.reset();
    choose(Type::subscribe);
    SUCCEED();
}

TEST_F(SheetPopupTest, ShareDialogIsBuiltOncePerContent)
{
    // Animations are off, so present and dismiss finish within a single scheduler run.
    UiEnvironment::setAnimationsEnabled(false);
    auto screen = std::make_shared<ViewController>();
    hostScreen().present(screen, false);
    scheduler.runUntilIdle();
    ShareActivityViewControllerService share;

    // Empty content presents nothing and creates no controller.
    share.showActivityView(*screen, {});
    EXPECT_EQ(share.activityViewController(), nullptr) << "nothing to share yet";

    const ShareActivityModel text { QStringLiteral("Something..."), nullptr, std::nullopt };
    share.showActivityView(*screen, text);
    const auto first = share.activityViewController();
    ASSERT_TRUE(first);
    EXPECT_EQ(screen->presentedViewController(), first.get());
    // Dismissed so the next show can present again on the same screen.
    screen->dismiss(false);
    scheduler.runUntilIdle();

    share.showActivityView(*screen, text);
    // The same content reuses the first controller and presents it again.
    EXPECT_EQ(share.activityViewController(), first);
    EXPECT_EQ(screen->presentedViewController(), first.get());
    screen->dismiss(false);
    scheduler.runUntilIdle();

    // New content with a URL builds a new controller. Its items are the text and then the URL, and
    // the null middle field adds no item.
    share.showActivityView(*screen,
                           { QStringLiteral("Other"), nullptr, QUrl(QStringLiteral("https://example.org/t/1")) });
    ASSERT_NE(share.activityViewController(), first);
    const auto& items = share.activityViewController()->activityItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(std::get<QString>(items[0]), QStringLiteral("Other"));
    EXPECT_EQ(std::get<QUrl>(items[1]), QUrl(QStringLiteral("https://example.org/t/1")));
}

} // namespace
