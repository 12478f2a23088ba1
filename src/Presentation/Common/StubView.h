#pragma once

#include "Platform/Ui/EdgeInsets.h"
#include "Platform/Ui/ImageView.h"
#include "Presentation/Common/StubModel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

namespace vimble {

class NetworkError;

/// The empty-state view a screen shows over an empty or failed list: a picture, a line of text
/// and a retry button. Made from the layout "StubView" (`R::nib::stubView`).
class StubView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(vimble::ImageView* stubImageView READ stubImageView WRITE setStubImageView)
    Q_PROPERTY(QLabel* descriptionLabel READ descriptionLabel WRITE setDescriptionLabel)
    Q_PROPERTY(QAbstractButton* retryButton READ retryButton WRITE setRetryButton)
    Q_PROPERTY(QWidget* stackView READ stackView WRITE setStackView)

public:
    using RetryHandler = std::function<void()>;

    struct Constant {
        static constexpr std::chrono::milliseconds animationDuration { 300 };
        /// The opacity a stub fades in to.
        static constexpr qreal defaultAlphaValue = 1.0;
    };

    explicit StubView(QWidget* parent = nullptr);

    const std::optional<StubModel>& stubModel() const { return stubModel_; }
    /// Shows the model; none leaves the view as it is.
    void setStubModel(std::optional<StubModel> model);
    const RetryHandler& retryHandler() const { return retryHandler_; }

    /// Sets the model first, then replaces the retry handler (with none, too).
    void configure(const StubModel& model, RetryHandler retryHandler = {});
    /// The retry button's tap.
    void retryButtonAction();

    /// Shows a stub over `view`, in `view`'s parent directly above it and pinned to its edges,
    /// fading in. A stub already there only takes a model that differs; its handler, opacity
    /// and place stay. Without a parent nothing shows.
    static void showAbove(QWidget& view, const StubModel& model, RetryHandler retryHandler = {});
    static void showAbove(QWidget& view, const NetworkError& error, RetryHandler retryHandler = {});
    /// Shows a stub as a child of `host`, pinned to its edges less `insets`, fading in. A stub
    /// already among `host`'s children only takes a model that differs; its handler stays.
    static void showInside(QWidget& host, const EdgeInsets& insets, const StubModel& model,
                           RetryHandler retryHandler = {});
    /// Fades out and removes the first stub beside `view`, if any.
    static void hideIn(QWidget& view);

    /// Run by the layout loader once the outlets are connected.
    Q_INVOKABLE void awakeFromNib();

    ImageView* stubImageView() const { return stubImageView_; }
    void setStubImageView(ImageView* view) { stubImageView_ = view; }
    QLabel* descriptionLabel() const { return descriptionLabel_; }
    void setDescriptionLabel(QLabel* label) { descriptionLabel_ = label; }
    QAbstractButton* retryButton() const { return retryButton_; }
    void setRetryButton(QAbstractButton* button) { retryButton_ = button; }
    QWidget* stackView() const { return stackView_; }
    void setStackView(QWidget* view) { stackView_ = view; }

private:
    void applyModel();

    QPointer<ImageView> stubImageView_;
    QPointer<QLabel> descriptionLabel_;
    QPointer<QAbstractButton> retryButton_;
    QPointer<QWidget> stackView_;
    std::optional<StubModel> stubModel_;
    RetryHandler retryHandler_;
};

} // namespace vimble
