/*
 * Exercises the chain that gets a photo onto a screen. ImagePickerService opens the file library
 * or the camera, asks for camera permission and shows a denial alert when needed, reads a chosen
 * file on one scheduler and reports an ImagePickerResult on another. ImageDocumentPickerService
 * reads a chosen file and tells its delegate, and ImageAlertControllerService offers the sources
 * as an action sheet or, at a button, as a menu. PhotoSources owns all three, opens the picked
 * source over the screen the sheet was shown on, and forwards a photo, a deletion or a failure to
 * its handlers. FakeCamera, the fixture's file writers and HeldReads let the tests drive every
 * step by hand, including reads that finish out of order.
 */
#include "Platform/Imaging/ImageCodec.h"
#include "Platform/Ui/AlertController.h"
#include "Platform/Ui/CameraDevice.h"
#include "Platform/Ui/ImageFilePicker.h"
#include "Presentation/Common/Utility/ImageAlertControllerDelegate.h"
#include "Presentation/Common/Utility/ImageAlertControllerService.h"
#include "Presentation/Common/Utility/ImageDocumentDelegate.h"
#include "Presentation/Common/Utility/ImageDocumentPickerService.h"
#include "Presentation/Common/Utility/ImagePickerService.h"
#include "Presentation/Common/Utility/PhotoSources.h"
#include "Resources/Localizations.h"
#include "support/EventLoop.h"
#include "support/LocaleScope.h"
#include "support/UiTestEnvironment.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QImageWriter>
#include <QLabel>
#include <QTemporaryDir>
#include <QMenu>
#include <QPushButton>
#include <QThread>

using namespace vimble;
using namespace vimble::testing;

namespace {

using Status = CameraDevice::AuthorizationStatus;
using Kind = ImagePickerResult::Kind;

// Camera double: availability and permission are set by the test, an access request answers at
// once with grants, and a capture only stores its completion so the test can later hand back a
// photo or nullopt.
class FakeCamera final : public CameraDevice {
public:
    bool isAvailable() const override { return exists; }
    AuthorizationStatus authorizationStatus() const override { return status; }
    void requestAccess(std::function<void(bool)> completion) override
    {
        ++requests;
        completion(grants);
    }
    void capturePhoto(QWidget*, const Texts& given, Capture completion) override
    {
        ++captures;
        texts = given;
        // Kept rather than called, so the camera stays open until the test decides what it
        // returned.
        capture = std::move(completion);
    }

    bool exists = true;
    Status status = Status::authorized;
    bool grants = true;
    int requests = 0;
    int captures = 0;
    Texts texts;
    Capture capture;
};

class PhotoSourcesTest : public UiTest {
public:
    // Every written file goes into this temporary folder, so the fixture fails early if the folder
    // couldn't be made.
    PhotoSourcesTest()
    {
        EXPECT_TRUE(folder.isValid());
    }

    // Saves the image in the given format and returns its path, for files a real image reader can
    // open.
    QString write(const char* name, const QImage& image, const char* format)
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QImageWriter writer(path, format);
        EXPECT_TRUE(writer.write(image));
        return path;
    }

    // Writes raw bytes, for files that have a picture's extension but not its content, or that are
    // simply large.
    QString writeBytes(const char* name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QImage picture(int width, int height, QColor color = Qt::darkCyan)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(color);
        return image;
    }

    /// Chooses `path` in the open file dialog, as the user would.
    static void choose(ImageFilePicker& picker, const QString& path)
    {
        // picker.dialog() is null when no dialog was opened; an ASSERT here only returns from
        // choose, and the calling test goes on.
        QFileDialog* dialog = picker.dialog();
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    }

