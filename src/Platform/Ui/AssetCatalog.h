#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

#include <optional>

namespace vimble {

class Bundle;

/// Named colours and images of a bundle. Colours are "#RRGGBB" or "#RRGGBBAA" values in
/// `Assets/colors.json`, keyed by their full name ("VimbleColors/blue"); images are drawings in
/// `Assets/images/<name>.svg`. Names match exactly; a missing or broken asset gives none.
class AssetCatalog {
public:
    AssetCatalog() = delete;

    static std::optional<QColor> color(const Bundle& bundle, const QString& name);
    static std::optional<QIcon> image(const Bundle& bundle, const QString& name);

    /// The colour of "#RRGGBB" or "#RRGGBBAA"; none for anything else.
    static std::optional<QColor> parseHexColor(const QString& text);
};

} // namespace vimble
