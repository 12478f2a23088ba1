/*
 * Presents TopicSettingsVC on a phone-sized host with a recording output and checks the screen
 * from outside. It covers the three table sections and their headers, the subscribe and done
 * buttons following the view model, and the done button staying inert while a save runs. It also
 * compares the initials size with the profile header, checks the notifications row layout after a
 * leave and rejoin, and checks that taps, switch flips and title edits reach the output. The
 * output owns the view model the screen reads and logs each call as a short string, so tests
 * assert on the sequence. Tests run the scheduler after changing the model so the screen has
 * caught up before any check.
 */
#include "Common/AccentColor.h"
#include "Platform/Ui/TableView.h"
#include "Presentation/Common/SectionHeaderView.h"
#include "Presentation/Profile/ProfilePhotoTableHeaderView.h"
#include "Presentation/TopicSettings/TopicEditTableCell.h"
#include "Presentation/TopicSettings/TopicSettingsTableCell.h"
#include "Presentation/TopicSettings/TopicSettingsVC.h"
#include "Presentation/TopicSettings/TopicSettingsViewModel.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"
#include "support/ScreenTest.h"
#include "support/TextInputEvents.h"

#include <QLabel>
#include <QTest>

using namespace vimble;
using namespace vimble::test;
using namespace vimble::testing;
using ::testing::ElementsAre;

namespace {

using Type = TopicSettingsCellType;

// Implements the view output by logging each call. Switch changes for any type other than
// notifications are logged as other(...), so a wrong type shows up in the log.
class RecordingSettingsOutput final : public TopicSettingsViewOutput {
public:
    TopicSettingsViewModel& viewModel() override { return model; }
    void viewDidLoad() override { events.push_back("viewDidLoad"); }
    void addPhotoDidTapped(QPointer<QWidget>) override { events.push_back("photo"); }
    void topicNameChanged(const std::optional<QString>& name) override
    {
        events.push_back("title(" + name.value_or("<none>").toStdString() + ")");
    }
    void settingsSwitchDidChanged(TopicSettingsCellType type, bool isEnabled) override
    {
        events.push_back(std::string(type == Type::notifications ? "switch(" : "other(") + (isEnabled ? "on)" : "off)"));
    }
    void didSelectTableRow(const IndexPath& indexPath) override
    {
        // Taps are logged with section and row, so a test can check the exact index path that
        // reached the output.
        events.push_back("tap(" + std::to_string(indexPath.section) + "," + std::to_string(indexPath.row) + ")");
    }
    void dismissDidTapped() override { events.push_back("cancel"); }
    void subscribeTopicButtonTapped() override { events.push_back("subscribe"); }
    void updateTopicTapped() override { events.push_back("done"); }

    TopicSettingsViewModel model;
    std::vector<std::string> events;
};

/// The rows of a joined topic, the notifications switch on, and its report row.
void fillRows(TopicSettingsSectionCellModels& rows, bool reported = false)
{
    // The avatar has a colour and initials but no URL and no photo. The title is short enough to
    // fit on one line, and true marks the viewer as the holder, which the initials test switches
    // off.
    rows.topicEditCell = TopicEditTableCellModel { AvatarModel { QColor(Qt::red), QStringLiteral("AB"), {}, {} },
                                                   QStringLiteral("Night trains"), true };
    rows.topicSettingsCells = { { Type::notifications, true, true, false }, { Type::share, std::nullopt, false, true } };
    // Reset first, so a reported fill also clears a report row left by an earlier fill on the same
    // model.
    rows.topicReportCell.reset();
    if (!reported)
        rows.topicReportCell = TopicSettingsTableCellModel { Type::report, std::nullopt, true, true };
}

class TopicSettingsVCTest : public ScreenTest<TopicSettingsVC, RecordingSettingsOutput> {
public:
    TopicSettingsVCTest()
    {
        // As narrow as a phone, so a long title wraps.
        host->resize(375, 667);
        // Presenting loads the view, which makes viewDidLoad the first logged event.
        present(R::nib::topicSettingsView->name());
    }

