/*
 * Drives a screen's edit mode through two published values it borrows, pairing the mode's row with
 * the message id it keeps itself.
 */
#include "Presentation/Messages/MessageEditSession.h"

namespace vimble {

MessageEditSession::MessageEditSession(Published<QString>& inputText, Published<MessageInputViewMode>& mode)
    : inputText_(inputText)
    , mode_(mode)
{
}

void MessageEditSession::begin(qint64 messageId, int row, const QString& text)
{
    messageId_ = messageId;
    inputText_ = text;
    mode_ = MessageInputViewMode::edit(row);
}

std::optional<qint64> MessageEditSession::messageId() const
{
    // A mode set back to new elsewhere, such as by the view's cancel, ends the edit here even
    // while messageId_ is still set.
    if (!mode_->isEdit())
        return std::nullopt;
    return messageId_;
}

void MessageEditSession::end(std::optional<qint64> messageId)
{
    const std::optional<qint64> edited = this->messageId();
    // Example: while editing 7, end(9) leaves everything as it is; end(7) or end() clears.
    if (!edited || (messageId && *messageId != *edited))
        return;
    messageId_.reset();
    mode_ = MessageInputViewMode::new_();
    inputText_ = QString();
}

void MessageEditSession::saved(qint64 messageId, const QString& text)
{
    // Compared with the current input, so text typed after the save went out keeps edit mode.
    if (*inputText_ == text)
        end(messageId);
}

void MessageEditSession::sent(const QString& text)
{
    if (mode_->isNew() && *inputText_ == text)
        inputText_ = QString();
}

} // namespace vimble
