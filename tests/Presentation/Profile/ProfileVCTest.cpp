/*
 * Presents ProfileVC from its nib with a recording ProfileViewOutput and checks the table it
 * builds from the output's ProfileViewModel. setRows replaces the model's cell models, and
 * applyTableData then pushes them to the table. reloadTableData also resets rows whose models did
 * not change. User actions on rows and on the photo header show up as strings in output->events,
 * which always begins with viewDidLoad from presenting. The scheduler is run until idle wherever
 * the screen reacts to model changes, as with the avatar model and the row positions.
 */
#include "Platform/Ui/TableView.h"
#include "Presentation/Common/SectionHeaderView.h"
#include "Presentation/Profile/ProfileITextInputTableCell.h"
#include "Presentation/Profile/ProfileTopicNotificationTableCell.h"
#include "Presentation/Profile/ProfileVC.h"
#include "Presentation/Profile/ProfileViewModel.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"
#include "support/ScreenTest.h"
#include "support/TextInputEvents.h"

#include <QLabel>

using namespace vimble;
using namespace vimble::test;
using namespace vimble::testing;
using ::testing::ElementsAre;

namespace {

// Implements the output with a real ProfileViewModel and logs each call as a short string, so a
// test can check both the calls and their order with ElementsAre.
class RecordingProfileOutput final : public ProfileViewOutput {
public:
    ProfileViewModel& viewModel() override { return model; }
    void viewDidLoad() override { events.push_back("viewDidLoad"); }
    void updateTextInputModel(const ProfileITextInputTableCellModel& row) override
    {
        // Logs the row's whole text, that is, the nickname as it now reads rather than the
        // keystroke.
        events.push_back("nickname(" + row.text.toStdString() + ")");
    }
    void addPhotoDidTapped(QPointer<QWidget>) override { events.push_back("photo"); }
    void notificationSwitchDidChnaged(qint64 topicId, bool isMuted) override
    {
        // An isMuted of true logs muted, and false logs heard.
        events.push_back("topic(" + std::to_string(topicId) + (isMuted ? ",muted)" : ",heard)"));
    }

    ProfileViewModel model;
    std::vector<std::string> events;
};

ProfileTopicNotificationTableCellModel topicRow(qint64 id, bool muted, bool first, bool last)
{
    return { id, AvatarModel { QColor(Qt::red), QStringLiteral("AB"), {}, {} }, QStringLiteral("Topic %1").arg(id), muted,
             first, last };
}

class ProfileVCTest : public ScreenTest<ProfileVC, RecordingProfileOutput> {
public:
    // Presenting loads the view, which calls viewDidLoad on the output before any test body runs.
    ProfileVCTest() { present(R::nib::profileView->name()); }

    void setRows(QString nickname, QList<ProfileTopicNotificationTableCellModel> topics)
    {
        // Builds one name row with the given nickname and a default input state, followed by the
        // topic rows in order.
        output->model.cellModels = ProfileCellModels { { { ProfileTextInputCellType::name, std::move(nickname), {} } },
                                                       std::move(topics) };
    }
};

TEST_F(ProfileVCTest, TheNotificationsHeaderShowsOnlyWithJoinedTopics)
{
    EXPECT_THAT(output->events, ElementsAre("viewDidLoad"));
    screen->applyTableData();
    ASSERT_EQ(table().numberOfSections(), 2) << "both sections, even empty";
    // With no topics, the notifications header takes no height.
    EXPECT_EQ(screen->heightForHeaderInSection(table(), 1), 0);

    setRows(QStringLiteral("anna"), { topicRow(7, false, true, true) });
    screen->applyTableData();
    EXPECT_EQ(table().numberOfRows(0), 1);
    EXPECT_EQ(table().numberOfRows(1), 1);
    // The text-input section never has a header: it gets zero height and no view.
    EXPECT_EQ(screen->heightForHeaderInSection(table(), 0), 0);
    EXPECT_EQ(screen->viewForHeaderInSection(table(), 0), nullptr);
    EXPECT_EQ(screen->heightForHeaderInSection(table(), 1), ProfileVC::Constants::notificationsHeaderHeight);
    // The header view is handed to the caller, so the test owns and deletes it.
    std::unique_ptr<QWidget> header(screen->viewForHeaderInSection(table(), 1));
    auto* title = qobject_cast<SectionHeaderView*>(header.get());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->titleLabel->text(), localizedString(Localizations::Profile::vimbleProfileNotificationsTitle));
}

TEST_F(ProfileVCTest, RowsReportTheUsersChangesToTheCore)
{
    setRows(QStringLiteral("anna"), { topicRow(7, false, true, false), topicRow(8, true, false, true) });
    screen->applyTableData();
    // Typing b after anna reports the whole new text, annab.
    type(*cell<ProfileITextInputTableCell>({ 0, 0 })->textField(), "b");
    // Row 7 was unmuted, so its click reports muted; row 8 was muted, so its click reports heard.
    cell<ProfileTopicNotificationTableCell>({ 1, 0 })->topicNotificationSwitch()->click();
    cell<ProfileTopicNotificationTableCell>({ 1, 1 })->topicNotificationSwitch()->click();
    EXPECT_THAT(output->events, ElementsAre("viewDidLoad", "nickname(annab)", "topic(7,muted)", "topic(8,heard)"));
}

