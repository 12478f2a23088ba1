#pragma once

#include <QString>

#include <functional>

namespace vimble {

/// One button of an alert or action sheet. The handler runs after the alert has closed.
class AlertAction {
public:
    enum class Style { defaultStyle, cancel, destructive };
    using Handler = std::function<void(const AlertAction&)>;

    explicit AlertAction(QString title, Style style = Style::defaultStyle, Handler handler = {});

    const QString& title() const { return title_; }
    Style style() const { return style_; }
    const Handler& handler() const { return handler_; }

private:
    QString title_;
    Style style_;
    Handler handler_;
};

} // namespace vimble
