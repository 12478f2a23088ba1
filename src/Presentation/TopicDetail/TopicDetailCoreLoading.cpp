#include "Presentation/TopicDetail/TopicDetailCore.h"

#include "API/MessagesAPIProvider.h"
#include "Common/FoundationExtensions.h"
#include "Common/NetworkError.h"
#include "Network/APIFailureHandable.h"
#include "Network/ViewNoneAction.h"
#include "Persistance/Core/AppCache.h"
#include "Presentation/Messages/GapFill.h"
#include "Presentation/TopicDetail/TopicDetailViewInput.h"

namespace vimble {

namespace {

/// Hands a load's failure to the screen's handler only while the load still counts: the handler
/// stops the spinner before anything else, and a late failure of an older filter's load must not
/// stop the spinner of the filter in force.
class CurrentLoadFailureHandler final : public APIFailureHandable {
public:
    CurrentLoadFailureHandler(std::shared_ptr<APIFailureHandable> handler, std::function<bool()> counts)
        : handler_(std::move(handler))
        , counts_(std::move(counts))
    {
    }

    std::shared_ptr<CustomErrorViewAction> viewAction() const override { return handler_->viewAction(); }
    void handleError(const NetworkError& error, RetryHandler retryHandler, HandleCompletion handleCompletion) override
    {
        if (counts_())
            handler_->handleError(error, std::move(retryHandler), std::move(handleCompletion));
    }

private:
    std::shared_ptr<APIFailureHandable> handler_;
    std::function<bool()> counts_;
};

} // namespace

void TopicDetailCore::load(const SendLoad& send, LoadFailure onFailure, LoadSuccess onSuccess)
{
    if (view_.expired())
        return;
    const std::weak_ptr<TopicDetailCore> weak = weak_from_this();
    const quint64 generation = loadGeneration_;
    const quint64 number = ++lastLoadNumber_;
    const LocalChanges::Mark sent = localChanges_.mark();
    // Only while the core lives and the filter the load was asked for is still in force; an
    // answer, also a failure that will be retried, ends the load's handle.
    auto current = [weak, generation, number]() -> std::shared_ptr<TopicDetailCore> {
        auto core = weak.lock();
        if (!core || core->loadGeneration_ != generation)
            return nullptr;
        core->fetchMessagesRequests_.remove(number);
        return core;
    };
    auto action = std::make_shared<ViewNoneAction>([current, onFailure = std::move(onFailure)](const NetworkError& error) {
        if (auto core = current(); core && onFailure)
            onFailure(*core, error);
    });
    auto handler = std::make_shared<CurrentLoadFailureHandler>(failureHandler(std::move(action)),
                                                               [current] { return current() != nullptr; });
    // Marked before sending: a refusal may come back inside the call.
    fetchMessagesRequests_.insert(number, std::nullopt);
    std::optional<AnyRequestCancellable> handle
        = send(std::move(handler), [current, sent, onSuccess = std::move(onSuccess)](const APIMessages& answer) {
              if (auto core = current())
                  onSuccess(*core, answer, sent);
          });
    if (fetchMessagesRequests_.contains(number))
        fetchMessagesRequests_[number] = std::move(handle);
}

void TopicDetailCore::getFirstMessages(FilterMessagesType filterType, bool needRefresh,
                                       std::function<void()> completion)
{
    if (needRefresh)
        needRefreshMessages(filterType, false);
    const GetMessagesRequest request { topic_.id, limitMessages_, true };
    load(
        [this, request](auto handler, auto completion) {
            return dependencies_.messagesAPIProvider->getFirstMessages(request, std::move(handler),
                                                                       std::move(completion));
        },
        [](TopicDetailCore& core, const NetworkError& error) { core.configureErrorState(error); },
        [completion = std::move(completion)](TopicDetailCore& core, const APIMessages& answer,
                                             LocalChanges::Mark sent) {
            core.viewModel_.state = TopicDetailViewModel::ViewState::success;
            // Only the first answer ever sets the topic's fetch time; updates move it on.
            if (!core.dependencies_.appCache->getAllMessagesFetchTime(core.topic_.id))
                core.dependencies_.appCache->saveAllMessagesFetchTime(
                    TopicMessagesFetchTime { core.topic_.id, answer.fetchTime });
            core.updateStorageData(sent, std::nullopt, answer.messages, answer.authors, std::nullopt);
            if (completion)
                completion();
        });
}

void TopicDetailCore::getLastMessages(FilterMessagesType filterType, bool needRefresh)
{
    if (needRefresh)
        needRefreshMessages(filterType, false);
    const GetMessagesRequest request { topic_.id, limitMessages_, true };
    load(
        [this, request](auto handler, auto completion) {
            return dependencies_.messagesAPIProvider->getLastMessages(request, std::move(handler),
                                                                      std::move(completion));
        },
        [](TopicDetailCore& core, const NetworkError& error) { core.configureErrorState(error); },
        [](TopicDetailCore& core, const APIMessages& answer, LocalChanges::Mark sent) {
            core.viewModel_.state = TopicDetailViewModel::ViewState::success;
            core.updateStorageData(sent, std::nullopt, answer.messages, answer.authors, std::nullopt);
        });
}

void TopicDetailCore::getMessagesBeforeMessage(FilterMessagesType filterType, qint64 messageId,
                                               std::function<void()> completion)
{
    needRefreshMessages(filterType, false);
    const GetMessagesBeforeAfterMessageRequest request { topic_.id, messageId, limitMessages_, true };
    load(
        [this, request](auto handler, auto completion) {
            return dependencies_.messagesAPIProvider->getMessagesBeforeMessage(request, std::move(handler),
                                                                               std::move(completion));
        },
        // A page before a message only fills a gap: it fails silently.
        {},
        [completion = std::move(completion)](TopicDetailCore& core, const APIMessages& answer,
                                             LocalChanges::Mark sent) {
            core.updateStorageData(sent, std::nullopt, answer.messages, answer.authors, std::nullopt);
            if (completion)
                completion();
        });
}

void TopicDetailCore::getMessagesAfterMessage(FilterMessagesType filterType, qint64 messageId, bool isPagination,
                                              PageDone completion)
{
    needRefreshMessages(filterType, false);
    const GetMessagesBeforeAfterMessageRequest request { topic_.id, messageId, limitMessages_, true };
    load(
        [this, request](auto handler, auto completion) {
            return dependencies_.messagesAPIProvider->getMessagesAfterMessage(request, std::move(handler),
                                                                              std::move(completion));
        },
        [isPagination](TopicDetailCore& core, const NetworkError& error) {
            const auto view = core.view_.lock();
            if (view)
                view->stopRefreshing();
            if (!isPagination)
                return;
            core.gate_.stopLoadingPagination(true);
            if (view)
                view->showAlert(error);
        },
        [completion = std::move(completion)](TopicDetailCore& core, const APIMessages& answer,
                                             LocalChanges::Mark sent) {
            core.updateStorageData(sent, std::nullopt, answer.messages, answer.authors, std::nullopt);
            if (completion)
                completion(answer.messages.size());
        });
}

void TopicDetailCore::getUpdatesMessages(const QDateTime& time, qint64 startId, qint64 endId, bool isPool)
{
    const GetUpdatesMessagesRequest request { topic_.id, time, startId, endId, true };
    load(
        [this, request](auto handler, auto completion) {
            return dependencies_.messagesAPIProvider->getUpdatesMessages(request, std::move(handler),
                                                                         std::move(completion));
        },
        [isPool](TopicDetailCore& core, const NetworkError& error) {
            if (auto view = core.view_.lock()) {
                view->stopRefreshing();
                if (isPool)
                    view->showAlert(error);
            }
        },
        [](TopicDetailCore& core, const APIMessages& answer, LocalChanges::Mark sent) {
            if (auto view = core.view_.lock())
                view->stopRefreshing();
            core.viewModel_.state = TopicDetailViewModel::ViewState::success;
            // The messages changed since the fetch time come as `updates`: the fetch time moves
            // past them, so they are written now or never. One held back for the user's own
            // change keeps the fetch time where it was.
            if (core.updateStorageData(sent, std::nullopt, answer.messages, answer.authors, answer.updates))
                core.dependencies_.appCache->saveAllMessagesFetchTime(
                    TopicMessagesFetchTime { core.topic_.id, answer.fetchTime });
        });
}

void TopicDetailCore::getFilteredMessage(FilterMessagesType filterType, qint64 offset, bool isUpdate,
                                         PageDone completion)
{
    const std::optional<RequestMessageFilterType> requestFilter = getFilterRequestType(filterType);
    if (!requestFilter)
        return;
    const GetFilteredMessagesRequest request(topic_.id, *requestFilter, limitMessages_, offset,
                                             filteredMessagesFetchTime_, true);
    load(
        [this, request](auto handler, auto completion) {
            return dependencies_.messagesAPIProvider->getFilteredMessages(request, std::move(handler),
                                                                          std::move(completion));
        },
        [](TopicDetailCore& core, const NetworkError& error) { core.configureErrorState(error); },
        [filterType, isUpdate, completion = std::move(completion)](TopicDetailCore& core, const APIMessages& answer,
                                                                   LocalChanges::Mark sent) {
            core.viewModel_.state = TopicDetailViewModel::ViewState::success;
            core.updateStorageData(sent, answer.fetchTime, answer.messages, answer.authors, answer.updates);
            // Rows to show: those shown now and the page's visible messages, which on a refresh
            // count only when they are new to the list.
            qint64 total = core.viewModel_.messagesCellModels->size();
            for (const APIMessage& message : answer.messages) {
                if (message.deleted)
                    continue;
                const bool loaded = std::any_of(core.messages_.begin(), core.messages_.end(),
                                                [&](const APIMessage& shown) { return shown.id == message.id; });
                if (!isUpdate || !loaded)
                    ++total;
            }
            if (filterType == FilterMessagesType::my)
                core.fetchMyMessagesFromDatabase(total);
            else
                core.fetchTopMessagesFromDatabase(total);
            if (auto view = core.view_.lock())
                view->stopSpinner();
            if (completion)
                completion(answer.messages.size());
        });
}

void TopicDetailCore::needRefreshMessages(FilterMessagesType filter, bool isPool)
{
    // A person's refresh asks the keyring once when it keeps the session locked away.
    if (isPool) {
        std::weak_ptr<TopicDetailCore> weak = weak_from_this();
        sessionUnlock_.whenReadable(
            [weak, filter] {
                if (auto core = weak.lock())
                    core->refreshMessages(filter, true);
            },
            [weak] {
                auto core = weak.lock();
                if (auto view = core ? core->view_.lock() : nullptr)
                    view->stopRefreshing();
            });
        return;
    }
    refreshMessages(filter, isPool);
}

void TopicDetailCore::refreshMessages(FilterMessagesType filter, bool isPool)
{
    if (vimble::isLocalFiltered(filter)) {
        getFilteredMessage(filter, 0, true, {});
        return;
    }
    const std::optional<QDateTime> time = dependencies_.appCache->getAllMessagesFetchTime(topic_.id);
    if (time && !messages_.isEmpty()) {
        // Oldest and newest loaded message, whichever way the list runs.
        const bool oldestFirst = filter == FilterMessagesType::notSelected;
        const qint64 startId = oldestFirst ? messages_.first().id : messages_.last().id;
        const qint64 endId = oldestFirst ? messages_.last().id : messages_.first().id;
        getUpdatesMessages(*time, startId, endId, isPool);
        return;
    }
    if (!isPool)
        return;
    if (filter == FilterMessagesType::notSelected)
        getFirstMessages(filter, false);
    else
        getLastMessages(filter, false);
}

void TopicDetailCore::needLoadMoreMessages(int index)
{
    if (!gate_.isOpen())
        return;
    // An index outside the list starts nothing and must not leave the gate shut.
    const std::optional<APIMessage> message = elementAt(messages_, index);
    if (!message)
        return;
    gate_.beginLoading(message->id);
    loadMoreData(message->id);
}

void TopicDetailCore::pagingReopened()
{
    // The edge row may have come into view while the gate was shut, and nothing else asks again
    // while it stays there. An edge that has not moved on since the last page means that page's
    // rows are still on their way, or that it failed: it is left to the person to ask again.
    const auto view = view_.lock();
    const std::optional<int> row = view ? view->pagingEdgeRowInView() : std::nullopt;
    const std::optional<APIMessage> message = row ? elementAt(messages_, *row) : std::nullopt;
    if (message && !gate_.lastPagedAfter(message->id))
        needLoadMoreMessages(*row);
}

void TopicDetailCore::loadMoreData(qint64 messageId)
{
    PageDone pageDone = [weak = weak_from_this()](qsizetype count) {
        if (auto core = weak.lock())
            core->gate_.pageDone(count);
    };
    const FilterMessagesType filter = *viewModel_.currentFilter;
    if (vimble::isLocalFiltered(filter))
        getFilteredMessage(filter, viewModel_.messagesCellModels->size(), false, std::move(pageDone));
    else
        getMessagesAfterMessage(filter, messageId, true, std::move(pageDone));
}

void TopicDetailCore::validatePreviousMessage(int currentIndex)
{
    const FilterMessagesType filter = *viewModel_.currentFilter;
    if (vimble::isLocalFiltered(filter))
        return;
    // The row above is the pivot: under newest it is newer and the page before it runs down into
    // the gap; otherwise it is older and the page after it runs up into the gap.
    const std::optional<GapFill> fill = gapFill(messages_, currentIndex, currentIndex - 1);
    if (!fill)
        return;
    messagesIds_.whenMissing(
        fill->missingId, scheduler_,
        [weak = weak_from_this(), generation = loadGeneration_, filter, pivot = fill->pivotId] {
            auto core = weak.lock();
            if (!core || core->loadGeneration_ != generation)
                return;
            if (filter == FilterMessagesType::newest)
                core->getMessagesBeforeMessage(filter, pivot, {});
            else
                core->getMessagesAfterMessage(filter, pivot, true, {});
        });
}

} // namespace vimble
