/*
 * Fakes of the API services a screen uses. Each call that matters is stored as a PendingCall with
 * its request, failure handler and completion. It stays unanswered until the test calls succeed or
 * fail on it, so the test controls the order of answers. The topics fake also names each call in
 * `log`. Calls that no test needs are ignored, and their completions never run. RecordingContainer
 * and RecordingShare record what a screen opens or shares instead of showing it.
 */
#pragma once

#include "API/FilesAPIProvider.h"
#include "API/ReportsAPIProvider.h"
#include "API/TopicsAPIProvider.h"
#include "API/UsersAPIProvider.h"
#include "Common/NetworkError.h"
#include "Network/APIFailureHandable.h"
#include "Network/AuthAPIProvider.h"
#include "Presentation/Navigation/BaseNavigationController.h"
#include "Presentation/Sharing/ShareActivityViewControllerService.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vimble::test {

/// One call a fake service received, answered when the test says so.
template <class Request, class Answer>
struct PendingCall {
    Request request;
    std::shared_ptr<APIFailureHandable> failureHandler;
    std::function<void(const Answer&)> completion;

    // Passes the answer straight to the stored completion; calling succeed twice runs the
    // completion twice.
    void succeed(const Answer& answer) const { completion(answer); }
    /// As the service reports a failure that cannot be sent again.
    void fail(const NetworkError& error) const
    {
        // Hands the error to the stored failure handler with empty extra arguments and never runs
        // the completion. Without a handler the failure is dropped.
        if (failureHandler)
            failureHandler->handleError(error, {}, {});
    }
};

/// The topic calls a screen makes, kept until the test answers them; `log` names them in order.
class FakeTopicsAPI final : public TopicsAPIProvider {
public:
    using TopicsAPIProvider::getTopics;
    using TopicsAPIProvider::getUpdateTopics;

    // A call with no request is stored as a default GetTopicsRequest and logged as page(all). A
    // request with `joined` set is logged as page(subscribed).
    void getTopics(const std::optional<GetTopicsRequest>& request, std::shared_ptr<APIFailureHandable> handler,
                   Completion<APITopics> completion, HandlerCompletion) override
    {
        pages.push_back({ request.value_or(GetTopicsRequest {}), handler, completion });
        log.push_back(request && request->joined ? "page(subscribed)" : "page(all)");
    }
    void getUpdateTopics(const std::optional<GetUpdateTopicsRequest>& request,
                         std::shared_ptr<APIFailureHandable> handler, Completion<APIUpdatedTopics> completion,
                         HandlerCompletion) override
    {
        // Like getTopics: a missing request is stored as a default one, and `joined` picks the
        // label.
        updates.push_back({ request.value_or(GetUpdateTopicsRequest {}), handler, completion });
        log.push_back(request && request->joined ? "update(subscribed)" : "update(all)");
    }
    void createTopic(const CreateTopicRequest& request, std::shared_ptr<APIFailureHandable> handler,
                     Completion<APITopic> completion, HandlerCompletion) override
    {
        creates.push_back({ request, handler, completion });
        log.push_back("create");
    }
    void updateTopic(const UpdateTopicRequest& request, std::shared_ptr<APIFailureHandable> handler,
                     Completion<APITopic> completion, HandlerCompletion) override
    {
        topicUpdates.push_back({ request, handler, completion });
        // The log entry carries the topic id, for example "updateTopic(7)", so a test can check
        // both the topic and the order of calls.
        log.push_back("updateTopic(" + std::to_string(request.id) + ")");
    }
    void joinTopic(const JoinTopicRequest& request, std::shared_ptr<APIFailureHandable> handler,
                   Completion<APIJoinedToTopic> completion, HandlerCompletion) override
    {
        joins.push_back({ request, handler, completion });
        log.push_back("join(" + std::to_string(request.id) + ")");
    }
    void leaveTopic(const DefaultTopicRequest& request, std::shared_ptr<APIFailureHandable> handler,
                    Completion<APIJoinedToTopic> completion, HandlerCompletion) override
    {
        leaves.push_back({ request, handler, completion });
        log.push_back("leave(" + std::to_string(request.id) + ")");
    }
    // Fetching a single topic is neither stored nor answered.
    void getTopic(const DefaultTopicRequest&, std::shared_ptr<APIFailureHandable>, Completion<APITopic>,
                  HandlerCompletion) override
    {
    }
    void muteTopic(const DefaultTopicRequest& request, std::shared_ptr<APIFailureHandable> handler,
                   Completion<APIMuteUnmuteTopic> completion, HandlerCompletion) override
    {
        mutes.push_back({ request, handler, completion });
        log.push_back("mute(" + std::to_string(request.id) + ")");
    }
    void unmuteTopic(const DefaultTopicRequest& request, std::shared_ptr<APIFailureHandable> handler,
                     Completion<APIMuteUnmuteTopic> completion, HandlerCompletion) override
    {
        unmutes.push_back({ request, handler, completion });
        log.push_back("unmute(" + std::to_string(request.id) + ")");
    }

