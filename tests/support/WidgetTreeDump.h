#pragma once

#include <QStringList>

class QWidget;

namespace vimble {

/// Everything observable of a widget tree, one fact a line, in tree order, so that two trees can
/// be held to each other: every object's class and name, its properties (a pointer to an object
/// as that object's class and name) and dynamic properties, each widget's attributes and actions,
/// each layout's margins, spacing, stretch factors and items (widgets with their alignment,
/// spacers with their size and policy, grid positions), and the focus chain. QUiLoader's
/// translation watcher, a helper of the loader and no part of the layout, is left out.
QStringList dumpWidgetTree(QWidget& root);

/// The first line where two dumps part, with its number; empty when they are the same.
QString firstDifference(const QStringList& actual, const QStringList& expected);

} // namespace vimble
