#pragma once

#include "Platform/Ui/TextRuns.h"

#include <QHash>

#include <array>
#include <optional>

namespace vimble {

/// What texts measured at the line widths asked, by content, shared by every label of the
/// process: a row filled again with a text it showed before (a list scrolled back, a list made
/// again) is measured without shaping the text once more. Bounded; main thread only.
class TextExtentMemo {
public:
    /// A text with everything that changes how it lays out: its characters, font and options.
    struct Content {
        size_t hash = 0;
        qsizetype length = 0;
        bool operator==(const Content&) const = default;
    };

    static TextExtentMemo& shared();

    std::optional<LinesExtent> find(const Content& content, qreal lineWidth) const;
    void keep(const Content& content, qreal lineWidth, const LinesExtent& extent);

    /// How many texts are kept now.
    qsizetype size() const { return recent_.size() + older_.size(); }
    /// Texts are kept in two generations of at most this many each: when the recent one is full it
    /// becomes the older one, whose texts are forgotten but for those asked for again meanwhile.
    /// Enough for the rows of long lists, two or three megabytes at the most.
    static constexpr qsizetype generation = 8192;

private:
    // The widths a layout asks a label for again and again are few.
    struct Widths {
        std::array<qreal, 4> widths { -1, -1, -1, -1 };
        std::array<LinesExtent, 4> extents {};
        size_t next = 0;
    };

    Widths* recent(const Content& content);

    QHash<Content, Widths> recent_;
    QHash<Content, Widths> older_;
};

size_t qHash(const TextExtentMemo::Content& content, size_t seed = 0);

} // namespace vimble
