/*
 * A text view that is its own delegate. It caps the text at a count of user-perceived characters,
 * ends editing on return when the return key is Done, and passes text changes and end of editing
 * to an optional listener. A placeholder label overlays the view and shows only while the text is
 * empty. The label is laid out again on every content change, resize and font change.
 */
#include "Presentation/Common/PlaceholderTextView.h"

#include "Common/FoundationExtensions.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Ui/Label.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Platform/Ui/WidgetRegistry.h"
#include "Presentation/Common/PlaceholderTextViewDelegate.h"

#include <QTextBoundaryFinder>

namespace vimble {

VIMBLE_REGISTER_WIDGET(PlaceholderTextView)

namespace {

QString replaced(QString text, const TextRange& range, const QString& replacement)
{
    return text.replace(range.location, range.length, replacement);
}

// The longest run of whole characters from the start of `replacement` that, put in place of
// `range`, leaves the text within `limit`.
QString fittingPart(const QString& text, const TextRange& range, const QString& replacement, int limit)
{
    // ends holds each cut of the replacement at a character boundary, from 0 to its full length.
    // For "ab" it is 0, 1, 2.
    QList<qsizetype> ends { 0 };
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, replacement);
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary())
        ends.append(end);
    qsizetype low = 0;
    qsizetype high = ends.size() - 1;
    while (low < high) {
        // Rounding up keeps middle above low, so each step narrows the range. The search finds the
        // longest cut that fits and stays at 0, an empty part, when none does.
        const qsizetype middle = (low + high + 1) / 2;
        if (graphemeCount(replaced(text, range, replacement.left(ends[middle]))) <= limit)
            low = middle;
        else
            high = middle - 1;
    }
    return replacement.left(ends[low]);
}

} // namespace

PlaceholderTextView::PlaceholderTextView(QWidget* parent)
    : TextView(parent)
    , placeholderLabel_(new Label(this))
{
    setDelegate(this);
    setTextContainerInset({ textContainerInset().top, 8, textContainerInset().bottom, 8 });
    placeholderLabel_->setWordWrap(true);
    placeholderLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Clicks on the placeholder reach the text under it.
    placeholderLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setPlaceholderColor(placeholderColor_);
    connect(document(), &QTextDocument::contentsChanged, this, &PlaceholderTextView::layoutPlaceholder);
    layoutPlaceholder();
}

PlaceholderTextView::~PlaceholderTextView()
{
    setDelegate(nullptr);
}

PlaceholderTextViewDelegate* PlaceholderTextView::notifier() const
{
    // A listener that is a QObject is tracked by a guarded pointer, so it reads as none once
    // deleted. Any other listener is returned as set.
    return notifierIsObject_ && !notifierObject_ ? nullptr : notifier_;
}

void PlaceholderTextView::setNotifier(PlaceholderTextViewDelegate* notifier)
{
    notifier_ = notifier;
    notifierObject_ = dynamic_cast<QObject*>(notifier);
    notifierIsObject_ = notifierObject_ != nullptr;
}

void PlaceholderTextView::setPlaceholder(const QString& placeholder)
{
    placeholder_ = placeholder;
    placeholderLabel_->setText(placeholder);
    layoutPlaceholder();
}

void PlaceholderTextView::setPlaceholderColor(const QColor& color)
{
    placeholderColor_ = color;
    QPalette palette = placeholderLabel_->palette();
    palette.setColor(QPalette::WindowText, color);
    placeholderLabel_->setPalette(palette);
}

void PlaceholderTextView::setCursorToEnd()
{
    moveCursor(QTextCursor::End);
}

bool PlaceholderTextView::textViewShouldChangeText(TextView&, const TextRange& range, const QString& replacement)
{
    // Return with a Done key ends editing instead of inserting a newline.
    if (replacement == u"\n" && returnKeyType() == ReturnKeyType::done) {
        resignFirstResponder();
        return false;
    }
    const QString current = text();
    // A text that came in longer than the limit may still be shortened, never lengthened.
    const int limit = std::max(maxSymbols_, graphemeCount(current));
    // With a limit of 10 and 8 characters typed, pasting "abc" makes 11 and fails this check, so
    // fittingPart inserts "ab" to reach 10.
    if (graphemeCount(replaced(current, range, replacement)) <= limit)
        return true;
    // Only what fits goes in, where the user put it; the rest of the text and the history stay.
    const QString fitting = fittingPart(current, range, replacement, limit);
    if (!fitting.isEmpty())
        replace(range, fitting);
    return false;
}

void PlaceholderTextView::textViewDidChange(TextView&)
{
    if (auto* listener = notifier())
        listener->placeholderTextViewDidChangeText(text());
    scrollToBottom();
    // Reaching exactly the limit moves the cursor to the end after a delay. The guarded pointer
    // drops the call if the view is gone by then.
    if (graphemeCount(text()) == maxSymbols_) {
        UiEnvironment::scheduler().postAfter(cursorToEndDelay, [self = QPointer<PlaceholderTextView>(this)] {
            if (self)
                self->setCursorToEnd();
        });
    }
}

void PlaceholderTextView::textViewDidEndEditing(TextView&)
{
    if (auto* listener = notifier())
        listener->placeholderTextViewDidEndEditing(text());
}

void PlaceholderTextView::resizeEvent(QResizeEvent* event)
{
    TextView::resizeEvent(event);
    layoutPlaceholder();
}

void PlaceholderTextView::changeEvent(QEvent* event)
{
    TextView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        layoutPlaceholder();
}

void PlaceholderTextView::layoutPlaceholder()
{
    placeholderLabel_->setFont(font());
    // One line's height is the minimum, so an empty placeholder still takes a line.
    int height = fontMetrics().lineSpacing();
    if (!placeholder_.isEmpty()) {
        // Measured as a text view would lay it out, so the placeholder sits where text would.
        QFont measured = font();
        measured.setWeight(QFont::Medium);
        height = std::max(height, TextView::heightThatFits(placeholder_, measured, width()));
    }
    // The label starts 12 pixels from the left and ends 4 pixels short of the right edge.
    placeholderLabel_->setGeometry(12, 0, width() - 16, height);
    // The label is raised so it stays above the text area while shown.
    if (text().isEmpty()) {
        placeholderLabel_->show();
        placeholderLabel_->raise();
    } else {
        placeholderLabel_->hide();
    }
}

} // namespace vimble
