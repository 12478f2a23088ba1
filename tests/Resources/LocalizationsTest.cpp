/*
 * Checks the generated localisation key groups and the text lookup built on them. kExpectedKeys
 * fixes every case name, its snake-case table key and the order in which the seven groups declare
 * them; allCasesWithText walks the groups in that same order and looks up each text under the
 * current locale. Further tests require the English and Russian tables to hold exactly these keys,
 * and check the camelCase to snake_case conversion, lookup by locale with English as the default,
 * the result when the library bundle is unregistered, first-letter capitalisation and the
 * clipboard helper. Locale changes are confined with LocaleScope.
 */
#include "Platform/Foundation/BundleRegistry.h"
#include "Platform/Foundation/Locale.h"
#include "Platform/Foundation/StringsTable.h"
#include "Resources/Localizations.h"
#include "Resources/TextLookup.h"
#include "support/LocaleScope.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QSet>

using namespace vimble;
using namespace vimble::Localizations;
using vimble::test::LocaleScope;

namespace {

// Every case name with its table key, in declaration order across the groups.
const std::vector<std::pair<QString, QString>> kExpectedKeys {
    { "vimbleName", "vimble_name" },
    { "vimbleDeepLinkLabel", "vimble_deep_link_label" },
    { "vimbleCommonRetry", "vimble_common_retry" },
    { "vimbleDateToday", "vimble_date_today" },
    { "vimbleDateYesterday", "vimble_date_yesterday" },
    { "vimbleDateDays", "vimble_date_days" },
    { "vimbleDateNow", "vimble_date_now" },
    { "vimbleErrorDialogTitle", "vimble_error_dialog_title" },
    { "vimbleErrorGeneral", "vimble_error_general" },
    { "vimbleErrorNoNetwork", "vimble_error_no_network" },
    { "vimbleErrorApiError", "vimble_error_api_error" },
    { "vimbleErrorLogout", "vimble_error_logout" },
    { "vimbleErrorKeyringLocked", "vimble_error_keyring_locked" },
    { "vimbleErrorKeyringLockedSave", "vimble_error_keyring_locked_save" },
    { "vimbleErrorTopicDoesNotExist", "vimble_error_topic_does_not_exist" },
    { "vimbleErrorSubscribeAlreadySubscribed", "vimble_error_subscribe_already_subscribed" },
    { "vimbleErrorSubscribeAlreadyUnsubscribed", "vimble_error_subscribe_already_unsubscribed" },
    { "vimbleErrorSubscribeAlreadyMuted", "vimble_error_subscribe_already_muted" },
    { "vimbleErrorSubscribeAlreadyUnmuted", "vimble_error_subscribe_already_unmuted" },
    { "vimbleErrorUpdateProfileUserAlreadyExists", "vimble_error_update_profile_user_already_exists" },
    { "vimbleErrorUpdateProfileInvalidUsername", "vimble_error_update_profile_invalid_username" },
    { "vimbleCancel", "vimble_cancel" },
    { "vimbleSave", "vimble_save" },
    { "vimbleErrorViewNoInternet", "vimble_error_view_no_internet" },
    { "vimbleErrorViewServerError", "vimble_error_view_server_error" },
    { "vimbleErrorViewNoContent", "vimble_error_view_no_content" },
    { "vimbleBack", "vimble_back" },
    { "vimbleErrorProfileShortName", "vimble_error_profile_short_name" },
    { "vimbleDialogOk", "vimble_dialog_ok" },
    { "vimbleCreate", "vimble_create" },
    { "vimbleShareCopyLink", "vimble_share_copy_link" },
    { "vimbleShareCopyImage", "vimble_share_copy_image" },
    { "vimbleShareOpenInBrowser", "vimble_share_open_in_browser" },
    { "vimbleFileDialogOpen", "vimble_file_dialog_open" },
    { "vimbleFileDialogLookIn", "vimble_file_dialog_look_in" },
    { "vimbleFileDialogFileName", "vimble_file_dialog_file_name" },
    { "vimbleFileDialogFileType", "vimble_file_dialog_file_type" },
    { "vimbleFileDialogImages", "vimble_file_dialog_images" },
    { "vimbleMainTitle", "vimble_main_title" },
    { "vimbleMainClose", "vimble_main_close" },
    { "vimbleMainTabAll", "vimble_main_tab_all" },
    { "vimbleMainTabSubscribed", "vimble_main_tab_subscribed" },
    { "vimbleMainNoInternet", "vimble_main_no_internet" },
    { "vimbleMainErrorViewNoInternet", "vimble_main_error_view_no_internet" },
    { "vimbleMainToolCreateTopic", "vimble_main_tool_create_topic" },
    { "vimbleTopicListEmptyListAll", "vimble_topic_list_empty_list_all" },
    { "vimbleTopicListEmptyListSubscribed", "vimble_topic_list_empty_list_subscribed" },
    { "vimbleTopicListNew", "vimble_topic_list_new" },
    { "vimbleTopicListActionSubscribe", "vimble_topic_list_action_subscribe" },
    { "vimbleTopicListActionUnsubscribe", "vimble_topic_list_action_unsubscribe" },
    { "vimbleTopicListActionMute", "vimble_topic_list_action_mute" },
    { "vimbleTopicListActionUnmute", "vimble_topic_list_action_unmute" },
    { "vimbleTopicListActionShare", "vimble_topic_list_action_share" },
    { "vimbleTopicListActionReport", "vimble_topic_list_action_report" },
    { "vimbleTopicListActionSubscribeSuccess", "vimble_topic_list_action_subscribe_success" },
    { "vimbleTopicListActionUnsubscribeSuccess", "vimble_topic_list_action_unsubscribe_success" },
    { "vimbleTopicListActionMuteSuccess", "vimble_topic_list_action_mute_success" },
    { "vimbleTopicListActionUnmuteSuccess", "vimble_topic_list_action_unmute_success" },
    { "vimbleTopicListActionReportSuccess", "vimble_topic_list_action_report_success" },
    { "vimbleTopicLastComment", "vimble_topic_last_comment" },
    { "vimbleTopicComments", "vimble_topic_comments" },
    { "vimbleTopicCreateTitle", "vimble_topic_create_title" },
    { "vimbleTopicCreateConfirm", "vimble_topic_create_confirm" },
    { "vimbleTopicCreateHint", "vimble_topic_create_hint" },
    { "vimbleTopicCreateSymbolsCounter", "vimble_topic_create_symbols_counter" },
    { "vimbleTopicCreateDescription", "vimble_topic_create_description" },
    { "vimbleTopicCreateActionTakePhoto", "vimble_topic_create_action_take_photo" },
    { "vimbleTopicCreateActionChooseGallery", "vimble_topic_create_action_choose_gallery" },
    { "vimbleTopicCreateActionDelete", "vimble_topic_create_action_delete" },
    { "vimbleTopicCreateActionChooseFiles", "vimble_topic_create_action_choose_files" },
    { "vimbleTopicCreateActionCancel", "vimble_topic_create_action_cancel" },
    { "vimbleProfileTitle", "vimble_profile_title" },
    { "vimbleProfileNicknameHint", "vimble_profile_nickname_hint" },
    { "vimbleProfileNicknameHelpText", "vimble_profile_nickname_help_text" },
    { "vimbleProfileNotificationsTitle", "vimble_profile_notifications_title" },
    { "vimbleTopicSettings", "vimble_topic_settings" },
    { "vimbleTopicEmptyList", "vimble_topic_empty_list" },
    { "vimbleTopicEmptyListTop", "vimble_topic_empty_list_top" },
    { "vimbleTopicEmptyListMy", "vimble_topic_empty_list_my" },
    { "vimbleTopicFilterMy", "vimble_topic_filter_my" },
    { "vimbleTopicFilterTop", "vimble_topic_filter_top" },
    { "vimbleTopicFilterNew", "vimble_topic_filter_new" },
    { "vimbleTopicHintSend", "vimble_topic_hint_send" },
    { "vimbleTopicEditMessageLabel", "vimble_topic_edit_message_label" },
    { "vimbleMessageActionEdit", "vimble_message_action_edit" },
    { "vimbleMessageActionCopy", "vimble_message_action_copy" },
    { "vimbleMessageActionComment", "vimble_message_action_comment" },
    { "vimbleMessageActionDelete", "vimble_message_action_delete" },
    { "vimbleMessageActionReport", "vimble_message_action_report" },
    { "vimbleActionCopySuccess", "vimble_action_copy_success" },
    { "vimbleMessageContentNotSupported", "vimble_message_content_not_supported" },
    { "vimbleTopicSettingsTitle", "vimble_topic_settings_title" },
    { "vimbleTopicSettingsSubscribe", "vimble_topic_settings_subscribe" },
    { "vimbleTopicSettingsUnsubscribe", "vimble_topic_settings_unsubscribe" },
    { "vimbleTopicSettingsSettingsLabel", "vimble_topic_settings_settings_label" },
    { "vimbleTopicSettingsNotifications", "vimble_topic_settings_notifications" },
    { "vimbleTopicSettingsShare", "vimble_topic_settings_share" },
    { "vimbleTopicSettingsReport", "vimble_topic_settings_report" },
    { "vimbleTopicSettingsDone", "vimble_topic_settings_done" },
    { "vimbleRepliesBackTitle", "vimble_replies_back_title" },
};

// Table key for a case name through the conversion lookup uses, e.g. vimbleSave gives vimble_save.
QString keyOf(const QString& caseName)
{
    return stringKey(LocalizedStringKey(caseName));
}

// Every case of every group, through the same accessors the screens use.
std::vector<std::pair<QString, QString>> allCasesWithText()
{
    std::vector<std::pair<QString, QString>> cases;
    // The group value is only a type tag; each case is paired as its raw name text with its text
    // looked up under the current locale.
    auto collect = [&cases](auto group) {
        for (auto value : allCases<decltype(group)>())
            cases.emplace_back(rawValue(value).text(), localizedString(value));
    };
    // The call order sets the expected order: General's 38 cases, then Topics starting at
    // vimbleMainTitle, CreateTopic, Profile, TopicDetail starting at vimbleTopicSettings,
    // TopicSettings and Replies.
    collect(General {});
    collect(Topics {});
    collect(CreateTopic {});
    collect(Profile {});
    collect(TopicDetail {});
    collect(TopicSettings {});
    collect(Replies {});
    return cases;
}

} // namespace

