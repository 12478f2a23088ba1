#pragma once

#include "Platform/Ui/EdgeInsets.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace vimble {

/// Keeps a widget's frame tied to the edges of another widget, as layout constraints would:
/// recomputed whenever either side moves or resizes. Owned by the pinned widget; pinning again
/// replaces the previous pin.
class ViewPin : public QObject {
    Q_OBJECT

public:
    enum class Mode {
        /// `insets` inside the target's frame.
        edges,
        /// Inside the target vertically by `insets`, as wide as the target and centred on it.
        fullWidth,
    };

    /// `widget` must have a parent; `target` lies in the same window.
    static ViewPin& pin(QWidget& widget, QWidget& target, const EdgeInsets& insets, Mode mode = Mode::edges);
    static ViewPin* find(const QWidget& widget);

    QWidget* target() const { return target_; }
    EdgeInsets insets() const { return insets_; }
    /// Sets the widget's frame from the target's now.
    void apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ViewPin(QWidget& widget, QWidget& target, const EdgeInsets& insets, Mode mode);

    QWidget& widget_;
    QPointer<QWidget> target_;
    EdgeInsets insets_;
    Mode mode_;
};

} // namespace vimble
