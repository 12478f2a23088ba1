#include "Presentation/Replies/RepliesCore.h"

#include "API/RepliesAPIProvider.h"
#include "Common/FoundationExtensions.h"
#include "Common/NetworkError.h"
#include "Network/APIFailureHandable.h"
#include "Network/ViewNoneAction.h"
#include "Persistance/Core/AppCache.h"
#include "Presentation/Messages/GapFill.h"
#include "Presentation/Replies/RepliesViewInput.h"

namespace vimble {

void RepliesCore::load(const SendLoad& send, LoadFailure onFailure, LoadSuccess onSuccess)
{
    const std::weak_ptr<RepliesCore> weak = weak_from_this();
    auto action = std::make_shared<ViewNoneAction>([weak, onFailure = std::move(onFailure)](const NetworkError& error) {
        auto core = weak.lock();
        if (core && onFailure)
            onFailure(*core, error);
    });
    send(failureHandler(std::move(action)),
         [weak, sent = localChanges_.mark(), onSuccess = std::move(onSuccess)](const APIReplies& answer) {
             if (auto core = weak.lock())
                 onSuccess(*core, answer, sent);
         });
}

void RepliesCore::setupData()
{
    getFirstReplies(true);
}

void RepliesCore::getFirstReplies(bool needRefresh)
{
    if (needRefresh)
        needRefreshMessages(false);
    const GetRepliesRequest request { topic_.id, message_.id, limitReplies_, true };
    load(
        [this, request](auto handler, auto completion) {
            dependencies_.repliesAPIProvider->getFirstReplies(request, std::move(handler), std::move(completion));
        },
        [](RepliesCore& core, const NetworkError& error) { core.configureErrorState(error); },
        [](RepliesCore& core, const APIReplies& answer, LocalChanges::Mark sent) {
            core.viewModel_.state = RepliesViewModel::ViewState::success;
            // Only the first answer ever sets the message's fetch time; updates move it on.
            const qint64 messageId = core.message_.id;
            if (!core.dependencies_.appCache->getRepliesFetchTime(messageId))
                core.dependencies_.appCache->saveRepliesFetchTime(MessageRepliesFetchTime { messageId, answer.fetchTime });
            // The store sends nothing for a page it already holds: the refresh ends here too.
            if (auto view = core.view_.lock())
                view->stopRefreshing();
            core.updateStorageData(sent, answer.replies, answer.authors);
            // Whichever first page arrives first, at opening or from a refresh after a failed
            // opening, allows paging and brings the newest replies.
            if (!core.isPagingArmed_) {
                core.isPagingArmed_ = true;
                core.gate_.reset();
                core.getLastReplies(false);
            }
        });
}

void RepliesCore::getLastReplies(bool needRefresh)
{
    if (needRefresh)
        needRefreshMessages(false);
    const GetRepliesRequest request { topic_.id, message_.id, limitReplies_, true };
    load(
        [this, request](auto handler, auto completion) {
            dependencies_.repliesAPIProvider->getLastReplies(request, std::move(handler), std::move(completion));
        },
        [](RepliesCore& core, const NetworkError& error) { core.configureErrorState(error); },
        [](RepliesCore& core, const APIReplies& answer, LocalChanges::Mark sent) {
            core.viewModel_.state = RepliesViewModel::ViewState::success;
            core.updateStorageData(sent, answer.replies, answer.authors);
        });
}

void RepliesCore::needLoadMoreMessages(int index)
{
    if (!gate_.isOpen())
        return;
    // Row `index` shows reply `index - 1`; an index without a reply must not leave paging shut.
    const std::optional<APIReply> reply = elementAt(replies_, qsizetype(index) - 1);
    if (!reply)
        return;
    gate_.beginLoading(reply->id);
    loadMoreData(reply->id);
}

void RepliesCore::pagingReopened()
{
    // As in the thread: the last row may have come into view while the gate was shut; a last
    // reply that has not moved on since the last page is that page's, answered or failed.
    const auto view = view_.lock();
    const std::optional<int> row = view ? view->pagingEdgeRowInView() : std::nullopt;
    const std::optional<APIReply> reply = row ? elementAt(replies_, qsizetype(*row) - 1) : std::nullopt;
    if (reply && !gate_.lastPagedAfter(reply->id))
        needLoadMoreMessages(*row);
}

void RepliesCore::loadMoreData(qint64 replyId)
{
    getRepliesAfterReply(replyId, [weak = weak_from_this()](qsizetype count) {
        if (auto core = weak.lock())
            core->gate_.pageDone(count);
    });
}

void RepliesCore::getRepliesAfterReply(qint64 replyId, PageDone completion, std::function<void()> settled)
{
    needRefreshMessages(false);
    const GetRepliesBeforeAfterReplyRequest request { topic_.id, message_.id, replyId, limitReplies_, true };
    load(
        [this, request](auto handler, auto completion) {
            dependencies_.repliesAPIProvider->getRepliesAfterReply(request, std::move(handler), std::move(completion));
        },
        [settled](RepliesCore& core, const NetworkError& error) {
            core.gate_.stopLoadingPagination(true);
            if (settled)
                settled();
            if (auto view = core.view_.lock())
                view->showAlert(error);
        },
        [completion = std::move(completion), settled](RepliesCore& core, const APIReplies& answer,
                                                       LocalChanges::Mark sent) {
            core.updateStorageData(sent, answer.replies, answer.authors);
            if (settled)
                settled();
            if (completion)
                completion(answer.replies.size());
        });
}

void RepliesCore::getRepliesBeforeReply(qint64 replyId, std::function<void()> settled)
{
    needRefreshMessages(false);
    const GetRepliesBeforeAfterReplyRequest request { topic_.id, message_.id, replyId, limitReplies_, true };
    load(
        [this, request](auto handler, auto completion) {
            dependencies_.repliesAPIProvider->getRepliesBeforeReply(request, std::move(handler), std::move(completion));
        },
        // A page before a reply only fills a gap: it fails silently.
        [settled](RepliesCore&, const NetworkError&) { settled(); },
        [settled](RepliesCore& core, const APIReplies& answer, LocalChanges::Mark sent) {
            core.updateStorageData(sent, answer.replies, answer.authors);
            settled();
        });
}

void RepliesCore::getUpdatesReplies(const QDateTime& time, qint64 startId, qint64 endId, bool isPool)
{
    const GetUpdatesRepliesRequest request { topic_.id, message_.id, time, startId, endId, true };
    load(
        [this, request](auto handler, auto completion) {
            dependencies_.repliesAPIProvider->getUpdatesReplies(request, std::move(handler), std::move(completion));
        },
        [isPool](RepliesCore& core, const NetworkError& error) {
            if (auto view = core.view_.lock()) {
                view->stopRefreshing();
                if (isPool)
                    view->showAlert(error);
            }
        },
        [](RepliesCore& core, const APIReplies& answer, LocalChanges::Mark sent) {
            if (auto view = core.view_.lock())
                view->stopRefreshing();
            // A reply held back for the user's own change may have changed elsewhere too: the
            // fetch time stays, so the next refresh asks for it again.
            if (core.updateStorageData(sent, answer.replies, answer.authors))
                core.dependencies_.appCache->saveRepliesFetchTime(
                    MessageRepliesFetchTime { core.message_.id, answer.fetchTime });
        });
}

void RepliesCore::needRefreshMessages(bool isPool)
{
    // A person's refresh asks the keyring once when it keeps the session locked away.
    if (isPool) {
        std::weak_ptr<RepliesCore> weak = weak_from_this();
        sessionUnlock_.whenReadable(
            [weak] {
                if (auto core = weak.lock())
                    core->refreshReplies(true);
            },
            [weak] {
                auto core = weak.lock();
                if (auto view = core ? core->view_.lock() : nullptr)
                    view->stopRefreshing();
            });
        return;
    }
    refreshReplies(isPool);
}

void RepliesCore::refreshReplies(bool isPool)
{
    if (auto view = view_.lock())
        view->stopSpinner();
    const std::optional<QDateTime> time = dependencies_.appCache->getRepliesFetchTime(message_.id);
    if (time && !replies_.isEmpty()) {
        getUpdatesReplies(*time, replies_.first().id, replies_.last().id, true);
        return;
    }
    if (isPool)
        getFirstReplies(false);
}

void RepliesCore::validatePreviousMessage(int currentIndex, MessagePaginationDirection direction)
{
    // Row r shows reply r - 1. A gap before it is filled with the page before the reply itself,
    // or with the page after the reply of the row above.
    const qsizetype index = qsizetype(currentIndex) - 1;
    const bool before = direction == MessagePaginationDirection::before;
    const std::optional<GapFill> fill = gapFill(replies_, index, before ? index : index - 1);
    if (!fill)
        return;
    repliesIds_.whenMissing(fill->missingId, scheduler_, [weak = weak_from_this(), before, pivot = fill->pivotId] {
        auto core = weak.lock();
        // One fill of a kind at a time: rows coming into view and a key held at the gap's edge
        // check it again and again.
        const std::pair<qint64, bool> fill { pivot, before };
        if (!core || core->gapFills_.contains(fill))
            return;
        core->gapFills_.insert(fill);
        auto settled = [weak, fill] {
            if (auto owner = weak.lock())
                owner->gapFills_.remove(fill);
        };
        if (before)
            core->getRepliesBeforeReply(pivot, std::move(settled));
        else
            core->getRepliesAfterReply(pivot, {}, std::move(settled));
    });
}

std::optional<qint64> RepliesCore::previousReplyId(qint64 replyId) const
{
    const std::optional<FoundReply> found = findReply(replyId);
    return found ? std::optional<qint64>(found->reply.prevId) : std::nullopt;
}

} // namespace vimble
