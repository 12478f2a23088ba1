/*
 * Builds a filter chip as a checkable button whose selection is driven by hand. A left mouse press
 * or a space-key press flips the checked state at once, nextCheckState does nothing on click, and
 * the clicked handler clears flippedByPress_ to confirm the flip. Mouse release, key release and
 * focus loss call settlePress, which reverts a flip that was not confirmed once the button is up.
 * selectionChanged runs on each toggle to set the background and the highlighted look.
 */
#include "Presentation/TopicDetail/FilterMessagesButton.h"

#include "Common/AccentColor.h"
#include "Common/ViewExtensions.h"
#include "Platform/Imaging/TemplateImage.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

namespace vimble {

FilterMessagesButton::FilterMessagesButton(FilterMessagesType type, QWidget* parent)
    : Button(parent)
    , type_(type)
{
    setup();
}

void FilterMessagesButton::setup()
{
    // Falls back to plain blue when there is no accent color.
    const QColor blue = accentColor().value_or(QColor(Qt::blue));
    const QIcon shape = vimble::image(type_);
    // One template shape is tinted twice: white for the normal state and blue for the selected
    // state.
    normalImage_ = TemplateImage::tinted(shape, Qt::white);
    selectedImage_ = TemplateImage::tinted(shape, blue);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setCornerRadius(*this, cornerRadius);
    setBorderWidth(*this, 1.0);
    setBorderColor(*this, QColor(Qt::white));
    setTitle(vimble::title(type_));
    setTitleColor(Qt::white, State::normal);
    setTitleColor(blue, State::selected);
    QFont font = this->font();
    font.setPixelSize(titleFontSize);
    font.setWeight(QFont::Normal);
    setFont(font);
    setImage(normalImage_, State::normal);
    setImage(selectedImage_, State::selected);
    setHorizontalMargins(*this, imageTextSpacing, contentXInset);
    connect(this, &QAbstractButton::toggled, this, &FilterMessagesButton::selectionChanged);
    // The click comes after the press's flip, so clearing the flag here keeps the flip when
    // settlePress runs.
    connect(this, &QAbstractButton::clicked, this, [this] { flippedByPress_ = false; });
    // Applies the unselected look once, since toggled fires only on later changes.
    selectionChanged(false);
}

void FilterMessagesButton::selectionChanged(bool selected)
{
    setBackgroundColor(selected ? QColor(Qt::white) : QColor(Qt::transparent));
    // A held chip keeps the look of its selection, undimmed.
    setTitleColor(titleColor(selected ? State::selected : State::normal), State::highlighted);
    setImage(selected ? selectedImage_ : normalImage_, State::highlighted);
}

void FilterMessagesButton::pressFlip()
{
    setChecked(!isChecked());
    flippedByPress_ = true;
}

void FilterMessagesButton::settlePress()
{
    // Released outside, or the chip lost its focus while held: the press chose nothing, and the
    // header hears of nothing that would mark the filter in force again.
    if (!isDown() && std::exchange(flippedByPress_, false))
        setChecked(!isChecked());
}

void FilterMessagesButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressFlip();
    Button::mousePressEvent(event);
}

void FilterMessagesButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler runs first, so a click from this release has already cleared
    // flippedByPress_ when settlePress checks it.
    Button::mouseReleaseEvent(event);
    settlePress();
}

void FilterMessagesButton::keyPressEvent(QKeyEvent* event)
{
    // Auto-repeats are ignored, so a held space key flips the chip only once.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
        pressFlip();
    Button::keyPressEvent(event);
}

void FilterMessagesButton::keyReleaseEvent(QKeyEvent* event)
{
    Button::keyReleaseEvent(event);
    settlePress();
}

void FilterMessagesButton::focusOutEvent(QFocusEvent* event)
{
    Button::focusOutEvent(event);
    settlePress();
}

} // namespace vimble
