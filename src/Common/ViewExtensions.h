#pragma once

#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Ui/EdgeInsets.h"
#include "Platform/Ui/ImageLoader.h"
#include "Platform/Ui/ImageView.h"
#include "Platform/Ui/TableView.h"

#include <QColor>
#include <QImageIOHandler>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QWidget;

namespace vimble {

class Button;
struct Notification;

// Colours

/// The colour of six hexadecimal digits, optionally behind one "#" and surrounded by white
/// space; any other text gives the grey 0x999999. None only when there is no text.
std::optional<QColor> colorFromHex(const std::optional<QString>& hex, qreal alpha = 1.0);

// Button insets (each call replaces whole insets)

/// Moves the title right by `amount` and widens the button by as much.
void addLeftPadding(Button& button, qreal amount);
/// Puts `imageTextSpacing` between image and title and `contentXInset` on both sides.
void setHorizontalMargins(Button& button, qreal imageTextSpacing, qreal contentXInset = 0);

// Layer-backed looks, also settable by layouts through dynamic properties of these names

qreal cornerRadius(const QWidget& view);
/// Rounds the corners and clips to them exactly when `radius` is above 0.
void setCornerRadius(QWidget& view, qreal radius);
qreal borderWidth(const QWidget& view);
void setBorderWidth(QWidget& view, qreal width);
/// Transparent when no border colour is set.
QColor borderColor(const QWidget& view);
void setBorderColor(QWidget& view, const std::optional<QColor>& color);

// Plain looks

/// Fills `view`'s background with `color`; none leaves it clear. Both background roles change, so
/// a view inside a list (whose background is the base colour) shows it too.
void fillBackground(QWidget& view, const std::optional<QColor>& color);
/// Draws `view`'s text in `color`, whichever role its background gives its text.
void setTextColor(QWidget& view, const QColor& color);
/// Keeps what `label` shows, now and later, as it is: never as markup, never with links to follow
/// or text to select. Nothing without a label.
void keepPlainText(QLabel* label);
/// Shows `text` as it is, as `keepPlainText` keeps it.
void showPlainText(QLabel& label, const QString& text);

// Hierarchy

/// Removes the first empty-state stub among `view`'s direct children, back to front.
void hidePlaceholderView(QWidget& view);
/// The top of `view`'s hierarchy within its window (itself when it has no parent).
QWidget& rootSuperView(QWidget& view);
/// Whether `view` is the root of `other`'s hierarchy or lies inside it.
bool isInTheSameHierarchy(QWidget& view, QWidget& other);

// Pinning; each reports a missing hierarchy on the console and then does nothing

/// `offset` inside `other` on every side.
void pinToCorners(QWidget& view, QWidget& other, qreal offset = 0);
void pinToSuperviewEdges(QWidget& view, const EdgeInsets& insets = {});
/// Like `pinToSuperviewEdges`, and as wide as the parent, centred on it.
void pintToScrollViewSuperView(QWidget& view, const EdgeInsets& insets = {});

// Images

/// Loads `address` into `view` with the loader's activity indicator, superseding the view's
/// previous load. Without a usable address the view is emptied at once. `completion` runs only
/// after a successful load; a failed one clears the background when `hasPlaceholder` is set.
void loadImage(ImageView& view, const std::optional<QString>& address,
               ImageView::ContentMode mode = ImageView::ContentMode::scaleAspectFit, bool hasPlaceholder = false,
               std::function<void(const std::shared_ptr<const QImage>&)> completion = {},
               ImageLoader& loader = ImageLoader::shared());
/// The look of an image view whose picture did not come: a clear background.
void setPlaceholder(ImageView& view);
/// `image` drawn upright, given how it was stored; the very same image when already upright.
std::shared_ptr<const QImage> upOrientationImage(const std::shared_ptr<const QImage>& image,
                                                 QImageIOHandler::Transformations orientation);

/// The size of the keyboard's end frame carried by a keyboard notification.
std::optional<QSizeF> keyboardSize(const Notification& notification);

// Tables

bool hasRowAtIndexPath(const TableView& tableView, const IndexPath& indexPath);
/// Row 0 of section 0 at the top, when there is one.
void scrollToTop(TableView& tableView, bool animated);
void scrollToIndexPath(TableView& tableView, const IndexPath& indexPath, bool animated = true,
                       TableView::ScrollPosition position = TableView::ScrollPosition::bottom);
/// On a later turn of `scheduler`: scrolls to the end of the content when it overflows.
void scrollToBottom(TableView& tableView, bool animated, Scheduler& scheduler = Scheduler::main());
/// Gives the table header view its smallest fitting height.
void sizeHeaderToFit(TableView& tableView);

} // namespace vimble
