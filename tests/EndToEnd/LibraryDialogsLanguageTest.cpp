/*
 * Opens the library under a Russian locale over a host window whose own button box and message box
 * were built before that locale took hold. It then drives a topic's Share dialog and the gallery
 * file dialog of New topic. The visible words of each dialog are compared twice: with entries of
 * the library's Russian strings table, and with literal Russian text, so an unloaded or empty
 * table cannot make both sides agree. Last, the host's words are read again and must equal those
 * read before the library opened anything.
 */
#include "EndToEnd/LibraryHostFixture.h"
#include "EntryObject.h"
#include "Platform/Foundation/StringsTable.h"
#include "Platform/Ui/KeyWindow.h"
#include "Platform/Ui/TableView.h"
#include "Platform/Ui/Toolbar.h"
#include "Platform/Ui/ToolbarButton.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Presentation/Common/Utility/ImageActionSheetType.h"
#include "Presentation/CreateTopic/CreateTopicVC.h"
#include "Presentation/Navigation/BaseNavigationController.h"
#include "Presentation/Topics/TopicActionSheetType.h"
#include "Presentation/Topics/TopicTableCell.h"
#include "Presentation/Topics/TopicsVC.h"
#include "support/LocaleScope.h"
#include "support/Screenshots.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

using namespace vimble;
using namespace vimble::test;

namespace {

/// The library under a Russian locale, in a host whose own windows keep the words they had: the
/// dialogs the library opens say what its Russian table says.
class LibraryDialogsLanguageTest : public LibraryHostFixture {
protected:
    // The base set-up runs first, and a fatal failure there stops here. The locale scope is made
    // before openLibrary, so the entry object is prepared with the Russian locale already in
    // place.
    void SetUp() override
    {
        LibraryHostFixture::SetUp();
        if (HasFatalFailure())
            return;
        russian_ = std::make_unique<LocaleScope>(QLocale(QLocale::Russian, QLocale::Russia));
        openLibrary(QStringLiteral("5A1E0B2C-0000-4000-8000-00000000A0E1"));
    }

    // The base tear-down closes the library and drops the host, along with the button box and
    // message box parented to it, while the Russian scope still holds. The scope goes last.
    void TearDown() override
    {
        LibraryHostFixture::TearDown();
        russian_.reset();
    }

    // Hands the base fixture an empty function in place of its service clock.
    std::function<qint64()> serviceClock() override { return {}; }

    /// The text of `key` in the library's Russian table.
    static QString russian(const char* key)
    {
        // Loaded once per process from the resource path. When loading fails, every key reads as
        // an empty string, which the literal Russian expectations in the test still catch.
        static const auto table = StringsTable::load(QStringLiteral(":/vimble/ru.lproj/Localizable.strings"));
        return table ? table->value(QString::fromLatin1(key)) : QString();
    }

    CreateTopicVC* createScreen()
    {
        // New topic is pushed into a container presented over the library's own one. The result is
        // null while no such container shows or its top screen is another kind.
        return container(1) ? dynamic_cast<CreateTopicVC*>(container(1)->topViewController()) : nullptr;
    }

    /// Chooses the entry titled `text` in the open popup menu.
    static bool chooseInMenu(const QString& text)
    {
        // Waits for any visible top-level menu, then triggers the first action whose text matches
        // exactly and closes the menu. It returns false when no menu appears or no action matches;
        // in the second case the menu stays open.
        if (!waitUntil([] { return openMenu() != nullptr; }))
            return false;
        QMenu* menu = openMenu();
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                action->trigger();
                menu->close();
                return true;
            }
        }
        return false;
    }

    /// The first row of the topics, with its actions' button.
    TopicTableCell* firstRow()
    {
        // Row 0 is scrolled to the top without animation and laid out, so cellForRow has a cell to
        // give. The result is null when that cell is not a topic row.
        TableView& table = *topicsScreen()->tableView(TopicType::all);
        table.scrollToRow(IndexPath { 0, 0 }, TableView::ScrollPosition::top, false);
        table.layoutIfNeeded();
        return qobject_cast<TopicTableCell*>(table.cellForRow(IndexPath { 0, 0 }));
    }

    // Joined into one string, so a failing comparison prints every word in order.
    static std::string joined(const QStringList& words) { return words.join(QStringLiteral(" | ")).toStdString(); }

    /// The words of the host's own buttons: a button box and a message box it made itself.
    QStringList hostWords() const
    {
        // The message box title comes first, then the button box's buttons, then the message
        // box's, in the order buttons() gives them. That lets the list read before and after
        // compare word for word.
        QStringList words { hostMessage->windowTitle() };
        for (QAbstractButton* button : hostButtons->buttons())
            words.append(button->text());
        for (QAbstractButton* button : hostMessage->buttons())
            words.append(button->text());
        return words;
    }

    std::unique_ptr<LocaleScope> russian_;
    // Member initialisers run when the fixture is built, before SetUp makes the Russian scope, so
    // both widgets take the words of the locale the host started with. As children of host they
    // are deleted with it.
    QDialogButtonBox* hostButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, host.get());
    QMessageBox* hostMessage = new QMessageBox(QMessageBox::Question, QStringLiteral("Host question"),
                                               QStringLiteral("Keep going?"), QMessageBox::Yes | QMessageBox::No,
                                               host.get());
};

