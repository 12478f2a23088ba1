/*
 * Tests the topic row widget. Each test builds one cell 375 px wide, configures it from a row
 * model and reads its child widgets and layouts by object name. The tests check that texts are
 * shown as plain text and that a second configure clears the first topic's photo, new marker and
 * separator. They also check the pixel gaps between parts, the heights that heightForWidth
 * reports, long unbroken titles, and how the more button reports taps to its delegate. The last
 * test checks the fetch request TopicsComposer builds for each list type.
 */
#include "Platform/Ui/ImageView.h"
#include "Presentation/Topics/TopicTableCell.h"
#include "Presentation/Topics/TopicTableCellDelegate.h"
#include "Presentation/Topics/TopicsComposer.h"
#include "Resources/Localizations.h"
#include "support/UiTestEnvironment.h"
#include "support/WholeText.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>

using namespace vimble;
using namespace vimble::testing;

namespace {

// Keeps every tap the cell reports, in order, as a pair of topic id and the button widget, so
// tests can compare both.
class MoreButtonListener final : public TopicTableCellDelegate {
public:
    void moreButtonDidTapped(qint64 topicId, QWidget* button) override { taps.emplace_back(topicId, button); }
    std::vector<std::pair<qint64, QWidget*>> taps;
};

class TopicTableCellTest : public UiTest {
public:
    // Every test starts from the same 375 px width, so the gap and height numbers below hold for
    // that width only.
    TopicTableCellTest() { cell->resize(375, 200); }

    // findChild gives null when no child carries the name, so the object names used in these tests
    // must match the ones the cell sets.
    QLabel* label(const char* name) const { return cell->findChild<QLabel*>(QString::fromLatin1(name)); }
    QWidget* part(const char* name) const { return cell->findChild<QWidget*>(QString::fromLatin1(name)); }

    // The title holds HTML markup and a link, so the tests can check that it reaches the screen as
    // literal characters rather than rich text.
    static TopicTableCellModel model(qint64 id)
    {
        TopicTableCellModel row;
        row.id = id;
        row.authorName = QStringLiteral("Ann");
        row.createdAt = QStringLiteral("12:00");
        row.updatedAt = QStringLiteral("yesterday");
        row.title = QStringLiteral("<b>Cats</b> <a href=\"https://example.org\">link</a>");
        row.messagesCount = 3;
        return row;
    }

