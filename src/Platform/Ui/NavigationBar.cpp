/*
 * Builds the bar as a column: a fixed-height stack with one pane per navigation item, a
 * large-title label and a one-pixel separator. setItems keeps the panes of items still listed,
 * removes the others, adds panes for new items, refreshes every pane and brings the top item's
 * pane forward. Each pane holds a back button and left items, a centred title or title view, and
 * right items; syncSide reuses the widgets of bar items that stay. Custom views and title views
 * belong to their items, so a removed pane unparents them, while buttons the bar made are deleted
 * with it.
 */
#include "Platform/Ui/NavigationBar.h"

#include "Platform/Imaging/TemplateImage.h"
#include "Platform/Ui/BarButton.h"
#include "Platform/Ui/BarItem.h"
#include "Platform/Ui/InterfaceStyle.h"
#include "Platform/Ui/Label.h"
#include "Platform/Ui/NavigationItem.h"
#include "Platform/Ui/ViewAlpha.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vimble {

namespace {

// The fixed height of the row of panes; the large title and the separator add to the bar's height
// below it.
constexpr int barHeight = 44;
constexpr int sideMargin = 8;
constexpr int itemSpacing = 8;
constexpr int titlePixelSize = 17;
constexpr int largeTitlePixelSize = 30;
// Opacity given to a disabled button or custom view, on top of disabling it.
constexpr qreal disabledAlpha = 0.5;

// A default font sized in pixels rather than points, with the given weight.
QFont pixelFont(int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// Buttons read '&' as a shortcut marker; titles are shown as written.
QString buttonText(const QString& text)
{
    // The copy is changed in place; e.g. "Save & Quit" becomes "Save && Quit", which the button
    // shows with one ampersand.
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void setTextColor(QWidget& widget, const QColor& color)
{
    // All three text roles are set so one call serves both buttons, which draw with ButtonText,
    // and labels, which draw with WindowText.
    QPalette palette = widget.palette();
    for (auto role : { QPalette::ButtonText, QPalette::WindowText, QPalette::Text })
        palette.setColor(role, color);
    widget.setPalette(palette);
}

// Fills in a bar button from an item's title, image, colour and font; `name` becomes the
// accessible name only when the title is blank.
void styleButton(QToolButton& button, const QString& title, const QIcon& icon, const QColor& color, const QFont& font,
                 const QString& name = {})
{
    button.setText(buttonText(title));
    // An icon alone tells a screen reader nothing.
    button.setAccessibleName(title.trimmed().isEmpty() ? name : title);
    // Bar images are templates: they take the item's colour, or the bar's, like its title.
    button.setIcon(icon.isNull() ? icon : TemplateImage::tinted(icon, color));
    // The style follows what is present: icon and title side by side, icon alone, or text alone,
    // which is also the case when both are empty.
    const bool hasTitle = !title.isEmpty();
    const bool hasIcon = !icon.isNull();
    button.setToolButtonStyle(hasIcon && hasTitle ? Qt::ToolButtonTextBesideIcon
            : hasIcon                             ? Qt::ToolButtonIconOnly
                                                  : Qt::ToolButtonTextOnly);
    button.setFont(font);
    setTextColor(button, color);
}

// Enabling and opacity go together: full opacity when enabled, disabledAlpha (0.5) when not.
void applyEnabled(QWidget& widget, bool enabled)
{
    widget.setEnabled(enabled);
    ViewAlpha::setAlpha(widget, enabled ? 1.0 : disabledAlpha);
}

} // namespace

// Everything the bar builds for one navigation item: its page in the stack, the back button, the
// left, title and right hosts with their rows, and the entries tying bar items to widgets.
struct NavigationBar::Pane {
    // Ties one bar item to the widget that shows it; the item is held weakly, so the bar never
    // keeps it alive.
    struct Entry {
        std::weak_ptr<BarItem> item;
        QPointer<QWidget> widget;
        // True when the bar made the widget (a button) and so deletes it; false for an item's
        // custom view, which is only unparented.
        bool own = false;
        // The enabled and hidden states last applied to a custom view; empty at first, so the
        // first sync always compares unequal and applies both.
        std::optional<bool> enabled;
        std::optional<bool> hidden;
    };

    // Guarded, so a deleted item reads as null; refreshPane then does nothing, and the next
    // setItems drops the pane.
    QPointer<NavigationItem> item;
    // Reparented into the pane stack by addPane and deleted by removePane; the hosts, back button
    // and title label are its descendants.
    QWidget* widget = nullptr;
    QToolButton* back = nullptr;
    QWidget* leftHost = nullptr;
    QHBoxLayout* left = nullptr;
    QWidget* rightHost = nullptr;
    QHBoxLayout* right = nullptr;
    QWidget* titleHost = nullptr;
    QHBoxLayout* titleLayout = nullptr;
    QLabel* title = nullptr;
    // The item's title view last placed in titleHost; guarded because the item owns it.
    QPointer<QWidget> titleView;
    std::vector<Entry> leftEntries;
    std::vector<Entry> rightEntries;
};

// Colours start from the light palette: window for the background, highlight for the tint, window
// text for both titles.
NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent)
    , backgroundColor_(InterfaceStyle::lightPalette().color(QPalette::Window))
    , tintColor_(InterfaceStyle::lightPalette().color(QPalette::Highlight))
    , titleColor_(InterfaceStyle::lightPalette().color(QPalette::WindowText))
    , largeTitleColor_(InterfaceStyle::lightPalette().color(QPalette::WindowText))
{
    setObjectName(QStringLiteral("navigationBar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* panesHost = new QWidget(this);
    // Every pane shares this height, and the stacked layout shows one pane at a time.
    panesHost->setFixedHeight(barHeight);
    paneStack_ = new QStackedLayout(panesHost);
    paneStack_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(panesHost);

    largeTitle_ = new Label(this);
    largeTitle_->setObjectName(QStringLiteral("navigationLargeTitle"));
    largeTitle_->setFont(pixelFont(largeTitlePixelSize, QFont::Bold));
    largeTitle_->setContentsMargins(16, 0, 16, 8);
    // Shown only when refreshTop finds that the top item wants a large title.
    largeTitle_->hide();
    column->addWidget(largeTitle_);

    separator_ = new QFrame(this);
    separator_->setObjectName(QStringLiteral("navigationSeparator"));
    separator_->setFixedHeight(1);
    separator_->setAutoFillBackground(true);
    column->addWidget(separator_);

    // Applies the large-title colour and the separator's colour and visibility.
    refreshStyle();
}

NavigationBar::~NavigationBar()
{
    // Custom views and title views belong to their items, which may be shown again elsewhere.
    while (!panes_.empty())
        removePane(*panes_.back());
}

void NavigationBar::setPrefersLargeTitles(bool prefers)
{
    // Setting the same value again does nothing; otherwise only the large-title row is worked out
    // again.
    if (prefersLargeTitles_ == prefers)
        return;
    prefersLargeTitles_ = prefers;
    refreshTop();
}

void NavigationBar::setTranslucent(bool translucent)
{
    if (translucent_ == translucent)
        return;
    translucent_ = translucent;
    // frameChanged announces the change, since whether screens reach under the bar depends on this
    // flag.
    updateGeometry();
    Q_EMIT frameChanged();
}

void NavigationBar::setBackgroundColor(const QColor& color)
{
    backgroundColor_ = color;
    // Only a repaint is needed: paintEvent is the only reader of this colour.
    update();
}

void NavigationBar::setTintColor(const QColor& color)
{
    tintColor_ = color;
    // Every pane is refreshed, because buttons without their own colour take this tint.
    for (auto& pane : panes_)
        refreshPane(*pane);
}

void NavigationBar::setTitleTextColor(const QColor& color)
{
    titleColor_ = color;
    // refreshPane applies the title colour, so every pane is refreshed.
    for (auto& pane : panes_)
        refreshPane(*pane);
}

void NavigationBar::setLargeTitleTextColor(const QColor& color)
{
    largeTitleColor_ = color;
    refreshStyle();
}

void NavigationBar::setSeparatorHidden(bool hidden)
{
    separatorHidden_ = hidden;
    refreshStyle();
}

void NavigationBar::refreshStyle()
{
    // The separator always takes the light palette's Mid colour; only its visibility follows
    // separatorHidden_.
    setTextColor(*largeTitle_, largeTitleColor_);
    QPalette separatorPalette = separator_->palette();
    separatorPalette.setColor(QPalette::Window, InterfaceStyle::lightPalette().color(QPalette::Mid));
    separator_->setPalette(separatorPalette);
    separator_->setVisible(!separatorHidden_);
}

void NavigationBar::setItems(const QList<NavigationItem*>& items)
{
    // Walks from the back because removePane erases from panes_; walking forward would skip the
    // element after each removal.
    for (std::size_t i = panes_.size(); i-- > 0;) {
        NavigationItem* item = panes_[i]->item;
        // A pane goes when its item was deleted (the guarded pointer is null) or is no longer
        // listed.
        if (!item || !items.contains(item))
            removePane(*panes_[i]);
    }
    // The stack is rebuilt in the given order; an item listed twice appears twice in stack_ but
    // gets one pane, because paneFor finds the first.
    stack_.clear();
    for (auto* item : items) {
        stack_.append(item);
        if (!paneFor(item))
            addPane(*item);
    }
    // Every pane is refreshed, not only the top: a pane's back button depends on the item below
    // it, which may have changed.
    for (auto& pane : panes_)
        refreshPane(*pane);
    refreshTop();
}

QList<NavigationItem*> NavigationBar::items() const
{
    QList<NavigationItem*> items;
    // Skips items deleted since setItems, which the guarded pointers now hold as null.
    for (const auto& item : stack_) {
        if (item)
            items.append(item);
    }
    return items;
}

NavigationItem* NavigationBar::topItem() const
{
    // The last entry can be null if its item was deleted; paneFor then finds no pane.
    return stack_.isEmpty() ? nullptr : stack_.last().data();
}

// A linear search; a null item never matches, not even a pane whose item was deleted.
NavigationBar::Pane* NavigationBar::paneFor(const NavigationItem* item) const
{
    for (const auto& pane : panes_) {
        if (item && pane->item == item)
            return pane.get();
    }
    return nullptr;
}

NavigationBar::Pane& NavigationBar::addPane(NavigationItem& item)
{
    auto pane = std::make_unique<Pane>();
    pane->item = &item;
    // Made without a parent; adding it to paneStack_ below reparents it to the stack's host.
    pane->widget = new QWidget;
    auto* grid = new QGridLayout(pane->widget);
    grid->setContentsMargins(sideMargin, 0, sideMargin, 0);
    grid->setHorizontalSpacing(itemSpacing);

    pane->leftHost = new QWidget(pane->widget);
    pane->leftHost->setObjectName(QStringLiteral("navigationLeftItems"));
    pane->left = new QHBoxLayout(pane->leftHost);
    pane->left->setContentsMargins(0, 0, 0, 0);
    pane->left->setSpacing(itemSpacing);

    // Lives in the left host, but syncSide puts it into the left row, always first.
    pane->back = new BarButton(pane->leftHost);
    pane->back->setObjectName(QStringLiteral("navigationBackButton"));
    connect(pane->back, &QToolButton::clicked, this, &NavigationBar::backRequested);

    pane->rightHost = new QWidget(pane->widget);
    pane->rightHost->setObjectName(QStringLiteral("navigationRightItems"));
    pane->right = new QHBoxLayout(pane->rightHost);
    pane->right->setContentsMargins(0, 0, 0, 0);
    pane->right->setSpacing(itemSpacing);

    pane->titleHost = new QWidget(pane->widget);
    pane->titleLayout = new QHBoxLayout(pane->titleHost);
    pane->titleLayout->setContentsMargins(0, 0, 0, 0);
    pane->title = new Label(pane->titleHost);
    pane->title->setObjectName(QStringLiteral("navigationTitle"));
    pane->title->setAlignment(Qt::AlignCenter);
    pane->title->setFont(pixelFont(titlePixelSize, QFont::DemiBold));
    pane->titleLayout->addWidget(pane->title);

    // Equal side columns keep the title in the middle of the bar.
    grid->addWidget(pane->leftHost, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(pane->titleHost, 0, 1, Qt::AlignCenter);
    grid->addWidget(pane->rightHost, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    paneStack_->addWidget(pane->widget);
    // The raw pointer never outlives the pane: the connection's context is the pane widget, which
    // removePane deletes before the Pane, ending the connection.
    Pane* raw = pane.get();
    connect(&item, &NavigationItem::changed, pane->widget, [this, raw] {
        refreshPane(*raw);
        // Only the top item's change can affect the large title.
        if (raw->item == topItem())
            refreshTop();
    });
    panes_.push_back(std::move(pane));
    return *raw;
}

void NavigationBar::removePane(Pane& pane)
{
    // Only a widget still inside this pane is hidden and unparented, so deleting the pane widget
    // does not delete a view its item owns; a view already moved elsewhere is left alone.
    auto release = [&pane](QWidget* widget) {
        if (widget && widget->parentWidget() && pane.widget->isAncestorOf(widget)) {
            widget->hide();
            widget->setParent(nullptr);
        }
    };
    // Only custom views (own false) are released; buttons the bar made go with the pane widget.
    for (const auto& entry : pane.leftEntries) {
        if (!entry.own)
            release(entry.widget);
    }
    for (const auto& entry : pane.rightEntries) {
        if (!entry.own)
            release(entry.widget);
    }
    release(pane.titleView);
    paneStack_->removeWidget(pane.widget);
    // Deletes the hosts, back button, title label and owned buttons, and ends the changed
    // connection made in addPane.
    delete pane.widget;
    // Last, since `pane` refers to the element being erased and dangles after this line.
    std::erase_if(panes_, [&pane](const std::unique_ptr<Pane>& candidate) { return candidate.get() == &pane; });
}

void NavigationBar::refreshPane(Pane& pane)
{
    // A pane whose item was deleted stays as it is until setItems removes it.
    NavigationItem* item = pane.item;
    if (!item)
        return;
    // The item below in the stack supplies the back title; at index 0, or when not in the stack
    // (index -1), there is none and no back button.
    const qsizetype index = stack_.indexOf(item);
    NavigationItem* previous = index > 0 ? stack_.at(index - 1).data() : nullptr;

    // Left items take the back button's place, as does the item's own choice to hide it.
    const bool showsBack = previous && !item->hidesBackButton() && item->leftBarButtonItems().isEmpty();
    if (showsBack) {
        const auto& backItem = previous->backBarButtonItem();
        // A back item's title is used as given, even empty; without one, the previous item's
        // title, or "Back" if that is empty. E.g. a previous screen titled "Inbox" and no back
        // item gives "Inbox".
        QString backTitle = backItem ? backItem->title() : previous->title();
        if (!backItem && backTitle.isEmpty())
            backTitle = tr("Back");
        // The arrow comes from the current style; tint and font fall back to the bar's when the
        // back item sets none.
        styleButton(*pane.back, backTitle, style()->standardIcon(QStyle::SP_ArrowBack),
            backItem && backItem->tintColor() ? *backItem->tintColor() : tintColor_,
            backItem && backItem->font() ? *backItem->font() : pixelFont(titlePixelSize, QFont::Normal), tr("Back"));
        applyEnabled(*pane.back, !backItem || backItem->isEnabled());
        pane.back->setVisible(!backItem || !backItem->isHidden());
    } else {
        pane.back->hide();
    }
    syncSide(pane, false);
    syncSide(pane, true);

    QWidget* titleView = item->titleView();
    // A replaced title view is unparented only if it is still in this pane's title host, since its
    // item may have placed it elsewhere.
    if (pane.titleView && pane.titleView != titleView && pane.titleView->parentWidget() == pane.titleHost) {
        pane.titleView->hide();
        pane.titleView->setParent(nullptr);
    }
    // A title view already in this host is not added again.
    if (titleView && titleView->parentWidget() != pane.titleHost) {
        pane.titleLayout->addWidget(titleView);
        titleView->show();
    }
    pane.titleView = titleView;
    // refreshTop, which runs after this for the top pane, also hides the label while a large title
    // shows.
    pane.title->setVisible(!titleView);
    // The text is kept up to date even when hidden, so it is ready when the title view goes away.
    pane.title->setText(item->title());
    setTextColor(*pane.title, titleColor_);
}

// Lays out one side, keeping the widgets of items that stay so their state survives.
void NavigationBar::syncSide(Pane& pane, bool right)
{
    QHBoxLayout& row = right ? *pane.right : *pane.left;
    QWidget& host = right ? *pane.rightHost : *pane.leftHost;
    std::vector<Pane::Entry>& entries = right ? pane.rightEntries : pane.leftEntries;
    const auto& items = right ? pane.item->rightBarButtonItems() : pane.item->leftBarButtonItems();
    // Only the left row leads with the back button; it is put back each time because the row is
    // emptied below.
    QWidget* leading = right ? nullptr : pane.back;

    // Matched entries move to kept in item order, so what remains in entries afterwards has no
    // item any more.
    std::vector<Pane::Entry> kept;
    for (const auto& item : items) {
        if (!item)
            continue;
        QWidget* custom = item->customView();
        auto found = std::find_if(entries.begin(), entries.end(), [&](const Pane::Entry& entry) {
            // A match needs the same bar item and the same kind of widget: its current custom
            // view, or a bar-made button when it has none. E.g. an item that gains a custom view
            // no longer matches its old button, which is then deleted.
            return entry.widget && entry.item.lock() == item && (custom ? entry.widget == custom : entry.own);
        });
        if (found != entries.end()) {
            kept.push_back(*found);
            entries.erase(found);
            continue;
        }
        Pane::Entry entry;
        entry.item = item;
        if (custom) {
            entry.widget = custom;
        } else {
            // A child of the side's host from the start, so deleting the pane widget deletes it.
            auto* button = new BarButton(&host);
            button->setObjectName(item->objectName());
            std::weak_ptr<BarItem> weak = item;
            // The click holds the item weakly: a tap after the item is gone does nothing.
            connect(button, &QToolButton::clicked, button, [weak] {
                if (auto tapped = weak.lock())
                    tapped->trigger();
            });
            entry.widget = button;
            entry.own = true;
        }
        kept.push_back(entry);
    }
    // Leftovers: bar-made buttons are deleted, custom views still in this host are unparented, and
    // a custom view moved elsewhere is left alone.
    for (const auto& gone : entries) {
        if (!gone.widget)
            continue;
        if (gone.own) {
            delete gone.widget.data();
        } else if (gone.widget->parentWidget() == &host) {
            gone.widget->hide();
            gone.widget->setParent(nullptr);
        }
    }
    entries = std::move(kept);

    // Empties the row but keeps the widgets: takeAt hands back the layout item, and deleting that
    // leaves its widget in place.
    while (QLayoutItem* layoutItem = row.takeAt(0))
        delete layoutItem;
    if (leading)
        row.addWidget(leading);
    for (auto& entry : entries) {
        auto barItem = entry.item.lock();
        if (!barItem || !entry.widget)
            continue;
        // Read before addWidget, which reparents the widget to the host; it tells whether a custom
        // view has just arrived.
        const bool attached = entry.widget->parentWidget() == &host;
        row.addWidget(entry.widget);
        if (entry.own) {
            // own entries hold a BarButton made above, which this code uses as a QToolButton.
            auto* button = static_cast<QToolButton*>(entry.widget.data());
            styleButton(*button, barItem->title(), barItem->image(), barItem->tintColor().value_or(tintColor_),
                barItem->font().value_or(pixelFont(titlePixelSize, QFont::Normal)), barItem->accessibilityLabel());
            applyEnabled(*button, barItem->isEnabled());
            button->setVisible(!barItem->isHidden());
            continue;
        }
        // A custom view keeps what its owner did to it until the item's own state changes.
        if (entry.enabled != barItem->isEnabled())
            applyEnabled(*entry.widget, barItem->isEnabled());
        // A newly attached custom view always has its visibility set, whatever state was recorded
        // before.
        if (!attached || entry.hidden != barItem->isHidden())
            entry.widget->setVisible(!barItem->isHidden());
        entry.enabled = barItem->isEnabled();
        entry.hidden = barItem->isHidden();
    }
}

bool NavigationBar::largeTitleAt(qsizetype index) const
{
    using Mode = NavigationItem::LargeTitleDisplayMode;
    // The nearest item at or below `index` whose mode is not automatic decides; a deleted item
    // counts as automatic, and all automatic means yes. E.g. root set to always with two automatic
    // items above: the top shows a large title; a never between them turns it off.
    for (qsizetype i = index; i >= 0; --i) {
        const NavigationItem* item = stack_.at(i);
        const Mode mode = item ? item->largeTitleDisplayMode() : Mode::automatic;
        if (mode != Mode::automatic)
            return mode == Mode::always;
    }
    return true;
}

bool NavigationBar::showsLargeTitle() const
{
    // topItem() can be null when the last item was deleted, so it is checked before largeTitleAt
    // reads the stack.
    return prefersLargeTitles_ && !stack_.isEmpty() && topItem() && largeTitleAt(stack_.size() - 1);
}

void NavigationBar::refreshTop()
{
    NavigationItem* top = topItem();
    Pane* pane = paneFor(top);
    // With no pane for the top (no items, or the top deleted), the stack keeps showing the pane it
    // had.
    if (pane)
        paneStack_->setCurrentWidget(pane->widget);
    const bool large = showsLargeTitle();
    // `top` is non-null whenever `large` is true; the text is cleared when hidden.
    largeTitle_->setText(large ? top->title() : QString());
    largeTitle_->setVisible(large);
    // The small title gives way to the large one.
    if (pane)
        pane->title->setVisible(!large && !pane->titleView);
}

QAbstractButton* NavigationBar::backButton() const
{
    // The back button, the title label and widgetFor all answer for the top pane only.
    const Pane* pane = paneFor(topItem());
    return pane ? pane->back : nullptr;
}

QLabel* NavigationBar::titleLabel() const
{
    const Pane* pane = paneFor(topItem());
    return pane ? pane->title : nullptr;
}

QWidget* NavigationBar::widgetFor(const BarItem& item) const
{
    const Pane* pane = paneFor(topItem());
    if (!pane)
        return nullptr;
    // The left side is searched first, so an item on both sides gives its left widget.
    for (const auto* entries : { &pane->leftEntries, &pane->rightEntries }) {
        for (const auto& entry : *entries) {
            if (entry.item.lock().get() == &item)
                return entry.widget;
        }
    }
    return nullptr;
}

void NavigationBar::paintEvent(QPaintEvent*)
{
    // Zero alpha paints nothing; any other colour, even partly transparent, fills the whole bar
    // including the large-title row.
    if (backgroundColor_.alpha() == 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor_);
}

void NavigationBar::resizeEvent(QResizeEvent* event)
{
    // frameChanged follows every resize, after the base handler, so listeners see the new
    // geometry.
    QWidget::resizeEvent(event);
    Q_EMIT frameChanged();
}

void NavigationBar::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    Q_EMIT frameChanged();
}

} // namespace vimble
