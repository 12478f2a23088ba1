#pragma once

#include "Platform/Ui/ImageView.h"
#include "Platform/Ui/SystemActivityIndicator.h"
#include "Platform/Ui/TableViewCell.h"
#include "Presentation/Common/GradientView.h"
#include "Presentation/Common/PlaceholderTextView.h"
#include "Presentation/Common/PlaceholderTextViewDelegate.h"
#include "Presentation/Photos/AvatarState.h"
#include "Presentation/TopicSettings/TopicEditTableCellModel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#include <memory>

namespace vimble {

class TopicEditTableCellDelegate;

/// The title and photo row of the topic settings; made from the layout "TopicEditTableCell",
/// under the reuse identifier of the same name. For the topic's holder the title is edited in
/// place, with the characters left, and the photo button picks a new photo whose upload shows on
/// the avatar; anyone else sees the avatar and the title only, and can neither focus the title
/// nor reach the photo button. Every configure decides this anew, so a reused row never keeps a
/// holder's controls. Return ends the title's editing; the title grows with its text.
class TopicEditTableCell : public TableViewCell, public PlaceholderTextViewDelegate {
    Q_OBJECT
    Q_PROPERTY(vimble::GradientView* avatarNameView MEMBER avatarNameView_)
    Q_PROPERTY(QLabel* authorInitialsLabel MEMBER authorInitialsLabel_)
    Q_PROPERTY(vimble::ImageView* avatarImageView MEMBER avatarImageView_)
    Q_PROPERTY(vimble::PlaceholderTextView* topicTitleTextView MEMBER topicTitleTextView_)
    Q_PROPERTY(QWidget* symbolsView MEMBER symbolsView_)
    Q_PROPERTY(QLabel* symbolsLabel MEMBER symbolsLabel_)
    Q_PROPERTY(QLabel* availableSymbolsLabel MEMBER availableSymbolsLabel_)
    Q_PROPERTY(QWidget* descriptionView MEMBER descriptionView_)
    Q_PROPERTY(QLabel* descriptionLabel MEMBER descriptionLabel_)
    Q_PROPERTY(QWidget* photoSuccessView MEMBER photoSuccessView_)
    Q_PROPERTY(QWidget* photoSpinnerView MEMBER photoSpinnerView_)
    Q_PROPERTY(vimble::SystemActivityIndicator* photoActivityIndicator MEMBER photoActivityIndicator_)
    Q_PROPERTY(QAbstractButton* takePhotoButton MEMBER takePhotoButton_)

public:
    struct Constants {
        /// The title's limit, in characters as a person counts them.
        static constexpr int maxSymbols = 100;
    };

    explicit TopicEditTableCell(QWidget* parent = nullptr);
    ~TopicEditTableCell() override;

    void configure(const TopicEditTableCellModel& model, std::weak_ptr<TopicEditTableCellDelegate> delegate = {});

    GradientView* avatarNameView() const { return avatarNameView_; }
    QLabel* authorInitialsLabel() const { return authorInitialsLabel_; }
    ImageView* avatarImageView() const { return avatarImageView_; }
    PlaceholderTextView* topicTitleTextView() const { return topicTitleTextView_; }
    QWidget* symbolsView() const { return symbolsView_; }
    QLabel* availableSymbolsLabel() const { return availableSymbolsLabel_; }
    QWidget* descriptionView() const { return descriptionView_; }
    QWidget* photoSuccessView() const { return photoSuccessView_; }
    QWidget* photoSpinnerView() const { return photoSpinnerView_; }
    SystemActivityIndicator* photoActivityIndicator() const { return photoActivityIndicator_; }
    QAbstractButton* takePhotoButton() const { return takePhotoButton_; }

    /// Run by the layout once the outlets are connected.
    Q_INVOKABLE void awakeFromNib();

private:
    void setup();
    /// The holder's controls on or off.
    void setEditable(bool editable);
    void configurePhotoState(AvatarState state);
    void showPhoto(const AvatarModel& avatar);
    void takePhotoButtonTapped();
    /// The title takes the height of its text, so the row grows and shrinks with it.
    void fitTitleHeight();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:

    void placeholderTextViewDidChangeText(const QString& text) override;
    void placeholderTextViewDidEndEditing(const QString& text) override;

    QPointer<GradientView> avatarNameView_;
    QPointer<QLabel> authorInitialsLabel_;
    QPointer<ImageView> avatarImageView_;
    QPointer<PlaceholderTextView> topicTitleTextView_;
    QPointer<QWidget> symbolsView_;
    QPointer<QLabel> symbolsLabel_;
    QPointer<QLabel> availableSymbolsLabel_;
    QPointer<QWidget> descriptionView_;
    QPointer<QLabel> descriptionLabel_;
    QPointer<QWidget> photoSuccessView_;
    QPointer<QWidget> photoSpinnerView_;
    QPointer<SystemActivityIndicator> photoActivityIndicator_;
    QPointer<QAbstractButton> takePhotoButton_;
    /// The button's picture while there is no photo to show.
    QIcon addPhotoIcon_;
    bool editable_ = false;
    std::weak_ptr<TopicEditTableCellDelegate> delegate_;
};

} // namespace vimble
