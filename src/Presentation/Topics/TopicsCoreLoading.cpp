// The topics core's loading, paging and refresh, and how answers reach the lists.

#include "API/TopicsAPIProvider.h"
#include "Network/ViewAlertAction.h"
#include "Network/ViewNoneAction.h"
#include "Persistance/Core/AppCache.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Presentation/TopicRecords/TopicsDataComposable.h"
#include "Presentation/Topics/TopicsCore.h"
#include "Presentation/Topics/TopicsStoreWriter.h"
#include "Presentation/Topics/TopicsViewInput.h"

#include <utility>

namespace vimble {

namespace {

constexpr Scheduler::Duration kPagingUnlockDelay { 500 };
constexpr Scheduler::Duration kShortPageBlock { 10'000 };
constexpr Scheduler::Duration kErrorStateDelay { 500 };

} // namespace

void TopicsCore::needLoadMoreTopics(TopicType type)
{
    // Paging is how a failed registration is tried again; it asks the keyring nothing.
    if (viewModel_.userState.value() != UserState::received) {
        setupData(false);
        return;
    }
    PaginationModel& pagination = paginationOf(type);
    if (pagination.isLoading || !pagination.needLoadMore)
        return;
    pagination.isLoading = true;
    pagedAt(type) = records(type).size();
    getTopics(type);
}

void TopicsCore::pagingReopened(TopicType type)
{
    // The last row may have come into view while paging was shut, and nothing else asks again
    // while it stays there. A list as long as when the last page was asked has not taken that
    // page's rows yet (or the page failed): asking again on its own would repeat it.
    const PaginationModel& pagination = paginationOf(type);
    if (pagination.isLoading || !pagination.needLoadMore || pagedAt(type) == records(type).size()
        || viewModel_.userState.value() != UserState::received)
        return;
    if (auto view = this->view(); view && view->isLastRowInView(type))
        needLoadMoreTopics(type);
}

void TopicsCore::needRefreshTopics()
{
    // Without a registered user an update would go out without a session; start over instead.
    if (viewModel_.userState.value() != UserState::received) {
        if (auto view = this->view())
            view->stopRefreshing();
        setupData(true);
        return;
    }
    // A member whose session the keyring has locked away since: asked once, refreshed once open.
    std::weak_ptr<TopicsCore> weak = weak_from_this();
    const TopicType type = viewModel_.currentSegmentType.value();
    sessionUnlock_.whenReadable(
        [weak, type] {
            if (auto self = weak.lock())
                self->updateTopics(type);
        },
        [weak] {
            auto self = weak.lock();
            if (auto view = self ? self->view() : nullptr)
                view->stopRefreshing();
        });
}

void TopicsCore::getTopics(TopicType type)
{
    AppCache& cache = *collaborators_.appCache;
    GetTopicsRequest request;
    request.limit = limitTopics;
    request.authors = true;
    if (type == TopicType::all) {
        request.offset = cache.allTopicsOffset().value_or(0);
        request.time = cache.allTopicsFetchTime();
    } else {
        request.offset = cache.subscribedTopicsOffset();
        request.time = cache.subscribedTopicsFetchTime();
        request.joined = true;
    }

    std::weak_ptr<TopicsCore> weak = weak_from_this();
    auto action = std::make_shared<ViewNoneAction>([weak, type](const NetworkError& error) {
        if (auto self = weak.lock())
            self->pageFailed(type, error);
    });
    collaborators_.topicsAPIProvider->getTopics(
        request, failureHandlers_.make(view_, action),
        [weak, type, writer = writer_, sent = writer_->mark(), asked = request.offset.value_or(0)](
            const APITopics& page) {
            // A page of a member the store has forgotten since tells this screen nothing.
            if (!writer->writePage(type, page, sent, asked))
                return;
            const QList<APITopic> chats = page.chats.value_or(QList<APITopic> {});
            const auto joined = std::count_if(chats.cbegin(), chats.cend(), [](const APITopic& t) { return t.joined; });
            if (auto self = weak.lock())
                self->pageArrived(type, type == TopicType::all ? chats.size() : joined);
        });
}

void TopicsCore::pageArrived(TopicType type, qsizetype countedTopics)
{
    viewModel_.state = TopicsViewModel::ViewState::success;
    viewModel_.userState = UserState::received;
    // A short page means the server has no more for now; ask again a while later.
    paginationOf(type).needLoadMore = countedTopics - limitTopics == 0;
    std::weak_ptr<TopicsCore> weak = weak_from_this();
    scheduler_.postAfter(kShortPageBlock, [weak, type] {
        if (auto self = weak.lock()) {
            const bool wasBlocked = !std::exchange(self->paginationOf(type).needLoadMore, true);
            if (wasBlocked)
                self->pagingReopened(type);
        }
    });
    stopLoadingPagination(type);
    refetchList(type);
}

void TopicsCore::pageFailed(TopicType type, const NetworkError& error)
{
    stopLoadingPagination(type, false);
    configureErrorStateSoon(type, error);
}

void TopicsCore::updateTopics(TopicType type)
{
    AppCache& cache = *collaborators_.appCache;
    GetUpdateTopicsRequest request;
    request.authors = true;
    if (type == TopicType::all) {
        request.time = cache.allTopicsFetchTime();
    } else {
        request.time = cache.subscribedTopicsFetchTime();
        request.joined = true;
    }

    std::weak_ptr<TopicsCore> weak = weak_from_this();
    auto action = std::make_shared<ViewAlertAction>(view_, [weak, type](const NetworkError& error) {
        if (auto self = weak.lock())
            self->updateFailed(type, error);
    });
    collaborators_.topicsAPIProvider->getUpdateTopics(
        request, failureHandlers_.make(view_, action),
        [weak, type, writer = writer_, sent = writer_->mark()](const APIUpdatedTopics& update) {
            if (!writer->writeUpdate(type, update, sent))
                return;
            if (auto self = weak.lock())
                self->updateArrived(type);
        });
}

void TopicsCore::updateArrived(TopicType type)
{
    viewModel_.state = TopicsViewModel::ViewState::success;
    viewModel_.userState = UserState::received;
    if (auto view = this->view())
        view->stopRefreshing();
    refetchList(type);
}

void TopicsCore::updateFailed(TopicType type, const NetworkError& error)
{
    if (auto view = this->view())
        view->stopRefreshing();
    configureErrorStateSoon(type, error);
}

void TopicsCore::configureErrorStateSoon(TopicType type, const NetworkError& error,
                                         std::function<bool(TopicsCore&)> stillFailing)
{
    std::weak_ptr<TopicsCore> weak = weak_from_this();
    scheduler_.postAfter(kErrorStateDelay, [weak, type, error, stillFailing = std::move(stillFailing)] {
        auto self = weak.lock();
        if (self && (!stillFailing || stillFailing(*self)))
            self->configureErrorState(type, error);
    });
}

void TopicsCore::refetchList(TopicType type)
{
    // Queued behind the answer's writes, so the list that comes back holds them; an answer that
    // changed nothing still brings the list once, to decide whether it is empty.
    if (publisherOf(type).resend)
        publisherOf(type).resend();
}

void TopicsCore::assignTopicsData(const QList<APITopic>& topics, TopicType type)
{
    const QList<TopicTableCellModel> models = collaborators_.topicsDataComposable->mapToTableCellModels(topics);
    records(type) = topics;
    if (type == TopicType::all)
        viewModel_.allTopicsCellModels = models;
    else
        viewModel_.subTopicsCellModels = models;
    configureEmptyState(topics, type);
}

void TopicsCore::configureEmptyState(const QList<APITopic>& topics, TopicType type)
{
    auto view = this->view();
    if (!view)
        return;
    if (!topics.isEmpty()) {
        view->hidePlaceholder(type);
        return;
    }
    // Empty before any answer says nothing yet.
    if (viewModel_.state.value() == TopicsViewModel::ViewState::success)
        view->updateView(type == TopicType::all ? StubType::noAllTopics : StubType::noSubTopics, type);
}

void TopicsCore::configureErrorState(TopicType type, const NetworkError& error)
{
    // A failed load ends loading, also over a list that still shows its rows.
    if (viewModel_.state.value() == TopicsViewModel::ViewState::loading)
        viewModel_.state = TopicsViewModel::ViewState::error;
    if (!records(type).isEmpty())
        return;
    viewModel_.state = TopicsViewModel::ViewState::error;
    if (auto view = this->view())
        view->updateView(failedLoadStubType(error), type);
}

void TopicsCore::listStreamFailed(TopicType type)
{
    // The store can no longer be read: what the list showed may be stale, so it goes.
    clearList(type);
    viewModel_.state = TopicsViewModel::ViewState::error;
    if (auto view = this->view())
        view->updateView(StubType::somethingWasWrong, type);
}

void TopicsCore::clearList(TopicType type)
{
    records(type).clear();
    if (type == TopicType::all)
        viewModel_.allTopicsCellModels = QList<TopicTableCellModel> {};
    else
        viewModel_.subTopicsCellModels = QList<TopicTableCellModel> {};
}

void TopicsCore::stopLoadingPagination(TopicType type, bool delay)
{
    std::weak_ptr<TopicsCore> weak = weak_from_this();
    auto unlock = [weak, type] {
        if (auto self = weak.lock(); self && std::exchange(self->paginationOf(type).isLoading, false))
            self->pagingReopened(type);
    };
    if (delay)
        scheduler_.postAfter(kPagingUnlockDelay, std::move(unlock));
    else
        scheduler_.post(std::move(unlock));
}

std::optional<APITopic> TopicsCore::fetchTopic(qint64 id) const
{
    for (const APITopic& topic : records(viewModel_.currentSegmentType.value())) {
        if (topic.id == id)
            return topic;
    }
    return std::nullopt;
}

} // namespace vimble
