/*
 * Checks a group of small reusable views and helpers. The dashed separator builds its dash layer
 * on layout and rebuilds it only when its configuration or width changes. The section header shows
 * its title as plain text. KeyboardObserving gets keyboard notifications only while registered. A
 * row model hands out only cells of its own class. The stored-action button fires once per click
 * released inside it. The gradient view applies its colours on layout and picks its direction from
 * two mode flags. Pixel checks go through a render helper that leaves unpainted pixels
 * transparent.
 */
#include "Platform/Animation/ShapeLayer.h"
#include "Platform/Ui/KeyboardEvents.h"
#include "Platform/Ui/TableView.h"
#include "Platform/Ui/TableViewCell.h"
#include "Platform/Ui/WidgetRegistry.h"
#include "Presentation/Common/GradientView.h"
#include "Presentation/Common/KeyboardObserving.h"
#include "Presentation/Common/SectionHeaderView.h"
#include "Presentation/Common/SplitSeparatorView.h"
#include "Presentation/Common/StoredActionButton.h"
#include "Presentation/Common/TableViewCompatible.h"
#include "Presentation/Messages/MessageTableCell.h"
#include "Resources/R.h"
#include "support/UiTestEnvironment.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gmock/gmock.h>

using namespace vimble;

namespace {

class ReusableViewsTest : public vimble::testing::UiTest { };

// Renders only the view and its children into a transparent image, without the parent's
// background. Gaps in a drawing then read as alpha 0.
QImage rendered(QWidget& view)
{
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

// -- Separator -------------------------------------------------------------------------------

TEST_F(ReusableViewsTest, TheSeparatorDrawsGreyDashesOfFiveAPointThick)
{
    SplitSeparatorView separator(host.get());
    EXPECT_EQ(separator.dashedLayer(), nullptr) << "nothing before the first layout";
    EXPECT_EQ(separator.sizeHint().height(), 1);
    separator.resize(100, 1);
    separator.show();

    ASSERT_NE(separator.dashedLayer(), nullptr);
    const QImage image = rendered(separator);
    const QColor grey = *R::color::vimbleColors::separatorGray();
    // The dash pattern is 5 on and 5 off, repeating every 10 points. x = 93 falls 3 into a dash
    // and x = 98 falls 8 into the period, which is a gap.
    for (int x : { 1, 3, 11, 13, 93 })
        EXPECT_EQ(image.pixelColor(x, 0).rgb(), grey.rgb()) << x;
    for (int x : { 6, 8, 16, 18, 98 })
        EXPECT_EQ(image.pixelColor(x, 0).alpha(), 0) << x;
}

TEST_F(ReusableViewsTest, TheSeparatorRedrawsOnANewConfigurationOrWidthOnly)
{
    SplitSeparatorView separator(host.get());
    separator.resize(100, 1);
    separator.show();
    QPointer<ShapeLayer> first = separator.dashedLayer();

    // A height change alone keeps the same width, so the layer object must survive unchanged.
    separator.resize(100, 3);
    EXPECT_EQ(separator.dashedLayer(), first.data()) << "same width, same line";

    // A new configuration throws the old layer away and leaves exactly one sublayer, with the
    // pattern 2 on and 4 off.
    separator.setConfig({ Qt::red, 2, 4 });
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(ShapeLayer::sublayers(separator).size(), 1);
    EXPECT_EQ(separator.dashedLayer()->lineDashPattern(), (QList<qreal> { 2, 4 }));
    QPointer<ShapeLayer> second = separator.dashedLayer();

    // A new width rebuilds the layer again. With a period of 6, 156 is 26 times 6, so a dash
    // covers 156 and 157 and 155 is the end of a gap.
    separator.resize(160, 1);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(separator.dashedLayer()->path().boundingRect().width(), 160);
    const QImage image = rendered(separator);
    EXPECT_EQ(image.pixelColor(157, 0), QColor(Qt::red)) << "dash, gap of 4, dash: at 156 and 157";
    EXPECT_EQ(image.pixelColor(155, 0).alpha(), 0);
}

// -- Section header --------------------------------------------------------------------------

TEST_F(ReusableViewsTest, TheSectionHeaderShowsItsTitleAsPlainText)
{
    SectionHeaderView header;
    ASSERT_NE(header.titleLabel, nullptr);
    EXPECT_EQ(header.titleLabel->textFormat(), Qt::PlainText);

    // The markup must reach the label unchanged, because the label shows it as plain text rather
    // than bold.
    header.configure(QStringLiteral("<b>Notifications</b>"));
    EXPECT_EQ(header.titleLabel->text(), QStringLiteral("<b>Notifications</b>"));
    // An absent title clears the label to an empty string.
    header.configure(std::nullopt);
    EXPECT_EQ(header.titleLabel->text(), QString());
    EXPECT_EQ(header.intrinsicContentSize(), header.sizeHint());
}

// -- Keyboard ---------------------------------------------------------------------------------

TEST(KeyboardObserving, ReceivesTheKeyboardNotificationsOnlyWhileRegistered)
{
    struct Screen : KeyboardObserving {
        using KeyboardObserving::KeyboardObserving;
        void keyboardWillShow(const Notification&) override { events.push_back("show"); }
        void keyboardWillHide(const Notification&) override { events.push_back("hide"); }
        std::vector<std::string> events;
    };
    NotificationCenter center;
    auto screen = std::make_unique<Screen>(center);
    KeyboardEvents keyboard(center);

    // This arrives before registration and must be missed.
    keyboard.keyboardChanged(true, QRectF(0, 500, 400, 300));
    screen->registerForKeyboardEvents();
    // Registering twice still delivers each notification once, as the two-event expectation below
    // shows.
    screen->registerForKeyboardEvents();
    keyboard.keyboardChanged(false, {});
    keyboard.keyboardChanged(true, QRectF(0, 500, 400, 300));
    screen->unregisterFromKeyboardEvents();
    keyboard.keyboardChanged(false, {});
    EXPECT_THAT(screen->events, ::testing::ElementsAre("hide", "show"));

    // The screen is destroyed while still registered. The test then posts again and passes only if
    // nothing reaches the deleted observer.
    screen->registerForKeyboardEvents();
    screen.reset();
    keyboard.keyboardChanged(true, QRectF(0, 500, 400, 300));
}

// -- Row models ------------------------------------------------------------------------------

namespace {

class NoteCell : public TableViewCell {
    Q_OBJECT
};

class OtherCell : public TableViewCell {
    Q_OBJECT
};

// Declares a row model bound to NoteCell under the reuse identifier "NoteCell".
struct NoteRow : TableViewCompatible<NoteRow, NoteCell> {
    static QString reuseIdentifier() { return QStringLiteral("NoteCell"); }
};

} // namespace

TEST_F(ReusableViewsTest, ARowModelTakesOnlyCellsOfItsOwnClassFromTheTable)
{
    static_assert(std::is_same_v<NoteRow::C, NoteCell>);
    TableView table(host.get());
    // An identifier that is not registered gives null instead of a cell.
    EXPECT_EQ(NoteRow::cellForTableView(table, { 0, 0 }), nullptr) << "not registered";

    // The identifier is registered, but the factory makes a different class, so the row model must
    // refuse the cell.
    table.registerCell(QStringLiteral("NoteCell"), [] { return new OtherCell; });
    EXPECT_EQ(NoteRow::cellForTableView(table, { 0, 0 }), nullptr);

    // Registering the same identifier again replaces the factory, and now the cell matches the
    // model's class.
    table.registerCell(QStringLiteral("NoteCell"), [] { return new NoteCell; });
    NoteCell* cell = NoteRow::cellForTableView(table, { 0, 0 });
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), QStringLiteral("NoteCell"));
}

