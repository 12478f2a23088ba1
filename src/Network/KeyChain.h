#pragma once

#include "Network/KeychainUnlocking.h"
#include "Platform/Keychain/KeychainRead.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace vimble {

class KeychainAccess;
class Scheduler;

/// The library's keychain items, addressed by their account (`key`) alone.
class KeyChain final : public KeychainUnlocking {
public:
    /// Unlock answers reach the main thread through `scheduler`; the main loop when none.
    explicit KeyChain(KeychainAccess& access, Scheduler* scheduler = nullptr);

    /// This library's items (service = the bundle identifier) in the desktop's keyring: the
    /// Secret Service, or the KDE wallet where QtKeychain kept them on such a desktop.
    static KeyChain& shared();

    /// Replaces the item; the status of the add.
    qint32 save(const QString& key, const QByteArray& data);
    /// The item's bytes, or whether it is missing or cannot be read now.
    KeychainRead<QByteArray> load(const QString& key);
    /// Deletes the item; the status of the delete. `data` is the value the caller loaded just
    /// before; the item is found by its account alone.
    qint32 remove(const QString& key, const QByteArray& data);

    /// Answered readable, the values kept since the keychain refused them are stored first.
    void unlock(std::function<void(bool readable)> done) override;
    bool holdsKept() const override;

    /// The text items every storage keeps: saved and loaded in their JSON form; a removal prints
    /// the keychain's status. A save tells whether the item now holds the value; bytes not in the
    /// JSON form load as absent.
    bool saveValue(const QString& key, const QString& value);
    /// Saves the value, or keeps it in memory for this process while the keychain refuses it
    /// (`KeychainAccess::keep`); the status of the write.
    qint32 keepValue(const QString& key, const QString& value);
    KeychainRead<QString> loadValue(const QString& key);
    void removeValue(const QString& key, const QString& value);

    /// An item's bytes: a JSON object with one text member "value".
    static QByteArray encodeValue(const QString& value);
    /// The "value" text of an item's bytes; none when they are not that JSON form.
    static std::optional<QString> decodeValue(const QByteArray& data);

private:
    KeychainAccess& access_;
    Scheduler* scheduler_;
    // Unlock answers arrive later, and find this object gone in tests that made their own.
    std::shared_ptr<KeychainAccess*> self_ = std::make_shared<KeychainAccess*>(&access_);
};

} // namespace vimble
