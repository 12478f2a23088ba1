/*
 * Drives the library through a host window against the local service, as a person would with the
 * mouse and the keyboard, and saves a screenshot at each step. SetUp opens the entry object over
 * the fixture's own device. Each test then shows it and reaches screens through the navigation
 * containers presented over the host: depth 0 is the library's own container, and depth 1 is one
 * presented over it, such as New topic or a topic's settings. Row helpers scroll a row into view
 * and lay it out before reading its cell, because cells exist only for laid-out rows. Focus
 * helpers name the focused control and press keys at it, so tab order, focus return and focus
 * marks are checked as lists of visited names. Another member's topics are written straight to the
 * service to fill the lists.
 */
#include "EndToEnd/LibraryHostFixture.h"
#include "EntryObject.h"
#include "Platform/TextInput/TextField.h"
#include "Platform/Ui/BarItem.h"
#include "Platform/Ui/FocusRing.h"
#include "Platform/Ui/KeyWindow.h"
#include "Platform/Ui/KeyboardFocus.h"
#include "Platform/Ui/NavigationBar.h"
#include "Platform/Ui/NavigationItem.h"
#include "Platform/Ui/PresentationWindow.h"
#include "Platform/Ui/RefreshControl.h"
#include "Platform/Ui/SegmentedControl.h"
#include "Platform/Ui/TableFocusMark.h"
#include "Platform/Ui/TableView.h"
#include "Platform/Ui/Toolbar.h"
#include "Platform/Ui/ToolbarButton.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Presentation/Common/ActivityIndicatorPresenter.h"
#include "Presentation/Common/PlaceholderTextView.h"
#include "Presentation/Common/StubView.h"
#include "Presentation/Common/Utility/ImageActionSheetType.h"
#include "Presentation/CreateTopic/CreateTopicVC.h"
#include "Presentation/CreateTopic/CreateTopicViewModel.h"
#include "Presentation/Messages/MessageTableCell.h"
#include "Presentation/Navigation/BaseNavigationController.h"
#include "Presentation/Profile/ProfileVC.h"
#include "Presentation/Profile/ProfileViewModel.h"
#include "Presentation/Replies/RepliesVC.h"
#include "Presentation/Replies/RepliesViewModel.h"
#include "Presentation/Replies/RepliesViewOutput.h"
#include "Presentation/TopicDetail/FilterMessagesType.h"
#include "Presentation/TopicDetail/TopicDetailVC.h"
#include "Presentation/TopicDetail/TopicDetailViewModel.h"
#include "Presentation/Topics/TopicActionSheetType.h"
#include "Presentation/Topics/TopicsVC.h"
#include "Presentation/Topics/TopicsViewModel.h"
#include "Presentation/Topics/TopicTableCell.h"
#include "Presentation/TopicSettings/TopicSettingsVC.h"
#include "Presentation/TopicSettings/TopicSettingsViewModel.h"
#include "Resources/Localizations.h"
#include "support/Screenshots.h"
#include "support/TextInputEvents.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace vimble;
using namespace vimble::test;

namespace {

/// The library as a host application shows it, in a window of a phone's proportions, against the
/// local service; another member of the service writes topics from a device of its own. Each
/// screen reached is saved as a PNG under the build folder's "screens".
class LibraryScreensTest : public LibraryHostFixture {
protected:
    // Runs after the base fixture has shown the host window. A fatal failure in the base set-up
    // stops here, so no library opens over a broken host.
    void SetUp() override
    {
        LibraryHostFixture::SetUp();
        if (HasFatalFailure())
            return;
        openLibrary(QStringLiteral("5A1E0B2C-0000-4000-8000-00000000D3E0"));
    }

    // Dates in the rows read as they would on the day the test runs.
    std::function<qint64()> serviceClock() override { return {}; }

    /// Saves `window` with the popup `menu` drawn where it shows over it.
    void snapWithMenu(const QString& name, QWidget* window, QMenu* menu)
    {
        // A popup menu is a top-level window of its own, so window->grab() leaves it out. The
        // menu's own grab is drawn at its global origin mapped into the window. With the window at
        // global (100, 100) and the menu at (300, 400), the menu lands at (200, 300). Settling
        // first lets the last layout paint.
        ASSERT_NE(window, nullptr);
        settle();
        QPixmap picture = window->grab();
        QPainter painter(&picture);
        painter.drawPixmap(window->mapFromGlobal(menu->mapToGlobal(QPoint())), menu->grab());
        painter.end();
        EXPECT_TRUE(saveScreenshot(picture, name)) << name.toStdString();
    }

    /// New topic, shown over the library; none while it is not.
    CreateTopicVC* createScreen()
    {
        return container(1) ? dynamic_cast<CreateTopicVC*>(container(1)->topViewController()) : nullptr;
    }
    // Dereferences topicsScreen(), so it is only valid while the topics list is on top. rows()
    // returns 0 instead of dereferencing when it is not.
    TableView& table(TopicType type) { return *topicsScreen()->tableView(type); }
    int rows(TopicType type) { return topicsScreen() ? table(type).numberOfRows(0) : 0; }

    QString rowTitle(TopicType type, int row)
    {
        // The row is scrolled into view and laid out, so cellForRow returns a cell. An empty
        // string comes back when there is no cell or the cell has no titleLabel.
        table(type).scrollToRow(IndexPath { 0, row }, TableView::ScrollPosition::none, false);
        table(type).layoutIfNeeded();
        auto* cell = qobject_cast<TopicTableCell*>(table(type).cellForRow(IndexPath { 0, row }));
        auto* title = cell ? cell->findChild<QLabel*>(QStringLiteral("titleLabel")) : nullptr;
        return title ? title->text() : QString();
    }

    TopicTableCell* rowWithTitle(TopicType type, const QString& title)
    {
        // rows(type) is read again on each pass, so a page arriving during the search extends it.
        // The result is null when no row carries the title.
        for (int row = 0; row < rows(type); ++row) {
            table(type).scrollToRow(IndexPath { 0, row }, TableView::ScrollPosition::none, false);
            if (rowTitle(type, row) == title)
                return qobject_cast<TopicTableCell*>(table(type).cellForRow(IndexPath { 0, row }));
        }
        return nullptr;
    }

    /// Opens a row's actions and chooses `entry`; saved first as `name` when given.
    void chooseAction(const QString& topic, TopicActionSheetType entry, const QString& name = {})
    {
        // The menu is saved before an entry is chosen, while it still shows. An entry is matched
        // by its displayed title; when none matches, the test fails with the menu left open.
        TopicTableCell* cell = rowWithTitle(TopicType::all, topic);
        ASSERT_NE(cell, nullptr) << topic.toStdString();
        cell->moreButton()->click();
        ASSERT_TRUE(waitUntil([] { return openMenu() != nullptr; }));
        QMenu* menu = openMenu();
        if (!name.isEmpty())
            snap(name, menu);
        for (QAction* action : menu->actions()) {
            if (action->text() == title(entry)) {
                action->trigger();
                menu->close();
                return;
            }
        }
        FAIL() << "no entry " << title(entry).toStdString();
    }

    void selectSegment(TopicType type)
    {
        SegmentedControl& segments = *topicsScreen()->segmentControl();
        const QString wanted = title(type);
        // Every button inside the segmented control whose text is the segment's title gets a real
        // mouse click, so the control's own click handling runs. The view model's current segment
        // then proves the switch took place.
        for (auto* button : segments.findChildren<QAbstractButton*>()) {
            if (button->text() == wanted)
                QTest::mouseClick(button, Qt::LeftButton);
        }
        ASSERT_EQ(topicsScreen()->output().viewModel().currentSegmentType.value(), type);
    }

    /// A click in the middle of a row of `table`, as a person selects it.
    static void clickRow(TableView& table, int row)
    {
        table.scrollToRow(IndexPath { 0, row }, TableView::ScrollPosition::none, false);
        table.layoutIfNeeded();
        // rectForRow gives content coordinates, while the click goes to the viewport, so the
        // scroll offset is taken off. A row centred at (240, 660) with a content offset of (0,
        // 400) is clicked at (240, 260).
        const QPoint point = table.rectForRow(IndexPath { 0, row }).center() - table.contentOffset();
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, point);
    }

    int rowIndex(TopicType type, const QString& title)
    {
        // Returns -1 when no row has the title. Each lookup lays the row out, so long lists are
        // walked row by row.
        for (int row = 0; row < rows(type); ++row) {
            if (rowTitle(type, row) == title)
                return row;
        }
        return -1;
    }

