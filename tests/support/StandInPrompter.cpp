/*
 * Stands in for gnome-keyring's system prompter as a virtual D-Bus object on a private session-bus
 * connection, served on a thread of its own. BeginPrompting opens a gcr secret exchange for the
 * caller and sends PromptReady with the exchange's opening. PerformPrompt feeds that exchange,
 * counts password prompts, and either answers at once or holds the caller until the test answers.
 * StopPrompting forgets the caller and sends PromptDone. A mutex guards the per-caller exchanges
 * and the held caller, which both threads touch; the answer, count and waiting flag are atomics
 * the test reads without it.
 */
#include "support/StandInPrompter.h"

#include "support/TestKeyring.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QLibrary>
#include <QThread>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>

namespace vimble::test {

namespace {

const QString kPrompterName = QStringLiteral("org.gnome.keyring.SystemPrompter");
const QString kPrompterPath = QStringLiteral("/org/gnome/keyring/Prompter");
// The interface on the caller's own object that receives PromptReady and PromptDone.
const QString kCallbackInterface = QStringLiteral("org.gnome.keyring.internal.Prompter.Callback");

} // namespace

// Named, since the prompter's service class holds it.
namespace prompter {

/// The secret exchange the prompter protocol carries a password in, from the gcr library that
/// gnome-keyring itself uses for it.
class SecretExchange {
public:
    SecretExchange()
    {
        // Name plus major version 1 makes QLibrary look for the runtime file libgcr-base-3.so.1,
        // so no development symlink is needed.
        library_.setFileNameAndVersion(QStringLiteral("gcr-base-3"), 1);
        // Without the library every pointer stays null and isValid reports false.
        if (!library_.load())
            return;
        new_ = reinterpret_cast<New>(library_.resolve("gcr_secret_exchange_new"));
        begin_ = reinterpret_cast<Begin>(library_.resolve("gcr_secret_exchange_begin"));
        receive_ = reinterpret_cast<Receive>(library_.resolve("gcr_secret_exchange_receive"));
        send_ = reinterpret_cast<Send>(library_.resolve("gcr_secret_exchange_send"));
        // The GLib functions are looked up through the gcr library's handle, which also reaches
        // the symbols of the libraries it links.
        free_ = reinterpret_cast<Free>(library_.resolve("g_free"));
        unref_ = reinterpret_cast<Free>(library_.resolve("g_object_unref"));
        // The exchange is created only when all six symbols resolved, so the other methods can
        // call the pointers unchecked once isValid holds.
        if (new_ && begin_ && receive_ && send_ && free_ && unref_)
            exchange_ = new_(nullptr);
    }
    ~SecretExchange()
    {
        // A failed load leaves both the exchange and unref_ null, so this check guards both.
        if (exchange_)
            unref_(exchange_);
    }

    bool isValid() const { return exchange_; }
    // The opening string sent with the first PromptReady. Callers must check isValid first,
    // because the exchange is used unchecked.
    QString begin() { return take(begin_(exchange_)); }
    // Takes the caller's side of the exchange from PerformPrompt's last argument; false means it
    // was rejected.
    bool receive(const QString& theirs) { return receive_(exchange_, theirs.toUtf8().constData()); }
    /// The exchange's answer, with `secret` in it when there is one.
    QString send(const QByteArray* secret)
    {
        // With no secret, a null pointer goes in; otherwise the password's bytes and their length
        // go in, so no terminating null byte is needed.
        return take(send_(exchange_, secret ? secret->constData() : nullptr, secret ? secret->size() : -1));
    }

private:
    using New = void* (*)(const char*);
    using Begin = char* (*)(void*);
    using Receive = int (*)(void*, const char*);
    using Send = char* (*)(void*, const char*, qsizetype);
    using Free = void (*)(void*);

    // Copies a GLib-allocated string into a QString, then frees it with g_free, so callers get an
    // owned value.
    QString take(char* text)
    {
        const QString result = QString::fromUtf8(text);
        free_(text);
        return result;
    }

    QLibrary library_;
    New new_ = nullptr;
    Begin begin_ = nullptr;
    Receive receive_ = nullptr;
    Send send_ = nullptr;
    Free free_ = nullptr;
    Free unref_ = nullptr;
    void* exchange_ = nullptr;
};

} // namespace prompter

using prompter::SecretExchange;

// Serves the prompter object itself; once start has moved it, its bus callbacks run on `thread`.
class StandInPrompter::Service final : public QDBusVirtualObject {
public:
    explicit Service(Answer answer)
        : answer_(answer)
    {
    }

