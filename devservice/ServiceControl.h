#pragma once

#include "devservice/Fault.h"
#include "devservice/FaultPlan.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vimble::devservice {

struct ServiceContext;

/// What tests do to a running service from inside its process: make it misbehave and look at
/// what it holds. No route leads here.
class ServiceControl {
public:
    explicit ServiceControl(ServiceContext& context);

    /// Every access token issued so far expires now.
    void expireAccessTokens();
    /// The next `count` requests of `method` whose whole path matches the regular expression
    /// `pathPattern` meet `fault`, once the faults armed before them are used up.
    void failNext(const QString& method, const QString& pathPattern, int count, const Fault& fault);
    void clearFaults();

    /// Whether no request is being served right now.
    bool idle() const;

    /// Lets the requests held by a `Fault::gated()` go on; how many wait there now.
    void openGates();
    int waitingAtGate() const;

    /// Starts or stops keeping every request seen, bodies included; off at start.
    void recordRequests(bool recording);
    /// The requests seen since the last call, in the order they were answered.
    std::vector<SeenRequest> takeSeenRequests();

    /// Writes each of `contents` as a text message of the topic by the member (a reply to message
    /// `parentId`, if given), oldest first and a second apart, the last at the service's time now,
    /// as the member would sending them one by one; far quicker than asking for each.
    void writeMessages(qint64 authorId, qint64 chatId, const QStringList& contents, qint64 parentId = 0);

    /// Messages and replies with exactly this content, deleted ones included.
    qint64 itemsWithContent(const QString& content);
    qint64 topicsWithTitle(const QString& title);
    qint64 reportsWithContent(const QString& content);
    qint64 filesWithData(const QByteArray& data);
    std::optional<QByteArray> fileData(qint64 fileId);
    /// Whether the user has liked the message.
    bool likes(qint64 userId, qint64 itemId);
    std::optional<qint64> userWithNickname(const QString& uid);
    /// Whether the service takes this access token now.
    bool acceptsAccessToken(const QString& accessToken);
    /// Whose tokens these are, expired ones included.
    std::optional<qint64> accessTokenOwner(const QString& accessToken);
    std::optional<qint64> refreshTokenOwner(const QString& refreshToken);

private:
    template <class Value>
    qint64 count(const char* sql, const Value& value);

    ServiceContext& context_;
};

} // namespace vimble::devservice
