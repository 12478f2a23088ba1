/*
 * Exercises the view helpers: hex colour reading, button inset arithmetic, layer-backed corner
 * radius and border looks, placeholder removal, pinning one widget's geometry to another, image
 * orientation, keyboard sizes and table scrolling. Most tests build real widgets and show them
 * where geometry events must flow, then check geometry or rendered pixels, using `roundedEdgesOf`
 * for rounding. `PinningTest` holds a `ConsoleCapture` so that pins refused outside a hierarchy
 * can be checked by their log lines. `TableHelpersTest` uses a diffable data source with fixed
 * 50-pixel rows and a `FakeScheduler`, so deferred scrolls run only when the test drains it.
 */
#include "Common/ViewExtensions.h"
#include "Platform/Dispatch/FakeScheduler.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/ImageView.h"
#include "Platform/Ui/KeyboardEvents.h"
#include "Platform/Ui/TableViewCell.h"
#include "Platform/Ui/TableViewDiffableDataSource.h"
#include "Platform/Ui/ViewAlpha.h"
#include "Platform/Ui/ViewLayer.h"
#include "Platform/Ui/ViewPin.h"
#include "support/RoundedEdges.h"

#include <QVBoxLayout>
#include <QVariantMap>

using namespace vimble;

// Lives in the global namespace with `QRect`, so googletest finds it by argument-dependent lookup
// and failures print the four numbers.
void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << ", " << rect.height() << ")";
}

namespace vimble {
namespace {
// The interface kit's stub is recognised by its class name alone.
class StubView : public QWidget {
    Q_OBJECT
};
} // namespace
} // namespace vimble

namespace {

/// Collects the console lines printed while it lives.
class ConsoleCapture {
public:
    ConsoleCapture()
    {
        // The list is one static shared by every capture, so it is emptied here or lines from an
        // earlier capture would show up in this one.
        lines().clear();
        // Captureless, so it converts to the plain function pointer Qt expects; every message is
        // kept whatever its type, and the handler it replaces is saved for the destructor.
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& line) {
            lines().append(line);
        });
    }
    // Restores whatever handler was installed before, so nested captures unwind in order.
    ~ConsoleCapture() { qInstallMessageHandler(previous_); }
    // A function-local static because the installed handler cannot reach an instance; two live
    // captures would share and clear the same list.
    static QStringList& lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    QtMessageHandler previous_;
};

// MARK: - Colours

struct HexCase {
    std::optional<QString> hex;
    // Holds RGB only, without the alpha byte; alpha is checked separately against `alpha`.
    std::optional<QRgb> expected;  // none: no colour at all
    qreal alpha = 1.0;
};

// Names each parameter in googletest output, e.g. `"#123" alpha 1`.
void PrintTo(const HexCase& hexCase, std::ostream* out)
{
    if (hexCase.hex)
        *out << '"' << hexCase.hex->toStdString() << '"';
    else
        *out << "none";
    *out << " alpha " << hexCase.alpha;
}

class HexColorTest : public ::testing::TestWithParam<HexCase> { };

TEST_P(HexColorTest, ReadsSixDigitsOrGivesGrey)
{
    const HexCase& hexCase = GetParam();
    const std::optional<QColor> color = colorFromHex(hexCase.hex, hexCase.alpha);
    // An assert rather than an expect, so a missing colour stops before `expected` is
    // dereferenced.
    ASSERT_EQ(color.has_value(), hexCase.expected.has_value());
    if (!color)
        return;
    // `QColor::rgb()` always sets the alpha byte to 0xFF, so the expectation gets it too: 0x1A2B3C
    // becomes 0xFF1A2B3C.
    EXPECT_EQ(color->rgb(), *hexCase.expected | 0xFF000000) << hexCase.hex->toStdString();
    // Compared with a tolerance because QColor keeps alpha as an integer, so 0.5 does not come
    // back exactly.
    EXPECT_NEAR(color->alphaF(), hexCase.alpha, 1e-4);
}

