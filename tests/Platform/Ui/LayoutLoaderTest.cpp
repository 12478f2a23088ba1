#include "LayoutTestWidgets.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Ui/Label.h"
#include "Platform/Ui/LayoutLoader.h"
#include "Platform/Ui/LayoutTemplate.h"
#include "Platform/Ui/Nib.h"
#include "Platform/Ui/WidgetRegistry.h"
#include "support/FixtureBundle.h"
#include "support/WidgetTreeDump.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QTranslator>

using namespace vimble;

namespace {

// SVG image of 24 by 24 units written as Assets/images/dot.svg and named "dot" in asset
// properties; the asset test expects a label's pixmap at its 16 by 16 minimum size rather than 24.
const QByteArray kDot = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24"><circle cx="12" cy="12" r="8" fill="#FF0000"/></svg>)";

// Concatenates a whole .ui document without escaping, so every argument must already be
// well-formed XML. The root widget is always named "Root" with a 200 by 80 geometry, and the form
// class "Root" is the translation context. body goes inside the root widget, customWidgets inside
// <customwidgets>, and afterWidgets after them, where connections go.
QByteArray uiFile(const QByteArray& rootClass, const QByteArray& body, const QByteArray& customWidgets = {},
                  const QByteArray& afterWidgets = {})
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><ui version="4.0"><class>Root</class><widget class=")" + rootClass
        + R"(" name="Root"><property name="geometry"><rect><x>0</x><y>0</y><width>200</width><height>80</height></rect></property>)"
        + body + "</widget><customwidgets>" + customWidgets + "</customwidgets>" + afterWidgets + "</ui>";
}

// Declares a custom class and what it extends; an unregistered class such as FutureButton is
// expected to come out as its extended class.
QByteArray custom(const QByteArray& className, const QByteArray& extends)
{
    return "<customwidget><class>" + className + "</class><extends>" + extends + "</extends></customwidget>";
}

// A <widget> element whose properties argument is raw XML placed inside it, so it can also hold
// layouts or addaction elements.
QByteArray child(const QByteArray& cls, const QByteArray& name, const QByteArray& properties = {})
{
    return R"(<widget class=")" + cls + R"(" name=")" + name + R"(">)" + properties + "</widget>";
}

// A QVBoxLayout named rootLayout, used as a widget's body so the layout belongs to that widget.
QByteArray inVBox(const QByteArray& items)
{
    return R"(<layout class="QVBoxLayout" name="rootLayout">)" + items + "</layout>";
}

QByteArray item(const QByteArray& widget)
{
    return "<item>" + widget + "</item>";
}

// A dynamic property (stdset="0") with a string value; the tests expect vimble-prefixed names to
// be looked up in the bundle, e.g. vimbleImage "dot" to the SVG and vimbleBackgroundColor
// "Palette/ink" to colors.json.
QByteArray asset(const QByteArray& property, const QByteArray& value)
{
    return R"(<property name=")" + property + R"(" stdset="0"><string>)" + value + "</string></property>";
}

// Collects the warnings Qt prints while it is alive.
class WarningRecorder {
public:
    // Installs handle as the process-wide handler and keeps the replaced one for the destructor,
    // so recorders must be destroyed in reverse order of creation.
    WarningRecorder() { previous_ = qInstallMessageHandler(&WarningRecorder::handle); }
    ~WarningRecorder() { qInstallMessageHandler(previous_); }
    // One static list shared by every recorder and never cleared by them; a test clears it after
    // creating its recorder.
    static QStringList& messages()
    {
        static QStringList list;
        return list;
    }

private:
    // Records everything but debug messages and does not forward them, so recorded messages are
    // not printed.
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type != QtDebugMsg)
            messages().append(message);
    }
    QtMessageHandler previous_ = nullptr;
};

class LayoutLoaderTest : public ::testing::Test {
protected:
    // The registry is shared and outlives each test, so registering once per suite is enough.
    static void SetUpTestSuite()
    {
        WidgetRegistry::shared().add<OutletRootWidget>(QStringLiteral("OutletRootWidget"));
        WidgetRegistry::shared().add<ColorPropertyWidget>(QStringLiteral("ColorPropertyWidget"));
    }

