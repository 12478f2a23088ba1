#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <mutex>

class QWidget;

namespace vimble {

/// The library's widget classes that layouts may name, by their class name without namespace.
/// Each class registers itself from its own source file (see VIMBLE_REGISTER_WIDGET), so the layout
/// loader never needs the headers of the layers above it.
class WidgetRegistry {
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;

    static WidgetRegistry& shared();

    /// Registers `factory` under `className`, replacing an earlier one. Returns true so that it can
    /// initialise a static.
    bool add(const QString& className, Factory factory);
    template <class Widget>
    bool add(const QString& className)
    {
        return add(className, [](QWidget* parent) -> QWidget* { return new Widget(parent); });
    }

    bool contains(const QString& className) const;
    /// A new widget of the class, or none when no class of that name is registered.
    QWidget* create(const QString& className, QWidget* parent) const;

private:
    mutable std::mutex mutex_;
    QHash<QString, Factory> factories_;
};

} // namespace vimble

/// Registers a widget class of the library for layouts; use once in the class's source file, at
/// namespace scope inside `vimble`.
#define VIMBLE_REGISTER_WIDGET(Class) \
    namespace { \
    [[maybe_unused]] const bool registered##Class = ::vimble::WidgetRegistry::shared().add<Class>(QStringLiteral(#Class)); \
    }
