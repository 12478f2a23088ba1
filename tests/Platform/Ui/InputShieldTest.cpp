/*
 * Tests InputShield on a window whose panel holds a button, a text field and a Ctrl+S shortcut,
 * with a second field outside the panel. The tests use these controls through QTest while a shield
 * covers the whole window, or only the panel, or is hidden. They expect the shield to take the
 * clicks, typing and shortcuts aimed at what it covers. They also expect it to leave other windows
 * and the uncovered field alone, and to let input reach the shield's own children.
 */
#include "Platform/Ui/InputShield.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace vimble;

namespace {

// A window with a button, a text field and a shortcut, and what each of them got.
struct ShieldTestWindow {
    ShieldTestWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        panel = new QWidget;
        auto* panelLayout = new QVBoxLayout(panel);
        panelLayout->addWidget(button = new QPushButton(QStringLiteral("Send")));
        panelLayout->addWidget(field = new QLineEdit);
        layout->addWidget(panel);
        layout->addWidget(outside = new QLineEdit);
        // Parented to the panel, so the shortcut belongs to the part a panel-sized shield covers.
        shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), panel);
        window.resize(300, 200);
        window.show();
    }

    // Everything the shield is meant to stop, tried once each. Shortcuts need an active window.
    void useEverything()
    {
        // One run gives two clicked signals on the button, one from the mouse click and one from
        // the Space press, plus "ab" in the field and one Ctrl+S.
        QApplication::setActiveWindow(&window);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClicks(field, QStringLiteral("ab"));
        QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(button, Qt::Key_Space);
    }

    QWidget window;
    QWidget* panel;
    QPushButton* button;
    QLineEdit* field;
    QLineEdit* outside;
    QShortcut* shortcut;
};

} // namespace

TEST(InputShield, SwallowsClicksKeysAndShortcutsOfWhatItCovers)
{
    ShieldTestWindow ui;
    QSignalSpy clicked(ui.button, &QPushButton::clicked);
    QSignalSpy activated(ui.shortcut, &QShortcut::activated);
    {
        InputShield shield(ui.window);
        shield.show();
        EXPECT_EQ(shield.geometry(), ui.window.rect());
        // childAt at the button's centre returning the shield shows that the shield lies above the
        // panel's controls and not only beside them.
        EXPECT_EQ(ui.window.childAt(ui.button->geometry().center()), &shield) << "on top";

        ui.useEverything();
        // The click on the shield itself must not reach the button under it either.
        QTest::mouseClick(&shield, Qt::LeftButton);
        EXPECT_EQ(clicked.count(), 0);
        EXPECT_EQ(ui.field->text(), QString());
        EXPECT_EQ(activated.count(), 0);
    }

    ui.useEverything();
    // Two, not four: the count is taken after the shield is destroyed, so the first run added
    // nothing.
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_EQ(ui.field->text(), QStringLiteral("ab"));
    EXPECT_EQ(activated.count(), 1);
}

TEST(InputShield, LeavesOtherWindowsAndTheRestOfItsWindowAlone)
{
    ShieldTestWindow covered;
    ShieldTestWindow other;
    QSignalSpy otherClicked(other.button, &QPushButton::clicked);
    QSignalSpy otherActivated(other.shortcut, &QShortcut::activated);
    InputShield shield(*covered.panel);
    shield.show();

    other.useEverything();
    // Keys are sent straight to each field; only the field inside the covered panel is expected to
    // stay empty.
    QTest::keyClicks(covered.outside, QStringLiteral("free"));
    QTest::keyClicks(covered.field, QStringLiteral("held"));

    EXPECT_EQ(otherClicked.count(), 2);
    EXPECT_EQ(other.field->text(), QStringLiteral("ab"));
    EXPECT_EQ(otherActivated.count(), 1);
    EXPECT_EQ(covered.outside->text(), QStringLiteral("free"));
    EXPECT_EQ(covered.field->text(), QString());
}

TEST(InputShield, AHiddenShieldAndTheShieldsOwnChildrenLetInputThrough)
{
    ShieldTestWindow ui;
    InputShield shield(ui.window);
    // The button is only resized, so it sits at the shield's top-left corner, above the window's
    // own controls.
    auto* onTop = new QPushButton(QStringLiteral("Cancel"), &shield);
    onTop->resize(80, 30);
    shield.show();
    QSignalSpy onTopClicked(onTop, &QPushButton::clicked);

    QTest::mouseClick(onTop, Qt::LeftButton);
    EXPECT_EQ(onTopClicked.count(), 1);

    // Once hidden, the shield no longer stands in the way of the window it covers.
    shield.hide();
    QTest::keyClicks(ui.field, QStringLiteral("x"));
    EXPECT_EQ(ui.field->text(), QStringLiteral("x"));
}
