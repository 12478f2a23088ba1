/*
 * Drives the message row widget loaded from its resource layout and reads its named children to
 * check what a model makes it show. The fixture loads a fresh cell for each test and sizes it 375
 * by 140, and model() gives a baseline row that each test alters before calling configure. The
 * tests cover plain-text display, hiding the avatar, star and actions with the bottom margin, the
 * author name colour, the avatar background inside a list, like and comment taps passed to a
 * delegate, clearing of a reused avatar picture, and row heights both in a table and when measured
 * by preferredHeight after the cell is reused.
 */
#include "Presentation/Messages/MessageTableCell.h"
#include "Presentation/Messages/MessageTableCellDelegate.h"
#include "Presentation/Messages/MessageTableCellModel.h"
#include "Platform/Ui/PreferredHeight.h"
#include "Platform/Ui/TableView.h"
#include "Platform/Ui/TableViewDiffableDataSource.h"
#include "Resources/R.h"
#include "support/Screenshots.h"
#include "support/WholeText.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QLayout>

using namespace vimble;

namespace {

// Stores like taps as (id, requested like state) and comment taps as ids, each in tap order.
class RecordingCellDelegate final : public MessageTableCellDelegate {
public:
    void likeButtonDidTapped(qint64 id, bool isLiked) override { likes.emplace_back(id, isLiked); }
    void commentButtonDidTapped(qint64 id) override { comments.push_back(id); }
    std::vector<std::pair<qint64, bool>> likes;
    std::vector<qint64> comments;
};

class MessageTableCellTest : public ::testing::Test {
protected:
    // The ASSERT ends the test when the layout fails to load, so no test body ever dereferences a
    // null cell.
    void SetUp() override
    {
        cell = R::nib::messageTableCell(nullptr);
        ASSERT_TRUE(cell);
        cell->resize(375, 140);
    }

    // Finds a child by object name and type; it returns null when either does not match, which is
    // why tests assert on it before use.
    template <class T>
    T* outlet(const char* name)
    {
        return cell->findChild<T*>(QLatin1String(name));
    }
    QLabel* label(const char* name) { return outlet<QLabel>(name); }
    QAbstractButton* button(const char* name) { return outlet<QAbstractButton>(name); }

    // The text holds markup and a link so the tests can see that neither is rendered; 1234
    // comments and 0 likes check that counts become button text.
    static MessageTableCellModel model()
    {
        MessageTableCellModel row;
        row.id = 7;
        row.userAvatarModel = AvatarModel { QColor(0x85, 0x2d, 0xdd), QStringLiteral("AB"), std::nullopt, std::nullopt };
        row.authorName = QStringLiteral("Ann Bell");
        row.text = QStringLiteral("<b>not bold</b> https://localhost/x");
        row.dateTime = QStringLiteral("12:30");
        row.isLiked = false;
        row.likesCount = 0;
        row.commentsCount = 1234;
        return row;
    }

    // Icons are rendered to 24 by 24 images so two icons compare by their pixels rather than by
    // identity.
    static QImage picture(const QIcon& icon) { return icon.pixmap(QSize(24, 24)).toImage(); }

