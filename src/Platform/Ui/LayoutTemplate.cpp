#include "Platform/Ui/LayoutTemplate.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDockWidget>
#include <QFont>
#include <QGridLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QScrollArea>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBox>
#include <QVersionNumber>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>
#include <vector>

namespace vimble {

// MARK: - What a layout holds

// Named, not anonymous: the template holds these.
namespace layout_template {

enum class ValueKind { plain, text, enumeration, flags };

struct PropertySpec {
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
struct PropertyList {
    std::vector<PropertySpec> specs;
    mutable const QMetaObject* resolvedFor = nullptr;
    mutable std::vector<ResolvedProperty> resolved;
};

struct ActionSpec {
    QString name;
    PropertyList properties;
};

struct LayoutSpec;

struct WidgetSpec {
    QString className;
    QString name;
    PropertyList properties;
    std::vector<ActionSpec> actions;
    std::unique_ptr<LayoutSpec> layout;
    QStringList addedActions;
};

struct ItemSpec {
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    Qt::Alignment alignment;
    std::unique_ptr<WidgetSpec> widget;  // none for a spacer
    QSize spacerSize { 0, 0 };
    QSizePolicy::Policy spacerType = QSizePolicy::Expanding;
    bool verticalSpacer = false;
};

enum class LayoutClass { vertical, horizontal, grid };

struct LayoutSpec {
    LayoutClass layoutClass = LayoutClass::vertical;
    QString name;
    PropertyList properties;
    std::optional<int> leftMargin;
    std::optional<int> topMargin;
    std::optional<int> rightMargin;
    std::optional<int> bottomMargin;
    std::optional<int> spacing;
    std::optional<int> horizontalSpacing;
    std::optional<int> verticalSpacing;
    QString stretch;
    std::vector<ItemSpec> items;
};

} // namespace layout_template

namespace {

using namespace layout_template;

// Custom classes declared by a layout and the classes they extend.
QHash<QString, QString> declaredExtends(const QByteArray& layout)
{
    QHash<QString, QString> extends;
    QXmlStreamReader xml(layout);
    bool inCustomWidget = false;
    QString className;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"customwidget") {
            inCustomWidget = false;
        } else if (xml.isStartElement() && xml.name() == u"customwidget") {
            inCustomWidget = true;
            className.clear();
        } else if (inCustomWidget && xml.isStartElement() && xml.name() == u"class") {
            className = xml.readElementText();
        } else if (inCustomWidget && xml.isStartElement() && xml.name() == u"extends" && !className.isEmpty()) {
            extends.insert(className, xml.readElementText());
        }
    }
    return extends;
}

// Layouts write enumeration keys with their scope ("Qt::Vertical").
QByteArray withoutScope(QStringView key)
{
    qsizetype at = key.lastIndexOf(u':');
    if (at == -1)
        at = key.lastIndexOf(u'.');
    return key.mid(at + 1).toUtf8();
}

// The item alignments QUiLoader knows; it passes over any other word.
Qt::Alignment alignmentOf(QStringView text)
{
    static const std::pair<const char16_t*, Qt::AlignmentFlag> kWords[] = {
        { u"Qt::AlignLeft", Qt::AlignLeft },     { u"Qt::AlignRight", Qt::AlignRight },
        { u"Qt::AlignHCenter", Qt::AlignHCenter }, { u"Qt::AlignJustify", Qt::AlignJustify },
        { u"Qt::AlignTop", Qt::AlignTop },       { u"Qt::AlignBottom", Qt::AlignBottom },
        { u"Qt::AlignVCenter", Qt::AlignVCenter },
    };
    Qt::Alignment alignment;
    if (text.isEmpty())
        return alignment;
    for (QStringView word : text.split(u'|')) {
        for (const auto& [name, flag] : kWords) {
            if (word == QStringView(name))
                alignment |= flag;
        }
    }
    return alignment;
}

// Reads the widget tree of a layout; false as soon as the layout uses something not built here.
class TreeReader {
public:
    explicit TreeReader(const QByteArray& layout)
        : xml_(layout)
    {
    }

