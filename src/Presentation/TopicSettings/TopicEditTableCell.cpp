/*
 * Runs the topic settings row of title and photo. awakeFromNib styles the outlets once the layout
 * has filled them, hooks up the photo button and the title's sizing, and starts read-only;
 * configure then switches editing, focus, the typing notifier and the photo button on for the
 * holder and off for anyone else. Typing reaches the cell through the notifier, which updates the
 * characters left and tells the delegate; photo taps go to the delegate too.
 */
#include "Presentation/TopicSettings/TopicEditTableCell.h"

#include "Common/ViewExtensions.h"
#include "Platform/TextInput/ReturnKeyType.h"
#include "Platform/Ui/WidgetRegistry.h"
#include "Presentation/Photos/AvatarPhotoViews.h"
#include "Presentation/TopicSettings/TopicEditTableCellDelegate.h"
#include "Presentation/TopicTitle/TopicTitleCounter.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"

#include <QEvent>
#include <QTextDocument>

namespace vimble {

VIMBLE_REGISTER_WIDGET(TopicEditTableCell)

namespace {

constexpr int kAvatarHeight = 72;

} // namespace

TopicEditTableCell::TopicEditTableCell(QWidget* parent)
    : TableViewCell(parent)
{
}

// The text view holds the cell as its notifier; clearing it keeps callbacks from reaching a cell
// being destroyed.
TopicEditTableCell::~TopicEditTableCell()
{
    if (topicTitleTextView_)
        topicTitleTextView_->setNotifier(nullptr);
}

// Setup runs here, not in the constructor, since the outlets are null until then.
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
    // A click on the marks over the photo reaches the button under them.
    for (QWidget* over : { photoSuccessView_.data(), photoSpinnerView_.data() }) {
        if (over)
            over->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (topicTitleTextView_) {
        topicTitleTextView_->setScrollEnabled(false);
        topicTitleTextView_->setReturnKeyType(ReturnKeyType::done);
        topicTitleTextView_->setPlaceholder(localizedString(Localizations::CreateTopic::vimbleTopicCreateHint));
        topicTitleTextView_->setMaxSymbols(Constants::maxSymbols);
    }
    showTitleCounter(symbolsLabel_, availableSymbolsLabel_, descriptionLabel_, Constants::maxSymbols);
    if (takePhotoButton_) {
        // The layout's icon is kept so showPhoto can restore it when there is no photo.
        addPhotoIcon_ = takePhotoButton_->icon();
        connect(takePhotoButton_, &QAbstractButton::clicked, this, &TopicEditTableCell::takePhotoButtonTapped);
    }
    if (topicTitleTextView_) {
        topicTitleTextView_->installEventFilter(this);
        // The fitting height depends on text and width, so it is refit on each text change and,
        // through the event filter, on each resize; the first fit is immediate.
        connect(topicTitleTextView_->document(), &QTextDocument::contentsChanged, this, &TopicEditTableCell::fitTitleHeight);
        fitTitleHeight();
    }
    // Read-only until configure knows whether the viewer holds the topic.
    setEditable(false);
}

void TopicEditTableCell::configure(const TopicEditTableCellModel& model,
                                   std::weak_ptr<TopicEditTableCellDelegate> delegate)
{
    const AvatarModel& avatar = model.avatarModel;
    const bool holder = model.isTopicHolder;
    setEditable(holder);
    if (holder) {
        // The counter starts from the stored title, before any typing.
        showSymbolsLeft(availableSymbolsLabel_, model.topicName.value_or(QString()), Constants::maxSymbols);
        const auto& photo = avatar.localAvatarModel;
        // A local photo reports its own upload state; otherwise a remote URL counts as success and
        // no photo as empty. Non-holders always get empty marks.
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
    // Configured without a delegate, the default, the row drops any earlier one, so a reused row
    // stops reporting to its former screen.
    delegate_ = std::move(delegate);
}

void TopicEditTableCell::setEditable(bool editable)
{
    editable_ = editable;
    if (topicTitleTextView_) {
        topicTitleTextView_->setReadOnly(!editable);
        topicTitleTextView_->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
        // A reused row keeps no caret in a read-only title.
        if (!editable && topicTitleTextView_->hasFocus())
            topicTitleTextView_->clearFocus();
        // Only the holder's typing is heard.
        topicTitleTextView_->setNotifier(editable ? this : nullptr);
    }
    if (takePhotoButton_)
        takePhotoButton_->setVisible(editable);
}

bool TopicEditTableCell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == topicTitleTextView_ && event->type() == QEvent::Resize)
        fitTitleHeight();
    return TableViewCell::eventFilter(watched, event);
}

void TopicEditTableCell::fitTitleHeight()
{
    if (!topicTitleTextView_)
        return;
    // Never lower than the avatar beside it.
    const int height = std::max(kAvatarHeight, topicTitleTextView_->heightThatFits(topicTitleTextView_->width()));
    // Set only when it differs: setFixedHeight resizes the view, which calls this again through
    // the event filter, and the check ends that loop. E.g. text fitting in 40 px gives 72; text
    // needing 96 gives 96.
    if (topicTitleTextView_->height() != height)
        topicTitleTextView_->setFixedHeight(height);
}

void TopicEditTableCell::showPhoto(const AvatarModel& avatar)
{
    const auto& photo = avatar.localAvatarModel;
    // The add-photo picture would cover a photo.
    if (takePhotoButton_)
        takePhotoButton_->setIcon(photo || avatar.imageUrl ? QIcon() : addPhotoIcon_);
    if (avatarImageView_)
        showAvatarPhoto(*avatarImageView_, avatar);
}

void TopicEditTableCell::configurePhotoState(AvatarState state)
{
    showUploadMarks(state, photoSpinnerView_, photoActivityIndicator_, photoSuccessView_);
}

void TopicEditTableCell::takePhotoButtonTapped()
{
    // Besides the hidden button, a click while not editable reaches no delegate.
    if (!editable_)
        return;
    if (auto delegate = delegate_.lock())
        delegate->addPhotoButtonDidTapped(takePhotoButton_);
}

// Each change updates the count left and reaches the delegate at once, not only at the end of
// editing.
void TopicEditTableCell::placeholderTextViewDidChangeText(const QString& text)
{
    showSymbolsLeft(availableSymbolsLabel_, text, Constants::maxSymbols);
    if (auto delegate = delegate_.lock())
        delegate->topicNameChanged(text);
}

// Nothing to do: every change was already passed on as it was typed.
void TopicEditTableCell::placeholderTextViewDidEndEditing(const QString&)
{
}

} // namespace vimble
