/*
 * Tests that Label measures and draws exactly as a QLabel in plain-text mode across a table of
 * texts and setups. It also tests where Label differs: markup shows as characters, links do not
 * open, the U+009C variant separator does not cut text, and long words can be broken. LabelPair
 * applies each change to a Label and to a reference QLabel alike. sizeDifferences and
 * imageDifference then compare size hints, heights at set widths and rendered pixels, and report
 * any difference as text. Further tests check that measurements follow changes of text and font,
 * kerning and fallback families. A child process on an offscreen platform with two screens of
 * different dpi checks that measurements follow the screen a label is on.
 */
#include "Platform/Ui/Label.h"
#include "support/ChildProcess.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>

using namespace vimble;
using vimble::test::ChildProcess;

namespace {

// name only labels failure messages; text is what both labels are given.
struct LabelText {
    const char* name;
    QString text;
};

const std::vector<LabelText>& labelTexts()
{
    // Built once on first use; the cases cover whitespace, breaking, right-to-left and mixed text,
    // clusters of several code points and markup that must be measured as plain characters.
    static const std::vector<LabelText> all {
        { "word", QStringLiteral("Hello") },
        { "sentence", QStringLiteral("The quick brown fox jumps over the lazy dog") },
        { "paragraph", QStringLiteral("Message 12 ") + QStringLiteral("lorem ipsum dolor ").repeated(14) },
        { "line feeds", QStringLiteral("First line\nsecond line\n\nafter an empty line") },
        { "returns and tabs", QStringLiteral("one\ttwo\r\nthree") },
        { "trailing spaces", QStringLiteral("ends with spaces    ") },
        { "only spaces", QStringLiteral("     ") },
        { "long word", QStringLiteral("https://example.com/a/very/long/path/that/never/breaks?query=value") },
        { "soft hyphens", QString::fromUtf8("Donau\u00ADdampf\u00ADschiff\u00ADfahrts\u00ADgesell\u00ADschaft") },
        { "no-break spaces", QString::fromUtf8("10\u00A0km and 20\u00A0kg and 30\u00A0min") },
        { "Arabic", QString::fromUtf8("مرحبا بالعالم هذا نص عربي طويل نسبيا للاختبار مع كلمات كثيرة") },
        { "mixed directions", QString::fromUtf8("Hello مرحبا world عالم again مرة") },
        { "emoji", QString::fromUtf8("Nice 👍🏽 family 👨‍👩‍👧 flag 🇩🇪 ok 😀😀😀") },
        { "combining marks", QString::fromUtf8("Cafe\u0301 nai\u0308ve a\u0323\u0302 Zalgo") },
        { "CJK", QString::fromUtf8("日本語のテキストは空白なしで折り返されます") },
        { "markup", QStringLiteral("<b>bold</b> &amp; <a href=\"https://example.com\">link</a>") },
    };
    return all;
}

/// How the screens set labels up, one way per case; applied alike to both labels compared.
struct LabelSetup {
    const char* name;
    std::function<void(QLabel&)> apply;
};

const std::vector<LabelSetup>& labelSetups()
{
    // Most setups turn on word wrap, since heightForWidth only depends on the width when text
    // wraps.
    static const std::vector<LabelSetup> all {
        { "wrapped", [](QLabel& label) { label.setWordWrap(true); } },
        { "unwrapped", [](QLabel&) {} },
        { "centred", [](QLabel& label) {
             label.setWordWrap(true);
             label.setAlignment(Qt::AlignCenter);
         } },
        { "right bottom with margin and indent", [](QLabel& label) {
             label.setWordWrap(true);
             label.setAlignment(Qt::AlignRight | Qt::AlignBottom);
             label.setMargin(3);
             label.setIndent(5);
         } },
        { "framed", [](QLabel& label) {
             label.setWordWrap(true);
             label.setFrameStyle(QFrame::Box | QFrame::Plain);
         } },
        { "minimum width", [](QLabel& label) {
             label.setWordWrap(true);
             label.setMinimumWidth(120);
         } },
        { "maximum width", [](QLabel& label) {
             label.setWordWrap(true);
             label.setMaximumWidth(150);
         } },
        { "contents margins", [](QLabel& label) {
             label.setWordWrap(true);
             label.setContentsMargins(4, 2, 6, 8);
         } },
        { "italic font with letter and word spacing", [](QLabel& label) {
             label.setWordWrap(true);
             QFont font = label.font();
             font.setItalic(true);
             font.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
             font.setWordSpacing(2.5);
             label.setFont(font);
         } },
        { "large bold font", [](QLabel& label) {
             label.setWordWrap(true);
             QFont font = label.font();
             font.setPixelSize(21);
             font.setBold(true);
             label.setFont(font);
         } },
    };
    return all;
}

// Sizes are compared as text such as "150x20", so a mismatch prints both values.
std::string sizeText(const QSize& size)
{
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// Widths at which heightForWidth is compared, from the degenerate 0 and 1 up to a width wide
// enough for most texts.
const std::vector<int> kMeasuredWidths { 0, 1, 40, 97, 150, 376, 1000 };

// Empty when the label measures as the reference does, else what differs.
std::string sizeDifferences(const QLabel& label, const QLabel& reference, const std::vector<int>& widths = kMeasuredWidths)
{
    std::string differences;
    const auto compare = [&](const std::string& what, const std::string& value, const std::string& expected) {
        if (value != expected)
            differences += what + " " + value + " where the reference says " + expected + "; ";
    };
    compare("size hint", sizeText(label.sizeHint()), sizeText(reference.sizeHint()));
    compare("minimum size hint", sizeText(label.minimumSizeHint()), sizeText(reference.minimumSizeHint()));
    for (const int width : widths) {
        compare("height at width " + std::to_string(width), std::to_string(label.heightForWidth(width)),
                std::to_string(reference.heightForWidth(width)));
    }
    return differences;
}

void expectSameLabelSizes(const QLabel& label, const QLabel& reference, const std::string& context)
{
    // Compared with an empty string, so the assertion message is the list of differences itself.
    EXPECT_EQ(sizeDifferences(label, reference), "") << context;
}

// Empty when the two images are alike, else what differs.
std::string imageDifference(const QImage& image, const QImage& expected)
{
    // The sizes are checked first, since comparing pixels needs both images to cover the same
    // coordinates.
    if (image.size() != expected.size())
        return "sizes differ";
    int differing = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            differing += image.pixel(x, y) != expected.pixel(x, y);
    }
    return differing == 0 ? std::string() : std::to_string(differing) + " pixels differ";
}

QImage renderedLabel(QLabel& label, const QSize& size)
{
    // Resized before rendering, since render() paints the widget at its current size.
    label.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Both labels are drawn over the same white, so only the labels' own painting can differ.
    image.fill(Qt::white);
    label.render(&image);
    return image;
}

// Both labels as QLabel users see them, to set up alike.
struct LabelPair {
    LabelPair()
    {
        // A QLabel starts in automatic text format and would render markup, so the reference is
        // set to plain text to match what Label is expected to do.
        reference.setTextFormat(Qt::PlainText);
    }
    void set(const std::function<void(QLabel&)>& change)
    {
        // The same change goes to both, Label first, so the two are always set up alike.
        change(label);
        change(reference);
    }
    std::string describe(const char* setup, const char* text) const { return std::string(setup) + " / " + text; }

