#pragma once

#include "Common/NetworkError.h"
#include "Network/SessionRenewal.h"
#include "Network/SessionUnlock.h"
#include "Persistance/Core/CDPublisher.h"
#include "Persistance/Core/Topic.h"
#include "Persistance/Core/User.h"
#include "Persistance/Models/APITopic.h"
#include "Persistance/Models/APIUser.h"
#include "Platform/Reactive/Cancellable.h"
#include "Presentation/CreateTopic/CreateTopicComposerInput.h"
#include "Presentation/CreateTopic/CreateTopicComposerOutput.h"
#include "Presentation/Navigation/BaseTransitionPresenter.h"
#include "Presentation/Navigation/ComposerEnvironment.h"
#include "Presentation/Navigation/FailureHandlerFactory.h"
#include "Presentation/Profile/ProfileComposerInput.h"
#include "Presentation/TopicDetail/TopicDetailComposerInput.h"
#include "Presentation/Topics/PaginationModel.h"
#include "Presentation/Topics/TopicActionsAlertControllerDelegate.h"
#include "Presentation/Topics/TopicsListStream.h"
#include "Presentation/Topics/TopicsStoreWriter.h"
#include "Presentation/Topics/TopicsViewModel.h"
#include "Presentation/Topics/TopicsViewOutput.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vimble {

class AppCache;
class AuthAPIProvider;
class CoreDataService;
class NotificationCenter;
class APIFailureHandable;
class ReportsAPIProvider;
class Scheduler;
class ShareActivityViewControllerService;
class TokenStoring;
class TopicActionsAlertControllerService;
class TopicsAPIProvider;
class TopicsDataComposable;
class TopicsProvider;
class TopicsViewInput;
class UserDeviceStoring;
class UsersProvider;
class ViewController;

