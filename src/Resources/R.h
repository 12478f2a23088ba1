#pragma once

#include "Resources/CatalogueConstant.h"
#include "Resources/CellReuseId.h"
#include "Resources/NibRef.h"
#include "Resources/ResourceCheckError.h"

#include <QString>

#include <memory>
#include <optional>

// The keys of the "Localizable" table, as the table spells them.
#define VIMBLE_STRING_KEYS(X) \
    X(vimble_name) X(vimble_deep_link_label) X(vimble_common_retry) X(vimble_date_today) \
    X(vimble_date_yesterday) X(vimble_date_days) X(vimble_date_now) X(vimble_error_dialog_title) \
    X(vimble_error_general) X(vimble_error_no_network) X(vimble_error_api_error) X(vimble_error_logout) X(vimble_error_keyring_locked) \
    X(vimble_error_keyring_locked_save) \
    X(vimble_error_topic_does_not_exist) X(vimble_error_subscribe_already_subscribed) \
    X(vimble_error_subscribe_already_unsubscribed) X(vimble_error_subscribe_already_muted) \
    X(vimble_error_subscribe_already_unmuted) X(vimble_error_update_profile_user_already_exists) \
    X(vimble_error_update_profile_invalid_username) X(vimble_cancel) X(vimble_save) \
    X(vimble_error_view_no_internet) X(vimble_error_view_server_error) X(vimble_error_view_no_content) \
    X(vimble_back) X(vimble_error_profile_short_name) X(vimble_dialog_ok) X(vimble_create) \
    X(vimble_share_copy_link) X(vimble_share_copy_image) X(vimble_share_open_in_browser) \
    X(vimble_file_dialog_open) X(vimble_file_dialog_look_in) X(vimble_file_dialog_file_name) \
    X(vimble_file_dialog_file_type) X(vimble_file_dialog_images) \
    X(vimble_main_title) X(vimble_main_close) X(vimble_main_tab_all) X(vimble_main_tab_subscribed) \
    X(vimble_main_no_internet) X(vimble_main_error_view_no_internet) X(vimble_main_tool_create_topic) \
    X(vimble_topic_list_empty_list_all) X(vimble_topic_list_empty_list_subscribed) X(vimble_topic_list_new) \
    X(vimble_topic_list_action_subscribe) X(vimble_topic_list_action_unsubscribe) \
    X(vimble_topic_list_action_mute) X(vimble_topic_list_action_unmute) X(vimble_topic_list_action_share) \
    X(vimble_topic_list_action_report) X(vimble_topic_list_action_subscribe_success) \
    X(vimble_topic_list_action_unsubscribe_success) X(vimble_topic_list_action_mute_success) \
    X(vimble_topic_list_action_unmute_success) X(vimble_topic_list_action_report_success) \
    X(vimble_topic_last_comment) X(vimble_topic_comments) X(vimble_topic_create_title) \
    X(vimble_topic_create_confirm) X(vimble_topic_create_hint) X(vimble_topic_create_symbols_counter) \
    X(vimble_topic_create_description) X(vimble_topic_create_action_take_photo) \
    X(vimble_topic_create_action_choose_gallery) X(vimble_topic_create_action_delete) \
    X(vimble_topic_create_action_choose_files) X(vimble_topic_create_action_cancel) X(vimble_profile_title) \
    X(vimble_profile_nickname_hint) X(vimble_profile_nickname_help_text) X(vimble_profile_notifications_title) \
    X(vimble_topic_settings) X(vimble_topic_empty_list) X(vimble_topic_empty_list_top) \
    X(vimble_topic_empty_list_my) X(vimble_topic_filter_my) X(vimble_topic_filter_top) X(vimble_topic_filter_new) \
    X(vimble_topic_hint_send) X(vimble_topic_edit_message_label) X(vimble_message_action_edit) \
    X(vimble_message_action_copy) X(vimble_message_action_comment) X(vimble_message_action_delete) \
    X(vimble_message_action_report) X(vimble_action_copy_success) X(vimble_message_content_not_supported) \
    X(vimble_topic_settings_title) X(vimble_topic_settings_subscribe) X(vimble_topic_settings_unsubscribe) \
    X(vimble_topic_settings_settings_label) X(vimble_topic_settings_notifications) X(vimble_topic_settings_share) \
    X(vimble_topic_settings_report) X(vimble_topic_settings_done) X(vimble_replies_back_title)

