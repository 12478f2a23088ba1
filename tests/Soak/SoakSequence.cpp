/*
 * Runs one seeded soak: it starts a local service session, prepares a holder, two topics and a
 * pool of messages, then runs two batches. Each batch plans a session state, a random set of calls
 * and faults on the service, issues the calls at once, waits for everything to settle and checks
 * the result. All randomness comes from one generator seeded in the constructor, so a seed repeats
 * the same plan. Each call's CallState collects completions, failures, mismatches and renewals
 * through callbacks that hold it weakly; checkCall, checkRenewals and checkSession then compare it
 * with the requests the service recorded and what it stored, adding each disagreement to the
 * report.
 */
#include "Soak/SoakSequence.h"

#include "EndToEnd/LocalServiceSession.h"
#include "Network/CustomErrorViewAction.h"
#include "Soak/SoakOperations.h"

#include "support/ConsoleCapture.h"

#include <QElapsedTimer>

#include <algorithm>

namespace vimble::test {

namespace {

using devservice::Fault;
using devservice::SeenRequest;

// Every fourth pool message goes to the other topic, so 15 serve the calls, and a batch of at most
// 7 calls never reuses one.
constexpr int kMessagePool = 20;
/// Preparation is ground for the batches, not under test: a call that a loaded machine lets
/// time out is sent again, this many times at most. One the service made all the same only
/// leaves a record no call uses.
constexpr int kPreparationRounds = 5;
// Renewal endpoints: requests to them are counted apart from the calls, and they are targets of
// planned faults.
const QString kRefreshPath = QStringLiteral("/v1/auth/refresh");
const QString kRestorePath = QStringLiteral("/v1/auth/restore");

/// Counts the renewals a call's failures start, and passes everything on.
class CountingFailureHandler final : public APIFailureHandable {
public:
    // Shares the renewals counter with the call's CallState, so checkCall can read the count after
    // the handler is gone.
    CountingFailureHandler(std::shared_ptr<APIFailureHandable> inner, std::shared_ptr<int> renewals)
        : inner_(std::move(inner))
        , renewals_(std::move(renewals))
    {
    }

    std::shared_ptr<CustomErrorViewAction> viewAction() const override { return inner_->viewAction(); }

