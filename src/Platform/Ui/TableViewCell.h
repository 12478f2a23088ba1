#pragma once

#include <QString>
#include <QWidget>

namespace vimble {

/// A row widget of a table. Tables keep a reuse pool per reuse identifier; a cell taken from the
/// pool is told so before it is filled again.
class TableViewCell : public QWidget {
    Q_OBJECT

public:
    explicit TableViewCell(QWidget* parent = nullptr);

    const QString& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(const QString& identifier) { reuseIdentifier_ = identifier; }

    /// Called before the cell shows another row; clears what belonged to the previous one.
    virtual void prepareForReuse() { }

private:
    QString reuseIdentifier_;
};

} // namespace vimble
