#include "Presentation/TopicSettings/TopicEditTableCell.h"

#include "Common/FoundationExtensions.h"
#include "Common/ViewExtensions.h"
#include "Platform/TextInput/ReturnKeyType.h"
#include "Platform/Ui/ImageLoader.h"
#include "Platform/Ui/WidgetRegistry.h"
#include "Presentation/TopicSettings/TopicEditTableCellDelegate.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"

namespace vimble {

VIMBLE_REGISTER_WIDGET(TopicEditTableCell)

TopicEditTableCell::TopicEditTableCell(QWidget* parent)
    : TableViewCell(parent)
{
}

TopicEditTableCell::~TopicEditTableCell()
{
    if (topicTitleTextView_)
        topicTitleTextView_->setNotifier(nullptr);
}

void TopicEditTableCell::awakeFromNib()
{
    setup();
}

void TopicEditTableCell::setup()
{
    if (avatarNameView_) {
        avatarNameView_->setStartColor(R::color::vimbleColors::whiteGradientMiddleClear().value_or(Qt::transparent));
        avatarNameView_->setEndColor(R::color::vimbleColors::whiteGradieintClear().value_or(Qt::transparent));
        avatarNameView_->setStartLocation(0.0);
        avatarNameView_->setEndLocation(1.0);
    }
    if (photoSpinnerView_)
        photoSpinnerView_->hide();
    if (topicTitleTextView_) {
        topicTitleTextView_->setScrollEnabled(false);
        topicTitleTextView_->setReturnKeyType(ReturnKeyType::done);
        topicTitleTextView_->setPlaceholder(localizedString(Localizations::CreateTopic::vimbleTopicCreateHint));
        topicTitleTextView_->setMaxSymbols(Constants::maxSymbols);
    }
    if (symbolsLabel_)
        showPlainText(*symbolsLabel_, localizedString(Localizations::CreateTopic::vimbleTopicCreateSymbolsCounter));
    if (availableSymbolsLabel_)
        showPlainText(*availableSymbolsLabel_, QString::number(Constants::maxSymbols));
    if (descriptionLabel_)
        showPlainText(*descriptionLabel_, localizedString(Localizations::CreateTopic::vimbleTopicCreateDescription));
    if (takePhotoButton_)
        connect(takePhotoButton_, &QAbstractButton::clicked, this, &TopicEditTableCell::takePhotoButtonTapped);
    setEditable(false);
}

void TopicEditTableCell::configure(const TopicEditTableCellModel& model,
                                   std::weak_ptr<TopicEditTableCellDelegate> delegate)
{
    const AvatarModel& avatar = model.avatarModel;
    const bool holder = model.isTopicHolder;
    setEditable(holder);
    if (holder) {
        updateMaxSymbolsCountLabel(model.topicName.value_or(QString()));
        const auto& photo = avatar.localAvatarModel;
        configurePhotoState(photo ? photo->state : avatar.imageUrl ? AvatarState::success : AvatarState::empty);
    } else {
        configurePhotoState(AvatarState::empty);
    }
    // The holder without a stored photo sees the add-photo picture instead of the initials.
    const bool showsInitials = !holder || avatar.imageUrl.has_value();
    if (avatarNameView_) {
        fillBackground(*avatarNameView_, avatar.color);
        avatarNameView_->setVisible(showsInitials);
    }
    if (authorInitialsLabel_) {
        showPlainText(*authorInitialsLabel_, avatar.name.value_or(QString()));
        authorInitialsLabel_->setVisible(showsInitials);
    }
    if (symbolsView_)
        symbolsView_->setVisible(holder);
    if (descriptionView_)
        descriptionView_->setVisible(holder);
    showPhoto(avatar);
    if (topicTitleTextView_)
        topicTitleTextView_->setText(model.topicName.value_or(QString()));
    delegate_ = std::move(delegate);
}

void TopicEditTableCell::setEditable(bool editable)
{
    if (topicTitleTextView_) {
        topicTitleTextView_->setReadOnly(!editable);
        topicTitleTextView_->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
        if (!editable && topicTitleTextView_->hasFocus())
            topicTitleTextView_->clearFocus();
        // Only the holder's typing is heard.
        topicTitleTextView_->setNotifier(editable ? this : nullptr);
    }
    if (takePhotoButton_)
        takePhotoButton_->setVisible(editable);
    if (cameraImageView_)
        cameraImageView_->setVisible(editable);
}

void TopicEditTableCell::showPhoto(const AvatarModel& avatar)
{
    if (!avatarImageView_)
        return;
    const auto& photo = avatar.localAvatarModel;
    if (photo && photo->image) {
        // A load of the stored photo still on its way would cover the picked one.
        ImageLoader::shared().cancel(*avatarImageView_);
        avatarImageView_->setContentMode(ImageView::ContentMode::scaleAspectFill);
        avatarImageView_->setImage(photo->image);
        return;
    }
    loadImage(*avatarImageView_, avatar.imageUrl, ImageView::ContentMode::scaleAspectFill);
}

void TopicEditTableCell::updateMaxSymbolsCountLabel(const QString& text)
{
    if (!availableSymbolsLabel_)
        return;
    const int available = Constants::maxSymbols - graphemeCount(text);
    availableSymbolsLabel_->setText(QString::number(available));
    const auto color = available == 0 ? R::color::vimbleColors::red() : R::color::vimbleColors::gray();
    QPalette palette = availableSymbolsLabel_->palette();
    palette.setColor(QPalette::WindowText, color.value_or(QColor(Qt::gray)));
    availableSymbolsLabel_->setPalette(palette);
}

void TopicEditTableCell::configurePhotoState(AvatarState state)
{
    const bool loading = state == AvatarState::loading;
    if (photoSpinnerView_)
        photoSpinnerView_->setVisible(loading);
    if (photoSuccessView_)
        photoSuccessView_->setVisible(state == AvatarState::success);
    if (photoActivityIndicator_) {
        if (loading)
            photoActivityIndicator_->startAnimating();
        else
            photoActivityIndicator_->stopAnimating();
    }
}

void TopicEditTableCell::takePhotoButtonTapped()
{
    if (auto delegate = delegate_.lock())
        delegate->addPhotoButtonDidTapped();
}

void TopicEditTableCell::placeholderTextViewDidChangeText(const QString& text)
{
    updateMaxSymbolsCountLabel(text);
    if (auto delegate = delegate_.lock())
        delegate->topicNameChanged(text);
}

void TopicEditTableCell::placeholderTextViewDidEndEditing(const QString&)
{
}

} // namespace vimble