// -- Stored action -------------------------------------------------------------------------

TEST_F(ReusableViewsTest, AStoredActionButtonRunsItsActionOncePerClickInside)
{
    int taps = 0;
    StoredActionButton button([&taps] { ++taps; }, host.get());
    button.setGeometry(0, 0, 40, 40);
    button.show();

    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(taps, 2);

    // Press inside, then release outside the 40 by 40 button: no click, so the count stays at 2.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(taps, 2) << "released outside";
}

// -- Gradient --------------------------------------------------------------------------------

TEST_F(ReusableViewsTest, AGradientViewAtItsDefaultsRunsDownTheMiddleHalfFromBlackToWhite)
{
    GradientView view(host.get());
    // Colours are applied in the layout pass, so they are empty until the view is shown.
    EXPECT_TRUE(view.gradientLayer().colors().isEmpty()) << "nothing applied before a layout pass";
    view.resize(10, 200);
    view.show();

    EXPECT_EQ(view.gradientLayer().colors(), (QList<QColor> { Qt::black, Qt::white }));
    // With the default vertical mode the gradient runs from 0.25 to 0.75 of the height. For 200
    // points black holds up to 50, and white is reached at 0.25 + 0.99 × 0.5 = 0.745, which is
    // 149. That is why 49 reads 0, 100 is mid-grey and 150 reads 255.
    EXPECT_EQ(view.gradientLayer().locations(), (QList<qreal> { 0.0, 0.99 }));
    const QImage image = rendered(view);
    const auto grey = [&](int y) { return qGray(image.pixel(5, y)); };
    EXPECT_EQ(grey(20), 0);
    EXPECT_EQ(grey(49), 0);
    EXPECT_GT(grey(100), 100);
    EXPECT_LT(grey(100), 160);
    EXPECT_EQ(grey(150), 255) << "white from 0.745 of the height";
    EXPECT_EQ(grey(195), 255);
}