    /// A screen's sources over the camera, with the library and the files read on `libraryReads`
    /// and `fileReads`; what reaches the screen is written into `events`.
    std::shared_ptr<PhotoSources> makeSources(Scheduler& libraryReads, Scheduler& fileReads)
    {
        // Library reads run on libraryReads and results are delivered through the fixture's
        // scheduler. The fixture keeps raw pointers so tests can reach the dialogs, while
        // ownership passes to PhotoSources below.
        picker = new ImagePickerService(camera, libraryReads, scheduler);
        documents = new ImageDocumentPickerService(fileReads, scheduler);
        auto sources = PhotoSources::make(std::make_unique<ImageAlertControllerService>(),
                                          std::unique_ptr<ImagePickerService>(picker),
                                          std::unique_ptr<ImageDocumentPickerService>(documents));
        // Each handler writes one event line, and a photo is recorded by its width, which is
        // enough because the test pictures all differ in width.
        sources->setHandlers({ [this](const std::shared_ptr<const QImage>& image) {
                                  events.push_back("photo " + std::to_string(image->width()));
                              },
                               [this] { events.push_back("deleted"); }, [this] { events.push_back("failed"); } });
        return sources;
    }

    std::vector<ImagePickerResult> results;
    // Completion for a standalone ImagePickerService; every result is kept so tests can count
    // them.
    ImagePickerService::Completion record = [this](const ImagePickerResult& result) { results.push_back(result); };
    FakeCamera camera;
    QTemporaryDir folder;
    ImagePickerService* picker = nullptr;
    ImageDocumentPickerService* documents = nullptr;
    std::vector<std::string> events;
};

// One library pick: file writes its file into the fixture's folder and returns the path, kind is
// the expected result, and size is the expected picture size when the file loads.
struct LibraryCase {
    const char* name;
    std::function<QString(PhotoSourcesTest&)> file;
    Kind kind;
    QSize size;
};

class LibraryPick : public PhotoSourcesTest, public ::testing::WithParamInterface<LibraryCase> { };

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const LibraryCase& c, std::ostream* out)
{
    *out << c.name;
}

} // namespace

TEST_P(LibraryPick, APickedFileArrivesLoadedOrFails)
{
    const LibraryCase& c = GetParam();
    // Small limits, so an over-large picture is cheap to make.
    ImagePickerService service(camera, scheduler, scheduler, ImageCodec::Limits { 200 * 1024, 4 });
    const QString path = c.file(*this);
    service.showImagePicker(hostScreen(), record);
    // The scheduler runs before the picker's dialog is used.
    scheduler.runUntilIdle();
    ASSERT_NE(service.imageFilePicker(), nullptr);
    choose(*service.imageFilePicker(), path);
    scheduler.runUntilIdle();

    // Exactly one result per pick, success or failure.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].kind, c.kind);
    if (c.kind == Kind::image) {
        ASSERT_NE(results[0].image, nullptr);
        EXPECT_EQ(results[0].image->size(), c.size);
    } else {
        // Every rejected file, whatever the reason, comes back with the same message key.
        EXPECT_EQ(results[0].message, "wrongAvatarFormat");
    }
}

