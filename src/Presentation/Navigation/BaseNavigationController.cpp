/*
 * Adapts the platform navigation stack to the screen-core protocol. Transitions forward to the
 * base classes, and bar entries become CustomBarButtonItem objects whose taps come back through
 * performNavigationItemAction. A filter installed on the application turns Alt+Left and the
 * mouse's back button into goBack when the press lands in this container's visible window. goBack
 * and escapePressed both look up the top screen's left item and trigger it only while it shows and
 * is enabled. Links leave only as https addresses with a host.
 */
#include "Presentation/Navigation/BaseNavigationController.h"

#include "Common/AccentColor.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Foundation/SharedAs.h"
#include "Platform/Ui/Application.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/ImageView.h"
#include "Platform/Ui/KeyboardFocus.h"
#include "Platform/Ui/NavigationBar.h"
#include "Platform/Ui/NavigationItem.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Presentation/Navigation/CustomBarButtonItem.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

namespace vimble {

namespace {

/// Alt+Left and the mouse's back button anywhere in the container's window.
class BackKeysFilter final : public QObject {
public:
    // Parented to the controller, so the filter is deleted with it, and deleting it also takes it
    // off the application.
    explicit BackKeysFilter(BaseNavigationController& owner)
        : QObject(&owner)
        , owner_(owner)
    {
    }

protected:
    // Consumes the event only when goBack tapped an item; otherwise the press goes on to its
    // widget.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        bool back = false;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Only Alt on its own counts: Alt+Shift+Left passes through.
            back = key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier;
        } else if (event->type() == QEvent::MouseButtonPress) {
            back = static_cast<QMouseEvent*>(event)->button() == Qt::BackButton;
        }
        // The window check keeps presses in other top-level windows from moving this stack.
        return back && inOwnWindow(watched) && owner_.goBack();
    }

private:
    bool inOwnWindow(QObject* watched) const
    {
        QWidget* own = owner_.viewIfLoaded();
        auto* widget = qobject_cast<QWidget*>(watched);
        // A hidden container ignores the keys even when it shares the window with the press.
        return own && widget && own->isVisible() && widget->window() == own->window();
    }

    BaseNavigationController& owner_;
};

} // namespace

BaseNavigationController::BaseNavigationController(Application& application)
    : application_(application)
{
}

BaseNavigationController::BaseNavigationController()
    : BaseNavigationController(Application::shared())
{
}

std::shared_ptr<ViewController> BaseNavigationController::popViewController(bool animated)
{
    // performNavigationItemAction pops through this virtual, so a subclass that overrides it also
    // changes what a back tap does.
    return NavigationController::popViewController(animated);
}

void BaseNavigationController::popToRootViewController(bool animated, Completion completion)
{
    // The completion runs a fixed delay after the pop is started; it does not wait for the pop
    // itself.
    NavigationController::popToRootViewController(animated);
    if (completion)
        UiEnvironment::scheduler().postAfter(Constants::popToRootCompletionDelay, std::move(completion));
}

void BaseNavigationController::popToViewController(const ViewController& viewController, bool animated)
{
    NavigationController::popToViewController(&viewController, animated);
}

void BaseNavigationController::present(std::shared_ptr<ViewController> viewController, bool animated,
                                       Completion completion)
{
    ViewController::present(std::move(viewController), animated, std::move(completion));
}

void BaseNavigationController::presentSafari(const QUrl& url)
{
    // Outside addresses reach the browser only over TLS; other schemes could run local handlers.
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        return;
    application_.open(url);
}

void BaseNavigationController::pushViewController(std::shared_ptr<ViewController> viewController, bool animated,
                                                  bool)
{
    // There is no bottom bar to hide in the library's windows.
    NavigationController::pushViewController(std::move(viewController), animated);
}

void BaseNavigationController::dismiss(bool animated, Completion completion)
{
    ViewController::dismiss(animated, std::move(completion));
}

void BaseNavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    NavigationController::setNavigationBarHidden(hidden, animated);
}

void BaseNavigationController::setBackSwipeEnabled(bool)
{
}

