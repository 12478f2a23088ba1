#include "Platform/Ui/Label.h"

#include "Platform/Ui/ShapedText.h"
#include "Platform/Ui/WidgetRegistry.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <cmath>

namespace vimble {

VIMBLE_REGISTER_WIDGET(Label)

namespace {

// Layouts that name a QLabel get this class.
[[maybe_unused]] const bool registeredAsQLabel = WidgetRegistry::shared().add<Label>(QStringLiteral("QLabel"));

ShapedText::LongWords longWords(bool breaks)
{
    return breaks ? ShapedText::LongWords::breakAnywhere : ShapedText::LongWords::overflow;
}

} // namespace

Label::Label(QWidget* parent)
    : QLabel(parent)
{
    QLabel::setTextFormat(Qt::PlainText);
}

Label::Label(const QString& text, QWidget* parent)
    : Label(parent)
{
    setText(text);
}

Label::~Label() = default;

void Label::setTextFormat(Qt::TextFormat)
{
    QLabel::setTextFormat(Qt::PlainText);
}

void Label::setBreaksLongWords(bool breaks)
{
    if (breaksLongWords_ == breaks)
        return;
    breaksLongWords_ = breaks;
    updateGeometry();
    update();
}

bool Label::drawsOwnText() const
{
    if (text().isEmpty())
        return false;
    // A caller may have switched the format through a QLabel pointer; QLabel would read markup.
    if (textFormat() != Qt::PlainText)
        return true;
    return !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard))
        && !(alignment() & Qt::AlignJustify) && !(buddy() && text().contains(u'&'));
}

bool Label::handsInputToQLabel() const
{
    return textFormat() == Qt::PlainText;
}