    // Palette/ink is opaque #112233; Palette/glass carries a fourth byte, which the asset test
    // reads as alpha 0x44. The bundle is taken after both files exist.
    void SetUp() override
    {
        fixture.write(QStringLiteral("Assets/colors.json"),
                      R"({ "Palette/ink": "#112233", "Palette/glass": "#11223344" })");
        fixture.write(QStringLiteral("Assets/images/dot.svg"), kDot);
        assets = fixture.bundle();
    }

    // Holds the files on disk; each test gets its own, so files written by one test are not seen
    // by another.
    FixtureBundle fixture;
    // Taken from fixture in SetUp; the disk test shows that loads through it see later writes to
    // the fixture.
    std::shared_ptr<const Bundle> assets;
};

} // namespace

TEST_F(LayoutLoaderTest, RegisteredClassesAreBuiltAndUnregisteredOnesStandInQuietlyAsWhatTheyExtend)
{
    const QByteArray ui = uiFile("OutletRootWidget",
                                 inVBox(item(child("FutureButton", "laterButton")) + item(child("QLabel", "titleLabel"))),
                                 custom("OutletRootWidget", "QWidget") + custom("FutureButton", "QPushButton"));
    // Cleared after installing, since the static list may still hold messages from earlier tests.
    WarningRecorder recorder;
    WarningRecorder::messages().clear();

    auto root = LayoutLoader::loadLayout(ui, assets);

    ASSERT_NE(qobject_cast<OutletRootWidget*>(root.get()), nullptr);
    EXPECT_EQ(root->objectName(), QStringLiteral("Root"));
    EXPECT_EQ(root->size(), QSize(200, 80));
    auto* later = root->findChild<QPushButton*>(QStringLiteral("laterButton"));
    ASSERT_NE(later, nullptr);
    EXPECT_STREQ(later->metaObject()->className(), "QPushButton");
    EXPECT_NE(root->findChild<Label*>(QStringLiteral("titleLabel")), nullptr) << "a QLabel of a layout is the library's label";
    EXPECT_TRUE(WarningRecorder::messages().isEmpty()) << WarningRecorder::messages().join(u'\n').toStdString();
}

TEST_F(LayoutLoaderTest, LabelsStayPlainTextWhateverFormatTheLayoutNames)
{
    const QByteArray ui = uiFile("QWidget", inVBox(item(child("QLabel", "titleLabel",
                                                                R"(<property name="textFormat"><enum>Qt::RichText</enum></property>)"
                                                                R"(<property name="text"><string>&lt;b&gt;bold&lt;/b&gt;</string></property>)"))));

    auto root = LayoutLoader::loadLayout(ui, assets);

    auto* label = root ? root->findChild<QLabel*>(QStringLiteral("titleLabel")) : nullptr;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), QStringLiteral("<b>bold</b>"));
}

TEST_F(LayoutLoaderTest, LayoutsThatDoNotParseGiveNothing)
{
    // Both empty input and truncated XML give null rather than a partial tree.
    EXPECT_EQ(LayoutLoader::loadLayout(QByteArray(), assets), nullptr);
    EXPECT_EQ(LayoutLoader::loadLayout("<ui version=\"4.0\"><widget", assets), nullptr);
}

TEST_F(LayoutLoaderTest, OutletsOfRootAndOwnerConnectByNameAndTypeBeforeTheRootAwakes)
{
    const QByteArray ui = uiFile("OutletRootWidget",
                                 inVBox(item(child("QLabel", "titleLabel")) + item(child("QLabel", "subtitleLabel"))),
                                 custom("OutletRootWidget", "QWidget"));
    // A second object whose outlets are filled from the same layout as the root's.
    OutletOwner owner;

    auto root = LayoutLoader::loadLayout(ui, assets, &owner);

    auto* cell = qobject_cast<OutletRootWidget*>(root.get());
    ASSERT_NE(cell, nullptr);
    auto* title = root->findChild<QLabel*>(QStringLiteral("titleLabel"));
    EXPECT_EQ(cell->titleLabel, title);
    // No widget named actionButton exists, so that outlet stays null.
    EXPECT_EQ(cell->actionButton, nullptr);
    // One awake call, and titleLabel was already connected when it came.
    EXPECT_EQ(cell->titleConnectedWhenAwake, std::vector<bool> { true });
    EXPECT_EQ(owner.titleLabel, title);
    // Expected to stay null even though a QLabel named subtitleLabel is in the layout.
    EXPECT_EQ(owner.subtitleLabel, nullptr);
    // A name with no matching widget leaves the outlet untouched.
    EXPECT_EQ(owner.missingView, nullptr);
}