    // Parentless and owned here; each test gets a new one from SetUp.
    std::unique_ptr<MessageTableCell> cell;
};

TEST_F(MessageTableCellTest, ShowsTheModelAsPlainText)
{
    MessageTableCellModel row = model();
    row.isSuperuser = true;
    // A superuser's row, so the star must be visible.
    cell->configure(row);

    QLabel* text = label("messageTextView");
    ASSERT_TRUE(text);
    // The tags stay literal: the label shows exactly the model's string.
    EXPECT_EQ(text->text(), row.text);
    for (const char* name : { "messageTextView", "authorNameLabel", "dateLabel", "authorInitialsLabel" }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(label(name));
        // Every text label shows plain text, opens no links and takes no mouse or keyboard
        // interaction.
        EXPECT_EQ(label(name)->textFormat(), Qt::PlainText);
        EXPECT_FALSE(label(name)->openExternalLinks());
        EXPECT_EQ(label(name)->textInteractionFlags(), Qt::NoTextInteraction);
    }
    EXPECT_EQ(label("authorNameLabel")->text(), QStringLiteral("Ann Bell"));
    EXPECT_EQ(label("dateLabel")->text(), QStringLiteral("12:30"));
    EXPECT_EQ(label("authorInitialsLabel")->text(), QStringLiteral("AB"));
    EXPECT_EQ(button("likeButton")->text(), QStringLiteral("0"));
    EXPECT_EQ(button("commentsButton")->text(), QStringLiteral("1234"));
    EXPECT_FALSE(outlet<QWidget>("starImageView")->isHidden());
    EXPECT_FALSE(outlet<QWidget>("actionsStackView")->isHidden());
    // With actions shown the row keeps the default space below its content.
    EXPECT_EQ(cell->layout()->contentsMargins().bottom(), MessageTableCell::Constants::containerViewDefaultBottomSpace);
    EXPECT_EQ(outlet<QWidget>("avatarContentView")->palette().color(QPalette::Window), row.userAvatarModel.color);
    EXPECT_EQ(cell->messageView(), outlet<QWidget>("messageView"));

    cell->show();
    // Shown first so the screenshot captures a laid-out cell.
    test::saveScreenshot(*cell, QStringLiteral("MessageTableCell"));

    // The parent above its replies and a reply: no avatar, no actions, no space below.
    row.isSuperuser = false;
    // Hiding both avatar and actions is the shape the parent above its replies and reply rows use.
    row.isHiddenAvatar = true;
    row.isHiddenActions = true;
    cell->configure(row);
    EXPECT_TRUE(outlet<QWidget>("starImageView")->isHidden());
    EXPECT_TRUE(outlet<QWidget>("avatarStackView")->isHidden());
    EXPECT_TRUE(outlet<QWidget>("actionsStackView")->isHidden());
    // Hidden actions also remove the space below, so the row ends right after its content.
    EXPECT_EQ(cell->layout()->contentsMargins().bottom(), 0);
}

TEST_F(MessageTableCellTest, OnlyTheTopicsAuthorIsNamedInTheAvatarColour)
{
    // Read before any configure, so it is the label's own default colour, the one a topic author
    // without an avatar colour must keep.
    const QColor defaultColor = label("authorNameLabel")->palette().color(QPalette::WindowText);
    struct Case {
        bool isAuthor;
        std::optional<QColor> avatar;
        QColor name;
    };
    // A topic author gets the avatar colour, or the default when there is none; anyone else gets
    // black even with a colour; the last case checks that a second colour replaces the first on a
    // reused cell.
    const Case cases[] = {
        { true, QColor(Qt::red), QColor(Qt::red) },
        { true, std::nullopt, defaultColor },
        { false, QColor(Qt::red), QColor(Qt::black) },
        { true, QColor(Qt::blue), QColor(Qt::blue) },
    };
    for (const Case& c : cases) {
        MessageTableCellModel row = model();
        row.isAuthor = c.isAuthor;
        row.userAvatarModel.color = c.avatar;
        cell->configure(row);
        EXPECT_EQ(label("authorNameLabel")->palette().color(QPalette::WindowText), c.name);
    }
}

TEST_F(MessageTableCellTest, TheAvatarColourShowsAlsoInsideAList)
{
    // A list's viewport hands its white base background down to the rows in it.
    QAbstractScrollArea list;
    // Placed in the viewport, the cell takes its palette from the list, as a real row would.
    cell->setParent(list.viewport());
    MessageTableCellModel row = model();
    row.userAvatarModel.color = QColor(Qt::red);
    cell->configure(row);
    list.resize(400, 200);
    list.show();
    auto* avatar = outlet<QWidget>("avatarContentView");
    const QImage drawn = avatar->grab().toImage();
    // The bottom middle pixel must still be red, so the avatar's own colour is what gets painted,
    // not the list's inherited background.
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() - 1), QColor(Qt::red));
    // The list is a local whose destruction would delete its children; taking the cell back out
    // leaves it to the fixture's pointer alone.
    cell->setParent(nullptr);
}

TEST_F(MessageTableCellTest, TapsAskForTheOppositeOfTheLikeLastShown)
{
    auto delegate = std::make_shared<RecordingCellDelegate>();
    MessageTableCellModel row = model();
    row.isLiked = true;
    // A liked row shows the filled heart.
    cell->configure(row, delegate);
    EXPECT_EQ(picture(button("likeButton")->icon()), picture(*R::image::likeFilled()));

    // A reply's model has no like state: the row keeps what it showed, and so does a tap.
    MessageTableCellModel reply = model();
    reply.id = 8;
    // No like state, likes count or comments count: the buttons keep what the previous model put
    // there, "0" for the likes.
    reply.isLiked = std::nullopt;
    reply.likesCount = std::nullopt;
    reply.commentsCount = std::nullopt;
    cell->configure(reply, delegate);
    EXPECT_EQ(button("likeButton")->text(), QStringLiteral("0"));
    button("likeButton")->click();
    button("commentsButton")->click();
    // The last like state shown was true, so the tap asks for false, with the reply's id 8.
    EXPECT_EQ(delegate->likes, (std::vector<std::pair<qint64, bool>> { { 8, false } }));
    EXPECT_EQ(delegate->comments, std::vector<qint64> { 8 });

    // The row changes only with the next model; without a delegate taps go nowhere.
    row.isLiked = false;
    // Configured without a delegate, which drops the one given before.
    cell->configure(row);
    EXPECT_EQ(picture(button("likeButton")->icon()), picture(*R::image::likeEmpty()));
    button("likeButton")->click();
    // The click after configuring with no delegate reaches no one, so the count stays at one.
    EXPECT_EQ(delegate->likes.size(), 1u);
}

