#pragma once

#include "Common/NetworkError.h"
#include "Persistance/Models/APITopic.h"
#include "Platform/Reactive/Cancellable.h"
#include "Presentation/Common/ButtonState.h"
#include "Presentation/CreateTopic/CreateTopicComposerOutput.h"
#include "Presentation/CreateTopic/CreateTopicViewModel.h"
#include "Presentation/CreateTopic/CreateTopicViewOutput.h"
#include "Presentation/Navigation/BaseTransitionPresenter.h"
#include "Presentation/Navigation/FailureHandlerFactory.h"
#include "Presentation/Photos/PhotoActionSheet.h"
#include "Presentation/Photos/PickedPhotoUpload.h"

#include <functional>
#include <memory>

class QImage;

namespace vimble {

class AppCache;
class BaseNavigationController;
class CoreDataService;
class CreateTopicViewInput;
class FilesAPIProvider;
class Scheduler;
class TopicsAPIProvider;
class TopicsProvider;

/// The logic of the create-topic screen: when Create may be tapped, the photo's compression and
/// upload, creating the topic, storing it, closing the screen and telling the topics list.
/// Built with `std::make_shared`; completions hold it weakly.
class CreateTopicCore final : public BaseTransitionPresenter,
                              public CreateTopicViewOutput,
                              public std::enable_shared_from_this<CreateTopicCore> {
public:
    using Image = PickedPhotoUpload::Image;

    struct Collaborators {
        std::shared_ptr<TopicsAPIProvider> topicsAPIProvider;
        std::shared_ptr<FilesAPIProvider> filesAPIProvider;
        /// The photo sources; what they give comes back through `photoPicked`, `photoUnreadable`
        /// and `pickedPhotoDeleted`.
        PhotoActionSheet photoActionSheet;
        PickedPhotoUpload::Compress photoResizer;
        std::shared_ptr<const TopicsProvider> topicsDataProvider;
        CoreDataService* storage = nullptr;
        std::weak_ptr<CreateTopicComposerOutput> output;
    };

    /// Process-wide services; the shared ones where left empty.
    struct Environment {
        AppCache* appCache = nullptr;
        Scheduler* scheduler = nullptr;
        FailureHandlerFactory failureHandlers;
    };

    CreateTopicCore(std::weak_ptr<TransitionHandlerProtocol> transitionHandler, Collaborators collaborators,
                    Environment environment);
    ~CreateTopicCore() override;

    void setView(const std::shared_ptr<CreateTopicViewInput>& view);

    // CreateTopicViewOutput
    CreateTopicViewModel& viewModel() override { return viewModel_; }
    void viewDidLoad() override;
    void addPhotoDidTapped(QPointer<QWidget> anchor) override;

    void closeButtonTapped();
    void createTopicButtonTapped();

    /// A photo arrived from a source: it replaces any earlier one and uploads.
    void photoPicked(const Image& image);
    /// A picked file that does not read as a photo: said in an alert.
    void photoUnreadable();
    void pickedPhotoDeleted();

private:
    void setupTransitionHandler();
    void bindValidity();
    void configureStateCreateTopicButton(ButtonState state);
    void refreshCreateButton();
    void createTopic();
    void topicCreated(const APITopic& topic);

    std::shared_ptr<CreateTopicViewInput> view() const { return view_.lock(); }

    std::weak_ptr<CreateTopicViewInput> view_;
    CreateTopicViewModel viewModel_;
    Collaborators collaborators_;
    AppCache& appCache_;
    Scheduler& scheduler_;
    FailureHandlerFactory failureHandlers_;
    bool isValid_ = false;
    /// From the tap on Create until its request has ended, also while a renewed session sends it
    /// again: a second tap must not create a second topic.
    bool creating_ = false;
    std::shared_ptr<PickedPhotoUpload> photoUpload_;
    CancellableBag cancellables_;
};

} // namespace vimble
