/*
 * Registers the account endpoints on the router. Each handler reads form or JSON fields through a
 * FieldReader, answers 400 when they fail, calls the context's account store and writes JSON built
 * by context.wire. Register and restore both end by issuing a fresh token pair and returning the
 * user with it, while refresh returns only tokens. The three auth routes are Public; the profile
 * and lookup routes are SignedIn and take the caller from exchange.viewer.
 */
#include "devservice/AccountRoutes.h"

#include "devservice/FieldReader.h"
#include "devservice/Router.h"
#include "devservice/ServiceContext.h"

namespace vimble::devservice {

namespace {

using Access = Router::Access;
using Presence = FieldReader::Presence;

// Body returned by register and restore: the user rendered with the flag set to true, beside the
// access and refresh tokens from issueTokens.
QJsonObject accountHolder(ServiceContext& context, const UserRow& user, const TokenPair& tokens)
{
    return {{"user", context.wire.user(user, true)}, {"tokens", context.wire.tokens(tokens)}};
}

// Reads every field before checking the reader once, so a single 400 carries the reader's error.
// On failure it has already answered the exchange, and callers only return.
std::optional<ProfileFields> readProfile(FieldReader& in, Exchange& exchange)
{
    ProfileFields fields;
    // If the reader yields no uid, the field holds an empty string rather than staying unset.
    fields.uid = in.word("uid").value_or(QString());
    fields.firstName = in.text("firstName", Presence::Optional);
    fields.lastName = in.text("lastName", Presence::Optional);
    fields.displayName = in.text("displayName", Presence::Optional);
    fields.email = in.text("email", Presence::Optional);
    fields.phone = in.text("phone", Presence::Optional);
    fields.secondPhone = in.text("secondPhone", Presence::Optional);
    fields.age = in.integer("age", Presence::Optional);
    fields.gender = in.integer("gender", Presence::Optional);
    fields.avatarId = in.integer("avatarId", Presence::Optional);
    if (!in.ok()) {
        exchange.fail(400, in.error());
        return std::nullopt;
    }
    return fields;
}

} // namespace

void installAccountRoutes(Router& router, ServiceContext& context)
{
    router.post("/v1/auth/register", Access::Public, [&context](Exchange& exchange) {
        auto in = FieldReader::form(exchange.request);
        const auto deviceId = in.word("deviceId");
        const auto platform = in.word("platform");
        // The dereferences of deviceId and platform below rely on this check having passed.
        if (!in.ok())
            return exchange.fail(400, in.error());
        // createUser always inserts, so registering twice with the same device id gives two
        // separate users.
        const UserRow user = context.accounts.createUser(*deviceId, *platform, exchange.now);
        const TokenPair tokens = context.accounts.issueTokens(user.id, exchange.now, context.tokenLifetimeMs);
        exchange.json(accountHolder(context, user, tokens));
    });

    router.post("/v1/auth/restore", Access::Public, [&context](Exchange& exchange) {
        auto in = FieldReader::form(exchange.request);
        const auto uid = in.word("uid");
        const auto deviceId = in.word("deviceId");
        if (!in.ok())
            return exchange.fail(400, in.error());
        // The nickname is public, so the device id the user registered with must come with it.
        const auto user = context.accounts.userByIdentity(*uid, *deviceId);
        // A wrong device id and an unknown nickname get the same 403.
        if (!user)
            return exchange.fail(403, QStringLiteral("unknown user"));
        const TokenPair tokens = context.accounts.issueTokens(user->id, exchange.now, context.tokenLifetimeMs);
        exchange.json(accountHolder(context, *user, tokens));
    });

    router.post("/v1/auth/refresh", Access::Public, [&context](Exchange& exchange) {
        auto in = FieldReader::form(exchange.request);
        const auto refreshToken = in.word("refreshToken");
        if (!in.ok())
            return exchange.fail(400, in.error());
        // Only the access token is new; the refresh token in the answer is the one that was sent.
        const auto tokens = context.accounts.refresh(*refreshToken, exchange.now, context.tokenLifetimeMs);
        if (!tokens)
            return exchange.fail(403, QStringLiteral("unknown refresh token"));
        exchange.json(context.wire.tokens(*tokens));
    });

    router.get("/v1/auth/user", Access::SignedIn, [&context](Exchange& exchange) {
        exchange.json(context.wire.user(*context.accounts.user(exchange.viewer), true));
    });

    router.put("/v1/auth/user", Access::SignedIn, [&context](Exchange& exchange) {
        auto in = FieldReader::json(exchange.request);
        const auto fields = readProfile(in, exchange);
        if (!fields)
            return;
        // The avatar file is checked before the update, so a bad id leaves the profile untouched.
        if (fields->avatarId && !context.accounts.fileExists(*fields->avatarId))
            return exchange.fail(400, QStringLiteral("avatarId: no such file"));
        // updateProfile returns false only when another user already holds the requested uid.
        if (!context.accounts.updateProfile(exchange.viewer, *fields, exchange.now))
            return exchange.fail(409, QStringLiteral("This nickname is already taken"));
        exchange.json(context.wire.user(*context.accounts.user(exchange.viewer), true));
    });

    // pathId(1) reads the first capture group, the digits. The flag given to wire.user is true
    // only when viewers ask about themselves.
    router.get(R"(/v1/auth/user/(\d+))", Access::SignedIn, [&context](Exchange& exchange) {
        const auto user = context.accounts.user(exchange.pathId(1));
        if (!user)
            return exchange.fail(404, QStringLiteral("no such user"));
        exchange.json(context.wire.user(*user, user->id == exchange.viewer));
    });

    router.post("/v1/auth/users", Access::SignedIn, [&context](Exchange& exchange) {
        auto in = FieldReader::json(exchange.request);
        const auto fields = readProfile(in, exchange);
        if (!fields)
            return;
        // The search reuses readProfile, so the same field rules and 400 apply. Matches come back
        // in id order and are rendered relative to the viewer.
        exchange.json({{"users", context.wire.users(context.accounts.matchingUsers(*fields), exchange.viewer)}});
    });
}

} // namespace vimble::devservice
