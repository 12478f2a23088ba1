/*
 * Declares the concrete composer, which reads the account holder from the storage given to it or
 * from the shared cache.
 */
#pragma once

#include "Presentation/TopicSettings/TopicSettingsDataComposable.h"

namespace vimble {

class AccountHolderStorage;

/// The stateless composer of the topic settings' rows.
class TopicSettingsDataComposer final : public TopicSettingsDataComposable {
public:
    /// Over the shared cache's account holder.
    TopicSettingsDataComposer();
    // `accountHolder` is referenced, not owned or copied.
    explicit TopicSettingsDataComposer(const AccountHolderStorage& accountHolder);

    TopicEditTableCellModel mapToEditCellsModel(const APITopic& topic,
                                                const std::optional<LocalAvatarModel>& localAvatarModel) const override;
    QList<TopicSettingsTableCellModel> mapToSettingsCellsModels(const APITopic& topic,
                                                                const QList<TopicSettingsCellType>& types) const override;

private:
    // As a reference, it cannot be reseated, and it is read on every call to mapToEditCellsModel.
    const AccountHolderStorage& accountHolder_;
};

} // namespace vimble