    /// Fills the rows and shows them.
    void showRows(bool reported = false)
    {
        // Writes the rows into the output's model, pushes them to the table and lets the scheduler
        // finish the update before any cell is read.
        fillRows(output->model.sectionsCellModels, reported);
        screen->applyTableData();
        scheduler.runUntilIdle();
    }
};

TEST_F(TopicSettingsVCTest, ShowsTheHeaderAndTheThreeSections)
{
    EXPECT_THAT(output->events, ElementsAre("viewDidLoad"));
    EXPECT_EQ(screen->navigationTitleLabel()->text(), localizedString(Localizations::TopicSettings::vimbleTopicSettingsTitle));
    EXPECT_EQ(screen->cancelButton()->text(), localizedString(Localizations::General::vimbleCancel));
    EXPECT_EQ(screen->doneButton()->title(), localizedString(Localizations::TopicSettings::vimbleTopicSettingsDone));

    showRows();
    // Three sections: the title row, the two settings rows and the report row.
    ASSERT_EQ(table().numberOfSections(), 3);
    EXPECT_EQ(table().numberOfRows(0), 1);
    EXPECT_EQ(table().numberOfRows(1), 2);
    EXPECT_EQ(table().numberOfRows(2), 1);
    ASSERT_NE(cell<TopicEditTableCell>({ 0, 0 }), nullptr);
    EXPECT_EQ(cell<TopicEditTableCell>({ 0, 0 })->topicTitleTextView()->text(), QStringLiteral("Night trains"));
    EXPECT_EQ(cell<TopicSettingsTableCell>({ 1, 0 })->type(), Type::notifications);
    EXPECT_EQ(cell<TopicSettingsTableCell>({ 1, 1 })->type(), Type::share);
    EXPECT_EQ(cell<TopicSettingsTableCell>({ 2, 0 })->type(), Type::report);

    // Section 0 has no header view and zero height. The settings section has a SectionHeaderView
    // with the settings title at its fixed height. The report section has a header view of its own
    // height whose title, if it is a SectionHeaderView, is empty.
    const struct {
        int section;
        int height;
        std::optional<QString> title;
    } headers[] = {
        { 0, 0, std::nullopt },
        { 1, TopicSettingsVC::Constants::settingsHeaderHeight,
          localizedString(Localizations::TopicSettings::vimbleTopicSettingsSettingsLabel) },
        { 2, TopicSettingsVC::Constants::reportHeaderHeight, QString() },
    };
    for (const auto& header : headers) {
        EXPECT_EQ(screen->heightForHeaderInSection(table(), header.section), header.height) << header.section;
        // The test takes ownership of the returned view; a null view means the section has no
        // header.
        std::unique_ptr<QWidget> view(screen->viewForHeaderInSection(table(), header.section));
        EXPECT_EQ(view != nullptr, header.title.has_value()) << header.section;
        if (auto* sectionHeader = qobject_cast<SectionHeaderView*>(view.get()))
            EXPECT_EQ(sectionHeader->titleLabel->text(), *header.title) << header.section;
    }

    // A reported topic keeps its empty report section, without a header.
    showRows(/*reported=*/true);
    EXPECT_EQ(table().numberOfSections(), 3);
    EXPECT_EQ(table().numberOfRows(2), 0);
    // With no report rows, the report header's height falls to zero while the section itself
    // stays.
    EXPECT_EQ(screen->heightForHeaderInSection(table(), 2), 0);
}

TEST_F(TopicSettingsVCTest, TheButtonsFollowTheViewModel)
{
    // accentColor returns an optional, and the test requires it to be set.
    const QColor blue = accentColor().value();
    for (const auto state : { TopicSubscribedState::subscribed, TopicSubscribedState::unsubscribed }) {
        output->model.subscribedState = state;
        scheduler.runUntilIdle();
        // The button swaps its colours by state: a white fill with an accent-coloured title when
        // joined, and an accent fill with a white title when not.
        const bool joined = state == TopicSubscribedState::subscribed;
        EXPECT_EQ(screen->subscribeButton()->title(), buttonTitle(state));
        EXPECT_EQ(screen->subscribeButton()->enabledColor(), joined ? QColor(Qt::white) : blue);
        EXPECT_EQ(screen->subscribeButton()->enabledTitleColor(), joined ? blue : QColor(Qt::white));
    }

    const struct {
        bool editMode;
        bool valid;
    } states[] = { { false, false }, { true, false }, { true, true }, { false, true } };
    for (const auto& state : states) {
        output->model.isEditMode = state.editMode;
        output->model.isValidEditModel = state.valid;
        scheduler.runUntilIdle();
        EXPECT_EQ(screen->subscribeButton()->isVisible(), !state.editMode);
        EXPECT_EQ(screen->doneButton()->isVisible(), state.editMode);
        EXPECT_EQ(screen->doneButton()->isEnabled(), state.valid);
    }

    // Cancel and done report their clicks. Subscribe is clicked only after edit mode is switched
    // off, so that it is visible again.
    screen->cancelButton()->click();
    screen->doneButton()->click();
    output->model.isEditMode = false;
    scheduler.runUntilIdle();
    screen->subscribeButton()->click();
    EXPECT_THAT(output->events, ElementsAre("viewDidLoad", "cancel", "done", "subscribe"));

    // A state plays on the button it names.
    screen->updateButton(ShakeButtonState::loading, TopicSettingsShakeButtonType::subscribe, {});
    // Loading shows only on the button named by the type; done keeps its normal look.
    EXPECT_TRUE(screen->subscribeButton()->isLoading());
    EXPECT_FALSE(screen->doneButton()->isLoading());
}

TEST_F(TopicSettingsVCTest, DoneStaysInertWhileItsSaveRuns)
{
    ShakeButton* done = screen->doneButton();
    // Taps once with the mouse and once with the Space key, so both input paths are checked
    // against the save state.
    const auto tapDone = [&] {
        QTest::mouseClick(done, Qt::LeftButton, {}, done->rect().center());
        QTest::keyClick(done, Qt::Key_Space);
    };
    // Counts only done events, since the log also holds viewDidLoad and others.
    const auto doneTaps = [&] { return std::count(output->events.begin(), output->events.end(), "done"); };
    output->model.isEditMode = true;
    output->model.isValidEditModel = true;
    scheduler.runUntilIdle();
    // Loading on done is expected to keep it from taking input until a final state has played.
    screen->updateButton(ShakeButtonState::loading, TopicSettingsShakeButtonType::done, {});

    // Each keystroke publishes the edit's validity again while the save runs.
    output->model.isValidEditModel = false;
    output->model.isValidEditModel = true;
    scheduler.runUntilIdle();
    EXPECT_FALSE(done->isUserInteractionEnabled());
    tapDone();
    EXPECT_EQ(doneTaps(), 0);

    int played = 0;
    // Success plays on done and runs its completion within one second of scheduler time. Only
    // after that do taps reach the output again.
    screen->updateButton(ShakeButtonState::success, TopicSettingsShakeButtonType::done, [&] { ++played; });
    scheduler.advance(std::chrono::seconds(1));
    EXPECT_EQ(played, 1);
    tapDone();
    EXPECT_EQ(doneTaps(), 2) << "a click and a key once the save has ended";

    // An edit made invalid while its save ran stays disabled after it.
    screen->updateButton(ShakeButtonState::loading, TopicSettingsShakeButtonType::done, {});
    output->model.isValidEditModel = false;
    scheduler.runUntilIdle();
    // The error state ends the save, but done takes the latest validity, which is false, so it
    // stays both disabled and non-interactive.
    screen->updateButton(ShakeButtonState::error, TopicSettingsShakeButtonType::done, {});
    scheduler.advance(std::chrono::seconds(1));
    EXPECT_FALSE(done->isEnabled());
    EXPECT_FALSE(done->isUserInteractionEnabled());
}

TEST_F(TopicSettingsVCTest, TheInitialsAreAsLargeForTheirAvatarAsOnTheProfile)
{
    fillRows(output->model.sectionsCellModels);
    TopicEditTableCellModel row = output->model.sectionsCellModels.topicEditCell.value();
    // With the holder flag off, the initials label is expected to be visible, which the size
    // comparison below relies on.
    row.isTopicHolder = false;
    output->model.sectionsCellModels.topicEditCell = row;
    screen->applyTableData();
    scheduler.runUntilIdle();
    TopicEditTableCell* settings = cell<TopicEditTableCell>({ 0, 0 });
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->authorInitialsLabel()->isVisible());

