#pragma once

#include "Platform/Reactive/Cancellable.h"
#include "Presentation/Common/PlaceholderTextViewDelegate.h"
#include "Presentation/CreateTopic/CreateTopicViewInput.h"
#include "Presentation/CreateTopic/CreateTopicViewOutput.h"
#include "Presentation/Navigation/BaseViewController.h"
#include "Presentation/Photos/AvatarState.h"

#include <QPointer>

#include <memory>

class QAbstractButton;
class QLabel;

namespace vimble {

class PlaceholderTextView;
class SystemActivityIndicator;

/// The create-topic screen: the title with the characters it has left, a line of explanation,
/// and the photo button with the marks of its upload. It renders the core's view model, writes
/// the typed title into it and reports the photo button; the core, which it owns, does the rest.
/// It opens with the focus in the title; Ctrl+Enter creates, Escape cancels (its container's).
class CreateTopicVC final : public BaseViewController,
                            public CreateTopicViewInput,
                            public PlaceholderTextViewDelegate {
    Q_OBJECT

public:
    using Completion = ViewController::Completion;

    CreateTopicVC(std::shared_ptr<CreateTopicViewOutput> output, QString nibName);
    ~CreateTopicVC() override;

    CreateTopicViewOutput& output() const { return *output_; }

    // CreateTopicViewInput
    void present(std::shared_ptr<ViewController> viewController, bool animated, Completion completion) override;
    using ReloadableView::startSpinner;
    void startSpinner(std::optional<QString> message, std::optional<ActivityIndicatorType> type,
                      std::optional<QColor> color, std::optional<QColor> backgroundColor,
                      QWidget* specificView) override;
    void stopSpinner() override;

    // PlaceholderTextViewDelegate
    void placeholderTextViewDidChangeText(const QString& text) override;
    void placeholderTextViewDidEndEditing(const QString& text) override;

    QAbstractButton* addPhotoButton() const;
    PlaceholderTextView* topicTitleTextView() const;
    QLabel* availableSymbolsLabel() const;
    QWidget* photoSuccessView() const;
    QWidget* photoSpinnerView() const;
    SystemActivityIndicator* photoActivityIndicator() const;

protected:
    void viewDidLoad() override;
    /// The title takes the focus: typing starts the topic.
    void focusFirstControl() override;
    /// Ctrl+Enter anywhere on the screen taps Create, as it sends a message on the thread.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void binding();
    void setupUI();
    void setupTextView();
    void showPhoto(const std::shared_ptr<const QImage>& photo);
    void handlingAddPhotoButtonState(AvatarState state);
    void addPhotoButtonTapped();

    std::shared_ptr<CreateTopicViewOutput> output_;
    QPointer<QAbstractButton> addPhotoButton_;
    QPointer<PlaceholderTextView> topicTitleTextView_;
    QPointer<QLabel> symbolsLabel_;
    QPointer<QLabel> availableSymbolsLabel_;
    QPointer<QLabel> descriptionLabel_;
    QPointer<QWidget> photoSuccessView_;
    QPointer<QWidget> photoSpinnerView_;
    QPointer<SystemActivityIndicator> photoActivityIndicator_;
    CancellableBag cancellables_;
};

} // namespace vimble
