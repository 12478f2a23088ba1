#pragma once

#include <QFlags>
#include <QIcon>
#include <QString>

#include <functional>

namespace vimble {

/// One titled entry of a context menu, with an optional icon.
class MenuAction {
public:
    enum class Attribute {
        /// Drawn in red: the entry deletes or reports something.
        destructive = 0x1,
        disabled = 0x2,
    };
    Q_DECLARE_FLAGS(Attributes, Attribute)
    using Handler = std::function<void(const MenuAction&)>;

    explicit MenuAction(QString title, QIcon image = {}, Attributes attributes = {}, Handler handler = {});

    const QString& title() const { return title_; }
    const QIcon& image() const { return image_; }
    Attributes attributes() const { return attributes_; }
    bool isDestructive() const { return attributes_.testFlag(Attribute::destructive); }
    bool isDisabled() const { return attributes_.testFlag(Attribute::disabled); }
    const Handler& handler() const { return handler_; }

    /// Runs the handler, unless the entry is disabled.
    void perform() const;

private:
    QString title_;
    QIcon image_;
    Attributes attributes_;
    Handler handler_;
};

} // namespace vimble

Q_DECLARE_OPERATORS_FOR_FLAGS(vimble::MenuAction::Attributes)
