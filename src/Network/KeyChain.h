#pragma once

#include "Platform/Keychain/KeychainRead.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vimble {

class KeychainAccess;

/// The library's keychain items, addressed by their account (`key`) alone.
class KeyChain {
public:
    explicit KeyChain(KeychainAccess& access);

    /// The Secret Service items of this library (service = the bundle identifier).
    static KeyChain& shared();

    /// Replaces the item; the status of the add.
    qint32 save(const QString& key, const QByteArray& data);
    /// The item's bytes, or whether it is missing or cannot be read now.
    KeychainRead<QByteArray> load(const QString& key);
    /// Deletes the item; the status of the delete. `data` is the value the caller loaded just
    /// before; the item is found by its account alone.
    qint32 remove(const QString& key, const QByteArray& data);

    /// The text items every storage keeps: saved and loaded in their JSON form; a removal prints
    /// the keychain's status. A save tells whether the item now holds the value; bytes not in the
    /// JSON form load as absent.
    bool saveValue(const QString& key, const QString& value);
    KeychainRead<QString> loadValue(const QString& key);
    void removeValue(const QString& key, const QString& value);

    /// An item's bytes: a JSON object with one text member "value".
    static QByteArray encodeValue(const QString& value);
    /// The "value" text of an item's bytes; none when they are not that JSON form.
    static std::optional<QString> decodeValue(const QByteArray& data);

private:
    KeychainAccess& access_;
};

} // namespace vimble
