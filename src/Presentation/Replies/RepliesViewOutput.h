#pragma once

#include "Presentation/Messages/ContextMenuActionType.h"
#include "Presentation/Messages/MessagePaginationDirection.h"

#include <QtGlobal>

#include <optional>

namespace vimble {

class RepliesViewModel;

/// The replies core as its view sees it. Rows are the table's: row 0 is the parent message, row
/// r shows reply r - 1. Main thread only.
class RepliesViewOutput {
public:
    virtual ~RepliesViewOutput() = default;

    virtual RepliesViewModel& viewModel() = 0;
    /// The page size; the view places its paging and gap triggers by it.
    virtual int limitReplies() const = 0;
    virtual void setLimitReplies(int limit) = 0;

    virtual void viewDidLoad() = 0;
    virtual void sendMessageButtonTapped() = 0;
    /// The last row `index` is about to show: the next page, when paging is open.
    virtual void needLoadMoreMessages(int index) = 0;
    /// Looks for a gap before the reply of row `currentIndex`, which may lie past the list's end,
    /// and fills it from the reply itself (`before`) or from the row above it (`after`).
    virtual void validatePreviousMessage(int currentIndex, MessagePaginationDirection direction) = 0;
    /// The reply the service has right before reply `replyId` (0 for none), whether loaded or
    /// not; none for a reply the core does not hold.
    virtual std::optional<qint64> previousReplyId(qint64 replyId) const = 0;
    /// `isPool`: the user pulled the list down.
    virtual void needRefreshMessages(bool isPool) = 0;
    /// A context-menu entry chosen on the row `row` that showed message or reply `messageId`.
    /// Messages and replies count their ids apart, so the row tells the parent from a reply.
    virtual void didTappedMessageAction(ContextMenuActionType action, qint64 messageId, int row) = 0;
};

} // namespace vimble
