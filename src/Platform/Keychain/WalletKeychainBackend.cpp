#include "Platform/Keychain/WalletKeychainBackend.h"

#include "Platform/Dispatch/ApplicationQuit.h"
#include "Platform/Keychain/SessionBusNames.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>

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
    bool isCurrent() const { return QThread::currentThread() == thread_; }

    /// Jobs whose callers stopped waiting and that have not finished yet.
    std::atomic<int> abandoned { 0 };
    /// Set once the application quit; no job runs any more.
    std::atomic<bool> stopped { false };

private:
    KeychainWorker()
        : thread_(new QThread())
        , context_(new QObject())
    {
        thread_->setObjectName(QStringLiteral("Wallet"));
        context_->moveToThread(thread_);
        thread_->start();
        ApplicationQuit::shared().add(ApplicationQuit::Stage::services, [this] { stop(); });
    }

    void stop()
    {
        stopped = true;
        thread_->quit();
        thread_->wait(std::chrono::seconds(2));
    }

    QThread* thread_;
    QObject* context_;
};

struct Pending {
    QSemaphore done;
    QKeychain::Error error = QKeychain::OtherError;
    QByteArray data;
    // Whether the job finished, and whether its caller gave up on it first.
    std::mutex mutex;
    bool finished = false;
    bool abandoned = false;
};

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
    if (worker.isCurrent())
        return { KeychainStatus::param, {} };
    // A job that hangs would hold up every job queued behind it on the one worker.
    if (worker.abandoned.load() > 0 || worker.stopped.load())
        return { KeychainStatus::notAvailable, {} };
    auto pending = std::make_shared<Pending>();
    QMetaObject::invokeMethod(
        worker.context(),
        [pending, makeJob] {
            QKeychain::Job* job = makeJob();
            job->setAutoDelete(true);
            job->setInsecureFallback(false);
            QObject::connect(job, &QKeychain::Job::finished, [pending](QKeychain::Job* finished) {
                pending->error = finished->error();
                if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished))
                    pending->data = read->binaryData();
                {
                    std::lock_guard lock(pending->mutex);
                    pending->finished = true;
                    if (pending->abandoned)
                        --KeychainWorker::shared().abandoned;
                }
                pending->done.release();
            });
            job->start();
        },
        Qt::QueuedConnection);
    if (!pending->done.tryAcquire(1, int(limit.count()))) {
        std::lock_guard lock(pending->mutex);
        if (!pending->finished) {
            pending->abandoned = true;
            ++worker.abandoned;
            return { KeychainStatus::notAvailable, {} };
        }
    }
    return { statusFor(pending->error), pending->data };
}

} // namespace

namespace {

const QStringList& walletNames()
{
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
