#include "Platform/Ui/InputShield.h"

#include "Platform/Ui/ViewPin.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QShortcut>

namespace vimble {

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
        return true;
    default:
        return false;
    }
}

// The widget that input sent to `receiver` acts on: a shortcut acts where it was made.
const QWidget* actingWidget(const QObject* receiver)
{
    if (const auto* widget = qobject_cast<const QWidget*>(receiver))
        return widget;
    if (const auto* shortcut = qobject_cast<const QShortcut*>(receiver))
        return qobject_cast<const QWidget*>(shortcut->parent());
    if (const auto* action = qobject_cast<const QAction*>(receiver)) {
        for (const QObject* object : action->associatedObjects()) {
            if (const auto* widget = qobject_cast<const QWidget*>(object))
                return widget;
        }
    }
    return nullptr;
}

// Watches the whole application while at least one shield exists.
class InputShieldFilter : public QObject {
public:
    static InputShieldFilter& shared()
    {
        static auto* filter = new InputShieldFilter;
        return *filter;
    }

    QList<const InputShield*> shields;

    void add(const InputShield& shield)
    {
        if (shields.isEmpty())
            qApp->installEventFilter(this);
        shields.append(&shield);
    }

    void remove(const InputShield& shield)
    {
        shields.removeAll(&shield);
        if (shields.isEmpty())
            qApp->removeEventFilter(this);
    }

    bool covers(const QObject* receiver) const
    {
        const QWidget* widget = actingWidget(receiver);
        if (!widget)
            return false;
        for (const InputShield* shield : shields) {
            const QWidget* covered = shield->parentWidget();
            if (!shield->isVisible() || !covered)
                continue;
            const bool inside = widget == covered || covered->isAncestorOf(widget);
            const bool onTheShield = widget == shield || shield->isAncestorOf(widget);
            if (inside && !onTheShield)
                return true;
        }
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!isUserInput(event->type()) || !covers(watched))
            return false;
        // Claiming the keys as the focus widget's own keeps every shortcut of the window quiet;
        // the key press that follows is then swallowed like any other input.
        if (event->type() == QEvent::ShortcutOverride)
            event->accept();
        return true;
    }
};

} // namespace

InputShield::InputShield(QWidget& parent)
    : QWidget(&parent)
{
    InputShieldFilter::shared().add(*this);
    ViewPin::pin(*this, parent, {});
    raise();
}

InputShield::~InputShield()
{
    InputShieldFilter::shared().remove(*this);
}

bool InputShield::event(QEvent* event)
{
    // Input that reaches the shield itself goes no further up.
    if (isUserInput(event->type()) && event->type() != QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

} // namespace vimble