TEST_F(LayoutLoaderTest, AssetPropertiesSetImagesAndColoursFromTheBundle)
{
    // Root takes a background colour; a label takes an image and a text colour; a button and an
    // action take an icon; a custom widget takes two colour properties.
    const QByteArray ui = uiFile(
        "QWidget",
        asset("vimbleBackgroundColor", "Palette/ink")
            + inVBox(item(child("QLabel", "picture",
                                asset("vimbleImage", "dot") + asset("vimbleTextColor", "Palette/glass")
                                    + R"(<property name="minimumSize"><size><width>16</width><height>16</height></size></property>)"))
                     + item(child("QPushButton", "button", asset("vimbleImage", "dot")))
                     + item(child("ColorPropertyWidget", "gradient",
                                  asset("vimbleStartColor", "Palette/ink") + asset("vimbleBackgroundColor", "Palette/glass")))
                     + item(child("QToolBar", "toolbar", R"(<addaction name="create"/>)")))
            + R"(<action name="create">)" + asset("vimbleImage", "dot") + "</action>",
        custom("ColorPropertyWidget", "QWidget"));

    auto root = LayoutLoader::loadLayout(ui, assets);

    ASSERT_NE(root, nullptr);
    const QColor ink(0x11, 0x22, 0x33);
    const QColor glass(0x11, 0x22, 0x33, 0x44);
    // A background colour turns on autoFillBackground and sets the Window role.
    EXPECT_TRUE(root->autoFillBackground());
    EXPECT_EQ(root->palette().color(QPalette::Window), ink);
    auto* picture = root->findChild<QLabel*>(QStringLiteral("picture"));
    EXPECT_EQ(picture->pixmap().deviceIndependentSize().toSize(), QSize(16, 16));
    // glass keeps its alpha in the WindowText role.
    EXPECT_EQ(picture->palette().color(QPalette::WindowText), glass);
    EXPECT_FALSE(root->findChild<QPushButton*>(QStringLiteral("button"))->icon().isNull());
    auto* gradient = root->findChild<ColorPropertyWidget*>(QStringLiteral("gradient"));
    EXPECT_EQ(gradient->startColor, ink);
    // A widget's own property wins over the palette.
    EXPECT_EQ(gradient->backgroundColor, glass);
    // Because the colour went to the widget's own property, background filling stays off.
    EXPECT_FALSE(gradient->autoFillBackground());
    auto* action = root->findChild<QAction*>(QStringLiteral("create"));
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->icon().isNull());
    // The action is declared after the toolbar that adds it and must still be attached.
    EXPECT_TRUE(root->findChild<QToolBar*>(QStringLiteral("toolbar"))->actions().contains(action));
}

TEST_F(LayoutLoaderTest, MissingAssetsLeaveTheWidgetAsDrawn)
{
    const QByteArray ui = uiFile("QWidget", asset("vimbleBackgroundColor", "Palette/missing")
                                                + inVBox(item(child("QPushButton", "button", asset("vimbleImage", "missing")))));

    auto root = LayoutLoader::loadLayout(ui, assets);

    ASSERT_NE(root, nullptr);
    // An unknown colour name leaves autoFillBackground off and the palette as it was.
    EXPECT_FALSE(root->autoFillBackground());
    // An unknown image name leaves the icon null; loading still succeeds.
    EXPECT_TRUE(root->findChild<QPushButton*>(QStringLiteral("button"))->icon().isNull());
}

