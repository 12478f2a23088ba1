/*
 * Shows and hides the stub, a panel loaded from a layout with a picture, a text and a retry
 * button, laid over screen content. showAbove puts it into a view's parent, stacked just above
 * that view and pinned to its corners, while showInside puts it into a host and pins it by insets.
 * Both fade the stub in from clear. A parent holds one stub: a second show only updates the first
 * stub's model and keeps its handler. hideIn fades out the stub beside a view, then detaches and
 * deletes it.
 */
#include "Presentation/Common/StubView.h"

#include "Common/ViewExtensions.h"
#include "Platform/Animation/ViewAnimation.h"
#include "Platform/Ui/ViewAlpha.h"
#include "Platform/Ui/WidgetRegistry.h"
#include "Resources/R.h"


namespace vimble {

VIMBLE_REGISTER_WIDGET(StubView)

namespace {

StubView* firstStubIn(QWidget& parent)
{
    // Only direct children are searched, and the first stub found wins.
    for (QObject* child : parent.children()) {
        if (auto* stub = qobject_cast<StubView*>(child))
            return stub;
    }
    return nullptr;
}

StubView* firstStubBeside(QWidget& view)
{
    QWidget* parent = view.parentWidget();
    return parent ? firstStubIn(*parent) : nullptr;
}

void fadeStub(StubView& stub, qreal alpha, std::function<void()> completion = {})
{
    ViewAnimation::fade(stub, alpha, StubView::Constant::animationDuration,
                        [completion = std::move(completion)](bool) {
                            if (completion)
                                completion();
                        });
}

// A stub already shown keeps its handler and its fade; it only takes a new model. Otherwise a new,
// still clear stub inside `parent`.
StubView* newStubIn(QWidget& parent, const StubModel& model, StubView::RetryHandler retryHandler)
{
    // Returning null tells callers not to stack, pin, show or fade the stub again.
    if (StubView* existing = firstStubIn(parent)) {
        if (existing->stubModel() != model)
            existing->setStubModel(model);
        return nullptr;
    }
    std::unique_ptr<StubView> made = R::nib::stubView(nullptr);
    if (!made)
        return nullptr;
    // Ownership passes from the unique pointer to the parent that is set just below.
    StubView* stub = made.release();
    stub->configure(model, std::move(retryHandler));
    // The stub starts clear so that the fade after showing brings it in.
    ViewAlpha::setAlpha(*stub, 0);
    stub->setParent(&parent);
    return stub;
}

} // namespace

StubView::StubView(QWidget* parent)
    : QWidget(parent)
{
}

void StubView::awakeFromNib()
{
    if (stubImageView_)
        stubImageView_->setContentMode(ImageView::ContentMode::scaleAspectFit);
    if (!retryButton_)
        return;
    // The same word in every language.
    retryButton_->setText(QStringLiteral("Update"));
    // A unique connection keeps a second wiring from running the handler twice for one click.
    connect(retryButton_, &QAbstractButton::clicked, this, &StubView::retryButtonAction, Qt::UniqueConnection);
}

void StubView::setStubModel(std::optional<StubModel> model)
{
    stubModel_ = std::move(model);
    applyModel();
}

void StubView::configure(const StubModel& model, RetryHandler retryHandler)
{
    setStubModel(model);
    retryHandler_ = std::move(retryHandler);
}

void StubView::retryButtonAction()
{
    if (retryHandler_)
        retryHandler_();
}

void StubView::applyModel()
{
    // Without a model, the views keep whatever they already show.
    if (!stubModel_)
        return;
    if (stubImageView_)
        stubImageView_->setIcon(stubModel_->image.value_or(QIcon()));
    if (descriptionLabel_) {
        showPlainText(*descriptionLabel_, stubModel_->description.value_or(QString()));
        // A missing or empty description hides the label.
        descriptionLabel_->setHidden(stubModel_->description.value_or(QString()).isEmpty());
    }
    if (retryButton_)
        retryButton_->setHidden(!stubModel_->showRetryButton);
}

void StubView::showAbove(QWidget& view, const StubModel& model, RetryHandler retryHandler)
{
    QWidget* parent = view.parentWidget();
    if (!parent)
        return;
    StubView* stub = newStubIn(*parent, model, std::move(retryHandler));
    if (!stub)
        return;
    // Directly above `view`: under whatever sibling came right after it.
    const QObjectList siblings = parent->children();
    QWidget* next = nullptr;
    // The loop walks the siblings that come after `view`, skipping the new stub, which is the
    // parent's newest child, and any objects that are not widgets.
    for (qsizetype i = siblings.indexOf(&view) + 1; i < siblings.size() && !next; ++i) {
        if (siblings.at(i) != stub && siblings.at(i)->isWidgetType())
            next = static_cast<QWidget*>(siblings.at(i));
    }
    if (next)
        stub->stackUnder(next);
    else
        stub->raise();
    pinToCorners(*stub, view);
    stub->show();
    fadeStub(*stub, Constant::defaultAlphaValue);
}

void StubView::showInside(QWidget& host, const EdgeInsets& insets, const StubModel& model, RetryHandler retryHandler)
{
    StubView* stub = newStubIn(host, model, std::move(retryHandler));
    if (!stub)
        return;
    stub->raise();
    pinToSuperviewEdges(*stub, insets);
    stub->show();
    fadeStub(*stub, Constant::defaultAlphaValue);
}

void StubView::showAbove(QWidget& view, const NetworkError& error, RetryHandler retryHandler)
{
    showAbove(view, StubModel(error), std::move(retryHandler));
}

void StubView::hideIn(QWidget& view)
{
    StubView* stub = firstStubBeside(view);
    if (!stub)
        return;
    // The weak pointer covers a stub that was deleted while the fade ran.
    fadeStub(*stub, 0, [stub = QPointer<StubView>(stub)] {
        if (!stub)
            return;
        stub->hide();
        // The stub is detached at once so the parent no longer lists it, then the event loop
        // deletes it later.
        stub->setParent(nullptr);
        stub->deleteLater();
    });
}

} // namespace vimble