TEST(TextKeys, GroupsDeclareEveryCaseInOrderWithItsSnakeCaseKey)
{
    const auto cases = allCasesWithText();
    // The size check is an ASSERT, so the indexed loop never reads past the shorter list.
    ASSERT_EQ(cases.size(), kExpectedKeys.size());
    QSet<QString> keys;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].first, kExpectedKeys[i].first);
        EXPECT_EQ(keyOf(kExpectedKeys[i].first), kExpectedKeys[i].second);
        keys.insert(kExpectedKeys[i].second);
    }
    // 100 distinct keys for 100 cases means no two cases share a table key.
    EXPECT_EQ(keys.size(), 100);
    // Group sizes add up as 38 + 23 + 10 + 4 + 16 + 8 + 1 = 100, the length of kExpectedKeys.
    EXPECT_EQ(allCases<General>().size(), 38u);
    EXPECT_EQ(allCases<Topics>().size(), 23u);
    EXPECT_EQ(allCases<CreateTopic>().size(), 10u);
    EXPECT_EQ(allCases<Profile>().size(), 4u);
    EXPECT_EQ(allCases<TopicDetail>().size(), 16u);
    EXPECT_EQ(allCases<TopicSettings>().size(), 8u);
    EXPECT_EQ(allCases<Replies>().size(), 1u);
}

