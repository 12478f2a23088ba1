/*
 * Drives the session bus's Secret Service with plain D-Bus messages. It checks that the service is
 * there, reads the keyring password from the environment, locks and unlocks the default
 * collection, and lists matching items with their secrets. Secrets travel as the service's
 * (session, parameters, value, content type) structure, which the operators here marshal and which
 * is registered before each use. Reading opens a plain session first, so values come back
 * unencrypted. Failures end as false, an empty string or an empty list.
 */
#include "support/TestKeyring.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <optional>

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

// Streams the fields in the protocol's order, matching the (oayays) signature; reordering them
// breaks the marshalling.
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

// Lets a QVariant hold a Secret; its D-Bus type is registered separately, in unlock and items.
Q_DECLARE_METATYPE(Secret)

namespace vimble::test {

namespace {

// Plain calls: an interface object would introspect the service and keep what it learnt for the
// life of the process.
QDBusMessage call(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(kSecrets, path, interface, method);
    message.setArguments(arguments);
    // A blocking call. A failure comes back as an error message with no arguments, which callers
    // detect by its type or its empty arguments.
    return QDBusConnection::sessionBus().call(message);
}

QDBusMessage callService(const QString& method, const QVariantList& arguments = {})
{
    return call(kServicePath, kServiceInterface, method, arguments);
}

QVariant property(const QString& path, const QString& interface, const QString& name)
{
    const QDBusMessage reply
        = call(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), { interface, name });
    // Get wraps the value in a variant, so it is unwrapped here; an error yields an invalid
    // QVariant, which reads as false or empty.
    return reply.arguments().isEmpty() ? QVariant() : qvariant_cast<QDBusVariant>(reply.arguments().at(0)).variant();
}

/// A plain session of the bus connection, in which secrets travel as they are.
std::optional<QDBusObjectPath> plainSession()
{
    // The plain algorithm takes an empty string as input; the reply holds the output variant and
    // then the session path, hence index 1.
    const QDBusMessage opened = callService(QStringLiteral("OpenSession"),
                                            { QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString())) });
    if (opened.type() != QDBusMessage::ReplyMessage || opened.arguments().size() < 2)
        return std::nullopt;
    return qvariant_cast<QDBusObjectPath>(opened.arguments().at(1));
}

} // namespace

QString TestKeyring::password()
{
    // Empty when the variable is unset, which makes isThere false.
    return qEnvironmentVariable("VIMBLE_TEST_KEYRING_PASSWORD");
}

bool TestKeyring::isThere()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The service counts as there if it is running now or the bus can start it on demand; without
    // a password it counts as absent.
    return bus.isConnected() && !password().isEmpty()
        && (bus.interface()->isServiceRegistered(kSecrets).value()
            || bus.interface()->activatableServiceNames().value().contains(kSecrets));
}

QString TestKeyring::defaultCollection()
{
    const QDBusMessage alias = callService(QStringLiteral("ReadAlias"), { QStringLiteral("default") });
    // An error reply has no arguments and gives an empty path.
    return alias.arguments().isEmpty() ? QString() : qvariant_cast<QDBusObjectPath>(alias.arguments().at(0)).path();
}

bool TestKeyring::lock()
{
    // The Lock reply's prompt path is ignored; success is judged by reading Locked back.
    const QDBusMessage reply = callService(
        QStringLiteral("Lock"), { QVariant::fromValue(QList<QDBusObjectPath> { QDBusObjectPath(defaultCollection()) }) });
    return reply.type() == QDBusMessage::ReplyMessage && isLocked();
}

bool TestKeyring::isLocked()
{
    return property(defaultCollection(), QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("Locked"))
        .toBool();
}

bool TestKeyring::unlock()
{
    // Must run before a Secret is marshalled; repeating it on every call does no harm.
    qDBusRegisterMetaType<Secret>();
    // The password travels in a plain session of this connection, as the interface expects.
    const std::optional<QDBusObjectPath> session = plainSession();
    if (!session)
        return false;
    const Secret master { *session, {}, password().toUtf8(), QStringLiteral("text/plain") };
    // Passes the password straight to the keyring rather than through the standard Unlock, whose
    // answer may be a prompt.
    const QDBusMessage reply = call(kServicePath, QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
                                    QStringLiteral("UnlockWithMasterPassword"),
                                    { QVariant::fromValue(QDBusObjectPath(defaultCollection())), QVariant::fromValue(master) });
    // Success needs both a reply and the collection reading as unlocked afterwards.
    return reply.type() == QDBusMessage::ReplyMessage && !isLocked();
}

QList<TestKeyring::Item> TestKeyring::items(const QMap<QString, QString>& match)
{
    qDBusRegisterMetaType<Secret>();
    // Registers the string map so the match marshals as a{ss}.
    qDBusRegisterMetaType<QMap<QString, QString>>();
    const std::optional<QDBusObjectPath> session = plainSession();
    const QDBusMessage found = callService(QStringLiteral("SearchItems"), { QVariant::fromValue(match) });
    // Without a session no secret can be read, so nothing is returned even when the search
    // succeeded.
    if (!session || found.arguments().isEmpty())
        return {};
    QList<QDBusObjectPath> unlocked;
    // Only the first reply argument is read; it holds the unlocked items, so locked ones are left
    // out.
    found.arguments().at(0).value<QDBusArgument>() >> unlocked;
    const QString itemInterface = QStringLiteral("org.freedesktop.Secret.Item");
    QList<Item> items;
    // Each item costs three calls: one for the label, one for the attributes and one for the
    // secret.
    for (const QDBusObjectPath& path : unlocked) {
        Item read;
        read.label = property(path.path(), itemInterface, QStringLiteral("Label")).toString();
        property(path.path(), itemInterface, QStringLiteral("Attributes")).value<QDBusArgument>() >> read.attributes;
        const QDBusMessage secret = call(path.path(), itemInterface, QStringLiteral("GetSecret"),
                                         { QVariant::fromValue(*session) });
        // An item whose secret can't be read is still listed, with an empty secret.
        if (!secret.arguments().isEmpty()) {
            Secret value;
            // GetSecret returns the whole structure; only its value is kept.
            secret.arguments().at(0).value<QDBusArgument>() >> value;
            read.secret = value.value;
        }
        items.append(read);
    }
    return items;
}

} // namespace vimble::test