    bool read(WidgetSpec& root, QByteArray& uiClass);

private:
    bool hasOnlyAttributes(std::initializer_list<QStringView> names) const;
    bool readWidget(WidgetSpec& widget);
    bool readAction(ActionSpec& action);
    bool readAddedAction(WidgetSpec& widget);
    bool readLayout(LayoutSpec& layout);
    bool readItem(ItemSpec& item);
    bool readSpacer(ItemSpec& item);
    bool readProperty(PropertySpec& property);
    bool readText(PropertySpec& property);
    bool readSize(QSize& size);
    bool readRect(QRect& rect);
    bool readSizePolicy(QSizePolicy& policy);
    bool readFont(QFont& font);
    bool readCustomWidgets();
    /// Passes over an element that holds nothing; false when it holds more.
    bool readNothing();
    int readNumber() { return xml_.readElementText().toInt(); }

    QXmlStreamReader xml_;
};

bool TreeReader::hasOnlyAttributes(std::initializer_list<QStringView> names) const
{
    for (const QXmlStreamAttribute& attribute : xml_.attributes()) {
        if (std::find(names.begin(), names.end(), attribute.name()) == names.end())
            return false;
    }
    return true;
}

bool TreeReader::read(WidgetSpec& root, QByteArray& uiClass)
{
    if (!xml_.readNextStartElement() || xml_.name() != u"ui" || !hasOnlyAttributes({ u"version" }))
        return false;
    const QStringView version = xml_.attributes().value(QLatin1StringView("version"));
    if (!version.isEmpty() && QVersionNumber::fromString(version) < QVersionNumber(4))
        return false;
    bool hasWidget = false;
    while (xml_.readNextStartElement()) {
        const QStringView name = xml_.name();
        if (name == u"class") {
            uiClass = xml_.readElementText().toUtf8();
        } else if (name == u"widget") {
            if (hasWidget || !readWidget(root))
                return false;
            hasWidget = true;
        } else if (name == u"customwidgets") {
            if (!readCustomWidgets())
                return false;
        } else if (name == u"resources" || name == u"connections") {
            if (!xml_.attributes().isEmpty() || !readNothing())
                return false;
        } else {
            return false;
        }
    }
    return hasWidget && !xml_.hasError();
}

bool TreeReader::readNothing()
{
    return !xml_.readNextStartElement() && !xml_.hasError();
}

bool TreeReader::readWidget(WidgetSpec& widget)
{
    if (!hasOnlyAttributes({ u"class", u"name" }))
        return false;
    widget.className = xml_.attributes().value(QLatin1StringView("class")).toString();
    widget.name = xml_.attributes().value(QLatin1StringView("name")).toString();
    // A "Line" is a QFrame with properties of its own.
    if (widget.className.isEmpty() || widget.className == u"Line")
        return false;
    while (xml_.readNextStartElement()) {
        const QStringView name = xml_.name();
        if (name == u"property") {
            PropertySpec property;
            // A buddy names a widget that may not exist yet.
            if (!readProperty(property) || property.name == "buddy")
                return false;
            widget.properties.specs.push_back(std::move(property));
        } else if (name == u"layout") {
            if (widget.layout)
                return false;
            widget.layout = std::make_unique<LayoutSpec>();
            if (!readLayout(*widget.layout))
                return false;
        } else if (name == u"action") {
            widget.actions.emplace_back();
            if (!readAction(widget.actions.back()))
                return false;
        } else if (name == u"addaction") {
            if (!readAddedAction(widget))
                return false;
        } else {
            return false;
        }
    }
    return !xml_.hasError();
}

bool TreeReader::readAction(ActionSpec& action)
{
    if (!hasOnlyAttributes({ u"name" }))
        return false;
    action.name = xml_.attributes().value(QLatin1StringView("name")).toString();
    while (xml_.readNextStartElement()) {
        PropertySpec property;
        if (xml_.name() != u"property" || !readProperty(property))
            return false;
        action.properties.specs.push_back(std::move(property));
    }
    return !xml_.hasError();
}

bool TreeReader::readAddedAction(WidgetSpec& widget)
{
    if (!hasOnlyAttributes({ u"name" }))
        return false;
    const QString name = xml_.attributes().value(QLatin1StringView("name")).toString();
    if (name == u"separator" || !readNothing())
        return false;
    widget.addedActions.append(name);
    return true;
}

bool TreeReader::readLayout(LayoutSpec& layout)
{
    if (!hasOnlyAttributes({ u"class", u"name", u"stretch" }))
        return false;
    const QStringView layoutClass = xml_.attributes().value(QLatin1StringView("class"));
    if (layoutClass == u"QVBoxLayout")
        layout.layoutClass = LayoutClass::vertical;
    else if (layoutClass == u"QHBoxLayout")
        layout.layoutClass = LayoutClass::horizontal;
    else if (layoutClass == u"QGridLayout")
        layout.layoutClass = LayoutClass::grid;
    else
        return false;
    layout.name = xml_.attributes().value(QLatin1StringView("name")).toString();
    layout.stretch = xml_.attributes().value(QLatin1StringView("stretch")).toString();
    // QUiLoader warns about factors that are not numbers of 0 or more.
    if (!layout.stretch.isEmpty()) {
        for (QStringView factor : QStringView(layout.stretch).split(u',')) {
            bool ok = false;
            if (factor.toInt(&ok) < 0 || !ok)
                return false;
        }
    }
    while (xml_.readNextStartElement()) {
        if (xml_.name() == u"item") {
            layout.items.emplace_back();
            if (!readItem(layout.items.back()))
                return false;
            continue;
        }
        PropertySpec property;
        if (xml_.name() != u"property" || !readProperty(property))
            return false;
        std::optional<int>* number = nullptr;
        if (property.name == "leftMargin")
            number = &layout.leftMargin;
        else if (property.name == "topMargin")
            number = &layout.topMargin;
        else if (property.name == "rightMargin")
            number = &layout.rightMargin;
        else if (property.name == "bottomMargin")
            number = &layout.bottomMargin;
        else if (property.name == "spacing")
            number = &layout.spacing;
        else if (property.name == "horizontalSpacing")
            number = &layout.horizontalSpacing;
        else if (property.name == "verticalSpacing")
            number = &layout.verticalSpacing;
        else if (property.name == "margin")
            return false;
        if (number) {
            if (property.kind != ValueKind::plain || property.value.metaType().id() != QMetaType::Int)
                return false;
            *number = property.value.toInt();
        }
        layout.properties.specs.push_back(std::move(property));
    }
    return !xml_.hasError();
}

bool TreeReader::readItem(ItemSpec& item)
{
    if (!hasOnlyAttributes({ u"row", u"column", u"rowspan", u"colspan", u"alignment" }))
        return false;
    const QXmlStreamAttributes attributes = xml_.attributes();
    item.row = attributes.value(QLatin1StringView("row")).toInt();
    item.column = attributes.value(QLatin1StringView("column")).toInt();
    if (attributes.hasAttribute(QLatin1StringView("rowspan")))
        item.rowSpan = attributes.value(QLatin1StringView("rowspan")).toInt();
    if (attributes.hasAttribute(QLatin1StringView("colspan")))
        item.columnSpan = attributes.value(QLatin1StringView("colspan")).toInt();
    item.alignment = alignmentOf(attributes.value(QLatin1StringView("alignment")));
    bool hasContent = false;
    while (xml_.readNextStartElement()) {
        if (hasContent)
            return false;
        hasContent = true;
        if (xml_.name() == u"widget") {
            item.widget = std::make_unique<WidgetSpec>();
            if (!readWidget(*item.widget))
                return false;
        } else if (xml_.name() != u"spacer" || !readSpacer(item)) {
            return false;
        }
    }
    return hasContent && !xml_.hasError();
}

bool TreeReader::readSpacer(ItemSpec& item)
{
    if (!hasOnlyAttributes({ u"name" }))
        return false;
    while (xml_.readNextStartElement()) {
        PropertySpec property;
        if (xml_.name() != u"property" || !readProperty(property))
            return false;
        bool ok = false;
        if (property.name == "sizeHint" && property.value.metaType().id() == QMetaType::QSize) {
            item.spacerSize = property.value.toSize();
            ok = true;
        } else if (property.name == "sizeType" && property.kind == ValueKind::enumeration) {
            item.spacerType = QSizePolicy::Policy(QMetaEnum::fromType<QSizePolicy::Policy>().keyToValue(property.keys, &ok));
        } else if (property.name == "orientation" && property.kind == ValueKind::enumeration) {
            item.verticalSpacer = QMetaEnum::fromType<Qt::Orientation>().keyToValue(property.keys, &ok) == Qt::Vertical;
        }
        if (!ok)
            return false;
    }
    return !xml_.hasError();
}

bool TreeReader::readProperty(PropertySpec& property)
{
    if (!hasOnlyAttributes({ u"name", u"stdset" }))
        return false;
    property.name = xml_.attributes().value(QLatin1StringView("name")).toUtf8();
    bool hasValue = false;
    while (xml_.readNextStartElement()) {
        if (hasValue)
            return false;
        hasValue = true;
        const QStringView kind = xml_.name();
        if (kind == u"string") {
            if (!readText(property))
                return false;
            continue;
        }
        if (!xml_.attributes().isEmpty() && kind != u"sizepolicy")
            return false;
        if (kind == u"bool") {
            property.value = QVariant(xml_.readElementText() == u"true");
        } else if (kind == u"number") {
            property.value = QVariant(readNumber());
        } else if (kind == u"double") {
            property.value = QVariant(xml_.readElementText().toDouble());
        } else if (kind == u"enum") {
            property.kind = ValueKind::enumeration;
            property.keys = withoutScope(xml_.readElementText());
        } else if (kind == u"set") {
            property.kind = ValueKind::flags;
            property.keys = xml_.readElementText().toUtf8();
        } else if (kind == u"size") {
            QSize size;
            if (!readSize(size))
                return false;
            property.value = QVariant(size);
        } else if (kind == u"rect") {
            QRect rect;
            if (!readRect(rect))
                return false;
            property.value = QVariant(rect);
        } else if (kind == u"sizepolicy") {
            QSizePolicy policy;
            if (!readSizePolicy(policy))
                return false;
            property.value = QVariant::fromValue(policy);
        } else if (kind == u"font") {
            QFont font;
            if (!readFont(font))
                return false;
            property.value = QVariant::fromValue(font);
        } else {
            return false;
        }
    }
    return hasValue && !xml_.hasError();
}

bool TreeReader::readText(PropertySpec& property)
{
    if (!hasOnlyAttributes({ u"notr", u"comment", u"extracomment", u"id" }))
        return false;
    const QStringView notr = xml_.attributes().value(QLatin1StringView("notr"));
    property.kind = ValueKind::text;
    property.translatable = notr != u"true" && notr != u"yes";
    property.comment = xml_.attributes().value(QLatin1StringView("comment")).toUtf8();
    // As QUiLoader reads a text: pieces of nothing but white space drop out.
    QString text;
    while (!xml_.hasError()) {
        const QXmlStreamReader::TokenType token = xml_.readNext();
        if (token == QXmlStreamReader::StartElement)
            return false;
        if (token == QXmlStreamReader::EndElement)
            break;
        if (token == QXmlStreamReader::Characters && !xml_.isWhitespace())
            text.append(xml_.text());
    }
    property.value = QVariant(text);
    property.source = text.toUtf8();
    return !xml_.hasError();
}

bool TreeReader::readSize(QSize& size)
{
    while (xml_.readNextStartElement()) {
        if (xml_.name() == u"width")
            size.setWidth(readNumber());
        else if (xml_.name() == u"height")
            size.setHeight(readNumber());
        else
            return false;
    }
    return !xml_.hasError();
}

bool TreeReader::readRect(QRect& rect)
{
    int x = 0;
    int y = 0;
    QSize size(0, 0);
    while (xml_.readNextStartElement()) {
        if (xml_.name() == u"x")
            x = readNumber();
        else if (xml_.name() == u"y")
            y = readNumber();
        else if (xml_.name() == u"width")
            size.setWidth(readNumber());
        else if (xml_.name() == u"height")
            size.setHeight(readNumber());
        else
            return false;
    }
    rect = QRect(QPoint(x, y), size);
    return !xml_.hasError();
}

bool TreeReader::readSizePolicy(QSizePolicy& policy)
{
    if (!hasOnlyAttributes({ u"hsizetype", u"vsizetype" }))
        return false;
    const QMetaEnum types = QMetaEnum::fromType<QSizePolicy::Policy>();
    std::optional<int> horizontal;
    std::optional<int> vertical;
    for (const QXmlStreamAttribute& attribute : xml_.attributes()) {
        bool ok = false;
        const int type = types.keyToValue(attribute.value().toLatin1(), &ok);
        if (!ok)
            return false;
        (attribute.name() == u"hsizetype" ? horizontal : vertical) = type;
    }
    int horizontalStretch = 0;
    int verticalStretch = 0;
    while (xml_.readNextStartElement()) {
        if (xml_.name() == u"hsizetype")
            horizontal = readNumber();
        else if (xml_.name() == u"vsizetype")
            vertical = readNumber();
        else if (xml_.name() == u"horstretch")
            horizontalStretch = readNumber();
        else if (xml_.name() == u"verstretch")
            verticalStretch = readNumber();
        else
            return false;
    }
    policy.setHorizontalStretch(horizontalStretch);
    policy.setVerticalStretch(verticalStretch);
    if (horizontal)
        policy.setHorizontalPolicy(QSizePolicy::Policy(*horizontal));
    if (vertical)
        policy.setVerticalPolicy(QSizePolicy::Policy(*vertical));
    return !xml_.hasError();
}

bool TreeReader::readFont(QFont& font)
{
    QString family;
    int pointSize = 0;
    std::optional<bool> italic;
    std::optional<bool> bold;
    std::optional<bool> underline;
    std::optional<bool> strikeOut;
    std::optional<bool> kerning;
    while (xml_.readNextStartElement()) {
        const QStringView name = xml_.name();
        if (name == u"family")
            family = xml_.readElementText();
        else if (name == u"pointsize")
            pointSize = readNumber();
        else if (name == u"italic")
            italic = xml_.readElementText() == u"true";
        else if (name == u"bold")
            bold = xml_.readElementText() == u"true";
        else if (name == u"underline")
            underline = xml_.readElementText() == u"true";
        else if (name == u"strikeout")
            strikeOut = xml_.readElementText() == u"true";
        else if (name == u"kerning")
            kerning = xml_.readElementText() == u"true";
        else
            return false;
    }
    if (!family.isEmpty())
        font.setFamily(family);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    if (italic)
        font.setItalic(*italic);
    if (bold)
        font.setBold(*bold);
    if (underline)
        font.setUnderline(*underline);
    if (strikeOut)
        font.setStrikeOut(*strikeOut);
    if (kerning)
        font.setKerning(*kerning);
    return !xml_.hasError();
}

bool TreeReader::readCustomWidgets()
{
    while (xml_.readNextStartElement()) {
        if (xml_.name() != u"customwidget")
            return false;
        // Containers and pages added by a method of their own are QUiLoader's to fill.
        while (xml_.readNextStartElement()) {
            const QStringView name = xml_.name();
            if (name == u"class" || name == u"extends" || name == u"header")
                xml_.skipCurrentElement();
            else
                return false;
        }
    }
    return !xml_.hasError();
}

// MARK: - Building

// Classes QUiLoader treats as containers of the widgets under them, or fills from parts of a
// layout not read here.
bool needsQtLoader(const QMetaObject* meta)
{
    static QHash<const QMetaObject*, bool> verdicts;
    const auto known = verdicts.constFind(meta);
    if (known != verdicts.constEnd())
        return *known;
    static const QMetaObject* const kSpecial[] = {
        &QMainWindow::staticMetaObject, &QTabWidget::staticMetaObject,   &QToolBox::staticMetaObject,
        &QStackedWidget::staticMetaObject, &QSplitter::staticMetaObject, &QMdiArea::staticMetaObject,
        &QDockWidget::staticMetaObject, &QScrollArea::staticMetaObject,  &QDialog::staticMetaObject,
        &QAbstractItemView::staticMetaObject, &QComboBox::staticMetaObject,
    };
    const bool special = std::any_of(std::begin(kSpecial), std::end(kSpecial),
                                     [meta](const QMetaObject* other) { return meta->inherits(other); });
    verdicts.insert(meta, special);
    return special;
}

// QUiLoader adopts a widget into a layout before the layout gets its item; the call is protected.
struct LayoutAdoption : QLayout {
    static void adopt(QLayout& layout, QWidget* widget) { (layout.*(&LayoutAdoption::addChildWidget))(widget); }
};

// As QUiLoader reads a box's "stretch": one factor per item in order, 0 for the rest.
void setStretches(QBoxLayout& box, const QString& stretch)
{
    const QList<QStringView> factors = QStringView(stretch).split(u',');
    for (int i = 0; i < box.count(); ++i)
        box.setStretch(i, i < factors.size() ? factors.at(i).toInt() : 0);
}

struct Building {
    const LayoutTemplate::WidgetFactory& make;
    const QByteArray& uiClass;
    QHash<QString, QAction*> actions;
    std::unique_ptr<QWidget> root;
};

const std::vector<ResolvedProperty>* resolve(const PropertyList& list, const QMetaObject* meta)
{
    if (list.resolvedFor == meta)
        return &list.resolved;
    std::vector<ResolvedProperty> resolved;
    resolved.reserve(list.specs.size());
    for (const PropertySpec& spec : list.specs) {
        const int index = meta->indexOfProperty(spec.name.constData());
        QVariant value = spec.value;
        if (spec.kind == ValueKind::text && index >= 0 && meta->property(index).metaType().id() == QMetaType::QKeySequence)
            return nullptr;
        if (spec.kind == ValueKind::enumeration || spec.kind == ValueKind::flags) {
            const QMetaEnum enumerator = index >= 0 ? meta->property(index).enumerator() : QMetaEnum();
            const bool flags = spec.kind == ValueKind::flags;
            if (!enumerator.isValid() || (flags && !enumerator.isFlag()))
                return nullptr;
            bool ok = false;
            const int number = flags ? enumerator.keysToValue(spec.keys.constData(), &ok)
                                     : enumerator.keyToValue(spec.keys.constData(), &ok);
            if (!ok)
                return nullptr;
            value = QVariant(number);
        }
        resolved.push_back({ index, std::move(value) });
    }
    list.resolvedFor = meta;
    list.resolved = std::move(resolved);
    return &list.resolved;
}

bool applyProperties(QObject& object, const PropertyList& list, const Building& building)
{
    if (list.specs.empty())
        return true;
    const QMetaObject* meta = object.metaObject();
    const std::vector<ResolvedProperty>* resolved = resolve(list, meta);
    if (!resolved)
        return false;
    const bool isRoot = object.isWidgetType() && !object.parent();
    for (size_t i = 0; i < list.specs.size(); ++i) {
        const PropertySpec& spec = list.specs[i];
        const ResolvedProperty& property = (*resolved)[i];
        // The root keeps its place; only its size comes from the layout.
        if (isRoot && spec.name == "geometry")
            static_cast<QWidget&>(object).resize(qvariant_cast<QRect>(property.value).size());
        else if (property.index >= 0)
            meta->property(property.index).write(&object, property.value);
        else
            object.setProperty(spec.name.constData(), property.value);
    }
    // Texts go through the application's translations as they do in QUiLoader.
    for (const PropertySpec& spec : list.specs) {
        if (spec.kind != ValueKind::text || !spec.translatable || (spec.source.isEmpty() && spec.comment.isEmpty()))
            continue;
        const QString text = QCoreApplication::translate(building.uiClass.constData(), spec.source.constData(),
                                                         spec.comment.constData());
        if (!text.isEmpty() && text != spec.value.toString())
            object.setProperty(spec.name.constData(), text);
    }
    return true;
}

bool buildLayout(const LayoutSpec& spec, QWidget& owner, bool ownerIsPlain, Building& building);

// The widget and everything under it in the order QUiLoader makes them; none when QUiLoader
// must make this layout.
QWidget* buildWidget(const WidgetSpec& spec, QWidget* parent, Building& building)
{
    QWidget* widget = building.make(spec.className, parent, spec.name);
    if (!widget)
        return nullptr;
    if (!parent)
        building.root.reset(widget);
    if (needsQtLoader(widget->metaObject()) || !applyProperties(*widget, spec.properties, building))
        return nullptr;
    for (const ActionSpec& actionSpec : spec.actions) {
        auto* action = new QAction(widget);
        action->setObjectName(actionSpec.name);
        building.actions.insert(actionSpec.name, action);
        if (!applyProperties(*action, actionSpec.properties, building))
            return nullptr;
    }
    // A plain widget inside another only groups what its layout holds, so its layout has no
    // margins of its own unless the layout gives them.
    const bool plain = parent && spec.className == u"QWidget";
    if (spec.layout && !buildLayout(*spec.layout, *widget, plain, building))
        return nullptr;
    for (const QString& name : spec.addedActions) {
        QAction* action = building.actions.value(name);
        if (!action)
            return nullptr;
        widget->addAction(action);
    }
    return widget;
}

bool buildLayout(const LayoutSpec& spec, QWidget& owner, bool ownerIsPlain, Building& building)
{
    // A widget that made a layout of its own would get this one inside it.
    if (owner.layout())
        return false;
    QLayout* layout = nullptr;
    QBoxLayout* box = nullptr;
    QGridLayout* grid = nullptr;
    switch (spec.layoutClass) {
    case LayoutClass::vertical:
        layout = box = new QVBoxLayout(&owner);
        break;
    case LayoutClass::horizontal:
        layout = box = new QHBoxLayout(&owner);
        break;
    case LayoutClass::grid:
        layout = grid = new QGridLayout(&owner);
        break;
    }
    layout->setObjectName(spec.name);
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    layout->getContentsMargins(&left, &top, &right, &bottom);
    layout->setContentsMargins(spec.leftMargin.value_or(left), spec.topMargin.value_or(top),
                               spec.rightMargin.value_or(right), spec.bottomMargin.value_or(bottom));
    if (spec.spacing) {
        layout->setSpacing(*spec.spacing);
    } else if (grid) {
        if (spec.horizontalSpacing)
            grid->setHorizontalSpacing(*spec.horizontalSpacing);
        if (spec.verticalSpacing)
            grid->setVerticalSpacing(*spec.verticalSpacing);
    }
    if (!applyProperties(*layout, spec.properties, building))
        return false;

    for (const ItemSpec& itemSpec : spec.items) {
        QLayoutItem* item = nullptr;
        if (itemSpec.widget) {
            QWidget* widget = buildWidget(*itemSpec.widget, &owner, building);
            if (!widget)
                return false;
            item = new QWidgetItemV2(widget);
            item->setAlignment(itemSpec.alignment);
            LayoutAdoption::adopt(*layout, widget);
        } else if (itemSpec.verticalSpacer) {
            item = new QSpacerItem(itemSpec.spacerSize.width(), itemSpec.spacerSize.height(), QSizePolicy::Minimum,
                                   itemSpec.spacerType);
        } else {
            item = new QSpacerItem(itemSpec.spacerSize.width(), itemSpec.spacerSize.height(), itemSpec.spacerType,
                                   QSizePolicy::Minimum);
        }
        if (grid)
            grid->addItem(item, itemSpec.row, itemSpec.column, itemSpec.rowSpan, itemSpec.columnSpan, item->alignment());
        else
            layout->addItem(item);
    }
    if (box && !spec.stretch.isEmpty())
        setStretches(*box, spec.stretch);
    if (ownerIsPlain)
        layout->setContentsMargins(spec.leftMargin.value_or(0), spec.topMargin.value_or(0), spec.rightMargin.value_or(0),
                                   spec.bottomMargin.value_or(0));
    return true;
}

} // namespace

struct LayoutTemplate::Tree {
    QByteArray uiClass;
    layout_template::WidgetSpec root;
};

LayoutTemplate::LayoutTemplate(QByteArray layout)
    : layout_(std::move(layout))
    , extends_(declaredExtends(layout_))
{
    auto tree = std::make_unique<Tree>();
    if (TreeReader(layout_).read(tree->root, tree->uiClass)) {
        tree_ = std::move(tree);
        buildable_ = true;
    }
}

LayoutTemplate::~LayoutTemplate() = default;

bool LayoutTemplate::isBuildable() const
{
    return buildable_;
}

std::unique_ptr<QWidget> LayoutTemplate::instantiate(const WidgetFactory& make) const
{
    if (!buildable_)
        return nullptr;
    Building building { make, tree_->uiClass, {}, nullptr };
    if (!buildWidget(tree_->root, nullptr, building)) {
        // Whatever was made goes; QUiLoader builds this layout from now on.
        buildable_ = false;
        return nullptr;
    }
    return std::move(building.root);
}

} // namespace vimble
