/*
 * Turns a widget tree into a flat list of text lines, one fact each, so that two trees can be
 * compared line by line. dumpWidgetTree walks the tree depth-first through dumpObject, which
 * writes an object's class and name, then its properties through dumpProperties and valueText, a
 * widget's attributes and actions, and a layout's items, then recurses into its children two
 * spaces deeper. The focus chain is appended last. firstDifference then reports where two such
 * lists first disagree.
 */
#include "support/WidgetTreeDump.h"

#include <QAction>
#include <QBoxLayout>
#include <QBuffer>
#include <QCursor>
#include <QDebug>
#include <QGridLayout>
#include <QIcon>
#include <QLayout>
#include <QMetaProperty>
#include <QPalette>
#include <QPixmap>
#include <QSpacerItem>
#include <QWidget>

namespace vimble {

namespace {

QString objectText(const QObject* object)
{
    if (!object)
        return QStringLiteral("none");
    // Reads like "QLabel 'title'"; a null object prints as "none", so a property holding no object
    // still yields a line.
    return QString::fromLatin1(object->metaObject()->className()) + QStringLiteral(" '") + object->objectName() + u'\'';
}

QString imageText(const QImage& image)
{
    if (image.isNull())
        return QStringLiteral("no image");
    // Images are compared by content: the PNG encoding is written to memory and hashed, and only
    // the size and that hash reach the line, so equal images give equal text.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("image %1x%2 #%3").arg(image.width()).arg(image.height()).arg(qHash(bytes), 0, 16);
}

QString paletteText(const QPalette& palette)
{
    QStringList colors;
    // Every color of every group and role is listed in enum order as ARGB hex; the resolve mask is
    // printed too, so palettes with the same colors but different explicitly set roles still
    // differ.
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            colors << palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)).name(QColor::HexArgb);
    }
    return QStringLiteral("palette mask %1: ").arg(palette.resolveMask()) + colors.join(u' ');
}

QString valueText(const QVariant& value)
{
    if (!value.isValid())
        return QStringLiteral("invalid");
    const QMetaType type = value.metaType();
    // Any QObject pointer is printed as its object's class and name rather than an address, which
    // would change from run to run.
    if (type.flags() & QMetaType::PointerToQObject)
        return objectText(value.value<QObject*>());
    switch (type.id()) {
    case QMetaType::QIcon: {
        const QIcon icon = value.value<QIcon>();
        // An icon is compared as its 16x16 pixmap.
        return icon.isNull() ? QStringLiteral("no icon") : QStringLiteral("icon ") + imageText(icon.pixmap(16, 16).toImage());
    }
    case QMetaType::QPixmap:
        return imageText(value.value<QPixmap>().toImage());
    case QMetaType::QImage:
        return imageText(value.value<QImage>());
    case QMetaType::QPalette:
        return paletteText(value.value<QPalette>());
    case QMetaType::QCursor:
        return QStringLiteral("cursor %1").arg(int(value.value<QCursor>().shape()));
    case QMetaType::QFont:
        return value.value<QFont>().toString();
    default:
        break;
    }
    // Types without a case above fall back to QDebug's streaming of the variant.
    QString text;
    QDebug(&text) << value;
    return text;
}

void dumpProperties(const QObject& object, const QString& indent, QStringList& lines)
{
    const QMetaObject* meta = object.metaObject();
    // The property count includes those inherited from base classes, so base-class properties are
    // dumped as well; unreadable ones are skipped.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isReadable())
            lines << indent + QStringLiteral("property ") + QLatin1String(property.name()) + QStringLiteral(" = ")
                    + valueText(property.read(&object));
    }
    for (const QByteArray& name : object.dynamicPropertyNames()) {
        lines << indent + QStringLiteral("dynamic ") + QString::fromLatin1(name) + QStringLiteral(" = ")
                + valueText(object.property(name.constData()));
    }
}

