/*
 * Checks every shipped .ui layout against a hand-kept catalogue and against the generated resource
 * check. layoutCases() feeds two parameterised tests: one builds each layout through its R::nib
 * factory and checks the exact root class and the class of each named outlet, the other scans the
 * layout file's vimble properties and requires exactly the catalogued images and colours.
 * Folder-wide tests require the Layouts folder to hold exactly the catalogued files, and the fast
 * builder to produce the same widget tree as QUiLoader. The second half uses AssetsWithout to
 * delete chosen assets from a copied bundle and checks which missing asset R_::nib::validate
 * reports first.
 */
#include "Platform/Foundation/Bundle.h"
#include "Platform/Ui/LayoutLoader.h"
#include "Platform/Ui/LayoutTemplate.h"
#include "Presentation/Common/StubView.h"
#include "Presentation/Messages/MessageTableCell.h"
#include "Presentation/Profile/ProfileITextInputTableCell.h"
#include "Presentation/Profile/ProfileTopicNotificationTableCell.h"
#include "Presentation/Topics/TopicTableCell.h"
#include "Presentation/TopicSettings/TopicEditTableCell.h"
#include "Presentation/TopicSettings/TopicSettingsTableCell.h"
#include "Resources/R.h"
#include "Resources/ResourceCheckable.h"
#include "support/FixtureBundle.h"
#include "support/WidgetTreeDump.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

#include <set>

using namespace vimble;

namespace {

// Qt resource root of the shipped bundle; layouts are read from its Layouts folder and assets from
// its Assets folder, as the paths built below show.
const QString kBundleRoot = QStringLiteral(":/vimble");

// A named child the layout must contain; it is found by objectName anywhere in the tree, and its
// class is checked with QObject::inherits, so a subclass passes.
struct Outlet {
    const char* name;
    const char* type; // the class the outlet's widget must be or inherit
};

// One catalogue entry. name is also the .ui file's base name and the generated test name;
// rootClass is compared exactly, unlike outlet types, so a root that only subclasses it fails.
struct LayoutCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> load;
    const char* rootClass;
    std::vector<Outlet> outlets;
    std::set<QString> images; // the assets the layout names, as the resource check tests them
    // Full colour keys carrying the VimbleColors/ prefix, as colors() builds them.
    std::set<QString> colors;
};

// Lets GoogleTest print a case by its name in test output instead of dumping the struct's bytes.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

// Prefixes each name with VimbleColors/, e.g. { "gray", "red" } gives { VimbleColors/gray,
// VimbleColors/red }; the set sorts the names and drops repeats, as namedAssets does when it
// collects.
std::set<QString> colors(std::initializer_list<const char*> names)
{
    std::set<QString> result;
    for (const char* name : names)
        result.insert(QStringLiteral("VimbleColors/") + QLatin1String(name));
    return result;
}

// Outlets of the message input area, shared by RepliesView and TopicDetailView through
// withInputArea.
const std::vector<Outlet> kInputArea {
    { "tableView", "QWidget" },          { "inputContainerStackView", "QWidget" }, { "inputTextView", "QPlainTextEdit" },
    { "sendButtonContainerStackView", "QWidget" }, { "sendMessageButton", "vimble::ShakeButton" }, { "editMessageView", "QWidget" },
    { "scrollToEditMessageButton", "QPushButton" },
};

// Takes the list by value and appends the shared input-area outlets after it, so the screen's own
// outlets are checked first.
std::vector<Outlet> withInputArea(std::vector<Outlet> outlets)
{
    outlets.insert(outlets.end(), kInputArea.begin(), kInputArea.end());
    return outlets;
}

