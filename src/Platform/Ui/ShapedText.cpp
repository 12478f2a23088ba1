#include "Platform/Ui/ShapedText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vimble {

namespace {

bool isControlThePainterReplaces(QChar c, bool expandTabs)
{
    return c == u'\r' || c == u'\n' || (c == u'\t' && !expandTabs);
}

// The painter draws returns (and tabs it does not expand) as spaces, and line feeds as line breaks.
QString asPainterLaysOut(const QString& text, bool expandTabs)
{
    if (std::none_of(text.cbegin(), text.cend(), [&](QChar c) { return isControlThePainterReplaces(c, expandTabs); }))
        return text;
    QString result = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isControlThePainterReplaces(text.at(i), expandTabs))
            result[i] = text.at(i) == u'\n' ? QChar::LineSeparator : QChar(u' ');
    }
    return result;
}

// Whether the font sets spaces beside printable ASCII at the space's own advance, kerning them
// with nothing; tried once per font and dpi, which fonts that compare equal may differ in.
bool spacesStandApartFromAscii(const QFont& font)
{
    static QHash<std::pair<QFont, qreal>, bool> known;
    const QFontMetricsF metrics(font);
    const std::pair<QFont, qreal> key { font, metrics.fontDpi() };
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    QString probe(u' ');
    qreal expected = metrics.horizontalAdvance(u' ');
    for (char16_t c = 0x21; c < 0x7F; ++c) {
        probe += QChar(c);
        probe += u' ';
        expected += metrics.horizontalAdvance(QChar(c)) + metrics.horizontalAdvance(u' ');
    }
    QTextLayout layout(probe, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(ShapedText::unbounded);
    const bool apart = line.horizontalAdvance() == expected;
    layout.endLayout();
    known.insert(key, apart);
    return apart;
}

// The layout keeps lengths in 1/64 pixels.
qreal inLayoutUnits(qreal length)
{
    return std::trunc(length * 64) / 64;
}

} // namespace

ShapedText::ShapedText() = default;

ShapedText::~ShapedText() = default;

void ShapedText::setContent(const QString& text, const QFont& font, Qt::LayoutDirection direction, bool expandTabs,
                            LongWords longWords)
{
    const bool fontChanged = !hasContent_ || font != font_ || QFontMetricsF(font).fontDpi() != fontDpi_;
    // A label hands back the very string it was given, which spares comparing the characters.
    const bool sameText = text.size() == text_.size() && (text.constData() == text_.constData() || text == text_);
    if (!fontChanged && direction == direction_ && expandTabs == expandTabs_ && longWords == longWords_ && sameText)
        return;
    if (fontChanged) {
        font_ = font;
        const QFontMetricsF metrics(font);
        fontDpi_ = metrics.fontDpi();
        leading_ = metrics.leading();
        tabStop_ = qRound(metrics.horizontalAdvance(u'x') * 8);
        spaceAdvance_ = metrics.horizontalAdvance(u' ');
        bearingReach_ = -std::min<qreal>(0, inLayoutUnits(metrics.minRightBearing()));
        overhangs_.clear();
        asciiOverhangs_.fill(-1);
        // No glyph reaches further past its advance than the font says, nor further than a line
        // is high, whatever a fallback font may say.
        unbrokenMargin_ = bearingReach_ + metrics.height();
    }
    hasContent_ = true;
    text_ = text;
    direction_ = direction;
    expandTabs_ = expandTabs;
    longWords_ = longWords;
    kept_ = {};
    brokenAt_ = -1;
    unbrokenFrom_ = unbounded;
    unbroken_.reset();
    runsRead_ = false;
    runs_.reset();
    // Shaped only once a width is asked, or it is drawn.
    shaped_ = false;
}

void ShapedText::shape()
{
    if (shaped_)
        return;
    shaped_ = true;
    laidOutText_ = asPainterLaysOut(text_, expandTabs_);
    if (!layout_) {
        layout_.emplace();
        layout_->setCacheEnabled(true);
    }
    // Font before text: a new text drops all the layout knew.
    layout_->setFont(font_);
    layout_->setText(laidOutText_);
    option_ = QTextOption();
    option_.setTextDirection(direction_);
    if (expandTabs_ && text_.contains(u'\t'))
        option_.setTabStopDistance(tabStop_);
    option_.setWrapMode(longWords_ == LongWords::breakAnywhere ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                                : QTextOption::WordWrap);
    layout_->setTextOption(option_);
    // One layout pass for the text's whole life: lines are cleared and made again inside it, which
    // keeps the shaping, where a new pass would shape the text again.
    layout_->beginLayout();
}

ShapedText::Extent ShapedText::extent(qreal lineWidth)
{
    if (!hasContent_)
        return {};
    if (text_.isEmpty())
        return { 0, QFontMetricsF(font_).height() };
    if (unbroken_ && lineWidth >= unbrokenFrom_)
        return *unbroken_;
    for (const Kept& kept : kept_) {
        if (kept.lineWidth == lineWidth)
            return kept.extent;
    }
    shape();
    // Lines never broken, as an unwrapped label asks for, cost one line; anything else is worth
    // reading the runs for.
    if (!runsRead_ && lineWidth < unbounded)
        readRuns();
    const std::optional<Extent> packed = runs_ ? runs_->extent(lineWidth) : std::nullopt;
    Extent extent;
    if (packed)
        extent = *packed;
    else if (brokenAt_ == lineWidth)
        extent = brokenExtent_;
    else
        extent = breakLines(lineWidth);
    keep(lineWidth, extent);
    return extent;
}

void ShapedText::keep(qreal lineWidth, const Extent& extent)
{
    kept_[nextKept_] = { lineWidth, extent };
    nextKept_ = (nextKept_ + 1) % kept_.size();
}

