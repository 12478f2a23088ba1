/*
 * Drives the profile screen. On load it takes the table outlet, tells the core, binds the avatar
 * stream and builds the table on a diffable data source whose cells come from snapshots of the
 * view model's rows. User events from the header, the nickname row and the topic rows arrive
 * through the delegate interfaces and go straight to the core's output. The header view is created
 * lazily and resized on every resize or layout request of the table or of the header. The core
 * chooses between applyTableData, which is animated, and reloadTableData, which also reconfigures
 * every row.
 */
#include "Presentation/Profile/ProfileVC.h"

#include "Common/ViewExtensions.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Foundation/SharedAs.h"
#include "Platform/Ui/NavigationItem.h"
#include "Platform/Ui/TableView.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Presentation/Common/SectionHeaderView.h"
#include "Presentation/Profile/ProfileITextInputTableCell.h"
#include "Presentation/Profile/ProfileTopicNotificationTableCell.h"
#include "Presentation/Navigation/ViewControllerExtensions.h"
#include "Presentation/Profile/ProfileViewModel.h"
#include "Resources/R.h"

#include <QEvent>

namespace vimble {

ProfileVC::ProfileVC(std::shared_ptr<ProfileViewOutput> output, QString nibName)
    : BaseViewController(std::move(nibName))
    , output_(std::move(output))
{
}

ProfileVC::~ProfileVC()
{
    // The data source leaves its table before the table goes with the view.
    tableDataSource_.reset();
    // A header that never reached a table has nobody else to delete it.
    if (profilePhotoTableHeaderView_ && !profilePhotoTableHeaderView_->parent())
        delete profilePhotoTableHeaderView_;
}

ProfilePhotoTableHeaderView& ProfileVC::profilePhotoTableHeaderView()
{
    // Created on first use by whichever caller comes first, the avatar binding or setupTableView.
    // If no table ever takes it, the destructor deletes it.
    if (!profilePhotoTableHeaderView_)
        profilePhotoTableHeaderView_ = new ProfilePhotoTableHeaderView;
    return *profilePhotoTableHeaderView_;
}

void ProfileVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Can be null, so setupTableView and the other table paths check it before use.
    tableView_ = outlet<TableView>(QStringLiteral("tableView"));
    output_->viewDidLoad();
    binding();
    setupUI();
    keepContentBelowTheBar();
}

void ProfileVC::binding()
{
    // A QPointer rather than this, because the posted block may run after the controller is
    // destroyed; in that case it does nothing.
    QPointer<ProfileVC> self(this);
    Scheduler* scheduler = &UiEnvironment::scheduler();
    output_->viewModel()
        .avatarModel.publisher()
        .sink([self, scheduler](const std::optional<AvatarModel>& avatar) {
            // None leaves the header with the last avatar it showed.
            if (!avatar)
                return;
            // Configures on a later scheduler turn rather than inside the publisher's call; the
            // lambda copies the avatar.
            scheduler->post([self, avatar] {
                if (self)
                    self->profilePhotoTableHeaderView().configure(
                        *avatar, sharedAs<ProfilePhotoTableHeaderViewDelegate>(*self));
            });
        })
        .store(cancellables_);
}

void ProfileVC::setupUI()
{
    navigationItem().setLargeTitleDisplayMode(NavigationItem::LargeTitleDisplayMode::never);
    setupTableView();
}

void ProfileVC::setupTableView()
{
    if (!tableView_)
        return;
    // Both row layouts are registered before the data source can dequeue them.
    tableView_->registerCell(*R::nib::profileITextInputTableCell);
    tableView_->registerCell(*R::nib::profileTopicNotificationTableCell);
    // Creates the header here if the avatar binding has not already done so.
    tableView_->setTableHeaderView(&profilePhotoTableHeaderView());
    tableView_->setDelegate(this);
    // The header follows its content on every layout pass.
    tableView_->installEventFilter(this);
    // The header is watched as well, so a change in its own layout also resizes it.
    profilePhotoTableHeaderView().installEventFilter(this);
    QPointer<ProfileVC> self(this);
    tableDataSource_ = std::make_unique<DataSource>(
        *tableView_, [self](TableView& tableView, const IndexPath& indexPath, const ProfileTableItem& item) {
            // Falls back to an empty TableViewCell when the controller is gone or makeCell returns
            // null, so the data source always receives a cell.
            TableViewCell* cell = self ? self->makeCell(tableView, indexPath, item) : nullptr;
            return cell ? cell : new TableViewCell;
        });
    // Applies run without row animation unless the call itself says otherwise.
    tableDataSource_->setDefaultRowAnimation(RowAnimation::none);
}

bool ProfileVC::eventFilter(QObject* watched, QEvent* event)
{
    const bool layoutPass = event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest;
    // Only resize and layout-request events of the table or the header trigger the resize; every
    // event still goes on to the base filter.
    if (layoutPass && tableView_ && (watched == tableView_ || watched == profilePhotoTableHeaderView_))
        sizeHeaderToFit(*tableView_);
    return BaseViewController::eventFilter(watched, event);
}

