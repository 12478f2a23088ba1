#pragma once

#include "Platform/Ui/Button.h"
#include "Presentation/TopicDetail/FilterMessagesType.h"

namespace vimble {

/// One filter chip of the thread's header: its filter's title and template image, white on clear
/// while not selected, blue on white while selected. A press flips its selection at once, before
/// the click, so a tap on the selected chip leaves it unselected; the header then settles which
/// chip stays selected. A press that ends without a click flips it back.
class FilterMessagesButton : public Button {
    Q_OBJECT
    Q_CLASSINFO("vimblePaintsWithinLayerOutline", "true")

public:
    static constexpr qreal cornerRadius = 12.0;
    static constexpr int titleFontSize = 12;
    static constexpr qreal imageTextSpacing = 5.0;
    static constexpr qreal contentXInset = 10.0;

    explicit FilterMessagesButton(FilterMessagesType type, QWidget* parent = nullptr);

    FilterMessagesType type() const { return type_; }
    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected) { setChecked(selected); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    /// The press has flipped the selection already; the click leaves it.
    void nextCheckState() override { }

private:
    void setup();
    void selectionChanged(bool selected);
    void pressFlip();
    /// Undoes the press's flip once the chip is up again without having been clicked.
    void settlePress();

    FilterMessagesType type_;
    QIcon normalImage_;
    QIcon selectedImage_;
    /// A press flipped the selection, and no click has taken it yet.
    bool flippedByPress_ = false;
};

} // namespace vimble
