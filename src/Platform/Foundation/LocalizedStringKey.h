#pragma once

#include <QString>

namespace vimble {

/// The key of a localized text, made from a text. Its description holds the text between the
/// markers `key: "` and `",`.
class LocalizedStringKey {
public:
    explicit LocalizedStringKey(QString text)
        : text_(std::move(text))
    {
    }

    const QString& text() const { return text_; }
    QString description() const
    {
        return QStringLiteral("LocalizedStringKey(key: \"") + text_ + QStringLiteral("\", hasFormatting: false)");
    }

    bool operator==(const LocalizedStringKey&) const = default;

private:
    QString text_;
};

} // namespace vimble
