/*
 * Exercises the share dialog through a fixture that clears the clipboard and records every address
 * handed to the application's open callback. Each test builds an ActivityViewController from a
 * list of items and the fixed texts, presenting it on the test host screen when an action must
 * dismiss it. The tests then check which activity types are offered, what lands on the clipboard,
 * which addresses reach the recorder and which strings the view shows. Opens run through the
 * scheduler, so the recorder is read only after the scheduler runs idle.
 */
#include "Platform/Ui/ActivityViewController.h"
#include "Platform/Ui/Application.h"
#include "support/UiTestEnvironment.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>

using namespace vimble;
using namespace vimble::testing;
using Type = ActivityViewController::ActivityType;
using Items = QList<ActivityViewController::ActivityItem>;

namespace {

/// Words no toolkit would put there by itself, so each is known to be the one given.
ActivityViewController::Texts givenTexts()
{
    // Every field is filled, so SaysWhatItIsGiven can expect all six strings: the title, the four
    // activity titles, then cancel.
    return { .title = QStringLiteral("Pass it on"),
             .copyText = QStringLiteral("Take the words"),
             .copyLink = QStringLiteral("Take the address"),
             .copyImage = QStringLiteral("Take the picture"),
             .openInBrowser = QStringLiteral("Visit it"),
             .cancel = QStringLiteral("Never mind") };
}

class ShareTest : public UiTest {
protected:
    ShareTest()
        : application([this](const QUrl& url) {
            opened.append(url);
            return true;
        })
    {
        // Clearing first keeps text or an image left by an earlier test from satisfying a
        // clipboard check.
        QGuiApplication::clipboard()->clear();
    }

    std::shared_ptr<ActivityViewController> share(Items items)
    {
        // The returned shared_ptr keeps the presented dialog alive while the caller clicks a
        // button or performs an activity.
        auto dialog = std::make_shared<ActivityViewController>(std::move(items), givenTexts(), application);
        hostScreen().present(dialog, false);
        return dialog;
    }

    Application application;
    // Addresses given to the open callback, in call order.
    QList<QUrl> opened;
};

QImage redSquare()
{
    // A 4×4 red image; the copy-image check reads pixel (0, 0) back from the clipboard.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

} // namespace

TEST_F(ShareTest, OffersWhatTheItemsAllow)
{
    struct Case {
        const char* name;
        Items items;
        QList<Type> offered;
    };
    // A plain string gives only copyText, an https URL adds copyLink and openInBrowser, http and
    // file URLs give only copyLink, an image gives copyImage, and an empty string with a null
    // image gives nothing.
    const std::vector<Case> cases {
        { "text", { QStringLiteral("Topic") }, { Type::copyText } },
        { "textAndHttpsLink", { QStringLiteral("Topic"), QUrl(QStringLiteral("https://vimble.example/t/1")) },
            { Type::copyText, Type::copyLink, Type::openInBrowser } },
        { "httpLinkIsNotOpened", { QUrl(QStringLiteral("http://vimble.example")) }, { Type::copyLink } },
        { "fileLinkIsNotOpened", { QUrl(QStringLiteral("file:///etc/passwd")) }, { Type::copyLink } },
        { "image", { redSquare() }, { Type::copyImage } },
        { "nothingUsable", { QString(), QImage() }, {} },
    };
    for (const Case& shareCase : cases) {
        // Never presented, since only the offered types and their buttons are read.
        ActivityViewController dialog(shareCase.items, givenTexts(), application);
        EXPECT_EQ(dialog.activityTypes(), shareCase.offered) << shareCase.name;
        // The view is built before the buttons are looked up, and each offered type must have a
        // button.
        dialog.view();
        for (Type type : shareCase.offered)
            EXPECT_NE(dialog.button(type), nullptr) << shareCase.name;
    }
}

TEST_F(ShareTest, CopiesToTheClipboardAndCloses)
{
    // The two strings are joined by a newline and copied as they are, markup included; clicking
    // also dismisses the dialog, leaving nothing on the host screen.
    auto dialog = share({ QStringLiteral("First"), QStringLiteral("<b>Second</b>") });
    dialog->button(Type::copyText)->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("First\n<b>Second</b>"));
    EXPECT_EQ(hostScreen().presentedViewController(), nullptr);

    // A copied link must be on the clipboard both as a URL list and as plain text.
    share({ QUrl(QStringLiteral("https://vimble.example/t/1")) })->perform(Type::copyLink);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->urls(), QList<QUrl> { QUrl(QStringLiteral("https://vimble.example/t/1")) });
    EXPECT_EQ(data->text(), QStringLiteral("https://vimble.example/t/1"));

    share({ redSquare() })->perform(Type::copyImage);
    EXPECT_EQ(QGuiApplication::clipboard()->image().pixelColor(0, 0), QColor(Qt::red));
    // None of the copy activities hands an address to the open callback.
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ShareTest, OpensOnlyHttpsLinksInTheBrowser)
{
    // The file URL comes before the https one, so openInBrowser must skip it. The second dialog
    // holds only a custom-scheme URL, so openInBrowser is not offered there and performing it
    // opens nothing.
    share({ QUrl(QStringLiteral("file:///etc/passwd")), QUrl(QStringLiteral("https://vimble.example/t/1")) })
        ->perform(Type::openInBrowser);
    share({ QUrl(QStringLiteral("vimble://topic/1")) })->perform(Type::openInBrowser);
    scheduler.runUntilIdle();

    EXPECT_EQ(opened, QList<QUrl> { QUrl(QStringLiteral("https://vimble.example/t/1")) });
    // An activity the items do not allow leaves the dialog up.
    EXPECT_NE(hostScreen().presentedViewController(), nullptr);
}

TEST_F(ShareTest, SaysWhatItIsGiven)
{
    // Text, an image and an https URL together make all four activities appear. Labels named
    // activityPreview are skipped because they show the items, not the given texts. Labels are
    // gathered before buttons, so the title comes first and cancel last.
    auto dialog = share({ QStringLiteral("Topic"), redSquare(), QUrl(QStringLiteral("https://vimble.example/t/1")) });
    QWidget* view = dialog->view();
    QStringList shown;
    for (auto* label : view->findChildren<QLabel*>()) {
        if (label->objectName() != QStringLiteral("activityPreview"))
            shown.append(label->text());
    }
    for (auto* button : view->findChildren<QAbstractButton*>())
        shown.append(button->text());
    const ActivityViewController::Texts texts = givenTexts();
    EXPECT_EQ(shown, (QStringList { texts.title, texts.copyText, texts.copyLink, texts.copyImage, texts.openInBrowser,
                                    texts.cancel }));
}