// The catalogue is built once, on the first call, as a function-local static and kept for the
// whole run; entries are in ASCII order of name. An empty images or colors set means the layout
// names no asset of that kind, which the asset test enforces.
const std::vector<LayoutCase>& layoutCases()
{
    static const std::vector<LayoutCase> cases {
        { "AllTopicsNoContentView", [] { return R::nib::allTopicsNoContentView(nullptr); }, "QWidget", {},
          { "noTopics" }, colors({ "gray" }) },
        { "CreateTopicView", [] { return R::nib::createTopicView(nullptr); }, "QWidget",
          { { "addPhotoButton", "QPushButton" }, { "topicTitleTextView", "QPlainTextEdit" }, { "symbolsLabel", "QLabel" },
            { "availableSymbolsLabel", "QLabel" }, { "descriptionLabel", "QLabel" }, { "photoSuccessView", "QWidget" },
            { "photoSpinnerView", "QWidget" }, { "photoActivityIndicator", "vimble::SystemActivityIndicator" } },
          { "approve", "camera", "createTopicPhoto" },
          colors({ "backgorund.gray", "gray", "lightGray", "separator.gray", "white.gradient.middle.clear" }) },
        { "MessageTableCell", [] { return R::nib::messageTableCell(nullptr); }, "vimble::MessageTableCell",
          { { "containerView", "QWidget" }, { "messageView", "QWidget" }, { "avatarStackView", "QWidget" },
            { "actionsStackView", "QWidget" }, { "avatarContentView", "QWidget" }, { "authorInitialsLabel", "QLabel" },
            { "avatarImageView", "vimble::ImageView" }, { "authorNameLabel", "QLabel" }, { "starImageView", "vimble::ImageView" },
            { "messageTextView", "QLabel" }, { "dateLabel", "QLabel" }, { "likeButton", "QPushButton" },
            { "commentsButton", "QPushButton" } },
          { "comment.message", "like.empty", "star.approve" },
          colors({ "message.background.gray", "placeholder.gray", "white.gradieint.clear", "white.gradient.middle.clear" }) },
        { "ProfileITextInputTableCell", [] { return R::nib::profileITextInputTableCell(nullptr); },
          "vimble::ProfileITextInputTableCell",
          { { "textField", "vimble::TextField" }, { "descriptionLabel", "QLabel" }, { "clearTextButton", "QPushButton" } },
          { "crossGrayBackground" }, colors({ "backgorund.gray", "gray", "separator.gray" }) },
        { "ProfilePhotoTableHeaderView", [] { return R::nib::profilePhotoTableHeaderView(nullptr); }, "QWidget",
          { { "photoView", "QWidget" }, { "photoImageView", "vimble::ImageView" }, { "photoSuccessView", "QWidget" },
            { "photoSpinnerView", "QWidget" }, { "photoActivityIndicator", "vimble::SystemActivityIndicator" }, { "takePhotoButtom", "QPushButton" } },
          { "camera" }, colors({ "backgorund.gray", "blue" }) },
        { "ProfileTopicNotificationTableCell", [] { return R::nib::profileTopicNotificationTableCell(nullptr); },
          "vimble::ProfileTopicNotificationTableCell",
          { { "avatarContentView", "QWidget" }, { "authorInitialsLabel", "QLabel" }, { "avatarImageView", "vimble::ImageView" },
            { "topicNameLabel", "QLabel" }, { "topicNotificationSwitch", "vimble::Switch" }, { "topSeparatorView", "QWidget" },
            { "middleSeparatorView", "QWidget" }, { "bottomSeparatorView", "QWidget" } },
          {}, colors({ "separator.gray", "white.gradieint.clear", "white.gradient.middle.clear" }) },
        { "ProfileView", [] { return R::nib::profileView(nullptr); }, "QWidget", { { "tableView", "vimble::TableView" } }, {}, {} },
        { "RepliesNavigationView", [] { return R::nib::repliesNavigationView(nullptr); }, "QWidget",
          { { "contentView", "QWidget" }, { "backroundImageView", "vimble::ImageView" }, { "substrateView", "QWidget" } }, {}, {} },
        { "RepliesView", [] { return R::nib::repliesView(nullptr); }, "QWidget",
          withInputArea({ { "navigationImageView", "vimble::RepliesNavigationView" } }), { "cross", "send" },
          colors({ "backgorund.gray", "blue", "border.gray", "placeholder.gray", "separator.gray" }) },
        { "SectionHeaderView", [] { return R::nib::sectionHeaderView(nullptr); }, "QWidget", { { "titleLabel", "QLabel" } },
          {}, {} },
        { "StubView", [] { return R::nib::stubView(nullptr); }, "vimble::StubView",
          { { "stubImageView", "vimble::ImageView" }, { "descriptionLabel", "QLabel" }, { "retryButton", "QPushButton" },
            { "stackView", "QWidget" } },
          {}, {} },
        { "TopicDetailView", [] { return R::nib::topicDetailView(nullptr); }, "QWidget",
          withInputArea({ { "topicExpandedView", "vimble::TopicExpandedView" } }), { "cross", "send" },
          colors({ "backgorund.gray", "blue", "border.gray", "placeholder.gray", "separator.gray" }) },
        { "TopicEditTableCell", [] { return R::nib::topicEditTableCell(nullptr); }, "vimble::TopicEditTableCell",
          { { "avatarNameView", "QWidget" }, { "authorInitialsLabel", "QLabel" }, { "avatarImageView", "vimble::ImageView" },
            { "topicTitleTextView", "QPlainTextEdit" }, { "symbolsView", "QWidget" }, { "symbolsLabel", "QLabel" },
            { "availableSymbolsLabel", "QLabel" }, { "descriptionView", "QWidget" }, { "descriptionLabel", "QLabel" },
            { "photoSuccessView", "QWidget" }, { "photoSpinnerView", "QWidget" }, { "photoActivityIndicator", "vimble::SystemActivityIndicator" },
            { "takePhotoButton", "QPushButton" } },
          { "camera", "createTopicPhoto" },
          colors({ "backgorund.gray", "gray", "lightGray", "separator.gray", "white.gradieint.clear",
                   "white.gradient.middle.clear" }) },
        { "TopicExpandedView", [] { return R::nib::topicExpandedView(nullptr); }, "QWidget",
          { { "contentView", "QWidget" }, { "backroundImageView", "vimble::ImageView" }, { "substrateView", "QWidget" },
            { "descriptionStackView", "QWidget" }, { "authorNameLabel", "QLabel" }, { "createdAtLabel", "QLabel" },
            { "titleLabel", "QLabel" }, { "filtersStackView", "QWidget" } },
          {}, {} },
        { "TopicSettingsTableCell", [] { return R::nib::topicSettingsTableCell(nullptr); }, "vimble::TopicSettingsTableCell",
          { { "iconImageView", "vimble::ImageView" }, { "nameLabel", "QLabel" }, { "settingsSwitch", "vimble::Switch" },
            { "topSeparatorView", "QWidget" }, { "middleSeparatorView", "QWidget" }, { "bottomSeparatorView", "QWidget" } },
          { "bell" }, colors({ "separator.gray" }) },
        { "TopicSettingsView", [] { return R::nib::topicSettingsView(nullptr); }, "QWidget",
          { { "navigationTitleLabel", "QLabel" }, { "cancelButton", "QPushButton" }, { "doneButton", "vimble::ShakeButton" },
            { "subscribeButton", "vimble::ShakeButton" }, { "tableView", "vimble::TableView" } },
          {}, {} },
        { "TopicTableCell", [] { return R::nib::topicTableCell(nullptr); }, "vimble::TopicTableCell",
          { { "contentStackView", "QBoxLayout" }, { "topDescriptionStackView", "QBoxLayout" },
            { "bottomDescriptionStackView", "QBoxLayout" }, { "newTopicStackView", "QWidget" }, { "authorNameLabel", "QLabel" },
            { "createdAtLabel", "QLabel" }, { "photoImageView", "vimble::ImageView" }, { "titleLabel", "QLabel" },
            { "commentsImageView", "vimble::ImageView" }, { "countCommentsLabel", "QLabel" }, { "lastCommentDateLabel", "QLabel" },
            { "separatorView", "QWidget" }, { "moreButton", "QPushButton" } },
          { "bolt", "comments", "more" }, colors({ "gray", "red", "separator.gray" }) },
        { "TopicsView", [] { return R::nib::topicsView(nullptr); }, "QWidget",
          { { "newTopicToolbar", "vimble::Toolbar" }, { "newTopicBarButtonItem", "QAction" }, { "segmentControl", "vimble::SegmentedControl" },
            { "allTopicsTableView", "vimble::TableView" }, { "subTopicsTableView", "vimble::TableView" }, { "bottomAreaView", "QWidget" } },
          {}, {} },
    };
    return cases;
}

