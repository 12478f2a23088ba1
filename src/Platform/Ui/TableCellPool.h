#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace vimble {

class TableViewCell;

/// The cells a table keeps for reuse, one pool per reuse identifier, and the factories that make
/// new ones when a pool is empty. Cells live as children of the table's viewport, so the pools
/// never own them.
class TableCellPool {
public:
    using Factory = std::function<TableViewCell*()>;

    /// New cells become hidden children of `host`.
    explicit TableCellPool(QWidget& host);

    /// Replaces the factory of `reuseIdentifier` and lets go of the cells its old one made.
    void registerFactory(const QString& reuseIdentifier, Factory factory);
    /// A pooled cell, told that it is reused, or a new one; none for an unknown identifier.
    TableViewCell* dequeue(const QString& reuseIdentifier);
    /// When a pooled cell is hidden: at once, or when the table has laid its rows out, so that a
    /// cell that goes straight from a row leaving the screen to one coming onto it stays shown.
    enum class Hiding { now, afterLayout };

    /// Unmarks a cell that left the screen and pools it, or deletes it when no factory makes its
    /// identifier.
    void recycle(TableViewCell* cell, Hiding hiding = Hiding::now);
    /// Hides the pooled cells still shown.
    void hideIdle();

    /// Brackets the data source's making of one row: cells it dequeued but did not hand back
    /// return to their pools at the end.
    void beginRequest();
    void endRequest(const TableViewCell* handedBack);

private:
    struct Kind {
        Factory factory;
        QList<TableViewCell*> idle;
    };

    QWidget& host_;
    QHash<QString, Kind> kinds_;
    QList<QPointer<TableViewCell>> shownIdle_;
    bool inRequest_ = false;
    QList<TableViewCell*> dequeuedInRequest_;
};

} // namespace vimble