// A PNG and an upper-case .JPG load. A BMP, a JPG name holding text, a 2000×1000 PNG over the
// small allocation limit and a 300 KB file over the size cap all fail.
INSTANTIATE_TEST_SUITE_P(
    Files, LibraryPick,
    ::testing::Values(
        LibraryCase { "png", [](auto& t) { return t.write("photo.png", t.picture(40, 30), "png"); }, Kind::image, { 40, 30 } },
        LibraryCase { "capitalExtension", [](auto& t) { return t.write("IMG.JPG", t.picture(20, 10), "jpeg"); }, Kind::image,
                      { 20, 10 } },
        LibraryCase { "otherPictureFormat", [](auto& t) { return t.write("photo.bmp", t.picture(4, 4), "bmp"); }, Kind::failed, {} },
        LibraryCase { "unreadable", [](auto& t) { return t.writeBytes("broken.jpg", "not a picture"); }, Kind::failed, {} },
        LibraryCase { "overTheAllocationLimit", [](auto& t) { return t.write("huge.png", t.picture(2000, 1000), "png"); },
                      Kind::failed, {} },
        LibraryCase { "overTheSizeCap", [](auto& t) { return t.writeBytes("big.png", QByteArray(300 * 1024, 'x')); },
                      Kind::failed, {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhotoSourcesTest, ClosingTheLibraryReportsNothingAndTheLastCompletionGetsTheResult)
{
    ImagePickerService service(camera, scheduler, scheduler);
    // This completion fails the test if it is ever called, so neither the rejected dialog nor the
    // later pick may reach it.
    service.showImagePicker(hostScreen(), [](const ImagePickerResult&) { FAIL() << "replaced"; });
    scheduler.runUntilIdle();
    // Closing the dialog without a choice reports nothing at all, not even a cancel.
    service.imageFilePicker()->dialog()->reject();
    scheduler.runUntilIdle();

    const QString path = write("photo.png", picture(8, 8), "png");
    // Opening the picker again replaces the completion, so only record sees this pick.
    service.showImagePicker(hostScreen(), record);
    scheduler.runUntilIdle();
    choose(*service.imageFilePicker(), path);
    scheduler.runUntilIdle();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].kind, Kind::image);
}

TEST_F(PhotoSourcesTest, AFileReadOnAWorkerArrivesOnTheMainThread)
{
    // Reads run on the global worker pool, while results go through the fixture's scheduler.
    ImagePickerService service(camera, Scheduler::global(), scheduler);
    const QString path = write("photo.png", picture(8, 8), "png");
    QThread* deliveredOn = nullptr;
    service.showImagePicker(hostScreen(), [&](const ImagePickerResult& result) {
        deliveredOn = QThread::currentThread();
        results.push_back(result);
    });
    scheduler.runUntilIdle();
    choose(*service.imageFilePicker(), path);
    // A task on the fixture's scheduler shows the read is done; the result is held back until that
    // scheduler runs on the main thread.
    ASSERT_TRUE(test::waitUntil([&] { return scheduler.pendingCount() > 0; }));
    EXPECT_TRUE(results.empty());
    scheduler.runUntilIdle();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].kind, Kind::image);
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
}

TEST_F(PhotoSourcesTest, CameraPermissionDecidesBetweenTheCameraAndAnExplainedDenial)
{
    // Columns: the camera's status, its answer to an access request, whether a denial may lead to
    // settings, and whether a capture and an alert are expected.
    const struct {
        const char* name;
        Status status;
        bool grants;
        bool redirect;
        bool captures;
        bool popup;
    } cases[] {
        { "authorized", Status::authorized, true, true, true, false },
        { "askedAndGranted", Status::notDetermined, true, true, true, false },
        { "askedAndRefused", Status::notDetermined, false, true, false, true },
        { "denied", Status::denied, true, true, false, true },
        { "restrictedWithoutRedirect", Status::restricted, true, false, false, false },
    };
    for (const auto& c : cases) {
        FakeCamera device;
        device.status = c.status;
        device.grants = c.grants;
        results.clear();
        ImagePickerService service(device, scheduler, scheduler);
        // The redirect flag comes from the table; the restricted case passes false, so it gets no
        // alert.
        service.showCamera(hostScreen(), c.redirect, record);
        scheduler.runUntilIdle();

        EXPECT_EQ(device.captures, c.captures ? 1 : 0) << c.name;
        // Access is requested only while the status is undecided; a refused request then ends like
        // a stored denial.
        EXPECT_EQ(device.requests, c.status == Status::notDetermined ? 1 : 0) << c.name;
        auto* alert = dynamic_cast<AlertController*>(hostScreen().presentedViewController());
        EXPECT_EQ(alert != nullptr, c.popup) << c.name;
        if (alert) {
            EXPECT_EQ(alert->alertTitle(), "Error");
            EXPECT_EQ(alert->message(), "Photo settings permissions denied");
            ASSERT_EQ(alert->actions().size(), 2);
            EXPECT_EQ(alert->actions()[0]->title(), "Ok");
            EXPECT_EQ(alert->actions()[1]->title(), "Settings");
            alert->actionButtons()[1]->click(); // opening the settings does nothing on this desktop
            // A later case without a popup expects nothing presented, so this click and run must
            // also close the alert.
            scheduler.runUntilIdle();
        }
        // An opened camera reports nothing until it returns; every refused path reports
        // accessDenied once, with or without the alert.
        if (c.captures) {
            EXPECT_TRUE(results.empty()) << c.name;
        } else {
            ASSERT_EQ(results.size(), 1u) << c.name;
            EXPECT_EQ(results[0].kind, Kind::accessDenied) << c.name;
        }
    }
}

