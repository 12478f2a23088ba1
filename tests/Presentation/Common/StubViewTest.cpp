/*
 * Checks the placeholder shown when a screen has nothing to show or a request failed. The free
 * functions description, image and showRetryButton give each StubType its text, asset picture and
 * retry flag, and stubType maps a NetworkError onto one of three types. StubModel bundles these
 * for StubView. The view tests load StubView from its nib and check how configure turns a model
 * into label, picture and button visibility, and how the retry handler is kept or dropped. They
 * also check that showAbove, showInside, hideIn and hidePlaceholderView keep one stub per host and
 * reuse it rather than stacking a second.
 */
#include "Common/AppConstants.h"
#include "Common/NetworkError.h"
#include "Common/ViewExtensions.h"
#include "Platform/Foundation/BundleRegistry.h"
#include "Platform/Ui/AssetCatalog.h"
#include "Platform/Ui/ViewAlpha.h"
#include "Presentation/Common/StubView.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"
#include "support/UiTestEnvironment.h"

#include <QApplication>

using namespace vimble;
using namespace vimble::testing;

namespace {

// One row of the type table: the StubType, the localization key its text must match, and the asset
// its picture must come from.
struct StubCase {
    StubType type;
    const char* textKey;
    const char* asset; // none: an empty picture
};

// Loads the named asset from the app's own bundle, the source the stub pictures are expected to
// use; gives nullopt when that bundle isn't registered or no asset is named.
std::optional<QIcon> shippedImage(const char* asset)
{
    const auto bundle = BundleRegistry::shared().bundle(AppConstants::bundleIdentifier());
    return bundle && asset ? AssetCatalog::image(*bundle, QString::fromLatin1(asset)) : std::nullopt;
}

} // namespace

TEST(StubType, EveryTypeHasItsTextPictureAndRetryButton)
{
    const StubCase cases[] {
        { StubType::noContent, "vimbleErrorViewNoContent", nullptr },
        { StubType::noConnection, "vimbleErrorNoNetwork", "noConnection" },
        { StubType::somethingWasWrong, "vimbleErrorViewServerError", "serverError" },
        { StubType::noAllTopics, "vimbleTopicListEmptyListAll", "noAllTopics" },
        { StubType::noSubTopics, "vimbleTopicListEmptyListSubscribed", "noSubTopics" },
        { StubType::noAllMessages, "vimbleTopicEmptyList", "giveFive" },
        { StubType::noTopMessages, "vimbleTopicEmptyListTop", "noMessages.like" },
        { StubType::noMyMessages, "vimbleTopicEmptyListMy", "noMessages.comment" },
    };
    for (const StubCase& c : cases) {
        // Reads the expected text through the localization key, so the test follows the strings
        // file rather than copying its wording.
        const QString expectedText = stringValue(LocalizedStringKey(QString::fromLatin1(c.textKey)));
        // Without this check an empty expected text would match an empty description, and the case
        // would pass on nothing.
        EXPECT_FALSE(expectedText.isEmpty()) << c.textKey;
        EXPECT_EQ(description(c.type), expectedText) << c.textKey;
        const QIcon picture = image(c.type);
        if (c.asset) {
            ASSERT_TRUE(shippedImage(c.asset)) << c.asset;
            // Compares cache keys, so image() and AssetCatalog must hand out the same icon, not
            // two separate loads of the same file.
            EXPECT_EQ(picture.cacheKey(), shippedImage(c.asset)->cacheKey()) << c.asset;
        } else {
            // noContent has no asset, so its picture is an empty icon rather than a missing one.
            EXPECT_TRUE(picture.isNull());
        }
        EXPECT_TRUE(showRetryButton(c.type));
        // Two models built separately from the same type must compare equal, pictures included.
        EXPECT_EQ(StubModel(c.type, false), StubModel(c.type, false)) << "the same asset picture is equal";
    }
}

