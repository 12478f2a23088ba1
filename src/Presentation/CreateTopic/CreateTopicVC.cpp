/*
 * The create-topic view controller. It takes its outlets from the nib, forwards title edits and
 * photo taps to its output, and redraws the photo button and upload marks whenever the model's
 * avatar changes. Model changes are posted to the UI scheduler behind a `QPointer`, so a change
 * that lands after the controller is destroyed is dropped. Ctrl+Enter on the root view triggers
 * the Create bar item just as a tap would. The output's `viewDidLoad` runs before `binding`, so
 * the core has set up its bar items and validity before the view observes the model.
 */
#include "Presentation/CreateTopic/CreateTopicVC.h"

#include "Common/ViewExtensions.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Ui/NavigationItem.h"
#include "Platform/Ui/SystemActivityIndicator.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Presentation/Common/PlaceholderTextView.h"
#include "Presentation/CreateTopic/CreateTopicStaticData.h"
#include "Presentation/CreateTopic/CreateTopicViewModel.h"
#include "Presentation/Navigation/CustomBarButtonItem.h"
#include "Presentation/Photos/AvatarPhotoViews.h"
#include "Presentation/TopicTitle/TopicTitleCounter.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace vimble {

namespace {

constexpr qreal kPhotoCornerRadius = 16;

// The photo as the button shows it: its middle, filling a rounded square.
QIcon photoIcon(const QImage& photo, QSize size, qreal devicePixelRatio)
{
    // The pixmap is in device pixels while painting uses logical units. For example, 80×80 at a
    // ratio of 2 gives 160×160 pixels.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), kPhotoCornerRadius, kPhotoCornerRadius);
    painter.setClipPath(clip);
    // Expanding keeps the aspect ratio and covers the square. For example, a 400×200 photo in
    // 80×80 becomes 160×80 at x = −40, so the middle shows and the clip cuts the sides.
    const QSizeF filled = QSizeF(photo.size()).scaled(QSizeF(size), Qt::KeepAspectRatioByExpanding);
    const QRectF target(QPointF((size.width() - filled.width()) / 2, (size.height() - filled.height()) / 2), filled);
    painter.drawImage(target, photo);
    // The painter is ended before the pixmap is wrapped in an icon.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

CreateTopicVC::CreateTopicVC(std::shared_ptr<CreateTopicViewOutput> output, QString nibName)
    : BaseViewController(std::move(nibName))
    , output_(std::move(output))
{
}

CreateTopicVC::~CreateTopicVC() = default;

void CreateTopicVC::present(std::shared_ptr<ViewController> viewController, bool animated, Completion completion)
{
    ViewController::present(std::move(viewController), animated, std::move(completion));
}

void CreateTopicVC::startSpinner(std::optional<QString> message, std::optional<ActivityIndicatorType> type,
                                 std::optional<QColor> color, std::optional<QColor> backgroundColor,
                                 QWidget* specificView)
{
    LoadingSpinner::startSpinner(std::move(message), type, color, backgroundColor, specificView);
}

void CreateTopicVC::stopSpinner()
{
    LoadingSpinner::stopSpinner();
}

void CreateTopicVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Any outlet may be missing from the nib, so each later use checks for null.
    addPhotoButton_ = outlet<QAbstractButton>(QStringLiteral("addPhotoButton"));
    topicTitleTextView_ = outlet<PlaceholderTextView>(QStringLiteral("topicTitleTextView"));
    symbolsLabel_ = outlet<QLabel>(QStringLiteral("symbolsLabel"));
    availableSymbolsLabel_ = outlet<QLabel>(QStringLiteral("availableSymbolsLabel"));
    descriptionLabel_ = outlet<QLabel>(QStringLiteral("descriptionLabel"));
    photoSuccessView_ = outlet<QWidget>(QStringLiteral("photoSuccessView"));
    photoSpinnerView_ = outlet<QWidget>(QStringLiteral("photoSpinnerView"));
    photoActivityIndicator_ = outlet<SystemActivityIndicator>(QStringLiteral("photoActivityIndicator"));
    if (addPhotoButton_)
        connect(addPhotoButton_, &QAbstractButton::clicked, this, &CreateTopicVC::addPhotoButtonTapped);

    output_->viewDidLoad();
    binding();
    setupUI();
    keepContentBelowTheBar();
}

void CreateTopicVC::focusFirstControl()
{
    if (topicTitleTextView_)
        topicTitleTextView_->becomeFirstResponder();
}

bool CreateTopicVC::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the root view are handled; every other event goes to the base class.
    if (watched == viewIfLoaded() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && key->modifiers().testFlag(Qt::ControlModifier)) {
            // What a tap on Create does, so nothing while it is disabled.
            for (const auto& item : navigationItem().rightBarButtonItems()) {
                auto create = std::dynamic_pointer_cast<CustomBarButtonItem>(item);
                if (create && create->model() && create->model()->kind() == BarButtonItem::Kind::create)
                    create->trigger();
            }
            // Ctrl+Enter is consumed even when no Create item is found.
            return true;
        }
    }
    return BaseViewController::eventFilter(watched, event);
}