// Parameterised over LayoutCase; instantiated below with the whole catalogue.
class Layouts : public ::testing::TestWithParam<LayoutCase> { };

// The asset names a layout file gives its dynamic properties.
std::pair<std::set<QString>, std::set<QString>> namedAssets(const QString& path)
{
    // The file is walked as an XML stream, one token per readNext.
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&file);
    std::set<QString> images, colors;
    while (!xml.atEnd()) {
        xml.readNext();
        // Only <property> start elements matter; end tags, text and all other elements are
        // skipped.
        if (!xml.isStartElement() || xml.name() != u"property")
            continue;
        const QString property = xml.attributes().value(QLatin1String("name")).toString();
        // Standard Qt properties are ignored; only properties whose name attribute starts with
        // vimble name assets.
        if (!property.startsWith(u"vimble"))
            continue;
        // Moves to the property's first child element, which holds the value. For a vimbleImage
        // property whose child holds camera, camera goes into images; the text under any other
        // vimble property goes into colors.
        xml.readNextStartElement();
        // readElementText leaves the reader on the child's end tag, so the loop carries on from
        // there.
        const QString value = xml.readElementText();
        (property == u"vimbleImage" ? images : colors).insert(value);
    }
    return { images, colors };
}

} // namespace

TEST_P(Layouts, LoadWithTheirRootTypeAndOutlets)
{
    const LayoutCase& layout = GetParam();
    // The factory is given no parent, and the returned unique_ptr deletes the tree when the test
    // ends.
    std::unique_ptr<QWidget> root = layout.load();
    ASSERT_NE(root, nullptr);
    // Compares the exact class name, e.g. vimble::MessageTableCell, so a plain QWidget root with
    // the right children still fails where a cell class is expected.
    EXPECT_STREQ(root->metaObject()->className(), layout.rootClass);
    for (const Outlet& outlet : layout.outlets) {
        // findChild searches the whole subtree by objectName; asking for QObject rather than
        // QWidget lets the QBoxLayout and QAction outlets in the catalogue be found.
        QObject* object = root->findChild<QObject*>(QString::fromLatin1(outlet.name));
        // The ASSERT stops at the first missing outlet, so later outlets of that layout go
        // unchecked in that run.
        ASSERT_NE(object, nullptr) << outlet.name;
        // Accepts the named class or any subclass; on failure the message shows the actual class.
        EXPECT_TRUE(object->inherits(outlet.type)) << outlet.name << " is a " << object->metaObject()->className();
    }
}

