/*
 * Keeps one table of bundles by identifier, guarded by one mutex and filled from the Qt resource
 * root the first time any lookup, registration or removal runs. Each of those loads before acting,
 * so registrations and removals apply on top of the loaded bundles. The main bundle stands apart:
 * the override set by setMainBundle, or else a bundle built on each call from the running
 * application's metadata.
 */
#include "Platform/Foundation/BundleRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

namespace vimble {

BundleRegistry& BundleRegistry::shared()
{
    static BundleRegistry registry;
    return registry;
}

BundleRegistry::BundleRegistry() = default;

// The caller holds mutex_. The flag is set before scanning, so the scan runs once even when it
// finds nothing. Folders are visited in name order, so the first of two folders with the same
// identifier stays, and bundles without an identifier are skipped.
void BundleRegistry::loadResourceBundlesLocked() const
{
    if (loaded_)
        return;
    loaded_ = true;
    const auto folders = QDir(QStringLiteral(":/")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folder : folders) {
        const QString path = QStringLiteral(":/") + folder;
        if (!QFileInfo::exists(path + QStringLiteral("/Info.json")))
            continue;
        auto bundle = Bundle::atPath(path);
        if (bundle && !bundle->identifier().isEmpty() && !bundles_.contains(bundle->identifier()))
            bundles_.insert(bundle->identifier(), bundle);
    }
}

std::shared_ptr<const Bundle> BundleRegistry::bundle(const QString& identifier) const
{
    std::lock_guard lock(mutex_);
    loadResourceBundlesLocked();
    return bundles_.value(identifier);
}

std::shared_ptr<const Bundle> BundleRegistry::registerBundle(std::shared_ptr<const Bundle> bundle)
{
    if (!bundle)
        return nullptr;
    std::lock_guard lock(mutex_);
    loadResourceBundlesLocked();
    auto previous = bundles_.take(bundle->identifier());
    bundles_.insert(bundle->identifier(), std::move(bundle));
    return previous;
}

std::shared_ptr<const Bundle> BundleRegistry::unregisterBundle(const QString& identifier)
{
    std::lock_guard lock(mutex_);
    // Loading first keeps a later first load from bringing back the bundle removed here.
    loadResourceBundlesLocked();
    return bundles_.take(identifier);
}

std::shared_ptr<const Bundle> BundleRegistry::mainBundle() const
{
    {
        std::lock_guard lock(mutex_);
        if (mainOverride_)
            return mainOverride_;
    }
    QJsonObject info;
    // Invalid or empty values leave their key out, so an application without a "buildNumber"
    // property gets no CFBundleVersion.
    auto put = [&info](const char* key, const QVariant& value) {
        if (value.isValid() && !value.toString().isEmpty())
            info.insert(QLatin1String(key), value.toString());
    };
    if (auto* app = QCoreApplication::instance()) {
        put("CFBundleName", QCoreApplication::applicationName());
        put("CFBundleDisplayName", app->property("applicationDisplayName"));
        put("CFBundleShortVersionString", QCoreApplication::applicationVersion());
        put("CFBundleVersion", app->property("buildNumber"));
        QString identifier = QCoreApplication::organizationDomain();
        if (!identifier.isEmpty())
            put("CFBundleIdentifier", identifier + u'.' + QCoreApplication::applicationName());
    }
    return Bundle::withInfo(std::move(info));
}

void BundleRegistry::setMainBundle(std::shared_ptr<const Bundle> bundle)
{
    std::lock_guard lock(mutex_);
    mainOverride_ = std::move(bundle);
}

} // namespace vimble