    // Parented to the host, so the host deletes it when the test ends.
    auto* profile = new ProfilePhotoTableHeaderView(host.get());
    profile->configure(AvatarModel { QColor(Qt::red), QStringLiteral("Ann Bell"), {}, {} });
    profile->resize(375, profile->sizeHint().height());
    profile->show();
    ASSERT_TRUE(profile->takePhotoButtom()->isVisible());

    // The text's pixel size for each pixel of the avatar's height.
    const auto share = [](const QWidget& initials, const QWidget& avatar) {
        return qreal(QFontInfo(initials.font()).pixelSize()) / avatar.height();
    };
    const qreal onProfile = share(*profile->takePhotoButtom(), *profile->photoView());
    const qreal onSettings = share(*settings->authorInitialsLabel(), *settings->avatarNameView());
    // The ratio of text pixel size to avatar height must match within ten percent. For example, 40
    // px text on a 100 px profile avatar gives 0.4, which allows 36 to 44 px text on a 100 px
    // settings avatar.
    EXPECT_NEAR(onSettings, onProfile, onProfile * 0.1);
    // The font weight must also match, not just the size.
    EXPECT_EQ(settings->authorInitialsLabel()->font().weight(), profile->takePhotoButtom()->font().weight());
}

TEST_F(TopicSettingsVCTest, TheNotificationsRowLooksAsBeforeAfterLeavingAndJoiningAgain)
{
    struct Shape {
        QRect row;
        QRect toggle;
    };
    const auto notifications = [&] {
        table().layoutIfNeeded();
        auto* row = cell<TopicSettingsTableCell>({ 1, 0 });
        EXPECT_NE(row, nullptr);
        // Returns an empty Shape when the row is missing or is not notifications, so the
        // comparison fails instead of dereferencing null.
        if (!row || row->type() != Type::notifications)
            return Shape {};
        QAbstractButton* toggle = row->settingsSwitch();
        // The row rect is in table coordinates, while the toggle rect is mapped into the row, so
        // both compare placement and not scroll position.
        return Shape { table().rectForRow({ 1, 0 }), QRect(toggle->mapTo(row, QPoint()), toggle->size()) };
    };
    showRows();
    const Shape joined = notifications();
    const QSize switchSize = cell<TopicSettingsTableCell>({ 1, 0 })->settingsSwitch()->sizeHint();
    // The switch must lay out at its size hint, or the later rect comparison would pass on a
    // wrongly sized toggle.
    ASSERT_EQ(joined.toggle.size(), switchSize);

    // Leaving leaves share alone in the section; joining again brings notifications back.
    auto& rows = output->model.sectionsCellModels;
    // After leaving, share is alone in the section, so it is both first and last.
    rows.topicSettingsCells = { { Type::share, std::nullopt, true, true } };
    screen->applyTableData();
    scheduler.runUntilIdle();
    showRows();
    const Shape again = notifications();
    // Row and switch geometry must equal the first layout exactly once notifications returns.
    EXPECT_EQ(again.row, joined.row);
    EXPECT_EQ(again.toggle, joined.toggle);
}