TEST_P(Layouts, NameExactlyTheAssetsTheResourceCheckTests)
{
    const LayoutCase& layout = GetParam();
    // Reads the shipped file, e.g. :/vimble/Layouts/StubView.ui for the StubView entry.
    const auto [images, colors] = namedAssets(kBundleRoot + QStringLiteral("/Layouts/") + QLatin1String(layout.name) + QStringLiteral(".ui"));
    // Set equality, so a layout naming an extra asset fails just as one missing a catalogued asset
    // does.
    EXPECT_EQ(images, layout.images);
    EXPECT_EQ(colors, layout.colors);
}

// Each catalogue entry becomes a test named after LayoutCase::name, so names must be unique and
// made only of letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Shipped, Layouts, ::testing::ValuesIn(layoutCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutFiles, EveryShippedLayoutIsInTheCatalogue)
{
    // File names are built as they appear on disk: the name plus .ui.
    std::set<QString> catalogued;
    for (const LayoutCase& layout : layoutCases())
        catalogued.insert(QString::fromLatin1(layout.name) + QStringLiteral(".ui"));
    // Lists only plain files directly inside the Layouts folder.
    const QStringList files = QDir(kBundleRoot + QStringLiteral("/Layouts")).entryList(QDir::Files);
    // The check runs both ways: a shipped file missing from the catalogue fails, and so does a
    // catalogue entry with no file.
    EXPECT_EQ(std::set<QString>(files.begin(), files.end()), catalogued);
}

