#pragma once

#include <functional>
#include <memory>

class QMenu;
class QWidget;

namespace vimble {

class UserEditTracker;

/// The edit menu of a text input: undo, redo, cut, copy, paste, delete and select all, named
/// "edit-undo" and so on. Each entry runs as the user's edit, so the input asks and reports as it
/// does for keys.
class EditMenu {
public:
    struct Entry {
        bool enabled = true;
        std::function<void()> run;
    };
    struct Entries {
        Entry undo, redo, cut, copy, paste, remove, selectAll;
    };

    EditMenu() = delete;

    static std::unique_ptr<QMenu> make(QWidget& input, UserEditTracker& edits, const Entries& entries);
};

} // namespace vimble
