/*
 * Remembers the line extents measured for texts at given line widths, keyed by a content hash and
 * length, in two bounded hash generations. find looks in the recent generation and then the older
 * one. keep writes through recent(), which turns a full recent generation into the older one and
 * carries a text asked for again out of older. Each text keeps its last four widths in a ring.
 */
#include "Platform/Ui/TextExtentMemo.h"

namespace vimble {

size_t qHash(const TextExtentMemo::Content& content, size_t seed)
{
    return qHashMulti(seed, content.hash, content.length);
}

TextExtentMemo& TextExtentMemo::shared()
{
    // Never destroyed: it holds nothing but numbers.
    static TextExtentMemo* memo = new TextExtentMemo();
    return *memo;
}

std::optional<LinesExtent> TextExtentMemo::find(const Content& content, qreal lineWidth) const
{
    // A text is in at most one generation, because recent() takes it out of older when it moves
    // it.
    for (const QHash<Content, Widths>* memo : { &recent_, &older_ }) {
        const auto found = memo->constFind(content);
        if (found == memo->cend())
            continue;
        for (size_t i = 0; i < found->widths.size(); ++i) {
            // Widths compare exactly, so 100.0 and 100.5 are separate entries.
            if (found->widths[i] == lineWidth)
                return found->extents[i];
        }
    }
    return std::nullopt;
}

TextExtentMemo::Widths* TextExtentMemo::recent(const Content& content)
{
    if (const auto found = recent_.find(content); found != recent_.end())
        return &*found;
    // Once recent holds 8192 texts it replaces older wholesale, and whatever older held is
    // dropped.
    if (recent_.size() >= generation)
        older_ = std::exchange(recent_, {});
    // A text of the older generation that is measured again stays, with what it knew.
    return &recent_.insert(content, older_.take(content)).value();
}

void TextExtentMemo::keep(const Content& content, qreal lineWidth, const LinesExtent& extent)
{
    Widths& kept = *recent(content);
    kept.widths[kept.next] = lineWidth;
    kept.extents[kept.next] = extent;
    // The slots are used as a ring: after slot 3 the next write goes to slot 0, overwriting the
    // oldest width.
    kept.next = (kept.next + 1) % kept.widths.size();
}

} // namespace vimble