    // Only an unauthorized error that comes with a retry handler counts, as the kind that can
    // start a renewal; every error still goes to the inner handler unchanged, with its retry and
    // completion.
    void handleError(const NetworkError& error, RetryHandler retryHandler, HandleCompletion handleCompletion) override
    {
        if (error.kind() == NetworkError::Kind::unauthorized && retryHandler)
            ++*renewals_;
        inner_->handleError(error, std::move(retryHandler), std::move(handleCompletion));
    }

private:
    std::shared_ptr<APIFailureHandable> inner_;
    std::shared_ptr<int> renewals_;
};

// Strips the query, e.g. "/v1/auth/refresh?x=1" gives "/v1/auth/refresh"; a target without '?'
// comes back whole.
QString pathOf(const SeenRequest& request)
{
    return request.target.section(QLatin1Char('?'), 0, 0);
}

bool isSessionCall(const SeenRequest& request)
{
    const QString path = pathOf(request);
    return path == kRefreshPath || path == kRestorePath;
}

// Whether the service handled the request and answered it with a success status; used to tell
// whether a write reached the store.
bool succeeded(const SeenRequest& request)
{
    return request.handled && request.status >= 200 && request.status <= 300;
}

/// A kind of fault and how often, relative to the others, it is drawn.
struct FaultChoice {
    // Relative share; the sum of all weights is the range drawFault picks from.
    int weight;
    std::function<Fault(std::mt19937_64&)> make;
};

const std::vector<FaultChoice>& faultChoices()
{
    // Weights total 15, and the 401 takes 4 of them, the largest share. The three body faults
    // replace the answer's body; drop and hold draw at random whether the service handles the
    // request first.
    static const std::vector<FaultChoice> choices {
        { 4, [](auto&) { return Fault::withStatus(401); } },
        { 1, [](auto&) { return Fault::withStatus(403); } },
        { 2, [](auto&) { return Fault::withStatus(500); } },
        { 2, [](auto&) { return Fault::withStatus(503); } },
        { 1, [](auto&) { return Fault::withBody(R"({"id":1,"content":"cut)"); } },
        // Every record has one of these members, each here of a type no record gives it.
        { 1,
          [](auto&) {
              return Fault::withBody(R"({"id":"seven","success":"yes","accessToken":7,"user":7,"users":7,)"
                                     R"("messages":7,"replies":7,"chats":7,"fetchTime":"now","title":7})");
          } },
        { 1, [](auto&) { return Fault::withBody({}); } },
        { 2, [](auto& random) { return Fault::dropped(random() % 2 == 0); } },
        { 1, [](auto& random) { return Fault::held(random() % 2 == 0); } },
    };
    return choices;
}

// Short text for the plan: an answer fault with status 200 shows the first 16 bytes of its body,
// any other its status, and drop and hold say whether the service handled the request.
QString describe(const Fault& fault)
{
    switch (fault.kind) {
    case Fault::Kind::answer:
        return fault.status == 200 ? QStringLiteral("body ") + QString::fromUtf8(fault.body.left(16))
                                   : QString::number(fault.status);
    case Fault::Kind::drop:
        return fault.handled ? QStringLiteral("drop after handling") : QStringLiteral("drop unhandled");
    case Fault::Kind::hold:
        return fault.handled ? QStringLiteral("hold after handling") : QStringLiteral("hold unhandled");
    }
    // Reached only with a kind outside the enumeration.
    return {};
}

} // namespace

// What one planned call did, filled by its callbacks during the batch and read by checkCall
// afterwards.
struct SoakSequence::CallState {
    const SoakOperation* operation = nullptr;
    SoakCall call;
    // Completions and failures together should come to exactly one; checkCall reports more, and
    // reports none unless a logout closed the library.
    int completions = 0;
    std::vector<NetworkError::Kind> failures;
    // The first non-empty reason an answer was not the call's own; later reasons are dropped.
    QString mismatch;
    // Allocated per call and shared with that call's CountingFailureHandler.
    std::shared_ptr<int> renewals = std::make_shared<int>(0);
    QElapsedTimer clock;
    // Stays -1 until the first outcome; later outcomes keep the first time, which checkCall
    // compares with the client timeout.
    qint64 endedAfterMs = -1;

    QString name() const { return QString::fromLatin1(operation->name) + QStringLiteral(" (") + call.marker + ')'; }
    int outcomes() const { return completions + int(failures.size()); }
    void ended()
    {
        if (endedAfterMs < 0)
            endedAfterMs = clock.elapsed();
    }
};

// Seeds the generator once, so every draw of chance, between and drawFault repeats for the same
// seed.
SoakSequence::SoakSequence(quint64 seed, bool verbose)
    : seed_(seed)
    , verbose_(verbose)
    , random_(seed)
{
}

SoakSequence::~SoakSequence() = default;

// A uniform draw in [0, 1) below the probability, so 0 never succeeds and 1 always does.
bool SoakSequence::chance(double probability)
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < probability;
}

// Both ends inclusive, e.g. between(1, 2) yields 1 or 2.
int SoakSequence::between(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random_);
}

// The capture lives for the whole run so checkSession can scan every console line the batches
// produce; console_ points at it only while run is on the stack.
SoakReport SoakSequence::run()
{
    ConsoleCapture console;
    console_ = &console;
    // Requests time out after kClientTimeout, the same bound checkCall uses to tell a client that
    // gave up waiting.
    session_ = std::make_unique<LocalServiceSession>(LocalServiceOptions {
        .requestTimeout = kClientTimeout, .tokenLifetimeSeconds = 3600, .seed = true });
    // Batches run only after a complete preparation, since their calls need the holder, both
    // topics and the message pool.
    if (prepare()) {
        for (int batch = 0; batch < 2; ++batch)
            runBatch(batch);
    }
    // The session goes before the capture it may write to, and before the report is moved out.
    session_.reset();
    console_ = nullptr;
    return std::move(report_);
}

// Order matters: registration gives the holder the calls write as, topics must exist before
// messages go into them, and request recording starts only at the end, so preparation requests
// stay out of every batch's seen list.
bool SoakSequence::prepare()
{
    QString error;
    if (!session_->start(&error)) {
        report_.violations << QStringLiteral("the service did not start: ") + error;
        return false;
    }
    LocalServiceSession& s = *session_;
    if (!registerDevice())
        return false;
    // Builds a preparation call that stores the new topic's id into the given member once its
    // answer arrives.
    const auto topic = [&s](const char* title, qint64& id) -> PreparationCall {
        return [&s, title, &id](const Handler& handler, const std::function<void()>& made) {
            s.topics->createTopic({ .title = title }, handler, [&id, made](const APITopic& topic) {
                id = topic.id;
                made();
            });
        };
    };
    if (!makeAll(QStringLiteral("the topics"), { topic("soak", topic_), topic("other", otherTopic_) }))
        return false;
    std::vector<PreparationCall> pool;
    for (int i = 0; i < kMessagePool; ++i) {
        // Every fourth in the other topic; the calls work on the rest.
        const qint64 chat = i % 4 == 0 ? otherTopic_ : topic_;
        // Only messages in the soak topic join messages_; those in the other topic just fill it
        // for reads.
        pool.push_back([this, &s, i, chat](const Handler& handler, const std::function<void()>& made) {
            s.messages->createMessage(CreateMessageRequest(chat, MessageType::text, QStringLiteral("pool %1").arg(i)),
                                      handler, [this, chat, made](const APIMessage& message) {
                                          if (chat == topic_)
                                              messages_.push_back(message.id);
                                          made();
                                      });
        });
    }
    if (!makeAll(QStringLiteral("the messages"), pool))
        return false;
    // In the order they were made, whatever order their answers came in.
    std::sort(messages_.begin(), messages_.end());
    s.control().recordRequests(true);
    return true;
}

// Sends every remaining call each round and keeps for the next round only those not made, whether
// they failed or never answered; e.g. with 20 messages and 3 failing in round one, round two sends
// those 3. It stops after kPreparationRounds rounds, or when a round's 30 seconds pass before
// every call has an outcome, then reports how many are still missing with that round's failures.
bool SoakSequence::makeAll(const QString& what, std::vector<PreparationCall> calls)
{
    LocalServiceSession& s = *session_;
    // Shared: an answer may come after its round gave up waiting.
    auto failures = std::make_shared<QStringList>();
    for (int round = 0; round < kPreparationRounds && !calls.empty(); ++round) {
        // Fresh per round, and shared: a late answer from an earlier round marks that round's
        // vector, not this one.
        auto made = std::make_shared<std::vector<bool>>(calls.size(), false);
        auto failed = std::make_shared<std::size_t>(0);
        failures->clear();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            auto action = std::make_shared<ViewAlertAction>(s.screen, [failed, failures](const NetworkError& error) {
                ++*failed;
                *failures << error.description();
            });
            calls[i](s.failureHandlers().make(s.screen, action), [made, i] { (*made)[i] = true; });
        }
        // A call has an outcome once made or failed; failures are only counted, not tied to an
        // index.
        const auto outcomes = [&] { return std::size_t(std::ranges::count(*made, true)) + *failed; };
        if (!waitUntil([&] { return outcomes() == calls.size(); }, std::chrono::seconds(30)))
            break;
        std::vector<PreparationCall> missing;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (!(*made)[i])
                missing.push_back(std::move(calls[i]));
        }
        calls = std::move(missing);
    }
    if (!calls.empty()) {
        report_.violations << QStringLiteral("%1 could not be made: %2 missing, the last round's failures: %3")
                                  .arg(what)
                                  .arg(calls.size())
                                  .arg(failures->join(QStringLiteral("; ")));
        return false;
    }
    return true;
}