TEST_F(PhotoSourcesTest, TheCameraReportsItsPhotoOrACancelAndNothingWithoutACamera)
{
    ImagePickerService service(camera, scheduler, scheduler);
    {
        // The locale holds only while the camera is opened, so the texts stored on the camera show
        // which language they were built in.
        const test::LocaleScope russian(QLocale(QLocale::Russian, QLocale::Russia));
        service.showCamera(hostScreen(), true, record);
        scheduler.runUntilIdle();
    }
    // Its buttons speak the library's language.
    EXPECT_EQ(camera.texts.takePhoto.toStdString(), "Сделать фото");
    EXPECT_EQ(camera.texts.cancel.toStdString(), "Отмена");
    // Handing the stored completion a 30×20 picture reports an image of that size.
    camera.capture(picture(30, 20));
    service.showCamera(hostScreen(), true, record);
    scheduler.runUntilIdle();
    // nullopt is the camera closed without a photo, reported as cancel.
    camera.capture(std::nullopt);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].kind, Kind::image);
    EXPECT_EQ(results[0].image->size(), QSize(30, 20));
    EXPECT_EQ(results[1].kind, Kind::cancel);

    // With no camera present, showCamera neither captures nor reports, and cameraIsAvailable
    // agrees.
    camera.exists = false;
    service.showCamera(hostScreen(), true, record);
    scheduler.runUntilIdle();
    EXPECT_EQ(camera.captures, 2);
    EXPECT_EQ(results.size(), 2u);
    EXPECT_FALSE(ImagePickerService::cameraIsAvailable(camera));
}

namespace {

class RecordingSheetDelegate : public ImageAlertControllerDelegate {
public:
    // Records each choice the sheet passes on, in order.
    void didSelectAction(ImageActionSheetType type) override { chosen.push_back(type); }
    std::vector<ImageActionSheetType> chosen;
};

std::vector<QString> entryTitles(const AlertController& sheet)
{
    std::vector<QString> titles;
    for (const auto& action : sheet.actions())
        titles.push_back(action->title());
    return titles;
}

} // namespace

