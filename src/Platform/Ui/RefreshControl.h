#pragma once

#include <QColor>
#include <QWidget>

namespace vimble {

class SystemActivityIndicator;

/// Pull-to-refresh of a table. The table starts it when the user pulls past the top (wheel or
/// drag) or presses F5; only then does it send `valueChanged`. The owner ends it with
/// `endRefreshing()`.
class RefreshControl : public QWidget {
    Q_OBJECT

public:
    explicit RefreshControl(QWidget* parent = nullptr);

    bool isRefreshing() const { return refreshing_; }
    /// Shows the control as refreshing without sending `valueChanged`.
    void beginRefreshing();
    void endRefreshing();

    QColor tintColor() const;
    void setTintColor(const QColor& color);

    QSize sizeHint() const override;

Q_SIGNALS:
    /// The user asked for a refresh.
    void valueChanged();
    /// Started or ended, by the user or in code.
    void refreshingChanged(bool refreshing);

private:
    friend class TableView;
    /// Starts refreshing on the user's behalf; does nothing while already refreshing.
    void beginRefreshingFromUser();
    void setRefreshing(bool refreshing);

    SystemActivityIndicator* indicator_;
    bool refreshing_ = false;
};

} // namespace vimble
