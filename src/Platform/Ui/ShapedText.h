#pragma once

#include "Platform/Ui/TextRuns.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <QTextLayout>

#include <array>
#include <optional>
#include <vector>

class QPainter;

namespace vimble {

/// Plain text shaped once for a font, whose lines are broken again for each width asked; measured
/// and drawn as `QFontMetrics::boundingRect` and `QPainter::drawText` measure and draw it.
///
/// Shaping is almost all of the cost of laying text out; breaking the lines of shaped text again
/// costs a tenth of it, and once the text's unbreakable runs are known (see TextRuns), measuring
/// the lines at another width costs next to nothing. The extents of the last few widths are kept
/// too, because a layout asks a label for its size at the same few widths over and over.
///
/// Sizes hold for the font as given, the dots per inch of the device it was resolved for included
/// (a widget's font carries its screen's): two fonts that compare equal but differ in dpi are two
/// fonts here.
class ShapedText {
public:
    using Extent = LinesExtent;
    /// A line width that breaks no line.
    static constexpr qreal unbounded = 0x01000000;

    ShapedText();
    ~ShapedText();
    ShapedText(const ShapedText&) = delete;
    ShapedText& operator=(const ShapedText&) = delete;

    /// How lines break where a word is wider than the line: not at all (the word overflows), or
    /// wherever the word reaches the edge.
    enum class LongWords { overflow, breakAnywhere };

    /// Takes `text` in `font`, laid out with `direction` as the paragraph's direction, its tabs
    /// expanded to stops eight times an x apart or else shown as spaces. The shaping and the kept
    /// extents stay while all of these are as they were.
    void setContent(const QString& text, const QFont& font, Qt::LayoutDirection direction, bool expandTabs,
                    LongWords longWords = LongWords::overflow);

    /// The lines broken at `lineWidth`; a line holds at least one unbreakable run, or as much of
    /// one as fits when long words break anywhere.
    Extent extent(qreal lineWidth);

    /// Draws the lines into `rect` with the painter's pen, broken at its width when `flags` ask for
    /// word wrap, aligned and clipped as `flags` say (a visual alignment).
    void draw(QPainter& painter, const QRectF& rect, int flags);

private:
    struct Kept {
        qreal lineWidth = -1;
        Extent extent;
    };

    // Lines only measured keep no position to be drawn at.
    enum class Placing { place, measureOnly };

    /// Lays the text out for breaking into lines, once per content.
    void shape();
    Extent breakLines(qreal lineWidth, Placing placing = Placing::place);
    void readRuns();
    void keep(qreal lineWidth, const Extent& extent);
    std::optional<qreal> overhangOf(QChar c);
    qreal leadingSpaceWidth(const QTextLine& line) const;

    bool hasContent_ = false;
    bool shaped_ = false;
    QString text_;
    QString laidOutText_;  // with line feeds, returns and tabs as the painter takes them
    QFont font_;
    qreal fontDpi_ = 0;
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    bool expandTabs_ = false;
    LongWords longWords_ = LongWords::overflow;
    QTextOption option_;
    std::optional<QTextLayout> layout_;
    qreal leading_ = 0;
    qreal tabStop_ = 0;
    qreal spaceAdvance_ = 0;
    qreal bearingReach_ = 0;
    qreal unbrokenMargin_ = 0;
    // Of characters' own glyphs in the font; -1 where not yet asked.
    std::array<qreal, 128> asciiOverhangs_ {};
    QHash<char16_t, qreal> overhangs_;

    std::optional<Extent> unbroken_;
    qreal unbrokenFrom_ = unbounded;  // lines at least this wide break nowhere but at line breaks
    bool runsRead_ = false;
    std::optional<TextRuns> runs_;
    qreal brokenAt_ = -1;  // the width the layout's lines are broken at now
    bool linesPlaced_ = false;
    Extent brokenExtent_;
    qreal widestAdvance_ = 0;
    std::array<Kept, 6> kept_;
    size_t nextKept_ = 0;
};

} // namespace vimble
