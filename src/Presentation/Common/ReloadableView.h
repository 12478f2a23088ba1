#pragma once

#include "Network/APIErrorHandlerViewInput.h"
#include "Presentation/Common/ActivityIndicatorType.h"

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace vimble {

/// A screen's view as its core sees it: reload, the blocking spinner and hiding the stub.
class ReloadableView : public virtual APIErrorHandlerViewInput {
public:
    virtual void reload() { }
    virtual void startSpinner(std::optional<QString> message, std::optional<ActivityIndicatorType> type,
                              std::optional<QColor> color, std::optional<QColor> backgroundColor,
                              QWidget* specificView)
        = 0;
    virtual void hidePlaceholder() { }

    /// What the cores call when an action starts: no message, the chasing balls in the accent colour
    /// over a clear background, covering the whole screen.
    void startSpinner();

protected:
    ~ReloadableView() override = default;
};

} // namespace vimble
