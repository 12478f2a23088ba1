/*
 * Exercises CreateTopicVC against a recording output that owns the view model and logs viewDidLoad
 * and photo taps with their anchors. The fixture presents the screen over the host and drains the
 * scheduler, so viewDidLoad has run and the widgets loaded from the nib exist when each test
 * starts. Tests write the model's text and avatar directly, drain again, and then check the
 * counter's text and colour. They also check the photo button's icon, its success mark and its
 * spinner.
 */
#include "Platform/Ui/SystemActivityIndicator.h"
#include "Presentation/Common/PlaceholderTextView.h"
#include "Presentation/CreateTopic/CreateTopicVC.h"
#include "Presentation/CreateTopic/CreateTopicViewModel.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"
#include "support/TextInputEvents.h"
#include "support/UiTestEnvironment.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>

using namespace vimble;
using namespace vimble::testing;

namespace {

class RecordingCreateOutput final : public CreateTopicViewOutput {
public:
    CreateTopicViewModel& viewModel() override { return model; }
    void viewDidLoad() override { events.push_back("viewDidLoad"); }
    void addPhotoDidTapped(QPointer<QWidget> anchor) override
    {
        events.push_back("addPhoto");
        anchors.push_back(anchor);
    }

    CreateTopicViewModel model;
    std::vector<std::string> events;
    std::vector<QPointer<QWidget>> anchors;
};

class CreateTopicVCTest : public UiTest {
public:
    CreateTopicVCTest()
    {
        hostScreen().present(screen, false);
        scheduler.runUntilIdle();
    }

    // Labels are found by their object names in the loaded view.
    QString labelText(const char* name) { return screen->view()->findChild<QLabel*>(QLatin1String(name))->text(); }
    QColor counterColor() { return screen->availableSymbolsLabel()->palette().color(QPalette::WindowText); }
    // The icon's cache key shows whether the button still carries the placeholder set at load or
    // has a new image.
    qint64 buttonIconKey() { return screen->addPhotoButton()->icon().cacheKey(); }

    std::shared_ptr<RecordingCreateOutput> output = std::make_shared<RecordingCreateOutput>();
    std::shared_ptr<CreateTopicVC> screen = std::make_shared<CreateTopicVC>(output, R::nib::createTopicView->name());
};

TEST_F(CreateTopicVCTest, ShowsItsTextsAndTheFullCount)
{
    EXPECT_EQ(output->events, std::vector<std::string> { "viewDidLoad" });
    EXPECT_EQ(labelText("symbolsLabel"), localizedString(Localizations::CreateTopic::vimbleTopicCreateSymbolsCounter));
    EXPECT_EQ(labelText("descriptionLabel"), localizedString(Localizations::CreateTopic::vimbleTopicCreateDescription));
    EXPECT_EQ(screen->availableSymbolsLabel()->text(), QStringLiteral("100"));
    EXPECT_EQ(counterColor(), R::color::vimbleColors::gray().value());
    PlaceholderTextView& title = *screen->topicTitleTextView();
    EXPECT_EQ(title.placeholder(), localizedString(Localizations::CreateTopic::vimbleTopicCreateHint));
    EXPECT_EQ(title.maxSymbols(), 100);
    // The title view reports its edits to the screen itself.
    EXPECT_EQ(title.notifier(), screen.get());
}

TEST_F(CreateTopicVCTest, TypingWritesTheTitleAndTheCounterCountsWhatAPersonSees)
{
    test::type(*screen->topicTitleTextView(), QStringLiteral("Cats "));
    // Typing writes the model at once, but the counter changes only after draining: "Cats " with
    // its trailing space is 5 symbols, and 100 - 5 = 95.
    EXPECT_EQ(output->model.text.value(), QStringLiteral("Cats "));
    scheduler.runUntilIdle();
    EXPECT_EQ(screen->availableSymbolsLabel()->text(), QStringLiteral("95"));

    struct Case {
        QString text;
        const char* left;
        bool red;
    };
    const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    const Case cases[] {
        { QString(100, u'a'), "0", true },
        { QString(99, u'a'), "1", false },
        { family + QString(98, u'a'), "1", false },
        { QString(), "100", false },
    };
    for (const Case& c : cases) {
        output->model.text = c.text;
        scheduler.runUntilIdle();
        EXPECT_EQ(screen->availableSymbolsLabel()->text(), QLatin1String(c.left)) << c.left;
        EXPECT_EQ(counterColor(), c.red ? R::color::vimbleColors::red().value() : R::color::vimbleColors::gray().value())
            << c.left;
    }
}

TEST_F(CreateTopicVCTest, ThePhotoButtonShowsThePhotoAndItsUpload)
{
    const qint64 placeholder = buttonIconKey();
    EXPECT_FALSE(screen->addPhotoButton()->icon().isNull());
    const auto photo = std::make_shared<const QImage>(40, 30, QImage::Format_RGB32);

    struct Case {
        const char* name;
        std::optional<LocalAvatarModel> avatar;
        bool showsPhoto;
        bool success;
        bool spinner;
    };
    const Case cases[] {
        { "loading without a picture", LocalAvatarModel { nullptr, std::nullopt, AvatarState::loading }, false, false, true },
        { "uploading", LocalAvatarModel { photo, std::nullopt, AvatarState::loading }, true, false, true },
        { "uploaded", LocalAvatarModel { photo, 7, AvatarState::success }, true, true, false },
        { "removed", std::nullopt, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        output->model.avatar = c.avatar;
        scheduler.runUntilIdle();
        EXPECT_EQ(buttonIconKey() != placeholder, c.showsPhoto);
        EXPECT_EQ(screen->photoSuccessView()->isVisible(), c.success);
        EXPECT_EQ(screen->photoSpinnerView()->isVisible(), c.spinner);
        EXPECT_EQ(screen->photoActivityIndicator()->isAnimating(), c.spinner);
    }

    // A click reaches the output's addPhotoDidTapped with the button itself as the anchor.
    screen->addPhotoButton()->click();
    EXPECT_EQ(output->events.back(), "addPhoto");
    EXPECT_EQ(output->anchors.back(), screen->addPhotoButton()) << "the sources open at the button";
}

} // namespace
