#pragma once

#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Ui/Menu.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <optional>

class QMenu;
class QWidget;

namespace vimble {

/// Opens a context menu over a widget on a right click, or when the left button is held still
/// for half a second. The provider builds the menu for the place that was pressed; no menu, or
/// an empty one, opens nothing.
class ContextMenuInteraction final : public QObject {
    Q_OBJECT

public:
    using Provider = std::function<std::optional<Menu>(const QPoint& position)>;

    static constexpr Scheduler::Duration pressAndHoldDelay { 500 };
    /// How far a held press may wander, in pixels, and still open the menu.
    static constexpr int movementTolerance = 10;

    ContextMenuInteraction(QWidget& target, Provider provider);
    ~ContextMenuInteraction() override;

    /// The menu on screen, if one is open.
    QMenu* activeMenu() const;

Q_SIGNALS:
    void menuOpened(QMenu* menu, const QPoint& position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open(const QPoint& position);
    void cancelHold();

    QPointer<QWidget> target_;
    Provider provider_;
    QPointer<QMenu> menu_;
    std::optional<QPoint> pressPosition_;
    quint64 pressGeneration_ = 0;
};

} // namespace vimble
