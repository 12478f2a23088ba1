#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace vimble {

class TableView;
class TableViewDelegate;

/// The header views of a table's sections. They are asked of the delegate with every change of
/// the data, live as hidden children of the table's viewport until placed, are measured when
/// their height is automatic, and are deleted once the delegate hands out others.
class TableSectionHeaders {
public:
    /// Views become children of `host`.
    explicit TableSectionHeaders(QWidget& host);

    /// Asks `delegate` for the headers of `sectionCount` sections and returns their heights, the
    /// automatic ones measured at `width`.
    std::vector<int> read(TableView& table, TableViewDelegate* delegate, int sectionCount, int width);
    /// The height at `width` of a header whose height is automatic; none for the others.
    std::optional<int> automaticHeight(int section, int width) const;
    /// The views by section; sections without one are absent.
    const QHash<int, QPointer<QWidget>>& views() const { return views_; }

private:
    int measure(int section, int width) const;

    QWidget& host_;
    QHash<int, QPointer<QWidget>> views_;
    std::vector<char> automatic_;  // by section
};

} // namespace vimble
