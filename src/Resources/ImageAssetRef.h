#pragma once

#include <QString>

#include <memory>

namespace vimble {

class Bundle;

/// An image asset of a bundle, by its name ("back.arrow").
class ImageAssetRef {
public:
    ImageAssetRef(std::shared_ptr<const Bundle> bundle, QString name)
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
