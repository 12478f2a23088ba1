#pragma once

#include "Presentation/Common/NibView.h"

#include <QLabel>
#include <QPointer>

#include <optional>

namespace vimble {

/// A table section header with one title, drawn in the layout "SectionHeaderView".
class SectionHeaderView : public NibView {
    Q_OBJECT
    Q_PROPERTY(QLabel* titleLabel MEMBER titleLabel)

public:
    explicit SectionHeaderView(QWidget* parent = nullptr);

    /// Shows `title` as plain text; none empties the header.
    void configure(const std::optional<QString>& title);

    QPointer<QLabel> titleLabel;
};

} // namespace vimble
