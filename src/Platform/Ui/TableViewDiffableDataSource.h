#pragma once

#include "Platform/Ui/DiffableDataSourceSnapshot.h"
#include "Platform/Ui/ItemMatching.h"
#include "Platform/Ui/TableView.h"
#include "Platform/Ui/TableViewDataSource.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace vimble {

/// How rows that a snapshot adds come in when the differences are animated.
enum class RowAnimation { none, fade };

/// Feeds a table from snapshots of sections and items. Applying a snapshot keeps the widgets of
/// items that are still there (equal by `operator==` and `qHash`), asks the cell provider only for
/// new or changed items, and pairs equal duplicates in order. Items with an `id` show records:
/// the table's current row and selection follow a record from one version of its item to the
/// next. Becomes the table's data source.
template <class Section, class Item>
class TableViewDiffableDataSource final : public TableViewDataSource {
public:
    using Snapshot = DiffableDataSourceSnapshot<Section, Item>;
    using CellProvider = std::function<TableViewCell*(TableView&, const IndexPath&, const Item&)>;

    TableViewDiffableDataSource(TableView& tableView, CellProvider cellProvider)
        : tableView_(&tableView)
        , cellProvider_(std::move(cellProvider))
    {
        tableView.setDataSource(this);
    }
    ~TableViewDiffableDataSource() override
    {
        if (tableView_ && tableView_->dataSource() == this) {
            tableView_->setDataSource(nullptr);
            tableView_->reloadData();
        }
    }
    TableViewDiffableDataSource(const TableViewDiffableDataSource&) = delete;
    TableViewDiffableDataSource& operator=(const TableViewDiffableDataSource&) = delete;

    RowAnimation defaultRowAnimation() const { return defaultRowAnimation_; }
    void setDefaultRowAnimation(RowAnimation animation) { defaultRowAnimation_ = animation; }

    /// Shows `snapshot`; `completion` runs once the table has laid the new rows out.
    void apply(const Snapshot& snapshot, bool animatingDifferences = true, std::function<void()> completion = {})
    {
        const QList<Item> before = items_;
        snapshot_ = snapshot;
        items_ = snapshot.itemIdentifiers();
        sectionStart_.clear();
        int start = 0;
        for (int section = 0; section < snapshot.numberOfSections(); ++section) {
            sectionStart_.push_back(start);
            start += int(snapshot.itemsInSection(section).size());
        }
        if (tableView_) {
            const bool fade = animatingDifferences && defaultRowAnimation_ == RowAnimation::fade;
            tableView_->applyChanges(matchItems(before, items_), fade, matchRecords(before, items_));
        }
        if (completion)
            completion();
    }

    Snapshot snapshot() const { return snapshot_; }

    std::optional<Item> itemIdentifier(const IndexPath& indexPath) const
    {
        const int flat = flatIndex(indexPath);
        return flat < 0 ? std::nullopt : std::optional<Item>(items_[flat]);
    }
    std::optional<IndexPath> indexPath(const Item& item) const
    {
        const qsizetype flat = items_.indexOf(item);
        if (flat < 0)
            return std::nullopt;
        int section = int(sectionStart_.size()) - 1;
        while (section > 0 && (sectionStart_[size_t(section)] > flat || snapshot_.itemsInSection(section).isEmpty()))
            --section;
        return IndexPath { section, int(flat) - sectionStart_[size_t(section)] };
    }

    int numberOfSections(TableView&) const override { return snapshot_.numberOfSections(); }
    int numberOfRows(TableView&, int section) const override
    {
        if (section < 0 || section >= snapshot_.numberOfSections())
            return 0;
        return int(snapshot_.itemsInSection(section).size());
    }
    TableViewCell* cellForRow(TableView& tableView, const IndexPath& indexPath) override
    {
        const int flat = flatIndex(indexPath);
        if (flat < 0 || !cellProvider_)
            return nullptr;
        return cellProvider_(tableView, indexPath, items_[flat]);
    }

private:
    static std::vector<int> matchRecords(const QList<Item>& before, const QList<Item>& after)
    {
        if constexpr (requires(const Item& item) { item.id; }) {
            using Id = std::remove_cvref_t<decltype(std::declval<const Item&>().id)>;
            const auto ids = [](const QList<Item>& items) {
                QList<Id> result;
                result.reserve(items.size());
                for (const Item& item : items)
                    result.append(item.id);
                return result;
            };
            return matchItems(ids(before), ids(after));
        } else {
            return {};
        }
    }

    int flatIndex(const IndexPath& indexPath) const
    {
        if (indexPath.section < 0 || indexPath.section >= snapshot_.numberOfSections() || indexPath.row < 0
            || indexPath.row >= snapshot_.itemsInSection(indexPath.section).size())
            return -1;
        return sectionStart_[size_t(indexPath.section)] + indexPath.row;
    }

    QPointer<TableView> tableView_;
    CellProvider cellProvider_;
    Snapshot snapshot_;
    QList<Item> items_;
    std::vector<int> sectionStart_;
    RowAnimation defaultRowAnimation_ = RowAnimation::none;
};

} // namespace vimble
