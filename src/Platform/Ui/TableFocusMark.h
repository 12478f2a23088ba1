#pragma once

#include <QWidget>

namespace vimble {

/// The mark of a table's current row while the table has the keyboard focus: a rounded outline
/// in the palette's highlight colour laid over the row. It covers nothing of the row and lets
/// every click through.
class TableFocusMark final : public QWidget {
    Q_OBJECT

public:
    static constexpr int lineWidth = 2;

    explicit TableFocusMark(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vimble
