#pragma once

#include "Platform/Ui/TableViewCell.h"

#include <QPointer>

namespace vimble {

/// A row of a group of rows that draws the group's lines itself: the top line on the group's
/// first row, the bottom line on its last, and a middle line between rows. The lines are the
/// layout's views of those names.
class GroupedTableViewCell : public TableViewCell {
    Q_OBJECT
    Q_PROPERTY(QWidget* topSeparatorView READ topSeparatorView WRITE setTopSeparatorView)
    Q_PROPERTY(QWidget* middleSeparatorView READ middleSeparatorView WRITE setMiddleSeparatorView)
    Q_PROPERTY(QWidget* bottomSeparatorView READ bottomSeparatorView WRITE setBottomSeparatorView)

public:
    explicit GroupedTableViewCell(QWidget* parent = nullptr);

    QWidget* topSeparatorView() const { return topSeparatorView_; }
    void setTopSeparatorView(QWidget* view) { topSeparatorView_ = view; }
    QWidget* middleSeparatorView() const { return middleSeparatorView_; }
    void setMiddleSeparatorView(QWidget* view) { middleSeparatorView_ = view; }
    QWidget* bottomSeparatorView() const { return bottomSeparatorView_; }
    void setBottomSeparatorView(QWidget* view) { bottomSeparatorView_ = view; }

protected:
    void configureSeparators(bool isFirst, bool isLast);

private:
    QPointer<QWidget> topSeparatorView_;
    QPointer<QWidget> middleSeparatorView_;
    QPointer<QWidget> bottomSeparatorView_;
};

} // namespace vimble