TEST_F(ReusableViewsTest, GradientModesPickTheDirection)
{
    struct Case {
        bool horizontal;
        bool diagonal;
        QPointF start;
        QPointF end;
    };
    // Each pair of mode flags maps to a start and end point in unit coordinates. Horizontal runs
    // left to right across the middle, horizontal diagonal runs from top right to bottom left,
    // vertical covers the middle half top to bottom, and vertical diagonal runs from top left to
    // bottom right.
    const Case cases[] = {
        { true, false, { 0, 0.5 }, { 1, 0.5 } },
        { true, true, { 1, 0 }, { 0, 1 } },
        { false, false, { 0.5, 0.25 }, { 0.5, 0.75 } },
        { false, true, { 0, 0 }, { 1, 1 } },
    };
    for (const Case& c : cases) {
        GradientView view;
        view.setHorizontalMode(c.horizontal);
        view.setDiagonalMode(c.diagonal);
        EXPECT_EQ(view.gradientLayer().startPoint(), c.start) << c.horizontal << c.diagonal;
        EXPECT_EQ(view.gradientLayer().endPoint(), c.end) << c.horizontal << c.diagonal;
    }
}

TEST_F(ReusableViewsTest, LayoutsSetTheGradientsColoursByName)
{
    const auto cell = R::nib::messageTableCell(nullptr);
    ASSERT_NE(cell, nullptr);
    auto* avatar = cell->findChild<GradientView*>(QStringLiteral("avatarContentView"));
    ASSERT_NE(avatar, nullptr);
    // The colour names are written as the resources spell them.
    EXPECT_EQ(avatar->startColor(), *R::color::vimbleColors::whiteGradientMiddleClear());
    EXPECT_EQ(avatar->endColor(), *R::color::vimbleColors::whiteGradieintClear());
    // The registry must be able to make the class by name, so layouts can create it.
    EXPECT_NE(WidgetRegistry::shared().create(QStringLiteral("GradientView"), host.get()), nullptr);
}

#include "ReusableViewsTest.moc"
