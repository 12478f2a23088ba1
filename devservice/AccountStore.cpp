/*
 * Keeps users, access and refresh tokens, and uploaded files in the service database, with each
 * method preparing its own statement on the shared Database. Tokens are random strings handed to
 * the caller once, and only their SHA-256 hex digests are stored, so every lookup hashes the
 * presented token first. Access tokens carry an expiry time, but refresh tokens have none: each
 * refresh mints a new access token for the same owner. User reads share one column list and one
 * row decoder, so their column order must agree.
 */
#include "devservice/AccountStore.h"

#include "devservice/Database.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace vimble::devservice {

namespace {

// readUser reads columns by the index order given here, so adding a column means changing both.
// The trailing space lets callers append a WHERE clause directly.
constexpr const char* kUserColumns =
    "SELECT id, uid, deviceId, firstName, lastName, displayName, email, phone, secondPhone, avatarId, role, "
    "createdAt, updatedAt FROM users ";

UserRow readUser(const Statement& row)
{
    UserRow user;
    user.id = row.integer(0);
    user.uid = row.text(1);
    user.deviceId = row.optionalText(2);
    user.firstName = row.optionalText(3);
    user.lastName = row.optionalText(4);
    user.displayName = row.optionalText(5);
    user.email = row.optionalText(6);
    user.phone = row.optionalText(7);
    user.secondPhone = row.optionalText(8);
    user.avatarId = row.optionalInteger(9);
    user.role = row.integer(10);
    user.createdAt = row.integer(11);
    user.updatedAt = row.integer(12);
    return user;
}

// Fills the buffer from QRandomGenerator::system(), the operating system's source, not a seeded
// generator.
QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

// 32 random bytes in URL-safe base64 without padding give a 43-character token that fits in forms
// and headers without escaping.
QString randomToken()
{
    return QString::fromLatin1(
        randomBytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Rows store and match this 64-character hex digest, never the token itself.
QString tokenHash(const QString& token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

AccountStore::AccountStore(Database& db)
    : db_(db)
{
}

UserRow AccountStore::createUser(const QString& deviceId, const QString& platform, qint64 now)
{
    // A readable nickname that passes the client's nickname rule; retried on the rare clash.
    for (;;) {
        // Four random bytes give eight hex digits, for example guest_1a2b3c4d. With about four
        // billion possible names a clash is rare, and the loop simply draws again.
        const QString uid = QStringLiteral("guest_") + QString::fromLatin1(randomBytes(4).toHex());
        auto exists = db_.prepare("SELECT 1 FROM users WHERE uid = ?1");
        exists.bindAll(uid);
        if (exists.next())
            continue;
        // ?4 is bound once and used for both timestamps, so a new user's createdAt equals its
        // updatedAt. Role starts at 0.
        db_.prepare("INSERT INTO users (uid, deviceId, platform, role, createdAt, updatedAt) "
                    "VALUES (?1, ?2, ?3, 0, ?4, ?4)")
            .bindAll(uid, deviceId, platform, now)
            .run();
        // Rereads the row just inserted so the caller gets the stored values, including the
        // generated id.
        return *user(db_.lastInsertId());
    }
}

// Inserts with a uid chosen by the caller and no device id, without the clash loop that createUser
// uses.
qint64 AccountStore::createSeedUser(const QString& uid, const QString& displayName, qint64 role, qint64 now)
{
    db_.prepare("INSERT INTO users (uid, displayName, role, createdAt, updatedAt) VALUES (?1, ?2, ?3, ?4, ?4)")
        .bindAll(uid, displayName, role, now)
        .run();
    return db_.lastInsertId();
}

std::optional<UserRow> AccountStore::user(qint64 id)
{
    auto query = db_.prepare((QByteArray(kUserColumns) + "WHERE id = ?1").constData());
    query.bindAll(id);
    if (!query.next())
        return std::nullopt;
    return readUser(query);
}

std::optional<UserRow> AccountStore::userByIdentity(const QString& uid, const QString& deviceId)
{
    auto query = db_.prepare((QByteArray(kUserColumns) + "WHERE uid = ?1 AND deviceId = ?2").constData());
    query.bindAll(uid, deviceId);
    if (!query.next())
        return std::nullopt;
    return readUser(query);
}

// Runs one query per id. Unknown ids are skipped, and the rest keep the order of the input.
std::vector<UserRow> AccountStore::users(const std::vector<qint64>& ids)
{
    std::vector<UserRow> result;
    for (qint64 id : ids) {
        if (auto found = user(id))
            result.push_back(std::move(*found));
    }
    return result;
}

std::vector<UserRow> AccountStore::matchingUsers(const ProfileFields& fields)
{
    // Every set field must match; unset fields match anything.
    auto query = db_.prepare(
        (QByteArray(kUserColumns)
         + "WHERE uid = ?1 AND (?2 IS NULL OR firstName = ?2) AND (?3 IS NULL OR lastName = ?3) "
           "AND (?4 IS NULL OR displayName = ?4) AND (?5 IS NULL OR email = ?5) AND (?6 IS NULL OR phone = ?6) "
           "AND (?7 IS NULL OR secondPhone = ?7) AND (?8 IS NULL OR age = ?8) AND (?9 IS NULL OR gender = ?9) "
           "AND (?10 IS NULL OR avatarId = ?10) ORDER BY id")
            .constData());
    // The ten fields bind to ?1 through ?10 in this order, matching the placeholders above.
    query.bindAll(fields.uid, fields.firstName, fields.lastName, fields.displayName, fields.email, fields.phone,
                  fields.secondPhone, fields.age, fields.gender, fields.avatarId);
    std::vector<UserRow> result;
    while (query.next())
        result.push_back(readUser(query));
    return result;
}

bool AccountStore::updateProfile(qint64 userId, const ProfileFields& fields, qint64 now)
{
    // Excluding the user's own row lets a profile save keep its current uid without counting as a
    // clash.
    auto taken = db_.prepare("SELECT 1 FROM users WHERE uid = ?1 AND id <> ?2");
    taken.bindAll(fields.uid, userId);
    if (taken.next())
        return false;
    // uid is always overwritten. Every other column keeps its old value when its field is unset,
    // through COALESCE.
    db_.prepare("UPDATE users SET uid = ?2, firstName = COALESCE(?3, firstName), lastName = COALESCE(?4, lastName), "
                "displayName = COALESCE(?5, displayName), email = COALESCE(?6, email), phone = COALESCE(?7, phone), "
                "secondPhone = COALESCE(?8, secondPhone), age = COALESCE(?9, age), gender = COALESCE(?10, gender), "
                "avatarId = COALESCE(?11, avatarId), updatedAt = ?12 WHERE id = ?1")
        .bindAll(userId, fields.uid, fields.firstName, fields.lastName, fields.displayName, fields.email, fields.phone,
                 fields.secondPhone, fields.age, fields.gender, fields.avatarId, now)
        .run();
    return true;
}

QString AccountStore::newAccessToken(qint64 userId, qint64 now, qint64 lifetimeMs)
{
    const QString token = randomToken();
    // expiresAt is now plus the lifetime. For example, now 1,000,000 and lifetime 3,600,000 give
    // 4,600,000, and a lookup at that time or later fails.
    db_.prepare("INSERT INTO accessTokens (hash, userId, expiresAt) VALUES (?1, ?2, ?3)")
        .bindAll(tokenHash(token), userId, now + lifetimeMs)
        .run();
    return token;
}

TokenPair AccountStore::issueTokens(qint64 userId, qint64 now, qint64 lifetimeMs)
{
    TokenPair pair;
    pair.accessToken = newAccessToken(userId, now, lifetimeMs);
    pair.refreshToken = randomToken();
    // Refresh tokens store no expiry; they are checked only by whether a row exists.
    db_.prepare("INSERT INTO refreshTokens (hash, userId) VALUES (?1, ?2)")
        .bindAll(tokenHash(pair.refreshToken), userId)
        .run();
    return pair;
}

std::optional<TokenPair> AccountStore::refresh(const QString& refreshToken, qint64 now, qint64 lifetimeMs)
{
    auto query = db_.prepare("SELECT userId FROM refreshTokens WHERE hash = ?1");
    query.bindAll(tokenHash(refreshToken));
    if (!query.next())
        return std::nullopt;
    const qint64 userId = query.integer(0);
    // Expired access tokens are of no further use; dropping them keeps the table small.
    db_.prepare("DELETE FROM accessTokens WHERE expiresAt <= ?1").bindAll(now).run();
    // Returns the presented refresh token unchanged, next to the new access token.
    return TokenPair{newAccessToken(userId, now, lifetimeMs), refreshToken};
}

std::optional<qint64> AccountStore::userForAccessToken(const QString& accessToken, qint64 now)
{
    // expiresAt must be strictly greater than now, so a token is rejected at its exact expiry
    // moment.
    auto query = db_.prepare("SELECT userId FROM accessTokens WHERE hash = ?1 AND expiresAt > ?2");
    query.bindAll(tokenHash(accessToken), now);
    if (!query.next())
        return std::nullopt;
    return query.integer(0);
}

void AccountStore::expireAccessTokens(qint64 now)
{
    // Pulls every still-valid token's expiry back to now, so userForAccessToken rejects them all
    // while their rows remain.
    db_.prepare("UPDATE accessTokens SET expiresAt = ?1 WHERE expiresAt > ?1").bindAll(now).run();
}

std::optional<qint64> AccountStore::accessTokenOwner(const QString& accessToken)
{
    // Unlike userForAccessToken, this ignores expiry and still finds the owner of an expired token
    // until refresh deletes its row.
    auto query = db_.prepare("SELECT userId FROM accessTokens WHERE hash = ?1");
    query.bindAll(tokenHash(accessToken));
    return query.next() ? std::optional<qint64>(query.integer(0)) : std::nullopt;
}

std::optional<qint64> AccountStore::refreshTokenOwner(const QString& refreshToken)
{
    auto query = db_.prepare("SELECT userId FROM refreshTokens WHERE hash = ?1");
    query.bindAll(tokenHash(refreshToken));
    return query.next() ? std::optional<qint64>(query.integer(0)) : std::nullopt;
}

qint64 AccountStore::storeFile(qint64 ownerId, const QString& mimeType, const QByteArray& data, qint64 now)
{
    // The file content is stored in the row itself, and the returned id is what a profile's
    // avatarId refers to.
    db_.prepare("INSERT INTO files (ownerId, mimeType, data, createdAt) VALUES (?1, ?2, ?3, ?4)")
        .bindAll(ownerId, mimeType, data, now)
        .run();
    return db_.lastInsertId();
}

std::optional<StoredFile> AccountStore::file(qint64 id)
{
    auto query = db_.prepare("SELECT mimeType, data FROM files WHERE id = ?1");
    query.bindAll(id);
    if (!query.next())
        return std::nullopt;
    return StoredFile{query.text(0), query.blob(1)};
}

bool AccountStore::fileExists(qint64 id)
{
    auto query = db_.prepare("SELECT 1 FROM files WHERE id = ?1");
    query.bindAll(id);
    return query.next();
}

} // namespace vimble::devservice
