#pragma once

#include <QWidget>

namespace vimble {

/// The empty-state view a screen shows over an empty or failed list; made from the layout
/// "StubView" (`R::nib::stubView`).
class StubView : public QWidget {
    Q_OBJECT

public:
    explicit StubView(QWidget* parent = nullptr);
};

} // namespace vimble
