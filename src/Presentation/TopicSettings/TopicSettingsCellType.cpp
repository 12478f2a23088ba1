/*
 * Maps each row type of the settings and report sections to its bundle icon, its localized title
 * and its text colour. Each function handles the three cases one by one: a missing icon becomes an
 * empty one, and only the report row takes a library colour instead of black.
 */
#include "Presentation/TopicSettings/TopicSettingsCellType.h"

#include "Resources/Localizations.h"
#include "Resources/R.h"

namespace vimble {

QIcon image(TopicSettingsCellType type)
{
    switch (type) {
    case TopicSettingsCellType::notifications:
        return R::image::bell().value_or(QIcon());
    case TopicSettingsCellType::share:
        return R::image::share().value_or(QIcon());
    case TopicSettingsCellType::report:
        return R::image::warning().value_or(QIcon());
    }
    // Reached only by a value outside the three cases, such as one cast from an int.
    return {};
}

QString title(TopicSettingsCellType type)
{
    switch (type) {
    case TopicSettingsCellType::notifications:
        return localizedString(Localizations::TopicSettings::vimbleTopicSettingsNotifications);
    case TopicSettingsCellType::share:
        return localizedString(Localizations::TopicSettings::vimbleTopicSettingsShare);
    case TopicSettingsCellType::report:
        return localizedString(Localizations::TopicSettings::vimbleTopicSettingsReport);
    }
    return {};
}

std::optional<QColor> textColor(TopicSettingsCellType type)
{
    if (type == TopicSettingsCellType::report)
        return R::color::vimbleColors::red();
    return QColor(Qt::black);
}

} // namespace vimble