// Colour entries and their asset names, misspellings as stored.
#define VIMBLE_COLOR_ASSETS(X) \
    X(backgorundGray, "VimbleColors/backgorund.gray") X(blue, "VimbleColors/blue") \
    X(blueGradientDark, "VimbleColors/blue.gradient.dark") X(borderGray, "VimbleColors/border.gray") \
    X(gray, "VimbleColors/gray") X(grayAplha, "VimbleColors/gray.aplha") X(lightGray, "VimbleColors/lightGray") \
    X(messageBackgroundGray, "VimbleColors/message.background.gray") \
    X(placeholderGray, "VimbleColors/placeholder.gray") X(red, "VimbleColors/red") \
    X(separatorGray, "VimbleColors/separator.gray") X(whiteGradieintClear, "VimbleColors/white.gradieint.clear") \
    X(whiteGradientMiddleClear, "VimbleColors/white.gradient.middle.clear")

// Image entries and their asset names.
#define VIMBLE_IMAGE_ASSETS(X) \
    X(addTopic, "addTopic") X(approve, "approve") X(backArrow, "back.arrow") X(bell, "bell") X(bolt, "bolt") \
    X(camera, "camera") X(commentMessage, "comment.message") X(comments, "comments") \
    X(createTopicPhoto, "createTopicPhoto") X(cross, "cross") X(crossGrayBackground, "crossGrayBackground") \
    X(filterLike, "filter.like") X(filterMy, "filter.my") X(filterNewest, "filter.newest") X(giveFive, "giveFive") \
    X(likeEmpty, "like.empty") X(likeFilled, "like.filled") X(messageActionComment, "message.action.comment") \
    X(messageActionCopy, "message.action.copy") X(messageActionDelete, "message.action.delete") \
    X(messageActionEdit, "message.action.edit") X(messageActionReport, "message.action.report") X(more, "more") \
    X(noAllTopics, "noAllTopics") X(noConnection, "noConnection") X(noMessagesComment, "noMessages.comment") \
    X(noMessagesLike, "noMessages.like") X(noSubTopics, "noSubTopics") X(send, "send") \
    X(serverError, "serverError") X(settings, "settings") X(share, "share") X(starApprove, "star.approve") \
    X(user, "user") X(warning, "warning")

