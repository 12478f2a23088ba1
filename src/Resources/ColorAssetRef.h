#pragma once

#include <QString>

#include <memory>

namespace vimble {

class Bundle;

/// A colour asset of a bundle, by its full name ("VimbleColors/blue").
class ColorAssetRef {
public:
    ColorAssetRef(std::shared_ptr<const Bundle> bundle, QString name)
        : bundle_(std::move(bundle))
        , name_(std::move(name))
    {
    }

    const std::shared_ptr<const Bundle>& bundle() const { return bundle_; }
    const QString& name() const { return name_; }

private:
    std::shared_ptr<const Bundle> bundle_;
    QString name_;
};

} // namespace vimble