    Label label;
    QLabel reference;
};

} // namespace

TEST(Label, MeasuresAsAPlainTextQLabel)
{
    // Ten setups by sixteen texts give 160 pairs, each compared on two size hints and seven
    // heights.
    for (const LabelSetup& setup : labelSetups()) {
        for (const LabelText& text : labelTexts()) {
            LabelPair pair;
            // The setup comes before the text, as on a screen that configures a label and then
            // fills it.
            pair.set(setup.apply);
            pair.set([&](QLabel& label) { label.setText(text.text); });
            expectSameLabelSizes(pair.label, pair.reference, pair.describe(setup.name, text.name));
        }
    }
}

TEST(Label, DrawsAsAPlainTextQLabel)
{
    // Three sizes per pair give 480 rendered comparisons; 63x40 is narrow enough to force most
    // texts to wrap or clip.
    const QSize sizes[] { { 150, 120 }, { 63, 40 }, { 320, 30 } };
    for (const LabelSetup& setup : labelSetups()) {
        for (const LabelText& text : labelTexts()) {
            for (const QSize& size : sizes) {
                LabelPair pair;
                pair.set(setup.apply);
                pair.set([&](QLabel& label) { label.setText(text.text); });
                EXPECT_EQ(imageDifference(renderedLabel(pair.label, size), renderedLabel(pair.reference, size)), "")
                    << pair.describe(setup.name, text.name) << " in " << size.width() << "x" << size.height();
            }
        }
    }
}

