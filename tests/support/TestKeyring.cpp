#include "support/TestKeyring.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>

namespace {

const QString kSecrets = QStringLiteral("org.freedesktop.secrets");
const QString kServicePath = QStringLiteral("/org/freedesktop/secrets");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");

// A secret as the Secret Service passes it: (session, parameters, value, content type).
struct Secret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

QDBusArgument& operator<<(QDBusArgument& argument, const Secret& secret)
{
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Secret& secret)
{
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(Secret)

namespace vimble::test {

namespace {

QDBusInterface service()
{
    return QDBusInterface(kSecrets, kServicePath, kServiceInterface, QDBusConnection::sessionBus());
}

} // namespace

QString TestKeyring::password()
{
    return qEnvironmentVariable("VIMBLE_TEST_KEYRING_PASSWORD");
}

bool TestKeyring::isThere()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && !password().isEmpty()
        && (bus.interface()->isServiceRegistered(kSecrets).value()
            || bus.interface()->activatableServiceNames().value().contains(kSecrets));
}

QString TestKeyring::defaultCollection()
{
    QDBusInterface secrets = service();
    const QDBusReply<QDBusObjectPath> alias = secrets.call(QStringLiteral("ReadAlias"), QStringLiteral("default"));
    return alias.isValid() ? alias.value().path() : QString();
}

bool TestKeyring::lock()
{
    QDBusInterface secrets = service();
    const QDBusMessage reply = secrets.call(
        QStringLiteral("Lock"), QVariant::fromValue(QList<QDBusObjectPath> { QDBusObjectPath(defaultCollection()) }));
    return reply.type() == QDBusMessage::ReplyMessage && isLocked();
}

bool TestKeyring::isLocked()
{
    QDBusInterface collection(kSecrets, defaultCollection(), QStringLiteral("org.freedesktop.Secret.Collection"),
                              QDBusConnection::sessionBus());
    return collection.property("Locked").toBool();
}

bool TestKeyring::unlock()
{
    qDBusRegisterMetaType<Secret>();
    QDBusInterface secrets = service();
    // The password travels in a plain session of this connection, as the interface expects.
    const QDBusMessage opened = secrets.call(QStringLiteral("OpenSession"), QStringLiteral("plain"),
                                             QVariant::fromValue(QDBusVariant(QString())));
    if (opened.type() != QDBusMessage::ReplyMessage || opened.arguments().size() < 2)
        return false;
    const auto session = qvariant_cast<QDBusObjectPath>(opened.arguments().at(1));
    QDBusInterface internal(kSecrets, kServicePath,
                            QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
                            QDBusConnection::sessionBus());
    const Secret master { session, {}, password().toUtf8(), QStringLiteral("text/plain") };
    const QDBusMessage reply = internal.call(QStringLiteral("UnlockWithMasterPassword"),
                                             QVariant::fromValue(QDBusObjectPath(defaultCollection())),
                                             QVariant::fromValue(master));
    return reply.type() == QDBusMessage::ReplyMessage && !isLocked();
}

QList<TestKeyring::Item> TestKeyring::items(const QMap<QString, QString>& match)
{
    qDBusRegisterMetaType<Secret>();
    qDBusRegisterMetaType<QMap<QString, QString>>();
    QDBusInterface secrets = service();
    const QDBusMessage opened = secrets.call(QStringLiteral("OpenSession"), QStringLiteral("plain"),
                                             QVariant::fromValue(QDBusVariant(QString())));
    const QDBusMessage found = secrets.call(QStringLiteral("SearchItems"), QVariant::fromValue(match));
    if (opened.arguments().size() < 2 || found.arguments().isEmpty())
        return {};
    const auto session = qvariant_cast<QDBusObjectPath>(opened.arguments().at(1));
    QList<QDBusObjectPath> unlocked;
    found.arguments().at(0).value<QDBusArgument>() >> unlocked;
    QList<Item> items;
    for (const QDBusObjectPath& path : unlocked) {
        QDBusInterface item(kSecrets, path.path(), QStringLiteral("org.freedesktop.Secret.Item"),
                            QDBusConnection::sessionBus());
        Item read;
        read.label = item.property("Label").toString();
        QDBusInterface properties(kSecrets, path.path(), QStringLiteral("org.freedesktop.DBus.Properties"),
                                  QDBusConnection::sessionBus());
        const QDBusMessage attributes = properties.call(QStringLiteral("Get"), QStringLiteral("org.freedesktop.Secret.Item"),
                                                        QStringLiteral("Attributes"));
        if (!attributes.arguments().isEmpty())
            qvariant_cast<QDBusVariant>(attributes.arguments().at(0)).variant().value<QDBusArgument>() >> read.attributes;
        const QDBusMessage secret = item.call(QStringLiteral("GetSecret"), QVariant::fromValue(session));
        if (!secret.arguments().isEmpty()) {
            Secret value;
            secret.arguments().at(0).value<QDBusArgument>() >> value;
            read.secret = value.value;
        }
        items.append(read);
    }
    return items;
}

} // namespace vimble::test
