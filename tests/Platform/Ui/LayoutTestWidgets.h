#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <vector>

namespace vimble {

// A library-style class that layouts may name as their root; it records what it saw when the
// loader said it was ready.
class OutletRootWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QLabel* titleLabel MEMBER titleLabel)
    Q_PROPERTY(QPushButton* actionButton MEMBER actionButton)

public:
    using QWidget::QWidget;

    Q_INVOKABLE void awakeFromNib() { titleConnectedWhenAwake.push_back(titleLabel != nullptr); }

    QPointer<QLabel> titleLabel;
    QPointer<QPushButton> actionButton;
    std::vector<bool> titleConnectedWhenAwake;
};

// An owner outside the tree, such as a screen's controller.
class OutletOwner : public QObject {
    Q_OBJECT
    Q_PROPERTY(QLabel* titleLabel MEMBER titleLabel)
    // Named after a label but typed as a button: the loader must leave it alone.
    Q_PROPERTY(QPushButton* subtitleLabel MEMBER subtitleLabel)
    Q_PROPERTY(QWidget* missingView MEMBER missingView)

public:
    QLabel* titleLabel = nullptr;
    QPushButton* subtitleLabel = nullptr;
    QWidget* missingView = nullptr;
};

// A widget with colour properties of its own, as gradient views have.
class ColorPropertyWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor startColor MEMBER startColor)
    Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor)

public:
    using QWidget::QWidget;

    QColor startColor;
    QColor backgroundColor;
};

} // namespace vimble
