#pragma once

#include <QString>

#include <memory>

namespace vimble {

class Bundle;

/// A named asset of a bundle. The kind keeps colour and image references apart.
template <class Kind>
class AssetRef {
public:
    AssetRef(std::shared_ptr<const Bundle> bundle, QString name)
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

struct ColorAsset;
struct ImageAsset;

/// A colour asset, by its full name ("VimbleColors/blue").
using ColorAssetRef = AssetRef<ColorAsset>;
/// An image asset, by its name ("back.arrow").
using ImageAssetRef = AssetRef<ImageAsset>;

} // namespace vimble
