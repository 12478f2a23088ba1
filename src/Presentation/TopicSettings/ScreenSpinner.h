#pragma once

#include "Presentation/Common/ActivityIndicatorViewable.h"

#include <QColor>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace vimble {

/// The blocking spinner of the settings and profile screens: 50 × 50 chasing balls in the accent
/// colour over the key window, or over one view. Starts and stops run on a later turn of the main
/// loop, in call order; the overlays are the screen's own and leave with it.
class ScreenSpinner : public ActivityIndicatorViewable {
public:
    ScreenSpinner();
    ~ScreenSpinner() override;

    void start(std::optional<QString> message, std::optional<QColor> color, std::optional<QColor> backgroundColor,
               QWidget* specificView);
    void stop();

private:
    /// Queued steps find the spinner through it; it goes with the spinner.
    std::shared_ptr<ScreenSpinner*> self_;
};

} // namespace vimble