TEST(TextKeys, BothTablesHoldEveryKeyWithANonEmptyTextAndNothingElse)
{
    QSet<QString> expected;
    for (const auto& [name, key] : kExpectedKeys)
        expected.insert(key);
    for (const char* language : { "en", "ru" }) {
        // Loads each language's table straight from the Qt resources, bypassing locale selection.
        const auto table = StringsTable::load(QStringLiteral(":/vimble/%1.lproj/Localizable.strings").arg(language));
        ASSERT_TRUE(table) << language;
        // Exact set equality: a missing key fails, and so does a key that no case uses.
        EXPECT_EQ(QSet<QString>(table->keyBegin(), table->keyEnd()), expected) << language;
        // A text made only of whitespace counts as empty.
        for (auto it = table->cbegin(); it != table->cend(); ++it)
            EXPECT_FALSE(it.value().trimmed().isEmpty()) << language << " " << it.key().toStdString();
    }
}

TEST(TextKeys, RawValuesAreTheCamelCaseNamesNotTheTableKeys)
{
    // Raw values are case names, so the snake-case table key does not parse.
    EXPECT_EQ(fromRawValue<General>(LocalizedStringKey("vimbleSave")), General::vimbleSave);
    EXPECT_EQ(fromRawValue<General>(LocalizedStringKey("vimble_save")), std::nullopt);
    EXPECT_EQ(fromRawValue<Replies>(LocalizedStringKey("vimbleRepliesBackTitle")), Replies::vimbleRepliesBackTitle);
    // vimbleSave belongs to General, not Replies, so Replies rejects it.
    EXPECT_EQ(fromRawValue<Replies>(LocalizedStringKey("vimbleSave")), std::nullopt);
    EXPECT_EQ(localizedKey(Topics::vimbleMainTitle), LocalizedStringKey("vimbleMainTitle"));
    // Two neighbouring cases must hash differently.
    EXPECT_NE(qHash(General::vimbleName), qHash(General::vimbleDeepLinkLabel));
    // Usable as keys of Qt's hashed containers.
    const QHash<Topics, int> byKey { { Topics::vimbleMainTitle, 1 }, { Topics::vimbleTopicListActionReportSuccess, 2 } };
    EXPECT_EQ(byKey.value(Topics::vimbleMainTitle), 1);
    EXPECT_EQ(byKey.value(Topics::vimbleTopicListActionReportSuccess), 2);
}

