/*
 * Maps each bar-button kind to what it shows, its title font, its object name and its spoken
 * label, with one switch per question over the stored kind. The factory functions only fill in the
 * kind, the action and, for a back entry with a title, that title and its color. Titles and the
 * accent color are looked up on every call rather than stored.
 */
#include "Presentation/Navigation/BarButtonItem.h"

#include "Common/AccentColor.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"

namespace vimble {

namespace {

// Bar titles use a 17-pixel font of the given weight in the default family.
QFont barFont(QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(17);
    font.setWeight(weight);
    return font;
}

QIcon barImage(const ImageEntry& entry)
{
    // An entry whose image is missing gives an empty icon, so the button shows no picture instead
    // of failing.
    return entry().value_or(QIcon());
}

// Three spaces: the arrow gets a wider tap area without a visible title.
const QString kArrowTitle = QStringLiteral("   ");

} // namespace

BarButtonItem::BarButtonItem(Kind kind, Action action, QString title, std::optional<QColor> color)
    : kind_(kind)
    , action_(std::move(action))
    , title_(std::move(title))
    , color_(std::move(color))
{
}

// Back and logo entries carry no action, and performNavigationItemAction pops or ignores them by
// kind.
BarButtonItem BarButtonItem::customBack(Action action) { return { Kind::customBack, std::move(action) }; }
BarButtonItem BarButtonItem::backWithTitle(QString title, std::optional<QColor> color)
{
    return { Kind::backWithTitle, {}, std::move(title), std::move(color) };
}
BarButtonItem BarButtonItem::close(Action action) { return { Kind::close, std::move(action) }; }
BarButtonItem BarButtonItem::cancel(Action action) { return { Kind::cancel, std::move(action) }; }
BarButtonItem BarButtonItem::profile(Action action) { return { Kind::profile, std::move(action) }; }
BarButtonItem BarButtonItem::create(Action action) { return { Kind::create, std::move(action) }; }
BarButtonItem BarButtonItem::settings(Action action) { return { Kind::settings, std::move(action) }; }
BarButtonItem BarButtonItem::save(Action action) { return { Kind::save, std::move(action) }; }
BarButtonItem BarButtonItem::back() { return { Kind::back }; }
BarButtonItem BarButtonItem::logo() { return { Kind::logo }; }

BarButtonItem::Data BarButtonItem::data() const
{
    // Back arrows pair the arrow image with the three-space title. Text entries carry no image. A
    // back entry with a title keeps the caller's color, which may be none.
    switch (kind_) {
    case Kind::customBack:
    case Kind::back:
        return { barImage(R::image::backArrow), kArrowTitle, std::nullopt };
    case Kind::backWithTitle:
        return { barImage(R::image::backArrow), title_, color_ };
    case Kind::close:
        return { {}, localizedString(Localizations::Topics::vimbleMainClose), accentColor() };
    case Kind::cancel:
        return { {}, localizedString(Localizations::General::vimbleCancel), accentColor() };
    case Kind::profile:
        return { barImage(R::image::user), std::nullopt, accentColor() };
    case Kind::create:
        return { {}, localizedString(Localizations::General::vimbleCreate), accentColor() };
    case Kind::settings:
        return { barImage(R::image::settings), std::nullopt, std::nullopt };
    case Kind::save:
        return { {}, localizedString(Localizations::General::vimbleSave), accentColor() };
    case Kind::logo:
        return { {}, std::nullopt, std::nullopt };
    }
    // Reached only by a value outside the enumeration, giving an empty image, no title and no
    // color.
    return {};
}

std::optional<QFont> BarButtonItem::textAttributes() const
{
    // Text entries get a medium weight, and the confirming Create and Save get a heavier one;
    // image-only entries keep the bar's default font.
    switch (kind_) {
    case Kind::customBack:
    case Kind::backWithTitle:
    case Kind::close:
    case Kind::cancel:
        return barFont(QFont::Medium);
    case Kind::create:
    case Kind::save:
        return barFont(QFont::DemiBold);
    case Kind::profile:
    case Kind::settings:
    case Kind::back:
    case Kind::logo:
        return std::nullopt;
    }
    return std::nullopt;
}

bool BarButtonItem::isBackNavigation() const
{
    // The three back kinds; goBack taps an entry only when this holds.
    return kind_ == Kind::customBack || kind_ == Kind::backWithTitle || kind_ == Kind::back;
}

QString BarButtonItem::objectName() const
{
    // All back kinds share one object name, so the name cannot tell them apart.
    switch (kind_) {
    case Kind::customBack:
    case Kind::backWithTitle:
    case Kind::back:
        return QStringLiteral("backBarButton");
    case Kind::close:
        return QStringLiteral("closeBarButton");
    case Kind::cancel:
        return QStringLiteral("cancelBarButton");
    case Kind::profile:
        return QStringLiteral("profileBarButton");
    case Kind::create:
        return QStringLiteral("createBarButton");
    case Kind::settings:
        return QStringLiteral("settingsBarButton");
    case Kind::save:
        return QStringLiteral("saveBarButton");
    case Kind::logo:
        return QStringLiteral("logoBarButton");
    }
    return {};
}

QString BarButtonItem::accessibilityLabel() const
{
    // Only the back arrows and the profile and settings icons get a label. backWithTitle shows its
    // own text and gets none, and so does logo.
    switch (kind_) {
    case Kind::customBack:
    case Kind::back:
        return localizedString(Localizations::General::vimbleBack);
    case Kind::profile:
        return localizedString(Localizations::Profile::vimbleProfileTitle);
    case Kind::settings:
        return localizedString(Localizations::TopicSettings::vimbleTopicSettingsTitle);
    default:
        return {};
    }
}

} // namespace vimble
