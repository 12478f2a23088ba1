/*
 * Tests the library's menus: a Menu turned into a QMenu popup, the ContextMenuInteraction that
 * asks a provider for a menu on right click or press-and-hold, and whether highlighted entries
 * stay readable. The fixture puts a 400×300 target widget in the inherited host. It records every
 * position the provider is asked about and every entry chosen, and offersMenu lets a test make the
 * provider decline. Press-and-hold timing runs on the fixture's scheduler, advanced by hand. The
 * colour helpers reduce a grab of one entry to a background and an ink colour and compare them by
 * contrast ratio.
 */
#include "Platform/Ui/ContextMenuInteraction.h"
#include "Platform/Ui/InterfaceStyle.h"
#include "Platform/Ui/Menu.h"
#include "support/Screenshots.h"
#include "support/UiTestEnvironment.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHash>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using namespace vimble;
using namespace vimble::testing;
using Attribute = MenuAction::Attribute;

namespace {

// Fixture with a live target and an interaction whose provider logs each request in requests.
// While offersMenu is true it answers with Copy and a destructive Delete, whose handlers log their
// titles in chosen.
class ContextMenuTest : public UiTest {
public:
    ContextMenuTest()
    {
        target = new QWidget(host.get());
        target->setGeometry(0, 0, 400, 300);
        target->show();
        // The provider gets the point relative to the target. Returning nullopt means no menu
        // opens, which NoMenuOpensNothing relies on.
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

    // Closes any menu a test left open before the fixture's widgets are torn down.
    ~ContextMenuTest() override
    {
        if (auto* menu = interaction->activeMenu())
            menu->close();
    }

    // Builds a synthetic mouse event at a target-relative point. A press or release names the left
    // button as the one that changed, and a move names none. The held-buttons state has the left
    // button for press and move, and is empty after a release.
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

/// The relative luminance of a colour, as contrast ratios weigh it.
double luminance(const QColor& colour)
{
    // Undoes the sRGB gamma of a 0–1 channel. Values up to 0.04045 scale linearly. Higher ones are
    // raised, for example 0.5 gives ((0.5 + 0.055) / 1.055)^2.4 ≈ 0.214.
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // Green weighs most. Pure white sums to 1.0 and pure black to 0.
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// Adding 0.05 to both sides keeps black from dividing by zero. The ratio is symmetric in its
// arguments and runs from 1 for equal colours to 21 for black on white (1.05 / 0.05).
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// What a person sees of one entry of a menu drawn on screen: the colour behind its text (the
/// most common one) and the colour of its text (the one that stands out from it most).
struct EntryColours {
    QColor background;
    QColor ink;
    double contrast() const { return ::contrast(background, ink); }
};

// Counts every pixel of the entry's rectangle; top(), bottom(), left() and right() are inclusive.
// The most frequent colour becomes the background, and ties go to whichever comes first in the
// hash's iteration order. The ink is then the colour farthest from that background in contrast. A
// one-coloured rectangle yields ink equal to background and a contrast of 1.
EntryColours coloursOf(const QImage& picture, const QRect& entry)
{
    QHash<QRgb, int> counts;
    for (int y = entry.top(); y <= entry.bottom(); ++y) {
        for (int x = entry.left(); x <= entry.right(); ++x)
            ++counts[picture.pixel(x, y)];
    }
    EntryColours colours;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            colours.background = QColor(it.key());
        }
    }
    // Starting the ink at the background sets the baseline contrast to 1, so any differing pixel
    // can take its place. Each comparison uses the best ink found so far.
    colours.ink = colours.background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (::contrast(QColor(it.key()), colours.background) > colours.contrast())
            colours.ink = QColor(it.key());
    }
    return colours;
}

} // namespace

// Checks that the popup keeps entry order and shows a literal ampersand. Destructive comes out as
// a dynamic property and disabled as a disabled action. Triggering runs only an enabled entry's
// handler, which receives its own action.
TEST(MenuPopup, ListsEntriesInOrderWithTheirAttributesAndRunsTheChosenOne)
{
    std::vector<std::string> chosen;
    auto record = [&chosen](const MenuAction& action) { chosen.push_back(action.title().toStdString()); };
    const Menu menu(QString(), QIcon(),
        { MenuAction(QStringLiteral("Edit"), QIcon(), {}, record),
            MenuAction(QStringLiteral("Copy & paste"), QIcon(), {}, record),
            MenuAction(QStringLiteral("Delete"), QIcon(), Attribute::destructive, record),
            MenuAction(QStringLiteral("Report"), QIcon(), Attribute::disabled, record) });

    // With no parent, the unique_ptr owns the returned popup and deletes it.
    std::unique_ptr<QMenu> popup(menu.makePopup(nullptr));
    const auto actions = popup->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Edit"));
    // Qt reads a single '&' as a shortcut marker, so the literal ampersand must arrive doubled.
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Copy && paste"));
    EXPECT_FALSE(actions[0]->property("destructive").toBool());
    EXPECT_TRUE(actions[2]->property("destructive").toBool());
    EXPECT_FALSE(actions[3]->isEnabled());

    actions[2]->trigger();
    // The disabled entry's trigger must not reach its handler, so only Delete is recorded.
    actions[3]->trigger();
    EXPECT_EQ(chosen, std::vector<std::string> { "Delete" });
}