// Expected whenever a string is given but not read as a colour; only a missing string gives no
// colour at all.
constexpr QRgb grey = 0x999999;

// Whitespace is trimmed, three or eight digits, a bare or doubled `#` and empty text fall back to
// grey, and the alpha is kept even for grey; the last row expects digits read up to the first
// non-digit, with a leading `0x` accepted, and no digits at all giving grey.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexColorTest,
    ::testing::Values(HexCase { std::nullopt, std::nullopt }, HexCase { "#1a2b3c", 0x1A2B3C },
                      HexCase { " 1A2B3C\n", 0x1A2B3C }, HexCase { "#123", grey }, HexCase { "", grey },
                      HexCase { "#", grey }, HexCase { "##1A2B3C", grey }, HexCase { "#1A2B3C4D", grey },
                      HexCase { "#1A2B3C", 0x1A2B3C, 0.5 }, HexCase { "nope", grey, 0.5 },
                      // Six characters as the eye counts them: e and a combining accent are one.
                      HexCase { QString::fromUtf8("1a2b3e\u0301"), 0x1A2B3E },
                      // Six characters that are not all digits read as far as the digits go.
                      HexCase { "12GG34", 0x12 }, HexCase { "0x1234", 0x1234 }, HexCase { "GGGGGG", grey }));

// MARK: - Button insets

TEST(ButtonInsets, EachCallReplacesWholeInsets)
{
    Button button;
    // Non-zero starting insets show that `addLeftPadding` overwrites them rather than adding to
    // them.
    button.setContentEdgeInsets({ 5, 5, 5, 5 });
    // Insets run top, left, bottom, right: the title moves 8 to the right and the content grows 8
    // on the right.
    addLeftPadding(button, 8);
    EXPECT_EQ(button.titleEdgeInsets(), (EdgeInsets { 0, 8, 0, -8 }));
    EXPECT_EQ(button.contentEdgeInsets(), (EdgeInsets { 0, 0, 0, 8 }));

    // The 8 is halved: content gains 4 on each side while the image moves 4 left and the title 4
    // right, putting 8 between them.
    setHorizontalMargins(button, 8);
    EXPECT_EQ(button.contentEdgeInsets(), (EdgeInsets { 0, 4, 0, 4 }));
    EXPECT_EQ(button.imageEdgeInsets(), (EdgeInsets { 0, -4, 0, 4 }));
    EXPECT_EQ(button.titleEdgeInsets(), (EdgeInsets { 0, 4, 0, -4 }));

    // The extra 6 goes on each side of the content: 4 from the spacing plus 6 gives 10.
    setHorizontalMargins(button, 8, 6);
    EXPECT_EQ(button.contentEdgeInsets(), (EdgeInsets { 0, 10, 0, 10 }));
}

TEST(ButtonInsets, MarginsSpreadImageAndTitleAndWidenTheButton)
{
    Button button;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    button.setImage(QIcon(pixmap));
    button.setIconSize(QSize(16, 16));
    button.setTitle("Filter");
    const QSize plain = button.sizeHint();
    // Extra width gives image and title room, so the gap measured next is not squeezed.
    button.resize(plain + QSize(100, 0));
    const int gap = button.titleRect().left() - button.imageRect().right();

    setHorizontalMargins(button, 8, 6);
    // Wider by the full 8 of spacing plus 6 on each side: 28 pixels.
    EXPECT_EQ(button.sizeHint().width(), plain.width() + 8 + 2 * 6);
    EXPECT_EQ(button.titleRect().left() - button.imageRect().right(), gap + 8);

    addLeftPadding(button, 3);
    // Only 3 wider than plain, so the earlier margins are gone, not added to.
    EXPECT_EQ(button.sizeHint().width(), plain.width() + 3);
}

// MARK: - Layer-backed looks