namespace vimble {

class Bundle;
class MessageTableCell;
class ProfileITextInputTableCell;
class ProfileTopicNotificationTableCell;
class StubView;
class TopicEditTableCell;
class TopicSettingsTableCell;
class TopicTableCell;

/// A layout whose top-level widget is a table cell: its name is also the cell's reuse identifier.
template <class Cell>
class CellNibRef : public NibRef<Cell>, public CellReuseId<Cell> {
public:
    CellNibRef(std::shared_ptr<const Bundle> bundle, const QString& name)
        : NibRef<Cell>(std::move(bundle), name)
        , CellReuseId<Cell>(name)
    {
    }
};

#define VIMBLE_NIB_DESCRIPTOR(Name, Base) \
    class Name##_ final : public Base { \
        template <class> friend class ::vimble::NibEntry; \
        explicit Name##_(std::shared_ptr<const Bundle> bundle) \
            : Base(std::move(bundle), QStringLiteral(#Name)) \
        { \
        } \
\
    public:

#define VIMBLE_NIB_CHECK \
    /* Tests that the images and colours the layout names load from the library's bundle. */ \
    static std::optional<ResourceCheckError> validate(); \
    /* The same against `bundle`; none (a missing bundle) fails at the first test. */ \
    static std::optional<ResourceCheckError> validate(const Bundle* bundle);

/// The layouts' descriptors and the check of the assets they name. (The C++ spelling of the
/// catalogue's second holder: names may not begin with an underscore and a capital.)
struct R_ {
    R_() = delete;

    struct nib {
        nib() = delete;

        VIMBLE_NIB_DESCRIPTOR(AllTopicsNoContentView, NibRef<QWidget>) VIMBLE_NIB_CHECK };
        VIMBLE_NIB_DESCRIPTOR(CreateTopicView, NibRef<QWidget>) VIMBLE_NIB_CHECK };
        VIMBLE_NIB_DESCRIPTOR(MessageTableCell, CellNibRef<MessageTableCell>) VIMBLE_NIB_CHECK };
        VIMBLE_NIB_DESCRIPTOR(ProfileITextInputTableCell, CellNibRef<ProfileITextInputTableCell>) VIMBLE_NIB_CHECK };
        VIMBLE_NIB_DESCRIPTOR(ProfilePhotoTableHeaderView, NibRef<QWidget>) VIMBLE_NIB_CHECK };
        VIMBLE_NIB_DESCRIPTOR(ProfileTopicNotificationTableCell, CellNibRef<ProfileTopicNotificationTableCell>) VIMBLE_NIB_CHECK };
        VIMBLE_NIB_DESCRIPTOR(ProfileView, NibRef<QWidget>) };
        VIMBLE_NIB_DESCRIPTOR(RepliesNavigationView, NibRef<QWidget>) };
        VIMBLE_NIB_DESCRIPTOR(RepliesView, NibRef<QWidget>) VIMBLE_NIB_CHECK };
        VIMBLE_NIB_DESCRIPTOR(SectionHeaderView, NibRef<QWidget>) };
        VIMBLE_NIB_DESCRIPTOR(StubView, NibRef<StubView>) };
        VIMBLE_NIB_DESCRIPTOR(TopicDetailView, NibRef<QWidget>) VIMBLE_NIB_CHECK };
        VIMBLE_NIB_DESCRIPTOR(TopicEditTableCell, CellNibRef<TopicEditTableCell>) VIMBLE_NIB_CHECK };
        VIMBLE_NIB_DESCRIPTOR(TopicExpandedView, NibRef<QWidget>) };
        VIMBLE_NIB_DESCRIPTOR(TopicSettingsTableCell, CellNibRef<TopicSettingsTableCell>) VIMBLE_NIB_CHECK };
        VIMBLE_NIB_DESCRIPTOR(TopicSettingsView, NibRef<QWidget>) };
        VIMBLE_NIB_DESCRIPTOR(TopicTableCell, CellNibRef<TopicTableCell>) VIMBLE_NIB_CHECK };
        VIMBLE_NIB_DESCRIPTOR(TopicsView, NibRef<QWidget>) };

        /// Runs the ten layout checks in order; the first failure ends the run.
        static std::optional<ResourceCheckError> validate();
        /// The same against `bundle`; none (a missing bundle) fails at the very first test.
        static std::optional<ResourceCheckError> validate(const Bundle* bundle);
    };

    static std::optional<ResourceCheckError> validate();
};

#undef VIMBLE_NIB_CHECK
#undef VIMBLE_NIB_DESCRIPTOR

/// The typed catalogue of the library's bundle: its string table, colours, images, layouts and
/// cell identifiers. Code names a resource of the bundle only through this catalogue.
///
/// Every entry is a constant made on its first use and kept for the process: `*entry` (or
/// `entry->`) is its reference, and calling it looks the resource up anew:
/// `R::color::vimbleColors::blue()` is the accent colour, `R::image::backArrow()` an icon,
/// `R::string::localizable::vimble_name()` a text, `R::nib::stubView(nullptr)` a new stub view.
struct R {
    R() = delete;

    struct string {
        string() = delete;
        struct localizable {
            localizable() = delete;
#define VIMBLE_STRING_ENTRY(key) static inline constinit StringEntry key { #key };
            VIMBLE_STRING_KEYS(VIMBLE_STRING_ENTRY)
#undef VIMBLE_STRING_ENTRY
        };
    };