    /// A colourful photo on disk, as a person would pick one.
    QString photoFile()
    {
        // A 640 × 480 image filled with a top-to-bottom gradient. The ellipse is centred at y 620,
        // below the bottom edge, and its vertical radius of 260 reaches up to y 360, so only its
        // top arc shows, over the lowest 120 rows. It is saved in the fixture's temporary folder,
        // and a failed save is reported but still returns the path.
        QImage photo(640, 480, QImage::Format_RGB32);
        QPainter painter(&photo);
        QLinearGradient sky(0, 0, 0, 480);
        sky.setColorAt(0, QColor(0x4A, 0x90, 0xE2));
        sky.setColorAt(1, QColor(0xF5, 0xA6, 0x23));
        painter.fillRect(photo.rect(), sky);
        painter.setBrush(QColor(0x2E, 0x7D, 0x32));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(320, 620), 420, 260);
        painter.end();
        const QString path = folder.filePath(QStringLiteral("hills.png"));
        EXPECT_TRUE(photo.save(path));
        return path;
    }

    /// The other member's topic, written on the service.
    void othersTopic(const QString& title)
    {
        // Creates the topic through topics and waits for its answer. A failed creation ends this
        // helper with a fatal failure.
        ASSERT_TRUE(await<APITopic>([&](Handler h, auto done) { topics->createTopic({ .title = title }, h, done); }));
    }

    /// How a person tells the focused control apart: its object name, else the text on it.
    static QString focusName()
    {
        // "(nothing)" stands for no focus. Otherwise the object name wins, then a button's text,
        // then the class name, so segments and toolbar buttons without names are still told apart
        // by their words.
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            return QStringLiteral("(nothing)");
        if (!focused->objectName().isEmpty())
            return focused->objectName();
        if (auto* button = qobject_cast<QAbstractButton*>(focused))
            return button->text();
        return QString::fromLatin1(focused->metaObject()->className());
    }

    /// The controls the focus visits as `key` is pressed `count` times from where it is.
    static QStringList pressing(Qt::Key key, int count, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Each press goes to whatever has the focus at that moment, and the name is read after it.
        // When nothing has the focus the loop stops, so the list can be shorter than count.
        QStringList visited;
        for (int i = 0; i < count; ++i) {
            QWidget* focused = QApplication::focusWidget();
            if (!focused)
                break;
            QTest::keyClick(focused, key, modifiers);
            visited.append(focusName());
        }
        return visited;
    }

    static std::string joined(const QStringList& names) { return names.join(QStringLiteral(", ")).toStdString(); }

    /// The focused control, once the library's window has been given the keyboard.
    static QString activeFocus(QWidget* window)
    {
        // The wait covers both the window becoming active and some widget taking the focus, since
        // neither need happen as soon as activateWindow returns.
        window->activateWindow();
        EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window && QApplication::focusWidget(); }));
        return focusName();
    }

    /// The controls Tab visits once round, from `first` on: Tab is pressed until `first` has the
    /// focus, then until it has it again.
    static QStringList tabRound(const QString& first)
    {
        // At most 30 presses are spent reaching first. If it is never reached, the round starts
        // from wherever the focus is, which is how tabTo sees failure. Then at most 30 more
        // presses collect names until first comes back. With the order A, B, C and the focus on B,
        // tabRound("A") presses Tab twice to reach A, then collects B and C and stops when A
        // returns: A, B, C.
        for (int i = 0; i < 30 && focusName() != first; ++i)
            pressing(Qt::Key_Tab, 1);
        QStringList round { focusName() };
        for (int i = 0; i < 30; ++i) {
            const QStringList next = pressing(Qt::Key_Tab, 1);
            if (next.isEmpty() || next.first() == first)
                break;
            round.append(next.first());
        }
        return round;
    }

    /// Tab until `name` has the focus; whether it got there.
    static bool tabTo(const QString& name) { return tabRound(name).value(0) == name; }

    /// Whether `list` marks where its keys are: its current row, or itself when it has none.
    static bool listMarked(TableView& list)
    {
        // Only a mark that is a direct child of the list and is visible counts.
        auto* mark = list.findChild<TableFocusMark*>(QString(), Qt::FindDirectChildrenOnly);
        return mark && mark->isVisible();
    }

    /// Whether the focused control wears the focus ring.
    static bool ringOnFocus()
    {
        // True only when the ring is visible and wraps the very widget that has the focus, not one
        // focused earlier.
        const FocusRing* ring = KeyboardFocus::ring();
        return ring && ring->isVisible() && ring->widget() == QApplication::focusWidget();
    }

    /// Chooses `entry` of the open menu with the arrow keys and Return, as a person does.
    static void chooseWithKeys(const QString& entry)
    {
        // A QPointer is used because the wait below needs the menu object itself gone, which the
        // pointer shows by turning null. The parent's window is taken now, while the menu still
        // exists. At most 10 Down presses move the active action to entry.
        QPointer<QMenu> menu = openMenu();
        ASSERT_NE(menu, nullptr);
        QWidget* window = menu->parentWidget() ? menu->parentWidget()->window() : nullptr;
        for (int i = 0; i < 10 && (!menu->activeAction() || menu->activeAction()->text() != entry); ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        ASSERT_TRUE(menu->activeAction() && menu->activeAction()->text() == entry) << entry.toStdString();
        QTest::keyClick(menu, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return menu.isNull(); }));
        // A desktop's window system gives the keys back to the window under a closed menu; the
        // offscreen one leaves no window active once the menu is gone.
        if (window)
            activeFocus(window);
    }

    /// The id of the topic titled `title` in the list of all topics.
    qint64 topicId(const QString& title)
    {
        // Read from the view model's cell models, not from the rows shown. The result is 0 when no
        // topic in the list of all has the title.
        for (const TopicTableCellModel& topic : topicsScreen()->output().viewModel().allTopicsCellModels.value()) {
            if (topic.title == title)
                return topic.id;
        }
        return 0;
    }

    /// The pointer resting on `widget`, or leaving it, as the window system tells it.
    static void hover(QWidget* widget, bool over)
    {
        // The fixture keeps the real pointer far off the window, so the under-mouse attribute and
        // the enter or leave event are set by hand. repaint() paints at once, so the next grab
        // shows the hover state.
        widget->setAttribute(Qt::WA_UnderMouse, over);
        if (over) {
            const QPointF inside = QRectF(widget->rect()).center();
            QEnterEvent enter(inside, inside, widget->mapToGlobal(inside));
            QCoreApplication::sendEvent(widget, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(widget, &leave);
        }
        widget->repaint();
    }

    /// How far the icon of `button` stands out of what is painted under it, as its window shows
    /// them: the largest difference, summed over red, green and blue, that taking the icon away
    /// makes to any pixel.
    static int iconContrast(QAbstractButton* button)
    {
        // Both grabs cover the button's rectangle in its window, so they include whatever the bar
        // paints under it; the icon is put back after the second grab. The result runs from 0 to
        // 765. A white icon pixel over a colour of (40, 100, 200) differs by 215 + 155 + 55 = 425.
        QWidget* window = button->window();
        const auto shot = [&] {
            return window->grab(QRect(button->mapTo(window, QPoint(0, 0)), button->size())).toImage();
        };
        const QImage with = shot();
        const QIcon icon = button->icon();
        button->setIcon(QIcon());
        const QImage without = shot();
        button->setIcon(icon);
        int contrast = 0;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                const QColor a = with.pixelColor(x, y);
                const QColor b = without.pixelColor(x, y);
                contrast = std::max(contrast, std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
                                                  + std::abs(a.blue() - b.blue()));
            }
        }
        return contrast;
    }

    /// Opens the topic titled `title` with a click on its row; its thread once it shows messages.
    TopicDetailVC* openThreadWithMouse(const QString& title)
    {
        // Waits for rows in the thread, not just for the screen, so the caller can act on messages
        // at once. The result is null when they never show.
        clickRow(table(TopicType::all), rowIndex(TopicType::all, title));
        TopicDetailVC* thread = nullptr;
        const bool shown = waitUntil([&] {
            thread = dynamic_cast<TopicDetailVC*>(container()->topViewController());
            return thread && thread->tableView()->numberOfRows(0) > 0;
        });
        EXPECT_TRUE(shown) << title.toStdString();
        return shown ? thread : nullptr;
    }

    // Holds the photo file and is removed with the fixture.
    QTemporaryDir folder;
};

