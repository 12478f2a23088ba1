#pragma once

#include "Platform/Reactive/Published.h"
#include "Presentation/TopicRecords/TopicTableCellModel.h"
#include "Presentation/Topics/TopicType.h"
#include "Presentation/Topics/UserState.h"

#include <QList>

namespace vimble {

/// What the topics screen shows: both lists' rows, the segment shown, the load state and whether
/// the device user is registered. The core writes it; the view writes only the segment. Main
/// thread only.
class TopicsViewModel {
public:
    enum class ViewState { loading, success, error };

    Published<QList<TopicTableCellModel>> allTopicsCellModels;
    Published<QList<TopicTableCellModel>> subTopicsCellModels;
    Published<TopicType> currentSegmentType { TopicType::all };
    Published<ViewState> state { ViewState::loading };
    Published<UserState> userState { UserState::received };

    const QList<TopicTableCellModel>& cellModels(TopicType type) const
    {
        return type == TopicType::all ? allTopicsCellModels.value() : subTopicsCellModels.value();
    }

    /// A list's spinner runs only while loading and while that list has no rows to show.
    bool showsSpinner(TopicType type) const { return showsSpinner(state.value(), cellModels(type).isEmpty()); }
    static bool showsSpinner(ViewState state, bool listIsEmpty) { return state == ViewState::loading && listIsEmpty; }
};

} // namespace vimble
