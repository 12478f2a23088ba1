#pragma once

#include "Platform/Ui/ImageView.h"
#include "Presentation/Common/GradientView.h"
#include "Presentation/Common/NibView.h"

#include <QPointer>

namespace vimble {

// Complete types above: the outlets are properties, which the layout loader sets by type.
struct RepliesNavigationViewModel;

/// The header behind the replies screen's navigation bar, drawn in the layout
/// "RepliesNavigationView": a blue gradient, and the topic's photo filling it when there is one.
/// It takes no input.
class RepliesNavigationView : public NibView {
    Q_OBJECT
    // The gradient is the layout's own "contentView", not the root that `NibView::contentView()` holds.
    Q_PROPERTY(vimble::GradientView* contentView MEMBER gradientView_)
    Q_PROPERTY(vimble::ImageView* backroundImageView MEMBER backroundImageView_)
    Q_PROPERTY(QWidget* substrateView MEMBER substrateView_)

public:
    explicit RepliesNavigationView(QWidget* parent = nullptr);

    /// Shows the photo, cropped to fill the header; without one only the gradient shows.
    void configure(const RepliesNavigationViewModel& model);

    GradientView* gradientView() const { return gradientView_; }
    ImageView* backroundImageView() const { return backroundImageView_; }
    QWidget* substrateView() const { return substrateView_; }

private:
    void setup();

    QPointer<GradientView> gradientView_;
    QPointer<ImageView> backroundImageView_;
    QPointer<QWidget> substrateView_;
};

} // namespace vimble
