#pragma once

#include <QList>

#include <optional>

namespace vimble {

/// The sections and items a diffable data source shows, identified by equality and hash.
/// Items appended to a section missing from the snapshot are dropped.
template <class Section, class Item>
class DiffableDataSourceSnapshot {
public:
    void appendSections(const QList<Section>& sections)
    {
        for (const Section& section : sections) {
            sections_.append(section);
            items_.append(QList<Item>());
        }
    }
    /// Appends to the last section.
    void appendItems(const QList<Item>& items)
    {
        if (!items_.isEmpty())
            items_.last().append(items);
    }
    void appendItems(const QList<Item>& items, const Section& section)
    {
        const qsizetype index = sections_.indexOf(section);
        if (index >= 0)
            items_[index].append(items);
    }

    int numberOfSections() const { return int(sections_.size()); }
    int numberOfItems() const
    {
        int count = 0;
        for (const QList<Item>& items : items_)
            count += int(items.size());
        return count;
    }
    int numberOfItems(const Section& section) const
    {
        const qsizetype index = sections_.indexOf(section);
        return index < 0 ? 0 : int(items_[index].size());
    }

    const QList<Section>& sectionIdentifiers() const { return sections_; }
    /// Every item, section after section.
    QList<Item> itemIdentifiers() const
    {
        QList<Item> all;
        all.reserve(numberOfItems());
        for (const QList<Item>& items : items_)
            all.append(items);
        return all;
    }
    QList<Item> itemIdentifiers(const Section& section) const
    {
        const qsizetype index = sections_.indexOf(section);
        return index < 0 ? QList<Item>() : items_[index];
    }
    /// Items of the section at `index`.
    const QList<Item>& itemsInSection(int index) const { return items_[index]; }

private:
    QList<Section> sections_;
    QList<QList<Item>> items_;
};

} // namespace vimble