TEST_F(LayoutLoaderTest, AssetsOfABundleOnDiskAreTakenAsTheyAreNow)
{
    const QByteArray ui = uiFile("QWidget", asset("vimbleBackgroundColor", "Palette/ink"));
    auto before = LayoutLoader::loadLayout(ui, assets);
    // Rewrites the colour table through the same bundle object that the first load used.
    fixture.write(QStringLiteral("Assets/colors.json"), R"({ "Palette/ink": "#445566" })");

    auto after = LayoutLoader::loadLayout(ui, assets);

    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(before->palette().color(QPalette::Window), QColor(0x11, 0x22, 0x33));
    // The second load sees #445566, so colours are read as the file is at load time, not kept from
    // the first load.
    EXPECT_EQ(after->palette().color(QPalette::Window), QColor(0x44, 0x55, 0x66));
}

TEST_F(LayoutLoaderTest, NibReadsItsLayoutOnceAndMakesANewTreeEachTime)
{
    fixture.write(QStringLiteral("Layouts/Card.ui"), uiFile("QWidget", inVBox(item(child("QLabel", "titleLabel")))));
    // The nib reads Layouts/Card.ui when it is constructed.
    const Nib nib(QStringLiteral("Card"), fixture.bundle());
    // Later changes on disk do not reach a nib that was already read.
    fixture.write(QStringLiteral("Layouts/Card.ui"), "broken");

    auto first = nib.instantiate();
    auto second = nib.instantiate();

    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each instantiate gives a separate tree from the same text read once.
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first->findChild<QLabel*>(QStringLiteral("titleLabel")), nullptr);
}

TEST_F(LayoutLoaderTest, ANewNibReadsWhatTheFileHoldsNow)
{
    fixture.write(QStringLiteral("Layouts/Card.ui"), uiFile("QWidget", inVBox(item(child("QLabel", "titleLabel")))));
    // A temporary nib proves the first content loads before the file is replaced.
    ASSERT_NE(Nib(QStringLiteral("Card"), fixture.bundle()).instantiate(), nullptr);
    fixture.write(QStringLiteral("Layouts/Card.ui"),
                  uiFile("QWidget", inVBox(item(child("QPushButton", "actionButton")) + item(child("QLabel", "note")))));

    // A fresh Nib reads the replaced file: the button is there and the old label is gone.
    auto changed = Nib(QStringLiteral("Card"), fixture.bundle()).instantiate();
    ASSERT_NE(changed, nullptr);
    EXPECT_NE(changed->findChild<QPushButton*>(QStringLiteral("actionButton")), nullptr);
    EXPECT_EQ(changed->findChild<QLabel*>(QStringLiteral("titleLabel")), nullptr);
}

TEST_F(LayoutLoaderTest, NibOfAMissingLayoutIsEmptyAndMakesNothing)
{
    // None of these names has a layout in this fixture, and each must give an empty nib.
    for (const QString& name : { QStringLiteral("Absent"), QString(), QStringLiteral("../Layouts/Card") }) {
        const Nib nib(name, fixture.bundle());
        EXPECT_TRUE(nib.isEmpty()) << name.toStdString();
        EXPECT_EQ(nib.instantiate(), nullptr) << name.toStdString();
    }
    // A null bundle also gives an empty nib.
    EXPECT_TRUE(Nib(QStringLiteral("Card"), nullptr).isEmpty());
}

