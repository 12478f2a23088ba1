#pragma once

#include <QIcon>
#include <QString>

#include <optional>

namespace vimble {

class NetworkError;

/// The empty or error state a screen can show over its list.
enum class StubType {
    noContent,
    noConnection,
    somethingWasWrong,
    noAllTopics,
    noSubTopics,
    noAllMessages,
    noTopMessages,
    noMyMessages,
    /// The keyring keeps the session locked away.
    keychainLocked,
};

/// The text under the stub's image, in the current language; always present.
std::optional<QString> description(StubType type);
/// The stub's picture from the bundle; `noContent` has an empty one, which draws nothing.
QIcon image(StubType type);
bool showRetryButton(StubType type);
/// The stub for a failure: no connection, server trouble and a locked keyring have their own, the
/// rest show no content.
StubType stubType(const NetworkError& error);
/// The stub of a list whose load failed: no connection and a locked keyring have their own, every
/// other failure says something went wrong.
StubType failedLoadStubType(const NetworkError& error);

} // namespace vimble
