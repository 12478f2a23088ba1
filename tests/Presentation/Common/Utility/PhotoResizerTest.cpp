/*
 * Pins down how PhotoResizer picks an encoding quality and a scale. A ScriptedEncoder stands in
 * for the encoder: it returns a byte array of a scripted length for each quality and logs every
 * quality it is asked for. Each case can therefore check both the chosen output and the order and
 * number of encodings. compress tries the fixed qualities 0.3, 0.2 and 0.1 first and searches
 * further when all of them are too large, while compressTo shrinks the photo until it fits or
 * gives up. One test decodes the default encoder's output to check the scaling, and one checks
 * which queues the asynchronous compress uses.
 */
#include "Platform/Dispatch/FakeScheduler.h"
#include "Platform/Imaging/ImageCodec.h"
#include "Presentation/Common/Utility/PhotoResizer.h"
#include "support/EventLoop.h"

#include <QCoreApplication>
#include <QThread>

#include <cmath>
#include <map>

using namespace vimble;

namespace {

/// An encoder whose output size is set per quality (a default for the rest), recording what it
/// was asked for.
struct ScriptedEncoder {
    std::map<int, qsizetype> sizes; // quality in thousandths -> bytes
    qsizetype otherwise = 0;
    // Shared, so every copy of the encoder and of the lambda holding it logs into the one vector
    // the test reads.
    std::shared_ptr<std::vector<double>> asked = std::make_shared<std::vector<double>>();

    PhotoResizer::Encoder encoder() const
    {
        // Captures copies of the size table, so changing the script afterwards doesn't affect an
        // encoder already made.
        return [sizes = sizes, otherwise = otherwise, asked = asked](const QImage&, qreal quality) {
            asked->push_back(quality);
            // Qualities are rounded to thousandths before lookup, so 0.3 finds key 300 even if it
            // arrives as 0.2999….
            const auto found = sizes.find(int(std::lround(quality * 1000)));
            // The content is filler; only the length matters to the resizer.
            return QByteArray(found == sizes.end() ? otherwise : found->second, 'j');
        };
    }
};

QImage photo(int width = 16, int height = 16)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

} // namespace

