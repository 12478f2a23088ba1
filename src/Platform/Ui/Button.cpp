/*
 * Draws a button whose title, image and title colour can differ by state, falling back to the
 * normal state's value. currentState derives one state from enabled, down and checked. Image and
 * title are centred as one group inside the content insets, then each is shifted by its own
 * insets. sizeHint measures the same parts. paintEvent fills the background inside the view
 * layer's outline, then draws the image and the elided title.
 */
#include "Platform/Ui/Button.h"

#include "Platform/Ui/ViewLayer.h"
#include "Platform/Ui/WidgetRegistry.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vimble {

VIMBLE_REGISTER_WIDGET(Button)

namespace {

template <class Value>
Value lookUp(const QHash<Button::State, Value>& values, Button::State state)
{
    const auto found = values.constFind(state);
    return found != values.constEnd() ? *found : values.value(Button::State::normal);
}

} // namespace

Button::Button(QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(24, 24));
}

QString Button::title(State state) const
{
    return lookUp(titles_, state);
}

void Button::setTitle(const QString& title, State state)
{
    titles_.insert(state, title);
    if (state == State::normal)
        setText(title);  // for accessibility and shortcuts
    updateGeometry();
    update();
}

QIcon Button::image(State state) const
{
    return lookUp(images_, state);
}

void Button::setImage(const QIcon& image, State state)
{
    images_.insert(state, image);
    if (state == State::normal)
        setIcon(image);
    updateGeometry();
    update();
}

QColor Button::titleColor(State state) const
{
    const QColor color = lookUp(titleColors_, state);
    // An invalid colour means none was set: disabled falls back to a fixed grey, and every other
    // state to the tint.
    if (color.isValid())
        return color;
    if (state == State::disabled)
        return QColor(0x8E, 0x8E, 0x93);
    return tintColor_;
}

void Button::setTitleColor(const QColor& color, State state)
{
    titleColors_.insert(state, color);
    update();
}

void Button::setTintColor(const QColor& color)
{
    tintColor_ = color;
    update();
}

void Button::setBackgroundColor(const QColor& color)
{
    backgroundColor_ = color;
    update();
}

void Button::setContentEdgeInsets(const EdgeInsets& insets)
{
    contentEdgeInsets_ = insets;
    updateGeometry();
    update();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets)
{
    imageEdgeInsets_ = insets;
    update();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets)
{
    titleEdgeInsets_ = insets;
    update();
}

Button::State Button::currentState() const
{
    // The order sets precedence: disabled beats pressed, and pressed beats checked, so a checked
    // button held down reads as highlighted.
    if (!isEnabled())
        return State::disabled;
    if (isDown())
        return State::highlighted;
    if (isChecked())
        return State::selected;
    return State::normal;
}

QSize Button::imageSize() const
{
    // A state without an image takes no room, so the title alone is centred.
    return image(currentState()).isNull() ? QSize(0, 0) : iconSize();
}

QSize Button::titleSize() const
{
    const QString text = title(currentState());
    if (text.isEmpty())
        return QSize(0, 0);
    // Rounded up: a title drawn in fewer pixels than it takes is elided.
    const QFontMetricsF metrics(font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(text))), int(std::ceil(metrics.height())));
}

std::pair<QRect, QRect> Button::baseRects() const
{
    const QRect content = contentEdgeInsets_.inset(rect());
    const QSize imageSize = this->imageSize();
    const QSize titleSize = this->titleSize();
    // Both centred as one group; a title too long for the room gets what is left.
    const int titleWidth = std::min(titleSize.width(), std::max(0, content.width() - imageSize.width()));
    const int left = content.left() + (content.width() - imageSize.width() - titleWidth) / 2;
    const QRect image(left, content.top() + (content.height() - imageSize.height()) / 2, imageSize.width(),
                      imageSize.height());
    const QRect title(left + imageSize.width(), content.top() + (content.height() - titleSize.height()) / 2,
                      titleWidth, titleSize.height());
    return { image, title };
}

QRect Button::imageRect() const
{
    return imageEdgeInsets_.inset(baseRects().first);
}

QRect Button::titleRect() const
{
    return titleEdgeInsets_.inset(baseRects().second);
}

QSize Button::sizeHint() const
{
    const QSize imageSize = this->imageSize();
    const QSize titleSize = this->titleSize();
    // The insets rounded side by side, as the content rect takes them.
    const QRect content = contentEdgeInsets_.inset(QRect(0, 0, 1000, 1000));
    return QSize(imageSize.width() + titleSize.width() + 1000 - content.width(),
                 std::max(imageSize.height(), titleSize.height()) + 1000 - content.height());
}

QSize Button::minimumSizeHint() const
{
    // Equal to sizeHint, so layouts do not squeeze the button below its content.
    return sizeHint();
}

void Button::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::optional<QPainterPath> outline = ViewLayer::outline(*this);
    // A fully transparent background is skipped; the fill gets the outline, the rect and the pixel
    // ratio.
    if (backgroundColor_.alpha() > 0)
        backgroundFill_.paint(painter, outline, QRectF(rect()), backgroundColor_, devicePixelRatioF());
    // The image and title sit well inside the outline; should they reach it, it still bounds them.
    if (outline)
        painter.setClipPath(*outline);
    const State state = currentState();
    // A pressed button without its own highlighted title colour dims its image and title to half
    // opacity.
    if (state == State::highlighted && !titleColors_.contains(State::highlighted))
        painter.setOpacity(0.5);
    const QIcon icon = image(state);
    if (!icon.isNull())
        icon.paint(&painter, imageRect(), Qt::AlignCenter, state == State::disabled ? QIcon::Disabled : QIcon::Normal);
    const QString text = title(state);
    if (!text.isEmpty()) {
        painter.setPen(titleColor(state));
        painter.setFont(font());
        const QRect area = titleRect();
        // Elided to the title rect's width, which baseRects may have narrowed to fit beside the
        // image.
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, area.width()));
    }
}

} // namespace vimble
