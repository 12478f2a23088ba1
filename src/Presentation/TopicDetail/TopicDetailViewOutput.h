#pragma once

#include "Presentation/Messages/ContextMenuActionType.h"
#include "Presentation/TopicDetail/FilterMessagesType.h"

namespace vimble {

class TopicDetailViewModel;

/// The thread's core as its view sees it. Main thread only.
class TopicDetailViewOutput {
public:
    virtual ~TopicDetailViewOutput() = default;

    virtual TopicDetailViewModel& viewModel() = 0;
    /// The page size; the view places its paging triggers by it.
    virtual int limitMessages() const = 0;
    virtual void setLimitMessages(int limit) = 0;

    virtual void viewDidLoad() = 0;
    virtual void sendMessageButtonTapped() = 0;
    /// The edge row `index` is about to show: the next page, when paging is open.
    virtual void needLoadMoreMessages(int index) = 0;
    /// Looks for a gap before the message at `currentIndex`, which may lie past the list's end.
    virtual void validatePreviousMessage(int currentIndex) = 0;
    /// `isPool`: the user pulled the list down.
    virtual void needRefreshMessages(FilterMessagesType filter, bool isPool = true) = 0;
    /// A row's like button asks for `isLiked` on the message `id`.
    virtual void likeButtonTapped(qint64 id, bool isLiked) = 0;
    virtual void commentButtonDidTapped(qint64 id) = 0;
    virtual void didTappedMessageAction(ContextMenuActionType action, qint64 messageId) = 0;
};

} // namespace vimble
