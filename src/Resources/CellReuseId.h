#pragma once

#include <QString>

namespace vimble {

/// The identifier under which a table keeps and hands out cells of type `Cell`.
template <class Cell>
class CellReuseId {
public:
    explicit CellReuseId(QString identifier)
        : identifier_(std::move(identifier))
    {
    }

    const QString& identifier() const { return identifier_; }

private:
    QString identifier_;
};

} // namespace vimble
