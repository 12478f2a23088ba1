#pragma once

#include "Platform/Ui/Button.h"
#include "Presentation/TopicDetail/FilterMessagesType.h"

namespace vimble {

/// One filter chip of the thread's header: its filter's title and template image, white on clear
/// while not selected, blue on white while selected. A press flips its selection at once, before
/// the click, so a tap on the selected chip leaves it unselected; the header then settles which
/// chip stays selected.
class FilterMessagesButton : public Button {
    Q_OBJECT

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
    void keyPressEvent(QKeyEvent* event) override;
    /// The press has flipped the selection already; the click leaves it.
    void nextCheckState() override { }

private:
    void setup();
    void selectionChanged(bool selected);

    FilterMessagesType type_;
    QIcon normalImage_;
    QIcon selectedImage_;
};

} // namespace vimble
