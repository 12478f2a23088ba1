/*
 * Checks the context menu the service builds for one message: a case table fixes which actions
 * appear, and in what order, for the user's own or someone else's message, a reported one, the
 * parent shown above its replies and a reply. Each menu carries the message id as its identifier,
 * no title, and an icon and a title on every action, with only deleting drawn red. A second test
 * performs actions from a built menu before a delegate is set, after it is set, and after the
 * service is released, and compares what the delegate received.
 */
#include "Presentation/Messages/MessageContextMenuService.h"
#include "Presentation/Messages/MessageContextMenuServiceDelegate.h"

using namespace vimble;

namespace {

// Keeps every delegate call as an (action, id) pair in call order, so a test can compare the whole
// sequence at once.
class RecordingDelegate final : public MessageContextMenuServiceDelegate {
public:
    void didTappedAction(ContextMenuActionType action, qint64 messageId) override { chosen.emplace_back(action, messageId); }
    std::vector<std::pair<ContextMenuActionType, qint64>> chosen;
};

// Reads the menu's action titles in child order, which is the order the user sees them.
QStringList titles(const Menu& menu)
{
    QStringList result;
    for (const MenuAction& action : menu.children())
        result.append(action.title());
    return result;
}

// Turns expected action types into titles through the same title() function the menu uses, so a
// comparison checks which actions appear and in what order, not their wording.
QStringList titles(std::initializer_list<ContextMenuActionType> actions)
{
    QStringList result;
    for (ContextMenuActionType action : actions)
        result.append(title(action));
    return result;
}

TEST(MessageContextMenuServiceTest, OffersWhatTheUserMayDoWithTheMessageInOrder)
{
    using A = ContextMenuActionType;
    // replyMessage marks the parent shown above its replies and reply marks a reply row; by the
    // cases, a reply loses comment, the parent also loses delete, and report is offered only for
    // someone else's unreported message.
    struct Case {
        const char* name;
        bool own, reported, replyMessage, reply;
        std::initializer_list<ContextMenuActionType> actions;
    };
    const Case cases[] = {
        { "own message", true, false, false, false, { A::edit, A::copy, A::comment, A::delete_ } },
        { "own message, reported", true, true, false, false, { A::edit, A::copy, A::comment, A::delete_ } },
        { "someone's message", false, false, false, false, { A::copy, A::comment, A::report } },
        { "someone's reported message", false, true, false, false, { A::copy, A::comment } },
        { "own parent above its replies", true, false, true, true, { A::edit, A::copy } },
        { "own reply", true, false, false, true, { A::edit, A::copy, A::delete_ } },
        { "someone's reply", false, false, false, true, { A::copy, A::report } },
    };
    // One service builds every case's menu; id 7 is why the identifier must read "7".
    auto service = std::make_shared<MessageContextMenuService>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Menu menu = service->getUIMenu(7, c.own, c.reported, c.replyMessage, c.reply);
        EXPECT_EQ(titles(menu), titles(c.actions));
        EXPECT_EQ(menu.identifier(), QStringLiteral("7"));
        EXPECT_TRUE(menu.title().isEmpty());
        for (const MenuAction& action : menu.children()) {
            // Only deleting is drawn red.
            EXPECT_EQ(action.isDestructive(), action.title() == title(A::delete_));
            EXPECT_FALSE(action.image().isNull());
            EXPECT_FALSE(action.title().isEmpty());
        }
    }
}

TEST(MessageContextMenuServiceTest, ChoosingTellsTheDelegateTheIdTheMenuWasBuiltFor)
{
    auto service = std::make_shared<MessageContextMenuService>();
    // The two-flag call builds someone else's unreported message, so the children are copy,
    // comment and report, with report at index 2.
    const Menu menu = service->getUIMenu(41, false, false);
    ASSERT_EQ(menu.children().size(), 3);

    // Nobody listens yet: nothing happens.
    menu.children().at(2).perform();
    // The perform just above had no delegate and is not replayed later, so the recorded list
    // starts with the report from the next perform.
    auto delegate = std::make_shared<RecordingDelegate>();
    service->setDelegate(delegate);
    menu.children().at(2).perform();
    menu.children().at(0).perform();
    EXPECT_EQ(delegate->chosen, (std::vector<std::pair<ContextMenuActionType, qint64>> {
                                    { ContextMenuActionType::report, 41 }, { ContextMenuActionType::copy, 41 } }));

    // A menu that outlives its service chooses nothing.
    service.reset();
    // The menu is still held here while the service it came from is released; performing must
    // record nothing and must not fail.
    menu.children().at(1).perform();
    // Still only the two actions chosen while the service was alive.
    EXPECT_EQ(delegate->chosen.size(), 2u);
}

} // namespace
