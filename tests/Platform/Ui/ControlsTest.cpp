/*
 * Tests the library's small controls and platform services, each on its own. Switch and
 * SegmentedControl must report only changes the user makes, and Button falls back to its normal
 * look and sizes itself to fit its title. Toolbar and ToolbarButton follow their actions, and
 * WidgetRegistry builds controls by class name. The picker tests share a fixture with a temporary
 * folder of two images and a text file. HomeFolder redirects the home folder for one scope so the
 * picker's starting folder can be predicted.
 */
#include "Platform/Ui/Button.h"
#include "Platform/Ui/ImageFilePicker.h"
#include "Platform/Ui/Pasteboard.h"
#include "Platform/Ui/SegmentedControl.h"
#include "Platform/Ui/SoundPlayer.h"
#include "Platform/Ui/Switch.h"
#include "Platform/Ui/Toolbar.h"
#include "Platform/Ui/ToolbarButton.h"
#include "Platform/Ui/WidgetRegistry.h"
#include "support/ConsoleCapture.h"
#include "support/EventLoop.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace vimble;

namespace {

// Calls to setOn, with or without the second argument, emit nothing. A click flips the switch and
// emits the new value, and a disabled switch ignores clicks.
TEST(Switch, OnlyTheUsersFlipIsReported)
{
    Switch control;
    QSignalSpy changed(&control, &Switch::valueChanged);

    control.setOn(true);
    control.setOn(false, true);
    control.setOn(true);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(control.isOn());

    // Resizing to the size hint gives the click, which QTest aims at the widget's centre, an area
    // to land on.
    control.resize(control.sizeHint());
    QTest::mouseClick(&control, Qt::LeftButton);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(control.isOn());
    EXPECT_EQ(changed.takeFirst().at(0).toBool(), false);

    control.setEnabled(false);
    QTest::mouseClick(&control, Qt::LeftButton);
    EXPECT_EQ(changed.count(), 0);
}

TEST(SegmentedControl, OnlyTheUsersChoiceOfAnotherSegmentIsReported)
{
    SegmentedControl control;
    control.setTitles({ "All", "Subscribed" });
    // Selecting in code before the spy exists, and again after, shows that setSelectedSegmentIndex
    // never emits.
    control.setSelectedSegmentIndex(0);
    control.resize(200, 32);
    control.show();
    QSignalSpy changed(&control, &SegmentedControl::valueChanged);

    control.setSelectedSegmentIndex(1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(control.selectedSegmentIndex(), 1);

    // The segments are found among the children as QToolButtons, one per title. The clicks below
    // assume they come in title order.
    const QList<QToolButton*> segments = control.findChildren<QToolButton*>();
    ASSERT_EQ(segments.size(), 2);
    QTest::mouseClick(segments[1], Qt::LeftButton);
    EXPECT_EQ(changed.count(), 0) << "the segment already chosen";
    QTest::mouseClick(segments[0], Qt::LeftButton);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(control.selectedSegmentIndex(), 0);
    EXPECT_TRUE(segments[0]->isChecked());
    EXPECT_FALSE(segments[1]->isChecked());

    // An index past the last segment clears the selection to noSegment instead of being kept.
    control.setSelectedSegmentIndex(5);
    EXPECT_EQ(control.selectedSegmentIndex(), SegmentedControl::noSegment);
    control.setTitle("Mine", 1);
    EXPECT_EQ(control.titles(), QStringList({ "All", "Mine" }));
}

// Only the highlighted title colour is set. The disabled title falls back to the normal one, and
// the normal title colour falls back to the tint.
TEST(Button, LooksFallBackToTheNormalState)
{
    Button button;
    button.setTitle("Send");
    button.setTitleColor(Qt::white, Button::State::highlighted);
    EXPECT_EQ(button.title(Button::State::disabled), "Send");
    EXPECT_EQ(button.titleColor(Button::State::normal), button.tintColor());
    EXPECT_EQ(button.titleColor(Button::State::highlighted), QColor(Qt::white));
    button.setEnabled(false);
    EXPECT_EQ(button.currentState(), Button::State::disabled);
}

// Pairs four inset values, two of them fractional, with short and long titles. Once the button
// takes its size hint, titleRect must be at least as wide as the title's advance at 12 px beside a
// 24 px image.
TEST(Button, AtItsSizeHintTheWholeTitleFitsBesideTheImage)
{
    for (const qreal inset : { 0.0, 10.0, 12.5, 7.4 }) {
        for (const QString& title : { QStringLiteral("Mine"), QStringLiteral("Top"), QStringLiteral("Newest first") }) {
            Button button;
            button.setTitle(title);
            QPixmap image(24, 24);
            image.fill(Qt::black);
            button.setImage(QIcon(image));
            button.setContentEdgeInsets({ 0, inset, 0, inset });
            QFont font = button.font();
            font.setPixelSize(12);
            button.setFont(font);
            button.resize(button.sizeHint());
            const qreal needed = QFontMetricsF(button.font()).horizontalAdvance(title);
            EXPECT_GE(button.titleRect().width(), needed) << title.toStdString() << " with insets " << inset;
        }
    }
}

// The tint and enabled state set on the item must pass through to the custom view it holds.
TEST(ToolbarButton, TintsItsCustomViewAndDisablesIt)
{
    ToolbarButton item;
    auto* custom = new Button;
    item.setCustomView(custom);
    item.setTintColor(Qt::red);
    EXPECT_EQ(custom->tintColor(), QColor(Qt::red));
    item.setEnabled(false);
    EXPECT_FALSE(custom->isEnabled());
}

// insertAction places Other before Create, so Other's item must come first in the layout. Clicking
// the item's inner Button triggers the action. Later text and enabled changes on the action must
// reach the item.
TEST(Toolbar, ShowsAnItemForEachActionAddedToIt)
{
    Toolbar toolbar;
    QAction create(QStringLiteral("Create"));
    QAction other(QStringLiteral("Other"));
    int triggered = 0;
    QObject::connect(&create, &QAction::triggered, [&] { ++triggered; });
    toolbar.addAction(&create);
    toolbar.insertAction(&create, &other);

    ToolbarButton* item = toolbar.item(&create);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->title(), "Create");
    EXPECT_LT(toolbar.layout()->indexOf(toolbar.item(&other)), toolbar.layout()->indexOf(item));
    item->findChild<Button*>()->click();
    EXPECT_EQ(triggered, 1);

    create.setText(QStringLiteral("New"));
    create.setEnabled(false);
    EXPECT_EQ(item->title(), "New");
    EXPECT_FALSE(item->isEnabled());

    // The QPointer turns null when the item is deleted, showing that removeAction destroys the
    // item rather than only detaching it.
    QPointer<ToolbarButton> gone = item;
    toolbar.removeAction(&create);
    EXPECT_EQ(toolbar.item(&create), nullptr);
    EXPECT_TRUE(gone.isNull());
}

TEST(WidgetRegistry, LayoutsGetTheLibrarysControls)
{
    // Each name must yield a widget whose meta class name carries the library's namespace, so a
    // layout asking for Button gets that exact class.
    for (const char* name : { "Button", "Switch", "Toolbar" }) {
        std::unique_ptr<QWidget> widget(WidgetRegistry::shared().create(QString::fromLatin1(name), nullptr));
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(QString::fromLatin1(widget->metaObject()->className()), QStringLiteral("vimble::") + name);
    }
}

/// Words no toolkit would put there by itself, so each is known to be the one given.
ImageFilePicker::Texts givenPickerTexts()
{
    // The images label is shown with the extensions appended by the picker, as in "Pictures (*.png
    // *.jpeg *.jpg)" below.
    return { .windowTitle = QStringLiteral("Pick a picture"),
             .accept = QStringLiteral("Take it"),
             .reject = QStringLiteral("Leave it"),
             .lookIn = QStringLiteral("Looking at:"),
             .fileName = QStringLiteral("Called:"),
             .fileType = QStringLiteral("Showing:"),
             .images = QStringLiteral("Pictures") };
}

// Fixture whose folder holds empty files named photo.png, photo.JPG with an upper-case extension,
// and notes.txt. The shown window serves as the parent of the window-modal dialog.
class ImageFilePickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An unusable temporary folder stops the test here, before any file is written.
        ASSERT_TRUE(folder.isValid());
        for (const char* name : { "photo.png", "photo.JPG", "notes.txt" }) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        window.show();
    }

    /// Chooses `name` in the open dialog, as the user would.
    void choose(ImageFilePicker& picker, const QString& name)
    {
        QFileDialog* dialog = picker.dialog();
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(folder.path());
        dialog->selectFile(folder.filePath(name));
        static_cast<QDialog*>(dialog)->accept();
    }

    QTemporaryDir folder;
    QWidget window;
};

