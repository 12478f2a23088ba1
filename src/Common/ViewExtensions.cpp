/*
 * Helpers for widgets, buttons, image views and tables. They parse colours, work out button
 * insets, keep looks on an attached ViewLayer, set backgrounds and text colours through the
 * palette, hold labels to plain text, check hierarchies before pinning, load and orient images,
 * read keyboard sizes and scroll tables within bounds. Getters read a layer only when one exists
 * and return 0 or transparent otherwise, while setters create the layer. Deferred work holds a
 * QPointer, so a widget destroyed before its callback runs is skipped.
 */
#include "Common/ViewExtensions.h"

#include "Common/FoundationExtensions.h"
#include "Platform/Foundation/Console.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/KeyboardEvents.h"
#include "Platform/Ui/ViewLayer.h"
#include "Platform/Ui/ViewPin.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTransform>
#include <QVariantMap>
#include <QWidget>

namespace vimble {

namespace {

const QString notInHierarchy = QStringLiteral("The view is not in the current view hierarchy");

/// Reads hexadecimal digits the way the platform's scanner does: leading white space and one
/// "0X" are skipped, then as many digits as follow. Leaves `value` alone when no digit is read.
void scanHex(const QString& upperCaseText, quint64& value)
{
    qsizetype position = 0;
    while (position < upperCaseText.size() && upperCaseText[position].isSpace())
        ++position;
    // The caller has already upper-cased the text, so matching "0X" also covers a lower-case
    // prefix.
    if (upperCaseText.mid(position, 2) == QLatin1String("0X"))
        position += 2;
    quint64 result = 0;
    bool read = false;
    for (; position < upperCaseText.size(); ++position) {
        const char16_t c = upperCaseText[position].unicode();
        // Any character outside 0-9 and A-F stops the scan, and the digits read so far are kept.
        const int digit = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
        if (digit < 0)
            break;
        // For "1A": 0*16+1 = 1, then 1*16+10 = 26.
        result = result * 16 + quint64(digit);
        read = true;
    }
    if (read)
        value = result;
}

} // namespace

// MARK: - Colours

std::optional<QColor> colorFromHex(const std::optional<QString>& hex, qreal alpha)
{
    if (!hex)
        return std::nullopt;
    QString text = hex->trimmed().toUpper();
    quint64 value = 0x999999;
    if (text.startsWith(QLatin1Char('#')))
        text.remove(0, 1);
    // Only a string of six graphemes is scanned; any other length keeps the grey default.
    if (graphemeCount(text) == 6)
        scanHex(text, value);
    // Each byte is scaled to 0..1: "#FF8000" gives red 1.0, green 128/255 ≈ 0.502 and blue 0.
    return QColor::fromRgbF(float(((value >> 16) & 0xFF) / 255.0), float(((value >> 8) & 0xFF) / 255.0),
                            float((value & 0xFF) / 255.0), float(alpha));
}

// MARK: - Button insets

void addLeftPadding(Button& button, qreal amount)
{
    // Opposite left and right insets move the title without changing its width, and the content
    // inset adds that same width to the button.
    button.setTitleEdgeInsets({ 0, amount, 0, -amount });
    button.setContentEdgeInsets({ 0, 0, 0, amount });
}

void setHorizontalMargins(Button& button, qreal imageTextSpacing, qreal contentXInset)
{
    // With spacing 8 and inset 4, the image moves 4 left and the title 4 right, leaving 8 between
    // them, and the content gains 4+4 on each side to hold the shift.
    const qreal half = imageTextSpacing / 2;
    button.setContentEdgeInsets({ 0, half + contentXInset, 0, half + contentXInset });
    button.setImageEdgeInsets({ 0, -half, 0, half });
    button.setTitleEdgeInsets({ 0, half, 0, -half });
}

// MARK: - Layer-backed looks

qreal cornerRadius(const QWidget& view)
{
    const ViewLayer* layer = ViewLayer::find(view);
    return layer ? layer->cornerRadius() : 0;
}

void setCornerRadius(QWidget& view, qreal radius)
{
    ViewLayer& layer = ViewLayer::of(view);
    layer.setCornerRadius(radius);
    // Clipping follows the radius, so setting the radius back to 0 also turns masking off.
    layer.setMasksToBounds(radius > 0);
}

qreal borderWidth(const QWidget& view)
{
    const ViewLayer* layer = ViewLayer::find(view);
    return layer ? layer->borderWidth() : 0;
}

void setBorderWidth(QWidget& view, qreal width)
{
    ViewLayer::of(view).setBorderWidth(width);
}

QColor borderColor(const QWidget& view)
{
    const ViewLayer* layer = ViewLayer::find(view);
    // A layer can exist without a border colour, so both are checked before dereferencing.
    return layer && layer->borderColor() ? *layer->borderColor() : QColor(Qt::transparent);
}

void setBorderColor(QWidget& view, const std::optional<QColor>& color)
{
    ViewLayer::of(view).setBorderColor(color);
}

// MARK: - Plain looks

void fillBackground(QWidget& view, const std::optional<QColor>& color)
{
    QPalette palette = view.palette();
    // With no colour, both roles become transparent and the layer stops filling, so the parent
    // shows through.
    for (const auto role : { QPalette::Window, QPalette::Base })
        palette.setColor(role, color.value_or(QColor(Qt::transparent)));
    view.setPalette(palette);
    ViewLayer::setFillsBackground(view, color.has_value());
}

void setTextColor(QWidget& view, const QColor& color)
{
    QPalette palette = view.palette();
    for (const auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(role, color);
    view.setPalette(palette);
}

void keepPlainText(QLabel* label)
{
    if (!label)
        return;
    // The plain-text format keeps text that looks like markup from being interpreted as markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setOpenExternalLinks(false);
}

void showPlainText(QLabel& label, const QString& text)
{
    keepPlainText(&label);
    label.setText(text);
}

// MARK: - Hierarchy

void hidePlaceholderView(QWidget& view)
{
    // The stub's class belongs to the interface kit above this layer, so it is known by name.
    for (QObject* child : view.children()) {
        // Matching by class name avoids depending on the stub's type.
        if (child->isWidgetType() && child->inherits("vimble::StubView")) {
            auto* stub = static_cast<QWidget*>(child);
            stub->hide();
            // Detaching at once takes the stub out of the child list, and deleteLater frees it
            // only after pending events are handled.
            stub->setParent(nullptr);
            stub->deleteLater();
            return;
        }
    }
}

QWidget& rootSuperView(QWidget& view)
{
    return *view.window();
}

bool isInTheSameHierarchy(QWidget& view, QWidget& other)
{
    QWidget& root = rootSuperView(other);
    return &view == &root || root.isAncestorOf(&view);
}

// MARK: - Pinning

void pinToCorners(QWidget& view, QWidget& other, qreal offset)
{
    // The view needs a parent and must share a window with other before it can be constrained to
    // other.
    if (!isInTheSameHierarchy(view, other) || !view.parentWidget()) {
        consolePrint(notInHierarchy);
        return;
    }
    ViewPin::pin(view, other, { offset, offset, offset, offset });
}

void pinToSuperviewEdges(QWidget& view, const EdgeInsets& insets)
{
    if (!view.parentWidget()) {
        consolePrint(notInHierarchy);
        return;
    }
    ViewPin::pin(view, *view.parentWidget(), insets);
}

void pintToScrollViewSuperView(QWidget& view, const EdgeInsets& insets)
{
    if (!view.parentWidget()) {
        consolePrint(notInHierarchy);
        return;
    }
    ViewPin::pin(view, *view.parentWidget(), insets, ViewPin::Mode::fullWidth);
}

// MARK: - Images

void setPlaceholder(ImageView& view)
{
    view.setBackgroundColor(Qt::transparent);
}

void loadImage(ImageView& view, const std::optional<QString>& address, ImageView::ContentMode mode,
               bool hasPlaceholder, std::function<void(const std::shared_ptr<const QImage>&)> completion,
               ImageLoader& loader)
{
    view.setShowsActivityIndicator(true);
    view.setContentMode(mode);
    // StrictMode rejects loosely formed addresses, so they take the empty path below.
    const QUrl url = address ? QUrl(*address, QUrl::StrictMode) : QUrl();
    if (url.isEmpty() || !url.isValid()) {
        // Whatever load the view still waits for must not land later.
        loader.cancel(view);
        if (hasPlaceholder)
            setPlaceholder(view);
        // Clearing the image removes any picture left from an earlier address.
        view.setImage(nullptr);
        return;
    }
    // The weak pointer lets the callback arrive after the view is destroyed without touching it.
    QPointer<ImageView> weakView(&view);
    loader.load(url, view, [weakView, hasPlaceholder, completion = std::move(completion)](const ImageLoader::Result& result) {
        if (!weakView)
            return;
        if (const auto* image = std::get_if<ImageLoader::Image>(&result)) {
            if (completion)
                completion(*image);
        } else if (hasPlaceholder) {
            // A failed load never calls completion; only the placeholder look is applied.
            setPlaceholder(*weakView);
        }
    });
}

std::shared_ptr<const QImage> upOrientationImage(const std::shared_ptr<const QImage>& image,
                                                 QImageIOHandler::Transformations orientation)
{
    // A null image, or one with no transformation, returns the same pointer without copying.
    if (!image || orientation == QImageIOHandler::TransformationNone)
        return image;
    // The mirror and flip bits are applied first, then a 90-degree turn; TransformationRotate270,
    // which sets all three bits, becomes a 180-degree turn followed by 90.
    QImage upright = image->mirrored(orientation & QImageIOHandler::TransformationMirror,
                                     orientation & QImageIOHandler::TransformationFlip);
    if (orientation & QImageIOHandler::TransformationRotate90)
        upright = upright.transformed(QTransform().rotate(90));
    // A transform that fails gives a null image, which is reported as no image.
    if (upright.isNull())
        return nullptr;
    return std::make_shared<const QImage>(std::move(upright));
}

std::optional<QSizeF> keyboardSize(const Notification& notification)
{
    // any_cast on a pointer returns null instead of throwing when the object is not a QVariantMap.
    const auto* userInfo = std::any_cast<QVariantMap>(&notification.object);
    if (!userInfo)
        return std::nullopt;
    const QVariant frame = userInfo->value(KeyboardEvents::frameEndUserInfoKey());
    if (frame.typeId() == QMetaType::QRectF)
        return frame.toRectF().size();
    if (frame.typeId() == QMetaType::QRect)
        return QSizeF(frame.toRect().size());
    return std::nullopt;
}

// MARK: - Tables

bool hasRowAtIndexPath(const TableView& tableView, const IndexPath& indexPath)
{
    // Section and row are each checked against the table's own counts, so negative or out-of-range
    // paths are refused before any scroll.
    return indexPath.section >= 0 && indexPath.section < tableView.numberOfSections() && indexPath.row >= 0
        && indexPath.row < tableView.numberOfRows(indexPath.section);
}

void scrollToTop(TableView& tableView, bool animated)
{
    if (hasRowAtIndexPath(tableView, { 0, 0 }))
        tableView.scrollToRow({ 0, 0 }, TableView::ScrollPosition::top, animated);
}

void scrollToIndexPath(TableView& tableView, const IndexPath& indexPath, bool animated, TableView::ScrollPosition position)
{
    if (hasRowAtIndexPath(tableView, indexPath))
        tableView.scrollToRow(indexPath, position, animated);
}

void scrollToBottom(TableView& tableView, bool animated, Scheduler& scheduler)
{
    QPointer<TableView> table(&tableView);
    // Posting defers the measurement to a later turn, and layoutIfNeeded then brings the content
    // size up to date.
    scheduler.post([table, animated] {
        if (!table)
            return;
        table->layoutIfNeeded();
        // Content 900 high with a bottom inset of 20 in a 600-high viewport gives an offset of
        // 320; content shorter than the viewport gives a negative offset and no scroll.
        const qreal offset = table->contentSize().height() + table->contentInset().bottom - table->viewport()->height();
        if (offset >= 0)
            table->setContentOffset(QPoint(0, int(std::lround(offset))), animated);
    });
}

void sizeHeaderToFit(TableView& tableView)
{
    QWidget* header = tableView.tableHeaderView();
    if (!header)
        return;
    // Heights are tried in order of preference, with a negative value meaning unknown: the height
    // for the current width, then the minimum size hint, then the size hint.
    int height = header->hasHeightForWidth() ? header->heightForWidth(header->width()) : -1;
    if (height < 0)
        height = header->minimumSizeHint().height();
    if (height < 0)
        height = header->sizeHint().height();
    if (height < 0)
        return;
    header->resize(header->width(), height);
    // Setting the header again makes the table take up its new height.
    tableView.setTableHeaderView(header);
    // Activating the layout places the header's children at the new height immediately.
    if (QLayout* layout = header->layout())
        layout->activate();
}

} // namespace vimble
