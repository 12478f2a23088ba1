#include "Platform/Ui/TextRuns.h"

#include <QString>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace vimble {

namespace {

bool reordersText(QChar c)
{
    switch (c.direction()) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        return false;
    }
}

// Tabs move with their position, soft hyphens add a hyphen where they break, objects have their
// own size, other spaces break or not by rules of their own, and in lines that run both ways the
// glyph that ends a run need not end the line.
bool breaksOnlyBetweenRuns(QChar c)
{
    if (c == u'\t' || c == QChar::SoftHyphen || c == QChar::ObjectReplacementCharacter)
        return false;
    if (c.isSpace())
        return c == u' ' || c == QChar::Nbsp || c == QChar(0x2007) || c == QChar(0x202F) || c == QChar::LineSeparator;
    // Every character that can run right to left lies above Latin, Greek and Cyrillic.
    return c.unicode() < 0x0590 || !reordersText(c);
}

// Whether shaping may draw the character at `at` as part of another glyph: a mark joins its base,
// a surrogate is half of a character, and Latin fonts make ligatures of f and what follows it.
bool mayEndInAnotherGlyph(const QString& text, int at, int runStart)
{
    const QChar c = text.at(at);
    // Marks start at U+0300.
    if (c.unicode() >= 0x0300 && (c.isSurrogate() || c.isMark()))
        return true;
    return at > runStart && text.at(at - 1) == u'f';
}

} // namespace

std::optional<TextRuns> TextRuns::read(const QTextLayout& narrowest, const QString& text, qreal spaceAdvance,
                                       qreal leading, qreal bearingReach, const OverhangOf& overhangOf,
                                       bool breaksLongRuns)
{
    TextRuns result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!breaksOnlyBetweenRuns(c))
            return std::nullopt;
        if (c == u' ' && ((i > 0 && text.at(i - 1).unicode() >= 0x80) || (i + 1 < text.size() && text.at(i + 1).unicode() >= 0x80)))
            result.spacesBesideOnlyAscii_ = false;
    }
    result.leading_ = leading;
    result.bearingReach_ = bearingReach;
    result.breaksLongRuns_ = breaksLongRuns;
    result.runs_.reserve(size_t(narrowest.lineCount()));
    for (int i = 0; i < narrowest.lineCount(); ++i) {
        const QTextLine line = narrowest.lineAt(i);
        const int start = line.textStart();
        int end = start + line.textLength();
        const bool endsWithLineBreak = end > start && text.at(end - 1) == QChar::LineSeparator;
        if (endsWithLineBreak)
            --end;
        int spaces = 0;
        while (end - spaces > start && text.at(end - spaces - 1) == u' ')
            ++spaces;
        Run run;
        run.endsText = i + 1 == narrowest.lineCount();
        run.endsParagraph = endsWithLineBreak || run.endsText;
        run.advance = line.horizontalAdvance();
        // Spaces that start a paragraph or end one before a line break break otherwise than
        // spaces between runs, and a run without width has joined a neighbour in the narrowest lines.
        const bool spacesAtAnEdge = spaces > 0 && (endsWithLineBreak || spaces == end - start);
        const bool spacesBeforeLineBreak = start == end && !result.runs_.empty() && result.runs_.back().spaces > 0;
        if (spacesAtAnEdge || spacesBeforeLineBreak || (run.advance <= 0 && end > start))
            return std::nullopt;
        if (spaces == 0)
            run.overhang = line.naturalTextWidth() - run.advance;  // as the layout saw it
        else if (const QChar last = text.at(end - spaces - 1); !mayEndInAnotherGlyph(text, end - spaces - 1, start))
            run.overhang = overhangOf(last);
        run.spaces = spaces * spaceAdvance;
        run.ascent = line.ascent();
        run.descent = line.descent();
        result.runs_.push_back(run);
    }
    return result;
}

bool TextRuns::spacesAreEven(const std::vector<qreal>& paragraphAdvances) const
{
    size_t paragraph = 0;
    qreal advance = 0;
    for (const Run& run : runs_) {
        // Spaces that end the text count in its advance on one line too (and none end a
        // paragraph before a line break, or the text would have no runs).
        advance += run.advance + run.spaces;
        if (run.endsParagraph) {
            if (paragraph >= paragraphAdvances.size() || advance != paragraphAdvances[paragraph])
                return false;
            ++paragraph;
            advance = 0;
        }
    }
    return paragraph == paragraphAdvances.size();
}

std::optional<LinesExtent> TextRuns::extent(qreal lineWidth) const
{
    LinesExtent extent { 0, -leading_ };
    size_t next = 0;
    while (next < runs_.size()) {
        qreal taken = 0;
        qreal spacesBefore = 0;
        qreal ascent = 0;
        qreal descent = 0;
        qreal natural = 0;
        size_t last = next;
        for (bool first = true;; first = false) {
            const Run& run = runs_[next];
            const qreal width = taken + spacesBefore + run.advance;
            // Where the layout would break the run itself is its own reckoning.
            if (first && breaksLongRuns_ && width + bearingReach_ > lineWidth)
                return std::nullopt;
            // The layout looks at the overhang only where the font says it could reach past the edge.
            if (!first && width + bearingReach_ > lineWidth) {
                if (!run.overhang && width <= lineWidth)
                    return std::nullopt;
                if (width + run.overhang.value_or(0) > lineWidth) {
                    // Past the spaces after the last run taken, the overhang that counts is a space's.
                    const Run& previous = runs_[last];
                    natural = taken + (previous.spaces == 0 ? *previous.overhang : 0);
                    break;
                }
            }
            taken = width;
            ascent = std::max(ascent, run.ascent);
            descent = std::max(descent, run.descent);
            last = next++;
            if (run.endsParagraph) {
                // Spaces that end the text count where they fit.
                if (run.spaces == 0)
                    natural = taken + *run.overhang;
                else
                    natural = taken + (taken + run.spaces <= lineWidth ? run.spaces : 0);
                break;
            }
            if (run.spaces > lineWidth) {
                // Spaces wider than the line end it, and are dropped.
                natural = taken;
                break;
            }
            spacesBefore = run.spaces;
        }
        extent.height = std::ceil(extent.height + leading_) + ascent + descent;
        extent.width = std::max(extent.width, natural);
    }
    return extent;
}

} // namespace vimble