TEST_F(LibraryScreensTest, ThePersonRegistersBrowsesActsSharesAndCreatesATopicWithAPhoto)
{
    // Enough topics from another member for a second page.
    registerDevice();
    // Twelve topics from the other member, on top of those the service already holds, so the list
    // of all needs two pages.
    for (int i = 1; i <= 12; ++i)
        othersTopic(QStringLiteral("Topic number %1").arg(i));

    entry->show();
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr; }));
    snap(QStringLiteral("01-host-with-library"), libraryWindow());

    // Registered anonymously, then the first page of each list.
    ASSERT_TRUE(waitUntil([&] { return rows(TopicType::all) == 10; })) << rows(TopicType::all);
    EXPECT_TRUE(library.cache.accountHolderId().has_value());
    EXPECT_TRUE(library.identity.load(UserDeviceData::uid).isPresent());
    EXPECT_TRUE(rowTitle(TopicType::all, 0).startsWith(QStringLiteral("Topic number "))) << "the newest first";
    ASSERT_TRUE(waitUntil([&] { return topicsScreen()->output().viewModel().state.value() != TopicsViewModel::ViewState::loading; }));
    snap(QStringLiteral("02-topics-all-first-page"), libraryWindow());

    // The last row asks for the next page.
    table(TopicType::all).scrollToRow(IndexPath { 0, rows(TopicType::all) - 1 }, TableView::ScrollPosition::bottom, false);
    // Scrolling to the last row loads the rest: 15 rows, the 12 written here and three the service
    // held, with "Welcome to Vimble" as the oldest at row 14.
    ASSERT_TRUE(waitUntil([&] { return rows(TopicType::all) == 15; })) << rows(TopicType::all);
    EXPECT_EQ(rowTitle(TopicType::all, 14), QStringLiteral("Welcome to Vimble"));
    snap(QStringLiteral("03-topics-all-second-page"), libraryWindow());

    // Nothing subscribed yet: the stub of that list.
    selectSegment(TopicType::subscribed);
    // The stub is added to the table as a child once the empty list shows.
    ASSERT_TRUE(waitUntil([&] { return table(TopicType::subscribed).findChild<StubView*>() != nullptr; }));
    EXPECT_EQ(table(TopicType::subscribed).findChild<StubView*>()->descriptionLabel()->text(),
              description(StubType::noSubTopics));
    snap(QStringLiteral("04-topics-subscribed-empty"), libraryWindow());

    // Subscribing from the row's actions brings the topic into the subscribed list.
    selectSegment(TopicType::all);
    table(TopicType::all).scrollToRow(IndexPath { 0, 0 }, TableView::ScrollPosition::top, false);
    // Book club is one of the service's own topics. Its menu is saved as it opens, and subscribing
    // adds it to the subscribed list.
    chooseAction(QStringLiteral("Book club"), TopicActionSheetType::subscribe, QStringLiteral("05-topic-actions"));
    ASSERT_TRUE(waitUntil([&] { return rows(TopicType::subscribed) == 1; }));
    selectSegment(TopicType::subscribed);
    EXPECT_EQ(rowTitle(TopicType::subscribed, 0), QStringLiteral("Book club"));
    // The stub is gone once the list has a row.
    EXPECT_EQ(table(TopicType::subscribed).findChild<StubView*>(), nullptr);
    snap(QStringLiteral("06-topics-subscribed"), libraryWindow());

    // Share opens the share dialog over the library.
    selectSegment(TopicType::all);
    chooseAction(QStringLiteral("Weekend hikes"), TopicActionSheetType::share);
    ASSERT_TRUE(waitUntil([&] { return container() && container()->presentedViewController() != nullptr; }));
    ViewController* share = container()->presentedViewController();
    snap(QStringLiteral("07-share"), share->view()->window());
    share->dismiss(false);
    ASSERT_TRUE(waitUntil([&] { return container()->presentedViewController() == nullptr; }));

    // A topic written meanwhile arrives with pull to refresh.
    othersTopic(QStringLiteral("Fresh from the trail"));
    table(TopicType::all).scrollToRow(IndexPath { 0, 0 }, TableView::ScrollPosition::top, false);
    // F5 on the list refreshes it. The result is 16 rows, with the new topic first.
    QTest::keyClick(&table(TopicType::all), Qt::Key_F5);
    ASSERT_TRUE(waitUntil([&] { return rows(TopicType::all) == 16; })) << rows(TopicType::all);
    EXPECT_EQ(rowTitle(TopicType::all, 0), QStringLiteral("Fresh from the trail"));
    // The snapshot waits for the refresh spinner to stop.
    ASSERT_TRUE(waitUntil([&] { return !topicsScreen()->refreshControl(TopicType::all)->isRefreshing(); }));
    snap(QStringLiteral("08-topics-refreshed"), libraryWindow());

    // Creating a topic with a photo from the files.
    auto* toolbar = topicsScreen()->view()->findChild<Toolbar*>(QStringLiteral("newTopicToolbar"));
    ASSERT_NE(toolbar, nullptr);
    // The New topic button is the custom view of the toolbar item the topics screen names.
    qobject_cast<QAbstractButton*>(toolbar->item(topicsScreen()->newTopicBarButtonItem())->customView())->click();
    ASSERT_TRUE(waitUntil([&] { return createScreen() != nullptr; }));
    auto* create = createScreen();
    QWidget* createWindow = create->view()->window();
    ASSERT_TRUE(waitUntil([&] { return create->addPhotoButton()->isVisible(); }));
    snap(QStringLiteral("09-create-empty"), createWindow);

    create->topicTitleTextView()->setFocus();
    QTest::keyClicks(create->topicTitleTextView(), QStringLiteral("Sunset walks"));
    // Typing reaches the view model's text at once.
    EXPECT_EQ(create->output().viewModel().text.value(), QStringLiteral("Sunset walks"));
    create->addPhotoButton()->click();
    ASSERT_TRUE(waitUntil([] { return openMenu() != nullptr; }));
    QMenu* sources = openMenu();
    snap(QStringLiteral("10-photo-sources"), sources);
    QAction* files = nullptr;
    for (QAction* action : sources->actions()) {
        if (action->text() == title(ImageActionSheetType::chooseFiles))
            files = action;
    }
    ASSERT_NE(files, nullptr);
    // The photo is written before the dialog opens, so its path can be typed as soon as the dialog
    // shows.
    const QString photo = photoFile();
    files->trigger();
    // The sources menu is closed by hand after its action fires.
    sources->close();
    QFileDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<QFileDialog*>(widget); found && found->isVisible())
                dialog = found;
        }
        return dialog != nullptr;
    }));
    // The person types the photo's path into the dialog's name field.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    // accept() takes the path typed into the name field as the chosen file, as Open would.
    name->setText(photo);
    static_cast<QDialog*>(dialog)->accept();


    // The photo's success view shows once the picked image has been taken into the screen.
    ASSERT_TRUE(waitUntil([&] { return create->photoSuccessView()->isVisible(); }));
    const std::shared_ptr<BarItem> createItem = container(1)->topViewController()->navigationItem().rightBarButtonItem();
    QAbstractButton* createButton = barButton(container(1), createItem);
    ASSERT_NE(createButton, nullptr);
    // Create is the right bar item of New topic, looked up through container(1). It turns enabled
    // once the screen has what it needs.
    ASSERT_TRUE(waitUntil([&] { return createButton->isEnabled(); }));
    snap(QStringLiteral("11-create-with-photo"), createWindow);

    createButton->click();
    // Create dismisses the presented container, so depth 1 is empty again.
    ASSERT_TRUE(waitUntil([&] { return container(1) == nullptr; }));
    // 17 rows: the 16 from before and the new topic at the top.
    ASSERT_TRUE(waitUntil([&] { return rows(TopicType::all) == 17 && rowTitle(TopicType::all, 0) == "Sunset walks"; }));
    const TopicTableCellModel created = topicsScreen()->output().viewModel().allTopicsCellModels.value().front();
    ASSERT_TRUE(created.avatarUrl.has_value());
    // The avatar URL points at the local service, so the photo went up to the service.
    EXPECT_TRUE(created.avatarUrl->startsWith(service_->baseUrl().toString())) << created.avatarUrl->toStdString();
    // The creator is joined to the topic it made.
    EXPECT_TRUE(created.isJoined);
    snap(QStringLiteral("12-topics-after-create"), libraryWindow());

    // The close button gives the host its window back.
    QAbstractButton* close = barButton(container(), container()->topViewController()->navigationItem().leftBarButtonItem());
    ASSERT_NE(close, nullptr);
    // The list's left bar item is Close, which ends the library's presentation.
    close->click();
    ASSERT_TRUE(waitUntil([&] { return !entry->isShown(); }));
    snap(QStringLiteral("13-host-after-close"), host.get());
    EXPECT_TRUE(shown.empty());
}

TEST_F(LibraryScreensTest, ThePersonOpensAThreadItsRepliesAndSettingsAndTheProfile)
{
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr && rows(TopicType::all) > 0; }));
    const QString welcome = QStringLiteral("Welcome to Vimble");
    // Welcome to Vimble is one of the service's own topics, so no topic has to be written first.
    const int welcomeRow = rowIndex(TopicType::all, welcome);
    ASSERT_GE(welcomeRow, 0);

    // A row opens its thread, pushed over the list, with the topic's messages.
    clickRow(table(TopicType::all), welcomeRow);
    ASSERT_TRUE(waitUntil([&] { return dynamic_cast<TopicDetailVC*>(container()->topViewController()) != nullptr; }));
    auto* thread = dynamic_cast<TopicDetailVC*>(container()->topViewController());
    // The stack holds the list and the thread.
    EXPECT_EQ(container()->viewControllers().size(), 2);
    // The view model's messages come before the table shows them, so both are waited for.
    ASSERT_TRUE(waitUntil([&] { return !thread->output().viewModel().messagesCellModels.value().isEmpty(); }));
    EXPECT_EQ(thread->output().viewModel().topic.value().title, welcome);
    ASSERT_TRUE(waitUntil([&] { return thread->tableView()->numberOfRows(0) > 0; }));
    snap(QStringLiteral("14-thread"), libraryWindow());

    // A message's comments button pushes its replies, on the same services.
    thread->tableView()->scrollToRow(IndexPath { 0, 0 }, TableView::ScrollPosition::none, false);
    thread->tableView()->layoutIfNeeded();
    auto* message = qobject_cast<MessageTableCell*>(thread->tableView()->cellForRow(IndexPath { 0, 0 }));
    ASSERT_NE(message, nullptr);
    // The cell exposes its comments button as a dynamic property.
    auto* comments = message->property("commentsButton").value<QAbstractButton*>();
    ASSERT_NE(comments, nullptr);
    comments->click();
    ASSERT_TRUE(waitUntil([&] { return dynamic_cast<RepliesVC*>(container()->topViewController()) != nullptr; }));
    auto* replies = dynamic_cast<RepliesVC*>(container()->topViewController());
    ASSERT_TRUE(waitUntil([&] { return replies->tableView()->numberOfRows(0) > 1; })) << "the parent and its replies";
    snap(QStringLiteral("15-replies"), libraryWindow());
    // back() pops the replies, leaving the thread on top again.
    replies->back();
    ASSERT_TRUE(waitUntil([&] { return container()->topViewController() == thread; }));

    // Its settings item presents the topic's settings in a container of their own.
    QAbstractButton* settingsItem = barButton(container(), thread->navigationItem().rightBarButtonItem());
    ASSERT_NE(settingsItem, nullptr);
    settingsItem->click();
    ASSERT_TRUE(waitUntil([&] { return container(1) != nullptr; }));
    // The settings screen is presented in container(1), above the library's own container.
    auto* settings = dynamic_cast<TopicSettingsVC*>(container(1)->topViewController());
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        // The name in the edit cell shows that the topic has loaded into the settings.
        return settings->output().viewModel().sectionsCellModels.topicEditCell->topicName == welcome;
    }));
    ASSERT_TRUE(waitUntil([&] { return settings->tableView()->numberOfRows(0) > 0; }));
    snap(QStringLiteral("16-topic-settings"), settings->view()->window());
    ASSERT_NE(settings->cancelButton(), nullptr);
    settings->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return container(1) == nullptr; }));

    // Back to the list, whose profile item pushes the account holder's profile.
    QAbstractButton* back = barButton(container(), thread->navigationItem().leftBarButtonItem());
    ASSERT_NE(back, nullptr);
    back->click();
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr; }));
    QAbstractButton* profileItem = barButton(container(), topicsScreen()->navigationItem().rightBarButtonItem());
    ASSERT_NE(profileItem, nullptr);
    // A disabled button ignores click(), so the profile item is waited on until it is enabled.
    ASSERT_TRUE(waitUntil([&] { return profileItem->isEnabled(); }));
    profileItem->click();
    ASSERT_TRUE(waitUntil([&] { return dynamic_cast<ProfileVC*>(container()->topViewController()) != nullptr; }));
    auto* profile = dynamic_cast<ProfileVC*>(container()->topViewController());
    ASSERT_TRUE(waitUntil([&] { return !profile->output().viewModel().cellModels.value().textInputCells.isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return profile->tableView()->numberOfRows(0) > 0; }));
    snap(QStringLiteral("17-profile"), libraryWindow());

    // Its back item returns to the list.
    QAbstractButton* profileBack = barButton(container(), profile->navigationItem().leftBarButtonItem());
    ASSERT_NE(profileBack, nullptr);
    // Compared trimmed, so spacing around the button's text does not count.
    EXPECT_EQ(profileBack->text().trimmed(), localizedString(Localizations::General::vimbleBack));
    profileBack->click();
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr; }));
    // Only the list is left in the stack.
    EXPECT_EQ(container()->viewControllers().size(), 1);
    EXPECT_TRUE(shown.empty());
}

