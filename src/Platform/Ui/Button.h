#pragma once

#include "Platform/Ui/EdgeInsets.h"
#include "Platform/Ui/OutlineFill.h"

#include <QAbstractButton>
#include <QColor>
#include <QHash>
#include <QIcon>

namespace vimble {

/// A push button with an image beside its title, laid out the way a touch platform does it: image
/// and title sit side by side, centred in the bounds less the content insets; the image and title
/// insets then move each of them without changing the button's size.
class Button : public QAbstractButton {
    Q_OBJECT
    Q_CLASSINFO("vimblePaintsWithinLayerOutline", "true")

public:
    /// Looks per state; a state without its own look uses the normal one.
    enum class State { normal, highlighted, disabled, selected };

    explicit Button(QWidget* parent = nullptr);

    QString title(State state = State::normal) const;
    void setTitle(const QString& title, State state = State::normal);
    QIcon image(State state = State::normal) const;
    void setImage(const QIcon& image, State state = State::normal);
    /// Defaults to the tint colour.
    QColor titleColor(State state = State::normal) const;
    void setTitleColor(const QColor& color, State state = State::normal);

    QColor tintColor() const { return tintColor_; }
    void setTintColor(const QColor& color);
    /// Transparent unless set.
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);

    EdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    EdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(const EdgeInsets& insets);
    EdgeInsets titleEdgeInsets() const { return titleEdgeInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& insets);

    /// The state whose looks show now.
    State currentState() const;
    /// Where the image and the title are drawn, after all insets.
    QRect imageRect() const;
    QRect titleRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize imageSize() const;
    QSize titleSize() const;
    /// Image and title before their own insets.
    std::pair<QRect, QRect> baseRects() const;

    QHash<State, QString> titles_;
    QHash<State, QIcon> images_;
    QHash<State, QColor> titleColors_;
    QColor tintColor_ = QColor(0x0A, 0x84, 0xFF);
    QColor backgroundColor_ = Qt::transparent;
    OutlineFill backgroundFill_;
    EdgeInsets contentEdgeInsets_;
    EdgeInsets imageEdgeInsets_;
    EdgeInsets titleEdgeInsets_;
};

} // namespace vimble
