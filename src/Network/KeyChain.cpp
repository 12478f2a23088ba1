/*
 * Wraps a KeychainAccess with byte items addressed by key, and text items stored as a one-member
 * JSON object. Reads report absent, unreadable or the value; writes report the access layer's
 * status code. Unlocking goes through the access layer, and once it answers readable, the values
 * held in memory are written out on the scheduler's thread before the caller hears the answer.
 */
#include "Network/KeyChain.h"

#include "Platform/Foundation/Console.h"

#include "Common/AppConstants.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Keychain/KeychainAccess.h"
#include "Platform/Keychain/SecretServiceKeychainBackend.h"
#include "Platform/Keychain/WalletKeychainBackend.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace vimble {

KeyChain::KeyChain(KeychainAccess& access, Scheduler* scheduler)
    : access_(access)
    , scheduler_(scheduler)
{
}

KeyChain& KeyChain::shared()
{
    // Built once, on first use: the KDE wallet backend in a wallet session, else the Secret
    // Service, both under the bundle identifier; neither object is ever deleted.
    static KeychainAccess* access = [] {
        const QString service = AppConstants::bundleIdentifier();
        std::unique_ptr<KeychainBackend> backend;
        if (WalletKeychainBackend::isWalletSession())
            backend = std::make_unique<WalletKeychainBackend>(service);
        else
            backend = std::make_unique<SecretServiceKeychainBackend>(service);
        return new KeychainAccess(std::move(backend));
    }();
    static KeyChain* keyChain = new KeyChain(*access);
    return *keyChain;
}

qint32 KeyChain::save(const QString& key, const QByteArray& data)
{
    return access_.save(key, data);
}

KeychainRead<QByteArray> KeyChain::load(const QString& key)
{
    return access_.load(key);
}

qint32 KeyChain::remove(const QString& key, const QByteArray& data)
{
    Q_UNUSED(data)
    return access_.remove(key);
}

void KeyChain::unlock(std::function<void(bool readable)> done)
{
    Scheduler* scheduler = scheduler_ ? scheduler_ : &Scheduler::main();
    // The callback holds only a weak reference to this object's access slot, so an answer that
    // arrives after the KeyChain is destroyed skips the kept-value write but still reaches done.
    access_.unlock([scheduler, access = std::weak_ptr<KeychainAccess*>(self_), done = std::move(done)](bool readable) {
        scheduler->post([access, done, readable] {
            // Written here, not on the keychain's own thread, which cannot wait for itself; and
            // before the answer reaches anyone who would read them.
            if (const auto alive = access.lock(); alive && readable)
                (*alive)->writeKept();
            done(readable);
        });
    });
}

bool KeyChain::holdsKept() const
{
    return access_.holdsKept();
}

QByteArray KeyChain::encodeValue(const QString& value)
{
    return QJsonDocument(QJsonObject { { QStringLiteral("value"), value } }).toJson(QJsonDocument::Compact);
}

std::optional<QString> KeyChain::decodeValue(const QByteArray& data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    const QJsonValue value = document.object().value(QStringLiteral("value"));
    // Anything but an object whose value member is a string, such as malformed bytes or a number,
    // decodes as none.
    if (!document.isObject() || !value.isString())
        return std::nullopt;
    return value.toString();
}

bool KeyChain::saveValue(const QString& key, const QString& value)
{
    return save(key, encodeValue(value)) == KeychainStatus::success;
}

qint32 KeyChain::keepValue(const QString& key, const QString& value)
{
    return access_.keep(key, encodeValue(value));
}

KeychainRead<QString> KeyChain::loadValue(const QString& key)
{
    const KeychainRead<QByteArray> data = load(key);
    if (data.isAbsent())
        return KeychainRead<QString>::absent();
    if (data.isUnreadable())
        return KeychainRead<QString>::unreadable(data.status());
    const std::optional<QString> value = decodeValue(*data);
    // Present bytes that fail to decode are reported absent, while an unreadable item keeps its
    // status.
    return value ? KeychainRead<QString>(*value) : KeychainRead<QString>::absent();
}

void KeyChain::removeValue(const QString& key, const QString& value)
{
    consolePrint(QString::number(remove(key, encodeValue(value))));
}

} // namespace vimble