void BaseNavigationController::setViewControllers(Stack viewControllers, bool animated)
{
    NavigationController::setViewControllers(std::move(viewControllers), animated);
}

std::shared_ptr<CustomBarButtonItem> BaseNavigationController::prepareNavigationItem(const BarButtonItem& item)
{
    // Each call wraps the entry in a new bar item that reports its taps to this controller as
    // delegate.
    return std::make_shared<CustomBarButtonItem>(item, sharedAs<CustomBarButtonItemDelegate>(*this));
}

void BaseNavigationController::setupNavigationItem(const BarButtonItem& item, const BarButtonSide& side,
                                                   ViewController& screen)
{
    NavigationItem& navigationItem = screen.navigationItem();
    // Left and back both go to the left slot and replace any item there; center sets the title
    // area instead.
    switch (side.kind) {
    case BarButtonSide::Kind::left:
    case BarButtonSide::Kind::back:
        navigationItem.setLeftBarButtonItem(prepareNavigationItem(item), true);
        break;
    case BarButtonSide::Kind::right:
        navigationItem.setRightBarButtonItem(prepareNavigationItem(item), true);
        break;
    case BarButtonSide::Kind::center:
        setupCentralNavigationItem(item, side.titleType, screen);
        break;
    }
}

void BaseNavigationController::setupCentralNavigationItem(const BarButtonItem& item,
                                                          const NavigationItemTitleType& type, ViewController& screen)
{
    NavigationItem& navigationItem = screen.navigationItem();
    switch (type.kind) {
    case NavigationItemTitleType::Kind::text:
        // The title view is cleared first, so one set earlier for another title type does not
        // stay.
        navigationItem.setTitleView(nullptr);
        navigationItem.setTitle(type.title.value_or(QString()));
        break;
    case NavigationItemTitleType::Kind::searchBar:
        // With no search field nothing changes, and any earlier title view stays.
        if (type.searchField) {
            type.searchField->setPlaceholderText(type.title.value_or(QString()));
            navigationItem.setTitleView(type.searchField);
        }
        break;
    case NavigationItemTitleType::Kind::button: {
        auto* button = new Button;
        button->setImage(item.data().image);
        button->setFixedSize(Constants::titleImageSize);
        // The handler is captured by value in a connection that lives as long as the button; an
        // empty handler makes the tap do nothing.
        QObject::connect(button, &QAbstractButton::clicked, button, [handler = type.tapHandler] {
            if (handler)
                handler();
        });
        navigationItem.setTitleView(button);
        break;
    }
    case NavigationItemTitleType::Kind::image: {
        // Both image kinds take their picture from the entry's data, so a kind without an image
        // shows an empty one.
        auto* image = new ImageView;
        image->setIcon(item.data().image);
        image->setContentMode(ImageView::ContentMode::scaleAspectFit);
        image->setFixedSize(Constants::titleImageSize);
        navigationItem.setTitleView(image);
        break;
    }
    }
}

void BaseNavigationController::setNavigationItem(bool enabled, bool hidden, const BarButtonSide& side,
                                                 ViewController& screen)
{
    NavigationItem& navigationItem = screen.navigationItem();
    std::shared_ptr<BarItem> item;
    // Back changes only the enabled state of the back item and ignores hidden; center has nothing
    // to change.
    switch (side.kind) {
    case BarButtonSide::Kind::back:
        if (const auto& backItem = navigationItem.backBarButtonItem())
            backItem->setEnabled(enabled);
        return;
    case BarButtonSide::Kind::left:
        item = navigationItem.leftBarButtonItem();
        break;
    case BarButtonSide::Kind::right:
        item = navigationItem.rightBarButtonItem();
        break;
    case BarButtonSide::Kind::center:
        return;
    }
    // A side with no item set is left alone.
    if (!item)
        return;
    item->setEnabled(enabled);
    item->setHidden(hidden);
}

