#pragma once

#include "Presentation/Messages/MessagesDataComposer.h"
#include "Presentation/Replies/RepliesDataComposable.h"

namespace vimble {

class AccountHolderStorage;
class Clock;
class Dates;

/// The stateless composer of reply rows. A reply row is a message row that shows its author's
/// avatar and no like or comment actions, so the rows come from the thread's message composer.
/// Dates a stored reply lacks become the current time.
class RepliesDataComposer final : public RepliesDataComposable {
public:
    /// On the system clock, the shared date formats and the shared cache's account holder.
    RepliesDataComposer();
    RepliesDataComposer(const Clock& clock, const Dates& dates, const AccountHolderStorage& accountHolder);

    QList<APIReply> mapFromDatabase(const QList<Reply>& replies) const override;
    QList<MessageTableCellModel> mapToTableCellModels(const QList<APIReply>& replies,
                                                      qint64 topicAuthorId) const override;

private:
    const Clock& clock_;
    MessagesDataComposer messages_;
};

} // namespace vimble
