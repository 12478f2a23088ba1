/*
 * Drives the topic settings and profile screens end to end through their real widgets. Each test
 * stores a held topic, builds a screen with its composer, and shows it as the root of a fresh
 * navigation container presented over a host window. It then types, clicks and picks a photo file
 * the way a user would, and saves screenshots along the way. Requests and store writes finish
 * later, so every check polls with waitUntil until the widgets or the stored topic or user change.
 * The profile test also drops the session and checks that a later mute still reaches the store
 * with no logout counted.
 */
#include "EndToEnd/SettingsAndProfileFixture.h"
#include "Platform/TextInput/TextField.h"
#include "Platform/Ui/BarItem.h"
#include "Platform/Ui/KeyWindow.h"
#include "Platform/Ui/NavigationItem.h"
#include "Platform/Ui/TableView.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Presentation/Common/PlaceholderTextView.h"
#include "Presentation/Common/ShakeButton.h"
#include "Presentation/Navigation/BaseNavigationController.h"
#include "Presentation/Profile/ProfileITextInputTableCell.h"
#include "Presentation/Profile/ProfileTopicNotificationTableCell.h"
#include "Presentation/Profile/ProfileVC.h"
#include "Presentation/Profile/ProfileViewModel.h"
#include "Presentation/TopicSettings/TopicEditTableCell.h"
#include "Presentation/TopicSettings/TopicSettingsTableCell.h"
#include "Presentation/TopicSettings/TopicSettingsVC.h"
#include "Presentation/TopicSettings/TopicSettingsViewModel.h"
#include "Resources/Localizations.h"
#include "support/Screenshots.h"
#include "support/TableCells.h"
#include "support/TextInputEvents.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

using namespace vimble;
using namespace vimble::test;

namespace {

/// The settings and the profile as a person meets them: each screen its composer builds, in a
/// navigation container of its own over a host window, driven through its widgets.
class SettingsAndProfileScreensTest : public SettingsAndProfileEnvironment {
protected:
    void SetUp() override
    {
        SettingsAndProfileEnvironment::SetUp();
        // Animations stay off for the whole test and are switched back on in TearDown, so
        // presenting the container and reloading rows need no transitions to play out before the
        // checks see the result.
        UiEnvironment::setAnimationsEnabled(false);
        host->resize(420, 780);
        host->show();
        // The temporary folder holds the photo that the file dialog picks, and the folder is
        // removed along with the fixture.
        ASSERT_TRUE(folder.isValid());
        // The profile test expects the header to show a 240x240 image, so this size is what a
        // successful pick must display.
        QImage picture(240, 240, QImage::Format_RGB32);
        picture.fill(QColor(0x2A, 0x9D, 0x8F));
        photoFile = folder.filePath(QStringLiteral("photo.png"));
        ASSERT_TRUE(picture.save(photoFile));
    }

    void TearDown() override
    {
        // The host goes first and takes the presentations over it along.
        host.reset();
        // The container is released after the host. The environment's own teardown comes only once
        // both are gone.
        container.reset();
        SettingsAndProfileEnvironment::TearDown();
        UiEnvironment::setAnimationsEnabled(true);
    }

    /// Shows `screen` as the root of a new container over the host.
    void show(std::shared_ptr<ViewController> screen)
    {
        // The container's stack is replaced by this single screen, with no animation.
        container->setViewControllers({ std::move(screen) }, false);
        // The container is presented from the host's root view controller and gets a presentation
        // window of its own.
        KeyWindow::rootViewController(host.get())->present(container, false);
        // An ASSERT inside a void helper only returns from the helper, so a caller that goes on
        // after a failed show will find no window.
        ASSERT_TRUE(waitUntil([&] { return container->presentationWindow() && container->presentationWindow()->isVisible(); }));
    }

    /// Keeps what the window shows under build/screens/.
    void saveScreen(const QString& name)
    {
        // If the container has no presentation window, nothing is saved and nothing fails.
        if (QWidget* window = container->presentationWindow())
            EXPECT_TRUE(saveScreenshot(*window, name));
    }