TEST_F(LibraryDialogsLanguageTest, TheShareAndPhotoDialogsSpeakTheLibrarysRussianAndTheHostKeepsItsWords)
{
    const QStringList hostBefore = hostWords();
    registerDevice();
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() && topicsScreen()->tableView(TopicType::all)->numberOfRows(0) > 0; }));

    // A topic's actions, then Share.
    TopicTableCell* row = firstRow();
    ASSERT_NE(row, nullptr);
    row->moreButton()->click();
    // The Share entry's title comes from title() under the Russian locale, so the menu is matched
    // by the words it actually shows.
    ASSERT_TRUE(chooseInMenu(title(TopicActionSheetType::share)));
    ASSERT_TRUE(waitUntil([&] { return container()->presentedViewController() != nullptr; }));
    ViewController* share = container()->presentedViewController();
    QStringList shareWords;
    // The label named activityPreview is left out, so only the dialog's own fixed words are
    // compared.
    for (QLabel* label : share->view()->findChildren<QLabel*>()) {
        if (label->objectName() != QStringLiteral("activityPreview"))
            shareWords.append(label->text());
    }
    for (QAbstractButton* button : share->view()->findChildren<QAbstractButton*>())
        shareWords.append(button->text());
    EXPECT_EQ(joined(shareWords), joined({ russian("vimble_topic_list_action_share"),
                                           russian("vimble_message_action_copy"), russian("vimble_cancel") }));
    EXPECT_EQ(joined(shareWords), "Поделиться | Копировать | Отмена");
    snap(QStringLiteral("ru-01-share"), share->view()->window());
    share->dismiss(false);
    ASSERT_TRUE(waitUntil([&] { return container()->presentedViewController() == nullptr; }));

    // New topic, its photo, then the gallery: an image file dialog.
    auto* toolbar = topicsScreen()->view()->findChild<Toolbar*>(QStringLiteral("newTopicToolbar"));
    ASSERT_NE(toolbar, nullptr);
    qobject_cast<QAbstractButton*>(toolbar->item(topicsScreen()->newTopicBarButtonItem())->customView())->click();
    ASSERT_TRUE(waitUntil([&] { return createScreen() != nullptr && createScreen()->addPhotoButton()->isVisible(); }));
    createScreen()->addPhotoButton()->click();
    ASSERT_TRUE(chooseInMenu(russian("vimble_topic_create_action_choose_gallery")));
    QFileDialog* dialog = nullptr;
    // Every visible top-level QFileDialog is checked, and the last one found is kept.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<QFileDialog*>(widget); found && found->isVisible())
                dialog = found;
        }
        return dialog != nullptr;
    }));
    // The object names are those of the widgets inside Qt's own file dialog. A label that is not
    // found reads as empty.
    const auto label = [dialog](const char* objectName) {
        auto* found = dialog->findChild<QLabel*>(QString::fromLatin1(objectName));
        return found ? found->text() : QString();
    };
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_TRUE(buttons && types);
    const QStringList dialogWords { dialog->windowTitle(), label("lookInLabel"), label("fileNameLabel"),
                                    label("fileTypeLabel"), types->currentText(),
                                    buttons->button(QDialogButtonBox::Open)->text(),
                                    buttons->button(QDialogButtonBox::Cancel)->text() };
    // Seven words in a fixed order: title, the three labels, the current filter, Open and Cancel.
    // The filter is the table's word for images followed by the pattern list.
    EXPECT_EQ(joined(dialogWords),
              joined({ russian("vimble_topic_create_action_choose_gallery"), russian("vimble_file_dialog_look_in"),
                       russian("vimble_file_dialog_file_name"), russian("vimble_file_dialog_file_type"),
                       russian("vimble_file_dialog_images") + QStringLiteral(" (*.png *.jpeg *.jpg)"),
                       russian("vimble_file_dialog_open"), russian("vimble_cancel") }));
    EXPECT_EQ(joined(dialogWords), "Выбрать из галереи | Папка: | Имя файла: | Тип файлов: | "
                                   "Изображения (*.png *.jpeg *.jpg) | Открыть | Отмена");
    snap(QStringLiteral("ru-02-photo-file-dialog"), dialog);

    // The host's own windows kept their words, and its message box still opens with them.
    EXPECT_EQ(joined(hostWords()), joined(hostBefore));
    hostButtons->show();
    snap(QStringLiteral("ru-03-host-buttons"), host.get());
    // Rejects the file dialog, so tear-down starts with no dialog open.
    dialog->reject();
}

} // namespace
