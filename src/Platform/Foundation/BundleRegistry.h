#pragma once

#include "Platform/Foundation/Bundle.h"

#include <QHash>

#include <memory>
#include <mutex>

namespace vimble {

/// The loaded bundles, found by identifier. Every folder directly under the Qt resource root that
/// holds an `Info.json` is loaded on first use; tests register fixture bundles or remove them.
class BundleRegistry {
public:
    static BundleRegistry& shared();

    BundleRegistry();

    /// The bundle with `identifier`, or none.
    std::shared_ptr<const Bundle> bundle(const QString& identifier) const;
    /// Registers `bundle` under its identifier, replacing any other; returns what it replaced.
    std::shared_ptr<const Bundle> registerBundle(std::shared_ptr<const Bundle> bundle);
    /// Forgets the bundle with `identifier`; returns it.
    std::shared_ptr<const Bundle> unregisterBundle(const QString& identifier);

    /// The host application's bundle: its name, display name and version from the application
    /// object, its build number from the application's "buildNumber" property.
    std::shared_ptr<const Bundle> mainBundle() const;
    /// Replaces the host application's bundle (none restores the default).
    void setMainBundle(std::shared_ptr<const Bundle> bundle);

private:
    void loadResourceBundlesLocked() const;

    mutable std::mutex mutex_;
    mutable bool loaded_ = false;
    mutable QHash<QString, std::shared_ptr<const Bundle>> bundles_;
    std::shared_ptr<const Bundle> mainOverride_;
};

} // namespace vimble