// Stores the new holder's id; registerAgainWhenForgotten calls this again, overwriting holder_.
bool SoakSequence::registerDevice()
{
    LocalServiceSession& s = *session_;
    return makeAll(QStringLiteral("the registration"),
                   { [this, &s](const Handler& handler, const std::function<void()>& made) {
                       s.registerDevice(handler, [this, made](const APIAccountHolder& holder) {
                           holder_ = holder.user.id;
                           made();
                       });
                   } });
}

// Runs before each batch, registering again when the stored identity holds no uid.
void SoakSequence::registerAgainWhenForgotten()
{
    // As the topics screen does the next time the library is shown.
    if (!session_->identity.load(UserDeviceData::uid))
        registerDevice();
}

// Everything planned for one batch, plus the requests the service saw during it.
struct SoakSequence::Batch {
    int index = 0;
    QStringList plan;
    /// Whether anything could make a call fail: a fault, an expiry, a missing or stale token.
    bool faulted = false;
    bool expireMidway = false;
    // The session's close count at the start, so closed() tells whether a logout happened during
    // this batch alone.
    int closesBefore = 0;
    std::vector<std::shared_ptr<CallState>> calls;
    std::vector<SeenRequest> seen;

    /// Whether the library was closed by a logout during the batch.
    bool closed(const LocalServiceSession& session) const { return session.closes > closesBefore; }
};