    /// Chooses the picture file through the photo sheet the screen opened, as a person would.
    /// Chooses the files in the photo menu the photo button opened, then the photo in the dialog.
    void pickPhotoFromFiles()
    {
        QMenu* sheet = nullptr;
        // Each poll scans every top-level widget again. If several visible menus exist, the last
        // one found is used.
        ASSERT_TRUE(waitUntil([&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
                    sheet = menu;
            }
            return sheet != nullptr;
        })) << "no photo menu";
        QAction* files = nullptr;
        for (QAction* action : sheet->actions()) {
            // The action is matched by its localized title, the same string the create-topic
            // screen uses for choosing files.
            if (action->text() == localizedString(Localizations::CreateTopic::vimbleTopicCreateActionChooseFiles))
                files = action;
        }
        ASSERT_NE(files, nullptr);
        // trigger() runs the action without the menu's own click handling, so the menu is closed
        // here by hand.
        files->trigger();
        sheet->close();
        QFileDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                // The dialog may be a child of another top-level window, so each window's children
                // are searched, not just the top-level list.
                for (QFileDialog* found : window->findChildren<QFileDialog*>()) {
                    if (found->isVisible())
                        dialog = found;
                }
            }
            return dialog != nullptr;
        })) << "no file dialog";
        // The name field takes a chosen file only while the user is not typing in it.
        if (QWidget* typing = dialog->focusWidget())
            typing->clearFocus();
        dialog->selectFile(photoFile);
        // QDialog::accept is public while QFileDialog's override is protected. Calling through the
        // QDialog type still dispatches to the file dialog's accept, as if its confirm button were
        // pressed.
        static_cast<QDialog*>(dialog)->accept();
    }

    /// Puts the keyboard focus in `widget`, as a click into it would.
    static void focus(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        // hasFocus only becomes true once the widget's window is active. The window is activated
        // first, and the wait covers activation that happens later.
        widget->window()->activateWindow();
        widget->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(waitUntil([&] { return widget->hasFocus(); }));
    }

    static void click(QAbstractButton* button)
    {
        ASSERT_NE(button, nullptr);
        // QAbstractButton::click also fires on a hidden button, so this check fails a step a user
        // could not take and names the button.
        ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
        button->click();
    }

    // The host and container are created anew for each test and released explicitly in TearDown,
    // in that order.
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    std::shared_ptr<BaseNavigationController> container = std::make_shared<BaseNavigationController>();
    QTemporaryDir folder;
    QString photoFile;
};

