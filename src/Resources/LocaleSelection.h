#pragma once

#include "Platform/Foundation/Locale.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace vimble {

class Bundle;

/// Picks the language folder of a bundle that holds a string table for a list of preferred
/// languages. Only folders the bundle lists as its own localizations are tried, so a preferred
/// language never names a path.
class LocaleSelection {
public:
    LocaleSelection() = delete;

    struct Result {
        Locale locale;
        std::shared_ptr<const Bundle> bundle;
    };

    /// The locale of `bundle`'s own texts: its most preferred localization, or the user's locale.
    static Locale applicationLocale(const Bundle& bundle);

    /// The locale and the language folder (as a bundle) that hold `tableName` for the first of
    /// `preferredLanguages`; `hosting` itself with `applicationLocale()` when only its own lookup
    /// finds the table; none when nothing holds it.
    static std::optional<Result> localeBundle(const std::shared_ptr<const Bundle>& hosting, const QString& tableName,
                                              const QStringList& preferredLanguages,
                                              const std::function<Locale()>& applicationLocale);

    /// The text of `key` in the default table: from `hosting` when no languages are given,
    /// otherwise from the folder the selection picks; the key itself when nothing holds it.
    static QString localizedText(const std::shared_ptr<const Bundle>& hosting, const QString& key,
                                 const std::optional<QStringList>& preferredLanguages,
                                 const std::function<Locale()>& applicationLocale);
};

} // namespace vimble
