#pragma once

#include "Platform/Keychain/KeychainBackend.h"

#include <QHash>

#include <mutex>

namespace vimble {

/// Items that live as long as the object; for tests and for a process without a Secret Service.
class InMemoryKeychainBackend final : public KeychainBackend {
public:
    qint32 write(const QString& account, const QByteArray& data) override;
    KeychainLookup read(const QString& account) override;
    qint32 remove(const QString& account) override;

    /// How many items are stored.
    qsizetype count() const;

private:
    mutable std::mutex mutex_;
    QHash<QString, QByteArray> items_;
};

} // namespace vimble
