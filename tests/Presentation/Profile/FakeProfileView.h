#pragma once

#include "Presentation/Profile/ProfileViewInput.h"
#include "support/RecordingViewInput.h"

namespace vimble::test {

/// The profile view as the core drives it, as a list of what it was asked.
class FakeProfileView final : public ProfileViewInput, public RecordingViewInput {
public:
    void applyTableData() override { events.push_back("apply"); }
    void reloadTableData() override { events.push_back("reload"); }
    using ReloadableView::startSpinner;
    void startSpinner(std::optional<QString>, std::optional<ActivityIndicatorType>, std::optional<QColor>,
                      std::optional<QColor>, QWidget*) override
    {
        events.push_back("startSpinner");
    }
    void stopSpinner() override { events.push_back("stopSpinner"); }
};

} // namespace vimble::test
