/*
 * Parses a Qt Designer layout with QXmlStreamReader into the layout_spec tree of widgets, layouts,
 * items and properties, and refuses the whole layout rather than approximate any part it does not
 * know. TreeReader walks the XML recursively: read takes the ui element, then readWidget and
 * readLayout call each other through readItem, and each reader method stops on the end tag of its
 * own element. All methods share one stream reader and expect it to sit on the start tag of the
 * element they read. The first unknown element, attribute or value returns false, and that false
 * passes up every caller until LayoutReader::read returns no document. declaredExtends is a
 * separate, lenient pass that collects custom class and base pairs from any layout.
 */
#include "Platform/Ui/LayoutReader.h"

#include <QFont>
#include <QMetaEnum>
#include <QRect>
#include <QVersionNumber>
#include <QXmlStreamReader>

#include <algorithm>

namespace vimble {

// Inside the namespace of what it reads, so that its names stay out of other sources of the batch.
namespace layout_spec {
namespace {

// Layouts write enumeration keys with their scope ("Qt::Vertical").
QByteArray withoutScope(QStringView key)
{
    // Takes the text after the last ':' or, failing that, the last '.'; with neither, at stays -1
    // and mid(0) keeps the whole key. For "Qt::Vertical" the last ':' is at 3, so mid(4) gives
    // "Vertical".
    qsizetype at = key.lastIndexOf(u':');
    if (at == -1)
        at = key.lastIndexOf(u'.');
    return key.mid(at + 1).toUtf8();
}

// The item alignments QUiLoader knows; it passes over any other word.
Qt::Alignment alignmentOf(QStringView text)
{
    // Words must match exactly, "Qt::" included.
    static const std::pair<const char16_t*, Qt::AlignmentFlag> kWords[] = {
        { u"Qt::AlignLeft", Qt::AlignLeft },     { u"Qt::AlignRight", Qt::AlignRight },
        { u"Qt::AlignHCenter", Qt::AlignHCenter }, { u"Qt::AlignJustify", Qt::AlignJustify },
        { u"Qt::AlignTop", Qt::AlignTop },       { u"Qt::AlignBottom", Qt::AlignBottom },
        { u"Qt::AlignVCenter", Qt::AlignVCenter },
    };
    Qt::Alignment alignment;
    if (text.isEmpty())
        return alignment;
    // Each piece between '|' is compared whole, so "Qt::AlignLeft|Qt::AlignTop" gives
    // AlignLeft|AlignTop, while a piece with spaces around it matches nothing and drops out.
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

    bool read(Widget& root, QByteArray& uiClass);

private:
    bool hasOnlyAttributes(std::initializer_list<QStringView> names) const;
    bool readWidget(Widget& widget);
    bool readAction(Action& action);
    bool readAddedAction(Widget& widget);
    bool readLayout(Layout& layout);
    bool readItem(Item& item);
    bool readSpacer(Item& item);
    bool readProperty(Property& property);
    bool readText(Property& property);
    bool readSize(QSize& size);
    bool readRect(QRect& rect);
    bool readSizePolicy(QSizePolicy& policy);
    bool readFont(QFont& font);
    bool readCustomWidgets();
    /// Passes over an element that holds nothing; false when it holds more.
    bool readNothing();
    // toInt without a check, so text that is not a number reads as 0.
    int readNumber() { return xml_.readElementText().toInt(); }

    // One cursor for all methods; each method takes it on its element's start tag and leaves it on
    // that element's end tag when it succeeds.
    QXmlStreamReader xml_;
};

bool TreeReader::hasOnlyAttributes(std::initializer_list<QStringView> names) const
{
    // Only restricts: an attribute outside `names` fails, but a missing one is fine.
    for (const QXmlStreamAttribute& attribute : xml_.attributes()) {
        if (std::find(names.begin(), names.end(), attribute.name()) == names.end())
            return false;
    }
    return true;
}

bool TreeReader::read(Widget& root, QByteArray& uiClass)
{
    // The document must open with ui, carrying no attribute but version.
    if (!xml_.readNextStartElement() || xml_.name() != u"ui" || !hasOnlyAttributes({ u"version" }))
        return false;
    const QStringView version = xml_.attributes().value(QLatin1StringView("version"));
    // A missing version passes; one below 4, such as "3.3", refuses the layout.
    if (!version.isEmpty() && QVersionNumber::fromString(version) < QVersionNumber(4))
        return false;
    // Exactly one top-level widget: a second fails here, none fails at the end.
    bool hasWidget = false;
    while (xml_.readNextStartElement()) {
        const QStringView name = xml_.name();
        if (name == u"class") {
            // The text becomes the translation context when the template builds; a later class
            // element overwrites an earlier one.
            uiClass = xml_.readElementText().toUtf8();
        } else if (name == u"widget") {
            if (hasWidget || !readWidget(root))
                return false;
            hasWidget = true;
        } else if (name == u"customwidgets") {
            if (!readCustomWidgets())
                return false;
        } else if (name == u"resources" || name == u"connections") {
            // Accepted only when empty and without attributes.
            if (!xml_.attributes().isEmpty() || !readNothing())
                return false;
        } else {
            return false;
        }
    }
    // Malformed XML also makes readNextStartElement return false, ending the loop like a normal
    // end tag, so the error must be checked.
    return hasWidget && !xml_.hasError();
}

bool TreeReader::readNothing()
{
    // readNextStartElement passes over text, so only a child element or a parse error makes this
    // false.
    return !xml_.readNextStartElement() && !xml_.hasError();
}

bool TreeReader::readWidget(Widget& widget)
{
    if (!hasOnlyAttributes({ u"class", u"name" }))
        return false;
    // A missing attribute reads as an empty string; an empty class is refused below.
    widget.className = xml_.attributes().value(QLatin1StringView("class")).toString();
    widget.name = xml_.attributes().value(QLatin1StringView("name")).toString();
    // A "Line" is a QFrame with properties of its own.
    if (widget.className.isEmpty() || widget.className == u"Line")
        return false;
    while (xml_.readNextStartElement()) {
        const QStringView name = xml_.name();
        if (name == u"property") {
            Property property;
            // A buddy names a widget that may not exist yet.
            if (!readProperty(property) || property.name == "buddy")
                return false;
            widget.properties.specs.push_back(std::move(property));
        } else if (name == u"layout") {
            // A second layout for the same widget refuses the layout.
            if (widget.layout)
                return false;
            widget.layout = std::make_unique<Layout>();
            if (!readLayout(*widget.layout))
                return false;
        } else if (name == u"action") {
            // Appended first so readAction fills the entry in place; on failure the partial entry
            // stays, but the whole document is dropped.
            widget.actions.emplace_back();
            if (!readAction(widget.actions.back()))
                return false;
        } else if (name == u"addaction") {
            // Only the name is kept; LayoutTemplate looks it up among the actions built so far.
            if (!readAddedAction(widget))
                return false;
        } else {
            return false;
        }
    }
    return !xml_.hasError();
}

bool TreeReader::readAction(Action& action)
{
    if (!hasOnlyAttributes({ u"name" }))
        return false;
    action.name = xml_.attributes().value(QLatin1StringView("name")).toString();
    while (xml_.readNextStartElement()) {
        Property property;
        // An action holds nothing but properties.
        if (xml_.name() != u"property" || !readProperty(property))
            return false;
        action.properties.specs.push_back(std::move(property));
    }
    return !xml_.hasError();
}

bool TreeReader::readAddedAction(Widget& widget)
{
    if (!hasOnlyAttributes({ u"name" }))
        return false;
    const QString name = xml_.attributes().value(QLatin1StringView("name")).toString();
    // The separator pseudo-action is refused, and the element must hold no child.
    if (name == u"separator" || !readNothing())
        return false;
    widget.addedActions.append(name);
    return true;
}

bool TreeReader::readLayout(Layout& layout)
{
    if (!hasOnlyAttributes({ u"class", u"name", u"stretch" }))
        return false;
    const QStringView layoutClass = xml_.attributes().value(QLatin1StringView("class"));
    // Only the three box and grid classes; any other layout class refuses the layout.
    if (layoutClass == u"QVBoxLayout")
        layout.kind = LayoutKind::vertical;
    else if (layoutClass == u"QHBoxLayout")
        layout.kind = LayoutKind::horizontal;
    else if (layoutClass == u"QGridLayout")
        layout.kind = LayoutKind::grid;
    else
        return false;
    layout.name = xml_.attributes().value(QLatin1StringView("name")).toString();
    // Kept as text, checked here, and applied by setStretches when the template builds.
    layout.stretch = xml_.attributes().value(QLatin1StringView("stretch")).toString();
    // QUiLoader warns about factors that are not numbers of 0 or more.
    if (!layout.stretch.isEmpty()) {
        for (QStringView factor : QStringView(layout.stretch).split(u',')) {
            bool ok = false;
            // toInt must run before ok is read, which the left-to-right || ensures. "2,,1" has an
            // empty factor that fails to parse, and "-1" is below 0; either refuses the layout.
            if (factor.toInt(&ok) < 0 || !ok)
                return false;
        }
    }
    // Items and properties may come in any order.
    while (xml_.readNextStartElement()) {
        if (xml_.name() == u"item") {
            layout.items.emplace_back();
            if (!readItem(layout.items.back()))
                return false;
            continue;
        }
        Property property;
        if (xml_.name() != u"property" || !readProperty(property))
            return false;
        // The numbers a layout is made with before its properties are set.
        static const std::pair<const char*, std::optional<int> Layout::*> kNumbers[] = {
            { "leftMargin", &Layout::leftMargin },   { "topMargin", &Layout::topMargin },
            { "rightMargin", &Layout::rightMargin }, { "bottomMargin", &Layout::bottomMargin },
            { "spacing", &Layout::spacing },         { "horizontalSpacing", &Layout::horizontalSpacing },
            { "verticalSpacing", &Layout::verticalSpacing },
        };
        // The single "margin" property is refused.
        if (property.name == "margin")
            return false;
        std::optional<int>* number = nullptr;
        // Points `number` at the matching optional field of this layout, if any.
        for (const auto& [name, member] : kNumbers) {
            if (property.name == name)
                number = &(layout.*member);
        }
        if (number) {
            // A margin or spacing must be a plain number element; a double or an enumeration
            // refuses the layout.
            if (property.kind != ValueKind::plain || property.value.metaType().id() != QMetaType::Int)
                return false;
            *number = property.value.toInt();
        }
        // Known numbers stay in the list as well, so they are also written as properties after the
        // layout is made with them.
        layout.properties.specs.push_back(std::move(property));
    }
    return !xml_.hasError();
}

bool TreeReader::readItem(Item& item)
{
    if (!hasOnlyAttributes({ u"row", u"column", u"rowspan", u"colspan", u"alignment" }))
        return false;
    const QXmlStreamAttributes attributes = xml_.attributes();
    // A missing row or column reads as 0; spans stay 1 unless given.
    item.row = attributes.value(QLatin1StringView("row")).toInt();
    item.column = attributes.value(QLatin1StringView("column")).toInt();
    if (attributes.hasAttribute(QLatin1StringView("rowspan")))
        item.rowSpan = attributes.value(QLatin1StringView("rowspan")).toInt();
    if (attributes.hasAttribute(QLatin1StringView("colspan")))
        item.columnSpan = attributes.value(QLatin1StringView("colspan")).toInt();
    item.alignment = alignmentOf(attributes.value(QLatin1StringView("alignment")));
    // An item holds exactly one of a widget, a layout or a spacer; a second child fails here, and
    // an empty item fails at the end.
    bool hasContent = false;
    while (xml_.readNextStartElement()) {
        if (hasContent)
            return false;
        hasContent = true;
        if (xml_.name() == u"widget") {
            item.widget = std::make_unique<Widget>();
            if (!readWidget(*item.widget))
                return false;
        } else if (xml_.name() == u"layout") {
            item.layout = std::make_unique<Layout>();
            if (!readLayout(*item.layout))
                return false;
        } else if (xml_.name() != u"spacer" || !readSpacer(item)) {
            return false;
        }
    }
    return hasContent && !xml_.hasError();
}

bool TreeReader::readSpacer(Item& item)
{
    if (!hasOnlyAttributes({ u"name" }))
        return false;
    while (xml_.readNextStartElement()) {
        Property property;
        if (xml_.name() != u"property" || !readProperty(property))
            return false;
        // Each spacer property must be one of three, with the expected kind and a known key;
        // otherwise ok stays false.
        bool ok = false;
        if (property.name == "sizeHint" && property.value.metaType().id() == QMetaType::QSize) {
            item.spacerSize = property.value.toSize();
            ok = true;
        } else if (property.name == "sizeType" && property.kind == ValueKind::enumeration) {
            item.spacerType = QSizePolicy::Policy(QMetaEnum::fromType<QSizePolicy::Policy>().keyToValue(property.keys, &ok));
        } else if (property.name == "orientation" && property.kind == ValueKind::enumeration) {
            // The key has lost its scope in readProperty, so "Qt::Vertical" arrives as "Vertical";
            // a spacer with no orientation stays horizontal.
            item.verticalSpacer = QMetaEnum::fromType<Qt::Orientation>().keyToValue(property.keys, &ok) == Qt::Vertical;
        }
        if (!ok)
            return false;
    }
    return !xml_.hasError();
}

bool TreeReader::readProperty(Property& property)
{
    if (!hasOnlyAttributes({ u"name", u"stdset" }))
        return false;
    // Stored as UTF-8 bytes, the form meta-property lookup takes.
    property.name = xml_.attributes().value(QLatin1StringView("name")).toUtf8();
    // Exactly one value element: a second fails here, none fails at the end.
    bool hasValue = false;
    while (xml_.readNextStartElement()) {
        if (hasValue)
            return false;
        hasValue = true;
        const QStringView kind = xml_.name();
        // A string checks its own attributes, so it is handled before the rule below.
        if (kind == u"string") {
            if (!readText(property))
                return false;
            continue;
        }
        // Other kinds take no attributes, except a size policy, whose attributes readSizePolicy
        // checks.
        if (!xml_.attributes().isEmpty() && kind != u"sizepolicy")
            return false;
        if (kind == u"bool") {
            // Only the exact text "true" is true.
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
            // Kept as written for keysToValue when the template builds.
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

bool TreeReader::readText(Property& property)
{
    if (!hasOnlyAttributes({ u"notr", u"comment", u"extracomment", u"id" }))
        return false;
    const QStringView notr = xml_.attributes().value(QLatin1StringView("notr"));
    property.kind = ValueKind::text;
    // Translatable unless notr is "true" or "yes"; with no notr the text is translatable.
    property.translatable = notr != u"true" && notr != u"yes";
    property.comment = xml_.attributes().value(QLatin1StringView("comment")).toUtf8();
    // As QUiLoader reads a text: pieces of nothing but white space drop out.
    QString text;
    // Reads token by token instead of readElementText, to drop character pieces that are only
    // white space; a piece such as "  a  " is not, so it is kept whole. A parse error ends the
    // loop and the method returns false.
    while (!xml_.hasError()) {
        const QXmlStreamReader::TokenType token = xml_.readNext();
        // Markup inside a string refuses the layout.
        if (token == QXmlStreamReader::StartElement)
            return false;
        if (token == QXmlStreamReader::EndElement)
            break;
        if (token == QXmlStreamReader::Characters && !xml_.isWhitespace())
            text.append(xml_.text());
    }
    property.value = QVariant(text);
    // The same text, as the key translations look up.
    property.source = text.toUtf8();
    return !xml_.hasError();
}

bool TreeReader::readSize(QSize& size)
{
    // Width or height not given keep the caller's value; readProperty passes QSize(), so a size
    // with only a width gets a height of -1.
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
    // Unlike readSize, a field not given here is 0.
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
    // Attributes give the types as key names such as "Expanding"; an unknown key fails. Only
    // hsizetype or vsizetype can reach here, hence the two-way choice.
    for (const QXmlStreamAttribute& attribute : xml_.attributes()) {
        bool ok = false;
        const int type = types.keyToValue(attribute.value().toLatin1(), &ok);
        if (!ok)
            return false;
        (attribute.name() == u"hsizetype" ? horizontal : vertical) = type;
    }
    int horizontalStretch = 0;
    int verticalStretch = 0;
    // Child elements give the types as numbers and override the attributes; stretches not given
    // are 0.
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
    // A direction with no type keeps the policy QSizePolicy was constructed with, Fixed.
    if (horizontal)
        policy.setHorizontalPolicy(QSizePolicy::Policy(*horizontal));
    if (vertical)
        policy.setVerticalPolicy(QSizePolicy::Policy(*vertical));
    return !xml_.hasError();
}

bool TreeReader::readFont(QFont& font)
{
    QString family;
    // A size of 0 or less, including none, leaves the font's size alone; only flags that appear
    // change the font, and only the exact "true" sets one.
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
            // Their contents are passed over here; declaredExtends reads class and extends on its
            // own.
            if (name == u"class" || name == u"extends" || name == u"header")
                xml_.skipCurrentElement();
            else
                return false;
        }
    }
    return !xml_.hasError();
}

} // namespace
} // namespace layout_spec

std::unique_ptr<const layout_spec::Document> LayoutReader::read(const QByteArray& layout)
{
    // Made first so the reader fills the tree in place; any false drops it and returns none.
    auto document = std::make_unique<layout_spec::Document>();
    if (!layout_spec::TreeReader(layout).read(document->root, document->uiClass))
        return nullptr;
    return document;
}

QHash<QString, QString> LayoutReader::declaredExtends(const QByteArray& layout)
{
    QHash<QString, QString> extends;
    // No checks on structure; a parse error makes atEnd true, ending the scan with what it has
    // found.
    QXmlStreamReader xml(layout);
    bool inCustomWidget = false;
    QString className;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"customwidget") {
            inCustomWidget = false;
        } else if (xml.isStartElement() && xml.name() == u"customwidget") {
            inCustomWidget = true;
            // Reset for each custom widget, so an extends counts only after a class in the same
            // block.
            className.clear();
        } else if (inCustomWidget && xml.isStartElement() && xml.name() == u"class") {
            className = xml.readElementText();
        } else if (inCustomWidget && xml.isStartElement() && xml.name() == u"extends" && !className.isEmpty()) {
            // A class declared twice keeps the base given last.
            extends.insert(className, xml.readElementText());
        }
    }
    return extends;
}

} // namespace vimble
