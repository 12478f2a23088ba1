#pragma once

#include "Persistance/Models/APIMessage.h"
#include "Persistance/Models/APITopic.h"
#include "Platform/Reactive/Published.h"
#include "Presentation/Messages/MessageInputViewMode.h"
#include "Presentation/Messages/MessageTableCellModel.h"

#include <QList>
#include <QString>

namespace vimble {

/// What the replies screen shows and what the user typed. The core writes the rows, the state and
/// the input mode; the view writes the typed text and leaves edit mode when the user cancels.
/// `topic` and `message` are the records the screen opened with and never change; the live parent
/// message is the core's. Main thread only.
class RepliesViewModel {
public:
    enum class ViewState { loading, success, error };

    RepliesViewModel(APITopic topic, APIMessage message, QString inputText = {},
                     QList<MessageTableCellModel> repliesCellModels = {})
        : topic(std::move(topic))
        , message(std::move(message))
        , inputText(std::move(inputText))
        , cellModels(std::move(repliesCellModels))
    {
    }

    const APITopic topic;
    const APIMessage message;
    Published<QString> inputText;
    /// The parent message's row first, then one row per reply, oldest first.
    Published<QList<MessageTableCellModel>> cellModels;
    Published<ViewState> state { ViewState::loading };
    Published<MessageInputViewMode> messageInputViewMode { MessageInputViewMode::new_() };
};

inline size_t qHash(RepliesViewModel::ViewState state, size_t seed = 0)
{
    return ::qHash(static_cast<int>(state), seed);
}

} // namespace vimble