// Faults are cleared and recorded requests drained first, so earlier batches leave neither behind.
// Planning draws from the generator in a fixed order, keeping a seed's plan repeatable, and calls
// go out only once the faults are in place. A batch that does not settle within 60 seconds is
// reported and left unchecked.
void SoakSequence::runBatch(int index)
{
    registerAgainWhenForgotten();
    Batch batch;
    batch.index = index;
    batch.closesBefore = session_->closes;
    session_->control().clearFaults();
    session_->control().takeSeenRequests();

    planSession(batch);
    planCalls(batch);
    planFaults(batch);
    report_.plan << QStringLiteral("batch %1: ").arg(index) + batch.plan.join(QStringLiteral("; "));
    issue(batch);

    LocalServiceSession& s = *session_;
    // Nothing is under way once no call is left in the pipeline, no renewal runs and the service is idle.
    const bool settled = waitUntil(
        [&] { return s.requests.count() == 0 && !s.renewal.running() && s.control().idle(); }, std::chrono::seconds(60));
    if (!settled) {
        report_.violations << QStringLiteral("batch %1 did not settle").arg(index);
        return;
    }
    // Taken only after settling, so late retries and renewals are included.
    batch.seen = s.control().takeSeenRequests();
    if (verbose_) {
        for (const SeenRequest& request : batch.seen)
            report_.plan << QStringLiteral("  seen %1 %2 -> %3%4%5")
                                .arg(request.method, request.target.left(60))
                                .arg(request.status)
                                .arg(request.handled ? " handled" : "")
                                .arg(request.answered ? "" : " faulted");
    }
    for (const auto& state : batch.calls)
        checkCall(batch, *state);
    checkRenewals(batch);
    checkSession(batch);
}

// faulted starts true when the stored access token is absent or the service no longer accepts it,
// since the first call will then meet a 401.
void SoakSequence::planSession(Batch& batch)
{
    LocalServiceSession& s = *session_;
    // A batch may start with the session an earlier one left unrenewed.
    const auto access = s.tokens.load(Token::access);
    batch.faulted = !access || !s.control().acceptsAccessToken(access->value);
    if (chance(0.15)) {
        if (const auto refresh = s.tokens.load(Token::refresh))
            s.tokens.remove(*refresh, Token::refresh);
        batch.plan << QStringLiteral("no refresh token");
        batch.faulted = true;
    }
    if (chance(0.3)) {
        s.control().expireAccessTokens();
        batch.plan << QStringLiteral("tokens expired");
        batch.faulted = true;
    }
    // Drawn here; issue acts on it when the first call ends.
    batch.expireMidway = chance(0.25);
    if (batch.expireMidway) {
        batch.plan << QStringLiteral("tokens expire after the first answer");
        batch.faulted = true;
    }
}

