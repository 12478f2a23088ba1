#pragma once

#include "Presentation/Topics/TopicType.h"

#include <QPointer>
#include <QWidget>

namespace vimble {

class TopicsViewModel;

/// What the topics view reports to its core, on the main thread.
class TopicsViewOutput {
public:
    virtual ~TopicsViewOutput() = default;

    virtual TopicsViewModel& viewModel() = 0;
    virtual void viewDidLoad() = 0;
    /// A row of the list shown was chosen.
    virtual void topicDetailDidTapped(qsizetype row) = 0;
    virtual void createNewTopicDidTapped() = 0;
    /// A row's more button; the topic's actions open as a menu at `anchor`.
    virtual void moreInfoTopicDidTapped(qint64 topicId, QPointer<QWidget> anchor) = 0;
    /// The last row of a list is about to show.
    virtual void needLoadMoreTopics(TopicType type) = 0;
    /// Pull to refresh.
    virtual void needRefreshTopics() = 0;
};

} // namespace vimble
