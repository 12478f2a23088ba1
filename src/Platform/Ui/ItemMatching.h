#pragma once

#include <QHash>
#include <QList>

#include <vector>

namespace vimble {

/// For each element of `after`, the position in `before` of an equal element, or -1. Equal
/// elements pair up in order (the second of two equal elements matches the second), so every
/// element of `before` is used at most once.
template <class Item>
std::vector<int> matchItems(const QList<Item>& before, const QList<Item>& after)
{
    struct Positions {
        QList<int> positions;
        qsizetype next = 0;
    };
    QHash<Item, Positions> byItem;
    byItem.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        byItem[before[i]].positions.append(int(i));
    std::vector<int> result(size_t(after.size()), -1);
    for (qsizetype i = 0; i < after.size(); ++i) {
        const auto found = byItem.find(after[i]);
        if (found != byItem.end() && found->next < found->positions.size())
            result[size_t(i)] = found->positions[found->next++];
    }
    return result;
}

} // namespace vimble