    // make() returns a pointer that the first test asserts before using the cell.
    std::unique_ptr<TopicTableCell> cell { TopicTableCell::make() };
    // Held in a shared pointer so the last cell test can drop it and click again with no listener
    // alive.
    std::shared_ptr<MoreButtonListener> listener = std::make_shared<MoreButtonListener>();
};

TEST_F(TopicTableCellTest, ShowsTheRowsTextsAsPlainText)
{
    ASSERT_TRUE(cell);
    cell->configure(model(1), false, listener);
    // The label keeps the raw markup string unchanged: nothing is stripped or escaped.
    EXPECT_EQ(label("titleLabel")->text(), QStringLiteral("<b>Cats</b> <a href=\"https://example.org\">link</a>"));
    // Each text label must be plain text with no selection or link handling, so markup in any
    // field cannot turn into a clickable link.
    for (const char* name : { "titleLabel", "authorNameLabel", "createdAtLabel", "countCommentsLabel",
                              "lastCommentDateLabel" }) {
        EXPECT_EQ(label(name)->textFormat(), Qt::PlainText) << name;
        EXPECT_EQ(label(name)->textInteractionFlags(), Qt::NoTextInteraction) << name;
        EXPECT_FALSE(label(name)->openExternalLinks()) << name;
    }
    EXPECT_EQ(label("authorNameLabel")->text(), QStringLiteral("Ann"));
    EXPECT_EQ(label("createdAtLabel")->text(), QStringLiteral("12:00"));
    // The last-comment label is the localized prefix, one space, then updatedAt, giving "<prefix>
    // yesterday" for this model.
    EXPECT_EQ(label("lastCommentDateLabel")->text(),
              localizedString(Localizations::Topics::vimbleTopicLastComment) + QStringLiteral(" yesterday"));
}

TEST_F(TopicTableCellTest, ConfigureReplacesEverythingOfTheEarlierTopic)
{
    // The first topic turns on every optional part: the new marker, a photo and a separator
    // because it is not the last row.
    TopicTableCellModel first = model(1);
    first.isNew = true;
    first.avatarUrl = QStringLiteral("https://localhost/a.jpg");
    cell->configure(first, false, listener);
    cell->show();
    EXPECT_FALSE(part("newTopicStackView")->isHidden());
    EXPECT_FALSE(part("photoImageView")->isHidden());
    EXPECT_FALSE(part("separatorView")->isHidden());

    TopicTableCellModel second = model(2);
    second.messagesCount = 0;
    second.updatedAt = QString();
    // The second topic turns them all off, and true marks it as the last row of the table.
    cell->configure(second, true, listener);
    EXPECT_TRUE(part("newTopicStackView")->isHidden());
    EXPECT_TRUE(part("photoImageView")->isHidden());
    // The photo is cleared as well as hidden, so no earlier avatar stays in the reused cell.
    EXPECT_EQ(cell->findChild<ImageView*>(QStringLiteral("photoImageView"))->image(), nullptr);
    EXPECT_TRUE(part("separatorView")->isHidden()) << "the last row has no line under it";
    // A zero count still shows "0 " plus the localized word, and an empty updatedAt leaves only
    // the prefix and its trailing space.
    EXPECT_EQ(label("countCommentsLabel")->text(),
              QStringLiteral("0 ") + localizedString(Localizations::Topics::vimbleTopicComments));
    EXPECT_EQ(label("lastCommentDateLabel")->text(),
              localizedString(Localizations::Topics::vimbleTopicLastComment) + QLatin1Char(' '));
}

TEST_F(TopicTableCellTest, GapsBetweenTheRowsParts)
{
    cell->show();
    auto layoutGeometry = [this](const char* name) {
        return cell->findChild<QLayout*>(QString::fromLatin1(name))->geometry();
    };
    // Measures the empty pixels between the top description layout and whatever comes next: the
    // photo when it is visible, otherwise the title. QRect::bottom() is top + height − 1, so the
    // extra −1 counts free pixels; a bottom of 20 and a next top of 27 gives 6.
    auto gapUnderTheUpperLine = [&] {
        // adjustSize makes the layout recompute after configure before any geometry is read.
        cell->adjustSize();
        QWidget* below = part("photoImageView")->isVisible() ? part("photoImageView") : part("titleLabel");
        return below->geometry().top() - layoutGeometry("topDescriptionStackView").bottom() - 1;
    };
    cell->configure(model(1), false, listener);
    // With no photo, 6 px separate the header from the title.
    EXPECT_EQ(gapUnderTheUpperLine(), 6);
    EXPECT_EQ(layoutGeometry("bottomDescriptionStackView").top() - part("titleLabel")->geometry().bottom() - 1, 8);
    // 7 px between the comments icon and its count, then 12 px before the last-comment date.
    EXPECT_EQ(part("countCommentsLabel")->geometry().left() - part("commentsImageView")->geometry().right() - 1, 7);
    EXPECT_EQ(part("lastCommentDateLabel")->geometry().left() - part("countCommentsLabel")->geometry().right() - 1, 12);

    TopicTableCellModel withPhoto = model(1);
    withPhoto.avatarUrl = QStringLiteral("https://localhost/a.jpg");
    cell->configure(withPhoto, false, listener);
    // With a photo the header gap grows to 12 px, and the title sits 8 px below the photo.
    EXPECT_EQ(gapUnderTheUpperLine(), 12);
    EXPECT_EQ(part("titleLabel")->geometry().top() - part("photoImageView")->geometry().bottom() - 1, 8);
}

TEST_F(TopicTableCellTest, AReusedCellAsksForTheHeightOfItsNewTopic)
{
    // A table measures a cell it took back, out of sight, for the row it is given next.
    cell->configure(model(1), false, listener);
    // Height of a row with no photo, used as the baseline for the next checks.
    const int plain = cell->heightForWidth(375);
    cell->hide();
    TopicTableCellModel withPhoto = model(2);
    withPhoto.avatarUrl = QStringLiteral("https://localhost/a.jpg");
    cell->configure(withPhoto, false, listener);
    // A photo must add at least 160 px even though the cell is hidden when it is measured.
    EXPECT_GE(cell->heightForWidth(375), plain + 160) << plain;
    cell->configure(model(3), false, listener);
    // Going back to a topic without a photo must give exactly the baseline height again, so the
    // photo's space is fully released.
    EXPECT_EQ(cell->heightForWidth(375), plain);
}

TEST_F(TopicTableCellTest, ATitleWordWiderThanTheRowBreaksAtItsEdgeAndTheRowGrows)
{
    cell->configure(model(1), false, listener);
    const int shortTitle = cell->heightForWidth(375);
    TopicTableCellModel row = model(2);
    // longToken is one word with no break points, wider than the row.
    row.title = vimble::test::longToken();
    cell->configure(row, false, listener);
    const int height = cell->heightForWidth(375);
    // The title must wrap at the row edge into more than three extra lines instead of widening the
    // cell.
    EXPECT_GT(height, shortTitle + 3 * label("titleLabel")->fontMetrics().height());
    cell->resize(375, height);
    cell->show();
    // Lets pending layout requests run before geometry is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(cell->width(), 375) << "the title holds the row no wider";
    EXPECT_TRUE(vimble::test::showsWholeText(*label("titleLabel"), *cell));
    EXPECT_LE(part("moreButton")->geometry().right(), cell->width()) << "the row's button stays in it";
}

TEST_F(TopicTableCellTest, MoreButtonReportsTheLastTopicToALivingDelegate)
{
    cell->configure(model(1), false, listener);
    // Two configures in a row: the tap must report the second topic's id, not the first.
    cell->configure(model(2), false, listener);
    cell->moreButton()->click();
    ASSERT_EQ(listener->taps.size(), 1u);
    EXPECT_EQ(listener->taps[0], std::make_pair(qint64(2), static_cast<QWidget*>(cell->moreButton())));

    // After the only owner of the listener is released, clicking must still complete without
    // reporting to it.
    listener.reset();
    cell->moreButton()->click();
}

// Both lists read stored topics with no fetch limit and one sort key, contentUpdatedAt descending;
// they differ only in their predicate.
TEST(TopicsComposerTest, ListsAreTheirStoredTopicsNewestFirstWithoutALimit)
{
    const FetchRequest<Topic> all = TopicsComposer::fetchRequest(TopicType::all);
    EXPECT_EQ(all.predicate, Topic::Predicate::notDeleted());
    const FetchRequest<Topic> subscribed = TopicsComposer::fetchRequest(TopicType::subscribed);
    EXPECT_EQ(subscribed.predicate, Topic::Predicate::joinedNotDeleted());
    for (const FetchRequest<Topic>& request : { all, subscribed }) {
        EXPECT_EQ(request.fetchLimit, std::nullopt) << "a limit would keep the list from growing as pages land";
        ASSERT_EQ(request.sortDescriptors.size(), 1);
        EXPECT_EQ(request.sortDescriptors[0], (SortDescriptor<Topic> { Topic::SortKey::contentUpdatedAt, false }));
    }
}

} // namespace