TEST(LayerLooks, RadiusClipsOnlyAboveZeroAndBorderColourIsNeverNone)
{
    QWidget view;
    // Before any setter: radius 0 and a transparent border colour.
    EXPECT_EQ(cornerRadius(view), 0);
    EXPECT_EQ(borderColor(view), QColor(Qt::transparent));

    setCornerRadius(view, 12);
    EXPECT_EQ(cornerRadius(view), 12);
    // Clipping turns on only while the radius is above zero and off again at zero.
    EXPECT_TRUE(ViewLayer::find(view)->masksToBounds());
    setCornerRadius(view, 0);
    EXPECT_FALSE(ViewLayer::find(view)->masksToBounds());

    setBorderWidth(view, 2);
    setBorderColor(view, QColor(Qt::red));
    EXPECT_EQ(borderWidth(view), 2);
    EXPECT_EQ(borderColor(view), QColor(Qt::red));
    // Clearing the colour reads back as transparent, not as no colour.
    setBorderColor(view, std::nullopt);
    EXPECT_EQ(borderColor(view), QColor(Qt::transparent));
}

TEST(LayerLooks, ARoundedViewCutsItsBackgroundAndChildrenWithSmoothEdgesThroughFades)
{
    QWidget parent;
    parent.resize(64, 64);
    // Owned by `parent` and deleted with it.
    QWidget& view = *new QWidget(&parent);
    view.setGeometry(8, 8, 48, 48);
    fillBackground(view, QColor(Qt::darkGreen));
    auto* child = new QWidget(&view);
    // The child covers the whole view, so the corners come out empty only if the child is cut as
    // well.
    child->setGeometry(view.rect());
    fillBackground(*child, QColor(Qt::darkBlue));
    setCornerRadius(view, 24);

    // Corners empty, centre covered, at least 12 half-covered pixels for an anti-aliased outline,
    // and no widget mask, which could only give hard edges.
    const auto expectRound = [&view](const char* when) {
        const vimble::test::RoundedEdges edges = vimble::test::roundedEdgesOf(view);
        EXPECT_TRUE(edges.cornersLeftOut) << when;
        EXPECT_TRUE(edges.middleCovered) << when;
        EXPECT_GE(edges.partlyCovered, 12) << when << ": the outline is smooth";
        EXPECT_TRUE(view.mask().isEmpty()) << when;
    };
    expectRound("still");
    // A fade to half and back must not leave the rounding broken.
    ViewAlpha::setAlpha(view, 0.5);
    EXPECT_EQ(ViewAlpha::alpha(view), 0.5);
    ViewAlpha::setAlpha(view, 1.0);
    expectRound("after a fade");

    setCornerRadius(view, 0);
    const vimble::test::RoundedEdges square = vimble::test::roundedEdgesOf(view);
    // At radius 0 nothing is cut and no pixel is half covered.
    EXPECT_FALSE(square.cornersLeftOut);
    EXPECT_EQ(square.partlyCovered, 0);
}

namespace {

/// Round views whose classes paint within the outline themselves, each showing dark green.
struct SelfRoundingView {
    const char* name;
    std::function<QWidget*(QWidget& parent)> make;
};

// Built once; each `make` returns a widget parented to the given parent, which owns it.
const std::vector<SelfRoundingView>& selfRoundingViews()
{
    static const std::vector<SelfRoundingView> all {
        { "plain view with a background", [](QWidget& parent) {
             auto* view = new QWidget(&parent);
             fillBackground(*view, QColor(Qt::darkGreen));
             return view;
         } },
        { "image view with a photo", [](QWidget& parent) {
             auto* view = new ImageView(&parent);
             // Not square and drawn with aspect fill, so the photo covers the whole 48 by 48 view.
             QImage photo(96, 64, QImage::Format_ARGB32_Premultiplied);
             photo.fill(QColor(Qt::darkGreen));
             view->setImage(std::make_shared<const QImage>(photo));
             view->setContentMode(ImageView::ContentMode::scaleAspectFill);
             return view;
         } },
        { "image view with a background and no photo", [](QWidget& parent) {
             auto* view = new ImageView(&parent);
             view->setBackgroundColor(QColor(Qt::darkGreen));
             return view;
         } },
        { "button with a background", [](QWidget& parent) {
             auto* view = new Button(&parent);
             view->setBackgroundColor(QColor(Qt::darkGreen));
             return view;
         } },
    };
    return all;
}

} // namespace