// Draws 2 to 7 operations with repetition, and a second rename is skipped, so a batch may hold
// fewer. The first draw is always kept, so calls is never empty. Markers use the draw index, e.g.
// seed 42, batch 1, draw 3 gives soak_42_1_3, so skipped draws leave gaps but no repeats.
void SoakSequence::planCalls(Batch& batch)
{
    const auto& operations = soakOperations();
    bool renamed = false;
    const int count = between(2, 7);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const SoakOperation* operation = &operations[std::size_t(between(0, int(operations.size()) - 1))];
        // Two renames at once would race for the holder's one nickname.
        if (QLatin1String(operation->name) == QLatin1String("rename the holder")) {
            if (renamed)
                continue;
            renamed = true;
        }
        auto state = std::make_shared<CallState>();
        state->operation = operation;
        // nextMessage_ runs on across batches, so consecutive calls take consecutive pool messages
        // and wrap after 15.
        state->call = SoakCall { QStringLiteral("soak_%1_%2_%3").arg(seed_).arg(batch.index).arg(i), holder_, topic_,
                                 otherTopic_, messages_[nextMessage_++ % messages_.size()] };
        batch.calls.push_back(state);
        names << QString::fromLatin1(operation->name);
    }
    batch.plan << QStringLiteral("calls: ") + names.join(QStringLiteral(", "));
}

// Faults go on the service before any call is issued, and each one marks the batch faulted.
void SoakSequence::planFaults(Batch& batch)
{
    // A renewal that fails whole: the refresh refused, then the restore it falls back on broken.
    if (chance(0.15)) {
        injectFault(batch, QStringLiteral("POST"), kRefreshPath, Fault::withStatus(401));
        injectFault(batch, QStringLiteral("POST"), kRestorePath, drawFault());
    }
    // Each of 0 to 3 faults lands on a renewal endpoint with chance 0.3, else on the method and
    // path pattern of a call drawn from this batch.
    const int faults = between(0, 3);
    for (int i = 0; i < faults; ++i) {
        if (chance(0.3)) {
            injectFault(batch, QStringLiteral("POST"), chance(0.5) ? kRefreshPath : kRestorePath, drawFault());
            continue;
        }
        const SoakOperation& target = *batch.calls[std::size_t(between(0, int(batch.calls.size()) - 1))]->operation;
        injectFault(batch, QString::fromLatin1(target.method), QString::fromLatin1(target.pathPattern), drawFault());
    }
}

// A weighted pick. With weights 4, 1, 2, 2, 1, 1, 1, 2, 1 the total is 15 and pick runs from 0 to
// 14; weights are subtracted in order until the result goes negative. E.g. pick 5 becomes 1 after
// the 401, 0 after the 403 and -2 at the 500, which is chosen.
Fault SoakSequence::drawFault()
{
    int totalWeight = 0;
    for (const FaultChoice& choice : faultChoices())
        totalWeight += choice.weight;
    int pick = between(0, totalWeight - 1);
    const FaultChoice* choice = &faultChoices().front();
    for (const FaultChoice& candidate : faultChoices()) {
        choice = &candidate;
        if ((pick -= candidate.weight) < 0)
            break;
    }
    // Only the drop and hold makers draw from the generator, so the number of draws depends on the
    // fault chosen.
    return choice->make(random_);
}

void SoakSequence::injectFault(Batch& batch, const QString& method, const QString& path, const Fault& fault)
{
    // The fault hits the next one or two matching requests, as drawn here.
    const int times = between(1, 2);
    session_->control().failNext(method, path, times, fault);
    batch.plan << QStringLiteral("%1 %2: %3 x%4").arg(method, path, describe(fault)).arg(times);
    batch.faulted = true;
}