TEST_F(LibraryScreensTest, ADeviceThatRegistersAnewShowsNothingOfTheEarlierMember)
{
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr && rows(TopicType::all) > 0; }));
    // A subscription for the earlier member, which the new member must not show.
    chooseAction(QStringLiteral("Book club"), TopicActionSheetType::subscribe);
    ASSERT_TRUE(waitUntil([&] { return rows(TopicType::subscribed) == 1; }));
    const std::optional<qint64> earlier = library.cache.accountHolderId();
    ASSERT_TRUE(earlier.has_value());
    // Dismissed and waited for, so the next show builds its screens anew.
    entry->dismiss();
    ASSERT_TRUE(waitUntil([&] { return !entry->isShown(); }));

    // The keychain has lost the user id, as at every start without a Secret Service.
    library.identity.remove(UserDeviceModel {}, UserDeviceData::uid);
    entry->show();
    // Success is waited for, not just rows, so the lists shown are those of the new member's
    // answers.
    ASSERT_TRUE(waitUntil([&] {
        return topicsScreen() != nullptr && rows(TopicType::all) > 0
            && topicsScreen()->output().viewModel().state.value() == TopicsViewModel::ViewState::success;
    }));
    // A different account holder from the one before.
    EXPECT_NE(library.cache.accountHolderId(), earlier);
    // No topic is marked joined for the new member.
    for (const TopicTableCellModel& topic : topicsScreen()->output().viewModel().allTopicsCellModels.value())
        EXPECT_FALSE(topic.isJoined) << topic.title.toStdString();
    selectSegment(TopicType::subscribed);
    ASSERT_TRUE(waitUntil([&] { return table(TopicType::subscribed).findChild<StubView*>() != nullptr; }))
        << "the earlier member's subscription is no part of this one's";
    EXPECT_EQ(rows(TopicType::subscribed), 0);
    snap(QStringLiteral("18-new-member-subscribed"), libraryWindow());
    EXPECT_TRUE(shown.empty());
}

TEST_F(LibraryScreensTest, TheKeyboardAloneGoesRoundTheListAndCreatesATopic)
{
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr && rows(TopicType::all) > 0; }));
    ASSERT_TRUE(waitUntil([&] { return topicsScreen()->output().viewModel().state.value() != TopicsViewModel::ViewState::loading; }));
    // The count before, for the one extra row after Ctrl+Enter.
    const int topics = rows(TopicType::all);

    // The list has the focus; Tab goes on to the bottom button, round to the bar and the segments,
    // and Shift+Tab back.
    EXPECT_EQ(activeFocus(libraryWindow()).toStdString(), "allTopicsTableView");
    // A click on a segment leaves the focus in the list, the one now shown.
    selectSegment(TopicType::subscribed);
    EXPECT_EQ(focusName().toStdString(), "subTopicsTableView");
    selectSegment(TopicType::all);
    EXPECT_EQ(focusName().toStdString(), "allTopicsTableView");
    const QString newTopic = localizedString(Localizations::Topics::vimbleMainToolCreateTopic);
    // One Tab round from the list, in this order.
    const QStringList round { QStringLiteral("allTopicsTableView"), newTopic, QStringLiteral("closeBarButton"),
                              QStringLiteral("profileBarButton"), title(TopicType::all), title(TopicType::subscribed) };
    EXPECT_EQ(joined(tabRound(QStringLiteral("allTopicsTableView"))), joined(round));
    QStringList back = round;
    // Shift+Tab visits the round backwards: the rest reversed, then the list. From list, new
    // topic, close, profile, all, subscribed, the expected list is subscribed, all, profile,
    // close, new topic, list, reached by six presses from the list.
    std::reverse(back.begin() + 1, back.end());
    EXPECT_EQ(joined(pressing(Qt::Key_Backtab, int(round.size()))), joined(back.mid(1) << round.first()));

    // Enter on New topic opens the screen with the title in the focus; the photo menu that Enter
    // opens there closes with Escape.
    ASSERT_TRUE(tabTo(newTopic));
    snap(QStringLiteral("kb-01-topics-focus-on-new-topic"), libraryWindow());
    // Return on the focused New topic button opens the screen.
    pressing(Qt::Key_Return, 1);
    ASSERT_TRUE(waitUntil([&] { return createScreen() != nullptr; }));
    auto* create = createScreen();
    QWidget* createWindow = create->view()->window();
    EXPECT_EQ(activeFocus(createWindow).toStdString(), "topicTitleTextView");
    EXPECT_EQ(joined(tabRound(QStringLiteral("cancelBarButton"))), "cancelBarButton, addPhotoButton, topicTitleTextView")
        << "Create takes no focus while it cannot be tapped";
    ASSERT_TRUE(tabTo(QStringLiteral("addPhotoButton")));
    // Space on the add-photo button opens the photo menu.
    pressing(Qt::Key_Space, 1);
    ASSERT_TRUE(waitUntil([] { return openMenu() != nullptr; }));
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return openMenu() == nullptr; }));
    // Escape closed only the menu; nothing was presented over New topic.
    EXPECT_EQ(container(1)->presentedViewController(), nullptr);

    // Escape cancels the screen; nothing is created.
    ASSERT_TRUE(tabTo(QStringLiteral("topicTitleTextView")));
    // Text is typed first, so Escape cancels a screen that has something in it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Not this one"));
    pressing(Qt::Key_Escape, 1);
    ASSERT_TRUE(waitUntil([&] { return container(1) == nullptr; }));

    // Back on the list, Space opens it again; Ctrl+Enter creates the typed topic.
    ASSERT_EQ(activeFocus(libraryWindow()).toStdString(), newTopic.toStdString()) << "the focus came back";
    pressing(Qt::Key_Space, 1);
    ASSERT_TRUE(waitUntil([&] { return createScreen() != nullptr; }));
    create = createScreen();
    ASSERT_EQ(activeFocus(create->view()->window()).toStdString(), "topicTitleTextView");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Typed with keys"));
    const std::shared_ptr<BarItem> createItem = create->navigationItem().rightBarButtonItem();
    // The Create item enables once the title has text, and only then joins the round.
    ASSERT_TRUE(waitUntil([&] { return createItem->isEnabled(); }));
    EXPECT_EQ(joined(tabRound(QStringLiteral("cancelBarButton"))), "cancelBarButton, createBarButton, addPhotoButton, topicTitleTextView");
    ASSERT_TRUE(tabTo(QStringLiteral("createBarButton")));
    snap(QStringLiteral("kb-02-create-focus-on-create"), create->view()->window());
    ASSERT_TRUE(tabTo(QStringLiteral("topicTitleTextView")));
    // Ctrl+Return in the title creates the topic. The title is the typed text alone.
    pressing(Qt::Key_Return, 1, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return container(1) == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return rows(TopicType::all) == topics + 1; }));
    EXPECT_EQ(rowTitle(TopicType::all, 0), QStringLiteral("Typed with keys")) << "no line break in it";

    // Escape closes a row's menu.
    TopicTableCell* cell = rowWithTitle(TopicType::all, QStringLiteral("Typed with keys"));
    ASSERT_NE(cell, nullptr);
    // The row's menu is opened with the mouse, then closed with a key.
    cell->moreButton()->click();
    ASSERT_TRUE(waitUntil([] { return openMenu() != nullptr; }));
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return openMenu() == nullptr; }));
}

