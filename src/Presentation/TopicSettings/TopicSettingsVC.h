#pragma once

#include "Platform/Reactive/Cancellable.h"
#include "Platform/Ui/TableViewDelegate.h"
#include "Platform/Ui/TableViewDiffableDataSource.h"
#include "Presentation/Common/ShakeButton.h"
#include "Presentation/Navigation/BaseViewController.h"
#include "Presentation/TopicSettings/TopicEditTableCellDelegate.h"
#include "Presentation/TopicSettings/TopicSettingsTableCellDelegate.h"
#include "Presentation/TopicSettings/TopicSettingsTableItem.h"
#include "Presentation/TopicSettings/TopicSettingsTableSection.h"
#include "Presentation/TopicSettings/TopicSettingsViewInput.h"
#include "Presentation/TopicSettings/TopicSettingsViewOutput.h"

#include <QPointer>

#include <memory>

class QAbstractButton;
class QLabel;

namespace vimble {

class TableView;
class TopicSettingsSectionCellModels;

/// A topic's settings: its own header with cancel, the title and done, the title and photo row,
/// the settings rows and the report row, and the subscribe button under them, which edit mode
/// swaps for done. It renders the core's view model and reports every user event to the core,
/// which it owns.
class TopicSettingsVC final : public BaseViewController,
                              public TopicSettingsViewInput,
                              public TopicEditTableCellDelegate,
                              public TopicSettingsTableCellDelegate,
                              public TableViewDelegate {
    Q_OBJECT

public:
    using DataSource = TableViewDiffableDataSource<TopicSettingsTableSection, TopicSettingsTableItem>;
    using Completion = ViewController::Completion;

    struct Constants {
        static constexpr int settingsHeaderHeight = 54;
        static constexpr int reportHeaderHeight = 44;
    };

    TopicSettingsVC(std::shared_ptr<TopicSettingsViewOutput> output, QString nibName);
    ~TopicSettingsVC() override;

    TopicSettingsViewOutput& output() const { return *output_; }

    // TopicSettingsViewInput
    void applyTableData() override;
    void reloadTableData() override;
    void updateButton(ShakeButtonState state, TopicSettingsShakeButtonType type, std::function<void()> completion) override;
    using APIErrorHandlerViewInput::updateButton;
    void startSpinner(std::optional<QString> message, std::optional<ActivityIndicatorType> type,
                      std::optional<QColor> color, std::optional<QColor> backgroundColor, QWidget* specificView) override;
    using ReloadableView::startSpinner;
    void stopSpinner() override;
    void present(std::shared_ptr<ViewController> viewController, bool animated, Completion completion) override;

    // TopicEditTableCellDelegate
    void topicNameChanged(const std::optional<QString>& name) override;
    void addPhotoButtonDidTapped(QWidget* button) override;

    // TopicSettingsTableCellDelegate
    void switchDidChanged(TopicSettingsCellType type, bool isEnabled) override;

    // TableViewDelegate
    QWidget* viewForHeaderInSection(TableView& tableView, int section) override;
    int heightForHeaderInSection(TableView& tableView, int section) override;
    void didSelectRow(TableView& tableView, const IndexPath& indexPath) override;

    QLabel* navigationTitleLabel() const { return navigationTitleLabel_; }
    QAbstractButton* cancelButton() const { return cancelButton_; }
    ShakeButton* doneButton() const { return doneButton_; }
    ShakeButton* subscribeButton() const { return subscribeButton_; }
    TableView* tableView() const { return tableView_; }

    /// Escape taps Cancel, as on every screen that has one.
    bool escapePressed() override;

protected:
    void viewDidLoad() override;

private:
    void binding();
    void setupHeader();
    void setupTableView();
    /// Enabled for a valid edit, and taking clicks only then and while no save runs.
    void refreshDoneButton();
    TableViewCell* makeCell(TableView& tableView, const IndexPath& indexPath, const TopicSettingsTableItem& item);
    void applyTableData(const TopicSettingsSectionCellModels& source, bool animate);

    std::shared_ptr<TopicSettingsViewOutput> output_;
    QPointer<QLabel> navigationTitleLabel_;
    QPointer<QAbstractButton> cancelButton_;
    QPointer<ShakeButton> doneButton_;
    QPointer<ShakeButton> subscribeButton_;
    QPointer<TableView> tableView_;
    std::unique_ptr<DataSource> tableDataSource_;
    CancellableBag cancellables_;
};

} // namespace vimble