// A radius of 24 on a 48-pixel view makes it a full circle centred at (24, 24).
TEST(LayerLooks, AViewThatPaintsWithinItsOutlineIsRoundWithoutAPictureThroughFadesAndChildren)
{
    for (const SelfRoundingView& kind : selfRoundingViews()) {
        QWidget parent;
        parent.resize(64, 64);
        QWidget& view = *kind.make(parent);
        view.setGeometry(8, 8, 48, 48);
        setCornerRadius(view, 24);
        // Reads the alpha at the centre: 255 when opaque and about 128 at half alpha, since 0.5 of
        // 255 is 127.5, within the tolerance of 2.
        const auto expectRound = [&](const std::string& when, int middleAlpha) {
            const vimble::test::RoundedEdges edges = vimble::test::roundedEdgesOf(view);
            EXPECT_TRUE(edges.cornersLeftOut) << kind.name << ", " << when;
            EXPECT_GE(edges.partlyCovered, 12) << kind.name << ", " << when << ": the outline is smooth";
            EXPECT_NEAR(qAlpha(edges.picture.pixel(24, 24)), middleAlpha, 2) << kind.name << ", " << when;
        };
        // No graphics effect means the view is not redrawn through an offscreen picture.
        const auto expectDrawnAsItIs = [&](const std::string& when) {
            EXPECT_EQ(view.graphicsEffect(), nullptr) << kind.name << ", " << when << ": no picture on every paint";
        };
        expectRound("still", 255);
        expectDrawnAsItIs("still");
        ViewAlpha::setAlpha(view, 0.5);
        expectRound("half faded", 128);
        ViewAlpha::setAlpha(view, 1.0);
        // After the fade ends the effect must be gone again, not kept.
        expectDrawnAsItIs("after a fade");

        // A child well inside the outline changes nothing; one that reaches a corner is cut too.
        auto* badge = new QWidget(&view);
        fillBackground(*badge, QColor(Qt::darkGreen));
        // Its farthest corner, (16, 16), lies about 11 pixels from the centre, well inside the
        // radius of 24.
        badge->setGeometry(16, 16, 16, 16);
        expectRound("with a child in the middle", 255);
        expectDrawnAsItIs("with a child in the middle");
        // The corner at (0, 0) lies about 34 pixels from the centre, outside the circle, so the
        // child must be cut.
        badge->move(0, 0);
        expectRound("with a child in a corner", 255);
        ViewAlpha::setAlpha(view, 0.5);
        expectRound("with a child in a corner, half faded", 128);
        ViewAlpha::setAlpha(view, 1.0);
        // Once the child is hidden nothing reaches a corner, so the view goes back to being drawn
        // as it is.
        badge->hide();
        expectDrawnAsItIs("once the child is hidden");
        expectRound("once the child is hidden", 255);
    }
}

