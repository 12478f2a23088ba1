/*
 * Runs the topic settings screen. viewDidLoad takes the layout's outlets, gives the core its load
 * call, binds the view model's publishers to the buttons, styles the header and builds the
 * diffable table. The core then drives the view through applyTableData, reloadTableData,
 * updateButton and the spinner calls. Table snapshots and cells are both built from the view
 * model's section rows. Cancel, done, subscribe, row taps, switch flips, title edits and photo
 * taps go back to the output.
 */
#include "Presentation/TopicSettings/TopicSettingsVC.h"

#include "Common/AccentColor.h"
#include "Common/ViewExtensions.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Foundation/SharedAs.h"
#include "Platform/Ui/TableView.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Presentation/Common/SectionHeaderView.h"
#include "Presentation/Common/ShakeButton.h"
#include "Presentation/Navigation/BarButtonItem.h"
#include "Presentation/TopicSettings/TopicEditTableCell.h"
#include "Presentation/TopicSettings/TopicSettingsTableCell.h"
#include "Presentation/TopicSettings/TopicSettingsViewModel.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"

#include <QAbstractButton>
#include <QLabel>

namespace vimble {

// The output is held by shared_ptr, and the nib name goes to the base controller.
TopicSettingsVC::TopicSettingsVC(std::shared_ptr<TopicSettingsViewOutput> output, QString nibName)
    : BaseViewController(std::move(nibName))
    , output_(std::move(output))
{
}

TopicSettingsVC::~TopicSettingsVC()
{
    // The data source leaves its table before the table goes with the view.
    tableDataSource_.reset();
}

void TopicSettingsVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Any outlet may come back null; every later use checks its QPointer first.
    navigationTitleLabel_ = outlet<QLabel>(QStringLiteral("navigationTitleLabel"));
    cancelButton_ = outlet<QAbstractButton>(QStringLiteral("cancelButton"));
    doneButton_ = outlet<ShakeButton>(QStringLiteral("doneButton"));
    subscribeButton_ = outlet<ShakeButton>(QStringLiteral("subscribeButton"));
    tableView_ = outlet<TableView>(QStringLiteral("tableView"));

    // The core gets its load call before any publisher is subscribed and before the table exists.
    output_->viewDidLoad();
    binding();
    setupHeader();
    setupTableView();
}

void TopicSettingsVC::binding()
{
    TopicSettingsViewModel& model = output_->viewModel();
    QPointer<TopicSettingsVC> self(this);
    Scheduler* scheduler = &UiEnvironment::scheduler();
    // Values arrive on a later turn, once the buttons are set up; a screen gone by then drops them.
    auto later = [self, scheduler](std::function<void(TopicSettingsVC&)> step) {
        scheduler->post([self, step = std::move(step)] {
            // The QPointer is null once the controller is destroyed, so steps posted before then
            // do nothing.
            if (self)
                step(*self);
        });
    };
    // Each subscription lives in cancellables_, so it lasts as long as the controller.
    model.subscribedState.publisher()
        .sink([later](TopicSubscribedState state) {
            later([state](TopicSettingsVC& vc) {
                ShakeButton* button = vc.subscribeButton_;
                if (!button)
                    return;
                // Cached, so the title comes back after a loading animation.
                button->setTitle(buttonTitle(state), Button::State::normal, true);
                const QColor blue = accentColor().value_or(QColor(Qt::blue));
                const bool joined = state == TopicSubscribedState::subscribed;
                // Example: when subscribed, the button is white with an accent-coloured title;
                // otherwise it is filled with the accent colour, or blue without one, and has a
                // white title.
                button->setEnabledColor(joined ? QColor(Qt::white) : blue);
                button->setEnabledTitleColor(joined ? blue : QColor(Qt::white));
            });
        })
        .store(cancellables_);
    model.isEditMode.publisher()
        .sink([later](bool editing) {
            later([editing](TopicSettingsVC& vc) {
                // Edit mode hides subscribe and shows done; leaving edit mode swaps them back.
                if (vc.subscribeButton_)
                    vc.subscribeButton_->setHidden(editing);
                if (vc.doneButton_)
                    vc.doneButton_->setHidden(!editing);
            });
        })
        .store(cancellables_);
    // The published value is ignored: refreshDoneButton rereads it from the view model and also
    // considers whether a save is loading.
    model.isValidEditModel.publisher()
        .sink([later](bool) { later([](TopicSettingsVC& vc) { vc.refreshDoneButton(); }); })
        .store(cancellables_);
}

