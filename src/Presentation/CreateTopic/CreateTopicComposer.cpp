/*
 * Builds one create-topic screen in the order its parts need. The services and the photo wiring's
 * sheet and compression must exist before the core is constructed. The wiring is pointed at the
 * core only once the core exists. The view controller takes the core as its output, and the core
 * receives the view afterwards.
 */
#include "Presentation/CreateTopic/CreateTopicComposer.h"

#include "API/FilesAPIService.h"
#include "API/TopicsAPIService.h"
#include "Network/AuthAPIService.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Persistance/Models/UsersProvider.h"
#include "Presentation/CreateTopic/CreateTopicCore.h"
#include "Presentation/CreateTopic/CreateTopicVC.h"
#include "Presentation/Photos/PhotoSourceWiring.h"
#include "Resources/R.h"

namespace vimble {

CreateTopicComposer::CreateTopicComposer(std::shared_ptr<CreateTopicVC> viewController)
    : viewController_(std::move(viewController))
{
}

CreateTopicComposer CreateTopicComposer::compose(const CreateTopicComposerInput& input,
                                                 const ComposerEnvironment& environment)
{
    // One wiring provides both the sheet function and the compression, and later delivers its
    // photos to the core.
    PhotoSourceWiring photos;
    CreateTopicCore::Collaborators collaborators;
    collaborators.topicsAPIProvider = std::make_shared<TopicsAPIService>(environment.network());
    collaborators.filesAPIProvider = std::make_shared<FilesAPIService>(environment.network());
    collaborators.photoActionSheet = photos.sheet();
    collaborators.photoResizer = photos.compress();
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
    // From here on, photos, unreadable files and deletes from the sources reach the core.
    photos.deliverTo(core);

    auto viewController = std::make_shared<CreateTopicVC>(core, R::nib::createTopicView->name());
    // The core holds the view only weakly. The view controller holds the core as its output, so
    // the returned composer's pointer keeps both alive.
    core->setView(viewController);
    core->setScreen(viewController);
    return CreateTopicComposer(std::move(viewController));
}

} // namespace vimble
