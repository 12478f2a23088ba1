#pragma once

#include <QWidget>

namespace vimble {

/// A widget that covers its parent and, while shown, takes every click, key press and shortcut
/// meant for the parent or anything inside it, including input sent straight to a widget below
/// it. The rest of its window, and other windows, are not affected. Its own children still get
/// their input.
class InputShield : public QWidget {
    Q_OBJECT

public:
    explicit InputShield(QWidget& parent);
    ~InputShield() override;

protected:
    bool event(QEvent* event) override;
};

} // namespace vimble
