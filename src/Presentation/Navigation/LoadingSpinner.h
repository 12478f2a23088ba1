#pragma once

#include "Presentation/Common/ActivityIndicatorType.h"
#include "Presentation/Common/ActivityIndicatorViewable.h"

#include <QColor>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace vimble {

/// A screen's blocking spinner: a 50 × 50 spinner in the accent colour over the key window, or
/// over one view. Both operations may be called from any thread; they run on a later turn of the
/// main loop, in call order. The overlays belong to the screen: its stop never ends another
/// screen's wait, and they leave with the screen.
class LoadingSpinner : public ActivityIndicatorViewable {
public:
    static constexpr QSizeF spinnerSize { 50, 50 };

    LoadingSpinner();
    ~LoadingSpinner() override;

    /// Whatever type is asked for, the chasing balls: they are the only type. An empty message
    /// shows no text; no background colour keeps the overlay's dimmed default. A `specificView`
    /// gone by the time the spinner would show leaves the screen as it is.
    void startSpinner(std::optional<QString> message = std::nullopt,
                      std::optional<ActivityIndicatorType> type = std::nullopt,
                      std::optional<QColor> color = std::nullopt, std::optional<QColor> backgroundColor = std::nullopt,
                      QWidget* specificView = nullptr);
    /// Ends, with a fade, the spinners this screen shows over windows.
    void stopSpinner();

private:
    /// Queued steps find the screen through it; it goes with the screen.
    std::shared_ptr<LoadingSpinner*> self_;
};

} // namespace vimble