TEST_F(SettingsAndProfileScreensTest, TheHolderRenamesAndPhotographsATopicThenMutesAndLeavesIt)
{
    // The topic is stored before the screen is composed, so the screen can load it from the store.
    const APITopic topic = createHeldTopic();
    const auto screen = TopicSettingsComposer::compose({ container, topic.id }, composerEnvironment()).viewController();
    show(screen);
    TableView* table = screen->tableView();
    TopicEditTableCell* titleRow = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Row {0, 0} is the title cell. The wait covers both the cell being built and the topic's
        // title being loaded into it.
        titleRow = visibleCell<TopicEditTableCell>(*table, { 0, 0 });
        return titleRow && titleRow->topicTitleTextView()->text() == topic.title;
    }));
    EXPECT_TRUE(titleRow->takePhotoButton()->isVisible()) << "the holder may change the photo";
    EXPECT_FALSE(titleRow->topicTitleTextView()->isReadOnly());
    const QString leave = localizedString(Localizations::TopicSettings::vimbleTopicSettingsUnsubscribe);
    // The button's title is set only after the topic loads, so it is polled rather than read once.
    ASSERT_TRUE(waitUntil([&] { return screen->subscribeButton()->title() == leave; })) << "a joined topic offers to leave";
    EXPECT_TRUE(screen->subscribeButton()->isVisible());
    EXPECT_FALSE(screen->doneButton()->isVisible());
    // Section 1 holds the rows under the title cell; a joined topic has two.
    EXPECT_EQ(table->numberOfRows(1), 2) << "notifications and share for a joined topic";
    saveScreen(QStringLiteral("TopicSettings"));

    click(titleRow->takePhotoButton());
    pickPhotoFromFiles();
    const auto& model = screen->output().viewModel();
    // The picked photo counts as uploaded once the local avatar model carries an id.
    ASSERT_TRUE(waitUntil([&] {
        const auto& photo = model.sectionsCellModels.topicEditCell->avatarModel.localAvatarModel;
        return photo && photo->id;
    })) << "the picked photo uploads";
    // The title cell is looked up again after the upload instead of reusing the earlier pointer,
    // in case the row was reloaded.
    titleRow = visibleCell<TopicEditTableCell>(*table, { 0, 0 });
    ASSERT_NE(titleRow, nullptr);
    PlaceholderTextView* title = titleRow->topicTitleTextView();
    focus(title);
    // Selecting all before typing replaces the whole title rather than appending to it.
    pressSequence(*title, QKeySequence::SelectAll);
    type(*title, QStringLiteral("Sleeper trains"));
    ASSERT_TRUE(waitUntil([&] { return screen->doneButton()->isVisible() && screen->doneButton()->isEnabled(); }));
    EXPECT_FALSE(screen->subscribeButton()->isVisible()) << "done takes the subscribe button's place";
    // "Sleeper trains" is 14 characters, and 14 + 86 = 100, so the counter shows what remains of a
    // 100-symbol title.
    EXPECT_EQ(titleRow->availableSymbolsLabel()->text(), QStringLiteral("86"));
    saveScreen(QStringLiteral("TopicSettings-edited"));

    click(screen->doneButton());
    // This waits for the store itself, not the screen, to hold the new title.
    ASSERT_TRUE(waitUntil([&] { return storedTopic(topic.id)->title == QStringLiteral("Sleeper trains"); }));
    EXPECT_TRUE(storedTopic(topic.id)->avatarUrl.has_value());
    ASSERT_TRUE(waitUntil([&] { return screen->subscribeButton()->isVisible(); })) << "the saved edit ends edit mode";

    TopicSettingsTableCell* notifications = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Row {1, 0} is checked to be the notifications row before its switch is used.
        notifications = visibleCell<TopicSettingsTableCell>(*table, { 1, 0 });
        return notifications && notifications->type() == TopicSettingsCellType::notifications;
    }));
    // The switch starts checked, meaning notifications are on. Clicking it turns them off, which
    // the store records as muted.
    EXPECT_TRUE(notifications->settingsSwitch()->isChecked());
    click(notifications->settingsSwitch());
    ASSERT_TRUE(waitUntil([&] { return storedTopic(topic.id)->muted; }));

    click(screen->subscribeButton());
    // Leaving is confirmed in the store first, then in the table's row count and the button's
    // title.
    ASSERT_TRUE(waitUntil([&] { return !storedTopic(topic.id)->joined; }));
    ASSERT_TRUE(waitUntil([&] { return table->numberOfRows(1) == 1; })) << "a topic left has no notifications row";
    EXPECT_EQ(screen->subscribeButton()->title(), localizedString(Localizations::TopicSettings::vimbleTopicSettingsSubscribe));
    saveScreen(QStringLiteral("TopicSettings-left"));
    // No logout was requested at any point in the flow.
    EXPECT_EQ(closes, 0);
}