TEST_F(TopicSettingsVCTest, ATappedRowGoesToTheCoreAndIsDeselected)
{
    showRows();
    // rectForRow is in content coordinates; shifting by the scroll offset gives viewport
    // coordinates for the click.
    const QRect share = table().rectForRow({ 1, 1 }).translated(0, -table().contentOffset().y());
    QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, share.center());
    EXPECT_EQ(output->events.back(), "tap(1,1)");
    // The tap is passed on with its index path and the row does not stay selected.
    EXPECT_FALSE(table().indexPathForSelectedRow());
}

TEST_F(TopicSettingsVCTest, TheSwitchTellsItsNewStateAndAReloadSetsItBack)
{
    showRows();
    QAbstractButton* notifications = cell<TopicSettingsTableCell>({ 1, 0 })->settingsSwitch();
    ASSERT_NE(notifications, nullptr);
    // The switch starts on, so one click reports off.
    notifications->click();
    EXPECT_EQ(output->events.back(), "switch(off)");

    // The core refused the change: the rows did not change, so an apply leaves the switch alone
    // and only a reload puts it back to what the model says.
    screen->applyTableData();
    EXPECT_FALSE(cell<TopicSettingsTableCell>({ 1, 0 })->settingsSwitch()->isChecked());
    // A reload rebuilds the cell from the model, which still says on.
    screen->reloadTableData();
    EXPECT_TRUE(cell<TopicSettingsTableCell>({ 1, 0 })->settingsSwitch()->isChecked());
    EXPECT_EQ(output->events.back(), "switch(off)") << "a reload tells the core nothing";
}

TEST_F(TopicSettingsVCTest, TheTitleRowGrowsWithWhatTheHolderTypes)
{
    showRows();
    auto* title = cell<TopicEditTableCell>({ 0, 0 })->topicTitleTextView();
    const int before = table().rectForRow({ 0, 0 }).height();
    // Puts a zero-length selection at the end of the text, so the typed text is appended to the
    // title.
    title->setSelectedRange({ int(title->text().size()), 0 });
    const QString more = QStringLiteral(" through the Alps by night, with a sleeper car, a dining car and breakfast at dawn");
    // The last reported title is the whole new text, not just the typed fragment.
    type(*title, more);
    EXPECT_EQ(output->events.back(), "title(Night trains" + more.toStdString() + ")");
    scheduler.runUntilIdle();
    table().layoutIfNeeded();
    // At a width of 375 the longer title wraps, so the row must get taller than before.
    EXPECT_GT(table().rectForRow({ 0, 0 }).height(), before);

    // The photo button reports to the output as well.
    cell<TopicEditTableCell>({ 0, 0 })->takePhotoButton()->click();
    EXPECT_EQ(output->events.back(), "photo");
}

} // namespace