void CreateTopicVC::binding()
{
    CreateTopicViewModel& model = output_->viewModel();
    QPointer<CreateTopicVC> self(this);
    Scheduler* scheduler = &UiEnvironment::scheduler();
    model.text.publisher()
        .sink([self, scheduler](const QString& text) {
            // Posted to the UI scheduler, so the label changes there whichever thread published
            // the text.
            scheduler->post([self, text] {
                if (self)
                    showSymbolsLeft(self->availableSymbolsLabel_, text, CreateTopicStaticData::maxSymbols);
            });
        })
        .store(cancellables_);
    model.avatar.publisher()
        .sink([self, scheduler](const std::optional<LocalAvatarModel>& avatar) {
            scheduler->post([self, avatar] {
                if (!self)
                    return;
                // With no avatar, the button shows the placeholder and the marks get the empty
                // state.
                self->showPhoto(avatar ? avatar->image : nullptr);
                self->handlingAddPhotoButtonState(avatar ? avatar->state : AvatarState::empty);
            });
        })
        .store(cancellables_);
}

void CreateTopicVC::setupUI()
{
    // The marks over the photo leave its clicks to the button.
    for (QWidget* mark : { photoSuccessView_.data(), photoSpinnerView_.data(),
                           outlet<QWidget>(QStringLiteral("cameraImageView")) }) {
        // Outlets that are null are skipped.
        if (mark)
            mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    showTitleCounter(symbolsLabel_, availableSymbolsLabel_, descriptionLabel_, CreateTopicStaticData::maxSymbols);
    setupTextView();
}

void CreateTopicVC::setupTextView()
{
    if (!topicTitleTextView_)
        return;
    // With this notifier, edits arrive in `placeholderTextViewDidChangeText` and
    // `placeholderTextViewDidEndEditing`.
    topicTitleTextView_->setNotifier(this);
    topicTitleTextView_->setPlaceholder(localizedString(Localizations::CreateTopic::vimbleTopicCreateHint));
    // The same limit the counter labels use, so the two agree.
    topicTitleTextView_->setMaxSymbols(CreateTopicStaticData::maxSymbols);
}

void CreateTopicVC::showPhoto(const std::shared_ptr<const QImage>& photo)
{
    // The placeholder carries its own "add" mark; a chosen photo gets the mark that changes it.
    if (auto* change = outlet<QWidget>(QStringLiteral("cameraImageView")))
        change->setVisible(photo && !photo->isNull());
    if (!addPhotoButton_)
        return;
    // A null `QImage` is treated the same as no photo.
    if (photo && !photo->isNull()) {
        // The photo icon fills the button's minimum size; the placeholder uses a fixed 64×64.
        const QSize size = addPhotoButton_->minimumSize();
        addPhotoButton_->setIcon(photoIcon(*photo, size, addPhotoButton_->devicePixelRatioF()));
        addPhotoButton_->setIconSize(size);
        return;
    }
    // If the resource is missing, an empty icon is shown.
    addPhotoButton_->setIcon(R::image::createTopicPhoto().value_or(QIcon()));
    addPhotoButton_->setIconSize(QSize(64, 64));
}

void CreateTopicVC::handlingAddPhotoButtonState(AvatarState state)
{
    showUploadMarks(state, photoSpinnerView_, photoActivityIndicator_, photoSuccessView_);
}

void CreateTopicVC::addPhotoButtonTapped()
{
    // The button goes along as the anchor, so the sheet can open as a menu at it.
    output_->addPhotoDidTapped(addPhotoButton_.data());
}

QAbstractButton* CreateTopicVC::addPhotoButton() const
{
    return addPhotoButton_;
}

PlaceholderTextView* CreateTopicVC::topicTitleTextView() const
{
    return topicTitleTextView_;
}

QLabel* CreateTopicVC::availableSymbolsLabel() const
{
    return availableSymbolsLabel_;
}

QWidget* CreateTopicVC::photoSuccessView() const
{
    return photoSuccessView_;
}

QWidget* CreateTopicVC::photoSpinnerView() const
{
    return photoSpinnerView_;
}

SystemActivityIndicator* CreateTopicVC::photoActivityIndicator() const
{
    return photoActivityIndicator_;
}

void CreateTopicVC::placeholderTextViewDidChangeText(const QString& text)
{
    // Writing the model text updates the counter here and the validity in the core.
    output_->viewModel().text = text;
}

void CreateTopicVC::placeholderTextViewDidEndEditing(const QString& text)
{
    output_->viewModel().text = text;
}

} // namespace vimble
