#pragma once

#include "Presentation/Common/ActivityIndicatorType.h"

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>

#include <optional>

namespace vimble {

/// The settings of one blocking overlay. What is not given comes from the class-wide defaults of
/// `ActivityIndicatorView` as they are when the record is made; the message takes the
/// indicator's colour unless it has its own.
class ActivityData {
public:
    struct Options {
        std::optional<QSizeF> size;
        std::optional<QString> message;
        std::optional<QFont> messageFont;
        std::optional<qreal> messageSpacing;
        std::optional<ActivityIndicatorType> type;
        std::optional<QColor> color;
        std::optional<qreal> padding;
        std::optional<int> displayTimeThreshold;
        std::optional<int> minimumDisplayTime;
        std::optional<QColor> backgroundColor;
        std::optional<QColor> textColor;
    };

    explicit ActivityData(const Options& options = {});

    /// Of the indicator.
    QSizeF size() const { return size_; }
    const std::optional<QString>& message() const { return message_; }
    QFont messageFont() const { return messageFont_; }
    /// Between the indicator and the message.
    qreal messageSpacing() const { return messageSpacing_; }
    ActivityIndicatorType type() const { return type_; }
    QColor color() const { return color_; }
    QColor textColor() const { return textColor_; }
    qreal padding() const { return padding_; }
    /// Carried for callers; the overlay does not depend on the two times.
    int displayTimeThreshold() const { return displayTimeThreshold_; }
    int minimumDisplayTime() const { return minimumDisplayTime_; }
    QColor backgroundColor() const { return backgroundColor_; }

private:
    QSizeF size_;
    std::optional<QString> message_;
    QFont messageFont_;
    qreal messageSpacing_;
    ActivityIndicatorType type_;
    QColor color_;
    QColor textColor_;
    qreal padding_;
    int displayTimeThreshold_;
    int minimumDisplayTime_;
    QColor backgroundColor_;
};

} // namespace vimble
