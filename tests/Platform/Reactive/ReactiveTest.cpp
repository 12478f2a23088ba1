/*
 * Checks the reactive library: published properties, subjects, operators, combineLatest,
 * throttling and cancellation handles. Most tests hand delivery to a FakeScheduler, so anything
 * queued for a later turn appears only after runUntilIdle or advance, and all timings are virtual
 * milliseconds. A Recorder keeps every value and completion in order, so a test can compare whole
 * sequences. Each subscription is held in a local variable, because a Cancellable that goes out of
 * scope ends its subscription, as the passthrough test shows.
 */
#include "Platform/Dispatch/FakeScheduler.h"
#include "Platform/Reactive/CombineLatest.h"
#include "Platform/Reactive/Published.h"
#include "Platform/Reactive/Subjects.h"

#include <future>
#include <thread>

using namespace vimble;
using namespace std::chrono_literals;

namespace {

// Collects what a publisher delivers. The sink lambdas capture this, so the Recorder must outlive
// the Cancellable that attach returns.
template <class T>
struct Recorder {
    std::vector<T> values;
    std::vector<Completion> completions;

    Cancellable attach(const Publisher<T>& publisher)
    {
        return publisher.sink([this](const T& value) { values.push_back(value); },
                              [this](const Completion& completion) { completions.push_back(completion); });
    }
};

} // namespace

TEST(Published, NewSubscriberGetsCurrentValueThenEveryAssignmentIncludingEqualOnes)
{
    Published<int> property(1);
    Recorder<int> recorder;
    // The first value, 1, comes from subscribing, which replays the current value. The second 2
    // shows that an assignment equal to the current value is still delivered.
    auto subscription = recorder.attach(property.publisher());
    property = 2;
    property = 2;
    EXPECT_EQ(recorder.values, (std::vector<int> { 1, 2, 2 }));
}

TEST(Published, SubscriberSeesOldValueWhileNewOneIsDelivered)
{
    Published<QString> property(QStringLiteral("old"));
    std::vector<QString> seenInside;
    // The sink reads the property while it is being called. The expected {"old", "old"} shows that
    // delivery runs before the new value is stored, both for the replay on subscribe and for the
    // assignment.
    auto subscription = property.publisher().sink([&](const QString&) { seenInside.push_back(property.value()); });
    property = QStringLiteral("new");
    EXPECT_EQ(seenInside, (std::vector<QString> { QStringLiteral("old"), QStringLiteral("old") }));
    EXPECT_EQ(property.value(), QStringLiteral("new"));
}

TEST(Published, CancelledSubscriptionReceivesNothingMore)
{
    Published<int> property(0);
    Recorder<int> recorder;
    auto subscription = recorder.attach(property.publisher());
    // Cancelling comes after the replay of 0, so 0 is the only recorded value.
    subscription.cancel();
    property = 5;
    EXPECT_EQ(recorder.values, (std::vector<int> { 0 }));
}

TEST(Subjects, CurrentValueSubjectStoresBeforeDeliveringAndReplaysToLateSubscribers)
{
    CurrentValueSubject<int> subject(7);
    std::vector<int> seenInside;
    // This is the opposite of Published: the subject stores 8 before delivering it, so the
    // callback sees 7 on subscribe and then 8. The late subscriber is given only the latest value.
    auto first = subject.publisher().sink([&](const int&) { seenInside.push_back(subject.value()); });
    subject.send(8);
    Recorder<int> late;
    auto second = late.attach(subject.publisher());
    EXPECT_EQ(seenInside, (std::vector<int> { 7, 8 }));
    EXPECT_EQ(late.values, (std::vector<int> { 8 }));
}

TEST(Subjects, FailureEndsTheStreamForCurrentAndLaterSubscribers)
{
    CurrentValueSubject<int> subject(0);
    Recorder<int> early;
    auto first = early.attach(subject.publisher());
    // After the failure, send(1) reaches nobody. A subscriber that comes later gets no replayed
    // value, only the failure.
    subject.fail(StreamError { QStringLiteral("disk full") });
    subject.send(1);
    Recorder<int> late;
    auto second = late.attach(subject.publisher());

    EXPECT_EQ(early.values, (std::vector<int> { 0 }));
    ASSERT_EQ(early.completions.size(), 1u);
    EXPECT_EQ(early.completions[0], Completion(StreamError { QStringLiteral("disk full") }));
    EXPECT_TRUE(late.values.empty());
    ASSERT_EQ(late.completions.size(), 1u);
    EXPECT_TRUE(late.completions[0].has_value());
}

