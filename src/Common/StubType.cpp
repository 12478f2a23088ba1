/*
 * Maps each stub state to its text, its picture and its retry choice, and maps network errors to
 * stubs. The description and image functions switch over every state. stubType picks a stub for a
 * failure, and failedLoadStubType reuses it but turns its catch-all noContent into
 * somethingWasWrong, so a list whose load failed never looks merely empty.
 */
#include "Common/StubType.h"

#include "Common/NetworkError.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"

namespace vimble {

std::optional<QString> description(StubType type)
{
    switch (type) {
    case StubType::noContent:
        return localizedString(Localizations::General::vimbleErrorViewNoContent);
    case StubType::noConnection:
        return localizedString(Localizations::General::vimbleErrorNoNetwork);
    case StubType::somethingWasWrong:
        return localizedString(Localizations::General::vimbleErrorViewServerError);
    case StubType::noAllTopics:
        return localizedString(Localizations::Topics::vimbleTopicListEmptyListAll);
    case StubType::noSubTopics:
        return localizedString(Localizations::Topics::vimbleTopicListEmptyListSubscribed);
    case StubType::noAllMessages:
        return localizedString(Localizations::TopicDetail::vimbleTopicEmptyList);
    case StubType::noTopMessages:
        return localizedString(Localizations::TopicDetail::vimbleTopicEmptyListTop);
    case StubType::noMyMessages:
        return localizedString(Localizations::TopicDetail::vimbleTopicEmptyListMy);
    case StubType::keychainLocked:
        return localizedString(Localizations::General::vimbleErrorKeyringLocked);
    }
    // Reached only for a value outside the enumeration, since every listed case returns above.
    return std::nullopt;
}

QIcon image(StubType type)
{
    std::optional<QIcon> icon;
    switch (type) {
    // noContent leaves the icon unset, so the fallback below returns a null icon.
    case StubType::noContent:
        break;
    case StubType::noConnection:
        icon = R::image::noConnection();
        break;
    case StubType::somethingWasWrong:
    // A locked keyring reuses the server-error picture but keeps its own text.
    case StubType::keychainLocked:
        icon = R::image::serverError();
        break;
    case StubType::noAllTopics:
        icon = R::image::noAllTopics();
        break;
    case StubType::noSubTopics:
        icon = R::image::noSubTopics();
        break;
    case StubType::noAllMessages:
        icon = R::image::giveFive();
        break;
    case StubType::noTopMessages:
        icon = R::image::noMessagesLike();
        break;
    case StubType::noMyMessages:
        icon = R::image::noMessagesComment();
        break;
    }
    // The assets ship with the library; a missing one draws nothing rather than failing.
    return icon.value_or(QIcon());
}

bool showRetryButton(StubType)
{
    // Every stub offers retry, so the state is left unnamed and unused.
    return true;
}

StubType stubType(const NetworkError& error)
{
    switch (error.kind()) {
    case NetworkError::Kind::notConnected:
        return StubType::noConnection;
    case NetworkError::Kind::somethingWasWrong:
        return StubType::somethingWasWrong;
    case NetworkError::Kind::keychainLocked:
        return StubType::keychainLocked;
    // accountBlocked, customRequestError, unauthorized, badResponseFormat and noData all land
    // here.
    default:
        return StubType::noContent;
    }
}

StubType failedLoadStubType(const NetworkError& error)
{
    const StubType stub = stubType(error);
    // For example, unauthorized maps to noContent and becomes somethingWasWrong, while
    // notConnected stays noConnection.
    return stub == StubType::noContent ? StubType::somethingWasWrong : stub;
}

} // namespace vimble
