#pragma once

#include "Platform/Animation/Animation.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

class QLayout;
class QWidget;

namespace vimble {

/// A named number of a layout (a height, a width, a spacing, a margin) that a screen reads, sets
/// and animates, the way a layout constraint's constant is. It lives with the widget or layout it
/// is bound to, and a screen finds it again by name under its view.
class LayoutConstant : public QObject {
    Q_OBJECT

public:
    using Apply = std::function<void(qreal value)>;

    /// A constant whose value `apply` writes into the layout; `owner` is what `apply` touches.
    /// Making it changes nothing: `value` is what the layout holds now.
    LayoutConstant(const QString& name, qreal value, Apply apply, QObject& owner);

    /// The fixed height of `view`, starting from its fixed height or else its preferred one.
    static LayoutConstant& height(QWidget& view, const QString& name);
    /// The fixed width of `view`, likewise.
    static LayoutConstant& width(QWidget& view, const QString& name);
    /// The space between the items of `layout`.
    static LayoutConstant& spacing(QLayout& layout, const QString& name);
    /// One contents margin of `layout`.
    static LayoutConstant& margin(QLayout& layout, Qt::Edge edge, const QString& name);

    /// The constant named `name` bound anywhere under `root`.
    static LayoutConstant* find(const QObject& root, const QString& name);

    QString name() const { return objectName(); }
    qreal value() const { return value_; }
    /// Writes the value into the layout at once; an animation of it under way finishes first.
    void setValue(qreal value);
    /// Moves the value to `value` over `duration`.
    void animate(qreal value, std::chrono::milliseconds duration, Animation::Completion completion = {},
                 TimingFunction timing = TimingFunction::easeInEaseOut());

private:
    void write(qreal value);

    qreal value_;
    Apply apply_;
};

} // namespace vimble
