/*
 * Drives ProfilePhotoTableHeaderView through configure() and its outlets to check what the profile
 * photo header shows for an AvatarModel. The avatar() helper always sets the same colour and
 * stored photo URL. It varies only the display name and an optional locally picked photo with its
 * upload state. The header keeps state between calls, so the upload test feeds its steps in order,
 * and each expectation depends on the steps before it. A recording delegate counts button taps to
 * show which delegate the header reaches.
 */
#include "Platform/Ui/ImageLoader.h"
#include "Presentation/Profile/ProfilePhotoTableHeaderView.h"
#include "Presentation/Profile/ProfilePhotoTableHeaderViewDelegate.h"
#include "Resources/R.h"
#include "support/UiTestEnvironment.h"

#include <QImage>

using namespace vimble;
using namespace vimble::testing;

namespace {

// Counts calls from the take-photo button, so a test can tell whether this delegate was reached.
class RecordingPhotoDelegate final : public ProfilePhotoTableHeaderViewDelegate {
public:
    void addPhotoButtonDidTapped(QWidget*) override { ++taps; }
    int taps = 0;
};

const QString kStoredPhoto = QStringLiteral("https://localhost:9/avatar.jpg");
const QColor kAvatarColor(0x33, 0x9d, 0x0e);

// Builds a small filled image as the user's picked photo. The test keeps this same shared pointer
// so it can compare it with what the image view holds.
std::shared_ptr<const QImage> picked()
{
    auto image = std::make_shared<QImage>(8, 8, QImage::Format_RGB32);
    image->fill(Qt::darkCyan);
    return image;
}

// Every avatar carries the stored photo URL, so configure always has a remote photo to load unless
// a picked photo takes its place.
AvatarModel avatar(std::optional<LocalAvatarModel> local = std::nullopt, std::optional<QString> name = QStringLiteral("Anna Bell"))
{
    return { kAvatarColor, std::move(name), kStoredPhoto, std::move(local) };
}

class ProfilePhotoTableHeaderViewTest : public UiTest {
protected:
    // Cancels the shared loader's request for this header's image view before the header is
    // destroyed, because the loader outlives each test.
    ~ProfilePhotoTableHeaderViewTest() override { ImageLoader::shared().cancel(*header.photoImageView()); }

    // isVisibleTo judges visibility relative to the header, so the check works without the header
    // being shown on screen.
    bool shows(QWidget* view) const { return view->isVisibleTo(&header); }

    ProfilePhotoTableHeaderView header;
    std::shared_ptr<RecordingPhotoDelegate> delegate = std::make_shared<RecordingPhotoDelegate>();
};

TEST_F(ProfilePhotoTableHeaderViewTest, ShowsTheInitialsOnTheAvatarColourUnderAWhiteGradient)
{
    ASSERT_TRUE(header.photoView() && header.photoImageView() && header.photoSuccessView() && header.photoSpinnerView()
                && header.photoActivityIndicator() && header.takePhotoButtom())
        << "every outlet is connected";
    // The gradient runs between the two named clear white colours and ends at location 1.0, and
    // the spinner starts out hidden.
    EXPECT_EQ(header.photoView()->startColor(), R::color::vimbleColors::whiteGradientMiddleClear().value());
    EXPECT_EQ(header.photoView()->endColor(), R::color::vimbleColors::whiteGradieintClear().value());
    EXPECT_EQ(header.photoView()->endLocation(), 1.0);
    EXPECT_FALSE(shows(header.photoSpinnerView()));

    // The cases set the initials expected for a two-word name, a name with an underscore, a name
    // of digits and no name at all.
    const struct {
        std::optional<QString> name;
        QString initials;
    } names[] = { { QStringLiteral("Anna Bell"), "AB" }, { QStringLiteral("guest_7f3a"), "GF" }, { QStringLiteral("42"), "" }, { std::nullopt, "" } };
    for (const auto& c : names) {
        header.configure(avatar(std::nullopt, c.name));
        EXPECT_EQ(header.takePhotoButtom()->text(), c.initials) << c.name.value_or("<none>").toStdString();
    }
    // The avatar colour is set on both the Window and the Base roles of the photo view's palette.
    EXPECT_EQ(header.photoView()->palette().color(QPalette::Window), kAvatarColor);
    EXPECT_EQ(header.photoView()->palette().color(QPalette::Base), kAvatarColor) << "inside the table too";
}

TEST_F(ProfilePhotoTableHeaderViewTest, APickedPhotoShowsWithItsUpload)
{
    // The steps run in order on one header, so each configure sees the marks left by the step
    // before it.
    const struct {
        const char* name;
        std::optional<AvatarState> state;  // none: no photo picked
        bool spinner;
        bool success;
    } steps[] = {
        { "stored", std::nullopt, false, true },
        { "uploading", AvatarState::loading, true, false },
        // An empty state leaves the marks as they are.
        { "empty", AvatarState::empty, true, false },
        { "uploaded", AvatarState::success, false, true },
        { "empty again", AvatarState::empty, false, true },
    };
    const auto photo = picked();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // With no state there is no picked photo, so the stored URL is loaded instead.
        std::optional<LocalAvatarModel> local;
        if (step.state)
            local = LocalAvatarModel { photo, std::nullopt, *step.state };
        header.configure(avatar(local), delegate);
        EXPECT_EQ(shows(header.photoSpinnerView()), step.spinner);
        EXPECT_EQ(header.photoActivityIndicator()->isAnimating(), step.spinner);
        EXPECT_EQ(shows(header.photoSuccessView()), step.success);
        if (step.state) {
            // Once a photo is picked, the image view shows that exact image and no load of the
            // stored URL is pending.
            EXPECT_EQ(header.photoImageView()->image(), photo);
            EXPECT_FALSE(ImageLoader::shared().isLoading(*header.photoImageView()))
                << "the stored photo arriving late would cover the picked one";
        } else {
            EXPECT_TRUE(ImageLoader::shared().isLoading(*header.photoImageView()));
        }
    }
}

TEST_F(ProfilePhotoTableHeaderViewTest, TheButtonReachesOnlyTheLastDelegate)
{
    // Clicked before any configure, the button reaches no delegate.
    header.takePhotoButtom()->click();
    header.configure(avatar(), delegate);
    header.takePhotoButtom()->click();
    EXPECT_EQ(delegate->taps, 1);
    header.configure(avatar());
    header.takePhotoButtom()->click();
    EXPECT_EQ(delegate->taps, 1) << "a configure without a delegate clears it";
}

} // namespace
