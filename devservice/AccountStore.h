#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace vimble::devservice {

class Database;

struct UserRow {
    qint64 id = 0;
    QString uid;
    std::optional<QString> deviceId;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> displayName;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> secondPhone;
    std::optional<qint64> avatarId;
    qint64 role = 0;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
};

/// The fields a profile update may set; unset ones stay as they are.
struct ProfileFields {
    QString uid;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> displayName;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> secondPhone;
    std::optional<qint64> age;
    std::optional<qint64> gender;
    std::optional<qint64> avatarId;
};

struct TokenPair {
    QString accessToken;
    QString refreshToken;
};

struct StoredFile {
    QString mimeType;
    QByteArray data;
};

/// Users, their session tokens and uploaded files. Tokens are kept only as hashes.
class AccountStore {
public:
    explicit AccountStore(Database& db);

    UserRow createUser(const QString& deviceId, const QString& platform, qint64 now);
    /// A user made by the seed: fixed nickname and role, no device.
    qint64 createSeedUser(const QString& uid, const QString& displayName, qint64 role, qint64 now);
    std::optional<UserRow> user(qint64 id);
    std::optional<UserRow> userByIdentity(const QString& uid, const QString& deviceId);
    std::vector<UserRow> users(const std::vector<qint64>& ids);
    std::vector<UserRow> matchingUsers(const ProfileFields& fields);

    /// False when another user already holds the nickname.
    bool updateProfile(qint64 userId, const ProfileFields& fields, qint64 now);

    TokenPair issueTokens(qint64 userId, qint64 now, qint64 lifetimeMs);
    /// A new access token for a known refresh token; the refresh token stays valid, so
    /// several requests that expire together can all renew with it.
    std::optional<TokenPair> refresh(const QString& refreshToken, qint64 now, qint64 lifetimeMs);
    std::optional<qint64> userForAccessToken(const QString& accessToken, qint64 now);
    /// Every access token issued so far stops working at `now`.
    void expireAccessTokens(qint64 now);
    /// Whose tokens these are, expired ones included.
    std::optional<qint64> accessTokenOwner(const QString& accessToken);
    std::optional<qint64> refreshTokenOwner(const QString& refreshToken);

    qint64 storeFile(qint64 ownerId, const QString& mimeType, const QByteArray& data, qint64 now);
    std::optional<StoredFile> file(qint64 id);
    bool fileExists(qint64 id);

private:
    QString newAccessToken(qint64 userId, qint64 now, qint64 lifetimeMs);

    Database& db_;
};

} // namespace vimble::devservice
