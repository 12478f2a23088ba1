/*
 * Tests the title row of the topic settings table: which controls each kind of row shows, how the
 * remaining-characters counter is computed and coloured, and how typing and the photo button reach
 * the delegate. Each test builds a fresh cell from its nib and configures it with rows made by
 * titleRow, often configuring twice to mimic a reused cell. RecordingTitleDelegate collects every
 * title the cell reports and counts photo-button taps, so tests can assert both what was and what
 * was not passed on. Image loads started for a stored photo URL are cancelled when each test ends.
 */
#include "Platform/Ui/ImageLoader.h"
#include "Presentation/TopicSettings/TopicEditTableCell.h"
#include "Presentation/TopicSettings/TopicEditTableCellDelegate.h"
#include "Resources/R.h"
#include "support/TextInputEvents.h"
#include "support/UiTestEnvironment.h"

#include <QApplication>
#include <QImage>

using namespace vimble;
using namespace vimble::test;
using namespace vimble::testing;

namespace {

class RecordingTitleDelegate final : public TopicEditTableCellDelegate {
public:
    void topicNameChanged(const std::optional<QString>& name) override { names.push_back(name.value_or("<none>")); }
    void addPhotoButtonDidTapped(QWidget*) override { ++photoTaps; }

    std::vector<QString> names;
    int photoTaps = 0;
};

// A photo URL the loader starts fetching once a row carries it; the tests only check whether that
// load is running.
const QString kStoredPhoto = QStringLiteral("https://localhost:9/stored.jpg");

// A new 8x8 image filled with one colour, standing in for a photo the holder picked from the
// sources.
std::shared_ptr<const QImage> picked()
{
    auto image = std::make_shared<QImage>(8, 8, QImage::Format_RGB32);
    image->fill(Qt::darkCyan);
    return image;
}

// Builds a title row with the initials "AB" on a fixed background colour; holder decides whether
// it is the account holder's row, and an omitted name gives the title "Night trains".
TopicEditTableCellModel titleRow(bool holder, std::optional<QString> photo = std::nullopt,
                                 std::optional<LocalAvatarModel> local = std::nullopt,
                                 std::optional<QString> name = QStringLiteral("Night trains"))
{
    return { AvatarModel { QColor(0x33, 0x9d, 0x0e), QStringLiteral("AB"), std::move(photo), std::move(local) },
             std::move(name), holder };
}

class TopicEditTableCellTest : public UiTest {
protected:
    // Fails early if the nib left any outlet unconnected, since every test below dereferences
    // them.
    TopicEditTableCellTest()
    {
        EXPECT_TRUE(cell);
        EXPECT_TRUE(cell->avatarNameView() && cell->authorInitialsLabel() && cell->avatarImageView()
                    && cell->topicTitleTextView() && cell->symbolsView() && cell->availableSymbolsLabel()
                    && cell->descriptionView() && cell->photoSuccessView() && cell->photoSpinnerView()
                    && cell->photoActivityIndicator() && cell->takePhotoButton())
            << "every outlet is connected";
    }
    ~TopicEditTableCellTest() override
    {
        // Stops any load configure started for the stored photo, so none outlives the cell and its
        // image view.
        ImageLoader::shared().cancel(*cell->avatarImageView());
    }

    // Visibility relative to the cell, so it holds even when the cell itself is never shown on
    // screen.
    bool shows(QWidget* view) const { return view->isVisibleTo(cell.get()); }
    QColor counterColor() const { return cell->availableSymbolsLabel()->palette().color(QPalette::WindowText); }

