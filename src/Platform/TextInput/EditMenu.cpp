/*
 * Builds a text input's context menu of seven edit actions, each named, enabled and wired from the
 * caller's Entries. Triggering an action runs its callback inside a UserEditTracker::Scope on the
 * given tracker.
 */
#include "Platform/TextInput/EditMenu.h"

#include "Platform/TextInput/UserEditTracker.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace vimble {

std::unique_ptr<QMenu> EditMenu::make(QWidget& input, UserEditTracker& edits, const Entries& entries)
{
    auto menu = std::make_unique<QMenu>(&input);
    auto add = [&](const char* name, const QString& title, QKeySequence::StandardKey key, const Entry& entry) {
        QString text = title;
        // The platform's shortcut text follows a tab, which QMenu shows right-aligned. Delete
        // passes UnknownKey, whose empty sequence adds no shortcut text.
        if (const QKeySequence shortcut(key); !shortcut.isEmpty())
            text += u'\t' + shortcut.toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(entry.enabled);
        // run is copied into the slot, so the Entries need not outlive make, while edits is
        // captured by reference. Because input is the connection's context, the connection goes
        // away with the input.
        QObject::connect(action, &QAction::triggered, &input, [&edits, run = entry.run] {
            UserEditTracker::Scope scope(edits);
            if (run)
                run();
        });
    };
    add("edit-undo", QMenu::tr("&Undo"), QKeySequence::Undo, entries.undo);
    add("edit-redo", QMenu::tr("&Redo"), QKeySequence::Redo, entries.redo);
    menu->addSeparator();
    add("edit-cut", QMenu::tr("Cu&t"), QKeySequence::Cut, entries.cut);
    add("edit-copy", QMenu::tr("&Copy"), QKeySequence::Copy, entries.copy);
    add("edit-paste", QMenu::tr("&Paste"), QKeySequence::Paste, entries.paste);
    add("edit-delete", QMenu::tr("Delete"), QKeySequence::UnknownKey, entries.remove);
    menu->addSeparator();
    add("select-all", QMenu::tr("Select All"), QKeySequence::SelectAll, entries.selectAll);
    return menu;
}

} // namespace vimble
