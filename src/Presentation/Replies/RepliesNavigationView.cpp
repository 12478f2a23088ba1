/*
 * Builds the replies header from its layout. The constructor first connects the layout's outlets
 * and then styles them: the gradient's two colours and stops, and a translucent black substrate
 * that starts hidden. `configure` then shows the substrate and loads the photo only when the model
 * carries an image URL. Each step checks its outlet, so a layout without one skips that step.
 */
#include "Presentation/Replies/RepliesNavigationView.h"

#include "Common/ViewExtensions.h"
#include "Platform/Ui/ImageView.h"
#include "Platform/Ui/LayoutLoader.h"
#include "Platform/Ui/WidgetRegistry.h"
#include "Presentation/Common/GradientView.h"
#include "Presentation/Replies/RepliesNavigationViewModel.h"
#include "Resources/R.h"

namespace vimble {

VIMBLE_REGISTER_WIDGET(RepliesNavigationView)

RepliesNavigationView::RepliesNavigationView(QWidget* parent)
    : NibView(staticMetaObject, parent)
{
    // Outlets must be set before `setup()`, which styles them; in the other order every outlet is
    // still null and nothing is styled.
    LayoutLoader::connectOutlets(this, contentView());
    setup();
}

void RepliesNavigationView::setup()
{
    if (gradientView_) {
        // The literal colours are used only when the resource lookup yields none.
        gradientView_->setStartColor(R::color::vimbleColors::blueGradientDark().value_or(QColor(0x1B, 0x3F, 0x8F)));
        gradientView_->setEndColor(R::color::vimbleColors::blue().value_or(QColor(0x2F, 0x6B, 0xE8)));
        gradientView_->setStartLocation(0.0);
        gradientView_->setEndLocation(1.0);
    }
    if (substrateView_) {
        // Darkens the photo under the bar's white items.
        QPalette palette = substrateView_->palette();
        palette.setColor(QPalette::Window, QColor(0, 0, 0, 64));
        substrateView_->setPalette(palette);
        substrateView_->setAutoFillBackground(true);
        // Hidden until `configure` receives an image URL, so a header showing only the gradient is
        // not darkened.
        substrateView_->hide();
    }
}

void RepliesNavigationView::configure(const RepliesNavigationViewModel& model)
{
    // An absent URL hides the substrate; a present one shows it under the loaded photo.
    if (substrateView_)
        substrateView_->setHidden(!model.imageUrl);
    if (backroundImageView_)
        loadImage(*backroundImageView_, model.imageUrl, ImageView::ContentMode::scaleAspectFill);
}

} // namespace vimble