void dumpLayoutItems(const QLayout& layout, const QString& indent, QStringList& lines)
{
    const auto* box = qobject_cast<const QBoxLayout*>(&layout);
    const auto* grid = qobject_cast<const QGridLayout*>(&layout);
    const QMargins margins = layout.contentsMargins();
    lines << indent + QStringLiteral("margins %1 %2 %3 %4, spacing %5")
                          .arg(margins.left())
                          .arg(margins.top())
                          .arg(margins.right())
                          .arg(margins.bottom())
                          .arg(layout.spacing());
    if (grid)
        lines << indent + QStringLiteral("grid spacing %1 %2").arg(grid->horizontalSpacing()).arg(grid->verticalSpacing());
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        QString line = indent + QStringLiteral("item %1: ").arg(i);
        // Stretch factors are written only for box layouts and cell positions only for grids, each
        // looked up by the item's index.
        if (box)
            line += QStringLiteral("stretch %1, ").arg(box->stretch(i));
        if (grid) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            line += QStringLiteral("cell %1 %2 %3 %4, ").arg(row).arg(column).arg(rowSpan).arg(columnSpan);
        }
        line += QStringLiteral("alignment %1, ").arg(int(item->alignment()));
        // An item that is neither a widget, a spacer nor a layout ends its line after the
        // alignment.
        if (QWidget* widget = item->widget()) {
            line += QStringLiteral("widget ") + objectText(widget);
        } else if (QSpacerItem* spacer = item->spacerItem()) {
            const QSizePolicy policy = spacer->sizePolicy();
            line += QStringLiteral("spacer %1x%2, policy %3 %4, expands %5")
                        .arg(spacer->sizeHint().width())
                        .arg(spacer->sizeHint().height())
                        .arg(int(policy.horizontalPolicy()))
                        .arg(int(policy.verticalPolicy()))
                        .arg(int(spacer->expandingDirections()));
        } else if (QLayout* inner = item->layout()) {
            line += QStringLiteral("layout ") + objectText(inner);
        }
        lines << line;
    }
}

// Objects whose class name ends in "TranslationWatcher" are skipped together with all their
// children.
bool isLoaderHelper(const QObject& object)
{
    return QByteArray(object.metaObject()->className()).endsWith("TranslationWatcher");
}

void dumpObject(QObject& object, const QString& indent, QStringList& lines)
{
    lines << indent + objectText(&object);
    const QString inner = indent + QStringLiteral("  ");
    dumpProperties(object, inner, lines);
    if (auto* widget = qobject_cast<QWidget*>(&object)) {
        QStringList attributes;
        // Only the attributes that are set are listed, by their numeric value.
        for (int attribute = 0; attribute < Qt::WA_AttributeCount; ++attribute) {
            if (widget->testAttribute(Qt::WidgetAttribute(attribute)))
                attributes << QString::number(attribute);
        }
        lines << inner + QStringLiteral("attributes ") + attributes.join(u' ');
        QStringList actions;
        for (QAction* action : widget->actions())
            actions << objectText(action);
        lines << inner + QStringLiteral("actions ") + actions.join(QStringLiteral(", "));
    }
    if (auto* layout = qobject_cast<QLayout*>(&object))
        dumpLayoutItems(*layout, inner, lines);
    // A child layout shows up twice: as its own object here and as a "layout" item of its parent
    // layout.
    for (QObject* child : object.children()) {
        if (!isLoaderHelper(*child))
            dumpObject(*child, inner, lines);
    }
}

} // namespace

QStringList dumpWidgetTree(QWidget& root)
{
    QStringList lines;
    dumpObject(root, QString(), lines);
    QStringList chain;
    QWidget* widget = &root;
    // The chain is followed from the root until it returns to the root or ends; the 10,000-step
    // cap stops a cycle that never passes through the root again.
    for (int step = 0; step < 10'000; ++step) {
        chain << objectText(widget);
        widget = widget->nextInFocusChain();
        if (!widget || widget == &root)
            break;
    }
    lines << QStringLiteral("focus chain ") + chain.join(QStringLiteral(", "));
    return lines;
}

QString firstDifference(const QStringList& actual, const QStringList& expected)
{
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const QString left = i < actual.size() ? actual.at(i) : QStringLiteral("(nothing)");
        const QString right = i < expected.size() ? expected.at(i) : QStringLiteral("(nothing)");
        if (left != right)
            return QStringLiteral("line %1:\n  %2\nwhere expected:\n  %3").arg(i + 1).arg(left, right);
    }
    // Empty when the lists match line for line, including when both are empty.
    return {};
}

} // namespace vimble
