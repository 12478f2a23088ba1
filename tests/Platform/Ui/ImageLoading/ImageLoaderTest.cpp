/*
 * Tests ImageLoader against a local TLS server that serves PNGs and can hold an answer until
 * released, with a FakeScheduler as the main queue drained by waitFor. A load into an ImageView
 * shows an activity indicator, puts the image in the view before calling back, and serves later
 * loads of the same address from its cache. Views asking for one address share a download, and a
 * superseded or destroyed view is left alone. Addresses other than https and failing downloads end
 * in a Failure with its cause. The loadImage extension built on the loader calls back only on
 * success and empties the view when given no usable address.
 */
#include "TlsImageServer.h"

#include "Common/ViewExtensions.h"
#include "Platform/Dispatch/FakeScheduler.h"
#include "Platform/Ui/ImageLoader.h"
#include "Platform/Ui/ImageView.h"
#include "support/TestCertificates.h"

#include <QTest>

using namespace vimble;
using vimble::test::pngOf;
using vimble::test::TlsImageServer;

namespace {

// A 64 KiB cap and a 5 s timeout. The 100 KiB too_large body exceeds the cap, and the silent case
// advances exactly those 5 s.
ImageLoader::Limits testLimits()
{
    ImageLoader::Limits limits;
    limits.maximumBytes = 64 * 1024;
    limits.timeout = std::chrono::seconds(5);
    return limits;
}

/// What a completion saw, in order.
struct Results {
    ImageLoader::Completion record()
    {
        // The completion captures this, so the Results must outlive the load it is given to.
        return [this](const ImageLoader::Result& result) { received.push_back(result); };
    }
    // Empty when nothing arrived or the last result is an image, so comparing it with a cause
    // fails in those cases.
    std::optional<ImageLoader::Failure> lastFailure() const
    {
        if (received.empty() || !std::holds_alternative<ImageLoader::Failure>(received.back()))
            return std::nullopt;
        return std::get<ImageLoader::Failure>(received.back());
    }
    std::vector<ImageLoader::Result> received;
};

class ImageLoadingTest : public ::testing::Test {
protected:
    // The test authority is trusted once for the suite, so the server's certificate passes the
    // https checks.
    static void SetUpTestSuite() { vimble::test::TestCertificates::trustTestAuthority(); }

    void SetUp() override
    {
        server.setAnswer("/red.png", { 200, pngOf({ 8, 6 }, Qt::red) });
        // The fourth field holds slow.png until release() is called. red.png and fast.png answer
        // at once.
        server.setAnswer("/slow.png", { 200, pngOf({ 4, 4 }, Qt::blue), "image/png", true });
        server.setAnswer("/fast.png", { 200, pngOf({ 2, 2 }, Qt::green) });
        view.setShowsActivityIndicator(true);
    }

    /// Runs the event loop and the fake main queue until `condition` holds (network I/O is real).
    bool waitFor(const std::function<bool()>& condition)
    {
        // Polls for up to 10 s and drains the fake main queue each round, so completions posted
        // there get to run.
        return QTest::qWaitFor([&] {
            scheduler.runUntilIdle();
            return condition();
        }, 10000);
    }

    static QSize sizeOf(const ImageView& imageView)
    {
        return imageView.image() ? imageView.image()->size() : QSize();
    }