TEST_F(LayoutLoaderTest, AWidgetThatLoadsALayoutOfItsOwnKeepsItsContentToItself)
{
    // A registered class whose constructor loads another layout, as layout-backed views do.
    struct Nested : QWidget {
        explicit Nested(QWidget* parent)
            : QWidget(parent)
        {
            // The inner load has no bundle and no owner; it finishes its own outlets and awake
            // before returning.
            auto loaded = LayoutLoader::loadLayout(uiFile("OutletRootWidget", inVBox(item(child("QLabel", "titleLabel"))),
                                                          custom("OutletRootWidget", "QWidget")),
                                                   nullptr);
            inner = qobject_cast<OutletRootWidget*>(loaded.get());
            // Ownership passes from the unique pointer to Qt's parent, so the Nested widget
            // deletes the inner tree.
            loaded.release()->setParent(this);
        }
        OutletRootWidget* inner = nullptr;
    };
    // Registered from the test body, so it stays in the shared registry for later tests.
    WidgetRegistry::shared().add(QStringLiteral("NestedLoaderWidget"), [](QWidget* parent) { return new Nested(parent); });
    OutletOwner owner;

    auto root = LayoutLoader::loadLayout(uiFile("QWidget", inVBox(item(child("NestedLoaderWidget", "nested"))),
                                                custom("NestedLoaderWidget", "QWidget")),
                                         assets, &owner);

    ASSERT_NE(root, nullptr);
    auto* nested = dynamic_cast<Nested*>(root->findChild<QWidget*>(QStringLiteral("nested")));
    ASSERT_NE(nested, nullptr);
    ASSERT_NE(nested->inner, nullptr);
    EXPECT_NE(nested->inner->titleLabel, nullptr);
    // The inner root awoke once, with its titleLabel already connected.
    EXPECT_EQ(nested->inner->titleConnectedWhenAwake, std::vector<bool> { true });
    // The outer owner gets nothing from the nested layout: its titleLabel belongs to the inner
    // load only.
    EXPECT_EQ(owner.titleLabel, nullptr);
}

// -- Templates ---------------------------------------------------------------------------------

