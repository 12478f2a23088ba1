#include "LayoutTestWidgets.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Ui/Label.h"
#include "Platform/Ui/LayoutLoader.h"
#include "Platform/Ui/Nib.h"
#include "Platform/Ui/WidgetRegistry.h"
#include "support/FixtureBundle.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

using namespace vimble;

namespace {

const QByteArray kDot = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24"><circle cx="12" cy="12" r="8" fill="#FF0000"/></svg>)";

QByteArray uiFile(const QByteArray& rootClass, const QByteArray& body, const QByteArray& customWidgets = {})
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><ui version="4.0"><class>Root</class><widget class=")" + rootClass
        + R"(" name="Root"><property name="geometry"><rect><x>0</x><y>0</y><width>200</width><height>80</height></rect></property>)"
        + body + "</widget><customwidgets>" + customWidgets + "</customwidgets></ui>";
}

QByteArray custom(const QByteArray& className, const QByteArray& extends)
{
    return "<customwidget><class>" + className + "</class><extends>" + extends + "</extends></customwidget>";
}

QByteArray child(const QByteArray& cls, const QByteArray& name, const QByteArray& properties = {})
{
    return R"(<widget class=")" + cls + R"(" name=")" + name + R"(">)" + properties + "</widget>";
}

QByteArray inVBox(const QByteArray& items)
{
    return R"(<layout class="QVBoxLayout" name="rootLayout">)" + items + "</layout>";
}

QByteArray item(const QByteArray& widget)
{
    return "<item>" + widget + "</item>";
}

QByteArray asset(const QByteArray& property, const QByteArray& value)
{
    return R"(<property name=")" + property + R"(" stdset="0"><string>)" + value + "</string></property>";
}

// Collects the warnings Qt prints while it is alive.
class WarningRecorder {
public:
    WarningRecorder() { previous_ = qInstallMessageHandler(&WarningRecorder::handle); }
    ~WarningRecorder() { qInstallMessageHandler(previous_); }
    static QStringList& messages()
    {
        static QStringList list;
        return list;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type != QtDebugMsg)
            messages().append(message);
    }
    QtMessageHandler previous_ = nullptr;
};

class LayoutLoaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WidgetRegistry::shared().add<OutletRootWidget>(QStringLiteral("OutletRootWidget"));
        WidgetRegistry::shared().add<ColorPropertyWidget>(QStringLiteral("ColorPropertyWidget"));
    }

    void SetUp() override
    {
        fixture.write(QStringLiteral("Assets/colors.json"),
                      R"({ "Palette/ink": "#112233", "Palette/glass": "#11223344" })");
        fixture.write(QStringLiteral("Assets/images/dot.svg"), kDot);
        assets = fixture.bundle();
    }

    FixtureBundle fixture;
    std::shared_ptr<const Bundle> assets;
};

} // namespace

TEST_F(LayoutLoaderTest, RegisteredClassesAreBuiltAndUnregisteredOnesStandInQuietlyAsWhatTheyExtend)
{
    const QByteArray ui = uiFile("OutletRootWidget",
                                 inVBox(item(child("FutureButton", "laterButton")) + item(child("QLabel", "titleLabel"))),
                                 custom("OutletRootWidget", "QWidget") + custom("FutureButton", "QPushButton"));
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
    EXPECT_EQ(LayoutLoader::loadLayout(QByteArray(), assets), nullptr);
    EXPECT_EQ(LayoutLoader::loadLayout("<ui version=\"4.0\"><widget", assets), nullptr);
}

TEST_F(LayoutLoaderTest, OutletsOfRootAndOwnerConnectByNameAndTypeBeforeTheRootAwakes)
{
    const QByteArray ui = uiFile("OutletRootWidget",
                                 inVBox(item(child("QLabel", "titleLabel")) + item(child("QLabel", "subtitleLabel"))),
                                 custom("OutletRootWidget", "QWidget"));
    OutletOwner owner;

    auto root = LayoutLoader::loadLayout(ui, assets, &owner);

    auto* cell = qobject_cast<OutletRootWidget*>(root.get());
    ASSERT_NE(cell, nullptr);
    auto* title = root->findChild<QLabel*>(QStringLiteral("titleLabel"));
    EXPECT_EQ(cell->titleLabel, title);
    EXPECT_EQ(cell->actionButton, nullptr);
    EXPECT_EQ(cell->titleConnectedWhenAwake, std::vector<bool> { true });
    EXPECT_EQ(owner.titleLabel, title);
    EXPECT_EQ(owner.subtitleLabel, nullptr);
    EXPECT_EQ(owner.missingView, nullptr);
}