TEST_F(MessageTableCellTest, AnUnusableAvatarAddressClearsTheReusedPicture)
{
    auto* avatar = outlet<ImageView>("avatarImageView");
    ASSERT_TRUE(avatar);
    // Seeds a picture as if left behind by the row's previous message.
    avatar->setImage(std::make_shared<const QImage>(4, 4, QImage::Format_RGB32));
    // Both a missing address and one that does not parse as a URL must leave the picture cleared
    // to null.
    for (std::optional<QString> address : { std::optional<QString>(), std::optional<QString>(QStringLiteral("::not a url")) }) {
        MessageTableCellModel row = model();
        row.userAvatarModel.imageUrl = address;
        cell->configure(row);
        EXPECT_EQ(avatar->image(), nullptr);
    }
}

TEST_F(MessageTableCellTest, AWordWiderThanTheBubbleBreaksAtItsEdgeAndTheRowGrows)
{
    TableView table;
    table.resize(375, 600);
    // Cell types are registered before the data source asks the table to dequeue any.
    MessageTableCell::registerCells(table);
    TableViewDiffableDataSource<int, MessageTableCellModel> rows(
        table, [](TableView& tableView, const IndexPath& indexPath, const MessageTableCellModel& row) {
            return MessageTableCell::dequeue(tableView, indexPath, row);
        });
    // A short text, one unbroken long token, and the same token inside a sentence.
    const QString texts[] { QStringLiteral("Short"), vimble::test::longToken(),
                            QStringLiteral("See ") + vimble::test::longToken() + QStringLiteral(" for details") };
    DiffableDataSourceSnapshot<int, MessageTableCellModel> snapshot;
    snapshot.appendSections({ 0 });
    for (const QString& text : texts) {
        MessageTableCellModel row = model();
        // numberOfItems() plus one gives the rows ids 1, 2 and 3.
        row.id = snapshot.numberOfItems() + 1;
        row.text = text;
        snapshot.appendItems({ row });
    }
    table.show();
    rows.apply(snapshot, false);
    // Lets the table lay out and size its rows before they are read.
    QCoreApplication::processEvents();

    const int shortRow = table.rectForRow(IndexPath { 0, 0 }).height();
    for (int index = 1; index < 3; ++index) {
        SCOPED_TRACE(index);
        auto* row = qobject_cast<MessageTableCell*>(table.cellForRow(IndexPath { 0, index }));
        ASSERT_TRUE(row);
        // Each long row must exceed the short one by more than three lines of the cell's font,
        // which only happens if the token is broken across lines.
        EXPECT_GT(table.rectForRow(IndexPath { 0, index }).height(), shortRow + 3 * row->fontMetrics().height());
        // The cell's own height matches its table row, so the measured height was applied to the
        // widget.
        EXPECT_EQ(row->height(), table.rectForRow(IndexPath { 0, index }).height());
        // showsWholeText checks that the text label shows all of its text inside the row.
        EXPECT_TRUE(vimble::test::showsWholeText(*row->findChild<QLabel*>(QStringLiteral("messageTextView")), *row));
    }
}

TEST_F(MessageTableCellTest, AReusedRowIsMeasuredForItsNewMessageAtWidthsSeenBefore)
{
    // A list whose scroll bar comes and goes measures its rows at two widths; a row handed a new
    // message must not get back the height its last one had at either.
    MessageTableCellModel row = model();
    row.text = QStringLiteral("Short");
    cell->configure(row);
    // Two widths 14 pixels apart, both measured before the text changes.
    const int narrow = 361;
    const int wide = 375;
    // Measuring the short text at both widths leaves any heights the cell remembers for them in
    // place.
    const int shortHeight = preferredHeight(*cell, narrow);
    preferredHeight(*cell, wide);

    row.id = 8;
    row.text = QStringLiteral("word ").repeated(60);
    cell->configure(row);
    // A cell never measured before gives the reference heights for the new text.
    std::unique_ptr<MessageTableCell> fresh = R::nib::messageTableCell(nullptr);
    fresh->configure(row);
    EXPECT_EQ(preferredHeight(*cell, wide), preferredHeight(*fresh, wide));
    EXPECT_EQ(preferredHeight(*cell, narrow), preferredHeight(*fresh, narrow));
    // The 60 repeated words must come out taller than the short text at the same width.
    EXPECT_GT(preferredHeight(*cell, narrow), shortHeight);
}

} // namespace
