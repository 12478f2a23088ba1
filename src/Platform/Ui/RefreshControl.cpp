/*
 * Shows refreshing as a centred activity indicator in a zero-margin layout. `setRefreshing` is the
 * one place the state changes: it starts or stops the animation and reports `refreshingChanged`,
 * and only the user's path adds `valueChanged`.
 */
#include "Platform/Ui/RefreshControl.h"

#include "Platform/Ui/SystemActivityIndicator.h"

#include <QHBoxLayout>

namespace vimble {

RefreshControl::RefreshControl(QWidget* parent)
    : QWidget(parent)
    , indicator_(new SystemActivityIndicator(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(indicator_, 0, Qt::AlignCenter);
    // Starts hidden; neither beginning nor ending a refresh shows or hides it.
    setVisible(false);
}

void RefreshControl::beginRefreshing()
{
    setRefreshing(true);
}

void RefreshControl::endRefreshing()
{
    setRefreshing(false);
}

void RefreshControl::beginRefreshingFromUser()
{
    // Without this, a second pull during a refresh would send `valueChanged` again and ask the
    // owner for another refresh.
    if (refreshing_)
        return;
    setRefreshing(true);
    Q_EMIT valueChanged();
}

void RefreshControl::setRefreshing(bool refreshing)
{
    // Repeated begins or ends change nothing and send no signal.
    if (refreshing_ == refreshing)
        return;
    refreshing_ = refreshing;
    if (refreshing)
        indicator_->startAnimating();
    else
        indicator_->stopAnimating();
    Q_EMIT refreshingChanged(refreshing);
}

QColor RefreshControl::tintColor() const
{
    return indicator_->color();
}

void RefreshControl::setTintColor(const QColor& color)
{
    indicator_->setColor(color);
}

QSize RefreshControl::sizeHint() const
{
    return { 48, 48 };
}

} // namespace vimble
