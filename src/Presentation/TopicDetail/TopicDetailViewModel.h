#pragma once

#include "Persistance/Models/APITopic.h"
#include "Platform/Reactive/Published.h"
#include "Presentation/Messages/MessageInputViewMode.h"
#include "Presentation/Messages/MessageTableCellModel.h"
#include "Presentation/TopicDetail/FilterMessagesType.h"

#include <QList>
#include <QString>

namespace vimble {

/// What the thread screen shows and what the user typed and chose. The core writes the topic,
/// the rows, the state and the input mode; the view writes the typed text and the chosen filter.
/// Every assignment reaches the subscribers, equal values included, before it is stored. Main
/// thread only.
class TopicDetailViewModel {
public:
    /// Whether the thread's data is loading, has arrived or failed; only the core reads it.
    enum class ViewState { loading, success, error };

    explicit TopicDetailViewModel(APITopic topic, QString inputText = {},
                                  QList<MessageTableCellModel> messagesCellModels = {})
        : inputText(std::move(inputText))
        , topic(std::move(topic))
        , messagesCellModels(std::move(messagesCellModels))
    {
    }

    Published<QString> inputText;
    Published<APITopic> topic;
    Published<QList<MessageTableCellModel>> messagesCellModels;
    Published<ViewState> state { ViewState::loading };
    Published<FilterMessagesType> currentFilter { FilterMessagesType::notSelected };
    Published<MessageInputViewMode> messageInputViewMode { MessageInputViewMode::new_() };
};

inline size_t qHash(TopicDetailViewModel::ViewState state, size_t seed = 0)
{
    return ::qHash(static_cast<int>(state), seed);
}

} // namespace vimble