TEST_F(PhotoSourcesTest, TheSheetOffersTheSourcesAndDeleteOnlyWhileThereIsAPhoto)
{
    bool cameraExists = true;
    // cameraExists is read through the lambda when a sheet is built, so changing it later drops
    // the take-photo entry.
    ImageAlertControllerService sheet({}, {}, AlertController::Style::actionSheet, false, [&] { return cameraExists; });
    auto delegate = std::make_shared<RecordingSheetDelegate>();
    sheet.setDelegate(delegate);
    using Key = Localizations::CreateTopic;
    const QString take = localizedString(Key::vimbleTopicCreateActionTakePhoto);
    const QString files = localizedString(Key::vimbleTopicCreateActionChooseFiles);
    const QString library = localizedString(Key::vimbleTopicCreateActionChooseGallery);
    const QString remove = localizedString(Key::vimbleTopicCreateActionDelete);
    const QString cancel = localizedString(Key::vimbleTopicCreateActionCancel);

    // true means there is a photo, so delete is offered; false leaves it out.
    sheet.showAlert(hostScreen(), true);
    const auto first = sheet.alertController();
    EXPECT_EQ(entryTitles(*first), (std::vector<QString> { take, files, library, remove, cancel }));
    EXPECT_EQ(first->actions()[3]->style(), AlertAction::Style::destructive);
    EXPECT_EQ(first->preferredStyle(), AlertController::Style::actionSheet);
    // The second button is the files entry; the choice reaches the delegate once the scheduler
    // runs.
    first->actionButtons()[1]->click();
    scheduler.runUntilIdle();
    EXPECT_EQ(delegate->chosen, (std::vector<ImageActionSheetType> { ImageActionSheetType::chooseFiles }));

    // Showing with the same flag reuses the sheet already built.
    sheet.showAlert(hostScreen(), true);
    EXPECT_EQ(sheet.alertController(), first) << "the same flag keeps the built sheet";
    first->actionButtons().back()->click();
    scheduler.runUntilIdle();
    EXPECT_EQ(delegate->chosen.size(), 1u) << "cancel tells nothing";

    // A different flag builds a new sheet without delete.
    sheet.showAlert(hostScreen(), false);
    EXPECT_NE(sheet.alertController(), first);
    EXPECT_EQ(entryTitles(*sheet.alertController()), (std::vector<QString> { take, files, library, cancel }));
    sheet.alertController()->actionButtons().back()->click();
    scheduler.runUntilIdle();

    cameraExists = false;
    sheet.showAlert(hostScreen(), false);
    EXPECT_EQ(entryTitles(*sheet.alertController()), (std::vector<QString> { files, library, cancel }));
    sheet.alertController()->actionButtons().front()->click();
    delegate.reset();
    scheduler.runUntilIdle(); // the delegate is gone: nothing to tell
}

TEST_F(PhotoSourcesTest, AtItsButtonTheSheetIsAMenuOfTheSameEntriesWithoutCancel)
{
    // No camera here, so the menu starts at the files entry.
    ImageAlertControllerService sheet({}, {}, AlertController::Style::actionSheet, false, [] { return false; });
    auto delegate = std::make_shared<RecordingSheetDelegate>();
    sheet.setDelegate(delegate);
    auto* button = new QPushButton(host.get());
    button->show();

    // Given an anchor button, the sheet becomes a QMenu at that button instead of a presented
    // controller, with no cancel entry.
    sheet.showAlert(hostScreen(), true, button);
    QMenu* menu = sheet.menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(hostScreen().presentedViewController(), nullptr) << "no window of its own";
    std::vector<QString> titles;
    for (QAction* action : menu->actions())
        titles.push_back(action->text());
    using Key = Localizations::CreateTopic;
    EXPECT_EQ(titles, (std::vector<QString> { localizedString(Key::vimbleTopicCreateActionChooseFiles),
                                              localizedString(Key::vimbleTopicCreateActionChooseGallery),
                                              localizedString(Key::vimbleTopicCreateActionDelete) }));
    // Delete is marked through a property named destructive on its action.
    EXPECT_TRUE(menu->actions().back()->property("destructive").toBool());

    // Triggering the action reports delete_ to the delegate once the scheduler runs.
    menu->actions().back()->trigger();
    scheduler.runUntilIdle();
    EXPECT_EQ(delegate->chosen, (std::vector<ImageActionSheetType> { ImageActionSheetType::delete_ }));
}

namespace {

// A failure is stored as nullptr, so successes and failures stay in the order they came.
class RecordingDocumentDelegate : public ImageDocumentDelegate {
public:
    void didPickDocument(const std::shared_ptr<const QImage>& image) override { images.push_back(image); }
    void didFailToPickDocument() override { images.push_back(nullptr); }
    std::vector<std::shared_ptr<const QImage>> images;
};

} // namespace