TEST(StubType, FailuresMapToNoConnectionServerTroubleOrNoContent)
{
    // Only the not-connected and generic server errors get their own stub; every other listed
    // error, including a custom error with no payload, falls back to noContent.
    const std::pair<NetworkError, StubType> cases[] {
        { NetworkError::notConnected(), StubType::noConnection },
        { NetworkError::somethingWasWrong(), StubType::somethingWasWrong },
        { NetworkError::noData(), StubType::noContent },
        { NetworkError::unauthorized(), StubType::noContent },
        { NetworkError::badResponseFormat(), StubType::noContent },
        { NetworkError::accountBlocked(), StubType::noContent },
        { NetworkError::customRequestError(nullptr), StubType::noContent },
    };
    for (const auto& [error, type] : cases)
        EXPECT_EQ(stubType(error), type) << error.description().toStdString();

    // A model built straight from an error takes the text of the type it maps to and offers retry.
    const StubModel fromError(NetworkError::noData());
    EXPECT_EQ(fromError.description, description(StubType::noContent));
    // The picture is present but empty: noContent's null icon is wrapped in the optional, not left
    // out.
    EXPECT_TRUE(fromError.image && fromError.image->isNull());
    EXPECT_TRUE(fromError.showRetryButton);
}

class StubViewTest : public UiTest {
protected:
    // Builds a StubView from its nib with no parent. It can only EXPECT, because gtest's ASSERT
    // macros need a void function, so each caller asserts on the result again before using it.
    std::unique_ptr<StubView> loaded()
    {
        auto stub = R::nib::stubView(nullptr);
        EXPECT_NE(stub, nullptr);
        return stub;
    }
};

TEST_F(StubViewTest, AModelShowsItsTextPictureAndRetryButton)
{
    auto stub = loaded();
    ASSERT_TRUE(stub);
    // The retry title comes from the nib, before any model is set.
    EXPECT_EQ(stub->retryButton()->text(), "Update");
    EXPECT_FALSE(stub->stubModel());
    // Shown first so the isVisible checks below report the children's own state; under a hidden
    // parent every one of them would read false.
    stub->show();

    // Each case gives a model and which of label, picture and retry button it should leave
    // visible: an empty text hides the label just as no text does, and no picture leaves the image
    // view empty.
    const struct {
        const char* name;
        StubModel model;
        bool labelShown;
        bool pictureShown;
        bool retryShown;
    } cases[] {
        { "typeWithoutRetry", StubModel(StubType::noConnection, false), true, true, false },
        { "emptyText", StubModel(QString(), std::nullopt, true), false, false, true },
        { "noText", StubModel(std::nullopt, image(StubType::somethingWasWrong), false), false, true, false },
    };
    for (const auto& c : cases) {
        stub->configure(c.model);
        EXPECT_EQ(stub->descriptionLabel()->isVisible(), c.labelShown) << c.name;
        // Whatever the model, the label stays in plain text, so a description is never read as
        // rich-text markup.
        EXPECT_EQ(stub->descriptionLabel()->textFormat(), Qt::PlainText) << c.name;
        EXPECT_EQ(stub->stubImageView()->image() != nullptr, c.pictureShown) << c.name;
        EXPECT_EQ(stub->retryButton()->isVisible(), c.retryShown) << c.name;
    }
    // After the no-text case the label holds no text left over from an earlier model.
    EXPECT_EQ(stub->descriptionLabel()->text(), QString());

    stub->setStubModel(std::nullopt);
    EXPECT_TRUE(stub->stubImageView()->image() != nullptr) << "no model leaves the view as it was";
}

TEST_F(StubViewTest, RetryRunsTheHandlerOncePerTapAndNothingWithoutOne)
{
    auto stub = loaded();
    ASSERT_TRUE(stub);
    // A tap before any handler is set must do nothing and not fail.
    stub->retryButton()->click();
    int retries = 0;
    stub->configure(StubModel(StubType::noContent, true), [&] { ++retries; });
    stub->retryButton()->click();
    stub->retryButton()->click();
    EXPECT_EQ(retries, 2);
    // Configuring again without a handler drops the earlier one, so the next tap leaves the count
    // at two.
    stub->configure(StubModel(StubType::noContent, true));
    stub->retryButton()->click();
    EXPECT_EQ(retries, 2);
}

