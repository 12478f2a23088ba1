/*
 * Keeps a stack of child screens under the navigation bar and moves between stacks only through
 * moveTo, which push, pop and setViewControllers all call. moveTo filters the request, records the
 * old and new top screens and the screens dropped in a Transition, updates the bar, starts the
 * appearance calls, and either finishes at once or slides both pages. finishTransition settles the
 * pending move: it hides or detaches old pages, ends appearance calls and releases removed
 * children; every new move first settles the previous one. Pages live in a content widget whose
 * geometry layoutViews keeps in step with the root.
 */
#include "Platform/Ui/NavigationController.h"

#include "Platform/Ui/NavigationBar.h"
#include "Platform/Ui/NavigationItem.h"
#include "Platform/Ui/UiEnvironment.h"

#include <QEvent>
#include <QVariantAnimation>
#include <QWidget>

namespace vimble {

namespace {

// Duration of a push or pop slide.
constexpr int slideMilliseconds = 300;
// The screen underneath moves a third as far as the one on top, as on a phone.
constexpr qreal underlayTravel = 0.3;

} // namespace

// What a move leaves to finish: the old and new top screens, the screens dropped from the stack,
// kept alive here until then, and the slide, guarded because it deletes itself when stopped.
struct NavigationController::Transition {
    QPointer<QVariantAnimation> animation;
    std::shared_ptr<ViewController> from;
    std::shared_ptr<ViewController> to;
    Stack removed;
    bool appearing = false;
};

NavigationController::NavigationController()
    : bar_(new NavigationBar)
{
    // The back button pops with a slide; the bar has no parent until loadView.
    connect(bar_, &NavigationBar::backRequested, this, [this] { popViewController(true); });
}

NavigationController::NavigationController(std::shared_ptr<ViewController> rootViewController)
    : NavigationController()
{
    // A null root leaves the stack empty.
    if (rootViewController)
        setViewControllers({ std::move(rootViewController) }, false);
}

NavigationController::~NavigationController()
{
    // A pending move is settled first, so its animation stops and its removed screens are
    // released.
    finishTransition();
    // Screens held elsewhere keep their views.
    for (const auto& child : std::as_const(stack_)) {
        detachPage(*child);
        setParentViewController(*child, nullptr);
    }
    stack_.clear();
    // bar_ is guarded: once loadView has parented the bar, the root view deletes it, and it is
    // deleted here only when no view took it.
    if (bar_ && !bar_->parentWidget())
        delete bar_.data();
}

NavigationBar* NavigationController::navigationBar() const
{
    return bar_;
}

ViewController* NavigationController::topViewController() const
{
    return stack_.isEmpty() ? nullptr : stack_.last().get();
}

bool NavigationController::escapePressed()
{
    // Key presses go to the top screen only; false when the stack is empty.
    ViewController* top = topViewController();
    return top && top->escapePressed();
}

bool NavigationController::returnPressed()
{
    ViewController* top = topViewController();
    return top && top->returnPressed();
}

ViewController* NavigationController::visibleViewController() const
{
    if (auto* presented = presentedViewController())
        return presented;
    return topViewController();
}

QList<ViewController*> NavigationController::children() const
{
    QList<ViewController*> children;
    for (const auto& child : stack_)
        children.append(child.get());
    return children;
}

QList<ViewController*> NavigationController::appearanceChildren() const
{
    // Only the top screen takes part in this container's appearance changes.
    if (auto* top = topViewController())
        return { top };
    return {};
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> viewController, bool animated)
{
    // A null screen is ignored; otherwise the longer stack goes through moveTo like every other
    // change.
    if (!viewController)
        return;
    Stack stack = stack_;
    stack.append(std::move(viewController));
    moveTo(std::move(stack), animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated)
{
    // The root is never popped: with one screen or none, nothing happens and null is returned.
    if (stack_.size() < 2)
        return nullptr;
    // Held here so the popped screen stays alive for the caller after moveTo drops it.
    auto popped = stack_.last();
    moveTo(stack_.first(stack_.size() - 1), animated);
    return popped;
}

NavigationController::Stack NavigationController::popToRootViewController(bool animated)
{
    if (stack_.isEmpty())
        return {};
    return popToViewController(stack_.first().get(), animated);
}

NavigationController::Stack NavigationController::popToViewController(const ViewController* viewController, bool animated)
{
    const auto position = std::find_if(stack_.cbegin(), stack_.cend(),
        [viewController](const std::shared_ptr<ViewController>& entry) { return entry.get() == viewController; });
    if (position == stack_.cend())
        return {};
    // Keeps the target and all below it; e.g. the target at index 1 of four screens gives keep 2,
    // popping indexes 2 and 3. A screen not in the stack, or already the top, pops nothing.
    const qsizetype keep = std::distance(stack_.cbegin(), position) + 1;
    Stack popped = stack_.mid(keep);
    if (!popped.isEmpty())
        moveTo(stack_.first(keep), animated);
    return popped;
}

void NavigationController::setViewControllers(Stack viewControllers, bool animated)
{
    moveTo(std::move(viewControllers), animated);
}

void NavigationController::moveTo(Stack requested, bool animated)
{
    // A move always starts settled: the previous slide is cut short and its appearance calls
    // ended.
    finishTransition();

    Stack stack;
    for (auto& candidate : requested) {
        // Accepted when not null, not this controller, and either already a child here or with no
        // parent and not presented by any screen; repeats are dropped too, each with a warning.
        const bool usable = candidate && candidate.get() != this
            && (candidate->parentViewController() == this
                || (!candidate->parentViewController() && !candidate->presentingViewController()));
        const bool repeated = std::any_of(stack.cbegin(), stack.cend(),
            [&candidate](const std::shared_ptr<ViewController>& entry) { return entry == candidate; });
        if (!usable || repeated) {
            qWarning("A screen that is already shown elsewhere was not put into the navigation stack");
            continue;
        }
        stack.append(std::move(candidate));
    }

    auto transition = std::make_unique<Transition>();
    // Read before stack_ is replaced.
    transition->from = stack_.isEmpty() ? nullptr : stack_.last();
    // The screen left under the new top keeps where the focus is: the control or list that
    // opened the new one, which has it back when the way back leads there.
    QWidget* root = viewIfLoaded();
    QWidget* focused = root ? root->window()->focusWidget() : nullptr;
    // Saved only when the old top stays below a new top, as on a push, and focus lies inside this
    // controller's view; on a pop the old top is gone.
    if (transition->from && stack.contains(transition->from) && stack.last() != transition->from && focused
        && root->isAncestorOf(focused))
        setFocusOnReturn(*transition->from, focused);
    // Screens in the old stack but not the new one; the transition keeps them alive until
    // finishTransition releases them.
    for (const auto& old : std::as_const(stack_)) {
        if (!stack.contains(old))
            transition->removed.append(old);
    }
    stack_ = std::move(stack);
    // Every screen in the new stack, new or kept, becomes a child here.
    for (const auto& child : std::as_const(stack_))
        setParentViewController(*child, this);
    transition->to = stack_.isEmpty() ? nullptr : stack_.last();
    // The bar changes at once, even when the pages then slide.
    updateBar();

    ViewController* from = transition->from.get();
    ViewController* to = transition->to.get();
    // The new top's page is placed and shown before any slide, so both pages exist during the
    // animation.
    if (to && isViewLoaded())
        showPage(*to);

    // Appearance calls follow this controller's own state, and none are made when the top does not
    // change.
    if (from != to) {
        switch (appearanceState()) {
        case AppearanceState::appeared:
            // Begun here and ended in finishTransition.
            if (from)
                from->beginAppearanceTransition(false, animated);
            if (to)
                to->beginAppearanceTransition(true, animated);
            break;
        case AppearanceState::appearing:
            // This container's own end of appearing completes the new top screen.
            if (from) {
                from->beginAppearanceTransition(false, false);
                from->endAppearanceTransition();
            }
            if (to)
                to->beginAppearanceTransition(true, false);
            break;
        case AppearanceState::disappearing:
            // While disappearing, only the old top's transition is ended; the new top gets no
            // calls.
            if (from)
                from->endAppearanceTransition();
            break;
        case AppearanceState::disappeared:
            break;
        }
    }

    // A slide needs animation asked for and enabled, two different screens, both views loaded and
    // this container fully on screen; otherwise the move completes at once.
    const bool slides = animated && UiEnvironment::animationsEnabled() && from != to && from && to && isViewLoaded()
        && appearanceState() == AppearanceState::appeared && from->isViewLoaded();
    transition_ = std::move(transition);
    if (!slides) {
        finishTransition();
        return;
    }

    // Forward when the old top stays in the stack, as on a push; a pop, or a new stack without the
    // old top, slides back.
    const bool forward = !transition_->removed.contains(transition_->from);
    QWidget* incoming = to->view();
    QWidget* outgoing = from->view();
    outgoing->show();
    // The page that travels the full width goes on top: the incoming one going forward, the
    // outgoing one going back.
    if (forward)
        incoming->raise();
    else
        outgoing->raise();
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(slideMilliseconds);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // The incoming page is the connection's context, so the updates stop if it is destroyed.
    connect(animation, &QVariantAnimation::valueChanged, incoming, [this, incoming, outgoing, forward](const QVariant& value) {
        if (!content_)
            return;
        const int width = content_->width();
        const qreal progress = value.toReal();
        // E.g. width 400 at progress 0.5: going forward the new page is at x 200 and the old at
        // -60; going back the old page is at 200 and the one beneath at -60.
        if (forward) {
            incoming->move(qRound(width * (1.0 - progress)), 0);
            outgoing->move(-qRound(width * underlayTravel * progress), 0);
        } else {
            outgoing->move(qRound(width * progress), 0);
            incoming->move(-qRound(width * underlayTravel * (1.0 - progress)), 0);
        }
    });
    // The same call a new move makes to cut the slide short.
    connect(animation, &QVariantAnimation::finished, this, &NavigationController::finishTransition);
    transition_->animation = animation;
    // The animation deletes itself when stopped, after which the guarded pointer reads null.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void NavigationController::finishTransition()
{
    if (!transition_)
        return;
    // Taken first: the hooks below may start the next transition.
    auto transition = std::move(transition_);
    if (transition->animation) {
        // Its finished connection to this controller is dropped before it is stopped.
        transition->animation->disconnect(this);
        transition->animation->stop();
    }
    ViewController* from = transition->from.get();
    ViewController* to = transition->to.get();
    // The old top's page is detached when it left the stack, and only hidden when it stays below
    // the new top.
    if (from && from != to) {
        if (transition->removed.contains(transition->from))
            detachPage(*from);
        else if (auto* page = from->viewIfLoaded())
            page->hide();
    }
    // Other removed screens, e.g. those a pop to root drops, are detached too.
    for (const auto& removed : std::as_const(transition->removed)) {
        if (removed != transition->from)
            detachPage(*removed);
    }
    // Placed again so the new top fills the content area at x 0 after the slide.
    if (to && isViewLoaded())
        showPage(*to);
    // Ends the appearance calls begun in moveTo while this controller was on screen.
    if (from != to && appearanceState() == AppearanceState::appeared) {
        if (from)
            from->endAppearanceTransition();
        if (to)
            to->endAppearanceTransition();
    }
    // Released last, after their end-of-appearance calls; a removed screen already given another
    // parent is left alone.
    for (const auto& removed : std::as_const(transition->removed)) {
        if (removed->parentViewController() == this)
            setParentViewController(*removed, nullptr);
    }
}

void NavigationController::loadView()
{
    // The bar made in the constructor joins the root view here; the filters let layoutViews follow
    // the root's size and keep the top page sized to the content area.
    auto* root = new QWidget;
    content_ = new QWidget(root);
    content_->setObjectName(QStringLiteral("navigationContent"));
    bar_->setParent(root);
    bar_->show();
    root->installEventFilter(this);
    content_->installEventFilter(this);
    setView(root);
    // A stack set before the view loaded is shown now.
    if (auto* top = topViewController())
        showPage(*top);
    layoutViews();
}

void NavigationController::showPage(ViewController& viewController)
{
    QWidget* page = viewController.view();
    if (!page || !content_)
        return;
    // Reparents only when needed; every call sizes the page to the whole content area.
    if (page->parentWidget() != content_)
        page->setParent(content_);
    page->setGeometry(content_->rect());
    page->show();
}

void NavigationController::detachPage(ViewController& viewController)
{
    QWidget* page = viewController.viewIfLoaded();
    // Only a page still inside this content widget is detached, so a view its screen moved
    // elsewhere is not touched.
    if (page && content_ && page->parentWidget() == content_) {
        page->hide();
        page->setParent(nullptr);
    }
}

void NavigationController::updateBar()
{
    QList<NavigationItem*> items;
    for (const auto& child : std::as_const(stack_))
        items.append(&child->navigationItem());
    bar_->setItems(items);
    layoutViews();
}

// The animation flag is ignored; the change is immediate.
void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    barHidden_ = hidden;
    layoutViews();
}

void NavigationController::layoutViews()
{
    QWidget* root = viewIfLoaded();
    if (!root || !content_)
        return;
    const QRect area = root->rect();
    bar_->setVisible(!barHidden_);
    if (barHidden_) {
        content_->setGeometry(area);
        return;
    }
    // The height follows the bar's size hint, so it changes with the large-title row.
    const int barHeight = bar_->sizeHint().height();
    bar_->setGeometry(0, 0, area.width(), barHeight);
    // Kept above the content, which overlaps it under a translucent bar.
    bar_->raise();
    // A translucent bar gives the content the whole area, reaching under the bar; otherwise the
    // content starts below it.
    content_->setGeometry(bar_->isTranslucent() ? area : area.adjusted(0, barHeight, 0, 0));
}

bool NavigationController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewIfLoaded() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        layoutViews();
    } else if (watched == content_ && event->type() == QEvent::Resize && !transition_) {
        if (auto* top = topViewController(); top && top->isViewLoaded())
            top->viewIfLoaded()->setGeometry(content_->rect());
    }
    // Events are passed on and never consumed here.
    return ViewController::eventFilter(watched, event);
}

} // namespace vimble
