/*
 * Orders a window's controls by position rather than by creation. chain gathers the descendants
 * that take Tab, plus an optional extra. readingOrder puts each one under the outermost scroll
 * area holding it, sorts these places into rows, and recurses into each area for the controls
 * inside. next rebuilds the chain on each call and steps to the neighbour of the current widget,
 * wrapping round the ends.
 */
#include "Platform/Ui/TabOrder.h"

#include <QAbstractScrollArea>
#include <QWidget>

#include <algorithm>

namespace vimble {

namespace {

// One position in the order: a lone control, or a scroll area that stands for itself when
// takesFocus is set and for the controls beneath it.
struct Place {
    QWidget* widget;
    QRect rect;
    /// The controls inside a scroll area, when `widget` is one.
    QList<QWidget*> inside;
    bool takesFocus;
};

bool takesTab(const QWidget& widget, const QWidget& window)
{
    // A control must take Tab focus, hand focus to no proxy, be enabled, belong to this window and
    // not a child window, and be visible relative to it.
    return (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget.focusProxy() && widget.isEnabled()
        && widget.window() == &window && widget.isVisibleTo(&window);
}

// The outermost scroll area between `scope` and `widget`, `widget` itself included.
QWidget* outermostArea(QWidget* widget, const QWidget* scope)
{
    QWidget* area = nullptr;
    // Walks up to scope, excluding it, keeping the last scroll area met; a nested area is then
    // ordered by the recursive call that uses the outer area as scope.
    for (QWidget* step = widget; step && step != scope; step = step->parentWidget()) {
        if (qobject_cast<QAbstractScrollArea*>(step))
            area = step;
    }
    return area;
}

QList<QWidget*> readingOrder(QWidget& window, const QWidget* scope, const QList<QWidget*>& controls)
{
    std::vector<Place> places;
    for (QWidget* control : controls) {
        QWidget* area = outermostArea(control, scope);
        QWidget* standing = area ? area : control;
        // Controls under the same outermost area merge into one place whose rect is the area's, in
        // window coordinates, so they sort by where the area stands.
        auto found = std::find_if(places.begin(), places.end(), [&](const Place& place) { return place.widget == standing; });
        if (found == places.end()) {
            places.push_back({ standing, QRect(standing->mapTo(&window, QPoint(0, 0)), standing->size()), {}, false });
            found = places.end() - 1;
        }
        if (control == standing)
            found->takesFocus = true;
        else
            found->inside.append(control);
    }
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
    });

    QList<QWidget*> ordered;
    for (std::size_t first = 0; first < places.size();) {
        // A row starts at the first unplaced place, and later places join while their top lies
        // above its centre; at top 0 and height 30, centre() is 14, so a place at top 10 joins and
        // one at top 14 starts the next row.
        const int middle = places[first].rect.center().y();
        std::size_t end = first + 1;
        while (end < places.size() && places[end].rect.top() < middle)
            ++end;
        std::stable_sort(places.begin() + qsizetype(first), places.begin() + qsizetype(end),
                         [](const Place& a, const Place& b) { return a.rect.left() < b.rect.left(); });
        for (std::size_t i = first; i < end; ++i) {
            const Place& place = places[i];
            if (place.takesFocus)
                ordered.append(place.widget);
            if (!place.inside.isEmpty())
                ordered.append(readingOrder(window, place.widget, place.inside));
        }
        first = end;
    }
    return ordered;
}

} // namespace

QList<QWidget*> TabOrder::chain(QWidget& window, QWidget* extra)
{
    QList<QWidget*> controls;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget == extra || takesTab(*widget, window))
            controls.append(widget);
    }
    return readingOrder(window, &window, controls);
}

QWidget* TabOrder::next(QWidget& window, QWidget* current, bool forward)
{
    const bool inside = current && current != &window && window.isAncestorOf(current);
    // current is put into the chain even when it no longer takes Tab, so it still has a place to
    // step from.
    const QList<QWidget*> order = chain(window, inside ? current : nullptr);
    const qsizetype at = inside ? order.indexOf(current) : -1;
    QList<QWidget*> others = order;
    if (at >= 0)
        others.removeAt(at);
    if (others.isEmpty())
        return nullptr;
    if (at < 0)
        return forward ? others.first() : others.last();
    // `at` is where the next one now stands; the previous one is just before it.
    const qsizetype step = forward ? at : at - 1;
    // E.g. order A,B,C with current C (at 2) leaves A,B: forward gives (2+2)%2=0, A, and backward
    // (1+2)%2=1, B.
    return others.at((step + others.size()) % others.size());
}

} // namespace vimble