TEST(Label, DrawsInThePaletteItIsGivenAndGreysOutWhenDisabled)
{
    // A custom text colour, the disabled look and the highlight foreground role, each checked on
    // its own pair.
    const std::function<void(QLabel&)> looks[] {
        [](QLabel& label) {
            QPalette palette = label.palette();
            palette.setColor(QPalette::WindowText, QColor(0xE0, 0x20, 0x40));
            label.setPalette(palette);
        },
        [](QLabel& label) { label.setEnabled(false); },
        [](QLabel& label) { label.setForegroundRole(QPalette::Highlight); },
    };
    for (const auto& look : looks) {
        LabelPair pair;
        pair.set([](QLabel& label) {
            label.setWordWrap(true);
            label.setText(QStringLiteral("Coloured text that wraps over lines"));
        });
        pair.set(look);
        EXPECT_EQ(imageDifference(renderedLabel(pair.label, { 120, 60 }), renderedLabel(pair.reference, { 120, 60 })), "");
    }
}

TEST(Label, NewTextOrFontIsMeasuredAfresh)
{
    LabelPair pair;
    pair.set([](QLabel& label) { label.setWordWrap(true); });
    // Same lengths, different widths: a cache kept by length or by position would go stale.
    const QString steps[] { QStringLiteral("iiii iiii iiii iiii"), QStringLiteral("WWWW WWWW WWWW WWWW"),
                            QStringLiteral("lorem ipsum dolor ").repeated(9), QStringLiteral("iiii iiii iiii iiii") };
    for (const QString& text : steps) {
        pair.set([&](QLabel& label) { label.setText(text); });
        expectSameLabelSizes(pair.label, pair.reference, text.toStdString());
    }

    pair.set([](QLabel& label) {
        QFont font = label.font();
        font.setPixelSize(30);
        label.setFont(font);
    });
    expectSameLabelSizes(pair.label, pair.reference, "after a larger font");
    EXPECT_EQ(imageDifference(renderedLabel(pair.label, { 200, 90 }), renderedLabel(pair.reference, { 200, 90 })), "");

    // Numbers, clearing and a pixmap all go through the same measurement and must leave nothing of
    // the earlier text behind.
    pair.set([](QLabel& label) { label.setNum(42); });
    expectSameLabelSizes(pair.label, pair.reference, "a number");
    pair.set([](QLabel& label) { label.clear(); });
    expectSameLabelSizes(pair.label, pair.reference, "cleared");
    pair.set([](QLabel& label) {
        QPixmap pixmap(30, 20);
        pixmap.fill(Qt::blue);
        label.setPixmap(pixmap);
    });
    expectSameLabelSizes(pair.label, pair.reference, "a pixmap");
    EXPECT_EQ(imageDifference(renderedLabel(pair.label, { 40, 30 }), renderedLabel(pair.reference, { 40, 30 })), "");
    // Text set after a pixmap must be measured as text again.
    pair.set([](QLabel& label) { label.setText(QStringLiteral("text again after the picture")); });
    expectSameLabelSizes(pair.label, pair.reference, "text after a pixmap");
}

TEST(Label, ShowsMarkupAsTheCharactersItIsMadeOf)
{
    const QString markup = QStringLiteral("<b>Bold</b> and <a href=\"https://example.com\">a link</a> here");
    QLabel rich;
    rich.setTextFormat(Qt::RichText);
    rich.setText(markup);
    QLabel plain;
    plain.setTextFormat(Qt::PlainText);
    plain.setText(markup);
    // First shows that rich and plain renderings differ here, or the comparisons below would prove
    // nothing.
    ASSERT_NE(imageDifference(renderedLabel(rich, { 300, 40 }), renderedLabel(plain, { 300, 40 })), "") << "the markup must show if it is read";

    // Every way to ask for rich text: none, Label's own setter, the meta-object property, and
    // QLabel's setter reached through a QLabel reference, which is not virtual and so bypasses
    // Label's own.
    const std::function<void(Label&)> attempts[] {
        [](Label&) {},
        [](Label& label) { label.setTextFormat(Qt::RichText); },
        [](Label& label) { label.setProperty("textFormat", QVariant::fromValue(Qt::RichText)); },
        [](Label& label) { static_cast<QLabel&>(label).setTextFormat(Qt::AutoText); },
        [](Label& label) { static_cast<QLabel&>(label).setTextFormat(Qt::RichText); },
    };
    for (const auto& attempt : attempts) {
        Label label;
        label.setText(markup);
        attempt(label);
        EXPECT_EQ(label.sizeHint(), plain.sizeHint());
        EXPECT_EQ(imageDifference(renderedLabel(label, { 300, 40 }), renderedLabel(plain, { 300, 40 })), "");
    }
    Label label;
    label.setProperty("textFormat", QVariant::fromValue(Qt::RichText));
    // Even a write through the property system is expected to leave the format plain.
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
}

