#include "Platform/Ui/ContextMenuInteraction.h"
#include "Platform/Ui/Menu.h"
#include "support/UiTestEnvironment.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

using namespace vimble;
using namespace vimble::testing;
using Attribute = MenuAction::Attribute;

namespace {

class ContextMenuTest : public UiTest {
public:
    ContextMenuTest()
    {
        target = new QWidget(host.get());
        target->setGeometry(0, 0, 400, 300);
        target->show();
        interaction = new ContextMenuInteraction(*target, [this](const QPoint& position) -> std::optional<Menu> {
            requests.push_back(position);
            if (!offersMenu)
                return std::nullopt;
            return Menu(QString(), QIcon(),
                { MenuAction(QStringLiteral("Copy"), QIcon(), {}, [this](const MenuAction&) { chosen.push_back("Copy"); }),
                    MenuAction(QStringLiteral("Delete"), QIcon(), Attribute::destructive,
                        [this](const MenuAction&) { chosen.push_back("Delete"); }) });
        });
    }

    ~ContextMenuTest() override
    {
        if (auto* menu = interaction->activeMenu())
            menu->close();
    }

    void mouse(QEvent::Type type, QPoint position)
    {
        QMouseEvent event(type, position, target->mapToGlobal(position), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }

    QWidget* target = nullptr;
    ContextMenuInteraction* interaction = nullptr;
    bool offersMenu = true;
    std::vector<QPoint> requests;
    std::vector<std::string> chosen;
};

} // namespace

TEST(MenuPopup, ListsEntriesInOrderWithTheirAttributesAndRunsTheChosenOne)
{
    std::vector<std::string> chosen;
    auto record = [&chosen](const MenuAction& action) { chosen.push_back(action.title().toStdString()); };
    const Menu menu(QString(), QIcon(),
        { MenuAction(QStringLiteral("Edit"), QIcon(), {}, record),
            MenuAction(QStringLiteral("Copy & paste"), QIcon(), {}, record),
            MenuAction(QStringLiteral("Delete"), QIcon(), Attribute::destructive, record),
            MenuAction(QStringLiteral("Report"), QIcon(), Attribute::disabled, record) });

    std::unique_ptr<QMenu> popup(menu.makePopup(nullptr));
    const auto actions = popup->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Edit"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Copy && paste"));
    EXPECT_FALSE(actions[0]->property("destructive").toBool());
    EXPECT_TRUE(actions[2]->property("destructive").toBool());
    EXPECT_FALSE(actions[3]->isEnabled());

    actions[2]->trigger();
    actions[3]->trigger();
    EXPECT_EQ(chosen, std::vector<std::string> { "Delete" });
}

TEST_F(ContextMenuTest, RightClickOpensTheMenuForThatPlace)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(40, 50), target->mapToGlobal(QPoint(40, 50)));
    QCoreApplication::sendEvent(target, &event);

    ASSERT_EQ(requests, std::vector<QPoint> { QPoint(40, 50) });
    QMenu* menu = interaction->activeMenu();
    ASSERT_NE(menu, nullptr);
    menu->actions().front()->trigger();
    EXPECT_EQ(chosen, std::vector<std::string> { "Copy" });
}

TEST_F(ContextMenuTest, NoMenuOpensNothing)
{
    offersMenu = false;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(target, &event);

    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(interaction->activeMenu(), nullptr);
}

TEST_F(ContextMenuTest, PressAndHoldOpensAfterHalfASecondUnlessTheFingerMovesOrLifts)
{
    struct Case {
        const char* name;
        std::function<void(ContextMenuTest&)> during;
        bool opens;
    };
    const std::vector<Case> cases {
        { "stillPress", [](ContextMenuTest&) {}, true },
        { "smallWobble", [](ContextMenuTest& t) { t.mouse(QEvent::MouseMove, QPoint(104, 104)); }, true },
        { "moved", [](ContextMenuTest& t) { t.mouse(QEvent::MouseMove, QPoint(130, 100)); }, false },
        { "lifted", [](ContextMenuTest& t) { t.mouse(QEvent::MouseButtonRelease, QPoint(100, 100)); }, false },
    };
    for (const Case& hold : cases) {
        requests.clear();
        mouse(QEvent::MouseButtonPress, QPoint(100, 100));
        scheduler.advance(ContextMenuInteraction::pressAndHoldDelay - std::chrono::milliseconds(1));
        hold.during(*this);
        EXPECT_TRUE(requests.empty()) << hold.name;

        scheduler.advance(std::chrono::milliseconds(1));

        EXPECT_EQ(!requests.empty(), hold.opens) << hold.name;
        if (hold.opens)
            EXPECT_EQ(requests.front(), QPoint(100, 100)) << hold.name;
        if (auto* menu = interaction->activeMenu())
            menu->close();
        mouse(QEvent::MouseButtonRelease, QPoint(100, 100));
    }
}