TEST(LayerLooks, TheCornersOfARoundViewShowWhatLiesBehindIt)
{
    // Whichever comes first, the background or the rounding, and however often the colour changes.
    const std::function<void(QWidget&)> setUps[] {
        [](QWidget& view) {
            fillBackground(view, QColor(Qt::darkGreen));
            setCornerRadius(view, 24);
        },
        [](QWidget& view) {
            setCornerRadius(view, 24);
            fillBackground(view, QColor(Qt::darkGreen));
        },
        [](QWidget& view) {
            setCornerRadius(view, 24);
            fillBackground(view, QColor(Qt::red));
            fillBackground(view, std::nullopt);
            fillBackground(view, QColor(Qt::darkGreen));
        },
    };
    // Prefilling with magenta makes any pixel the render skips show up as magenta instead of
    // white.
    const auto pictureOf = [](QWidget& parent) {
        // What was there before the parent was drawn; a view taken for opaque would leave it showing.
        QImage picture(parent.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::magenta);
        parent.render(&picture);
        return picture;
    };
    // Colour names such as `#ffffff` make failures readable.
    const auto colourAt = [](const QImage& picture, int x, int y) { return QColor(picture.pixel(x, y)).name().toStdString(); };
    for (const auto& setUp : setUps) {
        QWidget parent;
        parent.resize(64, 64);
        fillBackground(parent, QColor(Qt::white));
        QWidget& view = *new QWidget(&parent);
        view.setGeometry(8, 8, 48, 48);
        setUp(view);
        const QImage picture = pictureOf(parent);
        // (8, 8) is the view's top-left corner, outside the circle, so the parent's white must
        // show; (32, 32) is the view's centre.
        EXPECT_EQ(colourAt(picture, 8, 8), "#ffffff");
        EXPECT_EQ(colourAt(picture, 32, 32), QColor(Qt::darkGreen).name().toStdString());
    }

    // Filling switched on straight on the widget, past the layer, is square once at the most.
    QWidget parent;
    parent.resize(64, 64);
    fillBackground(parent, QColor(Qt::white));
    QWidget& view = *new QWidget(&parent);
    view.setGeometry(8, 8, 48, 48);
    setCornerRadius(view, 24);
    fillBackground(view, QColor(Qt::darkGreen));
    // Sets the widget's own fill directly, bypassing the helpers.
    view.setAutoFillBackground(true);
    // The first render may still come out square; only the second is checked.
    pictureOf(parent);
    EXPECT_EQ(colourAt(pictureOf(parent), 8, 8), "#ffffff");
}

TEST(LayerLooks, LayoutsSetThemByName)
{
    QWidget root;
    auto* child = new QWidget(&root);
    child->setProperty("cornerRadius", 8.0);
    child->setProperty("borderWidth", 1.5);
    child->setProperty("borderColor", QColor(Qt::blue));
    // Walks `root`'s children and turns their `cornerRadius`, `borderWidth` and `borderColor`
    // properties into layer looks.
    ViewLayer::adoptDynamicProperties(root);
    EXPECT_EQ(cornerRadius(*child), 8);
    EXPECT_EQ(borderWidth(*child), 1.5);
    EXPECT_EQ(borderColor(*child), QColor(Qt::blue));
    // `root` has none of those properties, so it gets no layer.
    EXPECT_EQ(ViewLayer::find(root), nullptr);
}

// MARK: - Hierarchy and pinning

TEST(Placeholder, OnlyTheBackmostDirectStubGoes)
{
    // Children in order: plain, stub, plain, stub, then a container holding a nested stub.
    QWidget table;
    new QWidget(&table);
    // Guarded pointers, so a stub deleted by the helper reads as null instead of dangling.
    QPointer<QWidget> back = new StubView;
    back->setParent(&table);
    new QWidget(&table);
    QPointer<QWidget> front = new StubView;
    front->setParent(&table);
    auto* container = new QWidget(&table);
    QPointer<QWidget> nested = new StubView;
    nested->setParent(container);

    // Each call removes only the backmost stub among direct children.
    hidePlaceholderView(table);
    EXPECT_FALSE(table.children().contains(back.data()));
    EXPECT_TRUE(table.children().contains(front.data()));
    hidePlaceholderView(table);
    EXPECT_FALSE(table.children().contains(front.data()));
    // A third call finds no direct stub; the nested one keeps its parent.
    hidePlaceholderView(table);
    EXPECT_EQ(nested->parent(), container);

    QWidget plain;
    new QWidget(&plain);
    hidePlaceholderView(plain);
    // With no stub, nothing is removed.
    EXPECT_EQ(plain.children().size(), 1);
}

