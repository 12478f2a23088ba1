/*
 * Shows and removes blocking overlays. Each start builds a `BlockingOverlay` inside the chosen
 * view or the key window, names it `restorationIdentifier`, and tags it with an owner pointer.
 * Each stop or removal finds overlays again through the widget tree by that name and owner, and
 * deletes them. The presenter keeps only the latest data and a guarded pointer to the newest
 * overlay's label, which `setMessage` uses.
 */
#include "Presentation/Common/ActivityIndicatorPresenter.h"

#include "Platform/Ui/InputShield.h"
#include "Platform/Ui/KeyWindow.h"
#include "Platform/Ui/Label.h"

#include <QApplication>

#include <cmath>

namespace vimble {

namespace {

// Horizontal margin, in pixels, between each side of the overlay and its message label.
constexpr int kMessageInset = 8;

// The overlay: a cover with the indicator in its middle and the message under it, spanning the
// cover less a margin on each side.
class BlockingOverlay final : public InputShield {
public:
    BlockingOverlay(QWidget& target, const ActivityData& data, const void* owner)
        : InputShield(target)
        , owner_(owner)
        , spacing_(data.messageSpacing())
    {
        // Stops and removals search for this name, so clearing it hides an overlay from them.
        setObjectName(ActivityIndicatorPresenter::restorationIdentifier());
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, data.backgroundColor());
        setPalette(palette);
        setAutoFillBackground(true);

        // The indicator is created at the origin; `place` positions it.
        indicator_ = new ActivityIndicatorView(QRectF(QPointF(0, 0), data.size()), data.type(), data.color(),
                                               data.padding(), this);
        indicator_->startAnimating();

        // Each overlay has its own label, so removing one overlay never takes another's along.
        label_ = new Label(this);
        label_->setAlignment(Qt::AlignCenter);
        label_->setWordWrap(true);
        label_->setFont(data.messageFont());
        QPalette labelPalette = label_->palette();
        labelPalette.setColor(QPalette::WindowText, data.textColor());
        label_->setPalette(labelPalette);
        label_->setText(data.message().value_or(QString()));
        place();
    }

    QLabel* label() const { return label_; }
    const void* owner() const { return owner_; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        InputShield::resizeEvent(event);
        place();
    }

private:
    // Centres the indicator and puts the label one pixel below its bottom edge plus the rounded
    // spacing. For example, a 200×100 overlay with a 40×40 indicator and spacing 8 puts the
    // indicator at (80,30) with its bottom at 69. The label then starts at y 78, is 184 wide, and
    // is as tall as the wrapped text needs.
    void place()
    {
        const QSize size = indicator_->size();
        indicator_->move((width() - size.width()) / 2, (height() - size.height()) / 2);
        const int labelWidth = std::max(0, width() - 2 * kMessageInset);
        label_->setGeometry(kMessageInset, indicator_->geometry().bottom() + 1 + int(std::lround(spacing_)), labelWidth,
                            label_->heightForWidth(labelWidth));
    }

    // Only compared by address, never dereferenced.
    const void* owner_;
    qreal spacing_;
    ActivityIndicatorView* indicator_;
    QLabel* label_;
};

// The overlays of `owner` directly inside each of `parents`.
QList<QPointer<BlockingOverlay>> overlaysIn(const QList<QWidget*>& parents, const void* owner)
{
    // Guarded pointers, so an overlay deleted while the list is being walked reads as null and is
    // skipped.
    QList<QPointer<BlockingOverlay>> overlays;
    for (QWidget* parent : parents) {
        const auto children = parent->findChildren<InputShield*>(ActivityIndicatorPresenter::restorationIdentifier(),
                                                                 Qt::FindDirectChildrenOnly);
        for (InputShield* child : children) {
            // Only `BlockingOverlay`s carry an owner, so another shield with the same name is
            // skipped.
            auto* overlay = dynamic_cast<BlockingOverlay*>(child);
            if (overlay && overlay->owner() == owner)
                overlays.append(overlay);
        }
    }
    return overlays;
}

} // namespace

ActivityIndicatorPresenter& ActivityIndicatorPresenter::sharedInstance()
{
    static ActivityIndicatorPresenter presenter;
    return presenter;
}

QString ActivityIndicatorPresenter::restorationIdentifier()
{
    return QStringLiteral("ActivityIndicatorViewContainer");
}

void ActivityIndicatorPresenter::startAnimating(const ActivityData& data, FadeInAnimation fadeIn, QWidget* specificView,
                                                const void* owner)
{
    data_ = data;
    show(data, fadeIn, specificView, owner);
}

void ActivityIndicatorPresenter::show(const ActivityData& data, const FadeInAnimation& fadeIn, QWidget* specificView,
                                      const void* owner)
{
    // With no view given, the key window is covered; when there is none, nothing is shown.
    QWidget* target = specificView ? specificView : KeyWindow::current();
    if (!target)
        return;
    auto* overlay = new BlockingOverlay(*target, data, owner);
    // Later `setMessage` calls reach only this label. Once its overlay is deleted the guarded
    // pointer turns null and `setMessage` does nothing.
    newestMessageLabel_ = overlay->label();
    if (fadeIn)
        fadeIn(*overlay);
    overlay->show();
}

void ActivityIndicatorPresenter::stopAnimating(FadeOutAnimation fadeOut, QWidget* specificView, const void* owner)
{
    // Without a view, only direct children of the top-level windows are searched, whereas
    // `removeOverlays` searches all descendants.
    const QList<QWidget*> parents = specificView ? QList<QWidget*> { specificView } : QApplication::topLevelWidgets();
    for (const QPointer<BlockingOverlay>& overlay : overlaysIn(parents, owner)) {
        if (!overlay)
            continue;
        // Leaving now, whatever its fade does: later stops do not find it again.
        overlay->setObjectName(QString());
        if (fadeOut)
            fadeOut(*overlay, [overlay] { delete overlay.data(); });
        else
            delete overlay.data();
    }
}

void ActivityIndicatorPresenter::removeOverlays(const void* owner)
{
    QList<QPointer<InputShield>> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        for (InputShield* shield : window->findChildren<InputShield*>(restorationIdentifier())) {
            const auto* overlay = dynamic_cast<const BlockingOverlay*>(shield);
            if (overlay && overlay->owner() == owner)
                found.append(shield);
        }
    }
    // Shields are collected first and deleted afterwards, so the trees are not changed while they
    // are searched. The guarded pointers skip any shield that an earlier deletion already took
    // along.
    for (const QPointer<InputShield>& shield : found)
        delete shield.data();
}

void ActivityIndicatorPresenter::setMessage(const std::optional<QString>& message)
{
    if (newestMessageLabel_)
        newestMessageLabel_->setText(message.value_or(QString()));
}

} // namespace vimble