TEST_F(StubViewTest, ShowGoesDirectlyAboveTheViewAndUpdatesOnlyADifferentModel)
{
    QWidget* list = new QWidget(host.get());
    QWidget* over = new QWidget(host.get());
    list->setGeometry(10, 20, 300, 200);
    int firstRetries = 0;
    StubView::showAbove(*list, StubModel(StubType::noAllTopics, false), [&] { ++firstRetries; });
    auto* stub = host->findChild<StubView*>();
    ASSERT_NE(stub, nullptr);
    const QObjectList order = host->children();
    // Child order is stacking order: the stub must sit right after the list, above it but below
    // the later sibling over, and cover exactly the list's frame.
    EXPECT_EQ(order.indexOf(stub), order.indexOf(list) + 1);
    EXPECT_LT(order.indexOf(stub), order.indexOf(over));
    EXPECT_EQ(stub->geometry(), list->geometry());
    EXPECT_EQ(ViewAlpha::alpha(*stub), 1.0);
    EXPECT_TRUE(stub->isVisible());

    // An equal model reuses the stub instead of adding a second one.
    StubView::showAbove(*list, StubModel(StubType::noAllTopics, false), [] { });
    EXPECT_EQ(host->findChildren<StubView*>().size(), 1);
    // A different model, here built from an error, updates the same stub in place.
    StubView::showAbove(*list, NetworkError::notConnected(), [] { });
    EXPECT_EQ(host->findChildren<StubView*>().size(), 1);
    EXPECT_EQ(stub->stubModel(), StubModel(NetworkError::notConnected()));
    // The handlers passed on the later calls are not installed; the tap still reaches the first
    // one.
    stub->retryButton()->click();
    EXPECT_EQ(firstRetries, 1) << "the first handler stays";

    StubView::hideIn(*list);
    EXPECT_TRUE(host->findChildren<StubView*>().isEmpty());
    // Hiding again when no stub is left must be harmless.
    StubView::hideIn(*list);
}

TEST_F(StubViewTest, AViewWithoutAParentShowsNothing)
{
    QWidget alone;
    // With no parent there is nowhere to put a sibling, so nothing is created and hideIn finds
    // nothing to remove.
    StubView::showAbove(alone, StubModel(StubType::noContent, true));
    EXPECT_TRUE(alone.findChildren<StubView*>().isEmpty());
    StubView::hideIn(alone);
}

TEST_F(StubViewTest, ShowInsideCoversTheHostLessTheInsetsOverItsOtherChildren)
{
    QWidget* list = new QWidget(host.get());
    list->setGeometry(0, 0, 300, 400);
    list->show();
    QWidget* row = new QWidget(list);
    row->setGeometry(0, 0, 300, 50);
    // A top inset of 44 on a 300×400 host gives the frame 0,44 300×356.
    StubView::showInside(*list, { 44, 0, 0, 0 }, StubModel(StubType::noAllMessages, false));
    auto* stub = list->findChild<StubView*>();
    ASSERT_NE(stub, nullptr);
    EXPECT_EQ(stub->parentWidget(), list);
    EXPECT_EQ(stub->geometry(), QRect(0, 44, 300, 356));
    EXPECT_EQ(list->children().last(), stub) << "above the rows";
    EXPECT_EQ(ViewAlpha::alpha(*stub), 1.0);

    // Growing the host to 500 high stretches the stub to 456, so it follows the host's size
    // instead of keeping a fixed frame.
    list->resize(300, 500);
    EXPECT_EQ(stub->geometry(), QRect(0, 44, 300, 456)) << "pinned to the host's edges";

    // A second call with another model and no insets updates the one stub rather than adding
    // another.
    StubView::showInside(*list, {}, StubModel(StubType::noMyMessages, false));
    EXPECT_EQ(list->findChildren<StubView*>().size(), 1);
    EXPECT_EQ(stub->stubModel(), StubModel(StubType::noMyMessages, false));

    hidePlaceholderView(*list);
    // The scheduler runs before the check, so the removal may be posted instead of done at once.
    scheduler.runUntilIdle();
    EXPECT_TRUE(list->findChildren<StubView*>().isEmpty());
}
