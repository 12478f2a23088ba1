#pragma once

#include <QString>

namespace vimble {

/// The system's general pasteboard (the clipboard).
class Pasteboard {
public:
    static Pasteboard& general();

    QString string() const;
    /// Replaces what the pasteboard holds.
    void setString(const QString& text);
};

} // namespace vimble