TEST_F(LibraryScreensTest, TheKeyboardGoesRoundAThreadItsRepliesSettingsAndTheProfile)
{
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr && rows(TopicType::all) > 0; }));
    TopicDetailVC* thread = openThreadWithMouse(QStringLiteral("Welcome to Vimble"));
    ASSERT_NE(thread, nullptr);

    // The thread opens ready to write; the send button joins the round once there is text.
    EXPECT_EQ(activeFocus(libraryWindow()).toStdString(), "inputTextView");
    // The round from Back; the send button is absent while the input is empty.
    QStringList round { QStringLiteral("backBarButton"), QStringLiteral("settingsBarButton"),
                        title(FilterMessagesType::my), title(FilterMessagesType::top),
                        title(FilterMessagesType::newest), QStringLiteral("tableView"), QStringLiteral("inputTextView") };
    EXPECT_EQ(joined(tabRound(QStringLiteral("backBarButton"))), joined(round));
    ASSERT_TRUE(tabTo(QStringLiteral("inputTextView")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Typed"));
    ASSERT_TRUE(waitUntil([&] { return thread->sendMessageButton()->isVisible(); }));
    // Send joins the round after the input once there is text.
    EXPECT_EQ(joined(tabRound(QStringLiteral("backBarButton"))), joined(round << QStringLiteral("sendMessageButton")));

    // On the blue header the ring shows around the back button, and the pointer over the back
    // and settings buttons leaves their white icons readable.
    ASSERT_TRUE(tabTo(QStringLiteral("backBarButton")));
    snap(QStringLiteral("kb-03-thread-focus-on-back"), libraryWindow());
    ASSERT_TRUE(tabTo(QStringLiteral("inputTextView")));
    // The thread's left item is Back and its right item Settings. Each is hovered, saved, measured
    // and left. The icon must differ from what lies under it by more than 150 of a possible 765.
    for (const auto& item : { thread->navigationItem().leftBarButtonItem(), thread->navigationItem().rightBarButtonItem() }) {
        QAbstractButton* button = barButton(container(), item);
        ASSERT_NE(button, nullptr);
        hover(button, true);
        snap(QStringLiteral("kb-04-thread-hover-on-") + button->objectName(), libraryWindow());
        EXPECT_GT(iconContrast(button), 150) << button->objectName().toStdString();
        hover(button, false);
    }

    // Replies: the bar, the list, the input.
    thread->tableView()->scrollToRow(IndexPath { 0, 0 }, TableView::ScrollPosition::none, false);
    thread->tableView()->layoutIfNeeded();
    auto* message = qobject_cast<MessageTableCell*>(thread->tableView()->cellForRow(IndexPath { 0, 0 }));
    ASSERT_NE(message, nullptr);
    message->property("commentsButton").value<QAbstractButton*>()->click();
    ASSERT_TRUE(waitUntil([&] { return dynamic_cast<RepliesVC*>(container()->topViewController()) != nullptr; }));
    auto* replies = dynamic_cast<RepliesVC*>(container()->topViewController());
    ASSERT_TRUE(waitUntil([&] { return replies->tableView()->numberOfRows(0) > 1; }));
    EXPECT_EQ(activeFocus(libraryWindow()).toStdString(), "inputTextView");
    EXPECT_EQ(joined(tabRound(QStringLiteral("backBarButton"))), "backBarButton, tableView, inputTextView");
    // Alt+Left goes back to the thread.
    pressing(Qt::Key_Left, 1, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return container()->topViewController() == thread; }));

    // Enter on the send button sends; the button goes with the text and the focus goes back to the
    // input.
    ASSERT_TRUE(tabTo(QStringLiteral("sendMessageButton")));
    const int messages = thread->tableView()->numberOfRows(0);
    pressing(Qt::Key_Return, 1);
    // Sending adds one row.
    ASSERT_TRUE(waitUntil([&] { return thread->tableView()->numberOfRows(0) == messages + 1; }));
    ASSERT_TRUE(waitUntil([&] { return !thread->sendMessageButton()->isVisible(); }));
    // The focus is back in the input once the button has gone.
    EXPECT_EQ(focusName().toStdString(), "inputTextView");

    // Settings: Enter on their item; Escape cancels them.
    ASSERT_TRUE(tabTo(QStringLiteral("settingsBarButton")));
    pressing(Qt::Key_Return, 1);
    ASSERT_TRUE(waitUntil([&] { return container(1) != nullptr; }));
    auto* settings = dynamic_cast<TopicSettingsVC*>(container(1)->topViewController());
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(waitUntil([&] { return settings->tableView()->numberOfRows(0) > 0; }));
    // The settings are in a window of their own, which is given the keyboard before the round is
    // read.
    activeFocus(settings->view()->window());
    // The round within the settings.
    EXPECT_EQ(joined(tabRound(QStringLiteral("cancelButton"))), "cancelButton, tableView, subscribeButton");
    ASSERT_TRUE(tabTo(QStringLiteral("subscribeButton")));
    snap(QStringLiteral("kb-05-settings-focus-on-subscribe"), settings->view()->window());
    pressing(Qt::Key_Escape, 1);
    ASSERT_TRUE(waitUntil([&] { return container(1) == nullptr; }));
    // The focus returns to the item that opened them.
    EXPECT_EQ(activeFocus(libraryWindow()).toStdString(), "settingsBarButton");

    // The profile, from the list: its bar, its list with the photo and the nickname.
    pressing(Qt::Key_Left, 1, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr; }));
    EXPECT_EQ(focusName().toStdString(), "allTopicsTableView");
    ASSERT_TRUE(tabTo(QStringLiteral("profileBarButton")));
    // The profile item is enabled only some time after the list shows, and a disabled button takes
    // no Space.
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget()->isEnabled(); }));
    pressing(Qt::Key_Space, 1);
    ASSERT_TRUE(waitUntil([&] { return dynamic_cast<ProfileVC*>(container()->topViewController()) != nullptr; }));
    auto* profile = dynamic_cast<ProfileVC*>(container()->topViewController());
    ASSERT_TRUE(waitUntil([&] { return profile->tableView()->numberOfRows(0) > 0; }));
    // The profile round: its bar, its list, the photo button and the nickname field.
    EXPECT_EQ(joined(tabRound(QStringLiteral("backBarButton"))), "backBarButton, tableView, takePhotoButtom, textField");
}

TEST_F(LibraryScreensTest, EveryWayBackReturnsTheFocusToWhatOpenedTheScreen)
{
    registerDevice();
    // Eight more topics, so "Paging topic 7" sits below the first row.
    for (int i = 1; i <= 8; ++i)
        othersTopic(QStringLiteral("Paging topic %1").arg(i));
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr && rows(TopicType::all) >= 8; }));
    ASSERT_TRUE(waitUntil([&] { return topicsScreen()->output().viewModel().state.value() != TopicsViewModel::ViewState::loading; }));
    ASSERT_EQ(activeFocus(libraryWindow()).toStdString(), "allTopicsTableView");
    TableView& list = table(TopicType::all);
    // The title of the current row, read from the view model. It is empty when there is no current
    // row.
    const auto currentTitle = [&](TableView& table, const QList<TopicTableCellModel>& rows) {
        const std::optional<IndexPath> current = table.currentRow();
        return current ? rows.value(current->row).title : QString();
    };
    const auto currentTopic = [&] { return currentTitle(list, topicsScreen()->output().viewModel().allTopicsCellModels.value()); };

    // A topic opened with the keys, written in, and left with Alt+Left: the list has the keys,
    // on that topic, which the message has taken to the top.
    const QString opened = QStringLiteral("Paging topic 7");
    // At most 20 Down presses reach the topic.
    for (int i = 0; i < 20 && currentTopic() != opened; ++i)
        pressing(Qt::Key_Down, 1);
    ASSERT_EQ(currentTopic(), opened);
    // The topic is not already first, so its move to the top can be seen.
    ASSERT_NE(list.currentRow()->row, 0);
    pressing(Qt::Key_Return, 1);
    ASSERT_TRUE(waitUntil([&] { return dynamic_cast<TopicDetailVC*>(container()->topViewController()) != nullptr; }));
    auto* thread = dynamic_cast<TopicDetailVC*>(container()->topViewController());
    ASSERT_TRUE(waitUntil([&] { return focusName() == QStringLiteral("inputTextView"); }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Back on top"));
    ASSERT_TRUE(waitUntil([&] { return thread->sendMessageButton()->isVisible(); }));
    // Ctrl+Return sends the message.
    pressing(Qt::Key_Return, 1, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return !thread->shownRows().isEmpty() && thread->shownRows().first().text == "Back on top"; }));
    pressing(Qt::Key_Left, 1, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr && topicsScreen()->view()->isVisible(); }));
    // The topic has moved to row 0.
    ASSERT_TRUE(waitUntil([&] { return rowTitle(TopicType::all, 0) == opened; })) << rowTitle(TopicType::all, 0).toStdString();
    // Lets the focus settle after the list is rebuilt.
    settle();
    EXPECT_EQ(focusName().toStdString(), "allTopicsTableView");
    EXPECT_EQ(currentTopic(), opened);
    // The current row follows the topic to row 0 rather than staying at its old index.
    EXPECT_EQ(list.currentRow(), (IndexPath { 0, 0 }));
    EXPECT_TRUE(listMarked(list));
    snap(QStringLiteral("back-01-topics-on-the-opened-topic"), libraryWindow());

    // A message's replies opened with Enter, left with the bar's back item: the thread's list
    // has the keys, on that message.
    pressing(Qt::Key_Return, 1);
    ASSERT_TRUE(waitUntil([&] { return dynamic_cast<TopicDetailVC*>(container()->topViewController()) != nullptr; }));
    thread = dynamic_cast<TopicDetailVC*>(container()->topViewController());
    ASSERT_TRUE(waitUntil([&] { return thread->tableView()->numberOfRows(0) > 0 && focusName() == QStringLiteral("inputTextView"); }));
    const auto currentMessage = [&] {
        const std::optional<IndexPath> current = thread->tableView()->currentRow();
        return current ? thread->shownRows().value(current->row).text : QString();
    };
    ASSERT_TRUE(tabTo(QStringLiteral("tableView")));
    // Home makes the first message current; the one just sent is first.
    pressing(Qt::Key_Home, 1);
    ASSERT_EQ(currentMessage().toStdString(), "Back on top");
    pressing(Qt::Key_Return, 1);
    ASSERT_TRUE(waitUntil([&] { return dynamic_cast<RepliesVC*>(container()->topViewController()) != nullptr; }));
    auto* replies = dynamic_cast<RepliesVC*>(container()->topViewController());
    ASSERT_TRUE(waitUntil([&] { return focusName() == QStringLiteral("inputTextView"); }));
    // The back item must exist; it is then reached with Tab and pressed with Return.
    QAbstractButton* back = barButton(container(), replies->navigationItem().leftBarButtonItem());
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(tabTo(QStringLiteral("backBarButton")));
    pressing(Qt::Key_Return, 1);
    ASSERT_TRUE(waitUntil([&] { return container()->topViewController() == thread; }));
    settle();
    EXPECT_EQ(focusName().toStdString(), "tableView");
    EXPECT_EQ(currentMessage().toStdString(), "Back on top");
    EXPECT_TRUE(listMarked(*thread->tableView()));
    // Its first page, on its way since the thread opened, has come: the list's spinner has gone.
    ASSERT_TRUE(waitUntil([&] {
        // The spinners are any visible widgets in the table's background view.
        const QList<QWidget*> spinners = thread->tableView()->backgroundView()->findChildren<QWidget*>();
        return std::none_of(spinners.cbegin(), spinners.cend(), [](QWidget* spinner) { return spinner->isVisible(); });
    }));
    snap(QStringLiteral("back-02-thread-on-the-opened-message"), libraryWindow());

    // The profile, opened from its bar button, left with Alt+Left and then with the mouse's back
    // button: the focus is on that button again.
    pressing(Qt::Key_Left, 1, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr && topicsScreen()->view()->isVisible(); }));
    // The same screen is left two ways, each opened from the same button.
    for (const bool mouse : { false, true }) {
        SCOPED_TRACE(mouse ? "the mouse's back button" : "Alt+Left");
        ASSERT_TRUE(tabTo(QStringLiteral("profileBarButton")));
        pressing(Qt::Key_Space, 1);
        ASSERT_TRUE(waitUntil([&] { return dynamic_cast<ProfileVC*>(container()->topViewController()) != nullptr; }));
        auto* profile = dynamic_cast<ProfileVC*>(container()->topViewController());
        ASSERT_TRUE(waitUntil([&] { return profile->tableView()->numberOfRows(0) > 0; }));
        if (mouse) {
            // The press goes back; the screen is gone by the release.
            QWidget* viewport = profile->tableView()->viewport();
            const QPoint at = viewport->rect().center();
            QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::BackButton, Qt::BackButton,
                              Qt::NoModifier);
            // Only the press is sent.
            QApplication::sendEvent(viewport, &press);
        } else {
            pressing(Qt::Key_Left, 1, Qt::AltModifier);
        }
        ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr && topicsScreen()->view()->isVisible(); }));
        EXPECT_EQ(focusName().toStdString(), "profileBarButton");
        EXPECT_TRUE(ringOnFocus());
    }
    snap(QStringLiteral("back-03-topics-on-the-profile-button"), libraryWindow());
}

