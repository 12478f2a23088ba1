/*
 * Builds a thread's collapsing header from its layout: the constructor finds the widgets by object
 * name, styles them and adds a button per filter type. Two published values then drive it on a
 * later turn of the main scheduler: a height insets the title and fades the filter row and author
 * line, and a filter selects its button. configure fills the texts and the picture and keeps the
 * delegate for tapped filters.
 */
#include "Presentation/TopicDetail/TopicExpandedView.h"

#include "Common/ViewExtensions.h"
#include "Platform/Animation/ViewAnimation.h"
#include "Platform/Ui/ImageView.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Platform/Ui/ViewAlpha.h"
#include "Platform/Ui/WidgetRegistry.h"
#include "Presentation/Common/GradientView.h"
#include "Presentation/TopicDetail/FilterMessagesButton.h"
#include "Presentation/TopicDetail/TopicExpandedViewDelegate.h"
#include "Presentation/TopicDetail/TopicExpandedViewModel.h"
#include "Resources/R.h"

#include <QBoxLayout>
#include <QLabel>

#include <cmath>

namespace vimble {

VIMBLE_REGISTER_WIDGET(TopicExpandedView)

namespace {

constexpr std::chrono::milliseconds headerFadeDuration { 200 };

// Finds a T named `name` at any depth below the content; null without content, without such a
// child, or for a child of another type.
template <class T>
T* headerOutlet(QWidget* content, const char* name)
{
    return content ? content->findChild<T*>(QLatin1String(name)) : nullptr;
}

// Pixel size, weight and white text for the dark header; a missing label is skipped.
void setHeaderLabelLook(QLabel* label, int pixelSize, QFont::Weight weight)
{
    if (!label)
        return;
    // The topic's title and author come from other users.
    keepPlainText(label);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
}

} // namespace

TopicExpandedView::TopicExpandedView(QWidget* parent)
    : NibView(staticMetaObject, parent)
{
    QWidget* content = contentView();
    gradientView_ = headerOutlet<GradientView>(content, "contentView");
    backroundImageView_ = headerOutlet<ImageView>(content, "backroundImageView");
    substrateView_ = headerOutlet<QWidget>(content, "substrateView");
    descriptionStackView_ = headerOutlet<QWidget>(content, "descriptionStackView");
    authorNameLabel_ = headerOutlet<QLabel>(content, "authorNameLabel");
    createdAtLabel_ = headerOutlet<QLabel>(content, "createdAtLabel");
    titleLabel_ = headerOutlet<QLabel>(content, "titleLabel");
    filtersStackView_ = headerOutlet<QWidget>(content, "filtersStackView");
    foregroundView_ = headerOutlet<QWidget>(content, "foregroundView");
    // The laid-out height is the base of the title's inset; without content, maxContentHeight
    // stays.
    if (content)
        contentHeight_ = content->height();
    setup();
}

TopicExpandedView::~TopicExpandedView() = default;

void TopicExpandedView::setup()
{
    if (gradientView_) {
        gradientView_->setStartColor(R::color::vimbleColors::blue().value_or(Qt::blue));
        gradientView_->setEndColor(R::color::vimbleColors::blueGradientDark().value_or(Qt::darkBlue));
    }
    if (substrateView_) {
        // Keeps white text readable over any picture.
        substrateView_->setAutoFillBackground(true);
        QPalette palette = substrateView_->palette();
        palette.setColor(QPalette::Window, QColor(0, 0, 0, 110));
        substrateView_->setPalette(palette);
    }
    if (backroundImageView_)
        backroundImageView_->setContentMode(ImageView::ContentMode::scaleAspectFill);
    setHeaderLabelLook(authorNameLabel_, 13, QFont::DemiBold);
    setHeaderLabelLook(createdAtLabel_, 13, QFont::Normal);
    setHeaderLabelLook(titleLabel_, 20, QFont::Bold);

    // Without a box layout the buttons are still made and kept, but placed in no layout.
    auto* row = filtersStackView_ ? qobject_cast<QBoxLayout*>(filtersStackView_->layout()) : nullptr;
    // One button per case in allCases order; notSelected gets none.
    for (FilterMessagesType type : FilterMessagesTypeCases::allCases) {
        if (type == FilterMessagesType::notSelected)
            continue;
        auto* button = new FilterMessagesButton(type, filtersStackView_);
        connect(button, &QAbstractButton::clicked, this, [this, button] { filterButtonTapped(*button); });
        filterButtons_.append(button);
        // Before the row's closing stretch.
        if (row)
            row->insertWidget(int(filterButtons_.size()) - 1, button);
    }

    // The sinks run on a later turn; the guarded pointer makes them do nothing once the view is
    // gone.
    QPointer<TopicExpandedView> self(this);
    Scheduler& scheduler = UiEnvironment::scheduler();
    // The initial 0 is dropped, so nothing moves until the screen sets a real height.
    currentHeight_.publisher()
        .receiveOn(scheduler)
        .filter([](qreal height) { return height != 0; })
        .sink([self](qreal height) {
            if (!self)
                return;
            self->animateTitle(height);
            self->animateAplha(height);
        })
        .store(cancellables_);
    // The matching button is selected and every other one cleared, in that order.
    currentFilter_.publisher()
        .receiveOn(scheduler)
        .sink([self](FilterMessagesType filter) {
            if (!self)
                return;
            for (FilterMessagesButton* button : self->filterButtons_) {
                if (button->type() == filter) {
                    button->setSelected(true);
                    self->unselectAlternateButtons(filter);
                    return;
                }
            }
        })
        .store(cancellables_);
}

// The substrate shows only with a picture URL. The delegate is held weakly; once it is gone,
// tapped filters reach no one.
void TopicExpandedView::configure(const TopicExpandedViewModel& model, std::weak_ptr<TopicExpandedViewDelegate> delegate)
{
    if (authorNameLabel_)
        authorNameLabel_->setText(model.authorName);
    if (createdAtLabel_)
        createdAtLabel_->setText(model.createdAt);
    if (titleLabel_)
        titleLabel_->setText(model.title);
    if (substrateView_)
        substrateView_->setHidden(!model.imageUrl.has_value());
    if (backroundImageView_)
        loadImage(*backroundImageView_, model.imageUrl, ImageView::ContentMode::scaleAspectFill);
    delegate_ = std::move(delegate);
}

void TopicExpandedView::setContentTopInset(int inset)
{
    QLayout* layout = foregroundView_ ? foregroundView_->layout() : nullptr;
    if (!layout)
        return;
    QMargins margins = layout->contentsMargins();
    margins.setTop(inset);
    layout->setContentsMargins(margins);
}

// Only the other buttons are cleared here; the tapped one is marked when the delegate's choice
// returns through setCurrentFilter.
void TopicExpandedView::filterButtonTapped(FilterMessagesButton& sender)
{
    const FilterMessagesType type = sender.type();
    unselectAlternateButtons(type);
    if (auto delegate = delegate_.lock())
        delegate->filterButtonDidTapped(type);
}

void TopicExpandedView::unselectAlternateButtons(FilterMessagesType currentType)
{
    for (FilterMessagesButton* button : filterButtons_) {
        if (button->type() != currentType)
            button->setSelected(false);
    }
}

void TopicExpandedView::animateTitle(qreal height)
{
    if (!titleLabel_)
        return;
    // Half the shortfall from the laid-out height goes on each side, rounded. E.g. 229 laid out
    // and height 129: (229 − 129) × 0.5 = 50 px; the top and bottom margins stay.
    const int inset = int(std::lround((contentHeight_ - height) * 0.5));
    QMargins margins = titleLabel_->contentsMargins();
    margins.setLeft(inset);
    margins.setRight(inset);
    titleLabel_->setContentsMargins(margins);
}

qreal TopicExpandedView::filtersAlpha(qreal height)
{
    // Scaled by 0.9 below full height, then 0 under minFiltersAlpha. E.g. height 160: 160 / 229 ×
    // 0.9 ≈ 0.63, kept; height 120: ≈ 0.47, so 0; the cut lies near 127.
    const qreal ratio = height / Constants::maxContentHeight;
    const qreal alpha = ratio == 1.0 ? ratio : ratio * 0.9;
    return alpha < Constants::minFiltersAlpha ? 0.0 : alpha;
}

qreal TopicExpandedView::descriptionAlpha(qreal height)
{
    // Scaled by 0.7 and cut under 0.6, so this line goes well before the filters. E.g. height 200:
    // ≈ 0.61, kept; 190: ≈ 0.58, so 0; the cut lies near 196.
    const qreal ratio = height / Constants::maxContentHeight;
    const qreal alpha = ratio == 1.0 ? ratio : ratio * 0.7;
    return alpha < Constants::minDescriptionAlpha ? 0.0 : alpha;
}

void TopicExpandedView::animateAplha(qreal height)
{
    // A faded-out line also gives up its room, so the title fits the collapsed header.
    auto fade = [](QWidget* line, qreal alpha) {
        if (!line)
            return;
        // The fade ends later; the line hides only if its alpha is still at or below 0 then, so a
        // fade-in started meanwhile keeps it.
        QPointer<QWidget> guarded(line);
        ViewAnimation::fade(*line, alpha, headerFadeDuration, [guarded](bool) {
            if (guarded && ViewAlpha::alpha(*guarded) <= 0)
                guarded->hide();
        });
        if (alpha > 0)
            line->show();
    };
    fade(filtersStackView_, filtersAlpha(height));
    fade(descriptionStackView_, descriptionAlpha(height));
}

} // namespace vimble