TEST_F(SettingsAndProfileScreensTest, TheNicknameAndAvatarChangeAndTheSessionSurvivesALaterRestore)
{
    const APITopic topic = createHeldTopic();
    // The profile is composed for the account holder, whose nickname starts as their uid.
    const auto screen = ProfileComposer::compose({ container, holder.user.id }, composerEnvironment()).viewController();
    show(screen);
    TableView* table = screen->tableView();
    ProfileITextInputTableCell* nickname = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        nickname = visibleCell<ProfileITextInputTableCell>(*table, { 0, 0 });
        // Section 1 lists the holder's topics and holds exactly the one created above.
        return nickname && nickname->textField()->text() == holder.user.uid && table->numberOfRows(1) == 1;
    }));
    // The save item is read through a lambda, so each check sees whatever item the navigation item
    // holds at that moment.
    const auto save = [&] { return screen->navigationItem().rightBarButtonItem(); };
    ASSERT_TRUE(save());
    EXPECT_TRUE(save()->isHidden()) << "nothing to save yet";
    saveScreen(QStringLiteral("Profile"));

    // A nickname another user has comes back as a 409 and marks the row.
    TextField* field = nickname->textField();
    focus(field);
    pressSequence(*field, QKeySequence::SelectAll);
    type(*field, QStringLiteral("anna"));
    ASSERT_TRUE(waitUntil([&] { return !save()->isHidden() && save()->isEnabled(); }));
    save()->trigger();
    const QString taken = localizedString(Localizations::General::vimbleErrorUpdateProfileUserAlreadyExists);
    ASSERT_TRUE(waitUntil([&] {
        nickname = visibleCell<ProfileITextInputTableCell>(*table, { 0, 0 });
        return nickname && nickname->descriptionLabel()->text() == taken;
    }));
    // After the 409 the save item stays visible but disabled until the name changes again.
    EXPECT_FALSE(save()->isEnabled());
    saveScreen(QStringLiteral("Profile-taken"));

    // A free nickname with a new avatar.
    field = nickname->textField();
    focus(field);
    // Clearing the field empties the name, which marks the row with the too-short error before the
    // new name is typed.
    click(nickname->clearTextButton());
    const QString tooShort = localizedString(Localizations::General::vimbleErrorProfileShortName);
    // EXPECT rather than ASSERT, so a missing error message does not stop the rest of the flow.
    EXPECT_TRUE(waitUntil([&] { return nickname->descriptionLabel()->text() == tooShort; }));
    type(*field, QStringLiteral("night_owl"));
    ProfilePhotoTableHeaderView& header = screen->profilePhotoTableHeaderView();
    click(header.takePhotoButtom());
    pickPhotoFromFiles();
    const auto uploaded = [&] {
        const auto& avatar = screen->output().viewModel().avatarModel.value();
        return avatar && avatar->localAvatarModel && avatar->localAvatarModel->id;
    };
    // Both the upload's id and the success view must be present before the header is checked.
    ASSERT_TRUE(waitUntil([&] { return uploaded() && header.photoSuccessView()->isVisible(); }));
    EXPECT_FALSE(header.photoSpinnerView()->isVisible());
    // 240x240 is the size of the file written in SetUp, so this confirms the picked file itself is
    // displayed.
    EXPECT_EQ(header.photoImageView()->image()->size(), QSize(240, 240)) << "the picked photo shows";
    ASSERT_TRUE(waitUntil([&] { return !save()->isHidden() && save()->isEnabled(); }));
    saveScreen(QStringLiteral("Profile-edited"));
    const auto topicRowTop = [&] {
        QWidget* row = visibleCell<ProfileTopicNotificationTableCell>(*table, { 1, 0 });
        // The value is the row's top in window coordinates, or -1 when the row is not visible, so
        // a vanished row also fails the comparison after saving.
        return row ? row->mapTo(row->window(), QPoint()).y() : -1;
    };
    const int topicRowBefore = topicRowTop();
    save()->trigger();
    ASSERT_TRUE(waitUntil([&] { return storedHolder()->uid == QStringLiteral("night_owl"); }));
    // The save item hides again once the store holds the saved profile.
    ASSERT_TRUE(waitUntil([&] { return save()->isHidden(); })) << "the stored answer resets the screen";
    EXPECT_EQ(topicRowTop(), topicRowBefore) << "the rows stay where they were";
    EXPECT_TRUE(storedHolder()->avatar.has_value());
    // The device's stored identity takes the new nickname along with the stored user.
    EXPECT_EQ(identity.load(UserDeviceData::uid), UserDeviceModel { QStringLiteral("night_owl") });

    // With the session lost, muting restores it under the new nickname and goes through.
    loseSession();
    // The row is looked up after the session is lost but before any request is made.
    ProfileTopicNotificationTableCell* topicRow = visibleCell<ProfileTopicNotificationTableCell>(*table, { 1, 0 });
    ASSERT_NE(topicRow, nullptr);
    EXPECT_EQ(topicRow->topicId(), topic.id);
    click(topicRow->topicNotificationSwitch());
    // Either outcome ends the wait: a mute or a counted logout. The checks that follow tell which
    // one happened.
    ASSERT_TRUE(waitUntil([&] { return storedTopic(topic.id)->muted || closes > 0; }));
    EXPECT_TRUE(storedTopic(topic.id)->muted);
    EXPECT_EQ(closes, 0) << "the restore was refused";
    // A refresh token being present again shows that a new session was stored.
    EXPECT_TRUE(tokens.load(Token::refresh)) << "the session was restored";
    ASSERT_TRUE(waitUntil([&] {
        topicRow = visibleCell<ProfileTopicNotificationTableCell>(*table, { 1, 0 });
        // The row's switch turns unchecked once the mute is shown.
        return topicRow && !topicRow->topicNotificationSwitch()->isChecked();
    }));
    saveScreen(QStringLiteral("Profile-saved"));
}

} // namespace