TEST_F(LibraryScreensTest, TheKeyboardAloneCreatesATopicWritesInItAndClosesTheLibrary)
{
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr && rows(TopicType::all) > 0; }));
    ASSERT_TRUE(waitUntil([&] { return topicsScreen()->output().viewModel().state.value() != TopicsViewModel::ViewState::loading; }));
    ASSERT_EQ(activeFocus(libraryWindow()).toStdString(), "allTopicsTableView");
    const int topics = rows(TopicType::all);

    // New topic, reached with Tab; Ctrl+Enter creates what was typed.
    const QString newTopic = localizedString(Localizations::Topics::vimbleMainToolCreateTopic);
    // Tab reaches New topic.
    ASSERT_TRUE(tabTo(newTopic));
    snap(QStringLiteral("kb-flow-01-new-topic"), libraryWindow());
    pressing(Qt::Key_Return, 1);
    ASSERT_TRUE(waitUntil([&] { return createScreen() != nullptr; }));
    auto* create = createScreen();
    ASSERT_EQ(activeFocus(create->view()->window()).toStdString(), "topicTitleTextView");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Planned by keyboard"));
    ASSERT_TRUE(waitUntil([&] { return create->navigationItem().rightBarButtonItem()->isEnabled(); }));
    snap(QStringLiteral("kb-flow-02-title-typed"), create->view()->window());
    // Ctrl+Return creates the topic; the presented container goes and the list gains one row.
    pressing(Qt::Key_Return, 1, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return container(1) == nullptr && rows(TopicType::all) == topics + 1; }));

    // Tab to the list; the new topic is its first row, and Enter opens it.
    EXPECT_EQ(activeFocus(libraryWindow()).toStdString(), newTopic.toStdString()) << "the focus came back";
    ASSERT_TRUE(tabTo(QStringLiteral("allTopicsTableView")));
    // Home makes row 0, the new topic, current.
    pressing(Qt::Key_Home, 1);
    ASSERT_EQ(table(TopicType::all).currentRow(), (IndexPath { 0, 0 }));
    ASSERT_EQ(rowTitle(TopicType::all, 0), QStringLiteral("Planned by keyboard"));
    snap(QStringLiteral("kb-flow-03-list-current-row"), libraryWindow());
    pressing(Qt::Key_Return, 1);
    ASSERT_TRUE(waitUntil([&] { return dynamic_cast<TopicDetailVC*>(container()->topViewController()) != nullptr; }));
    auto* thread = dynamic_cast<TopicDetailVC*>(container()->topViewController());

    // The thread opens ready to write; Ctrl+Enter sends.
    ASSERT_TRUE(waitUntil([&] { return focusName() == QStringLiteral("inputTextView"); }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Written without a mouse"));
    snap(QStringLiteral("kb-flow-04-message-typed"), libraryWindow());
    pressing(Qt::Key_Return, 1, Qt::ControlModifier);
    // A new topic's thread starts empty, so the sent message is its one row.
    ASSERT_TRUE(waitUntil([&] { return thread->tableView()->numberOfRows(0) == 1; }));
    // The input was cleared on send.
    EXPECT_TRUE(thread->inputTextView()->toPlainText().isEmpty());

    // The message's menu opens at its row with the menu key and closes with Escape.
    ASSERT_TRUE(tabTo(QStringLiteral("tableView")));
    ASSERT_EQ(thread->tableView()->currentRow(), (IndexPath { 0, 0 }));
    // The menu key opens the current message's menu.
    pressing(Qt::Key_Menu, 1);
    ASSERT_TRUE(waitUntil([] { return openMenu() != nullptr; }));
    QMenu* menu = openMenu();
    // The row in global coordinates, from the cell's global origin and size. The menu, a top-level
    // window, has global geometry too, so the two can be compared.
    const QRect row(thread->tableView()->cellForRow(IndexPath { 0, 0 })->mapToGlobal(QPoint()),
                    thread->tableView()->cellForRow(IndexPath { 0, 0 })->size());
    EXPECT_TRUE(menu->geometry().intersects(row)) << "at the row";
    QStringList entries;
    for (QAction* action : menu->actions())
        entries.append(action->text());
    EXPECT_TRUE(entries.contains(localizedString(Localizations::TopicDetail::vimbleMessageActionEdit)))
        << entries.join(QStringLiteral(", ")).toStdString();
    // The menu is drawn over the window, since it is a window of its own.
    snapWithMenu(QStringLiteral("kb-flow-05-message-menu"), libraryWindow(), menu);
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return openMenu() == nullptr; }));
    // After Escape the focus stays in the list.
    EXPECT_EQ(focusName().toStdString(), "tableView");

    // Alt+Left goes back; Tab reaches Close, and Enter closes the library.
    pressing(Qt::Key_Left, 1, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr; }));
    ASSERT_TRUE(tabTo(QStringLiteral("closeBarButton")));
    snap(QStringLiteral("kb-flow-06-close"), libraryWindow());
    // Return on Close closes the library and gives the host its window back.
    pressing(Qt::Key_Return, 1);
    ASSERT_TRUE(waitUntil([&] { return !entry->isShown(); }));
    snap(QStringLiteral("kb-flow-07-host"), host.get());
    EXPECT_TRUE(shown.empty());
}

