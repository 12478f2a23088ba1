#pragma once

#include <QByteArray>
#include <QHash>
#include <QSize>
#include <QSizePolicy>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace vimble {

/// A Qt Designer layout as LayoutTemplate builds it, read by LayoutReader.
namespace layout_spec {

enum class ValueKind { plain, text, enumeration, flags };

struct Property {
    QByteArray name;
    ValueKind kind = ValueKind::plain;
    QVariant value;  // plain values and texts
    QByteArray keys;  // an enumeration's key without its scope, or flag keys as written
    QByteArray source;  // a text as translations look it up
    QByteArray comment;  // tells translations of the same text apart
    bool translatable = false;
};

// A property as one class takes it: the meta-property it writes, or -1 for a dynamic one.
struct ResolvedProperty {
    int index = -1;
    QVariant value;
};

// Properties in the order the layout gives them, resolved once for the class they are set on.
struct Properties {
    std::vector<Property> specs;
    mutable const QMetaObject* resolvedFor = nullptr;
    mutable std::vector<ResolvedProperty> resolved;
};

struct Action {
    QString name;
    Properties properties;
};

struct Layout;

struct Widget {
    QString className;
    QString name;
    Properties properties;
    std::vector<Action> actions;
    std::unique_ptr<Layout> layout;
    QStringList addedActions;
};

struct Item {
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    Qt::Alignment alignment;
    std::unique_ptr<Widget> widget;  // none for a spacer or a layout
    std::unique_ptr<Layout> layout;  // a layout inside the layout
    QSize spacerSize { 0, 0 };
    QSizePolicy::Policy spacerType = QSizePolicy::Expanding;
    bool verticalSpacer = false;
};

enum class LayoutKind { vertical, horizontal, grid };

struct Layout {
    LayoutKind kind = LayoutKind::vertical;
    QString name;
    Properties properties;
    std::optional<int> leftMargin;
    std::optional<int> topMargin;
    std::optional<int> rightMargin;
    std::optional<int> bottomMargin;
    std::optional<int> spacing;
    std::optional<int> horizontalSpacing;
    std::optional<int> verticalSpacing;
    QString stretch;
    std::vector<Item> items;
};

struct Document {
    QByteArray uiClass;  // the context of the layout's translations
    Widget root;
};

} // namespace layout_spec

/// Reads Qt Designer layouts (.ui) for LayoutTemplate.
class LayoutReader {
public:
    LayoutReader() = delete;

    /// The widget tree of `layout`; none when the layout uses anything beyond what a template
    /// builds (see LayoutTemplate), or when it does not parse. Any thread.
    static std::unique_ptr<const layout_spec::Document> read(const QByteArray& layout);
    /// The custom classes `layout` declares and the class each extends, whatever else it holds.
    static QHash<QString, QString> declaredExtends(const QByteArray& layout);
};

} // namespace vimble
