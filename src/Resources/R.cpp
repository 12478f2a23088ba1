/*
 * Resolves the library's resources against one bundle, the resource root ":/vimble", and checks
 * the images and colours that certain layouts name. String, colour and image entries build their
 * references from that bundle through `made`, then look each resource up anew on every call. The
 * layout check walks a fixed table in which each layout lists images first, then colours. It loads
 * each one through AssetCatalog and stops at the first one that does not load, returning a message
 * that names the asset and the layout. Texts use an application locale that is picked once from
 * the same bundle.
 */
#include "Resources/R.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Locale.h"
#include "Platform/Ui/AssetCatalog.h"
#include "Resources/LocaleSelection.h"

namespace vimble {

namespace {

// Every key of the table is in both of its languages.
QStringList tableLocales()
{
    return { QStringLiteral("en"), QStringLiteral("ru") };
}

// For example, kind "Image", asset "camera" and nib "CreateTopicView" give "[VimbleResources]
// Image named 'camera' is used in nib 'CreateTopicView', but couldn't be loaded."
QString checkMessage(const char* kind, const QString& asset, const QString& nib)
{
    return QStringLiteral("[VimbleResources] %1 named '%2' is used in nib '%3', but couldn't be loaded.")
        .arg(QLatin1String(kind), asset, nib);
}

// The images and colours each checked layout names, in the order they are tested.
struct NibCheck {
    QString nib;
    QStringList images;
    QStringList colors;
};

// The table is built once, on the first call. Its row order is the order checkAll tests. Each nib
// name must match the name the definition macro below passes, character for character, because
// checkNamed only finds rows by exact equality. Asset names are spelled as the assets are stored,
// misspellings included.
const std::vector<NibCheck>& nibChecks()
{
    static const std::vector<NibCheck> checks {
        { QStringLiteral("AllTopicsNoContentView"), { QStringLiteral("noTopics") }, { QStringLiteral("VimbleColors/gray") } },
        { QStringLiteral("CreateTopicView"),
          { QStringLiteral("approve"), QStringLiteral("camera"), QStringLiteral("createTopicPhoto") },
          { QStringLiteral("VimbleColors/backgorund.gray"), QStringLiteral("VimbleColors/gray"),
            QStringLiteral("VimbleColors/lightGray"), QStringLiteral("VimbleColors/separator.gray"),
            QStringLiteral("VimbleColors/white.gradient.middle.clear") } },
        { QStringLiteral("MessageTableCell"),
          { QStringLiteral("comment.message"), QStringLiteral("like.empty"), QStringLiteral("star.approve") },
          { QStringLiteral("VimbleColors/message.background.gray"), QStringLiteral("VimbleColors/placeholder.gray"),
            QStringLiteral("VimbleColors/white.gradieint.clear"), QStringLiteral("VimbleColors/white.gradient.middle.clear") } },
        { QStringLiteral("ProfileITextInputTableCell"),
          { QStringLiteral("crossGrayBackground") },
          { QStringLiteral("VimbleColors/backgorund.gray"), QStringLiteral("VimbleColors/gray"),
            QStringLiteral("VimbleColors/separator.gray") } },
        { QStringLiteral("ProfilePhotoTableHeaderView"),
          { QStringLiteral("camera") },
          { QStringLiteral("VimbleColors/backgorund.gray"), QStringLiteral("VimbleColors/blue") } },
        { QStringLiteral("ProfileTopicNotificationTableCell"),
          {},
          { QStringLiteral("VimbleColors/separator.gray"), QStringLiteral("VimbleColors/white.gradieint.clear"),
            QStringLiteral("VimbleColors/white.gradient.middle.clear") } },
        { QStringLiteral("RepliesView"),
          { QStringLiteral("cross"), QStringLiteral("send") },
          { QStringLiteral("VimbleColors/backgorund.gray"), QStringLiteral("VimbleColors/blue"),
            QStringLiteral("VimbleColors/border.gray"), QStringLiteral("VimbleColors/placeholder.gray"),
            QStringLiteral("VimbleColors/separator.gray") } },
        { QStringLiteral("TopicDetailView"),
          { QStringLiteral("cross"), QStringLiteral("send") },
          { QStringLiteral("VimbleColors/backgorund.gray"), QStringLiteral("VimbleColors/blue"),
            QStringLiteral("VimbleColors/border.gray"), QStringLiteral("VimbleColors/placeholder.gray"),
            QStringLiteral("VimbleColors/separator.gray") } },
        { QStringLiteral("TopicEditTableCell"),
          { QStringLiteral("camera"), QStringLiteral("createTopicPhoto") },
          { QStringLiteral("VimbleColors/backgorund.gray"), QStringLiteral("VimbleColors/gray"),
            QStringLiteral("VimbleColors/lightGray"), QStringLiteral("VimbleColors/separator.gray"),
            QStringLiteral("VimbleColors/white.gradieint.clear"), QStringLiteral("VimbleColors/white.gradient.middle.clear") } },
        { QStringLiteral("TopicSettingsTableCell"), { QStringLiteral("bell") }, { QStringLiteral("VimbleColors/separator.gray") } },
        { QStringLiteral("TopicTableCell"),
          { QStringLiteral("bolt"), QStringLiteral("comments"), QStringLiteral("more") },
          { QStringLiteral("VimbleColors/gray"), QStringLiteral("VimbleColors/red"),
            QStringLiteral("VimbleColors/separator.gray") } },
    };
    return checks;
}

// Without a bundle nothing loads, so the first test fails.
std::optional<ResourceCheckError> check(const Bundle* bundle, const NibCheck& nib)
{
    // All images are tested before any colour. A layout that lacks both an image and a colour
    // therefore reports the image.
    for (const QString& image : nib.images) {
        if (!bundle || !AssetCatalog::image(*bundle, image))
            return ResourceCheckError(checkMessage("Image", image, nib.nib));
    }
    for (const QString& color : nib.colors) {
        if (!bundle || !AssetCatalog::color(*bundle, color))
            return ResourceCheckError(checkMessage("Color", color, nib.nib));
    }
    return std::nullopt;
}

// The resource root compiled into this library: the bundle of the library's own code.
std::shared_ptr<const Bundle> libraryBundle()
{
    // The static is set once. If atPath yields no bundle, every later call returns that same empty
    // pointer for the rest of the process.
    static const std::shared_ptr<const Bundle> bundle = Bundle::atPath(QStringLiteral(":/vimble"));
    return bundle;
}

Locale applicationLocale()
{
    // The locale is fixed on the first text lookup and kept, so a later change of the system
    // locale is not seen. Without the library bundle it falls back to the current locale.
    static const Locale locale = [] {
        const auto bundle = libraryBundle();
        return bundle ? LocaleSelection::applicationLocale(*bundle) : Locale::current();
    }();
    return locale;
}

// A name with no row returns none, exactly as a passing check does, so a misspelt name passes
// silently.
std::optional<ResourceCheckError> checkNamed(const Bundle* bundle, QStringView name)
{
    for (const NibCheck& nib : nibChecks()) {
        if (nib.nib == name)
            return check(bundle, nib);
    }
    return std::nullopt;
}

std::optional<ResourceCheckError> checkAll(const Bundle* bundle)
{
    for (const NibCheck& nib : nibChecks()) {
        // Layouts after the first failing one are not tested.
        if (auto error = check(bundle, nib))
            return error;
    }
    return std::nullopt;
}

} // namespace

// -- R ----------------------------------------------------------------------------------------

struct R::intern {
    // The private helper forwards to R_::validate, which runs the whole layout table against the
    // library bundle.
    static std::optional<ResourceCheckError> validate() { return R_::validate(); }
};

std::optional<ResourceCheckError> R::validate()
{
    return intern::validate();
}

// -- Constants --------------------------------------------------------------------------------

std::shared_ptr<const Bundle> CatalogueConstant::hostingBundle()
{
    return libraryBundle();
}

const TextTableEntry& StringEntry::operator*() const
{
    // The lambda describes the entry: its key, the "Localizable" table, the library bundle and the
    // two table locales, with no further option.
    return made(entry_, [this] { return TextTableEntry(name(), QStringLiteral("Localizable"), hostingBundle(), tableLocales(), std::nullopt); });
}

QString StringEntry::operator()(const std::optional<QStringList>& preferredLanguages) const
{
    // The text comes from the key alone; the entry's fields play no part.
    return LocaleSelection::localizedText(hostingBundle(), name(), preferredLanguages, &applicationLocale);
}

const ColorAssetRef& ColorEntry::operator*() const
{
    return made(reference_, [this] { return ColorAssetRef(hostingBundle(), name()); });
}

std::optional<QColor> ColorEntry::operator()() const
{
    // `**this` gives the cached reference. A reference with no bundle yields no colour instead of
    // dereferencing a null bundle.
    const ColorAssetRef& reference = **this;
    return reference.bundle() ? AssetCatalog::color(*reference.bundle(), reference.name()) : std::nullopt;
}

const ImageAssetRef& ImageEntry::operator*() const
{
    return made(reference_, [this] { return ImageAssetRef(hostingBundle(), name()); });
}

std::optional<QIcon> ImageEntry::operator()() const
{
    const ImageAssetRef& reference = **this;
    // As with colours, a reference without a bundle gives no icon.
    return reference.bundle() ? AssetCatalog::image(*reference.bundle(), reference.name()) : std::nullopt;
}

// -- R_ ---------------------------------------------------------------------------------------

std::optional<ResourceCheckError> R_::validate()
{
    return nib::validate();
}

std::optional<ResourceCheckError> R_::nib::validate()
{
    // The raw pointer stays valid because the static in libraryBundle keeps the bundle alive for
    // the process.
    return checkAll(libraryBundle().get());
}

std::optional<ResourceCheckError> R_::nib::validate(const Bundle* bundle)
{
    return checkAll(bundle);
}

// `#Name` turns the descriptor name into a string, and the `u""` prefix makes it a UTF-16 literal,
// so it can be compared with the table's nib names as a QStringView. Each descriptor that declares
// the check needs one line below and a matching row in nibChecks.
#define VIMBLE_NIB_CHECK_DEFINITION(Name) \
    std::optional<ResourceCheckError> R_::nib::Name##_::validate() \
    { \
        return checkNamed(libraryBundle().get(), u"" #Name); \
    } \
    std::optional<ResourceCheckError> R_::nib::Name##_::validate(const Bundle* bundle) \
    { \
        return checkNamed(bundle, u"" #Name); \
    }

VIMBLE_NIB_CHECK_DEFINITION(AllTopicsNoContentView)
VIMBLE_NIB_CHECK_DEFINITION(CreateTopicView)
VIMBLE_NIB_CHECK_DEFINITION(MessageTableCell)
VIMBLE_NIB_CHECK_DEFINITION(ProfileITextInputTableCell)
VIMBLE_NIB_CHECK_DEFINITION(ProfilePhotoTableHeaderView)
VIMBLE_NIB_CHECK_DEFINITION(ProfileTopicNotificationTableCell)
VIMBLE_NIB_CHECK_DEFINITION(RepliesView)
VIMBLE_NIB_CHECK_DEFINITION(TopicDetailView)
VIMBLE_NIB_CHECK_DEFINITION(TopicEditTableCell)
VIMBLE_NIB_CHECK_DEFINITION(TopicSettingsTableCell)
VIMBLE_NIB_CHECK_DEFINITION(TopicTableCell)

#undef VIMBLE_NIB_CHECK_DEFINITION

} // namespace vimble