TEST(Subjects, PassthroughKeepsNothingAndDropsCancelledSubscribers)
{
    PassthroughSubject<int> subject;
    // Nobody is subscribed yet, so this value is lost; a passthrough subject keeps nothing.
    subject.send(1);
    Recorder<int> recorder;
    {
        auto subscription = recorder.attach(subject.publisher());
        subject.send(2);
        EXPECT_EQ(subject.subscriberCount(), 1u);
    }
    // The subscription was destroyed at the end of the block above, which removed the subscriber,
    // so 3 is not recorded.
    subject.send(3);
    EXPECT_EQ(recorder.values, (std::vector<int> { 2 }));
    EXPECT_EQ(subject.subscriberCount(), 0u);
}

TEST(Operators, MapFilterCompactMapAndReplaceErrorCompose)
{
    PassthroughSubject<int> subject;
    Recorder<QString> recorder;
    auto subscription = recorder.attach(
        subject.publisher()
            .filter([](int value) { return value % 2 == 0; })
            .compactMap([](int value) { return value > 2 ? std::optional<int>(value * 10) : std::nullopt; })
            .map([](int value) { return QString::number(value); })
            .replaceError(QStringLiteral("fallback")));
    // Trace: 1 and 3 fail the even filter. 2 passes it, but compactMap drops it because it is not
    // above 2. 4 and 6 become "40" and "60". The later failure turns into the value "fallback"
    // followed by a plain finish with no error.
    for (int value : { 1, 2, 3, 4, 6 })
        subject.send(value);
    subject.fail(StreamError { QStringLiteral("boom") });

    EXPECT_EQ(recorder.values, (std::vector<QString> { "40", "60", "fallback" }));
    ASSERT_EQ(recorder.completions.size(), 1u);
    EXPECT_FALSE(recorder.completions[0].has_value());
}