void BaseNavigationController::appendNavigationItem(const BarButtonItem& item, const BarButtonSide& side,
                                                    ViewController& screen)
{
    NavigationItem& navigationItem = screen.navigationItem();
    // Only the left and right sides take appended items; back and center are ignored.
    const bool right = side.kind == BarButtonSide::Kind::right;
    if (!right && side.kind != BarButtonSide::Kind::left)
        return;
    NavigationItem::Items items = right ? navigationItem.rightBarButtonItems() : navigationItem.leftBarButtonItems();
    // Appending needs something to append to: an empty side stays empty.
    if (!items.isEmpty())
        items.append(prepareNavigationItem(item));
    if (right)
        navigationItem.setRightBarButtonItems(items);
    else
        navigationItem.setLeftBarButtonItems(items);
}

void BaseNavigationController::configureNavigationBar(bool separatorIsHidden, bool)
{
    NavigationBar* bar = navigationBar();
    bar->setSeparatorHidden(separatorIsHidden);
    // Both bar setup paths keep large titles off, whatever the caller asks.
    bar->setPrefersLargeTitles(false);
}

void BaseNavigationController::performNavigationItemAction(CustomBarButtonItem& item)
{
    const auto& model = item.model();
    if (!model)
        return;
    // Back and backWithTitle pop here and ignore any action. customBack, like the other kinds,
    // runs its own action, and logo does nothing.
    switch (model->kind()) {
    case BarButtonItem::Kind::backWithTitle:
    case BarButtonItem::Kind::back:
        popViewController(true);
        return;
    case BarButtonItem::Kind::logo:
        return;
    default:
        if (model->action())
            model->action()();
        return;
    }
}

namespace {

// The top screen's left item when it is of `wanted`'s sort, shows and is enabled.
std::shared_ptr<CustomBarButtonItem> usableLeftItem(ViewController* top,
                                                    const std::function<bool(const BarButtonItem&)>& wanted)
{
    if (!top)
        return nullptr;
    // Only items of the library's own button class count, since only they carry a model to test.
    auto item = std::dynamic_pointer_cast<CustomBarButtonItem>(top->navigationItem().leftBarButtonItem());
    if (!item || !item->model() || !wanted(*item->model()) || !item->isEnabled() || item->isHidden())
        return nullptr;
    return item;
}

} // namespace

bool BaseNavigationController::goBack()
{
    // Any of the three back kinds qualifies, customBack included.
    auto item = usableLeftItem(topViewController(), [](const BarButtonItem& model) { return model.isBackNavigation(); });
    if (!item)
        return false;
    item->trigger();
    return true;
}

bool BaseNavigationController::escapePressed()
{
    // The top screen's own Escape handling comes first; the Cancel item is only the fallback.
    if (NavigationController::escapePressed())
        return true;
    auto item = usableLeftItem(topViewController(),
                               [](const BarButtonItem& model) { return model.kind() == BarButtonItem::Kind::cancel; });
    if (!item)
        return false;
    item->trigger();
    return true;
}

void BaseNavigationController::viewDidLoad()
{
    NavigationController::viewDidLoad();
    // With no accent color the focus ring keeps its default.
    if (const auto accent = accentColor())
        KeyboardFocus::setRingColor(*accent);
    setupUI();
    // Keys and mouse buttons go to the widget under them first; the application sees them before.
    qApp->installEventFilter(new BackKeysFilter(*this));
}

void BaseNavigationController::setupUI()
{
    setupNavigationBar();
}

void BaseNavigationController::setupNavigationBar()
{
    NavigationBar* bar = navigationBar();
    // Starts from a transparent, blue-tinted bar with black titles. The white style, which is the
    // default, then hides the separator and turns the tint white.
    bar->setPrefersLargeTitles(false);
    bar->setTranslucent(true);
    navigationItem().setLargeTitleDisplayMode(NavigationItem::LargeTitleDisplayMode::automatic);
    bar->setBackgroundColor(Qt::transparent);
    bar->setTintColor(Qt::blue);
    bar->setTitleTextColor(Qt::black);
    bar->setLargeTitleTextColor(Qt::black);
    if (navigationBarStyle_ == NavigationBarStyle::white) {
        bar->setSeparatorHidden(true);
        bar->setTintColor(Qt::white);
    }
}

} // namespace vimble