TEST(SnakeCase, ConvertsCapitalRunsAndDigitsInPassOrder)
{
    // In textURLValue a run of capitals followed by a lower-case letter splits before its last
    // capital, giving text_url_value, and HTTPServer gives http_server in the same way. Digits
    // form their own word, so item2 gives item_2 and top10List gives top_10_list. Letters outside
    // ASCII are lowered too, and input already in snake case passes through unchanged.
    const std::vector<std::pair<QString, QString>> cases {
        { "textURLValue", "text_url_value" }, { "item2", "item_2" }, { "top10List", "top_10_list" },
        { "textA1", "text_a_1" }, { "", "" }, { "already_snake", "already_snake" }, { "lower", "lower" },
        { "ABC", "abc" }, { "vimbleErrorNoNetwork", "vimble_error_no_network" }, { "HTTPServer", "http_server" },
        { "Привет", "привет" },
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(camelCaseToSnakeCase(input), expected) << input.toStdString();
}

TEST(TextLookup, ChoosesTheTableOfTheLocalesLanguage)
{
    const QString english = QStringLiteral("Save");
    const QString russian = QString::fromUtf8("Сохранить");
    struct Case {
        QLocale locale;
        QString expected;
    };
    const std::vector<Case> cases {
        { QLocale(QLocale::English, QLocale::UnitedStates), english },
        { QLocale(QLocale::Russian, QLocale::Russia), russian },
        // Languages without a folder of their own read English rather than an empty interface.
        { QLocale(QLocale::German, QLocale::Germany), english },
        { QLocale::c(), english },
    };
    // Each scope applies its locale for one iteration only and ends before the next; the C locale
    // reads English like German does.
    for (const auto& testCase : cases) {
        LocaleScope scope(testCase.locale);
        EXPECT_EQ(localizedString(General::vimbleSave), testCase.expected) << testCase.locale.name().toStdString();
    }
    // Passing a Locale directly gives the Russian text whatever the current locale is.
    EXPECT_EQ(stringValue(LocalizedStringKey("vimbleSave"), Locale("ru")), russian);
}

TEST(TextLookup, EveryCaseResolvesInBothLanguages)
{
    for (const auto& locale : { QLocale(QLocale::English), QLocale(QLocale::Russian) }) {
        LocaleScope scope(locale);
        for (const auto& [name, text] : allCasesWithText()) {
            EXPECT_FALSE(text.isEmpty()) << name.toStdString();
            // Lookup returns the snake-case key for a missing entry, as the next test shows, so a
            // text equal to that key means the entry wasn't found.
            EXPECT_NE(text, keyOf(name)) << name.toStdString();
        }
    }
    LocaleScope scope { QLocale(QLocale::English) };
    EXPECT_EQ(localizedString(Topics::vimbleTopicListActionReportSuccess),
              QStringLiteral("Thank you! Your report has been sent."));
}

TEST(TextLookup, MissingKeyYieldsTheKeyAndMissingBundleTheEmptyText)
{
    LocaleScope scope { QLocale(QLocale::English) };
    // An unknown key yields its own snake-case form.
    EXPECT_EQ(stringValue(LocalizedStringKey("vimbleNotInTheTable")), "vimble_not_in_the_table");

    auto& registry = BundleRegistry::shared();
    // Removes the library's bundle from the shared registry so lookup can be seen without it; the
    // ASSERT ends the test before anything else runs if nothing was removed.
    auto library = registry.unregisterBundle(QStringLiteral(VIMBLE_TEST_BUNDLE_ID));
    ASSERT_TRUE(library);
    const QString withoutBundle = localizedString(General::vimbleSave);
    // Re-registered before any check, so later tests find the bundle even if the expectations
    // below fail.
    registry.registerBundle(library);
    EXPECT_EQ(withoutBundle, QString());
    // After re-registration the English text is back.
    EXPECT_EQ(localizedString(General::vimbleSave), "Save");
}

TEST(TextUtilities, CapitalizingTouchesOnlyTheFirstCharacter)
{
    const std::vector<std::pair<QString, QString>> cases {
        { "", "" }, { "hello World", "Hello World" }, { "ёлка", "Ёлка" }, { "1st place", "1st place" },
        { "Already", "Already" }, { QString::fromUtf8("e\u0301t\u00e9"), QString::fromUtf8("E\u0301t\u00e9") },
        { "ßa", "Ssa" }, { "ǆemal", "ǅemal" }, { "ﬁsh", "Fish" }, { "ŉx", "ʼNx" },
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(capitalizingFirstLetter(input), expected) << input.toStdString();
        // The in-place form must agree with the copying form for every case.
        QString inPlace = input;
        capitalizeFirstLetter(inPlace);
        EXPECT_EQ(inPlace, expected);
    }
}

TEST(TextUtilities, CopyReplacesThePasteboardText)
{
    // The second call replaces the first text rather than adding to it.
    copyToPasterboard("first");
    copyToPasterboard("second");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "second");
}