// A mouse QContextMenuEvent is sent straight to the target. The provider must see the same
// target-relative point, and the opened menu's first action must run Copy's handler.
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

// When the provider declines, it is still asked exactly once and activeMenu stays null.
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
    // Each case presses at (100, 100) and then interferes. A 4 px wobble on both axes must still
    // open the menu, while a 30 px move along x or a release must cancel it.
    const std::vector<Case> cases {
        { "stillPress", [](ContextMenuTest&) {}, true },
        { "smallWobble", [](ContextMenuTest& t) { t.mouse(QEvent::MouseMove, QPoint(104, 104)); }, true },
        { "moved", [](ContextMenuTest& t) { t.mouse(QEvent::MouseMove, QPoint(130, 100)); }, false },
        { "lifted", [](ContextMenuTest& t) { t.mouse(QEvent::MouseButtonRelease, QPoint(100, 100)); }, false },
    };
    for (const Case& hold : cases) {
        requests.clear();
        mouse(QEvent::MouseButtonPress, QPoint(100, 100));
        // Stopping 1 ms short of pressAndHoldDelay checks that nothing is requested before the
        // deadline. The final millisecond then decides.
        scheduler.advance(ContextMenuInteraction::pressAndHoldDelay - std::chrono::milliseconds(1));
        hold.during(*this);
        EXPECT_TRUE(requests.empty()) << hold.name;

        scheduler.advance(std::chrono::milliseconds(1));

        EXPECT_EQ(!requests.empty(), hold.opens) << hold.name;
        if (hold.opens)
            EXPECT_EQ(requests.front(), QPoint(100, 100)) << hold.name;
        // Closing the menu and releasing the button resets the interaction, so the next case
        // starts from a fresh press.
        if (auto* menu = interaction->activeMenu())
            menu->close();
        mouse(QEvent::MouseButtonRelease, QPoint(100, 100));
    }
}

// Applies the light style, opens a real popup with one ordinary and two destructive entries, and
// grabs it once with each entry highlighted.
TEST_F(ContextMenuTest, AHighlightedEntryReadsAsWellDestructiveOrNotAndOnlyUnhighlightedOnesAreRed)
{
    // The menu of a window of the library, with its palette.
    InterfaceStyle::apply(*target, UserInterfaceStyle::light);
    const Menu menu(QString(), QIcon(),
        { MenuAction(QStringLiteral("Copy text"), QIcon(), {}, [](const MenuAction&) {}),
            MenuAction(QStringLiteral("Delete message"), QIcon(), Attribute::destructive, [](const MenuAction&) {}),
            MenuAction(QStringLiteral("Report message"), QIcon(), Attribute::destructive, [](const MenuAction&) {}) });
    std::unique_ptr<QMenu> popup(menu.makePopup(target));
    popup->popup(target->mapToGlobal(QPoint(10, 10)));
    const QList<QAction*> actions = popup->actions();
    ASSERT_EQ(actions.size(), 3);

    // Each entry highlighted in turn, and each seen while another one is.
    std::vector<EntryColours> highlighted(size_t(actions.size()));
    std::vector<EntryColours> alone(size_t(actions.size()));
    // One strip wide enough for every grab side by side, saved as a single screenshot.
    QPixmap sheet(popup->width() * int(actions.size()), popup->height());
    QPainter painter(&sheet);
    for (qsizetype i = 0; i < actions.size(); ++i) {
        popup->setActiveAction(actions[i]);
        const QImage picture = popup->grab().toImage();
        painter.drawImage(popup->width() * int(i), 0, picture);
        for (qsizetype j = 0; j < actions.size(); ++j)
            (j == i ? highlighted : alone)[size_t(j)] = coloursOf(picture, popup->actionGeometry(actions[j]));
    }
    painter.end();
    vimble::test::saveScreenshot(sheet, QStringLiteral("menu-highlighted-entries"));

    // A colour counts as red when its red channel exceeds twice both the green and the blue. For
    // example (192, 57, 43) passes, while any grey fails.
    const auto isRed = [](const QColor& ink) { return ink.red() > 2 * ink.green() && ink.red() > 2 * ink.blue(); };
    // The ordinary Copy text entry sets the reference. Destructive entries must stay within 10% of
    // its highlighted contrast besides the floor of 3.
    const double ordinary = highlighted[0].contrast();
    EXPECT_GE(ordinary, 3.0) << "the menu's own highlight";
    for (size_t i = 0; i < highlighted.size(); ++i) {
        const std::string entry = actions[qsizetype(i)]->text().toStdString();
        // Entries 1 and 2 are the destructive ones, by the order they were given to the menu.
        const bool destructive = i > 0;
        EXPECT_NE(highlighted[i].background, alone[i].background) << entry << " shows highlighted";
        EXPECT_GE(highlighted[i].contrast(), 3.0) << entry << ": " << highlighted[i].ink.name().toStdString()
                                                  << " on " << highlighted[i].background.name().toStdString();
        EXPECT_GE(highlighted[i].contrast(), ordinary * 0.9) << entry;
        // Left alone, a destructive entry still reads as one.
        EXPECT_EQ(isRed(alone[i].ink), destructive) << entry << ": " << alone[i].ink.name().toStdString();
    }
}
