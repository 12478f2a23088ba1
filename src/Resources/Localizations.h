#pragma once

#include "Platform/Foundation/LocalizedStringKey.h"

#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>
#include <string_view>

// Every text the library shows is named by one case of these groups. A case's table key is its
// name in snake case ("vimbleSave" -> "vimble_save"); its raw value is the camelCase name itself.

#define VIMBLE_LOCALIZATIONS_GENERAL(X) \
    X(vimbleName) X(vimbleDeepLinkLabel) X(vimbleCommonRetry) X(vimbleDateToday) X(vimbleDateYesterday) \
    X(vimbleDateDays) X(vimbleDateNow) X(vimbleErrorDialogTitle) X(vimbleErrorGeneral) X(vimbleErrorNoNetwork) \
    X(vimbleErrorApiError) X(vimbleErrorLogout) X(vimbleErrorKeyringLocked) X(vimbleErrorKeyringLockedSave) \
    X(vimbleErrorTopicDoesNotExist) \
    X(vimbleErrorSubscribeAlreadySubscribed) X(vimbleErrorSubscribeAlreadyUnsubscribed) \
    X(vimbleErrorSubscribeAlreadyMuted) X(vimbleErrorSubscribeAlreadyUnmuted) \
    X(vimbleErrorUpdateProfileUserAlreadyExists) X(vimbleErrorUpdateProfileInvalidUsername) X(vimbleCancel) \
    X(vimbleSave) X(vimbleErrorViewNoInternet) X(vimbleErrorViewServerError) X(vimbleErrorViewNoContent) \
    X(vimbleBack) X(vimbleErrorProfileShortName) X(vimbleDialogOk) X(vimbleCreate) X(vimbleShareCopyLink) \
    X(vimbleShareCopyImage) X(vimbleShareOpenInBrowser) X(vimbleFileDialogOpen) X(vimbleFileDialogLookIn) \
    X(vimbleFileDialogFileName) X(vimbleFileDialogFileType) X(vimbleFileDialogImages)

#define VIMBLE_LOCALIZATIONS_TOPICS(X) \
    X(vimbleMainTitle) X(vimbleMainClose) X(vimbleMainTabAll) X(vimbleMainTabSubscribed) X(vimbleMainNoInternet) \
    X(vimbleMainErrorViewNoInternet) X(vimbleMainToolCreateTopic) X(vimbleTopicListEmptyListAll) \
    X(vimbleTopicListEmptyListSubscribed) X(vimbleTopicListNew) X(vimbleTopicListActionSubscribe) \
    X(vimbleTopicListActionUnsubscribe) X(vimbleTopicListActionMute) X(vimbleTopicListActionUnmute) \
    X(vimbleTopicListActionShare) X(vimbleTopicListActionReport) X(vimbleTopicListActionSubscribeSuccess) \
    X(vimbleTopicListActionUnsubscribeSuccess) X(vimbleTopicListActionMuteSuccess) \
    X(vimbleTopicListActionUnmuteSuccess) X(vimbleTopicListActionReportSuccess) X(vimbleTopicLastComment) \
    X(vimbleTopicComments)

#define VIMBLE_LOCALIZATIONS_CREATE_TOPIC(X) \
    X(vimbleTopicCreateTitle) X(vimbleTopicCreateConfirm) X(vimbleTopicCreateHint) \
    X(vimbleTopicCreateSymbolsCounter) X(vimbleTopicCreateDescription) X(vimbleTopicCreateActionTakePhoto) \
    X(vimbleTopicCreateActionChooseGallery) X(vimbleTopicCreateActionDelete) \
    X(vimbleTopicCreateActionChooseFiles) X(vimbleTopicCreateActionCancel)

#define VIMBLE_LOCALIZATIONS_PROFILE(X) \
    X(vimbleProfileTitle) X(vimbleProfileNicknameHint) X(vimbleProfileNicknameHelpText) \
    X(vimbleProfileNotificationsTitle)

#define VIMBLE_LOCALIZATIONS_TOPIC_DETAIL(X) \
    X(vimbleTopicSettings) X(vimbleTopicEmptyList) X(vimbleTopicEmptyListTop) X(vimbleTopicEmptyListMy) \
    X(vimbleTopicFilterMy) X(vimbleTopicFilterTop) X(vimbleTopicFilterNew) X(vimbleTopicHintSend) \
    X(vimbleTopicEditMessageLabel) X(vimbleMessageActionEdit) X(vimbleMessageActionCopy) \
    X(vimbleMessageActionComment) X(vimbleMessageActionDelete) X(vimbleMessageActionReport) \
    X(vimbleActionCopySuccess) X(vimbleMessageContentNotSupported)