void TopicSettingsVC::setupHeader()
{
    // The screen's own header reads like the bars of the library's other screens.
    const BarButtonItem cancel = BarButtonItem::cancel({});
    if (navigationTitleLabel_) {
        // The title uses the cancel item's font, or else the label's own font, made demibold.
        QFont title = cancel.textAttributes().value_or(navigationTitleLabel_->font());
        title.setWeight(QFont::DemiBold);
        navigationTitleLabel_->setFont(title);
        navigationTitleLabel_->setText(localizedString(Localizations::TopicSettings::vimbleTopicSettingsTitle));
    }
    if (cancelButton_) {
        if (const auto font = cancel.textAttributes())
            cancelButton_->setFont(*font);
        if (const auto color = cancel.data().color)
            setTextColor(*cancelButton_, *color);
        cancelButton_->setText(cancel.data().title.value_or(QString()));
        // With this as the context object, the connection ends when the controller is destroyed.
        connect(cancelButton_, &QAbstractButton::clicked, this, [this] { output_->dismissDidTapped(); });
    }
    if (doneButton_) {
        // The title stays centred whether done shows or not.
        QSizePolicy policy = doneButton_->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        doneButton_->setSizePolicy(policy);
        doneButton_->setTitle(localizedString(Localizations::TopicSettings::vimbleTopicSettingsDone));
        connect(doneButton_, &QAbstractButton::clicked, this, [this] { output_->updateTopicTapped(); });
    }
    if (subscribeButton_)
        connect(subscribeButton_, &QAbstractButton::clicked, this, [this] { output_->subscribeTopicButtonTapped(); });
}

bool TopicSettingsVC::escapePressed()
{
    // Escape is taken only while cancel is visible and enabled; otherwise false leaves the key
    // unhandled.
    if (!cancelButton_ || !cancelButton_->isVisible() || !cancelButton_->isEnabled())
        return false;
    // click emits clicked, so escape takes the same dismiss path as a tap.
    cancelButton_->click();
    return true;
}

void TopicSettingsVC::setupTableView()
{
    // Without a table outlet no data source is created, and both applyTableData overloads return
    // early.
    if (!tableView_)
        return;
    // Both row layouts are registered before the data source can dequeue them.
    tableView_->registerCell(*R::nib::topicEditTableCell);
    tableView_->registerCell(*R::nib::topicSettingsTableCell);
    tableView_->setDelegate(this);
    QPointer<TopicSettingsVC> self(this);
    tableDataSource_ = std::make_unique<DataSource>(
        *tableView_, [self](TableView& tableView, const IndexPath& indexPath, const TopicSettingsTableItem& item) {
            // The provider never returns null. If the controller is gone or no cell could be made,
            // an empty TableViewCell stands in.
            TableViewCell* cell = self ? self->makeCell(tableView, indexPath, item) : nullptr;
            return cell ? cell : new TableViewCell;
        });
    tableDataSource_->setDefaultRowAnimation(RowAnimation::none);
}

TableViewCell* TopicSettingsVC::makeCell(TableView& tableView, const IndexPath& indexPath,
                                         const TopicSettingsTableItem& item)
{
    // The rows are read from the view model when the cell is made, not from the item.
    const TopicSettingsSectionCellModels& rows = output_->viewModel().sectionsCellModels;
    if (item.kind == TopicSettingsTableItem::Kind::topicEdit) {
        auto* cell = qobject_cast<TopicEditTableCell*>(
            tableView.dequeueReusableCell(TopicEditTableCellModel::reuseIdentifier(), indexPath));
        if (cell)
            cell->configure(rows.topicEditCell.value(), sharedAs<TopicEditTableCellDelegate>(*this));
        return cell;
    }
    std::optional<TopicSettingsTableCellModel> model;
    // The report row reads the single report model. Settings rows are indexed by row, with bounds
    // checked, so an out-of-range row gets no model.
    if (item.kind == TopicSettingsTableItem::Kind::report)
        model = rows.topicReportCell;
    else if (indexPath.row >= 0 && indexPath.row < rows.topicSettingsCells.size())
        model = rows.topicSettingsCells.at(indexPath.row);
    auto* cell = qobject_cast<TopicSettingsTableCell*>(
        tableView.dequeueReusableCell(TopicSettingsTableCellModel::reuseIdentifier(), indexPath));
    // Returning null here makes the provider fall back to an empty cell.
    if (!cell || !model)
        return nullptr;
    cell->configure(*model, sharedAs<TopicSettingsTableCellDelegate>(*this));
    return cell;
}

void TopicSettingsVC::applyTableData()
{
    // The core's ordinary updates are animated.
    applyTableData(output_->viewModel().sectionsCellModels, true);
}

void TopicSettingsVC::reloadTableData()
{
    // The snapshot is brought up to date without animation before the full reload.
    applyTableData(output_->viewModel().sectionsCellModels, false);
    // Rows whose model did not change keep their widgets on an apply; a switch the user flipped
    // goes back only when every row is configured again.
    if (tableView_)
        tableView_->reloadData();
}

