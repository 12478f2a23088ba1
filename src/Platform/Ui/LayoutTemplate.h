#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace vimble {

namespace layout_spec {
struct Document;
}

/// A Qt Designer layout (.ui) read once, so that its widget trees are made without reading XML
/// again. It builds the part of the format the library's layouts use: widgets, box and grid
/// layouts of widgets and spacers, plain properties (numbers, texts, enumerations, flags, sizes,
/// rectangles, size policies, fonts), actions and the custom classes a layout declares. A tree it
/// builds is the one QUiLoader builds of the same layout, made in the same order, less the helper
/// object QUiLoader leaves under the root for its translations; a layout that uses anything more
/// is left to QUiLoader (`isBuildable()` is false).
class LayoutTemplate {
public:
    /// Makes a widget of a class a layout names, under `parent` and named `name`; none when no
    /// such class can be made.
    using WidgetFactory = std::function<QWidget*(const QString& className, QWidget* parent, const QString& name)>;

    explicit LayoutTemplate(QByteArray layout);
    ~LayoutTemplate();
    LayoutTemplate(const LayoutTemplate&) = delete;
    LayoutTemplate& operator=(const LayoutTemplate&) = delete;

    /// The layout as read.
    const QByteArray& layout() const { return layout_; }
    /// The custom classes the layout declares and the class each extends.
    const QHash<QString, QString>& extends() const { return extends_; }
    bool isBuildable() const;

    /// A new widget tree of the layout; none when it is not buildable here, or when a class it
    /// names turns out to need what only QUiLoader does, after which it is not buildable here
    /// any more. Main thread.
    std::unique_ptr<QWidget> instantiate(const WidgetFactory& make) const;

private:
    QByteArray layout_;
    QHash<QString, QString> extends_;
    std::unique_ptr<const layout_spec::Document> document_;
    mutable bool buildable_ = false;
};

} // namespace vimble