    // One list per kind of call, in arrival order; index 0 is the oldest call.
    std::vector<PendingCall<GetTopicsRequest, APITopics>> pages;
    std::vector<PendingCall<GetUpdateTopicsRequest, APIUpdatedTopics>> updates;
    std::vector<PendingCall<CreateTopicRequest, APITopic>> creates;
    std::vector<PendingCall<UpdateTopicRequest, APITopic>> topicUpdates;
    std::vector<PendingCall<JoinTopicRequest, APIJoinedToTopic>> joins;
    std::vector<PendingCall<DefaultTopicRequest, APIJoinedToTopic>> leaves;
    std::vector<PendingCall<DefaultTopicRequest, APIMuteUnmuteTopic>> mutes;
    std::vector<PendingCall<DefaultTopicRequest, APIMuteUnmuteTopic>> unmutes;
    std::vector<std::string> log;
};

/// The session calls, kept until the test answers them; a token refresh is only counted.
class FakeAuthAPI final : public AuthAPIProvider {
public:
    using AuthAPIProvider::register_;

    void register_(const RegisterRequest& request, std::shared_ptr<APIFailureHandable> handler,
                   AccountHolderCompletion completion, HandlerCompletion) override
    {
        // The completion waits until the test calls succeed on this entry.
        registrations.push_back({ request, handler, completion });
    }
    // Restoring a session is ignored.
    void restore(const RestoreRequest&, std::shared_ptr<APIFailureHandable>, AccountHolderCompletion,
                 HandlerCompletion) override
    {
    }
    void refreshToken(const RefreshTokenRequest&, std::shared_ptr<APIFailureHandable>, TokensCompletion) override
    {
        // A refresh only increments the counter; its completion is dropped, so no new tokens
        // arrive.
        ++refreshes;
    }

    std::vector<PendingCall<RegisterRequest, APIAccountHolder>> registrations;
    int refreshes = 0;
};

// Keeps topic reports for the test to answer, and ignores message reports.
class FakeReportsAPI final : public ReportsAPIProvider {
public:
    using ReportsAPIProvider::reportTopic;

    void reportTopic(const ReportTopicRequest& request, std::shared_ptr<APIFailureHandable> handler,
                     ReportsCompletion completion, HandlerCompletion) override
    {
        reports.push_back({ request, handler, completion });
    }
    void reportMessage(const ReportMessageRequest&, std::shared_ptr<APIFailureHandable>, ReportsCompletion,
                       HandlerCompletion) override
    {
    }

    std::vector<PendingCall<ReportTopicRequest, APIReports>> reports;
};

// Keeps uploads pending until the test answers them.
class FakeFilesAPI final : public FilesAPIProvider {
public:
    using FilesAPIProvider::uploadFile;

    void uploadFile(const UploadFileRequest& request, std::shared_ptr<APIFailureHandable> handler,
                    FileCompletion completion, HandlerCompletion) override
    {
        uploads.push_back({ request, handler, completion });
    }

    std::vector<PendingCall<UploadFileRequest, APIFile>> uploads;
};

// Keeps profile updates pending; profile and user lookups are ignored.
class FakeUsersAPI final : public UsersAPIProvider {
public:
    using UsersAPIProvider::updateProfile;

    void updateProfile(const UpdateProfileRequest& request, std::shared_ptr<APIFailureHandable> handler,
                       UserCompletion completion, HandlerCompletion) override
    {
        profileUpdates.push_back({ request, handler, completion });
    }
    void getCurrentUserProfile(std::shared_ptr<APIFailureHandable>, UserCompletion, HandlerCompletion) override { }
    void getProfileById(const GetProfileByIdRequest&, std::shared_ptr<APIFailureHandable>, UserCompletion,
                        HandlerCompletion) override
    {
    }
    void getUsers(const UpdateProfileRequest&, std::shared_ptr<APIFailureHandable>, UsersCompletion,
                  HandlerCompletion) override
    {
    }

    std::vector<PendingCall<UpdateProfileRequest, APIUser>> profileUpdates;
};

/// The container, recording instead of showing what a core opens, and whether it was dismissed.
class RecordingContainer final : public BaseNavigationController {
public:
    using BaseNavigationController::dismiss;
    using BaseNavigationController::present;
    using BaseNavigationController::pushViewController;
    using BaseNavigationController::setNavigationItem;

    void pushViewController(std::shared_ptr<ViewController> viewController, bool, bool) override
    {
        // The shared pointer keeps the pushed controller alive for the test to inspect.
        pushed.push_back(std::move(viewController));
    }
    void present(std::shared_ptr<ViewController> viewController, bool, Completion) override
    {
        presented.push_back(std::move(viewController));
    }
    // Counts the dismissal; its completion is not run.
    void dismiss(bool, Completion) override { ++dismissals; }

    std::vector<std::shared_ptr<ViewController>> pushed;
    std::vector<std::shared_ptr<ViewController>> presented;
    int dismissals = 0;
};

// Stores each shared model in order instead of showing an activity view.
class RecordingShare final : public ShareActivityViewControllerService {
public:
    void showActivityView(ViewController&, const ShareActivityModel& model) override { shared.push_back(model); }
    std::vector<ShareActivityModel> shared;
};

} // namespace vimble::test