void ShapedText::readRuns()
{
    runsRead_ = true;
    // The narrowest lines hold one unbreakable run each, read with words that do not break; text
    // whose words break anywhere is broken so again afterwards.
    const bool breaksWords = longWords_ == LongWords::breakAnywhere;
    if (breaksWords) {
        QTextOption wholeWords = option_;
        wholeWords.setWrapMode(QTextOption::WordWrap);
        layout_->setTextOption(wholeWords);
    }
    const Extent narrowest = breakLines(0, Placing::measureOnly);
    if (!breaksWords)
        keep(0, narrowest);
    runs_ = TextRuns::read(*layout_, laidOutText_, spaceAdvance_, leading_, bearingReach_,
                           [this](QChar c) { return overhangOf(c); }, breaksWords);
    if (runs_ && !(runs_->spacesBesideOnlyAscii() && spacesStandApartFromAscii(font_))) {
        breakLines(unbounded, Placing::measureOnly);
        std::vector<qreal> paragraphAdvances;
        for (int i = 0; i < layout_->lineCount(); ++i)
            paragraphAdvances.push_back(layout_->lineAt(i).horizontalAdvance());
        if (!runs_->spacesAreEven(paragraphAdvances))
            runs_.reset();
    }
    if (breaksWords) {
        layout_->setTextOption(option_);
        brokenAt_ = -1;
    }
}

std::optional<qreal> ShapedText::overhangOf(QChar c)
{
    const bool ascii = c.unicode() < asciiOverhangs_.size();
    if (ascii && asciiOverhangs_[c.unicode()] >= 0)
        return asciiOverhangs_[c.unicode()];
    if (const auto found = overhangs_.constFind(c.unicode()); !ascii && found != overhangs_.cend())
        return *found;
    const qreal overhang = -std::min<qreal>(0, inLayoutUnits(QFontMetricsF(font_).rightBearing(c)));
    if (ascii)
        asciiOverhangs_[c.unicode()] = overhang;
    else
        overhangs_.insert(c.unicode(), overhang);
    return overhang;
}

ShapedText::Extent ShapedText::breakLines(qreal lineWidth, Placing placing)
{
    layout_->clearLayout();
    linesPlaced_ = placing == Placing::place;
    widestAdvance_ = 0;
    Extent extent { 0, -leading_ };
    for (;;) {
        QTextLine line = layout_->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        extent.height = std::ceil(extent.height + leading_);
        if (linesPlaced_)
            line.setPosition(QPointF(0, extent.height));
        extent.height += line.ascent() + line.descent();
        extent.width = std::max(extent.width, line.naturalTextWidth());
        widestAdvance_ = std::max(widestAdvance_, line.horizontalAdvance());
    }
    brokenAt_ = lineWidth;
    brokenExtent_ = extent;
    if (lineWidth == unbounded) {
        // Lines at least this wide need no breaking of their own: each paragraph fits on one.
        unbroken_ = extent;
        if (!laidOutText_.contains(u'\t'))
            unbrokenFrom_ = widestAdvance_ + unbrokenMargin_;
    }
    return extent;
}

qreal ShapedText::leadingSpaceWidth(const QTextLine& line) const
{
    // Spaces that end a right-to-left line sit at its visual start, where they have no position
    // of their own to measure.
    if (direction_ != Qt::RightToLeft)
        return 0;
    const int end = line.textStart() + line.textLength();
    int start = end;
    while (start > line.textStart() && laidOutText_.at(start - 1).isSpace() && laidOutText_.at(start - 1) != QChar::Nbsp
           && laidOutText_.at(start - 1) != QChar::LineSeparator)
        --start;
    return start == end ? 0 : QFontMetricsF(font_).horizontalAdvance(laidOutText_.mid(start, end - start));
}

void ShapedText::draw(QPainter& painter, const QRectF& rect, int flags)
{
    if (!hasContent_ || text_.isEmpty() || (rect.isEmpty() && !(flags & Qt::TextDontClip)))
        return;
    shape();
    const qreal lineWidth = flags & Qt::TextWordWrap ? std::max<qreal>(0, rect.width()) : unbounded;
    if (brokenAt_ != lineWidth || !linesPlaced_)
        breakLines(lineWidth);
    const bool dontClip = flags & Qt::TextDontClip;
    // Lines below the one that reaches the bottom edge are left out, and do not count when the
    // text is placed.
    int shown = 0;
    Extent extent;
    while (shown < layout_->lineCount()) {
        const QTextLine line = layout_->lineAt(shown++);
        extent.height = line.y() + line.ascent() + line.descent();
        extent.width = std::max(extent.width, line.naturalTextWidth());
        if (!dontClip && extent.height >= rect.height())
            break;
    }
    qreal top = 0;
    if (flags & Qt::AlignBottom)
        top = rect.height() - extent.height;
    else if (flags & Qt::AlignVCenter)
        top = (rect.height() - extent.height) / 2;
    qreal left = 0;
    if (flags & Qt::AlignRight)
        left = rect.width() - extent.width;
    else if (flags & Qt::AlignHCenter)
        left = (rect.width() - extent.width) / 2;
    const bool clip = !dontClip && !rect.contains(QRectF(rect.x() + left, rect.y() + top, extent.width, extent.height));
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    for (int i = 0; i < shown; ++i) {
        const QTextLine line = layout_->lineAt(i);
        const qreal advance = line.horizontalAdvance();
        qreal x = 0;
        if (flags & Qt::AlignRight)
            x = rect.width() - advance - leadingSpaceWidth(line);
        else if (flags & Qt::AlignHCenter)
            x = (rect.width() - advance) / 2;
        line.draw(&painter, QPointF(rect.x() + x, rect.y() + top));
    }
    if (clip)
        painter.restore();
}

} // namespace vimble