// Rows and screens are built from each layout's template; what they get is what QUiLoader makes
// of the same file, assets, outlets and all.
TEST(LayoutFiles, EveryShippedLayoutIsBuiltFromItsTemplateAsQtLoaderBuildsIt)
{
    // Takes the bundle of one generated nib accessor; every layout below is built against it.
    const std::shared_ptr<const Bundle> bundle = R::nib::topicsView->bundle();
    const QString folder = kBundleRoot + QStringLiteral("/Layouts");
    const QStringList files = QDir(folder).entryList(QDir::Files);
    // Keeps the loop from passing with nothing checked when the folder is absent or empty.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        QFile ui(folder + u'/' + file);
        ASSERT_TRUE(ui.open(QIODevice::ReadOnly)) << file.toStdString();
        // The same template goes to both builders, so any difference comes from the builder alone.
        const LayoutTemplate layout(ui.readAll());

        auto reference = LayoutLoader::loadLayout(layout, bundle, nullptr, LayoutLoader::Builder::qtLoader);
        auto built = LayoutLoader::loadLayout(layout, bundle, nullptr, LayoutLoader::Builder::fastest);

        ASSERT_NE(reference, nullptr) << file.toStdString();
        ASSERT_NE(built, nullptr) << file.toStdString();
        // Per the message, a template that is not buildable is left to QUiLoader rather than
        // handled by the fast builder.
        EXPECT_TRUE(layout.isBuildable()) << file.toStdString() << " is left to QUiLoader";
        // The test treats an empty result from firstDifference as matching dumps; anything else
        // describes the first mismatch and is printed after the file name.
        const QString difference = firstDifference(dumpWidgetTree(*built), dumpWidgetTree(*reference));
        EXPECT_TRUE(difference.isEmpty()) << file.toStdString() << ", " << difference.toStdString();
    }
}

// -- Resource check --------------------------------------------------------------------------

static_assert(ResourceCheckable<R_::nib::TopicTableCell_>);
// A single layout with assets and the whole nib group must both satisfy ResourceCheckable.
static_assert(ResourceCheckable<R_::nib>);
// StubView's catalogue entry lists no images or colours, and its generated type must not satisfy
// the concept.
static_assert(!ResourceCheckable<R_::nib::StubView_>);

namespace {

// A copy of the shipped assets without the named images and colours.
class AssetsWithout {
public:
    // Copies every file of Assets/images except <name>.svg for each named image, then writes
    // colors.json without the named top-level keys. Colour names must be full keys such as
    // VimbleColors/red; a name that isn't present is simply not removed.
    AssetsWithout(const std::vector<const char*>& images, const std::vector<const char*>& colors)
    {
        QStringList dropped;
        for (const char* image : images)
            dropped << QString::fromLatin1(image) + QStringLiteral(".svg");
        // Only plain files directly in the folder are copied, and only the .svg file of a name is
        // dropped, so a file of another format with the same base name would still be copied.
        const QString folder = kBundleRoot + QStringLiteral("/Assets/images");
        for (const QString& file : QDir(folder).entryList(QDir::Files)) {
            if (!dropped.contains(file))
                fixture_.copy(folder + u'/' + file, QStringLiteral("Assets/images/") + file);
        }
        QFile file(kBundleRoot + QStringLiteral("/Assets/colors.json"));
        file.open(QIODevice::ReadOnly);
        // The shipped colours file is parsed as a JSON object keyed by colour name, so single keys
        // can be removed before it is written into the copy.
        QJsonObject shipped = QJsonDocument::fromJson(file.readAll()).object();
        for (const char* color : colors)
            shipped.remove(QLatin1String(color));
        fixture_.write(QStringLiteral("Assets/colors.json"), QJsonDocument(shipped).toJson());
    }