// Sends every planned call at once, each with its own failure handler wrapped to count renewals.
void SoakSequence::issue(Batch& batch)
{
    LocalServiceSession& s = *session_;
    // Shared by the calls' callbacks, which the batch outlives: nothing is under way once it is checked.
    auto midwayPending = std::make_shared<bool>(batch.expireMidway);
    // std::exchange makes the expiry happen once, at the first outcome of any call, completion or
    // failure.
    auto ended = [midwayPending, &service = s.control()](CallState& state) {
        state.ended();
        if (std::exchange(*midwayPending, false))
            service.expireAccessTokens();
    };
    for (const auto& state : batch.calls) {
        // Callbacks hold the state weakly, so an answer arriving after the batch is gone does
        // nothing instead of touching freed state.
        std::weak_ptr<CallState> weak = state;
        auto action = std::make_shared<ViewAlertAction>(s.screen, [weak, ended](const NetworkError& error) {
            if (auto call = weak.lock()) {
                call->failures.push_back(error.kind());
                ended(*call);
            }
        });
        auto inner = s.failureHandlers().make(s.screen, action);
        auto handler = std::make_shared<CountingFailureHandler>(inner, state->renewals);
        // Started just before sending, so endedAfterMs measures from the send to the first
        // outcome.
        state->clock.start();
        state->operation->send(s, state->call, handler, [weak, ended](QString mismatch) {
            if (auto call = weak.lock()) {
                ++call->completions;
                if (call->mismatch.isEmpty())
                    call->mismatch = mismatch;
                ended(*call);
            }
        });
    }
}

void SoakSequence::violation(const Batch& batch, const QString& text)
{
    report_.violations << QStringLiteral("batch %1: ").arg(batch.index) + text;
}

// Every check adds to the report instead of stopping the rest; reads end after the outcome checks,
// since they have neither trace nor written counter.
void SoakSequence::checkCall(const Batch& batch, const CallState& state)
{
    const QString name = state.name();
    const bool closed = batch.closed(*session_);
    // More than one outcome, e.g. a completion after a failure, is reported whether or not faults
    // were planned.
    if (state.outcomes() > 1)
        violation(batch, name + QStringLiteral(": completed %1 times and failed %2 times")
                                    .arg(state.completions)
                                    .arg(state.failures.size()));
    // A logout may drop calls under way, so a call with no outcome is accepted then.
    if (state.outcomes() == 0 && !closed)
        violation(batch, name + QStringLiteral(": neither completed nor failed"));
    if (!state.mismatch.isEmpty())
        violation(batch, name + QStringLiteral(": received ") + state.mismatch);
    if (*state.renewals > 1)
        violation(batch, name + QStringLiteral(": renewed the session %1 times").arg(*state.renewals));
    // Without any fault, expiry or stale token, each call must complete exactly once.
    if (!batch.faulted && state.completions != 1)
        violation(batch, name + QStringLiteral(": failed without a fault"));

    const SoakOperation& operation = *state.operation;
    if (operation.effect == SoakOperation::Effect::read)
        return;
    // The trace picks the call's requests out of all seen ones, by body or by target.
    const QByteArray trace = operation.trace ? operation.trace(state.call) : state.call.marker.toUtf8();
    std::vector<const SeenRequest*> attempts;
    for (const SeenRequest& request : batch.seen) {
        if (request.body.contains(trace) || request.target.toUtf8().contains(trace))
            attempts.push_back(&request);
    }
    // Once, and once more after a renewal; the transport may repeat only idempotent methods.
    if (attempts.size() > 2 && QLatin1String(operation.method) == QLatin1String("POST")) {
        QStringList answers;
        for (const SeenRequest* attempt : attempts)
            answers << QStringLiteral("%1%2%3")
                           .arg(attempt->status)
                           .arg(attempt->handled ? " handled" : "")
                           .arg(attempt->answered ? "" : " faulted");
        violation(batch, name + QStringLiteral(": reached the service %1 times (%2)")
                                    .arg(attempts.size())
                                    .arg(answers.join(QStringLiteral(", "))));
    }
    // handled means some attempt was handled with a success status; delivered means such an
    // attempt also reached the client, not replaced by a fault.
    const bool handled = std::any_of(attempts.begin(), attempts.end(), [](auto* r) { return succeeded(*r); });
    const bool delivered
        = std::any_of(attempts.begin(), attempts.end(), [](auto* r) { return succeeded(*r) && r->answered; });
    const qint64 written = operation.written(session_->control(), state.call);
    // Only creations can be written twice; a set reads as 0 or 1.
    if (operation.effect == SoakOperation::Effect::create && written > 1)
        violation(batch, name + QStringLiteral(": written %1 times").arg(written));
    if (state.completions > 0 && written != 1)
        violation(batch, name + QStringLiteral(": told it succeeded, but written %1 times").arg(written));
    if (!handled && written != 0)
        violation(batch, name + QStringLiteral(": written though the service never handled it"));
    // A client that gave up waiting cannot know; any sooner failure lost a success.
    const bool gaveUp = state.endedAfterMs >= kClientTimeout.count();
    // endedAfterMs is -1 when the call had no outcome, so gaveUp is false then; a lost success
    // counts only when the client ended before its timeout and no logout closed the library.
    if (delivered && state.completions == 0 && !gaveUp && !closed)
        violation(batch, name + QStringLiteral(": the service answered success, the client was not told"));
    // A rename the service handled without the client hearing of it leaves the stored nickname
    // stale; the flag lets checkSession accept that for the rest of the run.
    if (QLatin1String(operation.name) == QLatin1String("rename the holder") && handled && state.completions == 0)
        renameUnknown_ = true;
}