    FakeScheduler scheduler;
    TlsImageServer server;
    // scheduler is declared before loader, so it already exists when the loader is built with a
    // reference to it.
    ImageLoader loader { scheduler, testLimits() };
    ImageView view;
};

// red.png is held here so the running indicator can be seen before any answer. A second view then
// gets the cached image and its completion within load itself. The server sees one request and no
// authtoken header.
TEST_F(ImageLoadingTest, LoadsIntoTheViewOnceAndThenFromTheCache)
{
    server.setAnswer("/red.png", { 200, pngOf({ 8, 6 }, Qt::red), "image/png", true });
    Results results;
    loader.load(server.url("/red.png"), view, results.record());
    EXPECT_TRUE(view.isActivityIndicatorAnimating());
    EXPECT_EQ(view.image(), nullptr);

    server.release("/red.png");
    ASSERT_TRUE(waitFor([&] { return !results.received.empty(); }));
    ASSERT_TRUE(std::holds_alternative<ImageLoader::Image>(results.received[0]));
    EXPECT_EQ(std::get<ImageLoader::Image>(results.received[0]), view.image()) << "in the view before the completion";
    EXPECT_EQ(sizeOf(view), QSize(8, 6));
    EXPECT_FALSE(view.isActivityIndicatorAnimating());
    EXPECT_FALSE(loader.isLoading(view));

    ImageView other;
    Results cached;
    loader.load(server.url("/red.png"), other, cached.record());
    EXPECT_EQ(other.image(), view.image()) << "a cached image shows at once";
    EXPECT_EQ(cached.received.size(), 1u);
    EXPECT_EQ(server.requestCount("/red.png"), 1);
    EXPECT_FALSE(server.sawHeader("authtoken"));
}

// view and neighbour both wait on the held slow.png, then view is sent on to fast.png. Once
// slow.png is released, only neighbour gets it, and view's first completion never runs.
TEST_F(ImageLoadingTest, ASupersededLoadNeverLands)
{
    // Another view keeps the slow download alive, so its answer does arrive.
    ImageView neighbour;
    Results first;
    Results neighbours;
    Results second;
    loader.load(server.url("/slow.png"), view, first.record());
    loader.load(server.url("/slow.png"), neighbour, neighbours.record());
    ASSERT_TRUE(waitFor([&] { return server.requestCount("/slow.png") == 1; }));

    loader.load(server.url("/fast.png"), view, second.record());
    ASSERT_TRUE(waitFor([&] { return !second.received.empty(); }));
    EXPECT_EQ(sizeOf(view), QSize(2, 2));

    server.release("/slow.png");
    ASSERT_TRUE(waitFor([&] { return !neighbours.received.empty(); }));
    EXPECT_EQ(sizeOf(neighbour), QSize(4, 4));
    EXPECT_EQ(sizeOf(view), QSize(2, 2));
    EXPECT_TRUE(first.received.empty());
    EXPECT_EQ(server.requestCount("/slow.png"), 1) << "both views shared one download";
}

// The fast.png load started after the release acts as a barrier. By the time it completes, the
// released slow answer has had the event loop to arrive, and the deleted view's completion must
// still not have run.
TEST_F(ImageLoadingTest, AViewGoneBeforeTheAnswerIsLeftAlone)
{
    Results results;
    auto* doomed = new ImageView;
    loader.load(server.url("/slow.png"), *doomed, results.record());
    ASSERT_TRUE(waitFor([&] { return server.requestCount("/slow.png") == 1; }));
    delete doomed;
    server.release("/slow.png");

    Results later;
    loader.load(server.url("/fast.png"), view, later.record());
    ASSERT_TRUE(waitFor([&] { return !later.received.empty(); }));
    EXPECT_TRUE(results.received.empty());
}

class RefusedAddressTest : public ImageLoadingTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(RefusedAddressTest, OnlyHttpsIsFetched)
{
    QString address = QString::fromLatin1(GetParam());
    // PORT becomes the server's own port, so the http and ftp addresses point at a listening
    // server and are refused only for their scheme.
    address.replace("PORT", QString::number(server.url("/").port()));
    Results results;
    loader.load(QUrl(address), view, results.record());
    EXPECT_TRUE(results.received.empty()) << "answers come on a later turn";
    ASSERT_TRUE(waitFor([&] { return !results.received.empty(); }));
    EXPECT_EQ(results.lastFailure(), ImageLoader::Failure::refusedAddress);
    EXPECT_EQ(view.image(), nullptr);
    EXPECT_FALSE(view.isActivityIndicatorAnimating());
}

// Besides other schemes, the list includes an https address with no host and a relative path.
INSTANTIATE_TEST_SUITE_P(Addresses, RefusedAddressTest,
                         ::testing::Values("http://127.0.0.1:PORT/red.png", "file:///etc/hostname",
                                           "qrc:/vimble/Sounds/sentMessage.wav",
                                           "data:image/png;base64,iVBORw0KGgo=", "https:///red.png",
                                           "/red.png", "ftp://127.0.0.1:PORT/red.png"));

struct FailureCase {
    const char* name;
    TlsImageServer::Answer answer;
    ImageLoader::Failure expected;
};

// GoogleTest prints a case by its name through this instead of dumping its bytes.
void PrintTo(const FailureCase& failure, std::ostream* out)
{
    *out << failure.name;
}

class LoadFailureTest : public ImageLoadingTest, public ::testing::WithParamInterface<FailureCase> { };

// A held answer is waited on until its request arrives. The fake clock is then advanced by the 5 s
// limit, so the load times out.
TEST_P(LoadFailureTest, FailsWithTheCause)
{
    const FailureCase& failure = GetParam();
    server.setAnswer("/case", failure.answer);
    Results results;
    loader.load(server.url("/case"), view, results.record());
    if (failure.answer.held) {
        ASSERT_TRUE(waitFor([&] { return server.requestCount("/case") == 1; }));
        scheduler.advance(std::chrono::seconds(5));
    }
    ASSERT_TRUE(waitFor([&] { return !results.received.empty(); }));
    EXPECT_EQ(results.lastFailure(), failure.expected);
    EXPECT_EQ(view.image(), nullptr);
    EXPECT_FALSE(view.isActivityIndicatorAnimating());
}

// A 404 counts as a network failure. Plain text and an SVG document are both undecodable, even
// though the SVG is labelled as an image. The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Causes, LoadFailureTest,
    ::testing::Values(FailureCase { "missing", { 404, "no" }, ImageLoader::Failure::network },
                      FailureCase { "not_an_image", { 200, "plain words" }, ImageLoader::Failure::undecodable },
                      FailureCase { "vector_document",
                                    { 200, "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>", "image/svg+xml" },
                                    ImageLoader::Failure::undecodable },
                      FailureCase { "too_large", { 200, QByteArray(100 * 1024, 'x') }, ImageLoader::Failure::tooLarge },
                      FailureCase { "silent", { 200, pngOf({ 2, 2 }, Qt::red), "image/png", true },
                                    ImageLoader::Failure::timedOut }),
    [](const auto& info) { return std::string(info.param.name); });

