#include "Platform/Ui/Label.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace vimble;

namespace {

struct LabelText {
    const char* name;
    QString text;
};

const std::vector<LabelText>& labelTexts()
{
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

void expectSameLabelSizes(const QLabel& label, const QLabel& reference, const std::string& context)
{
    EXPECT_EQ(label.sizeHint(), reference.sizeHint()) << context;
    EXPECT_EQ(label.minimumSizeHint(), reference.minimumSizeHint()) << context;
    for (const int width : { 0, 1, 40, 97, 150, 376, 1000 })
        EXPECT_EQ(label.heightForWidth(width), reference.heightForWidth(width)) << context << " at width " << width;
}

// Empty when the two images are alike, else what differs.
std::string imageDifference(const QImage& image, const QImage& expected)
{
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
    label.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    label.render(&image);
    return image;
}

// Both labels as QLabel users see them, to set up alike.
struct LabelPair {
    LabelPair()
    {
        reference.setTextFormat(Qt::PlainText);
    }
    void set(const std::function<void(QLabel&)>& change)
    {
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
    for (const LabelSetup& setup : labelSetups()) {
        for (const LabelText& text : labelTexts()) {
            LabelPair pair;
            pair.set(setup.apply);
            pair.set([&](QLabel& label) { label.setText(text.text); });
            expectSameLabelSizes(pair.label, pair.reference, pair.describe(setup.name, text.name));
        }
    }
}

TEST(Label, DrawsAsAPlainTextQLabel)
{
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
    ASSERT_NE(imageDifference(renderedLabel(rich, { 300, 40 }), renderedLabel(plain, { 300, 40 })), "") << "the markup must show if it is read";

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
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
}

TEST(Label, LinksNeverOpenEvenWhenAQLabelPointerAsksForRichText)
{
    const QString link = QStringLiteral("<a href=\"https://example.com\">open this link</a>");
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
    EXPECT_LT(reference.sizeHint().width(), whole.sizeHint().width() / 2);
    EXPECT_GE(label.sizeHint().width(), whole.sizeHint().width());
}

TEST(Label, BreaksAWordWiderThanItsLineWhereItReachesTheEdge)
{
    const QString token = QStringLiteral("abcdefghij").repeated(30);
    Label label;
    label.setWordWrap(true);
    label.setBreaksLongWords(true);
    label.setText(token);
    const QFontMetrics metrics(label.font());
    for (const int width : { 40, 97, 150, 376 }) {
        const QRect lines = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWrapAnywhere, token);
        ASSERT_LE(lines.width(), width);
        EXPECT_EQ(label.heightForWidth(width), lines.height()) << "at width " << width;
    }
    EXPECT_LT(label.minimumSizeHint().width(), metrics.horizontalAdvance(QStringLiteral("abc"))) << "the word never holds the label wide";

    // Drawn as the painter draws text wrapped anywhere.
    class DrawnAnywhere : public QLabel {
    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(contentsRect(), int(alignment()) | Qt::TextWrapAnywhere, text());
        }
    } reference;
    reference.setText(token);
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
        pair.label.setBreaksLongWords(true);
        for (const int width : { 97, 150, 376, 1000 })
            EXPECT_EQ(pair.label.heightForWidth(width), pair.reference.heightForWidth(width)) << "at width " << width;
        EXPECT_EQ(imageDifference(renderedLabel(pair.label, { 150, 120 }), renderedLabel(pair.reference, { 150, 120 })), "");
    }
}
