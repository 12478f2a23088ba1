/*
 * Builds the rows of the topic settings screen from an API topic. The title row gets an avatar
 * colour from the topic id, initials from the author name, and the topic's image and title. Each
 * requested settings kind becomes one row.
 */
#include "Presentation/TopicSettings/TopicSettingsDataComposer.h"

#include "Common/UserDataUtilityService.h"
#include "Persistance/Core/AppCache.h"

namespace vimble {

TopicSettingsDataComposer::TopicSettingsDataComposer()
    : TopicSettingsDataComposer(AppCache::shared())
{
}

// Only a reference is kept, so the storage must outlive the composer.
TopicSettingsDataComposer::TopicSettingsDataComposer(const AccountHolderStorage& accountHolder)
    : accountHolder_(accountHolder)
{
}

TopicEditTableCellModel TopicSettingsDataComposer::mapToEditCellsModel(
    const APITopic& topic, const std::optional<LocalAvatarModel>& localAvatarModel) const
{
    TopicEditTableCellModel model;
    model.avatarModel.color = UserDataUtilityService::getAvatarColor(topic.id);
    model.avatarModel.name = UserDataUtilityService::getFirstLetters(topic.authorName.value_or(QString()));
    model.avatarModel.imageUrl = topic.avatarUrl;
    model.avatarModel.localAvatarModel = localAvatarModel;
    model.topicName = topic.title;
    const auto holder = accountHolder_.accountHolderId();
    // Without an account holder id the user is never the holder; otherwise the id must equal the
    // topic's author id.
    model.isTopicHolder = holder && *holder == topic.authorId;
    return model;
}

QList<TopicSettingsTableCellModel> TopicSettingsDataComposer::mapToSettingsCellsModels(
    const APITopic& topic, const QList<TopicSettingsCellType>& types) const
{
    QList<TopicSettingsTableCellModel> models;
    models.reserve(types.size());
    for (qsizetype i = 0; i < types.size(); ++i) {
        TopicSettingsTableCellModel model;
        model.type = types[i];
        if (model.type == TopicSettingsCellType::notifications)
            model.isEnabled = !topic.muted;
        model.isFirst = i == 0;
        // Example: for three types, index 0 is first and index 2 is last; a single type gives one
        // row that is both.
        model.isLast = i == types.size() - 1;
        models.append(model);
    }
    return models;
}

} // namespace vimble