TEST(PhotoResizer, TheFirstQualityWithinTheBudgetWins)
{
    const struct {
        const char* name;
        std::map<int, qsizetype> sizes;
        qsizetype expected;
        std::vector<double> asked;
    } cases[] {
        { "smallPhotoStaysAtPointThree", { { 300, 5000 } }, 5000, { 0.3 } },
        { "budgetCountsThousands", { { 300, 1'000'999 } }, 1'000'999, { 0.3 } },
        { "oneByteMoreFallsToPointTwo", { { 300, 1'001'000 }, { 200, 900'000 } }, 900'000, { 0.3, 0.2 } },
        { "noDataGoesOnToTheNextQuality", { { 300, 0 }, { 200, 0 }, { 100, 700 } }, 700, { 0.3, 0.2, 0.1 } },
    };
    // The second and third cases fix the edge of the budget: at 0.3, 1,000,999 bytes is kept,
    // while 1,001,000 sends the search on to 0.2. An empty result is never taken, though it is the
    // smallest.
    for (const auto& c : cases) {
        // Unscripted qualities give 5,000,000 bytes, far more than any scripted size, so none of
        // them can be the answer.
        ScriptedEncoder script { c.sizes, 5'000'000 };
        const QByteArray data = PhotoResizer({}, 1000, script.encoder()).compress(photo());
        EXPECT_EQ(data.size(), c.expected) << c.name;
        EXPECT_EQ(*script.asked, c.asked) << c.name;
    }
}

TEST(PhotoResizer, TheSearchAimsAtTheWindowAndEndsAtPointFive)
{
    // Window: 891,289 +- 209,715 bytes, so up to 1,101,004.
    const std::map<int, qsizetype> overBudget { { 300, 2'000'000 }, { 200, 2'000'000 }, { 100, 2'000'000 } };
    const struct {
        const char* name;
        std::map<int, qsizetype> sizes;
        qsizetype otherwise;
        qsizetype expected;
        std::size_t encodings;
    } cases[] {
        { "fullQualityJustUnderTheTop", { { 1000, 1'101'003 } }, 9'000'000, 1'101'003, 4 },
        { "fullQualityAtTheTopIsNotTaken", { { 1000, 1'101'004 }, { 500, 1'101'004 } }, 9'000'000, 1'101'004, 5 },
        { "aMidpointInTheWindow", { { 1000, 3'000'000 }, { 500, 1'500'000 }, { 250, 800'000 } }, 9'000'000, 800'000, 6 },
        { "nothingInTheWindow", { { 1000, 3'000'000 }, { 500, 2'500'000 } }, 9'000'000, 2'500'000, 3 + 1 + 14 + 1 },
    };
    for (const auto& c : cases) {
        auto sizes = c.sizes;
        // Adding overBudget makes 0.3, 0.2 and 0.1 all too large, so every expected count includes
        // those three encodings before the search starts.
        sizes.insert(overBudget.begin(), overBudget.end());
        ScriptedEncoder script { sizes, c.otherwise };
        const QByteArray data = PhotoResizer({}, 1000, script.encoder()).compress(photo());
        // When nothing lands in the window, the 0.5 encoding is the result: 2,500,000 bytes in the
        // last case.
        EXPECT_EQ(data.size(), c.expected) << c.name;
        EXPECT_EQ(script.asked->size(), c.encodings) << c.name;
    }

    // An encoder that always returns nothing leaves compress with an empty array and
    // resizeToApprox with no result at all.
    ScriptedEncoder nothing { {}, 0 };
    EXPECT_TRUE(PhotoResizer({}, 1000, nothing.encoder()).compress(photo()).isEmpty());
    EXPECT_EQ(PhotoResizer({}, 1000, nothing.encoder()).resizeToApprox(photo(), 0.85), std::nullopt);
}

TEST(PhotoResizer, APhotoIsScaledDownToTheTargetSizeFirst)
{
    const QImage large = photo(4000, 3000);
    const auto decoded = [](const QByteArray& data) { return std::get<QImage>(ImageCodec::decode(data, 256)).size(); };
    // A 4000×3000 photo fitted into 1080×1920 scales by 1080/4000 = 0.27 to 1080×810; smaller
    // photos are not enlarged, and with no target the size is kept.
    EXPECT_EQ(decoded(PhotoResizer(QSizeF(1080, 1920)).compress(large)), QSize(1080, 810));
    EXPECT_EQ(decoded(PhotoResizer(QSizeF(1080, 1920)).compress(photo(300, 200))), QSize(300, 200));
    EXPECT_EQ(decoded(PhotoResizer().compress(photo(300, 200))), QSize(300, 200));
}

TEST(PhotoResizer, CompressingToABudgetEndsOnEveryPath)
{
    const struct {
        const char* name;
        int kilobytes;
        qsizetype bytes; // what every encoding gives
        bool data;
        std::size_t encodings; // at most this many
    } cases[] {
        { "tenKilobytesIsTooLittle", 10, 100, false, 0 },
        { "underTheMargin", 11, 13'515, true, 1 },
        // Never under the budget: the photo shrinks until a step leaves no pixel or the scale its floor.
        { "atTheMarginItScalesDown", 11, 13'516, false, 19 },
        { "farOverTheBudgetTheScaleHitsItsFloorAtOnce", 11, 100 * 11'264, false, 1 },
        { "noData", 100, 0, false, 1 },
    };
    for (const auto& c : cases) {
        ScriptedEncoder script { {}, c.bytes };
        // Here the budget is in kilobytes: 11 makes 11,264 bytes, and the cases put the accepted
        // limit between 13,515 and 13,516 bytes.
        const QByteArray data = PhotoResizer({}, 1000, script.encoder()).compressTo(photo(4000, 40), c.kilobytes);
        EXPECT_EQ(!data.isEmpty(), c.data) << c.name;
        // Counts are upper bounds; the next check demands at least one encoding, except where the
        // case expects none, as with the 10 KB budget that is refused before any encoding.
        EXPECT_LE(script.asked->size(), c.encodings) << c.name;
        EXPECT_GE(script.asked->size(), std::min<std::size_t>(c.encodings, 1)) << c.name;
    }
}

TEST(PhotoResizer, CompressesOnTheWorkQueueAndDeliversOnTheMainOne)
{
    FakeScheduler main;
    QThread* deliveredOn = nullptr;
    QByteArray delivered;
    PhotoResizer().compress(photo(), [&](const QByteArray& data) {
        deliveredOn = QThread::currentThread();
        delivered = data;
    }, Scheduler::global(), main);
    // A task on the main queue shows the work finished on the global scheduler; nothing is
    // delivered until that queue runs.
    ASSERT_TRUE(test::waitUntil([&] { return main.pendingCount() > 0; }));
    EXPECT_TRUE(delivered.isEmpty());
    main.runUntilIdle();
    EXPECT_FALSE(delivered.isEmpty());
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
}