    // Bundle over the fixture's copy, passed to validate in place of the shipped one.
    std::shared_ptr<const Bundle> bundle() const { return fixture_.bundle(); }

private:
    FixtureBundle fixture_;
};

// Expected description of a missing image, e.g. imageMessage("camera", "CreateTopicView") gives
// [VimbleResources] Image named 'camera' is used in nib 'CreateTopicView', but couldn't be loaded.
QString imageMessage(const char* image, const char* nib)
{
    return QStringLiteral("[VimbleResources] Image named '%1' is used in nib '%2', but couldn't be loaded.")
        .arg(QLatin1String(image), QLatin1String(nib));
}

// Same text for colours, where color is the full key with its VimbleColors/ prefix.
QString colorMessage(const char* color, const char* nib)
{
    return QStringLiteral("[VimbleResources] Color named '%1' is used in nib '%2', but couldn't be loaded.")
        .arg(QLatin1String(color), QLatin1String(nib));
}

// label names the generated test; message is the expected description, or nullopt when validation
// must pass.
struct CheckCase {
    const char* label;
    std::vector<const char*> missingImages;
    std::vector<const char*> missingColors;
    std::optional<QString> message;
};

// Prints a case by its label in test output.
void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.label;
}

class ResourceCheck : public ::testing::TestWithParam<CheckCase> { };

} // namespace

TEST(ResourceCheckShipped, PassesOnTheLibrarysBundle)
{
    // Called with no bundle argument, both the whole resource set and a single layout must report
    // nothing.
    EXPECT_EQ(R::validate(), std::nullopt);
    EXPECT_EQ(R_::nib::AllTopicsNoContentView_::validate(), std::nullopt);
}

TEST_P(ResourceCheck, ReportsTheFirstMissingAssetInCheckOrder)
{
    const CheckCase& c = GetParam();
    const AssetsWithout assets(c.missingImages, c.missingColors);
    // Validates the whole nib group against the copy; a single optional error comes back, so the
    // expected message names one asset even when several are missing.
    const auto error = R_::nib::validate(assets.bundle().get());
    EXPECT_EQ(error ? std::optional<QString>(error->description()) : std::nullopt, c.message);
}

// camera is named by CreateTopicView, ProfilePhotoTableHeaderView and TopicEditTableCell, and the
// report names CreateTopicView, the first of these in the catalogue. MessageTableCell names both
// star.approve and message.background.gray, and with both gone the image is reported, so a
// layout's images are checked before its colours. warning, giveFive and the two colours in the
// last case appear in no catalogue entry, so their absence goes unnoticed.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ResourceCheck,
    ::testing::Values(
        CheckCase { "nothingMissing", {}, {}, std::nullopt },
        CheckCase { "noTopicsIsTheVeryFirstTest", { "noTopics" }, {}, imageMessage("noTopics", "AllTopicsNoContentView") },
        CheckCase { "cameraIsReportedForTheFirstLayoutNamingIt", { "camera" }, {}, imageMessage("camera", "CreateTopicView") },
        CheckCase { "colourAfterThatLayoutsImages", {}, { "VimbleColors/separator.gray" },
                    colorMessage("VimbleColors/separator.gray", "CreateTopicView") },
        CheckCase { "imageBeforeColourOfTheSameLayout", { "star.approve" }, { "VimbleColors/message.background.gray" },
                    imageMessage("star.approve", "MessageTableCell") },
        CheckCase { "imageBeforeColourInTheLastLayout", { "more" }, { "VimbleColors/red" }, imageMessage("more", "TopicTableCell") },
        CheckCase { "assetsNoLayoutNamesAreNeverTested", { "warning", "giveFive" },
                    { "VimbleColors/gray.aplha", "VimbleColors/blue.gradient.dark" }, std::nullopt }),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ResourceCheckSingleLayout, TestsThatLayoutAlone)
{
    // TopicTableCell names bolt, comments and more but not camera, so it passes without camera,
    // while TopicEditTableCell names camera and reports it under its own name.
    const AssetsWithout withoutCamera({ "camera" }, {});
    EXPECT_EQ(R_::nib::TopicTableCell_::validate(withoutCamera.bundle().get()), std::nullopt);
    EXPECT_EQ(R_::nib::TopicEditTableCell_::validate(withoutCamera.bundle().get())->description(),
              imageMessage("camera", "TopicEditTableCell"));

    // TopicSettingsTableCell's image bell is still present, so its only colour, separator.gray, is
    // the asset reported.
    const AssetsWithout withoutSeparator({}, { "VimbleColors/separator.gray" });
    EXPECT_EQ(R_::nib::TopicSettingsTableCell_::validate(withoutSeparator.bundle().get())->description(),
              colorMessage("VimbleColors/separator.gray", "TopicSettingsTableCell"));
}