Qt::LayoutDirection Label::textDirection() const
{
    return text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

// QLabel always asks for tabs to be expanded; the painter does so only for text aligned to its
// leading edge. QLabel measures text left to right whatever its direction, and without horizontal
// centring, which leaves centred text aligned left.

bool Label::measuringExpandsTabs() const
{
    return !(QStyle::visualAlignment(textDirection(), alignment()) & Qt::AlignRight);
}

bool Label::drawingExpandsTabs(Qt::Alignment visualAlignment, Qt::LayoutDirection direction)
{
    return direction == Qt::LeftToRight ? bool(visualAlignment & Qt::AlignLeft) : bool(visualAlignment & Qt::AlignRight);
}

ShapedText& Label::measuredText() const
{
    if (!measured_)
        measured_ = std::make_unique<ShapedText>();
    measured_->setContent(text(), font(), Qt::LeftToRight, measuringExpandsTabs(), longWords(breaksLongWords_));
    return *measured_;
}

const Label::FontNumbers& Label::fontNumbers() const
{
    // A font moved to a screen of another dpi compares equal to what it was.
    const QFontMetrics metrics = fontMetrics();
    if (!fontNumbers_ || fontNumbers_->font != font() || fontNumbers_->dpi != metrics.fontDpi()) {
        fontNumbers_ = std::make_unique<FontNumbers>(
            FontNumbers { font(), metrics.fontDpi(), metrics.averageCharWidth(), metrics.lineSpacing() });
    }
    return *fontNumbers_;
}

QSize Label::sizeForWidth(int width) const
{
    if (minimumWidth() > 0)
        width = std::max(width, minimumWidth());
    const QMargins contents = contentsMargins();
    const int contentsWidth = contents.left() + contents.right();
    const int contentsHeight = contents.top() + contents.bottom();
    int horizontalExtra = 2 * margin();
    int verticalExtra = horizontalExtra;
    const Qt::Alignment align = QStyle::visualAlignment(textDirection(), alignment());
    int indentation = indent();
    if (indentation < 0 && frameWidth())
        indentation = fontMetrics().horizontalAdvance(u'x') - margin() * 2;
    if (indentation > 0) {
        if (align & (Qt::AlignLeft | Qt::AlignRight))
            horizontalExtra += indentation;
        if (align & (Qt::AlignTop | Qt::AlignBottom))
            verticalExtra += indentation;
    }

    // Unwrapped text is as wide as it is whatever the width.
    const bool wrap = wordWrap();
    const bool tryWidths = width < 0 && wrap;
    if (tryWidths)
        width = std::min(fontNumbers().averageCharWidth * 80, maximumSize().width());
    width -= horizontalExtra + contentsWidth;

    ShapedText& text = measuredText();
    // Where the text sits in the measuring rectangle never changes the whole pixels it covers.
    const auto bounds = [&](int lineWidth) {
        const ShapedText::Extent lines = text.extent(wrap ? std::max(lineWidth, 0) : ShapedText::unbounded);
        return QSize(int(std::ceil(lines.width)), int(std::ceil(lines.height)));
    };
    QSize size = bounds(width);
    // A wrapped label's natural shape is wide rather than tall: narrower only while few lines.
    const int lineSpacing = fontNumbers().lineSpacing;
    if (tryWidths && size.height() < 4 * lineSpacing && size.width() > width / 2)
        size = bounds(width / 2);
    if (tryWidths && size.height() < 2 * lineSpacing && size.width() > width / 4)
        size = bounds(width / 4);
    return QSize(size.width() + horizontalExtra + contentsWidth, size.height() + verticalExtra + contentsHeight)
        .expandedTo(minimumSize());
}

QSize Label::sizeHint() const
{
    if (!drawsOwnText())
        return QLabel::sizeHint();
    ensurePolished();
    return sizeForWidth(-1);
}

QSize Label::minimumSizeHint() const
{
    if (!drawsOwnText())
        return QLabel::minimumSizeHint();
    ensurePolished();
    const int oneLineHeight = sizeForWidth(QWIDGETSIZE_MAX).height();
    return { sizeForWidth(0).width(), std::min(oneLineHeight, sizeForWidth(-1).height()) };
}

int Label::heightForWidth(int width) const
{
    if (!drawsOwnText())
        return QLabel::heightForWidth(width);
    return sizeForWidth(width).height();
}

QRect Label::documentRect() const
{
    QRect rect = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Qt::Alignment align = QStyle::visualAlignment(textDirection(), alignment());
    int indentation = indent();
    if (indentation < 0 && frameWidth())
        indentation = fontMetrics().horizontalAdvance(u'x') / 2 - margin();
    if (indentation > 0) {
        if (align & Qt::AlignLeft)
            rect.setLeft(rect.left() + indentation);
        if (align & Qt::AlignRight)
            rect.setRight(rect.right() - indentation);
        if (align & Qt::AlignTop)
            rect.setTop(rect.top() + indentation);
        if (align & Qt::AlignBottom)
            rect.setBottom(rect.bottom() - indentation);
    }
    return rect;
}

void Label::paintEvent(QPaintEvent* event)
{
    // Style sheets colour labels through private hooks, and some styles etch disabled text.
    const bool styleDrawsText = style()->inherits("QStyleSheetStyle")
        || (!isEnabled()
            && (style()->styleHint(QStyle::SH_DitherDisabledText) || style()->styleHint(QStyle::SH_EtchDisabledText)));
    if (!drawsOwnText() || (styleDrawsText && textFormat() == Qt::PlainText)) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    QStyleOption option;
    option.initFrom(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));

    const Qt::LayoutDirection direction = textDirection();
    const Qt::Alignment align = QStyle::visualAlignment(direction, alignment());
    const bool expandTabs = drawingExpandsTabs(align, direction);
    ShapedText* text = &measuredText();
    // Text that the painter lays out otherwise than it was measured is shaped once more.
    if (direction == Qt::RightToLeft || expandTabs != measuringExpandsTabs()) {
        if (!drawn_)
            drawn_ = std::make_unique<ShapedText>();
        drawn_->setContent(this->text(), font(), direction, expandTabs, longWords(breaksLongWords_));
        text = drawn_.get();
    }
    text->draw(painter, documentRect(), int(align) | (wordWrap() ? Qt::TextWordWrap : 0));
}

// Input reaches QLabel only while its text is plain, so a format switched through a QLabel
// pointer never makes links live.

void Label::mousePressEvent(QMouseEvent* event)
{
    handsInputToQLabel() ? QLabel::mousePressEvent(event) : QFrame::mousePressEvent(event);
}

void Label::mouseMoveEvent(QMouseEvent* event)
{
    handsInputToQLabel() ? QLabel::mouseMoveEvent(event) : QFrame::mouseMoveEvent(event);
}

void Label::mouseReleaseEvent(QMouseEvent* event)
{
    handsInputToQLabel() ? QLabel::mouseReleaseEvent(event) : QFrame::mouseReleaseEvent(event);
}

void Label::keyPressEvent(QKeyEvent* event)
{
    handsInputToQLabel() ? QLabel::keyPressEvent(event) : QFrame::keyPressEvent(event);
}

void Label::contextMenuEvent(QContextMenuEvent* event)
{
    handsInputToQLabel() ? QLabel::contextMenuEvent(event) : QFrame::contextMenuEvent(event);
}

void Label::focusInEvent(QFocusEvent* event)
{
    handsInputToQLabel() ? QLabel::focusInEvent(event) : QFrame::focusInEvent(event);
}

bool Label::focusNextPrevChild(bool next)
{
    return handsInputToQLabel() ? QLabel::focusNextPrevChild(next) : QFrame::focusNextPrevChild(next);
}

} // namespace vimble