TEST_F(LibraryScreensTest, ASwitchFlippedWithTheKeyboardKeepsTheFocusAndSoDoesTheNickname)
{
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr && rows(TopicType::all) > 0; }));
    ASSERT_TRUE(waitUntil([&] { return topicsScreen()->output().viewModel().state.value() != TopicsViewModel::ViewState::loading; }));
    const QString bookClub = QStringLiteral("Book club");
    // Book club is joined first, so its settings show the notifications switch.
    chooseAction(bookClub, TopicActionSheetType::subscribe);
    ASSERT_TRUE(waitUntil([&] { return rows(TopicType::subscribed) == 1; }));
    // With id 42 the path starts "POST /v1/chats/42/", and answered("mute") counts the logged
    // lines for the mute action on that topic.
    const QString topicPath = QStringLiteral("POST /v1/chats/%1/").arg(topicId(bookClub));
    const auto answered = [&](const char* action) { return logged(topicPath + QLatin1String(action)).size(); };
    // Reads the focused widget as a button; it is only used while a switch has the focus.
    const auto switchOn = [] { return qobject_cast<QAbstractButton*>(QApplication::focusWidget())->isChecked(); };

    // The settings of a joined topic: Space on the notifications switch mutes the topic and makes
    // the list's rows again; the focus stays on the switch, so a second Space unmutes it and never
    // reaches Unsubscribe.
    clickRow(table(TopicType::all), rowIndex(TopicType::all, bookClub));
    ASSERT_TRUE(waitUntil([&] { return dynamic_cast<TopicDetailVC*>(container()->topViewController()) != nullptr; }));
    activeFocus(libraryWindow());
    ASSERT_TRUE(tabTo(QStringLiteral("settingsBarButton")));
    pressing(Qt::Key_Return, 1);
    ASSERT_TRUE(waitUntil([&] { return container(1) != nullptr; }));
    auto* settings = dynamic_cast<TopicSettingsVC*>(container(1)->topViewController());
    ASSERT_NE(settings, nullptr);
    // Section 1 holds the two rows named below.
    ASSERT_TRUE(waitUntil([&] { return settings->tableView()->numberOfRows(1) == 2; })) << "notifications and share";
    QWidget* settingsWindow = settings->view()->window();
    activeFocus(settingsWindow);
    ASSERT_TRUE(tabTo(QStringLiteral("settingsSwitch")));
    // The first settings cell's isEnabled is the notifications state.
    const auto notifications = [&] {
        return settings->output().viewModel().sectionsCellModels.topicSettingsCells.value(0).isEnabled;
    };
    pressing(Qt::Key_Space, 1);
    // Waits for both the service's answer and the rebuilt rows.
    ASSERT_TRUE(waitUntil([&] { return answered("mute") == 1 && notifications() == false; })) << "the answer makes the rows again";
    settle();
    EXPECT_EQ(focusName().toStdString(), "settingsSwitch");
    EXPECT_TRUE(ringOnFocus());
    EXPECT_FALSE(switchOn()) << "the switch shows the muted topic";
    snap(QStringLiteral("focus-01-settings-switch-flipped"), settingsWindow);
    pressing(Qt::Key_Space, 1);
    ASSERT_TRUE(waitUntil([&] { return answered("unmute") == 1 && notifications() == true; }));
    settle();
    EXPECT_EQ(focusName().toStdString(), "settingsSwitch");
    EXPECT_TRUE(switchOn());
    // Neither Space sent a leave request.
    EXPECT_EQ(answered("leave"), 0);
    // The topic is still subscribed.
    EXPECT_EQ(settings->subscribeButton()->title(), localizedString(Localizations::TopicSettings::vimbleTopicSettingsUnsubscribe));

    // Enter on the report row reports the topic and says so in an alert; Esc closes the alert and
    // the keys are back where they were when the window under it is active again, and so after Esc
    // on the settings.
    ASSERT_TRUE(tabTo(QStringLiteral("tableView")));
    // End makes the last row, the report row, current; Return on it reports.
    pressing(Qt::Key_End, 1);
    pressing(Qt::Key_Return, 1);
    ASSERT_TRUE(waitUntil([&] { return container(1)->presentedViewController() != nullptr; }));
    QWidget* alert = container(1)->presentedViewController()->view()->window();
    // The alert window is active before Escape, so the key goes to it.
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == alert; }));
    pressing(Qt::Key_Escape, 1);
    ASSERT_TRUE(waitUntil([&] { return container(1)->presentedViewController() == nullptr; }));
    EXPECT_EQ(activeFocus(settingsWindow).toStdString(), "tableView");
    pressing(Qt::Key_Escape, 1);
    ASSERT_TRUE(waitUntil([&] { return container(1) == nullptr; }));
    EXPECT_EQ(activeFocus(libraryWindow()).toStdString(), "settingsBarButton");

    // The profile: the same with a topic's switch, which must not hand the next Space to Back.
    pressing(Qt::Key_Left, 1, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr; }));
    ASSERT_TRUE(tabTo(QStringLiteral("profileBarButton")));
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget()->isEnabled(); }));
    pressing(Qt::Key_Space, 1);
    ASSERT_TRUE(waitUntil([&] { return dynamic_cast<ProfileVC*>(container()->topViewController()) != nullptr; }));
    auto* profile = dynamic_cast<ProfileVC*>(container()->topViewController());
    ASSERT_TRUE(waitUntil([&] { return profile->tableView()->numberOfRows(1) == 1; })) << "the one joined topic";
    const auto muted = [&] { return profile->output().viewModel().cellModels->topicNotificationsCells.value(0).isMuted; };
    // The count before, since the settings above already muted once.
    const qsizetype mutes = answered("mute");
    ASSERT_TRUE(tabTo(QStringLiteral("topicNotificationSwitch")));
    pressing(Qt::Key_Space, 1);
    ASSERT_TRUE(waitUntil([&] { return answered("mute") == mutes + 1 && muted(); })) << "the answer makes the rows again";
    settle();
    EXPECT_EQ(focusName().toStdString(), "topicNotificationSwitch");
    EXPECT_TRUE(ringOnFocus());
    EXPECT_FALSE(switchOn());
    snap(QStringLiteral("focus-02-profile-switch-flipped"), libraryWindow());
    pressing(Qt::Key_Space, 1);
    ASSERT_TRUE(waitUntil([&] { return answered("unmute") == mutes + 1 && !muted(); }));
    settle();
    EXPECT_EQ(focusName().toStdString(), "topicNotificationSwitch");
    EXPECT_TRUE(switchOn());
    EXPECT_EQ(container()->topViewController(), profile) << "the profile is still open";

    // Return in the nickname ends its editing and leaves the focus in it: typing goes on there.
    ASSERT_TRUE(tabTo(QStringLiteral("textField")));
    auto* nickname = qobject_cast<TextField*>(QApplication::focusWidget());
    ASSERT_NE(nickname, nullptr);
    // End puts the cursor at the end before typing.
    QTest::keyClick(nickname, Qt::Key_End);
    QTest::keyClicks(nickname, QStringLiteral("_owl"));
    ASSERT_TRUE(nickname->isEditing());
    pressing(Qt::Key_Return, 1);
    EXPECT_EQ(focusName().toStdString(), "textField");
    EXPECT_FALSE(nickname->isEditing());
    // An "s" typed after Return lands after "_owl", which shows that both the focus and the cursor
    // stayed in the field.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("s"));
    EXPECT_TRUE(nickname->text().endsWith(QStringLiteral("_owls"))) << nickname->text().toStdString();
    EXPECT_EQ(container()->topViewController(), profile);
    snap(QStringLiteral("focus-03-profile-nickname-after-return"), libraryWindow());
}

TEST_F(LibraryScreensTest, AnEditSavedWithTheKeyboardLeavesTheFocusInTheInput)
{
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr && rows(TopicType::all) > 0; }));
    TopicDetailVC* thread = openThreadWithMouse(QStringLiteral("Welcome to Vimble"));
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(activeFocus(libraryWindow()).toStdString(), "inputTextView");
    const QString edit = localizedString(Localizations::TopicDetail::vimbleMessageActionEdit);
    // The text of the thread's current row; it is empty when there is none.
    const auto threadRow = [&] {
        const std::optional<IndexPath> current = thread->tableView()->currentRow();
        return current ? thread->shownRows().value(current->row).text : QString();
    };

    // A message of one's own, sent, then edited from its menu: Ctrl+Enter saves the edit and the
    // input keeps the focus for the next message.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Mine to edit"));
    ASSERT_TRUE(waitUntil([&] { return thread->sendMessageButton()->isVisible(); }));
    pressing(Qt::Key_Return, 1, Qt::ControlModifier);
    // The sent message is first among the shown rows.
    ASSERT_TRUE(waitUntil([&] { return !thread->shownRows().isEmpty() && thread->shownRows().first().text == "Mine to edit"; }));
    ASSERT_TRUE(tabTo(QStringLiteral("tableView")));
    pressing(Qt::Key_Home, 1);
    // Home makes that message current.
    ASSERT_EQ(threadRow().toStdString(), "Mine to edit");
    pressing(Qt::Key_Menu, 1);
    ASSERT_TRUE(waitUntil([] { return openMenu() != nullptr; }));
    chooseWithKeys(edit);
    // The input is filled with the message's text for editing.
    ASSERT_TRUE(waitUntil([&] { return thread->inputTextView()->text() == QStringLiteral("Mine to edit"); }));
    ASSERT_TRUE(waitUntil([&] { return focusName() == QStringLiteral("inputTextView"); }));
    // Select All, so typing replaces the old text.
    pressSequence(*QApplication::focusWidget(), QKeySequence::SelectAll);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Edited with keys"));
    pressing(Qt::Key_Return, 1, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return thread->shownRows().first().text == QStringLiteral("Edited with keys"); }));
    // The edit panel hides once the edit is saved.
    ASSERT_TRUE(waitUntil([&] { return !thread->editMessageView()->isVisible(); }));
    settle();
    EXPECT_EQ(focusName().toStdString(), "inputTextView");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Next"));
    // Only "Next" remains: the edit's text was cleared from the input.
    EXPECT_EQ(thread->inputTextView()->text().toStdString(), "Next") << "typing goes into the input";
    snap(QStringLiteral("focus-04-thread-after-edit"), libraryWindow());
    // With text in the input, the send button is next in the round.
    EXPECT_EQ(joined(pressing(Qt::Key_Tab, 1)), "sendMessageButton") << "Tab goes on from the input";

    // The replies of that message do the same.
    ASSERT_TRUE(tabTo(QStringLiteral("tableView")));
    pressing(Qt::Key_Home, 1);
    ASSERT_EQ(threadRow().toStdString(), "Edited with keys");
    pressing(Qt::Key_Return, 1);
    ASSERT_TRUE(waitUntil([&] { return dynamic_cast<RepliesVC*>(container()->topViewController()) != nullptr; }));
    auto* replies = dynamic_cast<RepliesVC*>(container()->topViewController());
    // The texts of the replies view model's rows, in order.
    const auto replyTexts = [&] {
        QStringList texts;
        for (const MessageTableCellModel& row : *replies->output().viewModel().cellModels)
            texts.append(row.text);
        return texts;
    };
    ASSERT_TRUE(waitUntil([&] { return focusName() == QStringLiteral("inputTextView"); }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("A reply to edit"));
    ASSERT_TRUE(waitUntil([&] { return replies->sendMessageButton()->isVisible(); }));
    pressing(Qt::Key_Return, 1, Qt::ControlModifier);
    // Two rows: the message and the reply.
    ASSERT_TRUE(waitUntil([&] { return replies->tableView()->numberOfRows(0) == 2; })) << "the message and the reply";
    ASSERT_TRUE(tabTo(QStringLiteral("tableView")));
    // End makes the last row, the reply, current.
    pressing(Qt::Key_End, 1);
    ASSERT_EQ(replyTexts().value(replies->tableView()->currentRow()->row).toStdString(), "A reply to edit");
    pressing(Qt::Key_Menu, 1);
    ASSERT_TRUE(waitUntil([] { return openMenu() != nullptr; }));
    chooseWithKeys(edit);
    ASSERT_TRUE(waitUntil([&] { return replies->inputTextView()->text() == QStringLiteral("A reply to edit"); }));
    ASSERT_TRUE(waitUntil([&] { return focusName() == QStringLiteral("inputTextView"); }));
    pressSequence(*QApplication::focusWidget(), QKeySequence::SelectAll);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("A reply, edited"));
    pressing(Qt::Key_Return, 1, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return replyTexts().contains(QStringLiteral("A reply, edited")); }));
    ASSERT_TRUE(waitUntil([&] { return !replies->editMessageView()->isVisible(); }));
    settle();
    EXPECT_EQ(focusName().toStdString(), "inputTextView");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("More"));
    EXPECT_EQ(replies->inputTextView()->text().toStdString(), "More");
    snap(QStringLiteral("focus-05-replies-after-edit"), libraryWindow());
}

