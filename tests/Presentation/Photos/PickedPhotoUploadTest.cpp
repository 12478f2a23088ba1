/*
 * Tests PickedPhotoUpload, which compresses a picked image with a function it is given, uploads
 * the bytes through the files API and writes the shown photo through a slot of getter and setter.
 * The fixture holds each compression's completion, so a test ends them in any order, or as
 * failures, through compressed(). The tests check that when two picks overlap, only the latest is
 * sent and shown, whatever the order they finish in. They check that nothing is sent once the
 * photo was removed, and that an image that cannot be compressed clears the photo and shows the
 * general error alert.
 */
#include "Common/NetworkError.h"
#include "Network/FailureHandlerViewInput.h"
#include "Presentation/Photos/PickedPhotoUpload.h"
#include "Resources/Localizations.h"
#include "support/RecordingViewInput.h"
#include "support/ScreenCoreEnvironment.h"

#include <QImage>

using namespace vimble;
using namespace vimble::test;

namespace {

using Image = PickedPhotoUpload::Image;

// Adds stopSpinner to the events RecordingViewInput keeps, so a stray stop shows up in events.
class FakeView final : public FailureHandlerViewInput, public RecordingViewInput {
public:
    void stopSpinner() override { events.push_back("stopSpinner"); }
};

/// The upload the create-topic, topic settings and profile screens share, over a slot that
/// stands for the screen's photo and a compression that finishes when the test says.
class PickedPhotoUploadTest : public ::testing::Test, protected test::ScreenCoreEnvironment {
protected:
    PickedPhotoUploadTest()
    {
        // Compression never runs here: the image and its completion are stored until the test ends
        // them.
        auto compress = [this](const Image& image, std::function<void(const QByteArray&)> done) {
            compressions.push_back({ image, std::move(done) });
        };
        upload = std::make_shared<PickedPhotoUpload>(
            files, compress,
            PickedPhotoUpload::Slot { [this] { return photo; },
                                      [this](std::optional<LocalAvatarModel> shown) { photo = std::move(shown); } },
            failureHandlers());
        upload->setView(view);
    }

    /// Ends the compression of the `index`th pick, as the bytes "jpeg <width>", or as none.
    void compressed(size_t index, bool fails = false)
    {
        // Index 0 is the first start; at() throws if no such pick was made.
        const auto& [image, done] = compressions.at(index);
        // Empty bytes stand for a failed compression; picture(10) comes back as "jpeg 10".
        done(fails ? QByteArray() : "jpeg " + QByteArray::number(image->width()));
    }

    std::vector<QByteArray> sent() const
    {
        std::vector<QByteArray> files;
        // this-> is needed because the local vector named files shadows the member.
        for (const auto& upload : this->files->uploads)
            files.push_back(upload.request.file);
        return files;
    }

    // Only the width differs between picks, so the sent bytes show which pick was uploaded.
    static Image picture(int width) { return std::make_shared<const QImage>(width, 4, QImage::Format_RGB32); }

    std::shared_ptr<FakeFilesAPI> files = std::make_shared<FakeFilesAPI>();
    std::shared_ptr<FakeView> view = std::make_shared<FakeView>();
    // Kept in the order of the calls to start.
    std::vector<std::pair<Image, std::function<void(const QByteArray&)>>> compressions;
    std::optional<LocalAvatarModel> photo;
    std::shared_ptr<PickedPhotoUpload> upload;
};

TEST_F(PickedPhotoUploadTest, OfTwoPicksStillLoadingOnlyTheLatestIsSentAndShown)
{
    const Image first = picture(10);
    const Image second = picture(20);
    const struct {
        const char* name;
        /// After the two picks.
        std::function<void()> act;
        std::vector<QByteArray> sent;
        std::optional<LocalAvatarModel> shown;
    } cases[] {
        { "the latest compressed first",
          [&] {
              // Index 1 is the second, 20-wide pick.
              compressed(1);
              compressed(0);
          },
          { "jpeg 20" }, LocalAvatarModel { second, std::nullopt, AvatarState::loading } },
        { "the latest compressed last",
          [&] {
              compressed(0);
              compressed(1);
          },
          { "jpeg 20" }, LocalAvatarModel { second, std::nullopt, AvatarState::loading } },
        { "the earlier one failing to compress",
          [&] {
              compressed(1);
              compressed(0, /*fails=*/true);
          },
          { "jpeg 20" }, LocalAvatarModel { second, std::nullopt, AvatarState::loading } },
        { "the latest uploaded before the earlier one is compressed",
          [&] {
              compressed(1);
              // Only the second pick has reached the files API, so upload 0 is its request; its
              // success gives file 2 and state success.
              files->uploads.at(0).succeed(APIFile { 2 });
              compressed(0);
          },
          { "jpeg 20" }, LocalAvatarModel { second, 2, AvatarState::success } },
        { "both deleted while compressing",
          [&] {
              // The photo is removed before either compression ends, so nothing is uploaded later.
              photo.reset();
              compressed(1);
              compressed(0);
          },
          {}, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same upload object serves every case; only the recorded calls and events are reset.
        compressions.clear();
        files->uploads.clear();
        view->events.clear();
        // Both picks are started before any compression ends.
        upload->start(first);
        upload->start(second);
        c.act();
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(photo, c.shown);
        EXPECT_TRUE(view->events.empty()) << "a dropped pick alerts nobody";
    }
}

TEST_F(PickedPhotoUploadTest, APhotoThatCannotBeCompressedIsRemovedAndExplained)
{
    upload->start(picture(10));
    // The failure ends the only pick, so nothing reaches the files API.
    compressed(0, /*fails=*/true);
    EXPECT_EQ(photo, std::nullopt);
    EXPECT_TRUE(files->uploads.empty());
    EXPECT_EQ(view->take(),
              std::vector<std::string> { RecordingViewInput::alertEvent(
                  localizedString(Localizations::General::vimbleErrorGeneral)) });
}

} // namespace