TEST_F(LayoutLoaderTest, AssetPropertiesSetImagesAndColoursFromTheBundle)
{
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
    EXPECT_TRUE(root->autoFillBackground());
    EXPECT_EQ(root->palette().color(QPalette::Window), ink);
    auto* picture = root->findChild<QLabel*>(QStringLiteral("picture"));
    EXPECT_EQ(picture->pixmap().deviceIndependentSize().toSize(), QSize(16, 16));
    EXPECT_EQ(picture->palette().color(QPalette::WindowText), glass);
    EXPECT_FALSE(root->findChild<QPushButton*>(QStringLiteral("button"))->icon().isNull());
    auto* gradient = root->findChild<ColorPropertyWidget*>(QStringLiteral("gradient"));
    EXPECT_EQ(gradient->startColor, ink);
    // A widget's own property wins over the palette.
    EXPECT_EQ(gradient->backgroundColor, glass);
    EXPECT_FALSE(gradient->autoFillBackground());
    auto* action = root->findChild<QAction*>(QStringLiteral("create"));
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->icon().isNull());
    EXPECT_TRUE(root->findChild<QToolBar*>(QStringLiteral("toolbar"))->actions().contains(action));
}

TEST_F(LayoutLoaderTest, MissingAssetsLeaveTheWidgetAsDrawn)
{
    const QByteArray ui = uiFile("QWidget", asset("vimbleBackgroundColor", "Palette/missing")
                                                + inVBox(item(child("QPushButton", "button", asset("vimbleImage", "missing")))));

    auto root = LayoutLoader::loadLayout(ui, assets);

    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->autoFillBackground());
    EXPECT_TRUE(root->findChild<QPushButton*>(QStringLiteral("button"))->icon().isNull());
}

TEST_F(LayoutLoaderTest, NibReadsItsLayoutOnceAndMakesANewTreeEachTime)
{
    fixture.write(QStringLiteral("Layouts/Card.ui"), uiFile("QWidget", inVBox(item(child("QLabel", "titleLabel")))));
    const Nib nib(QStringLiteral("Card"), fixture.bundle());
    // Later changes on disk do not reach a nib that was already read.
    fixture.write(QStringLiteral("Layouts/Card.ui"), "broken");

    auto first = nib.instantiate();
    auto second = nib.instantiate();

    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first->findChild<QLabel*>(QStringLiteral("titleLabel")), nullptr);
}

TEST_F(LayoutLoaderTest, ANewNibReadsWhatTheFileHoldsNow)
{
    fixture.write(QStringLiteral("Layouts/Card.ui"), uiFile("QWidget", inVBox(item(child("QLabel", "titleLabel")))));
    ASSERT_NE(Nib(QStringLiteral("Card"), fixture.bundle()).instantiate(), nullptr);
    fixture.write(QStringLiteral("Layouts/Card.ui"),
                  uiFile("QWidget", inVBox(item(child("QPushButton", "actionButton")) + item(child("QLabel", "note")))));

    auto changed = Nib(QStringLiteral("Card"), fixture.bundle()).instantiate();
    ASSERT_NE(changed, nullptr);
    EXPECT_NE(changed->findChild<QPushButton*>(QStringLiteral("actionButton")), nullptr);
    EXPECT_EQ(changed->findChild<QLabel*>(QStringLiteral("titleLabel")), nullptr);
}

TEST_F(LayoutLoaderTest, NibOfAMissingLayoutIsEmptyAndMakesNothing)
{
    for (const QString& name : { QStringLiteral("Absent"), QString(), QStringLiteral("../Layouts/Card") }) {
        const Nib nib(name, fixture.bundle());
        EXPECT_TRUE(nib.isEmpty()) << name.toStdString();
        EXPECT_EQ(nib.instantiate(), nullptr) << name.toStdString();
    }
    EXPECT_TRUE(Nib(QStringLiteral("Card"), nullptr).isEmpty());
}

TEST_F(LayoutLoaderTest, AWidgetThatLoadsALayoutOfItsOwnKeepsItsContentToItself)
{
    // A registered class whose constructor loads another layout, as layout-backed views do.
    struct Nested : QWidget {
        explicit Nested(QWidget* parent)
            : QWidget(parent)
        {
            auto loaded = LayoutLoader::loadLayout(uiFile("OutletRootWidget", inVBox(item(child("QLabel", "titleLabel"))),
                                                          custom("OutletRootWidget", "QWidget")),
                                                   nullptr);
            inner = qobject_cast<OutletRootWidget*>(loaded.get());
            loaded.release()->setParent(this);
        }
        OutletRootWidget* inner = nullptr;
    };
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
    EXPECT_EQ(nested->inner->titleConnectedWhenAwake, std::vector<bool> { true });
    EXPECT_EQ(owner.titleLabel, nullptr);
}