TEST_F(PhotoSourcesTest, AFilesPickArrivesAsTheJpegItWillBeSentAndAnUnreadableFileAsAFailure)
{
    ImageDocumentPickerService service(scheduler, scheduler);
    auto delegate = std::make_shared<RecordingDocumentDelegate>();
    service.setDelegate(delegate);
    // A fully transparent PNG; it must arrive with no alpha channel, as the JPEG it will be sent
    // as.
    const QString clear = write("clear.png", picture(16, 12, QColor(255, 0, 0, 0)), "png");
    const QString broken = writeBytes("broken.png", "words");

    // The same service is reopened for each file, with the unreadable one last.
    for (const QString& path : { clear, broken }) {
        service.showPicker(hostScreen());
        choose(service.pickerController(), path);
        scheduler.runUntilIdle();
    }
    ASSERT_EQ(delegate->images.size(), 2u);
    ASSERT_NE(delegate->images[0], nullptr);
    EXPECT_EQ(delegate->images[0]->size(), QSize(16, 12));
    EXPECT_FALSE(delegate->images[0]->hasAlphaChannel());
    EXPECT_EQ(delegate->images[1], nullptr) << "the broken file is reported, not dropped";
}

TEST_F(PhotoSourcesTest, EachChoiceOpensItsSourceOverTheSheetsScreenAndWhatItGivesReachesTheScreen)
{
    // Library and file reads both run on the fixture's scheduler, so each case is finished once
    // that scheduler runs.
    auto sources = makeSources(scheduler, scheduler);
    const QString photo = write("photo.png", picture(12, 8), "png");
    const QString broken = writeBytes("broken.png", "words");

    // Before any sheet was shown the sources have no screen to open the camera over, so the choice
    // is dropped.
    sources->didSelectAction(ImageActionSheetType::takePhoto);
    EXPECT_EQ(camera.captures, 0) << "no sheet was shown, so there is no screen to open it over";
    // Showing and dismissing the sheet gives the sources a screen, which every case below opens
    // its source over.
    sources->showAlert(hostScreen(), true);
    hostScreen().presentedViewController()->dismiss(false);

    const struct {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> events;
    } cases[] {
        { "a photo taken", [&] {
              sources->didSelectAction(ImageActionSheetType::takePhoto);
              scheduler.runUntilIdle();
              camera.capture(picture(30, 20));
          }, { "photo 30" } },
        { "the camera closed", [&] {
              sources->didSelectAction(ImageActionSheetType::takePhoto);
              scheduler.runUntilIdle();
              camera.capture(std::nullopt);
          }, {} },
        { "a library photo", [&] {
              // The library dialog opens through the scheduler, so it runs before a file is
              // chosen; the files picker is used straight away.
              sources->didSelectAction(ImageActionSheetType::photoLibrary);
              scheduler.runUntilIdle();
              choose(*picker->imageFilePicker(), photo);
          }, { "photo 12" } },
        { "an unreadable library file", [&] {
              sources->didSelectAction(ImageActionSheetType::photoLibrary);
              scheduler.runUntilIdle();
              choose(*picker->imageFilePicker(), broken);
          }, { "failed" } },
        { "a file", [&] {
              sources->didSelectAction(ImageActionSheetType::chooseFiles);
              choose(documents->pickerController(), photo);
          }, { "photo 12" } },
        { "an unreadable file", [&] {
              sources->didSelectAction(ImageActionSheetType::chooseFiles);
              choose(documents->pickerController(), broken);
          }, { "failed" } },
        { "delete", [&] { sources->didSelectAction(ImageActionSheetType::delete_); }, { "deleted" } },
        { "cancel", [&] { sources->didSelectAction(ImageActionSheetType::cancel); }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        c.act();
        scheduler.runUntilIdle();
        EXPECT_EQ(events, c.events);
    }
}

namespace {

/// Reads that finish only when the test says, in any order.
class HeldReads final : public Scheduler {
public:
    // Tasks are kept, not run; postAfter ignores its delay, and the clock never moves.
    void post(Task task) override { tasks.push_back(std::move(task)); }
    void postAfter(Duration, Task task) override { post(std::move(task)); }
    TimePoint now() const override { return {}; }

    // Runs one held task and leaves an empty one in its place, so the indices of the others stay
    // the same.
    void finish(size_t index) { std::exchange(tasks.at(index), {})(); }

    std::vector<Task> tasks;
};

} // namespace

TEST_F(PhotoSourcesTest, OfPicksStillBeingReadOnlyTheLatestReachesTheScreen)
{
    HeldReads libraryReads;
    HeldReads fileReads;
    // Library reads and file reads are held separately, while dialogs and deliveries still go
    // through the fixture's scheduler.
    auto sources = makeSources(libraryReads, fileReads);
    // Shown and dismissed once, so the sources have a screen for the library and the camera.
    sources->showAlert(hostScreen(), true);
    hostScreen().presentedViewController()->dismiss(false);
    const QString wide = write("wide.png", picture(30, 8), "png");
    const QString narrow = write("narrow.png", picture(12, 8), "png");
    const QString broken = writeBytes("broken.png", "words");
    const auto pickFile = [&](const QString& path) {
        sources->didSelectAction(ImageActionSheetType::chooseFiles);
        choose(documents->pickerController(), path);
    };
    const auto openLibrary = [&] {
        sources->didSelectAction(ImageActionSheetType::photoLibrary);
        scheduler.runUntilIdle();
    };
    const auto takePhoto = [&](std::optional<QImage> photo) {
        sources->didSelectAction(ImageActionSheetType::takePhoto);
        scheduler.runUntilIdle();
        camera.capture(std::move(photo));
    };

    const struct {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> events;
    } cases[] {
        { "two files, the first read last", [&] {
              pickFile(wide);
              pickFile(narrow);
              // Each file pick posts one read at its own index; finishing them in reverse order
              // shows that only the later pick counts.
              fileReads.finish(1);
              fileReads.finish(0);
          }, { "photo 12" } },
        { "an unreadable file read after a later one", [&] {
              // The earlier unreadable file is superseded too, so its failure is not reported.
              pickFile(broken);
              pickFile(narrow);
              fileReads.finish(1);
              fileReads.finish(0);
          }, { "photo 12" } },
        { "a library photo read after a later file", [&] {
              openLibrary();
              choose(*picker->imageFilePicker(), wide);
              pickFile(narrow);
              // The later file is read first and shown; the earlier library read that finishes
              // after it is dropped.
              fileReads.finish(0);
              libraryReads.finish(0);
          }, { "photo 12" } },
        { "a file read after a photo taken", [&] {
              pickFile(wide);
              takePhoto(picture(20, 20));
              // A photo from the camera counts as a newer pick and needs no held read, so the file
              // read that finishes later is ignored.
              fileReads.finish(0);
          }, { "photo 20" } },
        { "a file read after the delete", [&] {
              pickFile(wide);
              // Delete also supersedes the read still pending.
              sources->didSelectAction(ImageActionSheetType::delete_);
              fileReads.finish(0);
          }, { "deleted" } },
        { "a file read after the library closed without a choice", [&] {
              pickFile(wide);
              openLibrary();
              // Closing the library or the camera without a result is not a newer pick, so the
              // pending file still arrives.
              picker->imageFilePicker()->dialog()->reject();
              fileReads.finish(0);
          }, { "photo 30" } },
        { "a file read after the camera closed without a photo", [&] {
              pickFile(wide);
              takePhoto(std::nullopt);
              fileReads.finish(0);
          }, { "photo 30" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // Tasks from the previous case are dropped, so each case's indices start at zero.
        libraryReads.tasks.clear();
        fileReads.tasks.clear();
        c.act();
        scheduler.runUntilIdle();
        EXPECT_EQ(events, c.events);
    }
}
