#include "Presentation/TopicSettings/TopicSettingsCore.h"

#include "Common/NetworkError.h"
#include "Network/ViewAlertAction.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Presentation/TopicRecords/TopicsDataComposable.h"
#include "Presentation/TopicSettings/TopicSettingsDataComposable.h"
#include "Presentation/TopicSettings/TopicSettingsViewInput.h"

namespace vimble {

namespace {

constexpr Scheduler::Duration kTopicThrottle { 500 };

} // namespace

TopicSettingsCore::TopicSettingsCore(std::weak_ptr<TransitionHandlerProtocol> transitionHandler,
                                     Collaborators collaborators, Environment environment)
    : BaseTransitionPresenter(std::move(transitionHandler))
    , collaborators_(std::move(collaborators))
    , scheduler_(environment.scheduler ? *environment.scheduler : Scheduler::main())
    , failureHandlers_(std::move(environment.failureHandlers))
{
    // The upload lives and dies with the core, so its slot may reach the core directly.
    photoUpload_ = std::make_shared<PickedPhotoUpload>(
        collaborators_.filesAPIProvider, collaborators_.photoResizer,
        PickedPhotoUpload::Slot { [this] { return localAvatar(); },
                                  [this](std::optional<LocalAvatarModel> avatar) { setLocalAvatar(std::move(avatar)); } },
        failureHandlers_);
}

TopicSettingsCore::~TopicSettingsCore() = default;

void TopicSettingsCore::setView(const std::shared_ptr<TopicSettingsViewInput>& view)
{
    view_ = view;
    photoUpload_->setView(view);
}

void TopicSettingsCore::viewDidLoad()
{
    bind();
    setupTransitionHandler();
}

void TopicSettingsCore::setupTransitionHandler()
{
    // The screen draws its own header with cancel and done.
    if (auto handler = transitionHandler())
        handler->setNavigationBarHidden(true, false);
}

void TopicSettingsCore::bind()
{
    std::weak_ptr<TopicSettingsCore> weak = weak_from_this();
    auto composer = collaborators_.topicsDataComposable;
    // A failing store stream ends quietly: the screen keeps the topic it has.
    collaborators_.topicsPublisher
        .map([composer](const QList<Topic>& topics) { return composer->mapFromDatabase(topics); })
        .throttleLatest(scheduler_, kTopicThrottle)
        .sink([weak](const QList<APITopic>& topics) {
            auto self = weak.lock();
            if (self && !topics.isEmpty())
                self->assignTopicData(topics.first());
        })
        .store(cancellables_);

    auto& titleRow = viewModel_.sectionsCellModels.topicEditCell;
    // A new photo, upload state or removal rebuilds the table; typing alone does not. The
    // filter runs before the row is stored, so it compares with the photo being replaced.
    titleRow.publisher()
        .filter([weak](const TopicEditTableCellModel& row) {
            auto self = weak.lock();
            return !self || row.avatarModel != self->viewModel_.sectionsCellModels.topicEditCell->avatarModel;
        })
        .receiveOn(scheduler_)
        .sink([weak](const TopicEditTableCellModel&) {
            auto self = weak.lock();
            if (auto view = self ? self->view() : nullptr)
                view->applyTableData();
        })
        .store(cancellables_);

    // A value arrives a turn after it was written, when the topic may have come since: the row
    // shown now is judged against the topic now, so done never flashes up for a stale row.
    titleRow.publisher()
        .receiveOn(scheduler_)
        .sink([weak](const TopicEditTableCellModel&) {
            auto self = weak.lock();
            if (!self)
                return;
            const TopicEditTableCellModel row = self->viewModel_.sectionsCellModels.topicEditCell.value();
            self->viewModel_.isEditMode = self->isNewUpdateModel(row);
            if (self->viewModel_.isEditMode.value())
                self->viewModel_.isValidEditModel = isValidUpdateModel(row);
        })
        .store(cancellables_);
}

bool TopicSettingsCore::isNewUpdateModel(const TopicEditTableCellModel& model) const
{
    if (!currentTopic_)
        return false;
    return model.topicName != std::optional<QString>(currentTopic_->title) || model.avatarModel.localAvatarModel;
}

bool TopicSettingsCore::isValidUpdateModel(const TopicEditTableCellModel& model)
{
    const auto& photo = model.avatarModel.localAvatarModel;
    return model.topicName && !model.topicName->isEmpty() && (!photo || photo->id);
}

void TopicSettingsCore::assignTopicData(const APITopic& topic)
{
    const std::optional<APITopic> previous = std::exchange(currentTopic_, topic);
    viewModel_.subscribedState = topic.joined ? TopicSubscribedState::subscribed : TopicSubscribedState::unsubscribed;

    const TopicEditTableCellModel shown = viewModel_.sectionsCellModels.topicEditCell.value();
    TopicEditTableCellModel row
        = collaborators_.topicsSettingsDataComposable->mapToEditCellsModel(topic, shown.avatarModel.localAvatarModel);
    // A title the holder is typing survives store changes, as a picked photo does.
    const bool typed = previous && shown.topicName != std::optional<QString>(previous->title);
    if (typed && row.isTopicHolder)
        row.topicName = shown.topicName;
    viewModel_.sectionsCellModels.topicEditCell = row;

    setSettingsRows(topic);
    if (auto view = this->view())
        view->applyTableData();
}

void TopicSettingsCore::setSettingsRows(const APITopic& topic)
{
    auto& cells = viewModel_.sectionsCellModels;
    const auto& composer = *collaborators_.topicsSettingsDataComposable;
    QList<TopicSettingsCellType> types;
    if (topic.joined)
        types.append(TopicSettingsCellType::notifications);
    types.append(TopicSettingsCellType::share);
    cells.topicSettingsCells = composer.mapToSettingsCellsModels(topic, types);
    cells.topicReportCell.reset();
    if (!topic.reported)
        cells.topicReportCell = composer.mapToSettingsCellsModels(topic, { TopicSettingsCellType::report }).value(0);
}

std::optional<LocalAvatarModel> TopicSettingsCore::localAvatar() const
{
    return viewModel_.sectionsCellModels.topicEditCell->avatarModel.localAvatarModel;
}

void TopicSettingsCore::setLocalAvatar(std::optional<LocalAvatarModel> avatar)
{
    TopicEditTableCellModel row = viewModel_.sectionsCellModels.topicEditCell.value();
    row.avatarModel.localAvatarModel = std::move(avatar);
    viewModel_.sectionsCellModels.topicEditCell = row;
}

} // namespace vimble