TableViewCell* ProfileVC::makeCell(TableView& tableView, const IndexPath& indexPath, const ProfileTableItem& item)
{
    if (const auto* topic = std::get_if<ProfileTopicNotificationTableCellModel>(&item)) {
        // qobject_cast yields null if the dequeued widget is another class, and the provider then
        // substitutes a placeholder.
        auto* cell = qobject_cast<ProfileTopicNotificationTableCell*>(
            tableView.dequeueReusableCell(ProfileTopicNotificationTableCellModel::reuseIdentifier(), indexPath));
        if (cell)
            cell->configure(*topic, sharedAs<ProfileTopicNotificationTableCellDelegate>(*this));
        return cell;
    }
    // The nickname row always shows the view model's latest model, not the one applied.
    const auto& rows = output_->viewModel().cellModels->textInputCells;
    // An index outside the current rows yields null, which the provider turns into a placeholder
    // cell.
    if (indexPath.row < 0 || indexPath.row >= rows.size())
        return nullptr;
    auto* cell = qobject_cast<ProfileITextInputTableCell*>(
        tableView.dequeueReusableCell(ProfileITextInputTableCellModel::reuseIdentifier(), indexPath));
    if (cell)
        cell->configure(rows.at(indexPath.row), sharedAs<ProfileITextInputTableCellDelegate>(*this));
    return cell;
}

void ProfileVC::applyTableData()
{
    // The core's apply is always animated.
    applyTableData(output_->viewModel().cellModels.value(), true);
}

void ProfileVC::reloadTableData()
{
    applyTableData(output_->viewModel().cellModels.value(), false);
    // Rows whose model did not change keep their widgets on an apply; a switch the user flipped
    // goes back only when every row is configured again.
    if (tableView_)
        tableView_->reloadData();
}

void ProfileVC::applyTableData(const ProfileCellModels& source, bool animate)
{
    if (!tableDataSource_)
        return;
    // Every section is appended even when it is empty, so section indexes stay fixed. With no
    // topics, for example, the notifications section still exists with zero rows.
    DataSource::Snapshot snapshot;
    const auto& sections = ProfileTableSectionCases::allCases;
    snapshot.appendSections(QList<ProfileTableSection>(sections.begin(), sections.end()));
    QList<ProfileTableItem> nickname;
    for (const auto& row : source.textInputCells)
        nickname.append(row);
    snapshot.appendItems(nickname, ProfileTableSection::textInput);
    QList<ProfileTableItem> topics;
    for (const auto& row : source.topicNotificationsCells)
        topics.append(row);
    snapshot.appendItems(topics, ProfileTableSection::notifications);
    // The data source diffs against its current snapshot; rows with equal models keep their
    // widgets.
    tableDataSource_->apply(snapshot, animate);
}

void ProfileVC::startSpinner(std::optional<QString> message, std::optional<ActivityIndicatorType> type,
                             std::optional<QColor> color, std::optional<QColor> backgroundColor, QWidget* specificView)
{
    LoadingSpinner::startSpinner(std::move(message), type, color, backgroundColor, specificView);
}

void ProfileVC::stopSpinner()
{
    LoadingSpinner::stopSpinner();
}

void ProfileVC::present(std::shared_ptr<ViewController> viewController, bool animated, Completion completion)
{
    ViewController::present(std::move(viewController), animated, std::move(completion));
}

void ProfileVC::updateModel(const ProfileITextInputTableCellModel& model)
{
    output_->updateTextInputModel(model);
}

void ProfileVC::addPhotoButtonDidTapped(QWidget* button)
{
    // The output takes the button as a QPointer anchor for the photo menu, so the anchor reads
    // null if the button is deleted first.
    output_->addPhotoDidTapped(button);
}

void ProfileVC::switchDidChanged(qint64 topicId, bool isMuted)
{
    // The switch is not set back here; only the core's reloadTableData restores it.
    output_->notificationSwitchDidChnaged(topicId, isMuted);
}

QWidget* ProfileVC::viewForHeaderInSection(TableView&, int section)
{
    // Only the notifications section has a header view; every other section gets none.
    if (profileTableSectionFromRawValue(section) != ProfileTableSection::notifications)
        return nullptr;
    // A new one each time: the table deletes the header views it stops showing.
    auto* header = new SectionHeaderView;
    header->configure(vimble::title(ProfileTableSection::notifications));
    return header;
}

int ProfileVC::heightForHeaderInSection(TableView&, int section)
{
    // Reads the live view model: the height is 0 when there are no topics, which hides the empty
    // section's header, and 44 otherwise.
    const bool hasTopics = !output_->viewModel().cellModels->topicNotificationsCells.isEmpty();
    return profileTableSectionFromRawValue(section) == ProfileTableSection::notifications && hasTopics
        ? Constants::notificationsHeaderHeight
        : 0;
}

} // namespace vimble