// The upper-case .JPG must count as an image and be reported as its local URL. A text file is
// reported as a cancel, as is rejecting the dialog. The dialog must be window modal and Qt's own
// rather than the native one.
TEST_F(ImageFilePickerTest, ReportsImageFilesOnly)
{
    ImageFilePicker picker(ImageFilePicker::Source::files, givenPickerTexts());
    QSignalSpy picked(&picker, &ImageFilePicker::picked);
    QSignalSpy cancelled(&picker, &ImageFilePicker::cancelled);

    picker.open(&window);
    ASSERT_NE(picker.dialog(), nullptr);
    EXPECT_EQ(picker.dialog()->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(picker.dialog()->testOption(QFileDialog::DontUseNativeDialog));
    choose(picker, "photo.JPG");
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.takeFirst().at(0).toUrl(), QUrl::fromLocalFile(folder.filePath("photo.JPG")));
    // After an answer the picker holds no dialog, so each open creates a new one.
    EXPECT_EQ(picker.dialog(), nullptr);

    picker.open(&window);
    choose(picker, "notes.txt");
    EXPECT_EQ(picked.count(), 0);
    EXPECT_EQ(cancelled.count(), 1);

    picker.open(&window);
    picker.dialog()->reject();
    EXPECT_EQ(cancelled.count(), 2);
}

