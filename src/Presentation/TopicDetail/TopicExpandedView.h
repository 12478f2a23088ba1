#pragma once

#include "Platform/Reactive/Cancellable.h"
#include "Platform/Reactive/Published.h"
#include "Presentation/Common/NibView.h"
#include "Presentation/TopicDetail/FilterMessagesType.h"

#include <QList>
#include <QPointer>

#include <memory>

class QLabel;

namespace vimble {

class FilterMessagesButton;
class GradientView;
class ImageView;
class TopicExpandedViewDelegate;
struct TopicExpandedViewModel;

/// The collapsing header of a thread, drawn in the layout "TopicExpandedView": the topic's
/// picture, its author and date, its title and the filter buttons. Its screen tells it its height
/// and the filter in force; as the height shrinks the title moves inwards and first the author
/// line, then the filters fade out. A tapped filter goes to the delegate, which decides.
class TopicExpandedView : public NibView {
    Q_OBJECT

public:
    struct Constants {
        /// The height at which the header counts as fully expanded.
        static constexpr qreal maxContentHeight = 229.0;
        /// Fainter than this, the filters vanish.
        static constexpr qreal minFiltersAlpha = 0.5;
        /// Fainter than this, the author and date line vanishes.
        static constexpr qreal minDescriptionAlpha = 0.6;
    };

    explicit TopicExpandedView(QWidget* parent = nullptr);
    ~TopicExpandedView() override;

    void configure(const TopicExpandedViewModel& model, std::weak_ptr<TopicExpandedViewDelegate> delegate);

    /// Takes effect on a later turn; a height of 0 changes nothing.
    qreal currentHeight() const { return *currentHeight_; }
    void setCurrentHeight(qreal height) { currentHeight_ = height; }
    /// Marks the filter's button on a later turn; `notSelected` leaves the buttons as they are.
    FilterMessagesType currentFilter() const { return *currentFilter_; }
    void setCurrentFilter(FilterMessagesType filter) { currentFilter_ = filter; }

    /// Room above the author line, where the bar over the header lies.
    void setContentTopInset(int inset);

    /// In display order: my, top, newest.
    const QList<FilterMessagesButton*>& filterButtons() const { return filterButtons_; }

    /// The alphas of the filters and of the author line at a header height.
    static qreal filtersAlpha(qreal height);
    static qreal descriptionAlpha(qreal height);

private:
    void setup();
    void filterButtonTapped(FilterMessagesButton& sender);
    void unselectAlternateButtons(FilterMessagesType currentType);
    void animateTitle(qreal height);
    void animateAplha(qreal height);

    QPointer<GradientView> gradientView_;
    QPointer<ImageView> backroundImageView_;
    QPointer<QWidget> substrateView_;
    QPointer<QWidget> descriptionStackView_;
    QPointer<QLabel> authorNameLabel_;
    QPointer<QLabel> createdAtLabel_;
    QPointer<QLabel> titleLabel_;
    QPointer<QWidget> filtersStackView_;
    QPointer<QWidget> foregroundView_;
    /// The content's height as the layout draws it; the title's inset grows as the header falls
    /// below it.
    qreal contentHeight_ = Constants::maxContentHeight;

    Published<qreal> currentHeight_ { 0 };
    Published<FilterMessagesType> currentFilter_ { FilterMessagesType::notSelected };
    QList<FilterMessagesButton*> filterButtons_;
    std::weak_ptr<TopicExpandedViewDelegate> delegate_;
    CancellableBag cancellables_;
};

} // namespace vimble
