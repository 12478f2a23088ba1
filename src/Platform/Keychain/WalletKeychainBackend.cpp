/*
 * Stores items in a KDE wallet through QtKeychain jobs that all run on one shared worker thread.
 * Write, read and remove each build their job in a lambda. runJob posts that lambda to the
 * worker's context object, where the job is created and started, and hands the waiting to the
 * worker's BoundedWait with the limit. The job's finished signal delivers a status mapped by
 * statusFor and, for reads, the bytes. The worker thread starts on first use and stops at
 * application quit, after which every call fails as not available.
 */
#include "Platform/Keychain/WalletKeychainBackend.h"

#include "Platform/Dispatch/ApplicationQuit.h"
#include "Platform/Keychain/BoundedWait.h"
#include "Platform/Keychain/SessionBusNames.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>

namespace vimble {

namespace {

// QtKeychain queues its jobs on an executor that lives on the thread of the first job, so every
// job of the process runs on this one thread.
class KeychainWorker {
public:
    static KeychainWorker& shared()
    {
        // Never destroyed; the thread stops when the application quits.
        static KeychainWorker* worker = new KeychainWorker();
        return *worker;
    }

    QObject* context() const { return context_; }
    // runJob uses this to refuse calls made on the worker thread itself.
    bool isCurrent() const { return QThread::currentThread() == thread_; }

    /// How callers wait for their jobs.
    BoundedWait calls;
    /// Set once the application quit; no job runs any more.
    std::atomic<bool> stopped { false };

private:
    KeychainWorker()
        : thread_(new QThread())
        , context_(new QObject())
    {
        thread_->setObjectName(QStringLiteral("Wallet"));
        // The context object lives on the worker thread, so lambdas queued to it with invokeMethod
        // run there.
        context_->moveToThread(thread_);
        thread_->start();
        // Capturing `this` holds up because the worker is never freed.
        ApplicationQuit::shared().add(ApplicationQuit::Stage::services, [this] { stop(); });
    }

    void stop()
    {
        // Set before the loop quits, so runJob turns new calls away instead of queuing jobs that
        // no loop will run.
        stopped = true;
        thread_->quit();
        // Waits at most two seconds; if the thread has not ended by then, quit goes on without it.
        thread_->wait(std::chrono::seconds(2));
    }

    QThread* thread_;
    QObject* context_;
};

// CouldNotDeleteEntry, OtherError and any value not listed here all fall through to ioError.
qint32 statusFor(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return KeychainStatus::success;
    case QKeychain::EntryNotFound:
        return KeychainStatus::itemNotFound;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return KeychainStatus::authFailed;
    case QKeychain::NoBackendAvailable:
        return KeychainStatus::notAvailable;
    case QKeychain::NotImplemented:
        return KeychainStatus::unimplemented;
    case QKeychain::CouldNotDeleteEntry:
    case QKeychain::OtherError:
        break;
    }
    return KeychainStatus::ioError;
}

// Runs the job that `makeJob` builds on the worker thread and waits for it.
template <class MakeJob>
KeychainLookup runJob(std::chrono::milliseconds limit, MakeJob makeJob)
{
    KeychainWorker& worker = KeychainWorker::shared();
    // A job queued from the worker thread could only run after this very call stops waiting, so
    // the call fails at once with param.
    if (worker.isCurrent())
        return { KeychainStatus::param, {} };
    if (worker.stopped.load())
        return { KeychainStatus::notAvailable, {} };
    // notAvailable with empty bytes is the result when the job does not deliver within the limit.
    return worker.calls.run<KeychainLookup>(
        limit, { KeychainStatus::notAvailable, {} }, [&worker, makeJob](std::function<void(KeychainLookup)> deliver) {
            QMetaObject::invokeMethod(
                worker.context(),
                [makeJob, deliver] {
                    QKeychain::Job* job = makeJob();
                    // The job frees itself once it has finished.
                    job->setAutoDelete(true);
                    // Without the insecure fallback, QtKeychain never keeps the item outside the
                    // wallet when the wallet cannot be used.
                    job->setInsecureFallback(false);
                    QObject::connect(job, &QKeychain::Job::finished, [deliver](QKeychain::Job* finished) {
                        // Only read jobs carry bytes; writes and deletes deliver an empty array.
                        const auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished);
                        deliver({ statusFor(finished->error()), read ? read->binaryData() : QByteArray() });
                    });
                    job->start();
                },
                Qt::QueuedConnection);
            return true;
        });
}

} // namespace

namespace {

const QStringList& walletNames()
{
    // The wallet daemon's names; if any one of them runs or can be started, the wallet counts as
    // there.
    static const QStringList names { QStringLiteral("org.kde.kwalletd6"), QStringLiteral("org.kde.kwalletd5"),
                                     QStringLiteral("org.kde.kwalletd") };
    return names;
}

} // namespace

WalletKeychainBackend::WalletKeychainBackend(QString service, std::chrono::milliseconds limit)
    : service_(std::move(service))
    , limit_(limit)
{
}

bool WalletKeychainBackend::isWalletSession()
{
    // QtKeychain's own choice: a KDE desktop's wallet before any Secret Service.
    const bool kde = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':')).contains(QStringLiteral("KDE"))
        || qEnvironmentVariable("DESKTOP_SESSION").startsWith(QStringLiteral("kde"))
        || qEnvironmentVariableIsSet("KDE_FULL_SESSION");
    return kde && sessionBusOffers(walletNames());
}

bool WalletKeychainBackend::isAvailable()
{
    // Unlike isWalletSession, this ignores the desktop; any reachable wallet counts.
    return sessionBusOffers(walletNames());
}

qint32 WalletKeychainBackend::write(const QString& account, const QByteArray& data)
{
    return runJob(limit_, [service = service_, account, data] {
               auto* job = new QKeychain::WritePasswordJob(service);
               job->setKey(account);
               job->setBinaryData(data);
               return job;
           })
        .status;
}

KeychainLookup WalletKeychainBackend::read(const QString& account)
{
    return runJob(limit_, [service = service_, account] {
        auto* job = new QKeychain::ReadPasswordJob(service);
        job->setKey(account);
        return job;
    });
}

qint32 WalletKeychainBackend::remove(const QString& account)
{
    // The wallet reports success for deleting nothing; callers are told there was nothing.
    const qint32 existing = read(account).status;
    if (existing != KeychainStatus::success)
        return existing;
    return runJob(limit_, [service = service_, account] {
               auto* job = new QKeychain::DeletePasswordJob(service);
               job->setKey(account);
               return job;
           })
        .status;
}

} // namespace vimble
