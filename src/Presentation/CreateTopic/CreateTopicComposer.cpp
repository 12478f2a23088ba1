#include "Presentation/CreateTopic/CreateTopicComposer.h"

#include "API/FilesAPIService.h"
#include "API/TopicsAPIService.h"
#include "Network/AuthAPIService.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Persistance/Models/UsersProvider.h"
#include "Presentation/Common/Utility/ImageAlertControllerService.h"
#include "Presentation/Common/Utility/ImageDocumentPickerService.h"
#include "Presentation/Common/Utility/ImagePickerService.h"
#include "Presentation/Common/Utility/PhotoResizer.h"
#include "Presentation/CreateTopic/CreateTopicCore.h"
#include "Presentation/CreateTopic/CreateTopicVC.h"
#include "Presentation/Navigation/BaseNavigationController.h"
#include "Resources/R.h"

#include <QImage>

namespace vimble {

CreateTopicComposer::CreateTopicComposer(std::shared_ptr<CreateTopicVC> viewController)
    : viewController_(std::move(viewController))
{
}

CreateTopicComposer CreateTopicComposer::compose(const CreateTopicComposerInput& input,
                                                 const ComposerEnvironment& environment)
{
    auto sheet = std::make_shared<ImageAlertControllerService>();
    auto picker = std::make_shared<ImagePickerService>();
    auto documents = std::make_shared<ImageDocumentPickerService>();
    auto resizer = std::make_shared<const PhotoResizer>(QSizeF(1080, 1920));

    CreateTopicCore::Collaborators collaborators;
    collaborators.topicsAPIProvider = std::make_shared<TopicsAPIService>(environment.network());
    collaborators.filesAPIProvider = std::make_shared<FilesAPIService>(environment.network());
    collaborators.compressPhoto = [resizer](CreateTopicCore::Image image, std::function<void(QByteArray)> done) {
        resizer->compress(*image, [done = std::move(done)](const QByteArray& data) { done(data); });
    };
    collaborators.offerPhotoSources = [sheet](BaseNavigationController& source, bool hasPhoto, QWidget* anchor) {
        sheet->showAlert(source, hasPhoto, anchor);
    };
    collaborators.openPhotoSource = [picker, documents](BaseNavigationController& source, ImageActionSheetType type,
                                                        ImagePickerService::Completion completion) {
        if (type == ImageActionSheetType::takePhoto)
            picker->showCamera(source, true, std::move(completion));
        else if (type == ImageActionSheetType::photoLibrary)
            picker->showImagePicker(source, std::move(completion));
        else if (type == ImageActionSheetType::chooseFiles)
            documents->showPicker(source);
    };
    collaborators.topicsDataProvider = std::make_shared<TopicsProvider>();
    collaborators.storage = &environment.store();
    collaborators.output = input.output;

    CreateTopicCore::Environment coreEnvironment;
    coreEnvironment.appCache = &environment.cache();
    coreEnvironment.scheduler = environment.scheduler;
    coreEnvironment.failureHandlers
        = environment.failureHandlers(environment.makeAuthAPIService(std::make_shared<UsersProvider>()));

    auto core = std::make_shared<CreateTopicCore>(input.transitionHandler, std::move(collaborators),
                                                  std::move(coreEnvironment));
    // The sources report back to the core, which holds them; they hold it weakly.
    sheet->setDelegate(core);
    documents->setDelegate(core);

    auto viewController = std::make_shared<CreateTopicVC>(core, R::nib::createTopicView->name());
    core->setView(viewController);
    core->setScreen(viewController);
    return CreateTopicComposer(std::move(viewController));
}

} // namespace vimble
