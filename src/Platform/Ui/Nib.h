#pragma once

#include <QString>

#include <memory>

class QObject;
class QWidget;

namespace vimble {

class Bundle;
class LayoutTemplate;

/// A layout file of a bundle (`Layouts/<name>.ui`), read once and instantiated as often as needed.
/// A layout has one top-level widget.
class Nib {
public:
    /// The layout `name` of `bundle`; empty when the bundle has none of that name.
    Nib(const QString& name, std::shared_ptr<const Bundle> bundle);

    bool isEmpty() const;

    /// A new widget tree of the layout with `owner`'s outlets connected; none when the layout is
    /// missing or does not parse. The caller owns the widget.
    std::unique_ptr<QWidget> instantiate(QObject* owner = nullptr) const;

private:
    std::shared_ptr<const Bundle> bundle_;
    std::shared_ptr<const LayoutTemplate> layout_;
};

} // namespace vimble
