#pragma once

#include "Platform/TextInput/TextView.h"
#include "Platform/TextInput/TextViewDelegate.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <chrono>

class QLabel;

namespace vimble {

class PlaceholderTextViewDelegate;

/// The library's multi-line text input: a grey placeholder while it is empty, at most
/// `maxSymbols` characters as a person counts them, Done on the return key when that key is
/// Done, and every change the user makes, and the end of editing, told to a weakly held notifier.
/// Layouts set `placeholder`, `placeholderColor` and `maxSymbols` by name.
class PlaceholderTextView : public TextView, private TextViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder)
    Q_PROPERTY(QColor placeholderColor READ placeholderColor WRITE setPlaceholderColor)
    Q_PROPERTY(int maxSymbols READ maxSymbols WRITE setMaxSymbols)

public:
    static constexpr int defaultMaxSymbols = 50;
    /// When the text reaches the limit, the caret moves to its end this much later.
    static constexpr std::chrono::milliseconds cursorToEndDelay { 300 };

    explicit PlaceholderTextView(QWidget* parent = nullptr);
    ~PlaceholderTextView() override;

    /// None once the notifier, when it is an object, is gone.
    PlaceholderTextViewDelegate* notifier() const;
    void setNotifier(PlaceholderTextViewDelegate* notifier);

    QString placeholder() const { return placeholder_; }
    void setPlaceholder(const QString& placeholder);
    QColor placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(const QColor& color);
    int maxSymbols() const { return maxSymbols_; }
    void setMaxSymbols(int maxSymbols) { maxSymbols_ = maxSymbols; }

    /// Shown exactly while the text is empty.
    QLabel* placeholderLabel() const { return placeholderLabel_; }

    /// An empty selection at the end of the text.
    void setCursorToEnd();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool textViewShouldChangeText(TextView& view, const TextRange& range, const QString& replacement) override;
    void textViewDidChange(TextView& view) override;
    void textViewDidEndEditing(TextView& view) override;

    void layoutPlaceholder();

    PlaceholderTextViewDelegate* notifier_ = nullptr;
    QPointer<QObject> notifierObject_;
    bool notifierIsObject_ = false;
    QString placeholder_;
    QColor placeholderColor_ = QColor(0xAA, 0xAA, 0xAA);
    int maxSymbols_ = defaultMaxSymbols;
    QLabel* placeholderLabel_;
};

} // namespace vimble