    // Built without a parent; the unique_ptr alone owns the cell, which the typing test relies on
    // when it reparents it.
    std::unique_ptr<TopicEditTableCell> cell = R::nib::topicEditTableCell(nullptr);
    std::shared_ptr<RecordingTitleDelegate> delegate = std::make_shared<RecordingTitleDelegate>();
};

// One title-row state and the controls it must show: editable covers the photo button, the
// writable title, the counter and the description; avatarBackground is the initials view; spinner
// and success are the upload marks on the photo.
struct ControlsCase {
    const char* name;
    TopicEditTableCellModel model;
    bool editable;
    bool avatarBackground;
    bool spinner;
    bool success;
};

// Lets gtest print only the case name, rather than the raw bytes of the model, in failure
// messages.
void PrintTo(const ControlsCase& c, std::ostream* out)
{
    *out << c.name;
}

class TitleRowControls : public TopicEditTableCellTest, public ::testing::WithParamInterface<ControlsCase> { };

TEST_P(TitleRowControls, OnlyTheHolderGetsTheControlsAndTheUploadMarks)
{
    const ControlsCase& c = GetParam();
    // Every row first shows the holder's controls, as a reused cell may have.
    cell->configure(titleRow(true, kStoredPhoto, LocalAvatarModel { picked(), std::nullopt, AvatarState::loading }),
                    delegate);
    cell->configure(c.model, delegate);

    EXPECT_EQ(shows(cell->takePhotoButton()), c.editable);
    EXPECT_EQ(cell->topicTitleTextView()->isReadOnly(), !c.editable);
    EXPECT_EQ(cell->topicTitleTextView()->focusPolicy() == Qt::NoFocus, !c.editable);
    EXPECT_EQ(shows(cell->symbolsView()), c.editable);
    EXPECT_EQ(shows(cell->descriptionView()), c.editable);
    // Going by the cases, the initials background hides for a holder without a stored photo,
    // including while a picked photo uploads or after it uploaded.
    EXPECT_EQ(shows(cell->avatarNameView()), c.avatarBackground);
    EXPECT_EQ(shows(cell->photoSpinnerView()), c.spinner);
    EXPECT_EQ(cell->photoActivityIndicator()->isAnimating(), c.spinner);
    EXPECT_EQ(shows(cell->photoSuccessView()), c.success);
    EXPECT_EQ(cell->authorInitialsLabel()->text(), QStringLiteral("AB"));
    EXPECT_EQ(cell->authorInitialsLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(cell->avatarNameView()->palette().color(QPalette::Window), QColor(0x33, 0x9d, 0x0e));
}

// Each instantiation is named after its case, so a failure names the row state.
INSTANTIATE_TEST_SUITE_P(
    TopicEditTableCell, TitleRowControls,
    ::testing::Values(
        ControlsCase { "memberWithAPhoto", titleRow(false, kStoredPhoto), false, true, false, false },
        ControlsCase { "memberWithoutAPhoto", titleRow(false), false, true, false, false },
        ControlsCase { "holderWithoutAPhoto", titleRow(true), true, false, false, false },
        ControlsCase { "holderWithAStoredPhoto", titleRow(true, kStoredPhoto), true, true, false, true },
        ControlsCase { "holderUploading", titleRow(true, std::nullopt, LocalAvatarModel { picked(), std::nullopt, AvatarState::loading }),
                       true, false, true, false },
        ControlsCase { "holderUploaded", titleRow(true, std::nullopt, LocalAvatarModel { picked(), 5, AvatarState::success }),
                       true, false, false, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TopicEditTableCellTest, AMemberCanNeitherTypeNorPickAPhoto)
{
    // The holder's row comes first so the member row must take editing away from a cell that had
    // it.
    cell->configure(titleRow(true), delegate);
    cell->configure(titleRow(false), delegate);
    // The typed "x" must be rejected and the tap ignored, leaving the title and the delegate
    // untouched.
    type(*cell->topicTitleTextView(), QStringLiteral("x"));
    cell->takePhotoButton()->click();
    EXPECT_EQ(cell->topicTitleTextView()->text(), QStringLiteral("Night trains"));
    EXPECT_TRUE(delegate->names.empty());
    EXPECT_EQ(delegate->photoTaps, 0);
}

TEST_F(TopicEditTableCellTest, TheCounterShowsTheCharactersLeft)
{
    const QColor gray = R::color::vimbleColors::gray().value();
    const QColor red = R::color::vimbleColors::red().value();
    // Judging by the cases, the counter is 100 minus the title's length in characters: 99 leaves 1
    // and 100 leaves 0. Only exactly 0 turns it red; an over-long title shows a negative count in
    // gray. The flag is two code points and four UTF-16 units, yet it counts as one, so 99 letters
    // plus the flag also leave 0.
    const struct {
        std::optional<QString> title;
        QString left;
        QColor color;
    } cases[] = {
        { std::nullopt, "100", gray },
        { QString(), "100", gray },
        { QString(99, u'a'), "1", gray },
        { QString(100, u'a'), "0", red },
        // A title from the service may be longer than the limit.
        { QString(101, u'a'), "-1", gray },
        // Counted as a person sees them: a flag is one character.
        { QString(99, u'a') + QStringLiteral("\U0001F1FA\U0001F1E6"), "0", red },
    };
    for (const auto& c : cases) {
        // No delegate is given, as the counter is only read here.
        cell->configure(titleRow(true, std::nullopt, std::nullopt, c.title));
        // The streamed size is the title's UTF-16 length, which identifies the failing case.
        EXPECT_EQ(cell->availableSymbolsLabel()->text(), c.left) << c.title.value_or("<none>").size();
        EXPECT_EQ(counterColor(), c.color) << c.title.value_or("<none>").size();
    }
    cell->configure(titleRow(true, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_TRUE(cell->topicTitleTextView()->placeholderLabel()->isVisibleTo(cell.get())) << "an empty title shows the hint";
}

TEST_F(TopicEditTableCellTest, TheHoldersTypingUpdatesTheCounterThenTellsTheTitle)
{
    // "Hello" has 5 characters, so the counter starts at 95.
    cell->configure(titleRow(true, std::nullopt, std::nullopt, QStringLiteral("Hello")), delegate);
    EXPECT_TRUE(delegate->names.empty()) << "a configure tells nothing";
    PlaceholderTextView& title = *cell->topicTitleTextView();
    // Puts the caret after the last character with nothing selected, so the typed "!" appends: 6
    // characters leave 94.
    title.setSelectedRange({ 5, 0 });
    type(title, QStringLiteral("!"));
    EXPECT_EQ(cell->availableSymbolsLabel()->text(), QStringLiteral("94"));
    EXPECT_EQ(delegate->names, std::vector<QString> { QStringLiteral("Hello!") });

    // Return ends the editing and adds no line; the title keeps the focus.
    host->show();
    // Focus needs the cell inside a shown, active window; the cell is added to the test's host
    // window for the Return check.
    cell->setParent(host.get());
    cell->show();
    QApplication::setActiveWindow(host.get());
    title.setFocus();
    ASSERT_TRUE(title.hasFocus());
    // Sends Return with its text "\r", as a real key press carries it.
    press(title, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_TRUE(title.hasFocus());
    EXPECT_FALSE(title.isEditing());
    EXPECT_EQ(title.text(), QStringLiteral("Hello!"));
    // Still one name: Return neither added a line nor reported the title again.
    EXPECT_EQ(delegate->names.size(), 1u);
    // Detaches the cell so the host, which as Qt parent would delete its children, does not delete
    // a cell the unique_ptr still owns.
    cell->setParent(nullptr);

    // The photo button works for the holder without the cell being in a window.
    cell->takePhotoButton()->click();
    EXPECT_EQ(delegate->photoTaps, 1);
}

TEST_F(TopicEditTableCellTest, APickedPhotoIsNeverCoveredByTheStoredOneArrivingLate)
{
    // A stored URL starts a load into the avatar image view.
    cell->configure(titleRow(true, kStoredPhoto), delegate);
    ASSERT_TRUE(ImageLoader::shared().isLoading(*cell->avatarImageView()));
    const auto photo = picked();
    // Same stored URL but now with a picked photo: the picked photo must win.
    cell->configure(titleRow(true, kStoredPhoto, LocalAvatarModel { photo, std::nullopt, AvatarState::loading }), delegate);
    // If the load kept running, the stored image could arrive later and replace the picked one.
    EXPECT_FALSE(ImageLoader::shared().isLoading(*cell->avatarImageView())) << "the stored photo's load ends";
    EXPECT_EQ(cell->avatarImageView()->image(), photo);
    // The button's icon is cleared so it does not draw over the picked photo.
    EXPECT_TRUE(cell->takePhotoButton()->icon().isNull()) << "the add-photo picture does not cover the photo";
}

} // namespace