/// The logic of the root screen: the registration decision on start-up, the two topic lists
/// (paged from the service into the store and shown from the store), refresh, the topic actions
/// and the ways out of the screen. Built with `std::make_shared`; every request completion,
/// delayed step and stream value holds it weakly and does nothing once it is gone, except the
/// store writes of an answer, which land regardless unless the store has forgotten the member
/// the request was sent for.
class TopicsCore final : public BaseTransitionPresenter,
                         public TopicsViewOutput,
                         public TopicActionsAlertControllerDelegate,
                         public CreateTopicComposerOutput,
                         public std::enable_shared_from_this<TopicsCore> {
public:
    static constexpr int limitTopics = 10;

    struct Collaborators {
        std::shared_ptr<AuthAPIProvider> authAPIProvider;
        std::shared_ptr<TopicsAPIProvider> topicsAPIProvider;
        std::shared_ptr<ReportsAPIProvider> reportsAPIProvider;
        AppCache* appCache = nullptr;
        std::shared_ptr<const TopicsProvider> topicsDataProvider;
        TopicsListStream allTopicsPublisher;
        TopicsListStream subTopicsPublisher;
        std::shared_ptr<const UsersProvider> usersDataProvider;
        /// Held for the core's life; nothing reads it.
        std::optional<CDPublisher<User>> usersPublisher;
        CoreDataService* storage = nullptr;
        std::shared_ptr<const TopicsDataComposable> topicsDataComposable;
        std::shared_ptr<TopicActionsAlertControllerService> topicActionsACService;
        std::shared_ptr<ShareActivityViewControllerService> shareActivityService;
    };

    /// The screens this one opens, made from their composers' inputs. A missing route opens nothing.
    struct Routes {
        std::function<std::shared_ptr<ViewController>(const TopicDetailComposerInput&)> topicDetail;
        std::function<std::shared_ptr<ViewController>(const ProfileComposerInput&)> profile;
        std::function<std::shared_ptr<ViewController>(const CreateTopicComposerInput&)> createTopic;
        std::function<void()> closeLibrary;
    };

    /// Process-wide services; the shared ones where left empty. The core uses the scheduler,
    /// the notification centre, the session's stores and the device identifier.
    using Environment = ComposerEnvironment;

    TopicsCore(std::weak_ptr<TransitionHandlerProtocol> transitionHandler, Collaborators collaborators, Routes routes,
               Environment environment);
    ~TopicsCore() override;

    void setView(const std::shared_ptr<TopicsViewInput>& view);

    // TopicsViewOutput
    TopicsViewModel& viewModel() override { return viewModel_; }
    void viewDidLoad() override;
    void topicDetailDidTapped(qsizetype row) override;
    void createNewTopicDidTapped() override;
    void moreInfoTopicDidTapped(qint64 topicId, QPointer<QWidget> anchor) override;
    void needLoadMoreTopics(TopicType type) override;
    void needRefreshTopics() override;

    void didSelectAction(TopicActionSheetType type, qint64 topicId) override;
    void topicCreated() override;

    void closeButtonTapped();
    void profileButtonTapped();

    const PaginationModel& pagination(TopicType type) const
    {
        return type == TopicType::all ? paginationAllTopics_ : paginationSubTopics_;
    }

private:
    // Start-up and session.
    void setupTransitionHandler();
    void bind();
    void bindList(TopicType type);
    /// Settles the session: asks the keyring to unlock, once, when `askToUnlock` and the session's
    /// items are locked away.
    void setupData(bool askToUnlock);
    /// Pages for an empty store, updates for a filled one.
    void loadFirstData(bool emptyStore);
    void identityUnreadable(bool askToUnlock);
    void forgetTokens();
    void register_();
    /// Starts the device's registration as a new member, with `sink` and `registered` hearing of
    /// its end.
    void beginRegistration(std::shared_ptr<APIFailureHandable> sink, std::function<void()> registered);
    void registrationEnded(const SessionRenewal::Outcome& outcome);
    void registrationFailed(const NetworkError& error);
    void configureProfileButton(UserState state);
    /// Every stored topic, whatever its flags, counted without holding up the main thread.
    void countStoredTopics(std::function<void(qint64)> answer) const;

    // Loading, paging and refresh.
    void getTopics(TopicType type);
    void updateTopics(TopicType type);
    void pageArrived(TopicType type, qsizetype joinedCount);
    void pageFailed(TopicType type, const NetworkError& error);
    void updateArrived(TopicType type);
    void updateFailed(TopicType type, const NetworkError& error);
    /// `configureErrorState` once the list has had time to show what the store holds, unless
    /// `stillFailing` says the failure has passed by then.
    void configureErrorStateSoon(TopicType type, const NetworkError& error,
                                 std::function<bool(TopicsCore&)> stillFailing = {});
    void refetchList(TopicType type);

    // Storage merge, empty and error states.
    void assignTopicsData(const QList<APITopic>& topics, TopicType type);
    void configureEmptyState(const QList<APITopic>& topics, TopicType type);
    void configureErrorState(TopicType type, const NetworkError& error);
    void listStreamFailed(TopicType type);
    /// The list shows no rows until the store sends it again.
    void clearList(TopicType type);
    void stopLoadingPagination(TopicType type, bool delay = true);
    /// Paging of the list opened again on its own, at the end of its unlock delay or its block.
    void pagingReopened(TopicType type);
    std::optional<APITopic> fetchTopic(qint64 id) const;

    // Topic actions.
    void jointToTopic(const APITopic& topic);
    void leaveFromTopic(const APITopic& topic);
    void muteTopic(const APITopic& topic);
    void unmuteTopic(const APITopic& topic);
    void reportTopic(const APITopic& topic);
    void presentShareController();
    std::shared_ptr<APIFailureHandable> actionFailureHandler() const;
    /// Applies `change` to the topic's stored record, or to `topic` when the store has none.
    void actionAnswered(const APITopic& topic, const TopicsStoreWriter::Mark& sent,
                        const std::function<void(APITopic&)>& change, bool success,
                        std::optional<qint64> subscribedOffsetChange, bool reported);

    // Navigation.
    void pushToProfile();
    void pushToTopicDetail(const APITopic& topic);
    void presentCreateTopic();

    std::shared_ptr<TopicsViewInput> view() const { return view_.lock(); }
    QList<APITopic>& records(TopicType type) { return type == TopicType::all ? allTopics_ : subTopics_; }
    const QList<APITopic>& records(TopicType type) const { return type == TopicType::all ? allTopics_ : subTopics_; }
    PaginationModel& paginationOf(TopicType type)
    {
        return type == TopicType::all ? paginationAllTopics_ : paginationSubTopics_;
    }
    std::optional<qsizetype>& pagedAt(TopicType type) { return type == TopicType::all ? allPagedAt_ : subPagedAt_; }
    TopicsListStream& publisherOf(TopicType type)
    {
        return type == TopicType::all ? collaborators_.allTopicsPublisher : collaborators_.subTopicsPublisher;
    }

    std::weak_ptr<TopicsViewInput> view_;
    Collaborators collaborators_;
    Routes routes_;
    Scheduler& scheduler_;
    NotificationCenter& notificationCenter_;
    TokenStoring& tokens_;
    UserDeviceStoring& identity_;
    SessionRenewal& renewal_;
    SessionUnlock sessionUnlock_;
    std::function<QString()> deviceId_;
    FailureHandlerFactory failureHandlers_;
    std::shared_ptr<TopicsStoreWriter> writer_;

    TopicsViewModel viewModel_;
    QList<APITopic> allTopics_;
    QList<APITopic> subTopics_;
    PaginationModel paginationAllTopics_;
    PaginationModel paginationSubTopics_;
    /// How long each list was when its last next page was asked for.
    std::optional<qsizetype> allPagedAt_;
    std::optional<qsizetype> subPagedAt_;
    /// The topic whose sheet is open: its actions work on this record, whatever the lists show
    /// by the time the answer comes.
    std::optional<APITopic> sheetTopic_;
    /// Whether this screen waits for the device's registration.
    bool registering_ = false;
    CancellableBag cancellables_;
};

} // namespace vimble
