#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

#include <functional>
#include <optional>

namespace vimble {

/// The fixed vocabulary of navigation-bar buttons a screen core may name. An entry with an action
/// runs it when tapped; actions that reach a core hold it weakly, so the bar never keeps a
/// screen's logic alive.
class BarButtonItem {
public:
    enum class Kind { customBack, backWithTitle, close, cancel, profile, create, settings, save, back, logo };
    using Action = std::function<void()>;

    /// What the button shows. Titles are read from the string table each time.
    struct Data {
        QIcon image;
        std::optional<QString> title;
        std::optional<QColor> color;
    };

    static BarButtonItem customBack(Action action = {});
    static BarButtonItem backWithTitle(QString title, std::optional<QColor> color = std::nullopt);
    static BarButtonItem close(Action action);
    static BarButtonItem cancel(Action action);
    static BarButtonItem profile(Action action);
    static BarButtonItem create(Action action);
    static BarButtonItem settings(Action action);
    static BarButtonItem save(Action action);
    static BarButtonItem back();
    static BarButtonItem logo();

    Kind kind() const { return kind_; }
    const Action& action() const { return action_; }

    Data data() const;
    /// The title's font, when the entry has one of its own.
    std::optional<QFont> textAttributes() const;
    /// Entries whose tap goes back one screen.
    bool isBackNavigation() const;
    /// The object name of the entry's button, such as "closeBarButton".
    QString objectName() const;
    /// What a screen reader says for an entry that shows only an image; empty for the others.
    QString accessibilityLabel() const;

private:
    BarButtonItem(Kind kind, Action action = {}, QString title = {}, std::optional<QColor> color = std::nullopt);

    Kind kind_;
    Action action_;
    QString title_;
    std::optional<QColor> color_;
};

} // namespace vimble
