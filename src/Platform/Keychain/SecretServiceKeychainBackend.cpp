#include "Platform/Keychain/SecretServiceKeychainBackend.h"

// GLib names a structure member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include "Platform/Dispatch/ApplicationQuit.h"
#include "Platform/Keychain/BoundedWait.h"
#include "Platform/Keychain/SessionBusNames.h"

#include <QSemaphore>
#include <QSet>
#include <QThread>

#include <atomic>
#include <memory>

namespace vimble {

namespace {

const SecretSchema* itemSchema()
{
    // Matched without the schema's name, as QtKeychain matched its items.
    static const SecretSchema schema = {
        "org.qt.keychain",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {
            { "user", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { "server", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { "type", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING },
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &schema;
}

constexpr const char* kBase64 = "base64";

template <auto Free>
struct Release {
    template <class T>
    void operator()(T* pointer) const
    {
        if (pointer)
            Free(pointer);
    }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, Release<g_object_unref>>;
using GErrorPtr = std::unique_ptr<GError, Release<g_error_free>>;
using GHashTablePtr = std::unique_ptr<GHashTable, Release<g_hash_table_unref>>;
using SecretValuePtr = std::unique_ptr<SecretValue, Release<secret_value_unref>>;

/// Items of one search, released with it.
struct ItemList {
    GList* items = nullptr;
    ~ItemList() { g_list_free_full(items, g_object_unref); }
};

qint32 statusFor(const GError* error)
{
    if (!error)
        return KeychainStatus::success;
    if (error->domain == SECRET_ERROR) {
        switch (error->code) {
        case SECRET_ERROR_IS_LOCKED:
            return KeychainStatus::interactionNotAllowed;
        case SECRET_ERROR_NO_SUCH_OBJECT:
            return KeychainStatus::itemNotFound;
        default:
            return KeychainStatus::ioError;
        }
    }
    if (error->domain == G_DBUS_ERROR) {
        switch (error->code) {
        case G_DBUS_ERROR_ACCESS_DENIED:
        case G_DBUS_ERROR_AUTH_FAILED:
            return KeychainStatus::authFailed;
        case G_DBUS_ERROR_SERVICE_UNKNOWN:
        case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
        case G_DBUS_ERROR_NO_REPLY:
        case G_DBUS_ERROR_TIMEOUT:
        case G_DBUS_ERROR_TIMED_OUT:
        case G_DBUS_ERROR_SPAWN_FAILED:
        case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
        case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
            return KeychainStatus::notAvailable;
        default:
            break;
        }
    }
    return KeychainStatus::ioError;
}

// One thread runs a GLib main loop of its own, and every libsecret call of the process runs on it,
// so the proxies and a prompt's signals belong to a context that keeps turning, whatever the
// calling thread does meanwhile.
class SecretWorker final : public QThread {
public:
    static SecretWorker& shared()
    {
        // Never destroyed; the thread stops when the application quits.
        static SecretWorker* worker = [] {
            auto* made = new SecretWorker();
            made->start();
            made->ready_.acquire();
            ApplicationQuit::shared().add(ApplicationQuit::Stage::services, [made] { made->stop(); });
            return made;
        }();
        return *worker;
    }

    bool isCurrent() const { return QThread::currentThread() == this; }

    /// Runs `job` on the worker's loop; false once the worker has stopped.
    bool post(std::function<void()> job)
    {
        if (stopped.load())
            return false;
        g_main_context_invoke_full(
            context_, G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                (*static_cast<std::function<void()>*>(data))();
                return G_SOURCE_REMOVE;
            },
            new std::function<void()>(std::move(job)),
            [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
        return true;
    }

    /// This process's connection to the Secret Service, opened on first use; worker thread only.
    SecretService* service(GError** error)
    {
        if (!service_)
            service_ = secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION,
                                                nullptr, error);
        return service_;
    }
    /// Drops the connection after a failure of the bus, so the next call opens it anew.
    void forget(const GError* error)
    {
        if (service_ && error && error->domain != SECRET_ERROR) {
            g_object_unref(service_);
            service_ = nullptr;
        }
    }
    /// How callers wait for their jobs.
    BoundedWait calls;
    /// Set once the application quit; no job runs any more.
    std::atomic<bool> stopped { false };

protected:
    void run() override
    {
        g_main_context_push_thread_default(context_);
        ready_.release();
        g_main_loop_run(loop_);
        if (service_)
            g_object_unref(service_);
        service_ = nullptr;
        g_main_context_pop_thread_default(context_);
    }

private:
    SecretWorker()
        : context_(g_main_context_new())
        , loop_(g_main_loop_new(context_, FALSE))
    {
        setObjectName(QStringLiteral("Keychain"));
    }

    // A prompt still open is left to the keyring, which closes it once this process is gone; a
    // prompt cancelled from here would only end the same way, with a warning of libsecret's.
    void stop()
    {
        stopped = true;
        g_main_loop_quit(loop_);
        wait(std::chrono::seconds(2));
    }

    GMainContext* context_;
    GMainLoop* loop_;
    SecretService* service_ = nullptr;
    QSemaphore ready_;
};

/// Runs `job` with the service on the worker and waits for its result; `unavailable` when the
/// worker cannot run it in time.
template <class Result, class Job>
Result call(std::chrono::milliseconds limit, Result unavailable, Job job)
{
    SecretWorker& worker = SecretWorker::shared();
    if (worker.isCurrent())
        return unavailable;
    return worker.calls.run<Result>(limit, unavailable, [&worker, job, unavailable](std::function<void(Result)> deliver) {
        return worker.post([job, unavailable, deliver] {
            GError* raw = nullptr;
            SecretService* service = SecretWorker::shared().service(&raw);
            GErrorPtr error(raw);
            deliver(service ? job(service) : unavailable);
        });
    });
}

GHashTablePtr attributes(const QString& service, const QString* account)
{
    GHashTable* table = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free);
    g_hash_table_insert(table, g_strdup("server"), g_strdup(service.toUtf8().constData()));
    if (account)
        g_hash_table_insert(table, g_strdup("user"), g_strdup(account->toUtf8().constData()));
    return GHashTablePtr(table);
}

/// What a search without unlocking finds: the items readable now and the ones locked away.
struct Found {
    qint32 status = KeychainStatus::success;
    QList<SecretItem*> unlocked;
    QList<SecretItem*> locked;
    std::shared_ptr<ItemList> owner;
};

Found search(SecretService* service, GHashTable* match, bool loadSecrets)
{
    GError* raw = nullptr;
    const auto flags = SecretSearchFlags(SECRET_SEARCH_ALL | (loadSecrets ? SECRET_SEARCH_LOAD_SECRETS : 0));
    Found found;
    found.owner = std::make_shared<ItemList>();
    found.owner->items = secret_service_search_sync(service, itemSchema(), match, flags, nullptr, &raw);
    GErrorPtr error(raw);
    if (error) {
        SecretWorker::shared().forget(error.get());
        found.status = statusFor(error.get());
        return found;
    }
    for (GList* entry = found.owner->items; entry; entry = entry->next) {
        auto* item = static_cast<SecretItem*>(entry->data);
        (secret_item_get_locked(item) ? found.locked : found.unlocked).append(item);
    }
    return found;
}

/// Where new items go: the default collection, locked or not; none when there is none yet.
struct DefaultCollection {
    qint32 status = KeychainStatus::success;
    GObjectPtr<SecretCollection> collection;
    bool isLocked() const { return !collection || secret_collection_get_locked(collection.get()); }
};

DefaultCollection defaultCollection(SecretService* service)
{
    GError* raw = nullptr;
    // A new proxy each time, so its lock state is the service's now.
    DefaultCollection found { KeychainStatus::success,
                              GObjectPtr<SecretCollection>(secret_collection_for_alias_sync(
                                  service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &raw)) };
    GErrorPtr error(raw);
    if (error) {
        SecretWorker::shared().forget(error.get());
        found.status = statusFor(error.get());
    }
    return found;
}

QByteArray bytesOf(SecretItem* item)
{
    SecretValuePtr value(secret_item_get_secret(item));
    if (!value)
        return {};
    gsize length = 0;
    const gchar* data = secret_value_get(value.get(), &length);
    const QByteArray raw(data, qsizetype(length));
    GHashTablePtr itemAttributes(secret_item_get_attributes(item));
    const auto* type = static_cast<const gchar*>(g_hash_table_lookup(itemAttributes.get(), "type"));
    return g_strcmp0(type, kBase64) == 0 ? QByteArray::fromBase64(raw) : raw;
}

/// Locked items read as locked away; so does nothing at all while new items could not be stored,
/// since an item may be waiting behind the lock of a collection that opens later.
qint32 statusOfMissing(SecretService* service)
{
    const DefaultCollection collection = defaultCollection(service);
    if (collection.status != KeychainStatus::success)
        return collection.status;
    return collection.isLocked() ? KeychainStatus::interactionNotAllowed : KeychainStatus::itemNotFound;
}

} // namespace

SecretServiceKeychainBackend::SecretServiceKeychainBackend(QString service, std::chrono::milliseconds limit)
    : service_(std::move(service))
    , limit_(limit)
{
}

bool SecretServiceKeychainBackend::isAvailable()
{
    return sessionBusOffers({ QStringLiteral("org.freedesktop.secrets") });
}

KeychainLookup SecretServiceKeychainBackend::read(const QString& account)
{
    return call(limit_, KeychainLookup { KeychainStatus::notAvailable, {} },
                [service = service_, account](SecretService* secrets) -> KeychainLookup {
                    const GHashTablePtr match = attributes(service, &account);
                    const Found found = search(secrets, match.get(), true);
                    if (found.status != KeychainStatus::success)
                        return { found.status, {} };
                    if (!found.unlocked.isEmpty())
                        return { KeychainStatus::success, bytesOf(found.unlocked.first()) };
                    if (!found.locked.isEmpty())
                        return { KeychainStatus::interactionNotAllowed, {} };
                    return { statusOfMissing(secrets), {} };
                });
}

qint32 SecretServiceKeychainBackend::write(const QString& account, const QByteArray& data)
{
    return call(limit_, KeychainStatus::notAvailable, [service = service_, account, data](SecretService* secrets) {
        // Storing into a locked collection would raise a prompt of its own.
        const DefaultCollection collection = defaultCollection(secrets);
        if (collection.status != KeychainStatus::success)
            return collection.status;
        if (collection.isLocked())
            return KeychainStatus::interactionNotAllowed;

        const GHashTablePtr item = attributes(service, &account);
        g_hash_table_insert(item.get(), g_strdup("type"), g_strdup(kBase64));
        const QByteArray encoded = data.toBase64();
        SecretValuePtr value(secret_value_new(encoded.constData(), encoded.size(), "text/plain"));
        GError* raw = nullptr;
        secret_service_store_sync(secrets, itemSchema(), item.get(), SECRET_COLLECTION_DEFAULT,
                                  service.toUtf8().constData(), value.get(), nullptr, &raw);
        GErrorPtr error(raw);
        if (error) {
            SecretWorker::shared().forget(error.get());
            return statusFor(error.get());
        }
        // An item of the account in another form would be read instead of this one.
        const GHashTablePtr match = attributes(service, &account);
        const Found found = search(secrets, match.get(), false);
        for (SecretItem* other : found.unlocked) {
            GHashTablePtr otherAttributes(secret_item_get_attributes(other));
            if (g_strcmp0(static_cast<const gchar*>(g_hash_table_lookup(otherAttributes.get(), "type")), kBase64) != 0)
                secret_item_delete_sync(other, nullptr, nullptr);
        }
        return KeychainStatus::success;
    });
}

qint32 SecretServiceKeychainBackend::remove(const QString& account)
{
    return call(limit_, KeychainStatus::notAvailable, [service = service_, account](SecretService* secrets) {
        const GHashTablePtr match = attributes(service, &account);
        const Found found = search(secrets, match.get(), false);
        if (found.status != KeychainStatus::success)
            return found.status;
        if (found.unlocked.isEmpty() && found.locked.isEmpty())
            return statusOfMissing(secrets);
        for (SecretItem* item : found.unlocked) {
            GError* raw = nullptr;
            secret_item_delete_sync(item, nullptr, &raw);
            GErrorPtr error(raw);
            if (error && !g_error_matches(error.get(), SECRET_ERROR, SECRET_ERROR_NO_SUCH_OBJECT))
                return statusFor(error.get());
        }
        // An item behind a lock is still there.
        return found.locked.isEmpty() ? KeychainStatus::success : KeychainStatus::interactionNotAllowed;
    });
}

namespace {

/// What keeps the service's items locked away: a locked item of each collection that holds some,
/// and the default collection while it is locked. `readable` when there is nothing.
struct Locks {
    qint32 status = KeychainStatus::success;
    GList* objects = nullptr;
    bool defaultMissing = false;
    std::shared_ptr<ItemList> owner;
    DefaultCollection collection;

    Locks() = default;
    Locks(const Locks&) = delete;
    Locks& operator=(const Locks&) = delete;
    ~Locks() { g_list_free(objects); }

    bool readable() const { return status == KeychainStatus::success && !objects && !defaultMissing; }
};

void findLocks(SecretService* secrets, const QString& service, Locks& locks)
{
    const GHashTablePtr match = attributes(service, nullptr);
    const Found found = search(secrets, match.get(), false);
    locks.owner = found.owner;
    if (found.status != KeychainStatus::success) {
        locks.status = found.status;
        return;
    }
    QSet<QByteArray> collections;
    for (SecretItem* item : found.locked) {
        QByteArray path(g_dbus_proxy_get_object_path(G_DBUS_PROXY(item)));
        path.truncate(path.lastIndexOf('/'));
        if (!collections.contains(path)) {
            collections.insert(path);
            locks.objects = g_list_append(locks.objects, item);
        }
    }
    locks.collection = defaultCollection(secrets);
    if (locks.collection.status != KeychainStatus::success) {
        locks.status = locks.collection.status;
        return;
    }
    if (!locks.collection.collection) {
        locks.defaultMissing = true;
        return;
    }
    const QByteArray path(g_dbus_proxy_get_object_path(G_DBUS_PROXY(locks.collection.collection.get())));
    if (locks.collection.isLocked() && !collections.contains(path))
        locks.objects = g_list_append(locks.objects, locks.collection.collection.get());
}

struct Unlocking {
    QString service;
    std::function<void(bool)> done;

    /// Whether the items can be read now, whatever the prompt said: the person may have opened
    /// the keyring some other way meanwhile.
    void finish()
    {
        SecretWorker& worker = SecretWorker::shared();
        GError* raw = nullptr;
        SecretService* secrets = worker.stopped.load() ? nullptr : worker.service(&raw);
        g_clear_error(&raw);
        if (!secrets) {
            done(false);
            return;
        }
        Locks locks;
        findLocks(secrets, service, locks);
        done(locks.readable());
    }
};

} // namespace

void SecretServiceKeychainBackend::unlock(std::function<void(bool readable)> done)
{
    auto unlocking = std::make_shared<Unlocking>(Unlocking { service_, std::move(done) });
    const bool posted = SecretWorker::shared().post([unlocking] {
        SecretWorker& worker = SecretWorker::shared();
        GError* raw = nullptr;
        SecretService* secrets = worker.service(&raw);
        GErrorPtr error(raw);
        if (!secrets) {
            unlocking->done(false);
            return;
        }
        Locks locks;
        findLocks(secrets, unlocking->service, locks);
        if (locks.status != KeychainStatus::success || locks.readable()) {
            unlocking->done(locks.readable());
            return;
        }
        // The callbacks run on this thread's loop; each holds the request until it ends.
        auto* held = new std::shared_ptr<Unlocking>(unlocking);
        if (locks.defaultMissing) {
            secret_collection_create(
                secrets, "Login", SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_CREATE_NONE, nullptr,
                [](GObject*, GAsyncResult* result, gpointer data) {
                    std::unique_ptr<std::shared_ptr<Unlocking>> request(static_cast<std::shared_ptr<Unlocking>*>(data));
                    GObjectPtr<SecretCollection> created(secret_collection_create_finish(result, nullptr));
                    (*request)->finish();
                },
                held);
            return;
        }
        secret_service_unlock(
            secrets, locks.objects, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                std::unique_ptr<std::shared_ptr<Unlocking>> request(static_cast<std::shared_ptr<Unlocking>*>(data));
                GList* unlocked = nullptr;
                secret_service_unlock_finish(SECRET_SERVICE(source), result, &unlocked, nullptr);
                g_list_free_full(unlocked, g_object_unref);
                (*request)->finish();
            },
            held);
    });
    if (!posted)
        unlocking->done(false);
}

} // namespace vimble
