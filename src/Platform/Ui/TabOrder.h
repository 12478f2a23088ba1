#pragma once

#include <QList>

class QWidget;

namespace vimble {

/// The order in which Tab visits the controls of one of the library's windows: the order a person
/// reads them in, whenever the controls were made. Controls go in rows from the top, each row from
/// the left; a control joins a row when its top edge is above the middle of the row's first one. A
/// scroll area (a list) stands in that order as one place: the area itself when it takes the
/// focus, then the controls inside it in their own reading order.
class TabOrder {
public:
    TabOrder() = delete;

    /// The controls of `window` that Tab visits, in order: visible, enabled, taking Tab focus and
    /// not standing in for another. `extra`, when given and inside `window`, gets its place too.
    static QList<QWidget*> chain(QWidget& window, QWidget* extra = nullptr);
    /// Where Tab (`forward`) or Shift+Tab goes from `current`, round the ends; nullptr when
    /// nothing in `window` takes the focus. From a widget outside the chain (one that only takes
    /// clicks, or has just been hidden) it goes to the neighbour of the place that widget has.
    static QWidget* next(QWidget& window, QWidget* current, bool forward);
};

} // namespace vimble