namespace {

struct TemplateCase {
    // Also the generated test name and what PrintTo shows.
    const char* name;
    QByteArray ui;
    bool builtFromTemplate;  // else QUiLoader builds it
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const TemplateCase& c, std::ostream* os)
{
    *os << c.name;
}

// A standard property (no stdset attribute), unlike asset's dynamic ones.
QByteArray uiProperty(const QByteArray& name, const QByteArray& value)
{
    return R"(<property name=")" + name + R"(">)" + value + "</property>";
}

// A fixed vertical spacer of 10 by 20 named gap, placed in a grid cell by the first case.
const QByteArray kVerticalSpacer = R"(<spacer name="gap">)" + uiProperty("orientation", "<enum>Qt::Vertical</enum>")
    + uiProperty("sizeType", "<enum>QSizePolicy::Fixed</enum>")
    + uiProperty("sizeHint", "<size><width>10</width><height>20</height></size>") + "</spacer>";

// The first four cases and the last are expected to be built from the template; the others are
// expected to go to QUiLoader. Each case is checked against QUiLoader's tree either way.
const std::vector<TemplateCase> kTemplateCases {
    { "gridCellsSpansAlignmentsAndSpacers",
      uiFile("QWidget", R"(<layout class="QGridLayout" name="grid">)" + uiProperty("horizontalSpacing", "<number>3</number>")
                            + uiProperty("verticalSpacing", "<number>5</number>")
                            + R"(<item row="0" column="0" colspan="2" alignment="Qt::AlignLeft|Qt::AlignVCenter">)"
                            + child("QLabel", "title") + R"(</item><item row="1" column="1" rowspan="2">)"
                            + child("QPushButton", "go") + R"(</item><item row="1" column="0">)" + kVerticalSpacer
                            + "</item></layout>"),
      true },
    // A plain widget's layout has no margins but those it gives; any other widget's layout keeps
    // the style's.
    { "boxStretchesAndTheMarginsOfInnerLayouts",
      uiFile("QWidget",
             R"(<layout class="QHBoxLayout" name="row" stretch="1,0,2">)"
                 + item(R"(<widget class="QWidget" name="plain"><layout class="QVBoxLayout" name="plainLayout">)"
                        + uiProperty("topMargin", "<number>4</number>") + item(child("QLabel", "inner")) + "</layout></widget>")
                 + item(R"(<widget class="FutureFrame" name="framed"><layout class="QVBoxLayout" name="framedLayout">)"
                        + item(child("QLabel", "innerToo")) + "</layout></widget>")
                 + item(R"(<spacer name="push">)" + uiProperty("orientation", "<enum>Qt::Horizontal</enum>") + "</spacer>")
                 + "</layout>",
             custom("FutureFrame", "QFrame")),
      true },
    { "propertiesOfEveryKindTheTemplateReads",
      uiFile("QWidget",
             uiProperty("toolTip", R"(<string notr="true">tip</string>)") + asset("vimbleNote", "note")
                 + R"(<property name="cornerRadius" stdset="0"><double>2.5</double></property>)"
                 + R"(<property name="blank" stdset="0"><string>  </string></property>)"
                 + inVBox(item(child(
                     "QLabel", "label",
                     uiProperty("enabled", "<bool>false</bool>")
                         + uiProperty("sizePolicy", R"(<sizepolicy hsizetype="Expanding" vsizetype="Fixed"><horstretch>1</horstretch><verstretch>0</verstretch></sizepolicy>)")
                         + uiProperty("font", "<font><family>Sans</family><pointsize>13</pointsize><bold>true</bold><italic>true</italic></font>")
                         + uiProperty("alignment", "<set>Qt::AlignRight|Qt::AlignBottom</set>")
                         + uiProperty("frameShape", "<enum>QFrame::Box</enum>")
                         + uiProperty("maximumSize", "<size><width>100</width><height>30</height></size>")
                         + uiProperty("wordWrap", "<bool>true</bool>") + uiProperty("margin", "<number>3</number>")
                         + uiProperty("text", R"(<string comment="greeting">&lt; &gt; spaced &amp; text </string>)")
                         + uiProperty("geometry", "<rect><x>5</x><y>6</y><width>70</width><height>20</height></rect>"))))),
      true },
    { "actionsDeclaredAfterTheWidgetsThatAddThem",
      uiFile("QWidget",
             inVBox(item(child("QToolBar", "bar", R"(<addaction name="create"/><addaction name="remove"/>)")))
                 + R"(<action name="create">)" + uiProperty("text", "<string>Create</string>") + R"(</action><action name="remove"/>)"),
      true },
    { "connectionsAreQtLoaders",
      uiFile("QWidget", inVBox(item(child("QPushButton", "go"))), {},
             "<connections><connection><sender>go</sender><signal>clicked()</signal><receiver>Root</receiver>"
             "<slot>hide()</slot></connection></connections>"),
      false },
    { "containersAreQtLoadersEvenWhenFoundHalfwayThrough",
      uiFile("QWidget", inVBox(item(child("QLabel", "before")) + item(child("QTabWidget", "tabs")) + item(child("QLabel", "after")))),
      false },
    { "aLayoutForAWidgetWithALayoutOfItsOwnIsQtLoaders",
      uiFile("QWidget", inVBox(item(R"(<widget class="QFormHolder" name="holder"><layout class="QVBoxLayout" name="extra">)"
                                      + item(child("QLabel", "inside")) + "</layout></widget>")),
             custom("QFormHolder", "QWidget")),
      false },
    // On a property of flags: QUiLoader writes an unknown key as -1, which no plain enumeration holds.
    { "enumerationKeysTheClassDoesNotKnowAreQtLoaders",
      uiFile("QWidget", inVBox(item(child("QLabel", "label", uiProperty("alignment", "<enum>Qt::Bold</enum>"))))), false },
    { "valueKindsTheTemplateDoesNotReadAreQtLoaders",
      uiFile("QWidget", inVBox(item(child("QPushButton", "go", uiProperty("cursor", "<cursorShape>PointingHandCursor</cursorShape>"))))),
      false },
    // Their margins are none but those they give, and their widgets belong to the outer layout's widget.
    { "layoutsInsideLayouts",
      uiFile("QWidget",
             QByteArray(R"(<layout class="QGridLayout" name="grid">)")
                 + R"(<item row="0" column="1" alignment="Qt::AlignTop"><layout class="QHBoxLayout" name="inner">)"
                 + uiProperty("spacing", "<number>3</number>") + uiProperty("leftMargin", "<number>7</number>")
                 + item(child("QLabel", "deep"))
                 + item(R"(<layout class="QVBoxLayout" name="deeper">)" + item(child("QPushButton", "deepest")) + "</layout>")
                 + "</layout></item>" + R"(<item row="0" column="0">)" + child("QLabel", "beside") + "</item></layout>"),
      true },
};

class LayoutTemplates : public ::testing::TestWithParam<TemplateCase> {
protected:
    // QFormHolder's factory gives the widget a layout before the .ui content is applied, which the
    // aLayoutForAWidgetWithALayoutOfItsOwn case uses.
    static void SetUpTestSuite()
    {
        // Holds a layout of its own from the start, as some library widgets do.
        WidgetRegistry::shared().add(QStringLiteral("QFormHolder"), [](QWidget* parent) {
            auto* widget = new QWidget(parent);
            new QHBoxLayout(widget);
            return widget;
        });
    }
};

} // namespace

