#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace vimble::test {

/// The test session's own keyring (scripts/with-keyring), locked and opened as a person's is:
/// locked over the Secret Service's own call, opened with its password through gnome-keyring's
/// D-Bus interface, without a prompt.
class TestKeyring {
public:
    /// Whether a D-Bus session with a Secret Service and the keyring's password is here.
    static bool isThere();
    /// The collection new items go to.
    static QString defaultCollection();
    static bool lock();
    static bool unlock();
    static bool isLocked();
    /// Opens the keyring when it is locked; whether it is open now.
    static bool reopen() { return !isLocked() || unlock(); }
    /// The password scripts/with-keyring gave the keyring.
    static QString password();

    /// One item as the Secret Service keeps it.
    struct Item {
        QMap<QString, QString> attributes;
        QString label;
        QByteArray secret;
    };
    /// The unlocked items whose attributes hold `match`, read past every cache of the library.
    static QList<Item> items(const QMap<QString, QString>& match);
};

} // namespace vimble::test
