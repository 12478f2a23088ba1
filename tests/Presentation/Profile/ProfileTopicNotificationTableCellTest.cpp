/*
 * Checks ProfileTopicNotificationTableCell, the row for one joined topic with its avatar, title
 * and mute switch. Each test loads the cell from its nib, calls configure() with a model built by
 * notificationRow, and reads the outlets back. The delegate is passed in on each configure. The
 * cell reports only the user's clicks on the switch, as a topic id and the muted flag the new
 * switch position means. Further tests check layout that depends on the row's place in its section
 * and on the available width.
 */
#include "Platform/Ui/PreferredHeight.h"
#include "Presentation/Profile/ProfileTopicNotificationTableCell.h"
#include "Presentation/Profile/ProfileTopicNotificationTableCellDelegate.h"
#include "Resources/R.h"

#include "support/WholeText.h"

using namespace vimble;

namespace {

// Records each reported switch change as a (topicId, isMuted) pair, in the order they arrive.
class RecordingMuteDelegate final : public ProfileTopicNotificationTableCellDelegate {
public:
    void switchDidChanged(qint64 topicId, bool isMuted) override { flips.emplace_back(topicId, isMuted); }
    std::vector<std::pair<qint64, bool>> flips;
};

// The title holds tags so the label test can check that markup is shown literally. first and last
// default to true, as for a section of one row.
ProfileTopicNotificationTableCellModel notificationRow(qint64 id, bool muted, bool first = true, bool last = true)
{
    return { id, AvatarModel { QColor(0x33, 0x9d, 0x0e), QStringLiteral("AB"), std::nullopt, std::nullopt },
             QStringLiteral("<b>Topic</b> %1").arg(id), muted, first, last };
}

class ProfileTopicNotificationTableCellTest : public ::testing::Test {
protected:
    ProfileTopicNotificationTableCellTest()
    {
        // These checks use EXPECT rather than ASSERT, since googletest's fatal assertions cannot
        // be used in a constructor.
        EXPECT_TRUE(cell);
        EXPECT_TRUE(cell->avatarContentView() && cell->authorInitialsLabel() && cell->avatarImageView()
                    && cell->topicNameLabel() && cell->topicNotificationSwitch() && cell->topSeparatorView()
                    && cell->middleSeparatorView() && cell->bottomSeparatorView())
            << "every outlet is connected";
    }

    // The cell is loaded with no parent, and the unique_ptr owns it.
    std::unique_ptr<ProfileTopicNotificationTableCell> cell = R::nib::profileTopicNotificationTableCell(nullptr);
    std::shared_ptr<RecordingMuteDelegate> delegate = std::make_shared<RecordingMuteDelegate>();
};

TEST_F(ProfileTopicNotificationTableCellTest, ShowsTheTopicAsPlainText)
{
    cell->configure(notificationRow(7, false));
    EXPECT_EQ(cell->topicId(), 7);
    EXPECT_EQ(cell->topicNameLabel()->text(), QStringLiteral("<b>Topic</b> 7"));
    // With PlainText and no text interaction, the label shows the name exactly as written, tags
    // included.
    EXPECT_EQ(cell->topicNameLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(cell->topicNameLabel()->textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_EQ(cell->authorInitialsLabel()->text(), QStringLiteral("AB"));
    EXPECT_EQ(cell->authorInitialsLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(cell->avatarContentView()->palette().color(QPalette::Window), QColor(0x33, 0x9d, 0x0e));
    EXPECT_FALSE(cell->avatarImageView()->image()) << "a topic without a photo shows none";
}

TEST_F(ProfileTopicNotificationTableCellTest, LinesFollowTheRowsPlaceInTheSection)
{
    // The top line shows on the first row and the bottom line on the last. The middle line shows
    // on every row that is not last, so a first-but-not-last row shows top and middle.
    const struct {
        bool first, last;
        bool top, middle, bottom;
    } cases[] = {
        { true, true, true, false, true },
        { true, false, true, true, false },
        { false, false, false, true, false },
        { false, true, false, false, true },
    };
    for (const auto& c : cases) {
        cell->configure(notificationRow(1, false, c.first, c.last));
        EXPECT_EQ(!cell->topSeparatorView()->isHidden(), c.top);
        EXPECT_EQ(!cell->middleSeparatorView()->isHidden(), c.middle);
        EXPECT_EQ(!cell->bottomSeparatorView()->isHidden(), c.bottom);
    }
}

TEST_F(ProfileTopicNotificationTableCellTest, OffMeansMutedAndOnlyTheUsersFlipsAreReported)
{
    cell->configure(notificationRow(7, true), delegate);
    // The switch is on when the topic is not muted, so a muted row shows it off.
    EXPECT_FALSE(cell->topicNotificationSwitch()->isChecked());
    cell->configure(notificationRow(7, false), delegate);
    EXPECT_TRUE(cell->topicNotificationSwitch()->isChecked());
    EXPECT_TRUE(delegate->flips.empty()) << "configuring reports nothing";

    // Two clicks on an unmuted topic report muted and then unmuted, each with the cell's topic id.
    cell->topicNotificationSwitch()->click();
    cell->topicNotificationSwitch()->click();
    EXPECT_EQ(delegate->flips, (std::vector<std::pair<qint64, bool>> { { 7, true }, { 7, false } }));

    // A reused row reports the topic it was last configured with.
    cell->configure(notificationRow(9, false), delegate);
    cell->topicNotificationSwitch()->click();
    EXPECT_EQ(delegate->flips.back(), (std::pair<qint64, bool> { 9, true }));
}

} // namespace

TEST_F(ProfileTopicNotificationTableCellTest, ATitleWordWiderThanTheRowBreaksAtItsEdgeAndTheSwitchStays)
{
    cell->configure(notificationRow(1, false));
    // The height for a one-line title at width 375 is the baseline for the long title to beat.
    const int shortTitle = preferredHeight(*cell, 375);
    ProfileTopicNotificationTableCellModel row = notificationRow(2, false);
    // longToken is one unbroken word, so the label has to break inside the word to fit the row.
    row.topicName = vimble::test::longToken();
    cell->configure(row);
    const int height = preferredHeight(*cell, 375);
    EXPECT_GT(height, shortTitle) << "the row grows for the title's lines";
    cell->resize(375, height);
    cell->show();
    // Processing events lets the shown cell finish its layout before widths and positions are
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(cell->width(), 375) << "the title holds the row no wider";
    EXPECT_TRUE(vimble::test::showsWholeText(*cell->topicNameLabel(), *cell));
    // The switch's rectangle, mapped into cell coordinates, must lie wholly inside the cell.
    const QRect toggle(cell->topicNotificationSwitch()->mapTo(cell.get(), QPoint()), cell->topicNotificationSwitch()->size());
    EXPECT_TRUE(cell->rect().contains(toggle)) << "the switch stays in the row";
}