TEST_F(ProfileVCTest, AReloadSetsTheSwitchesAndTheNicknameBackToTheModel)
{
    setRows(QStringLiteral("anna"), { topicRow(7, false, true, true) });
    screen->applyTableData();
    // The click turns the switch off and reports a mute, while the model still says the topic is
    // unmuted.
    cell<ProfileTopicNotificationTableCell>({ 1, 0 })->topicNotificationSwitch()->click();
    // The core refused the mute: the rows did not change, so only a reload puts the switch back.
    screen->applyTableData();
    EXPECT_FALSE(cell<ProfileTopicNotificationTableCell>({ 1, 0 })->topicNotificationSwitch()->isChecked());
    screen->reloadTableData();
    // A reload configures the row from the model again, so the switch is back on.
    EXPECT_TRUE(cell<ProfileTopicNotificationTableCell>({ 1, 0 })->topicNotificationSwitch()->isChecked());

    // The nickname row always shows the model's latest nickname, not the one last applied.
    ProfileCellModels rows = output->model.cellModels.value();
    // Only the nickname changes, and the topic rows are copied unchanged.
    rows.textInputCells.first().text = QStringLiteral("anna_b");
    output->model.cellModels = rows;
    screen->reloadTableData();
    EXPECT_EQ(cell<ProfileITextInputTableCell>({ 0, 0 })->textField()->text(), QStringLiteral("anna_b"));
}

TEST_F(ProfileVCTest, TheRowsStayWhereTheyWereThroughASave)
{
    output->model.avatarModel = AvatarModel { QColor(Qt::red), QStringLiteral("Anna Bell"), {}, {} };
    setRows(QStringLiteral("anna"), { topicRow(7, false, true, true) });
    screen->applyTableData();
    // Where each row shows in the window, as the user sees it.
    const auto places = [&] {
        // Pending scheduled work and layout run first, so the rectangles are those the user would
        // see.
        scheduler.runUntilIdle();
        table().layoutIfNeeded();
        std::vector<QRect> rows;
        for (const IndexPath& row : { IndexPath { 0, 0 }, IndexPath { 1, 0 } }) {
            QWidget* shown = cell<QWidget>(row);
            // A row without a cell records an empty rectangle, so a row that disappears also fails
            // the comparison.
            rows.push_back(shown ? QRect(shown->mapTo(shown->window(), QPoint()), shown->size()) : QRect());
        }
        return rows;
    };
    const std::vector<QRect> before = places();

    // Editing shows the clear button; the save renders the row again while it runs, then the
    // stored answer resets it.
    TextField* field = cell<ProfileITextInputTableCell>({ 0, 0 })->textField();
    field->setFocus();
    type(*field, "b");
    // Makes sure the row is in its editing look before the save begins.
    ASSERT_TRUE(cell<ProfileITextInputTableCell>({ 0, 0 })->clearTextButton()->isVisible());
    setRows(QStringLiteral("annab"), { topicRow(7, false, true, true) });
    screen->applyTableData();
    // The spinner runs while the save waits.
    screen->startSpinner();
    EXPECT_EQ(places(), before) << "while the save runs";
    screen->stopSpinner();
    // The stored answer brings a new avatar name, and applying it must not move the rows either.
    output->model.avatarModel = AvatarModel { QColor(Qt::red), QStringLiteral("annab"), {}, {} };
    screen->applyTableData();
    EXPECT_EQ(places(), before) << "once it is saved";
    field->clearFocus();
    EXPECT_EQ(places(), before) << "once editing has ended";
}

TEST_F(ProfileVCTest, TheHeaderFollowsTheAvatarAndFitsItsContent)
{
    ProfilePhotoTableHeaderView& header = screen->profilePhotoTableHeaderView();
    EXPECT_EQ(table().tableHeaderView(), &header);
    EXPECT_GE(header.height(), header.minimumSizeHint().height()) << "the header is as high as its content";
    EXPECT_GT(header.height(), 0);

    header.takePhotoButtom()->click();
    EXPECT_THAT(output->events, ElementsAre("viewDidLoad")) << "no avatar yet, so no delegate";

    output->model.avatarModel = AvatarModel { QColor(Qt::red), QStringLiteral("Anna Bell"), {}, {} };
    // The avatar reaches the header through the scheduler, so the scheduler is run until idle
    // before the check.
    scheduler.runUntilIdle();
    EXPECT_EQ(header.takePhotoButtom()->text(), QStringLiteral("AB"));
    output->model.avatarModel = std::nullopt;
    scheduler.runUntilIdle();
    EXPECT_EQ(header.takePhotoButtom()->text(), QStringLiteral("AB")) << "none leaves the last avatar";
    header.takePhotoButtom()->click();
    // Configuring from the avatar also set the delegate, so this click reaches the output.
    EXPECT_EQ(output->events.back(), "photo");
}

} // namespace
