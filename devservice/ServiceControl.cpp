/*
 * Gives tests direct access to a running service. Fault and recording controls pass straight to
 * the shared FaultPlan without the service mutex. Every method that reads or writes the database
 * takes the mutex, so none of them interleaves with a request.
 */
#include "devservice/ServiceControl.h"

#include "devservice/ServiceContext.h"

namespace vimble::devservice {

ServiceControl::ServiceControl(ServiceContext& context)
    : context_(context)
{
}

void ServiceControl::expireAccessTokens()
{
    std::lock_guard lock(context_.mutex);
    // Expiry is measured at the service clock, not the system time.
    context_.accounts.expireAccessTokens(context_.clock());
}

void ServiceControl::failNext(const QString& method, const QString& pathPattern, int count, const Fault& fault)
{
    context_.faults.arm(method, pathPattern, count, fault);
}

void ServiceControl::clearFaults()
{
    context_.faults.disarm();
}

void ServiceControl::writeMessages(qint64 authorId, qint64 chatId, const QStringList& contents, qint64 parentId)
{
    std::lock_guard lock(context_.mutex);
    // One clock reading serves the whole batch, so three contents are stamped now-2000, now-1000
    // and now, in that order.
    const qint64 now = context_.clock();
    // This runs under the mutex, but unlike route handlers no Database::Transaction is opened
    // here.
    for (qsizetype index = 0; index < contents.size(); ++index)
        context_.chats.createItem(authorId, chatId, parentId, QStringLiteral("text"), contents[index],
                                  now - (contents.size() - 1 - index) * 1000);
}

bool ServiceControl::idle() const
{
    return context_.faults.serving() == 0;
}

void ServiceControl::openGates()
{
    context_.faults.openGates();
}

int ServiceControl::waitingAtGate() const
{
    return context_.faults.waitingAtGate();
}

void ServiceControl::recordRequests(bool recording)
{
    context_.faults.setRecording(recording);
}

std::vector<SeenRequest> ServiceControl::takeSeenRequests()
{
    return context_.faults.takeSeen();
}

template <class Value>
qint64 ServiceControl::count(const char* sql, const Value& value)
{
    std::lock_guard lock(context_.mutex);
    auto query = context_.db.prepare(sql);
    query.bindAll(value);
    // A query that yields no row counts as 0.
    return query.next() ? query.integer(0) : 0;
}

qint64 ServiceControl::itemsWithContent(const QString& content)
{
    return count("SELECT COUNT(*) FROM items WHERE content = ?1", content);
}

qint64 ServiceControl::topicsWithTitle(const QString& title)
{
    return count("SELECT COUNT(*) FROM chats WHERE title = ?1", title);
}

qint64 ServiceControl::reportsWithContent(const QString& content)
{
    return count("SELECT COUNT(*) FROM reports WHERE content = ?1", content);
}

qint64 ServiceControl::filesWithData(const QByteArray& data)
{
    return count("SELECT COUNT(*) FROM files WHERE data = ?1", data);
}

std::optional<QByteArray> ServiceControl::fileData(qint64 fileId)
{
    std::lock_guard lock(context_.mutex);
    const auto file = context_.accounts.file(fileId);
    // A missing file gives nullopt rather than empty data, so tests can tell the two apart.
    return file ? std::optional<QByteArray>(file->data) : std::nullopt;
}

bool ServiceControl::likes(qint64 userId, qint64 itemId)
{
    std::lock_guard lock(context_.mutex);
    auto query = context_.db.prepare("SELECT liked FROM itemMarks WHERE userId = ?1 AND itemId = ?2");
    query.bindAll(userId, itemId);
    // With no itemMarks row for the pair, the item reads as not liked.
    return query.next() && query.integer(0) != 0;
}

std::optional<qint64> ServiceControl::userWithNickname(const QString& uid)
{
    std::lock_guard lock(context_.mutex);
    // The uid column collates without case, so this lookup ignores case too.
    auto query = context_.db.prepare("SELECT id FROM users WHERE uid = ?1");
    query.bindAll(uid);
    return query.next() ? std::optional<qint64>(query.integer(0)) : std::nullopt;
}

bool ServiceControl::acceptsAccessToken(const QString& accessToken)
{
    std::lock_guard lock(context_.mutex);
    // Checked at the service clock's time, so it follows expireAccessTokens and whatever clock the
    // test supplied.
    return context_.accounts.userForAccessToken(accessToken, context_.clock()).has_value();
}

std::optional<qint64> ServiceControl::accessTokenOwner(const QString& accessToken)
{
    std::lock_guard lock(context_.mutex);
    // No time is passed here, unlike in acceptsAccessToken.
    return context_.accounts.accessTokenOwner(accessToken);
}

std::optional<qint64> ServiceControl::refreshTokenOwner(const QString& refreshToken)
{
    std::lock_guard lock(context_.mutex);
    return context_.accounts.refreshTokenOwner(refreshToken);
}

} // namespace vimble::devservice
