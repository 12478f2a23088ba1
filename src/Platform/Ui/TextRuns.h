#pragma once

#include <QChar>

#include <functional>
#include <optional>
#include <vector>

class QString;
class QTextLayout;

namespace vimble {

/// The lines of a text broken at one width: the natural width of the widest and the height of
/// all of them, each line starting on a whole pixel below the font's leading.
struct LinesExtent {
    qreal width = 0;
    qreal height = 0;
    bool operator==(const LinesExtent&) const = default;
};

/// The unbreakable runs of a shaped text, read once from its narrowest lines, from which the
/// lines at any other width follow by arithmetic as QTextLayout breaks them: a line takes runs
/// while the next, with the spaces before it, fits; within the font's bearing reach of the edge
/// the overhang of a run's last glyph counts too. Texts where breaking depends on more than the
/// runs (tabs, soft hyphens, text that runs right to left, spaces that start a paragraph, end one
/// before a line break or are not plain spaces) have no runs, and the layout breaks them; so must
/// texts whose spaces are not even (see spacesAreEven).
///
/// The narrowest lines show the overhang of a run only where no space follows it; elsewhere it is
/// the overhang of the character's own glyph in the font. Where that is unknown (a mark, a
/// character outside the basic plane, a likely ligature) and the run ends near the edge, there is
/// no answer and the layout must break the lines. Where shaping ends a word in another glyph than
/// its character's that the font does not make a ligature of the usual kind, a line ending within
/// that glyph's overhang of the edge may break one run away from where QTextLayout breaks it.
class TextRuns {
public:
    /// The overhang of a character's own glyph in the font, if known.
    using OverhangOf = std::function<std::optional<qreal>(QChar)>;

    /// `narrowest` holds the lines of `text` broken at width 0 (one run each), `spaceAdvance` is
    /// the width of a space and `bearingReach` how far the font says a glyph may reach past its
    /// advance. With `breaksLongRuns` the lines are those of a layout that breaks a run wider than
    /// the line where it reaches the edge (QTextOption::WrapAtWordBoundaryOrAnywhere), which the
    /// runs do not answer for: only where every run that starts a line fits on it.
    static std::optional<TextRuns> read(const QTextLayout& narrowest, const QString& text, qreal spaceAdvance,
                                        qreal leading, qreal bearingReach, const OverhangOf& overhangOf,
                                        bool breaksLongRuns = false);

    /// Whether every space is as wide as the font's space: whether the runs and the spaces between
    /// them add up to the advance of each paragraph on one line. Spaces kerned with their
    /// neighbours, or taken from another font, would break elsewhere.
    bool spacesAreEven(const std::vector<qreal>& paragraphAdvances) const;
    /// Whether every space stands beside ASCII characters only (or none), where a font that sets
    /// them apart from its spaces makes every space even.
    bool spacesBesideOnlyAscii() const { return spacesBesideOnlyAscii_; }

    /// None where a run near the edge has an overhang that is not known, or where a run that
    /// breaks when too long comes near the edge of a line it starts.
    std::optional<LinesExtent> extent(qreal lineWidth) const;

private:
    struct Run {
        qreal advance = 0;   // without the spaces after it
        std::optional<qreal> overhang;  // how far its last glyph reaches past its advance
        qreal spaces = 0;    // the spaces after it, before the next run
        qreal ascent = 0;
        qreal descent = 0;
        bool endsParagraph = false;
        bool endsText = false;
    };

    std::vector<Run> runs_;
    bool spacesBesideOnlyAscii_ = true;
    qreal leading_ = 0;
    qreal bearingReach_ = 0;
    bool breaksLongRuns_ = false;
};

} // namespace vimble