TEST(Label, LinksNeverOpenEvenWhenAQLabelPointerAsksForRichText)
{
    const QString link = QStringLiteral("<a href=\"https://example.com\">open this link</a>");
    // Returns how many times linkActivated fired for one click on the text, after hovering there
    // first.
    const auto clickOnTheText = [&](QLabel& label) {
        label.setTextFormat(Qt::RichText);
        label.setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        label.setText(link);
        label.resize(200, 30);
        label.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&label));
        QSignalSpy activated(&label, &QLabel::linkActivated);
        const QPoint onText(20, label.height() / 2);
        QTest::mouseMove(&label, onText);
        QTest::mouseClick(&label, Qt::LeftButton, {}, onText);
        return activated.count();
    };
    QLabel reference;
    // The plain QLabel must activate the link, showing the click lands on it.
    ASSERT_EQ(clickOnTheText(reference), 1) << "the click must land on the link if it is one";
    Label label;
    EXPECT_EQ(clickOnTheText(label), 0);
}

TEST(Label, SelectableTextStaysPlainAndMeasuresAsQLabel)
{
    LabelPair pair;
    pair.set([](QLabel& label) {
        label.setWordWrap(true);
        label.setTextInteractionFlags(Qt::TextSelectableByMouse);
        label.setText(QStringLiteral("<i>selectable</i> words that wrap around"));
    });
    // Markup in selectable text must still be measured and drawn as plain characters.
    expectSameLabelSizes(pair.label, pair.reference, "selectable");
    EXPECT_EQ(imageDifference(renderedLabel(pair.label, { 120, 60 }), renderedLabel(pair.reference, { 120, 60 })), "");
}

TEST(Label, ShowsTextAfterAVariantSeparatorThatQLabelWouldHide)
{
    // QLabel takes U+009C to start a shorter variant of the text and shows only the first that
    // fits; outside text with that character would lose its end.
    const QString text = QString::fromUtf8("Short\u009C and the rest of what was said");
    Label label(text);
    QLabel reference;
    reference.setTextFormat(Qt::PlainText);
    reference.setText(text);
    QLabel whole;
    whole.setText(QStringLiteral("Short and the rest of what was said"));
    // The reference shows less than half of the full text, which shows QLabel used only the part
    // before the separator.
    EXPECT_LT(reference.sizeHint().width(), whole.sizeHint().width() / 2);
    EXPECT_GE(label.sizeHint().width(), whole.sizeHint().width());
}

TEST(Label, BreaksAWordWiderThanItsLineWhereItReachesTheEdge)
{
    // A single 300-character word, with no space anywhere to break at.
    const QString token = QStringLiteral("abcdefghij").repeated(30);
    Label label;
    label.setWordWrap(true);
    label.setBreaksLongWords(true);
    label.setText(token);
    const QFontMetrics metrics(label.font());
    for (const int width : { 40, 97, 150, 376 }) {
        // The painter's own wrap-anywhere layout gives the height Label is expected to report at
        // each width.
        const QRect lines = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWrapAnywhere, token);
        ASSERT_LE(lines.width(), width);
        EXPECT_EQ(label.heightForWidth(width), lines.height()) << "at width " << width;
    }
    // Breaking anywhere means the word must not keep the label wider than three letters.
    EXPECT_LT(label.minimumSizeHint().width(), metrics.horizontalAdvance(QStringLiteral("abc"))) << "the word never holds the label wide";

    // Drawn as the painter draws text wrapped anywhere.
    class DrawnAnywhere : public QLabel {
    protected:
        // Paints with Qt::TextWrapAnywhere in the contents rect, as the reference for how Label is
        // expected to draw the broken word.
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(contentsRect(), int(alignment()) | Qt::TextWrapAnywhere, text());
        }
    } reference;
    reference.setText(token);
    // The height comes from Label at width 150, so both are rendered at the same size.
    const QSize size(150, label.heightForWidth(150));
    EXPECT_EQ(imageDifference(renderedLabel(label, size), renderedLabel(reference, size)), "");

    // Words that fit on their lines still break only between them, as in a QLabel.
    for (const QString& text : { QStringLiteral("The quick brown fox jumps over the lazy dog"),
                                 QStringLiteral("lorem ipsum dolor ").repeated(14) }) {
        LabelPair pair;
        pair.set([&](QLabel& same) {
            same.setWordWrap(true);
            same.setText(text);
        });
        // Only Label breaks long words; with no over-long word in these texts, its results must
        // still match the plain QLabel.
        pair.label.setBreaksLongWords(true);
        for (const int width : { 97, 150, 376, 1000 })
            EXPECT_EQ(pair.label.heightForWidth(width), pair.reference.heightForWidth(width)) << "at width " << width;
        EXPECT_EQ(imageDifference(renderedLabel(pair.label, { 150, 120 }), renderedLabel(pair.reference, { 150, 120 })), "");
    }
}