class PinningTest : public ::testing::Test {
protected:
    // `a` and `b` share `container` inside `window`, while `c` sits in a second top-level window.
    void SetUp() override
    {
        window.resize(400, 300);
        container = new QWidget(&window);
        container->setGeometry(10, 10, 300, 200);
        a = new QWidget(container);
        a->setGeometry(1, 2, 3, 4);
        b = new QWidget(container);
        b->setGeometry(50, 40, 100, 80);
        c = new QWidget(&otherWindow);
        // Geometry events reach only widgets that show.
        window.show();
        otherWindow.show();
    }

    QWidget window;
    QWidget otherWindow;
    QWidget* container;
    QWidget* a;
    QWidget* b;
    QWidget* c;
    // Declared last, so it is destroyed first and the old handler is back before the widgets go.
    ConsoleCapture console;
};

TEST_F(PinningTest, HierarchyEndsAtTheWindow)
{
    EXPECT_EQ(&rootSuperView(*a), &window);
    EXPECT_EQ(&rootSuperView(window), &window);
    EXPECT_TRUE(isInTheSameHierarchy(*a, *b));
    EXPECT_TRUE(isInTheSameHierarchy(window, *b));
    // `c`'s root is `otherWindow`, so the roots differ.
    EXPECT_FALSE(isInTheSameHierarchy(*c, *b));
}

TEST_F(PinningTest, PinsFollowTheirTarget)
{
    pinToCorners(*a, *b, 10);
    // `b`'s rect (50, 40, 100, 80) pulled in by 10 on each side.
    EXPECT_EQ(a->geometry(), QRect(60, 50, 80, 60));
    b->setGeometry(0, 0, 50, 50);
    // Moving `b` moves `a` with it.
    EXPECT_EQ(a->geometry(), QRect(10, 10, 30, 30));

    pinToSuperviewEdges(*a, { 1, 2, 3, 4 });
    // Insets run top, left, bottom, right: x 2, y 1, width 300 minus 2 and 4, height 200 minus 1
    // and 3.
    EXPECT_EQ(a->geometry(), QRect(2, 1, 300 - 6, 200 - 4));
    container->resize(200, 100);
    EXPECT_EQ(a->geometry(), QRect(2, 1, 200 - 6, 100 - 4));
    b->setGeometry(5, 5, 5, 5);
    // A view keeps one pin at a time; the new one replaced the pin to `b`.
    EXPECT_EQ(a->geometry(), QRect(2, 1, 200 - 6, 100 - 4)) << "the old pin is gone";

    pintToScrollViewSuperView(*a, { 10, 5, 20, 5 });
    // Top 10 and height 100 minus 10 and 20; the side values of 5 leave x at 0 and the width at
    // the container's full 200.
    EXPECT_EQ(a->geometry(), QRect(0, 10, 200, 70));
    // Pins inside the hierarchy log nothing.
    EXPECT_TRUE(console.lines().isEmpty());
}

TEST_F(PinningTest, PinsOutsideTheHierarchyOnlyReport)
{
    QWidget orphan;
    orphan.setGeometry(1, 2, 3, 4);
    const QRect before = a->geometry();
    // Every call here names a view outside the hierarchy: `c` in the other window, or a parentless
    // orphan.
    pinToCorners(*a, *c, 10);
    pinToCorners(orphan, *b);
    pinToSuperviewEdges(orphan);
    pintToScrollViewSuperView(orphan);

    EXPECT_EQ(a->geometry(), before);
    EXPECT_EQ(orphan.geometry(), QRect(1, 2, 3, 4));
    EXPECT_EQ(ViewPin::find(*a), nullptr);
    // One identical line per refused pin, four in all.
    EXPECT_EQ(console.lines(), QStringList(4, "The view is not in the current view hierarchy"));
}

// MARK: - Images and the keyboard