TEST_F(LibraryScreensTest, TheMouseLeavesNoMarksAndWhereTheKeyboardPutsTheFocusItShows)
{
    // The library opened with a click: its list has the focus, and nothing marks it.
    QTest::mouseClick(host.get(), Qt::LeftButton);
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr && rows(TopicType::all) > 0; }));
    ASSERT_TRUE(waitUntil([&] { return topicsScreen()->output().viewModel().state.value() != TopicsViewModel::ViewState::loading; }));
    ASSERT_EQ(activeFocus(libraryWindow()).toStdString(), "allTopicsTableView");
    EXPECT_FALSE(listMarked(table(TopicType::all)));

    // A topic opened with a click and left with a click: its row is neither chosen nor marked.
    const int welcome = rowIndex(TopicType::all, QStringLiteral("Welcome to Vimble"));
    clickRow(table(TopicType::all), welcome);
    ASSERT_TRUE(waitUntil([&] { return dynamic_cast<TopicDetailVC*>(container()->topViewController()) != nullptr; }));
    auto* thread = dynamic_cast<TopicDetailVC*>(container()->topViewController());
    QAbstractButton* back = barButton(container(), thread->navigationItem().leftBarButtonItem());
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr && topicsScreen()->view()->isVisible(); }));
    EXPECT_EQ(focusName().toStdString(), "allTopicsTableView");
    // No row is selected.
    EXPECT_FALSE(table(TopicType::all).indexPathForSelectedRow());
    // Welcome's cell is not drawn selected.
    EXPECT_FALSE(table(TopicType::all).cellForRow(IndexPath { 0, welcome })->isSelected());
    EXPECT_FALSE(listMarked(table(TopicType::all)));
    snap(QStringLiteral("focus-06-topics-back-with-a-click"), libraryWindow());
    // Switching segment with the mouse leaves no mark either.
    selectSegment(TopicType::subscribed);
    EXPECT_FALSE(listMarked(table(TopicType::subscribed)));
    selectSegment(TopicType::all);
    EXPECT_FALSE(listMarked(table(TopicType::all)));

    // An arrow key marks the current row.
    pressing(Qt::Key_Down, 1);
    EXPECT_TRUE(listMarked(table(TopicType::all)));
    snap(QStringLiteral("focus-07-topics-key-marks-the-row"), libraryWindow());

    // A segment chosen with Space keeps its ring; the empty list it shows, reached with Tab, is
    // marked as a whole, over its message.
    const QString subscribed = title(TopicType::subscribed);
    // Tab to the segment, then Space chooses it.
    ASSERT_TRUE(tabTo(subscribed));
    pressing(Qt::Key_Space, 1);
    ASSERT_EQ(topicsScreen()->output().viewModel().currentSegmentType.value(), TopicType::subscribed);
    ASSERT_TRUE(waitUntil([&] { return table(TopicType::subscribed).findChild<StubView*>() != nullptr; }));
    settle();
    EXPECT_EQ(focusName(), subscribed);
    EXPECT_TRUE(ringOnFocus());
    snap(QStringLiteral("focus-08-segment-chosen-with-space"), libraryWindow());
    ASSERT_TRUE(tabTo(QStringLiteral("subTopicsTableView")));
    EXPECT_TRUE(listMarked(table(TopicType::subscribed)));
    snap(QStringLiteral("focus-09-empty-list-with-the-focus"), libraryWindow());

    // In a thread, a filter chosen with Space keeps its ring, and the list it empties shows the
    // focus Tab gives it.
    ASSERT_TRUE(tabTo(QStringLiteral("subTopicsTableView")));
    // Back to the list of all, and the thread is opened with the mouse.
    selectSegment(TopicType::all);
    thread = openThreadWithMouse(QStringLiteral("Welcome to Vimble"));
    ASSERT_NE(thread, nullptr);
    activeFocus(libraryWindow());
    const QString mine = title(FilterMessagesType::my);
    ASSERT_TRUE(tabTo(mine));
    // Space on the My filter; the filter leaves no rows here, so the stub appears.
    pressing(Qt::Key_Space, 1);
    ASSERT_TRUE(waitUntil([&] { return thread->tableView()->findChild<StubView*>() != nullptr; }));
    settle();
    EXPECT_EQ(focusName(), mine);
    EXPECT_TRUE(ringOnFocus());
    snap(QStringLiteral("focus-10-thread-filter-chosen-with-space"), libraryWindow());
    ASSERT_TRUE(tabTo(QStringLiteral("tableView")));
    EXPECT_EQ(thread->tableView()->numberOfRows(0), 0);
    EXPECT_TRUE(listMarked(*thread->tableView()));
    snap(QStringLiteral("focus-11-thread-empty-list-with-the-focus"), libraryWindow());
}

TEST_F(LibraryScreensTest, HoldingSpaceOnAMessageLikesItOnce)
{
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr && rows(TopicType::all) > 0; }));
    TopicDetailVC* thread = openThreadWithMouse(QStringLiteral("Welcome to Vimble"));
    ASSERT_NE(thread, nullptr);
    activeFocus(libraryWindow());
    ASSERT_TRUE(tabTo(QStringLiteral("tableView")));
    pressing(Qt::Key_Home, 1);
    ASSERT_TRUE(thread->tableView()->currentRow().has_value());
    // A copy of the row before the like, for the count check below.
    const MessageTableCellModel message = thread->shownRows().value(thread->tableView()->currentRow()->row);
    ASSERT_FALSE(message.isLiked.value_or(false));

    // The key held down: the window system repeats it, each repeat a release and a press, for
    // longer than the like takes to be answered.
    QWidget* list = QApplication::focusWidget();
    // Events are built by hand so each can carry the autorepeat flag.
    const auto send = [&](QEvent::Type type, bool repeated) {
        QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), repeated);
        QApplication::sendEvent(list, &key);
    };
    const auto liked = [&] {
        const std::optional<IndexPath> row = thread->tableView()->currentRow();
        return row && thread->shownRows().value(row->row).isLiked == true;
    };
    // The first press, not a repeat, likes the message.
    send(QEvent::KeyPress, false);
    ASSERT_TRUE(waitUntil([&] { return logged(QStringLiteral("POST /v1/likes/likeMessage")).size() == 1 && liked(); }));
    // Eight repeated release–press pairs, each followed by a 50 ms settle, hold the key about 400
    // ms past the answered like.
    for (int repeat = 0; repeat < 8; ++repeat) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
        settle();
    }
    // The final release is not a repeat.
    send(QEvent::KeyRelease, false);
    settle();
    EXPECT_EQ(logged(QStringLiteral("POST /v1/likes/likeMessage")).size(), 1);
    EXPECT_EQ(logged(QStringLiteral("POST /v1/likes/unlikeMessage")).size(), 0);
    EXPECT_TRUE(liked());
    // The like count is one higher than before.
    EXPECT_EQ(thread->shownRows().value(thread->tableView()->currentRow()->row).likesCount, message.likesCount.value_or(0) + 1);
}

TEST_F(LibraryScreensTest, ShiftF10OpensARowsMenuAndF10AloneNone)
{
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr && rows(TopicType::all) > 0; }));
    ASSERT_EQ(activeFocus(libraryWindow()).toStdString(), "allTopicsTableView");
    // Home makes row 0 current, so there is a row for the menu.
    pressing(Qt::Key_Home, 1);

    // F10 alone, followed by a 50 ms settle, opens nothing.
    pressing(Qt::Key_F10, 1);
    settle();
    EXPECT_EQ(openMenu(), nullptr);
    pressing(Qt::Key_F10, 1, Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([] { return openMenu() != nullptr; }));
    QStringList entries;
    for (QAction* action : openMenu()->actions())
        entries.append(action->text());
    // The row's menu holds Share.
    EXPECT_TRUE(entries.contains(title(TopicActionSheetType::share))) << entries.join(", ").toStdString();
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return openMenu() == nullptr; }));
}

} // namespace