// MARK: - Labels of one text, each in a font of its own

namespace {

// Pairs that kerning pulls together, so that kerning changes the text's width.
const QString kKernedText = QStringLiteral("AVATAR To Wave, Your LT Yacht: Type VA WA YA Tr Ty P. F. ").repeated(4);

} // namespace

TEST(Label, LabelsOfOneTextMeasureTheirOwnFonts)
{
    // Each case gives two labels the same text and fonts that differ in one way only.
    const struct {
        const char* name;
        std::function<void(QFont&)> first;
        std::function<void(QFont&)> second;
    } cases[] = {
        { "kerning off after on", [](QFont& font) { font.setKerning(true); }, [](QFont& font) { font.setKerning(false); } },
        { "kerning on after off", [](QFont& font) { font.setKerning(false); }, [](QFont& font) { font.setKerning(true); } },
        // The first family is missing, so the fonts differ in their fallbacks only.
        { "another fallback family",
          [](QFont& font) { font.setFamilies({ QStringLiteral("No Such Family"), QStringLiteral("DejaVu Sans") }); },
          [](QFont& font) { font.setFamilies({ QStringLiteral("No Such Family"), QStringLiteral("DejaVu Serif") }); } },
    };
    for (const auto& c : cases) {
        // Each case is run unwrapped and wrapped, since the two measure through different paths.
        for (const bool wrap : { false, true }) {
            const std::string context = std::string(c.name) + (wrap ? " wrapped" : " unwrapped");
            const auto setUp = [&](LabelPair& pair, const std::function<void(QFont&)>& change) {
                pair.set([&](QLabel& label) {
                    QFont font = label.font();
                    change(font);
                    label.setFont(font);
                    label.setWordWrap(wrap);
                    label.setText(kKernedText);
                });
            };
            LabelPair first;
            setUp(first, c.first);
            LabelPair second;
            setUp(second, c.second);
            // At one width first: the second is asked just what the first was, which sizes kept by
            // text would answer from the first.
            EXPECT_EQ(sizeDifferences(first.label, first.reference, { 300 }), "") << context << ", the first";
            EXPECT_EQ(sizeDifferences(second.label, second.reference, { 300 }), "") << context << ", the second";
            // Then every measured width, for both.
            expectSameLabelSizes(first.label, first.reference, context + ", the first");
            expectSameLabelSizes(second.label, second.reference, context + ", the second");
            // Otherwise the case shows nothing.
            EXPECT_NE(sizeText(first.reference.sizeHint()) + std::to_string(first.reference.heightForWidth(376)),
                      sizeText(second.reference.sizeHint()) + std::to_string(second.reference.heightForWidth(376)))
                << context;
        }
    }
}

namespace {

// A screen of 96 dpi beside one of twice that, unscaled, as with a dense second monitor and
// high-dpi scaling off. The offscreen platform reads its screens from such a file.
const char kTwoScreens[] = R"({"screens": [
    {"name": "standard", "x": 0, "y": 0, "width": 1200, "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
    {"name": "dense", "x": 1200, "y": 0, "width": 2400, "height": 1600, "logicalDpi": 192, "logicalBaseDpi": 96, "dpr": 1}
]})";

// Returns null when no screen has the name, which the caller treats as a failed setup.
QScreen* screenNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

// Shows each label as its own top-level window, 20 pixels in from the screen's top-left corner;
// false if either window is never exposed.
bool showOn(LabelPair& pair, QScreen& screen)
{
    for (QLabel* label : { static_cast<QLabel*>(&pair.label), &pair.reference }) {
        label->setScreen(&screen);
        label->move(screen.geometry().topLeft() + QPoint(20, 20));
        label->show();
        if (!QTest::qWaitForWindowExposed(label))
            return false;
    }
    return true;
}