    struct color {
        color() = delete;
        struct vimbleColors {
            vimbleColors() = delete;
#define VIMBLE_COLOR_ENTRY(entry, asset) static inline constinit ColorEntry entry { asset };
            VIMBLE_COLOR_ASSETS(VIMBLE_COLOR_ENTRY)
#undef VIMBLE_COLOR_ENTRY
        };
    };

    struct image {
        image() = delete;
#define VIMBLE_IMAGE_ENTRY(entry, asset) static inline constinit ImageEntry entry { asset };
        VIMBLE_IMAGE_ASSETS(VIMBLE_IMAGE_ENTRY)
#undef VIMBLE_IMAGE_ENTRY
    };

    struct nib {
        nib() = delete;
        static inline constinit NibEntry<R_::nib::AllTopicsNoContentView_> allTopicsNoContentView { "AllTopicsNoContentView" };
        static inline constinit NibEntry<R_::nib::CreateTopicView_> createTopicView { "CreateTopicView" };
        static inline constinit NibEntry<R_::nib::MessageTableCell_> messageTableCell { "MessageTableCell" };
        static inline constinit NibEntry<R_::nib::ProfileITextInputTableCell_> profileITextInputTableCell { "ProfileITextInputTableCell" };
        static inline constinit NibEntry<R_::nib::ProfilePhotoTableHeaderView_> profilePhotoTableHeaderView { "ProfilePhotoTableHeaderView" };
        static inline constinit NibEntry<R_::nib::ProfileTopicNotificationTableCell_> profileTopicNotificationTableCell { "ProfileTopicNotificationTableCell" };
        static inline constinit NibEntry<R_::nib::ProfileView_> profileView { "ProfileView" };
        static inline constinit NibEntry<R_::nib::RepliesNavigationView_> repliesNavigationView { "RepliesNavigationView" };
        static inline constinit NibEntry<R_::nib::RepliesView_> repliesView { "RepliesView" };
        static inline constinit NibEntry<R_::nib::SectionHeaderView_> sectionHeaderView { "SectionHeaderView" };
        static inline constinit NibEntry<R_::nib::StubView_> stubView { "StubView" };
        static inline constinit NibEntry<R_::nib::TopicDetailView_> topicDetailView { "TopicDetailView" };
        static inline constinit NibEntry<R_::nib::TopicEditTableCell_> topicEditTableCell { "TopicEditTableCell" };
        static inline constinit NibEntry<R_::nib::TopicExpandedView_> topicExpandedView { "TopicExpandedView" };
        static inline constinit NibEntry<R_::nib::TopicSettingsTableCell_> topicSettingsTableCell { "TopicSettingsTableCell" };
        static inline constinit NibEntry<R_::nib::TopicSettingsView_> topicSettingsView { "TopicSettingsView" };
        static inline constinit NibEntry<R_::nib::TopicTableCell_> topicTableCell { "TopicTableCell" };
        static inline constinit NibEntry<R_::nib::TopicsView_> topicsView { "TopicsView" };
    };

    struct reuseIdentifier {
        reuseIdentifier() = delete;
        static inline constinit ReuseIdentifierEntry<MessageTableCell> messageTableCell { "MessageTableCell" };
        static inline constinit ReuseIdentifierEntry<ProfileITextInputTableCell> profileITextInputTableCell { "ProfileITextInputTableCell" };
        static inline constinit ReuseIdentifierEntry<ProfileTopicNotificationTableCell> profileTopicNotificationTableCell { "ProfileTopicNotificationTableCell" };
        static inline constinit ReuseIdentifierEntry<TopicEditTableCell> topicEditTableCell { "TopicEditTableCell" };
        static inline constinit ReuseIdentifierEntry<TopicSettingsTableCell> topicSettingsTableCell { "TopicSettingsTableCell" };
        static inline constinit ReuseIdentifierEntry<TopicTableCell> topicTableCell { "TopicTableCell" };
    };

    /// Tests that every image and colour the layouts name loads: none when they all do, the first
    /// failure otherwise.
    static std::optional<ResourceCheckError> validate();

private:
    struct intern;
};

} // namespace vimble
