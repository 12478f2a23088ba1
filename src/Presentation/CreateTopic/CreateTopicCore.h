#pragma once

#include "Common/NetworkError.h"
#include "Persistance/Models/APITopic.h"
#include "Platform/Reactive/Cancellable.h"
#include "Presentation/CreateTopic/ButtonState.h"
#include "Presentation/CreateTopic/CreateTopicComposerOutput.h"
#include "Presentation/CreateTopic/CreateTopicViewModel.h"
#include "Presentation/CreateTopic/CreateTopicViewOutput.h"
#include "Presentation/Common/Utility/ImageAlertControllerDelegate.h"
#include "Presentation/Common/Utility/ImageDocumentDelegate.h"
#include "Presentation/Common/Utility/ImagePickerResult.h"
#include "Presentation/Navigation/BaseTransitionPresenter.h"
#include "Presentation/Navigation/FailureHandlerFactory.h"

#include <QByteArray>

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
                              public ImageAlertControllerDelegate,
                              public ImageDocumentDelegate,
                              public std::enable_shared_from_this<CreateTopicCore> {
public:
    using Image = std::shared_ptr<const QImage>;
    /// Compresses a photo for upload and hands the data over on the main thread; empty data
    /// when it could not.
    using CompressPhoto = std::function<void(Image image, std::function<void(QByteArray)> done)>;
    /// Offers the photo sources over the screen's container, at `anchor` when there is one;
    /// `hasPhoto` adds the delete entry. The choice comes back through `didSelectAction`.
    using OfferPhotoSources = std::function<void(BaseNavigationController& source, bool hasPhoto, QWidget* anchor)>;
    /// Opens the camera, the library or the files over the screen's container. The camera and the
    /// library answer through the completion, the files through `didPickDocument`.
    using OpenPhotoSource = std::function<void(BaseNavigationController& source, ImageActionSheetType type,
                                               std::function<void(const ImagePickerResult&)> completion)>;

    struct Collaborators {
        std::shared_ptr<TopicsAPIProvider> topicsAPIProvider;
        std::shared_ptr<FilesAPIProvider> filesAPIProvider;
        CompressPhoto compressPhoto;
        OfferPhotoSources offerPhotoSources;
        OpenPhotoSource openPhotoSource;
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

    void setView(const std::shared_ptr<CreateTopicViewInput>& view) { view_ = view; }

    // CreateTopicViewOutput
    CreateTopicViewModel& viewModel() override { return viewModel_; }
    void viewDidLoad() override;
    void addPhotoDidTapped(QPointer<QWidget> anchor) override;

    // ImageAlertControllerDelegate
    void didSelectAction(ImageActionSheetType type) override;
    // ImageDocumentDelegate
    void didPickDocument(const std::shared_ptr<const QImage>& image) override;
    void didFailToPickDocument() override;

    void closeButtonTapped();
    void createTopicButtonTapped();

    /// A photo arrived from a source: it replaces any earlier one and uploads.
    void uploadPhoto(Image image);
    void deletePhoto();

private:
    void setupTransitionHandler();
    void bindValidity();
    void configureStateCreateTopicButton(ButtonState state);
    void refreshCreateButton();
    void createTopic();
    void topicCreated(const APITopic& topic);
    void uploadPhotoRequest(QByteArray photoData, quint64 upload);
    void uploadFailed(quint64 upload);
    void photoPicked(const ImagePickerResult& result);
    /// A picked file that does not read as a photo.
    void photoUnreadable();
    /// Whether upload `upload` is the one of the photo shown now.
    bool isShown(quint64 upload) const;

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
    quint64 uploadCount_ = 0;
    quint64 shownUpload_ = 0;
    CancellableBag cancellables_;
};

} // namespace vimble