TEST(Operators, ReceiveOnDeliversOnLaterSchedulerTurnsInOrder)
{
    FakeScheduler scheduler;
    PassthroughSubject<int> subject;
    Recorder<int> recorder;
    // Values and the finish are held until the scheduler runs, then delivered in the order they
    // were sent.
    auto subscription = recorder.attach(subject.publisher().receiveOn(scheduler));
    subject.send(1);
    subject.send(2);
    subject.finish();
    EXPECT_TRUE(recorder.values.empty());
    scheduler.runUntilIdle();
    EXPECT_EQ(recorder.values, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(recorder.completions.size(), 1u);
}

TEST(Operators, ReceiveOnDropsValuesAfterCancel)
{
    FakeScheduler scheduler;
    PassthroughSubject<int> subject;
    Recorder<int> recorder;
    auto subscription = recorder.attach(subject.publisher().receiveOn(scheduler));
    subject.send(1);
    // Cancelling also drops values that are already queued but not yet delivered.
    subscription.cancel();
    scheduler.runUntilIdle();
    EXPECT_TRUE(recorder.values.empty());
}

namespace {

// A source that counts its subscriptions and their ends, and sends one value when subscribed.
struct CountingSource {
    // These are shared pointers so that copies captured by the publisher's lambda update counters
    // the test can still read through the source.
    std::shared_ptr<int> subscribed = std::make_shared<int>(0);
    std::shared_ptr<int> cancelled = std::make_shared<int>(0);

    Publisher<int> publisher() const
    {
        return Publisher<int>([subscribed = subscribed, cancelled = cancelled](Subscriber<int> downstream) {
            ++*subscribed;
            // Each subscription sends the running subscription count, so the first subscriber
            // receives 1.
            downstream.send(*subscribed);
            return Cancellable([cancelled] { ++*cancelled; });
        });
    }
};

} // namespace

TEST(Operators, SubscribeOnSubscribesOnALaterSchedulerTurn)
{
    struct Case {
        const char* name;
        bool cancelBeforeTurn;
        int subscriptions;
        std::vector<int> values;
    };
    // With "runs", the source is subscribed on the scheduler turn and sends 1. With
    // "cancelledFirst", cancelling before the turn means the source is never subscribed, so it
    // never sees a cancel either.
    for (const Case& c : { Case { "runs", false, 1, { 1 } }, Case { "cancelledFirst", true, 0, {} } }) {
        FakeScheduler scheduler;
        CountingSource source;
        Recorder<int> recorder;
        auto subscription = recorder.attach(source.publisher().subscribeOn(scheduler));
        EXPECT_EQ(*source.subscribed, 0) << c.name;
        if (c.cancelBeforeTurn)
            subscription.cancel();
        scheduler.runUntilIdle();
        EXPECT_EQ(*source.subscribed, c.subscriptions) << c.name;
        EXPECT_EQ(recorder.values, c.values) << c.name;
        // Cancelling again at the end must reach the source's own Cancellable exactly as often as
        // the source was subscribed.
        subscription.cancel();
        EXPECT_EQ(*source.cancelled, c.subscriptions) << c.name << ": the source's subscription ends with ours";
    }
}

TEST(Operators, SubscribeOnAWorkerThreadDeliversThereUntilReceivedElsewhere)
{
    FakeScheduler main;
    const auto mainThread = std::this_thread::get_id();
    std::promise<bool> subscribedOffMain;
    // Subscribing through the global scheduler runs this lambda on another thread. The promise
    // reports whether that happened, and the test waits up to 10 s for it.
    Publisher<int> source([&](Subscriber<int> downstream) {
        downstream.send(5);
        subscribedOffMain.set_value(std::this_thread::get_id() != mainThread);
        return Cancellable();
    });
    std::vector<std::pair<int, bool>> received;
    // receiveOn(main) brings delivery back to the FakeScheduler, whose runUntilIdle runs on the
    // test thread, so the value arrives flagged true.
    auto subscription = source.subscribeOn(Scheduler::global()).receiveOn(main).sink([&](const int& value) {
        received.emplace_back(value, std::this_thread::get_id() == mainThread);
    });
    auto offMain = subscribedOffMain.get_future();
    ASSERT_EQ(offMain.wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(offMain.get());
    main.runUntilIdle();
    EXPECT_EQ(received, (std::vector<std::pair<int, bool>> { { 5, true } }));
}

TEST(Operators, AssignOnWeakWritesWhileTheObjectLives)
{
    struct Model {
        int count = 0;
    };
    PassthroughSubject<int> subject;
    auto model = std::make_shared<Model>();
    // Only a weak reference to the model is held. Once the last shared_ptr is reset, later values
    // are dropped instead of being written.
    auto subscription = subject.publisher().assignOnWeak(&Model::count, model);
    subject.send(3);
    EXPECT_EQ(model->count, 3);
    std::weak_ptr<Model> weak = model;
    model.reset();
    subject.send(4); // must not touch the released object
    EXPECT_TRUE(weak.expired());
}

TEST(CombineLatest, WaitsForEverySourceThenEmitsOnEachValue)
{
    PassthroughSubject<int> numbers;
    CurrentValueSubject<QString> names(QStringLiteral("a"));
    Recorder<std::tuple<int, QString>> recorder;
    // Nothing is emitted until every source has a value. names already has "a", but numbers has
    // none until it sends 1. After that, each new value from either source emits the latest pair.
    auto subscription = recorder.attach(combineLatest(numbers.publisher(), names.publisher()));
    EXPECT_TRUE(recorder.values.empty());
    numbers.send(1);
    names.send(QStringLiteral("b"));
    numbers.send(2);
    using Pair = std::tuple<int, QString>;
    EXPECT_EQ(recorder.values, (std::vector<Pair> { { 1, "a" }, { 1, "b" }, { 2, "b" } }));
}

TEST(CombineLatest, FinishesWhenAllFinishAndFailsWhenAnyFails)
{
    PassthroughSubject<int> a;
    PassthroughSubject<int> b;
    Recorder<std::tuple<int, int>> finished;
    auto first = finished.attach(combineLatest(a.publisher(), b.publisher()));
    // One finished source is not enough. The combined stream finishes only when both have
    // finished, but a failure from either source ends it at once.
    a.finish();
    EXPECT_TRUE(finished.completions.empty());
    b.finish();
    EXPECT_EQ(finished.completions.size(), 1u);

    PassthroughSubject<int> c;
    PassthroughSubject<int> d;
    Recorder<std::tuple<int, int>> failed;
    auto second = failed.attach(combineLatest(c.publisher(), d.publisher()));
    d.fail(StreamError { QStringLiteral("x") });
    ASSERT_EQ(failed.completions.size(), 1u);
    EXPECT_TRUE(failed.completions[0].has_value());
}

// Throttling: one value per interval, always the latest, and never the last of a burst lost.
struct ThrottleCase {
    const char* name;
    // Each pair is the virtual time in milliseconds at which a value is sent, and the value sent.
    std::vector<std::pair<int, int>> sends; // (virtual ms, value)
    // The virtual time the test finally advances to, so that any pending delivery gets its turn.
    int runUntilMs;
    std::vector<std::pair<int, int>> expected; // (virtual ms of delivery, value)
};

// Lets gtest print the case name instead of the raw bytes of the struct.
void PrintTo(const ThrottleCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class ThrottleLatestTest : public ::testing::TestWithParam<ThrottleCase> {};

TEST_P(ThrottleLatestTest, EmitsAtTheExpectedTimes)
{
    const auto& testCase = GetParam();
    FakeScheduler scheduler;
    PassthroughSubject<int> subject;
    std::vector<std::pair<int, int>> delivered;
    // Records the virtual time of each delivery next to its value, for a 500 ms throttle.
    auto subscription = subject.publisher().throttleLatest(scheduler, 500ms).sink([&](const int& value) {
        delivered.emplace_back(int(scheduler.elapsed().count()), value);
    });
    int now = 0;
    for (const auto& [at, value] : testCase.sends) {
        // Moves the clock by the gap since the previous send, so each value goes out at its listed
        // time.
        scheduler.advance(std::chrono::milliseconds(at - now));
        now = at;
        subject.send(value);
    }
    scheduler.advance(std::chrono::milliseconds(testCase.runUntilMs - now));
    EXPECT_EQ(delivered, testCase.expected);
}

// Trace of the burst case: 1 at 0 goes out on the next turn, at 0. Values 2, 3 and 4 arrive within
// the interval, and only the latest, 4, goes out at 500, one interval after 1. In the steady case,
// 3, 5 and 7 are the latest values at 500, 1000 and 1500. A value at 900 comes after a quiet 500
// ms, so it goes out at once, while one at 499 waits until 500.
INSTANTIATE_TEST_SUITE_P(
    Semantics, ThrottleLatestTest,
    ::testing::Values(
        ThrottleCase { "firstValueGoesOutOnNextTurn", { { 0, 1 } }, 10, { { 0, 1 } } },
        ThrottleCase { "burstKeepsLatestOneIntervalAfterPrevious",
                       { { 0, 1 }, { 100, 2 }, { 200, 3 }, { 300, 4 } }, 2000, { { 0, 1 }, { 500, 4 } } },
        ThrottleCase { "quietPeriodResetsToNextTurn", { { 0, 1 }, { 900, 2 } }, 2000, { { 0, 1 }, { 900, 2 } } },
        ThrottleCase { "valueJustInsideIntervalWaitsForIt", { { 0, 1 }, { 499, 2 } }, 2000, { { 0, 1 }, { 500, 2 } } },
        ThrottleCase { "steadyStreamEmitsEveryInterval",
                       { { 0, 1 }, { 200, 2 }, { 400, 3 }, { 600, 4 }, { 800, 5 }, { 1000, 6 }, { 1200, 7 } },
                       3000,
                       { { 0, 1 }, { 500, 3 }, { 1000, 5 }, { 1500, 7 } } }),
    [](const ::testing::TestParamInfo<ThrottleCase>& info) { return std::string(info.param.name); });

TEST(ThrottleLatest, PendingValueStillArrivesWhenSourceFinishes)
{
    FakeScheduler scheduler;
    PassthroughSubject<int> subject;
    Recorder<int> recorder;
    auto subscription = recorder.attach(subject.publisher().throttleLatest(scheduler, 500ms));
    subject.send(1);
    scheduler.runUntilIdle();
    subject.send(2);
    // The source finishes while 2 is still held. The completion waits until 2 has gone out at 500
    // ms.
    subject.finish();
    EXPECT_TRUE(recorder.completions.empty());
    scheduler.advance(500ms);
    EXPECT_EQ(recorder.values, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(recorder.completions.size(), 1u);
}

TEST(Cancellable, CancelsOnceAndMovesIntoBags)
{
    int calls = 0;
    CancellableBag bag;
    {
        Cancellable handle([&] { ++calls; });
        handle.cancel();
        // A second cancel does nothing; the closure runs only once.
        handle.cancel();
        EXPECT_EQ(calls, 1);
        Cancellable stored([&] { ++calls; });
        // The handle is moved into the bag, so the moved-from variable leaving scope cancels
        // nothing. The count stays 1 until bag.clear runs the stored closure.
        std::move(stored).store(bag);
    }
    EXPECT_EQ(calls, 1);
    bag.clear();
    EXPECT_EQ(calls, 2);
}