TEST_P(LayoutTemplates, BuildWhatQtLoaderBuilds)
{
    const TemplateCase& c = GetParam();
    // Parsed once and shared by the reference build and both rounds of the fastest build.
    const LayoutTemplate layout(c.ui);

    // The reference is built by QUiLoader with no bundle and no owner.
    auto reference = LayoutLoader::loadLayout(layout, nullptr, nullptr, LayoutLoader::Builder::qtLoader);
    // Twice: a layout left to QUiLoader halfway through the first build must come out whole both times.
    for (int round = 0; round < 2; ++round) {
        auto built = LayoutLoader::loadLayout(layout, nullptr, nullptr, LayoutLoader::Builder::fastest);

        ASSERT_NE(reference, nullptr);
        ASSERT_NE(built, nullptr);
        // Checked after building, so the answer must hold once a build has run, on both rounds.
        EXPECT_EQ(layout.isBuildable(), c.builtFromTemplate);
        // Empty when the dumps of the two trees match; otherwise the first difference is shown.
        const QString difference = firstDifference(dumpWidgetTree(*built), dumpWidgetTree(*reference));
        EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutTemplates, ::testing::ValuesIn(kTemplateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutTemplateTranslation, TextsGoThroughTheApplicationsTranslationsAsInQtLoader)
{
    // Knows one text of the layouts named "Root", told apart by its comment.
    struct OneText : QTranslator {
        // Reports itself non-empty so that Qt consults it.
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* source, const char* disambiguation, int) const override
        {
            // The context is the form class "Root" from uiFile, and the disambiguation is the
            // string's comment attribute.
            const bool known = QByteArray(context) == "Root" && QByteArray(source) == "Hello" && QByteArray(disambiguation) == "title";
            return known ? QStringLiteral("Hallo") : QString();
        }
    } translator;
    // Installed before both builds and removed after them, since it is a local that is destroyed
    // at the end of the test.
    QCoreApplication::installTranslator(&translator);
    const LayoutTemplate layout(uiFile(
        "QWidget", inVBox(item(child("QLabel", "title", uiProperty("text", R"(<string comment="title">Hello</string>)")))
                          + item(child("QLabel", "fixed", uiProperty("text", R"(<string notr="true">Hello</string>)"))))));

    auto built = LayoutLoader::loadLayout(layout, nullptr, nullptr, LayoutLoader::Builder::fastest);
    auto reference = LayoutLoader::loadLayout(layout, nullptr, nullptr, LayoutLoader::Builder::qtLoader);
    QCoreApplication::removeTranslator(&translator);

    ASSERT_NE(built, nullptr);
    ASSERT_NE(reference, nullptr);
    // Translatable strings must not make the template fall back to QUiLoader.
    EXPECT_TRUE(layout.isBuildable());
    EXPECT_EQ(built->findChild<QLabel*>(QStringLiteral("title"))->text(), QStringLiteral("Hallo"));
    // A notr string is never translated, even though its source text matches.
    EXPECT_EQ(built->findChild<QLabel*>(QStringLiteral("fixed"))->text(), QStringLiteral("Hello"));
    const QString difference = firstDifference(dumpWidgetTree(*built), dumpWidgetTree(*reference));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}