void TopicSettingsVC::applyTableData(const TopicSettingsSectionCellModels& source, bool animate)
{
    if (!tableDataSource_)
        return;
    // All three sections are always present, in allCases order, so section indexes match the raw
    // values the header methods decode.
    DataSource::Snapshot snapshot;
    const auto& sections = TopicSettingsTableSectionCases::allCases;
    snapshot.appendSections(QList<TopicSettingsTableSection>(sections.begin(), sections.end()));
    snapshot.appendItems({ TopicSettingsTableItem::topicEdit(source.topicEditCell.value()) },
                         TopicSettingsTableSection::topicEdit);
    QList<TopicSettingsTableItem> settings;
    for (const TopicSettingsTableCellModel& row : source.topicSettingsCells)
        settings.append(TopicSettingsTableItem::settings(row));
    snapshot.appendItems(settings, TopicSettingsTableSection::settings);
    // Without a report model, the report section stays empty, and heightForHeaderInSection gives
    // it no header height.
    if (source.topicReportCell)
        snapshot.appendItems({ TopicSettingsTableItem::report(*source.topicReportCell) },
                             TopicSettingsTableSection::report);
    // Items compare by their whole model, so only rows whose model changed are replaced.
    tableDataSource_->apply(snapshot, animate);
}

void TopicSettingsVC::refreshDoneButton()
{
    if (!doneButton_)
        return;
    const bool valid = output_->viewModel().isValidEditModel.value();
    // Enabled sets the button's look; user interaction decides whether it takes clicks.
    doneButton_->setEnabled(valid);
    // Typing while a save runs makes the edit valid again; the button stays inert until it ends.
    doneButton_->setUserInteractionEnabled(valid && !doneButton_->isLoading());
}

void TopicSettingsVC::updateButton(ShakeButtonState state, TopicSettingsShakeButtonType type,
                                   std::function<void()> completion)
{
    const bool done = type == TopicSettingsShakeButtonType::done;
    ShakeButton* button = done ? doneButton_ : subscribeButton_;
    if (!button)
        return;
    // Only done's non-loading states get the wrapped completion; loading and every subscribe state
    // pass theirs on unchanged.
    if (done && state != ShakeButtonState::loading) {
        // The stop gives the button back its interaction, also for an edit no longer valid.
        completion = [self = QPointer<TopicSettingsVC>(this), completion = std::move(completion)] {
            if (self)
                self->refreshDoneButton();
            if (completion)
                completion();
        };
    }
    button->updateWithState(state, 0.0, std::move(completion));
}

void TopicSettingsVC::startSpinner(std::optional<QString> message, std::optional<ActivityIndicatorType> type,
                                   std::optional<QColor> color, std::optional<QColor> backgroundColor,
                                   QWidget* specificView)
{
    LoadingSpinner::startSpinner(std::move(message), type, color, backgroundColor, specificView);
}

void TopicSettingsVC::stopSpinner()
{
    LoadingSpinner::stopSpinner();
}

void TopicSettingsVC::present(std::shared_ptr<ViewController> viewController, bool animated, Completion completion)
{
    ViewController::present(std::move(viewController), animated, std::move(completion));
}

void TopicSettingsVC::topicNameChanged(const std::optional<QString>& name)
{
    // The core hears the new name first; the table relayout follows on a later turn.
    output_->topicNameChanged(name);
    // The row takes the height of its grown or shrunk text without being configured again.
    QPointer<TableView> table = tableView_;
    UiEnvironment::scheduler().post([table] {
        // The table may be gone by the time the post runs, so the QPointer is checked.
        if (table) {
            table->beginUpdates();
            table->endUpdates();
        }
    });
}

void TopicSettingsVC::addPhotoButtonDidTapped(QWidget* button)
{
    output_->addPhotoDidTapped(button);
}

void TopicSettingsVC::switchDidChanged(TopicSettingsCellType type, bool isEnabled)
{
    output_->settingsSwitchDidChanged(type, isEnabled);
}

QWidget* TopicSettingsVC::viewForHeaderInSection(TableView&, int section)
{
    // The raw section index is decoded; out-of-range indexes and the title section get no header
    // view.
    const auto kind = topicSettingsTableSectionFromRawValue(section);
    if (!kind || *kind == TopicSettingsTableSection::topicEdit)
        return nullptr;
    auto* header = new SectionHeaderView;
    // The settings section gets its title; the report header is built with no title.
    header->configure(vimble::title(*kind));
    return header;
}

int TopicSettingsVC::heightForHeaderInSection(TableView&, int section)
{
    const auto kind = topicSettingsTableSectionFromRawValue(section);
    // Example: section 1 gives 54, section 2 with a report row gives 44, and section 2 without
    // one, section 0 or an unknown index gives 0.
    if (kind == TopicSettingsTableSection::settings)
        return Constants::settingsHeaderHeight;
    if (kind == TopicSettingsTableSection::report && output_->viewModel().sectionsCellModels.topicReportCell)
        return Constants::reportHeaderHeight;
    return 0;
}

void TopicSettingsVC::didSelectRow(TableView& tableView, const IndexPath& indexPath)
{
    // The output receives the index path first, then the row is deselected with animation.
    output_->didSelectTableRow(indexPath);
    tableView.deselectRow(indexPath, true);
}

} // namespace vimble
