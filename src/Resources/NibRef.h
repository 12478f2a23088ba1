#pragma once

#include "Platform/Ui/Nib.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace vimble {

class Bundle;

/// A layout of a bundle whose top-level widget is a `View`. `View` may be only declared where the
/// reference is named; it must be complete where `firstView` is called.
template <class View>
class NibRef {
public:
    NibRef(std::shared_ptr<const Bundle> bundle, QString name)
        : bundle_(std::move(bundle))
        , name_(std::move(name))
    {
    }

    const std::shared_ptr<const Bundle>& bundle() const { return bundle_; }
    const QString& name() const { return name_; }

    /// The layout, as its file holds it now.
    Nib nib() const { return Nib(name_, bundle_); }

    /// A new instance of the layout when its top-level widget is a `View`; none otherwise.
    std::unique_ptr<View> firstView(QObject* owner) const
    {
        std::unique_ptr<QWidget> root = nib().instantiate(owner);
        if (auto* view = qobject_cast<View*>(root.get())) {
            root.release();
            return std::unique_ptr<View>(view);
        }
        return nullptr;
    }

private:
    std::shared_ptr<const Bundle> bundle_;
    QString name_;
};

} // namespace vimble