// Counts renewal requests apart from the 401s of all other requests; e.g. two 401s allow up to
// four refresh or restore calls, and a fifth is reported. Any 401 or renewal in a batch with
// nothing planned to cause one is reported too.
void SoakSequence::checkRenewals(const Batch& batch)
{
    int unauthorized = 0;
    int sessionCalls = 0;
    for (const SeenRequest& request : batch.seen) {
        if (isSessionCall(request))
            ++sessionCalls;
        else if (request.status == 401)
            ++unauthorized;
    }
    // Each 401 starts at most one renewal: a refresh, and a restore when the refresh is refused.
    if (sessionCalls > 2 * unauthorized)
        violation(batch, QStringLiteral("%1 refresh or restore calls for %2 refusals with 401")
                             .arg(sessionCalls)
                             .arg(unauthorized));
    if (!batch.faulted && (unauthorized > 0 || sessionCalls > 0))
        violation(batch, QStringLiteral("401 or renewals without an expiry or a fault"));
}

void SoakSequence::checkSession(const Batch& batch)
{
    LocalServiceSession& s = *session_;
    devservice::ServiceControl& service = s.control();

    // The device id and whichever tokens are stored now; tokens replaced earlier in the batch are
    // not searched.
    QStringList secrets { LocalServiceSession::kDeviceId };
    for (Token token : { Token::access, Token::refresh }) {
        if (const auto stored = s.tokens.load(token))
            secrets << stored->value;
    }
    for (const QString& line : console_->lines()) {
        for (const QString& secret : secrets) {
            if (line.contains(secret))
                violation(batch, QStringLiteral("a secret on the console: ") + line.left(40));
        }
    }

    // The keychain and the account holder name one account.
    const std::optional<qint64> holder = s.cache.accountHolderId();
    // A missing cached holder compares unequal and is shown as -1.
    if (holder != holder_)
        violation(batch, QStringLiteral("the account holder is %1, not %2").arg(holder.value_or(-1)).arg(holder_));
    // A token the service has dropped since is stale, not foreign: the next 401 renews it.
    const auto foreign = [&holder](std::optional<qint64> owner) { return owner && owner != holder; };
    // An owner of nullopt means the service no longer knows the token, which is accepted.
    if (const auto access = s.tokens.load(Token::access); access && foreign(service.accessTokenOwner(access->value)))
        violation(batch, QStringLiteral("the stored access token is another account's"));
    if (const auto refresh = s.tokens.load(Token::refresh);
        refresh && foreign(service.refreshTokenOwner(refresh->value)))
        violation(batch, QStringLiteral("the stored refresh token is another account's"));
    // Without a stored uid there is nothing to compare.
    if (const auto uid = s.identity.load(UserDeviceData::uid)) {
        const auto owner = service.userWithNickname(uid->value);
        // A rename the client never heard of leaves the old nickname, which then names nobody.
        if (owner != holder && !(renameUnknown_ && !owner))
            violation(batch, QStringLiteral("the stored nickname is another account's"));
    }
}

} // namespace vimble::test
