#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>


namespace vimble {

/// What the middle of the navigation bar shows.
struct NavigationItemTitleType {
    enum class Kind { text, searchBar, button, image };

    static NavigationItemTitleType text(std::optional<QString> text)
    {
        NavigationItemTitleType type;
        type.kind = Kind::text;
        type.title = std::move(text);
        return type;
    }
    /// The caller's search field becomes the title view; the bar takes it over.
    static NavigationItemTitleType searchBar(std::optional<QString> placeholder, QLineEdit* searhcBar)
    {
        NavigationItemTitleType type;
        type.kind = Kind::searchBar;
        type.title = std::move(placeholder);
        type.searchField = searhcBar;
        return type;
    }
    /// The entry's image as a tappable title.
    static NavigationItemTitleType button(std::function<void()> tapHandler)
    {
        NavigationItemTitleType type;
        type.kind = Kind::button;
        type.tapHandler = std::move(tapHandler);
        return type;
    }
    static NavigationItemTitleType image()
    {
        NavigationItemTitleType type;
        type.kind = Kind::image;
        return type;
    }

    Kind kind = Kind::text;
    /// The title, or the search field's placeholder.
    std::optional<QString> title;
    QPointer<QLineEdit> searchField;
    std::function<void()> tapHandler;
};

} // namespace vimble