#define VIMBLE_LOCALIZATIONS_TOPIC_SETTINGS(X) \
    X(vimbleTopicSettingsTitle) X(vimbleTopicSettingsSubscribe) X(vimbleTopicSettingsUnsubscribe) \
    X(vimbleTopicSettingsSettingsLabel) X(vimbleTopicSettingsNotifications) X(vimbleTopicSettingsShare) \
    X(vimbleTopicSettingsReport) X(vimbleTopicSettingsDone)

#define VIMBLE_LOCALIZATIONS_REPLIES(X) X(vimbleRepliesBackTitle)

#define VIMBLE_LOCALIZATIONS_GROUPS(X) \
    X(General, VIMBLE_LOCALIZATIONS_GENERAL) \
    X(Topics, VIMBLE_LOCALIZATIONS_TOPICS) \
    X(CreateTopic, VIMBLE_LOCALIZATIONS_CREATE_TOPIC) \
    X(Profile, VIMBLE_LOCALIZATIONS_PROFILE) \
    X(TopicDetail, VIMBLE_LOCALIZATIONS_TOPIC_DETAIL) \
    X(TopicSettings, VIMBLE_LOCALIZATIONS_TOPIC_SETTINGS) \
    X(Replies, VIMBLE_LOCALIZATIONS_REPLIES)

namespace vimble {

class Locale;

namespace Localizations {

#define VIMBLE_CASE(name) name,
#define VIMBLE_GROUP_ENUM(group, cases) enum class group { cases(VIMBLE_CASE) };
VIMBLE_LOCALIZATIONS_GROUPS(VIMBLE_GROUP_ENUM)
#undef VIMBLE_GROUP_ENUM
#undef VIMBLE_CASE

/// The case names of a group in declaration order.
template <class Group>
struct Cases;

#define VIMBLE_CASE_NAME(name) std::string_view(#name),
#define VIMBLE_GROUP_CASES(group, cases) \
    template <> \
    struct Cases<group> { \
        static constexpr std::array names { cases(VIMBLE_CASE_NAME) }; \
    };
VIMBLE_LOCALIZATIONS_GROUPS(VIMBLE_GROUP_CASES)
#undef VIMBLE_GROUP_CASES
#undef VIMBLE_CASE_NAME

template <class Group>
concept TextKeyGroup = requires { Cases<Group>::names; };

/// Every case of a group, in declaration order.
template <TextKeyGroup Group>
constexpr auto allCases()
{
    std::array<Group, Cases<Group>::names.size()> cases {};
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i] = static_cast<Group>(i);
    return cases;
}

} // namespace Localizations

/// The case's raw value: a key made from its camelCase name.
template <Localizations::TextKeyGroup Group>
LocalizedStringKey rawValue(Group value)
{
    const auto name = Localizations::Cases<Group>::names[static_cast<std::size_t>(value)];
    return LocalizedStringKey(QString::fromLatin1(name.data(), qsizetype(name.size())));
}

/// The first case whose raw value equals `key`; none when no case matches.
template <Localizations::TextKeyGroup Group>
std::optional<Group> fromRawValue(const LocalizedStringKey& key)
{
    for (Group value : Localizations::allCases<Group>()) {
        if (rawValue(value) == key)
            return value;
    }
    return std::nullopt;
}

template <Localizations::TextKeyGroup Group>
LocalizedStringKey localizedKey(Group value)
{
    return rawValue(value);
}

/// The text of a key in `locale`, or in the current locale.
QString stringValue(const LocalizedStringKey& key);
QString stringValue(const LocalizedStringKey& key, const Locale& locale);
/// The table key of a key: its text in snake case ("vimbleSave" -> "vimble_save").
QString stringKey(const LocalizedStringKey& key);

/// The text of a case in the current locale. This is how screens read their texts.
template <Localizations::TextKeyGroup Group>
QString localizedString(Group value)
{
    return stringValue(localizedKey(value));
}

namespace Localizations {

/// Hashes a case by its position in declaration order.
template <TextKeyGroup Group>
size_t qHash(Group value, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(value), seed);
}

} // namespace Localizations

} // namespace vimble
