/*
 * Records how the settings core drives its view: each overridden view call appends a short event
 * name to the shared events list from RecordingViewInput, which tests read back in order. The
 * using-declarations keep the inherited updateButton and startSpinner overloads visible beside the
 * overrides.
 */
#pragma once

#include "Presentation/TopicSettings/TopicSettingsViewInput.h"
#include "support/RecordingViewInput.h"

namespace vimble::test {

/// The settings view as the core drives it, as a list of what it was asked.
class FakeSettingsView final : public TopicSettingsViewInput, public RecordingViewInput {
public:
    void applyTableData() override { events.push_back("apply"); }
    void reloadTableData() override { events.push_back("reload"); }
    void updateButton(ShakeButtonState state, TopicSettingsShakeButtonType type, std::function<void()>) override
    {
        static const char* states[] = { "loading", "success", "error" };
        // Builds events such as "done(loading)" or "subscribe(error)" by using the state's integer
        // value as an index into the names above; the tap callback is ignored, so no test can fire
        // it from here.
        events.push_back(std::string(type == TopicSettingsShakeButtonType::done ? "done(" : "subscribe(")
                         + states[int(state)] + ")");
    }
    using APIErrorHandlerViewInput::updateButton;
    using ReloadableView::startSpinner;
    void startSpinner(std::optional<QString>, std::optional<ActivityIndicatorType>, std::optional<QColor>,
                      std::optional<QColor>, QWidget*) override
    {
        events.push_back("startSpinner");
    }
    void stopSpinner() override { events.push_back("stopSpinner"); }
};

} // namespace vimble::test
