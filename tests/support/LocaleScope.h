#pragma once

#include <QLocale>

namespace vimble::test {

/// Makes `locale` the default one, as a user's language settings would, while it lives.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale)
        : previous_(QLocale())
    {
        QLocale::setDefault(locale);
    }
    ~LocaleScope() { QLocale::setDefault(previous_); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale previous_;
};

} // namespace vimble::test
