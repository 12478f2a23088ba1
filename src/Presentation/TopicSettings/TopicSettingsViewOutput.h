#pragma once

#include "Platform/Ui/IndexPath.h"
#include "Presentation/TopicSettings/TopicSettingsCellType.h"

#include <QString>

#include <optional>

#include <QPointer>
#include <QWidget>

namespace vimble {

class TopicSettingsViewModel;

/// The topic settings core as its view sees it.
class TopicSettingsViewOutput {
public:
    virtual ~TopicSettingsViewOutput() = default;

    virtual TopicSettingsViewModel& viewModel() = 0;
    virtual void viewDidLoad() = 0;
    /// The photo button; the photo sources open as a menu at `anchor`.
    virtual void addPhotoDidTapped(QPointer<QWidget> anchor) = 0;
    /// The title row's whole text after the user changed it.
    virtual void topicNameChanged(const std::optional<QString>& name) = 0;
    /// A row's switch was flipped; `isEnabled` is the switch's new state: on means notifications on.
    virtual void settingsSwitchDidChanged(TopicSettingsCellType type, bool isEnabled) = 0;
    virtual void didSelectTableRow(const IndexPath& indexPath) = 0;
    virtual void dismissDidTapped() = 0;
    virtual void subscribeTopicButtonTapped() = 0;
    virtual void updateTopicTapped() = 0;
};

} // namespace vimble
