#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

namespace vimble {

/// The platform's small spinning arc that shows work in progress, as image views, refresh
/// controls and layouts use it.
class SystemActivityIndicator : public QWidget {
    Q_OBJECT

public:
    explicit SystemActivityIndicator(QWidget* parent = nullptr);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    /// Hidden while stopped (the default).
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    QColor color() const { return color_; }
    void setColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateTimer();

    QTimer* timer_;
    QColor color_ = QColor(0x8E, 0x8E, 0x93);
    int angle_ = 0;
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
};

} // namespace vimble
