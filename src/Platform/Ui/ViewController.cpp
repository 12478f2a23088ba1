/*
 * Implements a screen's lazily built view, its appearance life cycle and its chain of modal
 * presentations. view() builds through loadView, which falls back to a process-wide nib loader,
 * and tags the widget with its controller before viewDidLoad. Presentation state lives on the
 * topmost container reached through parent_: it holds the presented screen strongly, its presenter
 * weakly, and a queue of waiting presentations. present, closePresentation and presentNextWaiting
 * open and release PresentationWindows, bracketing each change with appearance transitions that
 * reach appearanceChildren; completions are posted to UiEnvironment's scheduler rather than run
 * inline.
 */
#include "Platform/Ui/ViewController.h"

#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Ui/KeyboardFocus.h"
#include "Platform/Ui/NavigationController.h"
#include "Platform/Ui/NavigationItem.h"
#include "Platform/Ui/PresentationWindow.h"
#include "Platform/Ui/UiEnvironment.h"

#include "Platform/Foundation/BundleRegistry.h"
#include "Platform/Ui/Nib.h"
#include "VimbleConfig.h"

#include <QWidget>

#include <algorithm>
#include <utility>

namespace vimble {

namespace {

// Name of the dynamic property that tags a view with its controller as a QObject*; owning() reads
// it, and setView and the destructor clear it when the controller lets the view go.
const char* const owningControllerProperty = "vimbleViewController";

ViewController::NibLoader& nibLoader()
{
    static ViewController::NibLoader loader = ViewController::defaultNibLoader();
    return loader;
}

// An empty completion is dropped; any other runs on a later turn of UiEnvironment's scheduler,
// never inside the caller.
void post(ViewController::Completion completion)
{
    if (completion)
        UiEnvironment::scheduler().post(std::move(completion));
}

const char* className(const QObject* object)
{
    return object ? object->metaObject()->className() : "nothing";
}

} // namespace

ViewController::ViewController(QString nibName)
    : nibName_(std::move(nibName))
{
}

// Presented windows are released before the first presented screen's back link is cleared; an
// owned view is deleted, an unowned one only loses its tag.
ViewController::~ViewController()
{
    if (presented_) {
        // Whatever this screen presents cannot outlive it.
        for (auto* level = presented_.get(); level; level = level->presented_.get()) {
            if (level->window_)
                level->window_->release();
        }
        presented_->presenting_ = nullptr;
    }
    if (window_)
        window_->release();
    if (view_) {
        view_->setProperty(owningControllerProperty, QVariant());
        if (ownsView_)
            delete view_.data();
    }
}

QWidget* ViewController::view()
{
    // A loadView override may leave view_ empty, so an empty widget stands in. The style and
    // viewDidLoad come after view_ is set, once per loaded view; if the widget is later destroyed,
    // the QPointer empties and the next call loads again.
    if (!view_) {
        loadView();
        if (!view_)
            setView(new QWidget);
        // A host's window keeps its own look.
        if (ownsView_)
            InterfaceStyle::apply(*view_, interfaceStyle_);
        viewDidLoad();
    }
    return view_;
}

QWidget* ViewController::viewIfLoaded() const
{
    return view_;
}

QObject* ViewController::viewObject()
{
    return view();
}

void ViewController::loadView()
{
    // With no layout name the view is a plain widget; a failed load warns and falls back to one
    // too, so loadView always installs a view.
    if (nibName_.isEmpty()) {
        setView(new QWidget);
        return;
    }
    const auto& loader = nibLoader();
    QWidget* loaded = loader ? loader(nibName_, *this) : nullptr;
    if (!loaded) {
        qWarning("Layout \"%s\" could not be loaded for %s", qPrintable(nibName_), className(this));
        loaded = new QWidget;
    }
    setView(loaded);
}

void ViewController::setView(QWidget* view, bool owned)
{
    // Setting the same view again returns early and keeps its ownership flag. The old view is
    // untagged, and deleted only when owned, before the new one is tagged with this controller.
    if (view_ == view)
        return;
    if (view_) {
        view_->setProperty(owningControllerProperty, QVariant());
        if (ownsView_)
            delete view_.data();
    }
    view_ = view;
    ownsView_ = owned;
    if (view_)
        view_->setProperty(owningControllerProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

void ViewController::setNibLoader(NibLoader loader)
{
    nibLoader() = loader ? std::move(loader) : defaultNibLoader();
}

ViewController::NibLoader ViewController::defaultNibLoader()
{
    return [](const QString& nibName, ViewController& owner) -> QWidget* {
        // No registered bundle yields nullptr, which loadView reports and replaces with an empty
        // widget; the nib is instantiated with the screen as its owner.
        const auto bundle = BundleRegistry::shared().bundle(QStringLiteral(VIMBLE_BUNDLE_ID));
        if (!bundle)
            return nullptr;
        return Nib(nibName, bundle).instantiate(&owner).release();
    };
}

ViewController* ViewController::owning(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    return qobject_cast<ViewController*>(widget->property(owningControllerProperty).value<QObject*>());
}

NavigationItem& ViewController::navigationItem()
{
    if (!navigationItem_)
        navigationItem_ = std::make_unique<NavigationItem>();
    return *navigationItem_;
}

QString ViewController::title() const
{
    return navigationItem_ ? navigationItem_->title() : QString();
}

void ViewController::setTitle(const QString& title)
{
    navigationItem().setTitle(title);
}

void ViewController::setOverrideUserInterfaceStyle(UserInterfaceStyle style)
{
    interfaceStyle_ = style;
    // Only an owned view is restyled now; a view not loaded yet gets the style when view() loads
    // it.
    if (view_ && ownsView_)
        InterfaceStyle::apply(*view_, style);
}

void ViewController::setParentViewController(ViewController& child, ViewController* parent)
{
    child.parent_ = parent;
}

void ViewController::setFocusOnReturn(ViewController& screen, QWidget* control)
{
    screen.focusOnReturn_ = control;
}

void ViewController::takeFocus()
{
    // The remembered control is cleared as it is taken, so it serves one return unless
    // setFocusOnReturn sets it again.
    const QPointer<QWidget> control = std::exchange(focusOnReturn_, nullptr);
    // A control gone, hidden or disabled meanwhile leaves the screen to start afresh.
    if (control && control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
        KeyboardFocus::handOver(*control);
    else
        focusFirstControl();
}

NavigationController* ViewController::navigationController() const
{
    for (auto* ancestor = parent_.data(); ancestor; ancestor = ancestor->parent_) {
        if (auto* navigation = qobject_cast<NavigationController*>(ancestor))
            return navigation;
    }
    return nullptr;
}

ViewController* ViewController::presentationRoot()
{
    // Presentation state is kept on the topmost container only, so the presented, presenting and
    // window accessors below answer for the root.
    auto* root = this;
    while (root->parent_)
        root = root->parent_;
    return root;
}

const ViewController* ViewController::presentationRoot() const
{
    auto* root = this;
    while (root->parent_)
        root = root->parent_;
    return root;
}

ViewController* ViewController::presentedViewController() const
{
    return presentationRoot()->presented_.get();
}

ViewController* ViewController::presentingViewController() const
{
    return presentationRoot()->presenting_;
}

QWidget* ViewController::presentationWindow() const
{
    return presentationRoot()->window_;
}

bool ViewController::presentsSizedToContent() const
{
    return presentationStyle_ == ModalPresentationStyle::formSheet;
}

void ViewController::present(std::shared_ptr<ViewController> viewController, bool animated, Completion completion)
{
    auto* presenter = presentationRoot();
    if (!viewController)
        return;
    if (presenter->presented_) {
        // A busy presenter refuses unless the new screen waits its turn; a waiting one that
        // repeats the shown screen or any queued one is dropped with its completion, otherwise
        // queued in arrival order.
        if (!viewController->waitsForItsTurn()) {
            qWarning("%s cannot present %s while it presents %s", className(presenter), className(viewController.get()),
                className(presenter->presented_.get()));
            return;
        }
        // Two notices due at once show one after the other; one that says again what is shown or
        // waiting says nothing new.
        const auto repeated = [&](const std::shared_ptr<ViewController>& other) {
            return other && viewController->repeats(*other);
        };
        if (repeated(presenter->presented_)
            || std::any_of(presenter->waiting_.begin(), presenter->waiting_.end(),
                [&](const Waiting& waiting) { return repeated(waiting.viewController); }))
            return;
        presenter->waiting_.push_back({ std::move(viewController), animated, std::move(completion) });
        return;
    }
    bool presentsBelow = false;
    // Refuses a screen on the presenter's own presenting chain: if A presents B and B then
    // presents A, the walk from B reaches A and the call warns instead of forming a loop.
    for (auto* level = presenter; level && !presentsBelow; level = level->presenting_)
        presentsBelow = level == viewController.get();
    // A host's window is never moved into a window of the library.
    const bool foreignView = viewController->isViewLoaded() && !viewController->ownsView_;
    if (viewController->presenting_ || viewController->parent_ || presentsBelow || foreignView) {
        qWarning("%s is already on screen and cannot be presented again", className(viewController.get()));
        return;
    }
    QWidget* presenterView = presenter->view();
    QWidget* anchor = presenterView ? presenterView->window() : nullptr;
    if (!anchor)
        return;

    // The links and window_ are set before any appearance callback runs, so viewWillAppear already
    // sees its presenter and window.
    presenter->presented_ = viewController;
    viewController->presenting_ = presenter;
    auto* window = new PresentationWindow(*anchor, *viewController, viewController->presentsSizedToContent());
    viewController->window_ = window;

    // Only fullScreen makes the presenter disappear; overFullScreen and the other styles leave its
    // appearance state unchanged.
    const bool coversPresenter = viewController->modalPresentationStyle() == ModalPresentationStyle::fullScreen;
    if (coversPresenter)
        presenter->beginAppearanceTransition(false, animated);
    // The transitions nest: presenter will-disappear, presented will-appear, window opens,
    // presented did-appear, then presenter did-disappear; the completion is posted last.
    viewController->beginAppearanceTransition(true, animated);
    window->open();
    viewController->endAppearanceTransition();
    if (coversPresenter)
        presenter->endAppearanceTransition();
    post(std::move(completion));
}

void ViewController::dismiss(bool animated, Completion completion)
{
    auto* self = presentationRoot();
    // A screen that presents nothing closes itself through its presenter's presentation; with
    // neither a presented screen nor a presenter, only the completion is posted.
    ViewController* target = self->presented_ ? self : self->presenting_.data();
    if (!target) {
        post(std::move(completion));
        return;
    }
    target->closePresentation(animated);
    post(std::move(completion));
}

void ViewController::closePresentation(bool animated)
{
    // Keeps every level alive until the whole chain is closed.
    std::vector<std::shared_ptr<ViewController>> chain;
    // Collects the levels bottom to top: A presenting B presenting C gives [B, C], and the reverse
    // loop closes C first, then B.
    for (auto level = presented_; level; level = level->presented_)
        chain.push_back(level);
    if (chain.empty())
        return;
    const bool presenterWasCovered = chain.front()->modalPresentationStyle() == ModalPresentationStyle::fullScreen;

    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        ViewController& level = **it;
        // Only the topmost level animates; the levels under it close at once.
        level.beginAppearanceTransition(false, animated && it == chain.rbegin());
        if (level.window_)
            level.window_->release();
        level.window_ = nullptr;
        level.endAppearanceTransition();
        // Resetting presented_ may drop the presenter's hold, but chain keeps the level alive
        // until the function returns.
        if (level.presenting_)
            level.presenting_->presented_.reset();
        level.presenting_ = nullptr;
    }
    // A fullScreen bottom level had made this screen disappear, so it appears again after every
    // level above it is closed.
    if (presenterWasCovered) {
        beginAppearanceTransition(true, animated);
        endAppearanceTransition();
    }
    // What waited for the closed screens goes with them.
    for (const auto& level : chain)
        level->waiting_.clear();
    // This screen's own queue is kept, so the oldest waiting presentation now gets its turn.
    presentNextWaiting();
}

void ViewController::presentNextWaiting()
{
    if (waiting_.empty())
        return;
    // A later turn: the window under the closed one takes the keys back first.
    QPointer<ViewController> self(this);
    // The QPointer makes the posted task do nothing if the screen was destroyed; it also stops
    // when the screen presents again or its queue emptied meanwhile.
    post([self] {
        if (!self || self->presented_ || self->waiting_.empty())
            return;
        Waiting next = std::move(self->waiting_.front());
        self->waiting_.erase(self->waiting_.begin());
        self->present(std::move(next.viewController), next.animated, std::move(next.completion));
    });
}

void ViewController::windowCloseRequested()
{
    // The window closes with everything presented above it, whatever this screen presents.
    if (auto* presenter = presentingViewController())
        presenter->dismiss(false);
}

QList<ViewController*> ViewController::appearanceChildren() const
{
    return {};
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    // A begin that repeats the current direction returns before the hooks and before the children,
    // so each is told once; appearing loads the view first.
    if (appearing) {
        if (appearance_ == AppearanceState::appearing || appearance_ == AppearanceState::appeared)
            return;
        view();
        appearance_ = AppearanceState::appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == AppearanceState::disappearing || appearance_ == AppearanceState::disappeared)
            return;
        appearance_ = AppearanceState::disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    for (auto* child : appearanceChildren())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    // An end with no pending begin returns without reaching the children; did-appear gets the
    // animated flag stored by the matching begin, and the focus is settled after it.
    if (appearance_ == AppearanceState::appearing) {
        appearance_ = AppearanceState::appeared;
        viewDidAppear(appearanceAnimated_);
        takeFocus();
    } else if (appearance_ == AppearanceState::disappearing) {
        appearance_ = AppearanceState::disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    for (auto* child : appearanceChildren())
        child->endAppearanceTransition();
}

} // namespace vimble
