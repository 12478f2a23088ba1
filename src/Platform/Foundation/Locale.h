#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vimble {

/// A locale identifier such as "en", "ru_RU" or "C", with its language code when it has one.
class Locale {
public:
    explicit Locale(QString identifier);

    const QString& identifier() const { return identifier_; }
    /// The leading language subtag ("en" of "en_US"); none for "C", "POSIX" and the like.
    std::optional<QString> languageCode() const;

    /// The user's locale as the host application sees it (QLocale's default).
    static Locale current();
    /// The user's languages, the most preferred first.
    static QStringList preferredLanguages();

    bool operator==(const Locale&) const = default;

private:
    QString identifier_;
};

} // namespace vimble
