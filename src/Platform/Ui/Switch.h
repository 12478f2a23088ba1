#pragma once

#include <QAbstractButton>
#include <QColor>

namespace vimble {

/// An on/off switch. Only the user's flip sends `valueChanged`; setting it in code sends nothing.
class Switch : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(bool on READ isOn WRITE setOn)

public:
    explicit Switch(QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on, bool animated = false);

    QColor onTintColor() const { return onTintColor_; }
    void setOnTintColor(const QColor& color);

    QSize sizeHint() const override;

Q_SIGNALS:
    void valueChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor onTintColor_ = QColor(0x34, 0xC7, 0x59);
};

} // namespace vimble