// Finds the parts of Qt's own dialog by their object names and checks that each given text is
// shown. It then checks that the accept text survives a folder being selected in the list, a
// folder path typed, and a file path typed again.
TEST_F(ImageFilePickerTest, TheDialogSaysWhatItIsGivenAlsoWhileAFolderIsChosen)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("album")));
    ImageFilePicker picker(ImageFilePicker::Source::files, givenPickerTexts());
    picker.open(&window);
    QFileDialog* dialog = picker.dialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(folder.path());
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_TRUE(buttons && name && files && types);
    const auto label = [dialog](const char* objectName) {
        auto* found = dialog->findChild<QLabel*>(QString::fromLatin1(objectName));
        // "(none)" makes a missing label fail the comparison with a readable value instead of
        // crashing.
        return found ? found->text() : QStringLiteral("(none)");
    };
    const auto accept = [buttons] { return buttons->button(QDialogButtonBox::Open)->text(); };

    EXPECT_EQ(dialog->windowTitle(), "Pick a picture");
    EXPECT_EQ(label("lookInLabel"), "Looking at:");
    EXPECT_EQ(label("fileNameLabel"), "Called:");
    EXPECT_EQ(label("fileTypeLabel"), "Showing:");
    EXPECT_EQ(types->currentText(), "Pictures (*.png *.jpeg *.jpg)");
    EXPECT_EQ(accept(), "Take it");
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), "Leave it");

    // Qt names the button for a folder itself, chosen in the list or typed.
    auto* model = qobject_cast<QFileSystemModel*>(files->model());
    ASSERT_NE(model, nullptr);
    files->setCurrentIndex(model->index(folder.filePath(QStringLiteral("album"))));
    EXPECT_EQ(accept(), "Take it");
    name->setText(folder.filePath(QStringLiteral("album")));
    EXPECT_EQ(accept(), "Take it");
    name->setText(folder.filePath(QStringLiteral("photo.png")));
    EXPECT_EQ(accept(), "Take it");
    dialog->reject();
}

