#pragma once

#include "Presentation/TopicDetail/TopicDetailViewInput.h"
#include "support/RecordingListView.h"

#include <optional>

namespace vimble::test {

/// The thread's view, recording what the core asks of it.
class FakeThreadView final : public RecordingListView<TopicDetailViewInput> {
public:
    void updateView(StubType type) override { stub = type; }
    void hidePlaceholder() override { stub.reset(); }
    void scrollToTopMessage() override { ++scrollsToTop; }
    std::optional<int> pagingEdgeRowInView() const override { return edgeRowInView; }

    std::optional<StubType> stub;
    int scrollsToTop = 0;
    /// The edge row the person has in view, if any.
    std::optional<int> edgeRowInView;
};

} // namespace vimble::test