// MARK: - The view extension

TEST_F(ImageLoadingTest, LoadImageCallsBackOnlyOnSuccess)
{
    // On success the callback gets the image's size, and the grey background set beforehand is
    // kept. A 404 skips the callback and leaves the background transparent.
    std::vector<QSize> completed;
    const auto record = [&completed](const std::shared_ptr<const QImage>& image) { completed.push_back(image->size()); };
    view.setBackgroundColor(Qt::gray);

    loadImage(view, server.url("/red.png").toString(), ImageView::ContentMode::scaleAspectFill, true, record, loader);
    EXPECT_EQ(view.contentMode(), ImageView::ContentMode::scaleAspectFill);
    ASSERT_TRUE(waitFor([&] { return !completed.empty(); }));
    EXPECT_EQ(completed, std::vector<QSize> { QSize(8, 6) });
    EXPECT_EQ(view.backgroundColor(), QColor(Qt::gray));

    loadImage(view, server.url("/missing").toString(), ImageView::ContentMode::scaleAspectFill, true, record, loader);
    ASSERT_TRUE(waitFor([&] { return !loader.isLoading(view); }));
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_EQ(view.backgroundColor().alpha(), 0) << "the placeholder look";
}

// view and neighbour share the held slow.png download. An empty address then empties view and
// stops its load at once, while neighbour's share still finishes. view's callback never runs.
TEST_F(ImageLoadingTest, LoadImageWithoutAnAddressEndsTheRunningLoad)
{
    ImageView neighbour;
    int calls = 0;
    loadImage(view, server.url("/slow.png").toString(), ImageView::ContentMode::scaleAspectFill, false,
              [&calls](const auto&) { ++calls; }, loader);
    loadImage(neighbour, server.url("/slow.png").toString(), ImageView::ContentMode::scaleAspectFill, false, {}, loader);
    ASSERT_TRUE(waitFor([&] { return server.requestCount("/slow.png") == 1; }));

    view.setImage(std::make_shared<const QImage>(QSize(1, 1), QImage::Format_RGB32));
    loadImage(view, QString(), ImageView::ContentMode::scaleAspectFill, false, {}, loader);
    EXPECT_EQ(view.image(), nullptr) << "emptied at once";
    EXPECT_FALSE(loader.isLoading(view));

    server.release("/slow.png");
    ASSERT_TRUE(waitFor([&] { return neighbour.image() != nullptr; }));
    EXPECT_EQ(view.image(), nullptr);
    EXPECT_EQ(calls, 0);
}

TEST_F(ImageLoadingTest, LoadImageWithAnUnusableAddressAsksNobody)
{
    // A missing, empty or unparsable address must clear the view without starting a load.
    for (const std::optional<QString>& address : { std::optional<QString>(), std::optional<QString>(""),
                                                    std::optional<QString>("http://[::1") }) {
        view.setBackgroundColor(Qt::gray);
        view.setImage(std::make_shared<const QImage>(QSize(1, 1), QImage::Format_RGB32));
        loadImage(view, address, ImageView::ContentMode::scaleAspectFill, true, {}, loader);
        EXPECT_EQ(view.image(), nullptr);
        EXPECT_EQ(view.backgroundColor().alpha(), 0);
        EXPECT_FALSE(loader.isLoading(view));
    }

    // Addresses that parse but are not https fail without a request and without a callback.
    int calls = 0;
    for (const char* address : { "file:///etc/hostname", "data:image/png;base64,iVBORw0KGgo=" }) {
        loadImage(view, QString(address), ImageView::ContentMode::scaleAspectFill, true, [&calls](const auto&) { ++calls; }, loader);
        // These addresses parse, so each goes through the loader and fails. The wait lets that
        // failure finish before the callback count is checked.
        ASSERT_TRUE(waitFor([&] { return !loader.isLoading(view); }));
    }
    EXPECT_EQ(calls, 0);
}

} // namespace
