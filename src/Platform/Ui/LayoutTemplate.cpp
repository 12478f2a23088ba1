#include "Platform/Ui/LayoutTemplate.h"

#include "Platform/Ui/LayoutReader.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDockWidget>
#include <QGridLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QScrollArea>
#include <QSpacerItem>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBox>

#include <algorithm>

namespace vimble {

namespace layout_spec {
namespace {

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

// One build: the actions made so far, by name, and the root, which takes everything under it
// along when the build gives up.
struct Building {
    const LayoutTemplate::WidgetFactory& make;
    const QByteArray& uiClass;
    QHash<QString, QAction*> actions;
    std::unique_ptr<QWidget> root;
};

// What `list` writes on an object of class `meta`; none for a value that only QUiLoader knows
// how to take (a key sequence, an enumeration key the class does not have).
const std::vector<ResolvedProperty>* resolve(const Properties& list, const QMetaObject* meta)
{
    if (list.resolvedFor == meta)
        return &list.resolved;
    std::vector<ResolvedProperty> resolved;
    resolved.reserve(list.specs.size());
    for (const Property& spec : list.specs) {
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

bool applyProperties(QObject& object, const Properties& list, const Building& building)
{
    if (list.specs.empty())
        return true;
    const QMetaObject* meta = object.metaObject();
    const std::vector<ResolvedProperty>* resolved = resolve(list, meta);
    if (!resolved)
        return false;
    const bool isRoot = object.isWidgetType() && !object.parent();
    for (size_t i = 0; i < list.specs.size(); ++i) {
        const Property& spec = list.specs[i];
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
    for (const Property& spec : list.specs) {
        if (spec.kind != ValueKind::text || !spec.translatable || (spec.source.isEmpty() && spec.comment.isEmpty()))
            continue;
        const QString text = QCoreApplication::translate(building.uiClass.constData(), spec.source.constData(),
                                                         spec.comment.constData());
        if (!text.isEmpty() && text != spec.value.toString())
            object.setProperty(spec.name.constData(), text);
    }
    return true;
}

QLayout* buildLayout(const Layout& spec, QWidget& owner, bool nested, bool ownerIsPlain, Building& building);

// The widget and everything under it in the order QUiLoader makes them; none when QUiLoader
// must make this layout.
QWidget* buildWidget(const Widget& spec, QWidget* parent, Building& building)
{
    QWidget* widget = building.make(spec.className, parent, spec.name);
    if (!widget)
        return nullptr;
    if (!parent)
        building.root.reset(widget);
    if (needsQtLoader(widget->metaObject()) || !applyProperties(*widget, spec.properties, building))
        return nullptr;
    for (const Action& actionSpec : spec.actions) {
        auto* action = new QAction(widget);
        action->setObjectName(actionSpec.name);
        building.actions.insert(actionSpec.name, action);
        if (!applyProperties(*action, actionSpec.properties, building))
            return nullptr;
    }
    // A plain widget inside another only groups what its layout holds, so its layout has no
    // margins of its own unless the layout gives them.
    const bool plain = parent && spec.className == u"QWidget";
    if (spec.layout && !buildLayout(*spec.layout, *widget, false, plain, building))
        return nullptr;
    for (const QString& name : spec.addedActions) {
        QAction* action = building.actions.value(name);
        if (!action)
            return nullptr;
        widget->addAction(action);
    }
    return widget;
}

// The layout of `owner`, or with `nested` one inside it, which the caller adds to its own layout;
// widgets under either belong to `owner`.
QLayout* buildLayout(const Layout& spec, QWidget& owner, bool nested, bool ownerIsPlain, Building& building)
{
    // A widget that made a layout of its own would get this one inside it.
    if (!nested && owner.layout())
        return nullptr;
    QWidget* const installOn = nested ? nullptr : &owner;
    QLayout* layout = nullptr;
    QBoxLayout* box = nullptr;
    QGridLayout* grid = nullptr;
    switch (spec.kind) {
    case LayoutKind::vertical:
        layout = box = new QVBoxLayout(installOn);
        break;
    case LayoutKind::horizontal:
        layout = box = new QHBoxLayout(installOn);
        break;
    case LayoutKind::grid:
        layout = grid = new QGridLayout(installOn);
        break;
    }
    // Until it is added, a nested layout belongs to no one.
    std::unique_ptr<QLayout> unadded(nested ? layout : nullptr);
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
        return nullptr;

    for (const Item& itemSpec : spec.items) {
        QLayoutItem* item = nullptr;
        if (itemSpec.layout) {
            QLayout* inner = buildLayout(*itemSpec.layout, owner, true, false, building);
            if (!inner)
                return nullptr;
            // QUiLoader places a layout without the item's alignment.
            if (grid)
                grid->addLayout(inner, itemSpec.row, itemSpec.column, itemSpec.rowSpan, itemSpec.columnSpan);
            else
                box->addLayout(inner);
            continue;
        }
        if (itemSpec.widget) {
            QWidget* widget = buildWidget(*itemSpec.widget, &owner, building);
            if (!widget)
                return nullptr;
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
    unadded.release();
    return layout;
}

} // namespace
} // namespace layout_spec

LayoutTemplate::LayoutTemplate(QByteArray layout)
    : layout_(std::move(layout))
    , extends_(LayoutReader::declaredExtends(layout_))
    , document_(LayoutReader::read(layout_))
    , buildable_(document_ != nullptr)
{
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
    layout_spec::Building building { make, document_->uiClass, {}, nullptr };
    if (!layout_spec::buildWidget(document_->root, nullptr, building)) {
        // Whatever was made goes; QUiLoader builds this layout from now on.
        buildable_ = false;
        return nullptr;
    }
    return std::move(building.root);
}

} // namespace vimble