    // Read on the bus thread for each prompt and set from the test thread, hence atomic.
    std::atomic<Answer> answer_;
    // Counts only PerformPrompt calls whose type is password.
    std::atomic<int> prompts { 0 };
    std::atomic<bool> waiting { false };
    // Written on the bus thread during start and read by the test after the blocking call has
    // returned.
    bool active = false;
    QThread thread;

    /// Takes the name on a connection of its own, whose calls reach it on the prompter's thread.
    bool start()
    {
        // Moving the object first makes the queued lambda, and every later bus callback, run on
        // the prompter's thread.
        moveToThread(&thread);
        thread.start();
        // BlockingQueuedConnection makes start wait until the name is taken or refused, so its
        // result is final when it returns.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // A named private connection, rather than the shared session bus, so its messages
                // are dispatched on this thread.
                QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName());
                // DontQueueService with no replacement fails at once when another process holds
                // the name, rather than waiting in line for it.
                active = bus.isConnected() && bus.registerVirtualObject(kPrompterPath, this)
                    && bus.interface()->registerService(kPrompterName, QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement)
                           .value()
                    == QDBusConnectionInterface::ServiceRegistered;
            },
            Qt::BlockingQueuedConnection);
        return active;
    }

    void stop()
    {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Reopens the connection by its name so it can be torn down on the thread that
                // owns it.
                QDBusConnection bus(connectionName());
                bus.interface()->unregisterService(kPrompterName);
                bus.unregisterObject(kPrompterPath);
                QDBusConnection::disconnectFromBus(connectionName());
                // Hands the object back to the main thread before its thread quits, so it is not
                // destroyed while it belongs to a stopped thread.
                moveToThread(QCoreApplication::instance()->thread());
            },
            Qt::BlockingQueuedConnection);
        // Ends the event loop and waits for it, after which no handleMessage can run.
        thread.quit();
        thread.wait();
    }

    /// Answers the prompt that waits.
    void answerWaiting(Answer answer)
    {
        std::lock_guard lock(mutex_);
        // Does nothing when no caller is held, for instance after StopPrompting has cleared it.
        if (held_)
            respond(*held_, answer);
        held_.reset();
        waiting = false;
    }

    // Describes the three methods for introspection only; handleMessage does the dispatching
    // itself, by member name.
    QString introspect(const QString&) const override
    {
        return QStringLiteral(
            "<interface name=\"org.gnome.keyring.internal.Prompter\">"
            "<method name=\"BeginPrompting\"><arg name=\"callback\" type=\"o\" direction=\"in\"/></method>"
            "<method name=\"PerformPrompt\"><arg name=\"callback\" type=\"o\" direction=\"in\"/>"
            "<arg name=\"type\" type=\"s\" direction=\"in\"/><arg name=\"properties\" type=\"a{sv}\" direction=\"in\"/>"
            "<arg name=\"exchange\" type=\"s\" direction=\"in\"/></method>"
            "<method name=\"StopPrompting\"><arg name=\"callback\" type=\"o\" direction=\"in\"/></method>"
            "</interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QVariantList arguments = message.arguments();
        // Every method takes the caller's callback path first, so a call without arguments is left
        // unhandled.
        if (message.type() != QDBusMessage::MethodCallMessage || arguments.isEmpty())
            return false;
        // Keys a prompt by the sender's bus name plus its callback path, so two prompts from one
        // sender on different paths stay apart.
        const Caller caller { message.service(), qvariant_cast<QDBusObjectPath>(arguments.at(0)).path() };
        // The call's reply goes before the callbacks it leads to, as the real prompter sends them.
        connection.send(message.createReply());
        std::lock_guard lock(mutex_);
        const QString method = message.member();
        if (method == QStringLiteral("BeginPrompting")) {
            // Starts a fresh exchange, replacing any exchange left from an earlier prompt under
            // the same key.
            Prompt& prompt = prompts_[caller.key()];
            prompt.exchange = std::make_shared<SecretExchange>();
            // Ready to show a prompt: the exchange's opening goes first.
            call(caller, QStringLiteral("PromptReady"), { QString(), QVariantMap(), prompt.exchange->begin() });
        } else if (method == QStringLiteral("PerformPrompt") && arguments.size() == 4) {
            Prompt& prompt = prompts_[caller.key()];
            // A prompt with no exchange begun, or whose exchange rejects the caller's side, gets
            // no answer at all.
            if (!prompt.exchange || !prompt.exchange->receive(arguments.at(3).toString()))
                return true;
            // Confirm prompts are answered too, but they are not counted.
            if (arguments.at(1).toString() == QStringLiteral("password"))
                ++prompts;
            const Answer answer = answer_.load();
            // Only the latest held caller is kept for answerWaiting.
            if (answer == Answer::hold) {
                held_ = caller;
                waiting = true;
            } else {
                respond(caller, answer);
            }
        } else if (method == QStringLiteral("StopPrompting")) {
            // Forgets the caller's exchange, so a later answer for this caller finds nothing and
            // sends nothing.
            prompts_.erase(caller.key());
            // Clears the hold only when it belongs to this caller.
            if (held_ && held_->key() == caller.key()) {
                held_.reset();
                waiting = false;
            }
            call(caller, QStringLiteral("PromptDone"), {});
        }
        // Claims every method call with arguments, unknown ones included, each of which has
        // already been replied to.
        return true;
    }

private:
    struct Caller {
        QString service;
        QString path;
        QString key() const { return service + path; }
    };
    struct Prompt {
        std::shared_ptr<SecretExchange> exchange;
    };

    QString connectionName() const
    {
        // Made unique per instance from its address, so two prompters in one process use separate
        // connections.
        return QStringLiteral("stand-in-prompter-%1").arg(reinterpret_cast<quintptr>(this));
    }

    void call(const Caller& caller, const QString& method, const QVariantList& arguments)
    {
        QDBusMessage callback = QDBusMessage::createMethodCall(caller.service, caller.path, kCallbackInterface, method);
        callback.setArguments(arguments);
        // Asynchronous, so the bus thread does not wait for the caller's reply while it holds the
        // mutex.
        QDBusConnection(connectionName()).asyncCall(callback);
    }

    void respond(const Caller& caller, Answer answer)
    {
        // A caller that has stopped, or never began, gets nothing.
        auto found = prompts_.find(caller.key());
        if (found == prompts_.end() || !found->second.exchange)
            return;
        // The same environment password that TestKeyring::unlock sends.
        const QByteArray password = TestKeyring::password().toUtf8();
        // Unlock answers yes with the password inside the exchange; dismiss and hold both answer
        // no with an empty exchange.
        const bool unlock = answer == Answer::unlock;
        call(caller, QStringLiteral("PromptReady"),
             { unlock ? QStringLiteral("yes") : QStringLiteral("no"), QVariantMap(),
               found->second.exchange->send(unlock ? &password : nullptr) });
    }

    std::mutex mutex_;
    std::map<QString, Prompt> prompts_;
    std::optional<Caller> held_;
};

StandInPrompter::StandInPrompter(Answer answer)
    : service_(std::make_unique<Service>(answer))
{
    // Probes for the gcr library with a throwaway exchange; without it the service never starts
    // and isActive stays false.
    if (!SecretExchange().isValid())
        return;
    service_->start();
}

StandInPrompter::~StandInPrompter()
{
    // Only a started service has a running thread to stop.
    if (service_->thread.isRunning())
        service_->stop();
}

bool StandInPrompter::isActive() const
{
    return service_->active;
}

bool StandInPrompter::isReady() const
{
    // TestKeyring::reopen runs only once the name is held, because the && stops early.
    return isActive() && TestKeyring::reopen();
}

void StandInPrompter::setAnswer(Answer answer)
{
    // Applies to the next PerformPrompt; a prompt already held is answered by answer's own
    // argument.
    service_->answer_ = answer;
}

int StandInPrompter::prompts() const
{
    return service_->prompts.load();
}

bool StandInPrompter::isWaiting() const
{
    return service_->waiting.load();
}

void StandInPrompter::answer(Answer answer)
{
    // The given answer is used for the held prompt, whatever setAnswer last chose.
    service_->answerWaiting(answer);
}

} // namespace vimble::test