TEST(UprightImage, TurnsByTheStoredOrientation)
{
    // Two pixels, red left and blue right, so each turn shows where the edges go.
    QImage stored(2, 1, QImage::Format_RGB32);
    stored.setPixel(0, 0, qRgb(255, 0, 0));
    stored.setPixel(1, 0, qRgb(0, 0, 255));
    const auto image = std::make_shared<const QImage>(stored);

    // No transformation returns the same shared image, not a copy.
    EXPECT_EQ(upOrientationImage(image, QImageIOHandler::TransformationNone), image);
    EXPECT_EQ(upOrientationImage(nullptr, QImageIOHandler::TransformationRotate90), nullptr);

    const auto turned = upOrientationImage(image, QImageIOHandler::TransformationRotate90);
    ASSERT_EQ(turned->size(), QSize(1, 2));
    EXPECT_EQ(turned->pixel(0, 0), qRgb(255, 0, 0)) << "a quarter turn clockwise puts the left edge on top";
    // A mirror swaps left and right, putting blue first.
    const auto mirrored = upOrientationImage(image, QImageIOHandler::TransformationMirror);
    EXPECT_EQ(mirrored->pixel(0, 0), qRgb(0, 0, 255));
}

TEST(KeyboardSize, ComesFromTheEndFrameOfTheUserInfo)
{
    // Every notification carries the show name; only its object varies.
    const auto named = [](std::any object) { return Notification { KeyboardEvents::willShowNotification(), std::move(object) }; };
    EXPECT_FALSE(keyboardSize(named({})));
    EXPECT_FALSE(keyboardSize(named(QVariantMap {})));
    // A value of the wrong type gives no size, just like a missing key or a missing map.
    EXPECT_FALSE(keyboardSize(named(QVariantMap { { KeyboardEvents::frameEndUserInfoKey(), "big" } })));
    EXPECT_EQ(keyboardSize(named(QVariantMap { { KeyboardEvents::frameEndUserInfoKey(), QRectF(0, 500, 390, 300) } })),
              QSizeF(390, 300));
}

TEST(KeyboardEvents, PostShowAndHideOnlyOnChange)
{
    NotificationCenter center;
    std::vector<std::pair<QString, std::optional<QSizeF>>> posted;
    auto record = [&posted](const Notification& notification) {
        posted.emplace_back(notification.name.rawValue, keyboardSize(notification));
    };
    Cancellable show = center.observe(KeyboardEvents::willShowNotification(), record);
    Cancellable hide = center.observe(KeyboardEvents::willHideNotification(), record);
    // Made after both observers are registered, so its posts reach them.
    KeyboardEvents events(center);

    events.keyboardChanged(true, QRectF(0, 400, 300, 200));
    // Already shown, so a new frame posts nothing.
    events.keyboardChanged(true, QRectF(0, 380, 300, 220));
    events.keyboardChanged(false, QRectF(0, 600, 300, 220));
    // The expectations count no post for this show with an empty frame.
    events.keyboardChanged(true, QRectF());

    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].first, KeyboardEvents::willShowNotification().rawValue);
    EXPECT_EQ(posted[0].second, QSizeF(300, 200));
    EXPECT_EQ(posted[1].first, KeyboardEvents::willHideNotification().rawValue);
}

// MARK: - Tables

class TableHelpersTest : public ::testing::Test {
protected:
    struct FixedHeights : TableViewDelegate {
        // Every row is 50 pixels, so offsets follow from row counts.
        int heightForRow(TableView&, const IndexPath&) override { return 50; }
    };

    void SetUp() override
    {
        table.resize(300, 400);
        table.setDelegate(&delegate);
        table.show();
    }

    // One section, 0, holding items 0 to rows minus 1, applied without animation.
    void fill(int rows)
    {
        DataSource::Snapshot snapshot;
        snapshot.appendSections({ 0 });
        QList<int> items;
        for (int item = 0; item < rows; ++item)
            items.append(item);
        snapshot.appendItems(items);
        dataSource.apply(snapshot, false);
    }

    using DataSource = TableViewDiffableDataSource<int, int>;
    // Declared before the table and data source, so it outlives both.
    FakeScheduler scheduler;
    FixedHeights delegate;
    TableView table;
    // Declared after `table`, which it takes at construction; a new cell for every row.
    DataSource dataSource { table, [](TableView&, const IndexPath&, const int&) { return new TableViewCell; } };
};

