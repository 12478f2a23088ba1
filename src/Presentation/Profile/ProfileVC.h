#pragma once

#include "Platform/Reactive/Cancellable.h"
#include "Platform/Ui/TableViewDelegate.h"
#include "Platform/Ui/TableViewDiffableDataSource.h"
#include "Presentation/Navigation/BaseViewController.h"
#include "Presentation/Profile/ProfileITextInputTableCellDelegate.h"
#include "Presentation/Profile/ProfilePhotoTableHeaderView.h"
#include "Presentation/Profile/ProfilePhotoTableHeaderViewDelegate.h"
#include "Presentation/Profile/ProfileTableItem.h"
#include "Presentation/Profile/ProfileTableSection.h"
#include "Presentation/Profile/ProfileTopicNotificationTableCellDelegate.h"
#include "Presentation/Profile/ProfileViewInput.h"
#include "Presentation/Profile/ProfileViewOutput.h"

#include <QPointer>

#include <memory>

namespace vimble {

struct ProfileCellModels;

/// The account holder's profile: the avatar in the table's header, the nickname row and one
/// notifications row per joined topic. The title and the save item are the core's. It renders
/// the core's view model and reports every user event to the core, which it owns.
class ProfileVC final : public BaseViewController,
                        public ProfileViewInput,
                        public ProfileITextInputTableCellDelegate,
                        public ProfilePhotoTableHeaderViewDelegate,
                        public ProfileTopicNotificationTableCellDelegate,
                        public TableViewDelegate {
    Q_OBJECT

public:
    using DataSource = TableViewDiffableDataSource<ProfileTableSection, ProfileTableItem>;
    using Completion = ViewController::Completion;

    struct Constants {
        static constexpr int notificationsHeaderHeight = 44;
    };

    ProfileVC(std::shared_ptr<ProfileViewOutput> output, QString nibName);
    ~ProfileVC() override;

    ProfileViewOutput& output() const { return *output_; }

    // ProfileViewInput
    void applyTableData() override;
    void reloadTableData() override;
    void startSpinner(std::optional<QString> message, std::optional<ActivityIndicatorType> type,
                      std::optional<QColor> color, std::optional<QColor> backgroundColor, QWidget* specificView) override;
    using ReloadableView::startSpinner;
    void stopSpinner() override;
    void present(std::shared_ptr<ViewController> viewController, bool animated, Completion completion) override;

    // The rows and the header.
    void updateModel(const ProfileITextInputTableCellModel& model) override;
    void addPhotoButtonDidTapped(QWidget* button) override;
    void switchDidChanged(qint64 topicId, bool isMuted) override;

    // TableViewDelegate
    QWidget* viewForHeaderInSection(TableView& tableView, int section) override;
    int heightForHeaderInSection(TableView& tableView, int section) override;

    TableView* tableView() const { return tableView_; }
    ProfilePhotoTableHeaderView& profilePhotoTableHeaderView();

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void binding();
    void setupUI();
    void setupTableView();
    TableViewCell* makeCell(TableView& tableView, const IndexPath& indexPath, const ProfileTableItem& item);
    void applyTableData(const ProfileCellModels& source, bool animate);

    std::shared_ptr<ProfileViewOutput> output_;
    QPointer<TableView> tableView_;
    std::unique_ptr<DataSource> tableDataSource_;
    /// The table owns it once it shows it.
    QPointer<ProfilePhotoTableHeaderView> profilePhotoTableHeaderView_;
    CancellableBag cancellables_;
};

} // namespace vimble
