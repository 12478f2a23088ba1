#pragma once

#include "Presentation/Messages/MessagesDataComposable.h"

namespace vimble {

class AccountHolderStorage;
class Clock;
class Dates;

/// The stateless composer of message rows, for the thread and for the parent message above its
/// replies. Dates a stored message lacks become the current time; row dates are relative to the
/// moment of mapping.
class MessagesDataComposer final : public MessagesDataComposable {
public:
    /// On the system clock, the shared date formats and the shared cache's account holder.
    MessagesDataComposer();
    MessagesDataComposer(const Clock& clock, const Dates& dates, const AccountHolderStorage& accountHolder);

    QList<APIMessage> mapFromDatabase(const QList<Message>& messages) const override;
    QList<MessageTableCellModel> mapToTableCellModels(const QList<APIMessage>& messages, qint64 topicAuthorId,
                                                      bool isReplyMessage = false) const override;

    /// The name an author is shown by: the display name, else the uid, else empty.
    static QString authorName(const User& user);
    /// Whether an author wears the star: every role but a client's, roles this build does not
    /// know included; no author is a client.
    static bool isSuperuser(const std::optional<User>& user);

private:
    const Clock& clock_;
    const Dates& dates_;
    const AccountHolderStorage& accountHolder_;
};

} // namespace vimble
