#pragma once

#include "Presentation/Common/NibView.h"

#include <QLabel>
#include <QPointer>

namespace vimble {

// A header that names another class's layout and connects its own outlet.
class RenamedHeaderView : public NibView {
    Q_OBJECT
    Q_PROPERTY(QLabel* titleLabel MEMBER titleLabel)

public:
    explicit RenamedHeaderView(QWidget* parent = nullptr);

    QPointer<QLabel> titleLabel;
};

// A view whose layout does not exist.
class LayoutlessView : public NibView {
    Q_OBJECT

public:
    explicit LayoutlessView(QWidget* parent = nullptr)
        : NibView(staticMetaObject, parent)
    {
    }
};

} // namespace vimble