/// A home folder of the test's own, with or without its pictures folder.
class HomeFolder {
public:
    // Saves HOME and XDG_CONFIG_HOME and points HOME at a fresh temporary folder. With
    // XDG_CONFIG_HOME unset, Pictures is looked for directly under that home.
    explicit HomeFolder(bool withPictures)
        : home_(qgetenv("HOME"))
        , config_(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", folder_.path().toLocal8Bit());
        // The pictures folder is then the one under the home folder.
        qunsetenv("XDG_CONFIG_HOME");
        if (withPictures)
            QDir(folder_.path()).mkpath(QStringLiteral("Pictures"));
    }
    // Restores both variables. XDG_CONFIG_HOME is left unset when the saved value was empty,
    // whether it was unset or set empty before.
    ~HomeFolder()
    {
        qputenv("HOME", home_);
        if (config_.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", config_);
    }

    // canonicalPath resolves symbolic links, so it matches the dialog's directory canonicalised
    // the same way.
    QString path() const { return QDir(folder_.path()).canonicalPath(); }

private:
    QTemporaryDir folder_;
    QByteArray home_;
    QByteArray config_;
};

// Checks both sources, with and without ~/Pictures. The dialog must offer only the PNG and JPEG
// filter and start in Pictures when it exists, or in the home folder otherwise.
TEST_F(ImageFilePickerTest, BothSourcesOpenInThePicturesFolderAndOfferWhatAnUploadTakes)
{
    for (const bool withPictures : { true, false }) {
        // HomeFolder lives for one pass of the loop, so the environment is restored before the
        // next pass changes it.
        const HomeFolder home(withPictures);
        const QString expected = withPictures ? home.path() + QStringLiteral("/Pictures") : home.path();
        for (const auto source : { ImageFilePicker::Source::photoLibrary, ImageFilePicker::Source::files }) {
            ImageFilePicker picker(source, givenPickerTexts());
            picker.open(&window);
            ASSERT_NE(picker.dialog(), nullptr);
            EXPECT_EQ(picker.dialog()->nameFilters(), QStringList { "Pictures (*.png *.jpeg *.jpg)" })
                << "a picture the upload would refuse is not offered";
            EXPECT_EQ(QDir(picker.dialog()->directory()).canonicalPath(), expected)
                << (withPictures ? "the pictures folder" : "the home folder, never the working folder");
            picker.dialog()->reject();
        }
    }
}

// The sent sound must be a qrc URL whose file begins with a 44-byte WAVE header, "RIFF" at offset
// 0 and "WAVE" at offset 8, and stays under 64 KiB. An unknown sound number such as 1005 yields an
// empty URL.
TEST(SoundPlayer, TheSentSoundIsAShortWaveOfTheBundle)
{
    const QUrl source = SoundPlayer::source(SoundPlayer::sentMessageSound);
    ASSERT_EQ(source.scheme(), "qrc");
    // A qrc URL's path becomes a resource path by prefixing ':'.
    QFile file(":" + source.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(44);
    EXPECT_EQ(header.mid(0, 4), "RIFF");
    EXPECT_EQ(header.mid(8, 4), "WAVE");
    EXPECT_LT(file.size(), 64 * 1024);
    EXPECT_TRUE(SoundPlayer::source(1005).isEmpty());
}

// The probe given to SoundPlayer reports no audio. Across three plays it must be asked once, no
// QSoundEffect may appear under the application object, and nothing may reach the console.
TEST(SoundPlayer, AMachineWithoutAudioIsAskedOnceAndStaysSilent)
{
    int asked = 0;
    SoundPlayer player([&asked] {
        ++asked;
        return false;
    });
    const auto effects = [] { return QCoreApplication::instance()->findChildren<QSoundEffect*>().size(); };
    // Effects created by earlier tests are counted first, so only new ones make the comparison
    // fail.
    const auto before = effects();
    const test::ConsoleCapture console;

    for (int i = 0; i < 3; ++i)
        player.playSystemSound(SoundPlayer::sentMessageSound);

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(effects(), before) << "no sound effect, which would complain at every sound";
    EXPECT_TRUE(console.lines().isEmpty()) << console.lines().join('\n').toStdString();
}

// Plays twice with the default player and waits up to 500 ms for a missing-device message.
// waitUntil returning false means it never appeared.
TEST(SoundPlayer, TheSentSoundNeverComplainsOfAMissingDevice)
{
    SoundPlayer player;
    const test::ConsoleCapture console;
    for (int i = 0; i < 2; ++i)
        player.playSystemSound(SoundPlayer::sentMessageSound);
    // A sound loads, and looks for its device, on a thread of its own; where the machine has
    // one nothing is printed either.
    EXPECT_FALSE(test::waitUntil([&] { return console.contains(QStringLiteral("No audio device")); },
                                 std::chrono::milliseconds(500)))
        << console.lines().join('\n').toStdString();
}

// Uses the shared general pasteboard. A stored URL also reads back as its string, and storing an
// image clears the URL.
TEST(Pasteboard, HoldsTextAddressesAndImages)
{
    Pasteboard& pasteboard = Pasteboard::general();
    pasteboard.setString("copied message");
    EXPECT_EQ(pasteboard.string(), "copied message");

    const QUrl link("https://example.org/topics/7");
    pasteboard.setUrl(link);
    EXPECT_EQ(pasteboard.url(), link);
    EXPECT_EQ(pasteboard.string(), link.toString());

    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::green);
    pasteboard.setImage(image);
    EXPECT_EQ(pasteboard.image().size(), QSize(3, 2));
    EXPECT_TRUE(pasteboard.url().isEmpty()) << "each setter replaces what was there";
}

} // namespace
