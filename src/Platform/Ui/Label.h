#pragma once

#include <QLabel>

#include <memory>

namespace vimble {

class ShapedText;

/// A label that shows its text as plain text only, and shapes it once per text and font: its size
/// hints and its height for each width break the lines of the shaped text again and keep the
/// result, where a QLabel lays the whole text out again for every one of them. Sizes, drawing,
/// alignment, word wrap, margins, indent, frame, font and palette are QLabel's.
///
/// Labels the layouts name as QLabel are made as this class. Rich text and links are never
/// interpreted, whatever format a caller sets; a label that lets the user select its text, has
/// justified text, or underlines a buddy's mnemonic is measured and drawn by QLabel (as plain
/// text). A label shows text after U+009C, where a QLabel takes it for a second variant of
/// the text.
///
/// A wrapped label that breaks long words breaks a word wider than its line (a link, a long token)
/// where it reaches the edge, so that all of it shows; off unless set, as in a QLabel. A label
/// that QLabel measures and draws never breaks words.
class Label : public QLabel {
    Q_OBJECT
    Q_PROPERTY(Qt::TextFormat textFormat READ textFormat WRITE setTextFormat)
    Q_PROPERTY(bool breaksLongWords READ breaksLongWords WRITE setBreaksLongWords)

public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);
    ~Label() override;

    /// Any format is taken as plain text.
    void setTextFormat(Qt::TextFormat format);

    bool breaksLongWords() const { return breaksLongWords_; }
    void setBreaksLongWords(bool breaks);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // What measuring asks of the font, worked out once per font and dpi.
    struct FontNumbers {
        QFont font;
        qreal dpi = 0;
        int averageCharWidth = 0;
        int lineSpacing = 0;
    };

    bool drawsOwnText() const;
    bool handsInputToQLabel() const;
    Qt::LayoutDirection textDirection() const;
    bool measuringExpandsTabs() const;
    static bool drawingExpandsTabs(Qt::Alignment visualAlignment, Qt::LayoutDirection direction);
    QSize sizeForWidth(int width) const;
    QRect documentRect() const;
    ShapedText& measuredText() const;
    const FontNumbers& fontNumbers() const;

    mutable std::unique_ptr<ShapedText> measured_;
    mutable std::unique_ptr<ShapedText> drawn_;
    mutable std::unique_ptr<FontNumbers> fontNumbers_;
    bool breaksLongWords_ = false;
};

} // namespace vimble