TEST_F(TableHelpersTest, ScrollToBottomWaitsForTheNextTurnAndNeedsOverflow)
{
    table.setContentInset({ 0, 0, 20, 0 });
    fill(10);
    scrollToBottom(table, false, scheduler);
    // Nothing moves until the scheduler runs.
    EXPECT_EQ(table.contentOffset(), QPoint(0, 0));
    scheduler.runUntilIdle();
    // Ten rows make 500 pixels, plus the bottom inset of 20, less the 400-pixel height: an offset
    // of 120.
    EXPECT_EQ(table.contentOffset(), QPoint(0, 500 + 20 - 400));

    fill(6);
    table.setContentOffset(QPoint(0, 0));
    scrollToBottom(table, false, scheduler);
    scheduler.runUntilIdle();
    // Six rows make 320 pixels with the inset, less than the height, so there is nothing to
    // scroll.
    EXPECT_EQ(table.contentOffset(), QPoint(0, 0));
}

TEST_F(TableHelpersTest, ScrollsOnlyToRowsThatExist)
{
    scrollToTop(table, true);
    // An empty table stays put.
    EXPECT_EQ(table.contentOffset(), QPoint(0, 0));

    fill(20);
    EXPECT_TRUE(hasRowAtIndexPath(table, { 0, 19 }));
    EXPECT_FALSE(hasRowAtIndexPath(table, { 0, 20 }));
    EXPECT_FALSE(hasRowAtIndexPath(table, { 1, 0 }));
    scrollToIndexPath(table, { 0, 20 });
    // A row past the end is ignored.
    EXPECT_EQ(table.contentOffset(), QPoint(0, 0));
    scrollToIndexPath(table, { 0, 15 }, false);
    // Row 15 ends at 16 times 50 is 800, so it is brought to the bottom edge at 800 minus 400.
    EXPECT_EQ(table.contentOffset(), QPoint(0, 16 * 50 - 400));
    scrollToTop(table, false);
    EXPECT_EQ(table.contentOffset(), QPoint(0, 0));
}

TEST_F(TableHelpersTest, AStubFloatsOverTheRowsUntilHidden)
{
    fill(20);
    auto* stub = new StubView;
    stub->setParent(&table);
    stub->show();
    pintToScrollViewSuperView(*stub, { 40, 0, 0, 0 });
    // Top inset 40: the stub covers the rest of the 300 by 400 table.
    EXPECT_EQ(stub->geometry(), QRect(0, 40, 300, 360));
    // The stub is hit-tested in front of the rows it covers.
    EXPECT_EQ(table.childAt(QPoint(150, 200)), stub) << "above the rows";
    EXPECT_NE(table.childAt(QPoint(150, 20)), stub);

    table.resize(200, 300);
    // The pin follows the table's new size: 300 less 40 in height.
    EXPECT_EQ(stub->geometry(), QRect(0, 40, 200, 260));
    hidePlaceholderView(table);
    EXPECT_NE(table.childAt(QPoint(100, 200)), stub);
}

TEST_F(TableHelpersTest, HeaderTakesItsFittingHeight)
{
    sizeHeaderToFit(table);
    // Without a header there is nothing to size.
    EXPECT_EQ(table.tableHeaderView(), nullptr);

    auto* header = new QWidget;
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 8, 0, 8);
    auto* content = new QWidget;
    content->setFixedHeight(120);
    layout->addWidget(content);
    // Starts at a wrong height so the sizing can be seen.
    header->resize(300, 10);
    table.setTableHeaderView(header);
    fill(3);

    sizeHeaderToFit(table);
    // 120 of content plus 8 above and 8 below.
    EXPECT_EQ(header->height(), 136);
    EXPECT_EQ(table.rectForRow({ 0, 0 }).top(), 136);
}

} // namespace

#include "ViewExtensionsTest.moc"