// A widget's font is made for the screen it is on when it is set, and again when its window
// moves to another.
void giveFont(LabelPair& pair)
{
    // An 11-point size is resolved in pixels from the screen's dpi, so the same font measures
    // differently on the two screens.
    pair.set([](QLabel& label) {
        QFont font = label.font();
        font.setPointSizeF(11);
        label.setFont(font);
    });
}

// Moves each label into the target screen and waits until Qt reports that screen as the label's;
// false if it never does.
bool moveTo(LabelPair& pair, QScreen& screen)
{
    for (QLabel* label : { static_cast<QLabel*>(&pair.label), &pair.reference }) {
        label->move(screen.geometry().topLeft() + QPoint(400, 20));
        if (!QTest::qWaitFor([&] { return label->screen() == &screen; }))
            return false;
    }
    return true;
}

// Prints what differs; the exit code is how many comparisons failed.
int measureOnTwoScreens(const QStringList&)
{
    QScreen* standard = screenNamed(QStringLiteral("standard"));
    QScreen* dense = screenNamed(QStringLiteral("dense"));
    // The dpi check confirms that the platform read the screens file and did not fall back to its
    // own screens.
    if (!standard || !dense || dense->logicalDotsPerInchY() != 192) {
        std::printf("the two screens are missing\n");
        return 100;
    }
    int failed = 0;
    const auto check = [&](const QLabel& label, const QLabel& reference, const char* context,
                           const std::vector<int>& widths = kMeasuredWidths) {
        const std::string differences = sizeDifferences(label, reference, widths);
        if (!differences.empty()) {
            std::printf("%s: %s\n", context, differences.c_str());
            ++failed;
        }
    };
    for (const bool wrap : { false, true }) {
        LabelPair onStandard;
        LabelPair onDense;
        for (LabelPair* pair : { &onStandard, &onDense }) {
            pair->set([&](QLabel& label) {
                label.setWordWrap(wrap);
                label.setText(kKernedText);
            });
        }
        if (!showOn(onStandard, *standard) || !showOn(onDense, *dense)) {
            std::printf("a window was never shown\n");
            return 100;
        }
        // Measured before they are painted, as a layout measures them: at one width first, so the
        // second is asked just what the first was, then at every width.
        giveFont(onStandard);
        giveFont(onDense);
        // At width 300 only first, then at all widths, mirroring the order a layout asks in.
        for (const std::vector<int>& widths : { std::vector<int> { 300 }, kMeasuredWidths }) {
            check(onStandard.label, onStandard.reference, wrap ? "wrapped, 96 dpi" : "unwrapped, 96 dpi", widths);
            check(onDense.label, onDense.reference, wrap ? "wrapped, 192 dpi" : "unwrapped, 192 dpi", widths);
        }
        // If both screens gave the same size hint, the dpi would make no difference and the test
        // would show nothing.
        if (onDense.reference.sizeHint() == onStandard.reference.sizeHint()) {
            std::printf("the screens measure alike\n");
            ++failed;
        }
        // Its font compares equal to what it was, but is made for the other screen.
        if (!moveTo(onStandard, *dense)) {
            std::printf("a window never moved\n");
            return 100;
        }
        check(onStandard.label, onStandard.reference, wrap ? "wrapped, moved to 192 dpi" : "unwrapped, moved to 192 dpi");
    }
    return failed;
}

// Registered during static initialisation under the name that the test below passes to
// ChildProcess::argumentsFor.
const bool twoScreensRegistered = ChildProcess::registerEntry("labels-on-two-screens", measureOnTwoScreens);

} // namespace

// Writes the two-screen file into a temporary folder and reruns this executable on the offscreen
// platform with that file and high-dpi scaling off. It waits up to 60 seconds for the child, whose
// exit code is the number of failed comparisons.
TEST(Label, LabelsOfOneTextOnScreensOfDifferentDpiMeasureTheirOwn)
{
    ASSERT_TRUE(twoScreensRegistered);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile screens(folder.filePath(QStringLiteral("screens.json")));
    ASSERT_TRUE(screens.open(QIODevice::WriteOnly));
    screens.write(kTwoScreens);
    screens.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screens.fileName());
    environment.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("0"));
    QProcess child;
    child.setProcessEnvironment(environment);
    // The child's errors go straight to this process's stderr, while its stdout is kept and shown
    // if the exit code is not zero.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), ChildProcess::argumentsFor("labels-on-two-screens", {}));
    ASSERT_TRUE(child.waitForFinished(60'000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
}
