/*
 * Checks that TextRuns, read once from a QTextLayout broken at zero width, predicts the exact
 * extent Qt's own wrapping gives at any line width. runsOf builds the runs and drops them when
 * their spacing is uneven, brokenByQt measures the reference, and randomText supplies varied input
 * from a seeded generator. A second test lists texts whose breaking follows other rules and must
 * get no runs.
 */
#include "Platform/Ui/TextRuns.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>
#include <random>

using namespace vimble;

namespace {

// The lines QTextLayout makes of `text` at `lineWidth`, measured as the painter measures them.
LinesExtent brokenByQt(const QString& text, const QFont& font, qreal lineWidth,
                       QTextOption::WrapMode wrapMode = QTextOption::WordWrap)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(wrapMode);
    layout.setTextOption(option);
    layout.beginLayout();
    const qreal leading = QFontMetricsF(font).leading();
    // Height starts at minus the leading, so the first line adds ceil(0) and no leading, and later
    // lines add the leading and round up. With leading 1, ascent 10.5 and descent 3, one line
    // gives 13.5 and two give ceil(14.5) + 13.5 = 28.5.
    LinesExtent extent { 0, -leading };
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        extent.height = std::ceil(extent.height + leading) + line.ascent() + line.descent();
        extent.width = std::max(extent.width, line.naturalTextWidth());
    }
    layout.endLayout();
    return extent;
}

// The runs of `text`, as long as its spaces are even.
std::optional<TextRuns> runsOf(const QString& text, const QFont& font, bool breaksLongRuns = false)
{
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    layout.setCacheEnabled(true);
    // Each line gets zero width, so every line stops at the first break the layout may take.
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(0);
    // Lengths are truncated to the layout's 1/64-pixel fixed-point steps: -1.30 becomes
    // trunc(-83.2) / 64 = -1.296875.
    const auto inLayoutUnits = [](qreal length) { return std::trunc(length * 64) / 64; };
    // How far the most overhanging glyph of the font reaches past its advance, as a positive
    // number; zero when no right bearing is negative.
    const qreal bearingReach = -std::min<qreal>(0, inLayoutUnits(metrics.minRightBearing()));
    const auto overhangOf = [&](QChar c) -> std::optional<qreal> {
        return -std::min<qreal>(0, inLayoutUnits(metrics.rightBearing(c)));
    };
    std::optional<TextRuns> runs
        = TextRuns::read(layout, text, metrics.horizontalAdvance(u' '), metrics.leading(), bearingReach, overhangOf,
                         breaksLongRuns);
    layout.clearLayout();
    std::vector<qreal> paragraphAdvances;
    // Laid out again at a width no line reaches, each line ends only at a forced break, so each
    // advance belongs to one paragraph.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(0x01000000);
        paragraphAdvances.push_back(line.horizontalAdvance());
    }
    // Runs whose spacing disagrees with those paragraph advances are dropped, so callers see such
    // texts as having none.
    if (runs && !runs->spacesAreEven(paragraphAdvances))
        runs.reset();
    return runs;
}

// Words of every kind that ends a run: spaces, slashes and hyphens, punctuation, glyphs that
// overhang (italic f, slash) and pairs that kern.
QString randomText(std::mt19937& random)
{
    static const QStringList words { "lorem", "ipsum", "dolor", "Message", "AVAVA", "To", "Wa", "fff", "jj",
                                     "e-mail", "well-known", "a/b/c/", "https://example.com/path?q=1", "1.000,50",
                                     "10\u00A0km", "x", "WWWWWWWWWWWWWW", "done.", "(yes)", "\u00E9t\u00E9",
                                     "na\u0308ive", "\U0001F600", "\U0001F44D\U0001F3FD" };
    std::uniform_int_distribution<int> count(1, 40);
    std::uniform_int_distribution<int> pick(0, int(words.size()) - 1);
    std::uniform_int_distribution<int> gap(0, 12);
    QString text;
    const int n = count(random);
    for (int i = 0; i < n; ++i) {
        text += words[pick(random)];
        if (i + 1 == n)
            break;
        const int g = gap(random);
        // Between words, one gap in 13 is a line separator, one is a double space, and the rest
        // are single spaces.
        text += g == 0 ? QString(QChar::LineSeparator) : g == 1 ? QStringLiteral("  ") : QStringLiteral(" ");
    }
    // About 4 texts in 13 end in 1 to 3 spaces, since gap % 3 is 0 to 2.
    if (gap(random) < 4)
        text += QStringLiteral("   ").left(1 + gap(random) % 3);
    return text;
}

} // namespace

TEST(TextRuns, LinesAtEveryWidthMeasureAsQtBreaksThem)
{
    QFont italic = QApplication::font();
    italic.setItalic(true);
    QFont large = QApplication::font();
    large.setPixelSize(23);
    large.setBold(true);
    struct Mode {
        const char* name;
        QTextOption::WrapMode wrapMode;
        bool breaksLongRuns;
        // The lowest share, in percent, of the widths asked that must get an answer from the runs.
        int answeredPercent;  // of the widths asked at least
    };
    // Where a run wider than the line breaks, the layout answers for that width: at the narrow
    // widths most of those asked here.
    for (const Mode& mode : { Mode { "words overflow", QTextOption::WordWrap, false, 75 },
                              Mode { "long words break", QTextOption::WrapAtWordBoundaryOrAnywhere, true, 35 } }) {
        SCOPED_TRACE(mode.name);
        // A fixed seed makes every run of the test draw the same texts.
        std::mt19937 random(20240607);
        int withRuns = 0;
        int answered = 0;
        int asked = 0;
        for (const QFont& font : { QApplication::font(), italic, large }) {
            for (int t = 0; t < 60; ++t) {
                const QString text = randomText(random);
                const std::optional<TextRuns> runs = runsOf(text, font, mode.breaksLongRuns);
                if (!runs)
                    continue;
                ++withRuns;
                // Every width up to 119, then every seventh up to 694: 120 + 83 = 203 widths per
                // text.
                for (int width = 0; width <= 700; width += (width < 120 ? 1 : 7)) {
                    ++asked;
                    const std::optional<LinesExtent> packed = runs->extent(width);
                    if (!packed)
                        continue;
                    ++answered;
                    const LinesExtent expected = brokenByQt(text, font, width, mode.wrapMode);
                    // The equality is exact, so the runs must repeat Qt's rounding rather than
                    // come near it.
                    ASSERT_EQ(packed->width, expected.width) << text.toStdString() << " at " << width;
                    ASSERT_EQ(packed->height, expected.height) << text.toStdString() << " at " << width;
                }
            }
        }
        // Three fonts with 60 texts each give 180 draws, so more than 150 of them must have runs.
        EXPECT_GT(withRuns, 150) << "most plain texts are measured from their runs";
        EXPECT_GT(answered, asked * mode.answeredPercent / 100) << "runs answer for most widths";
    }
}

TEST(TextRuns, TextsThatBreakByOtherRulesHaveNone)
{
    // Tabs, soft hyphens, leading spaces, spaces before a line separator, ideographic spaces and
    // mixed directions must each leave the text without runs.
    const QString others[] {
        QStringLiteral("a\ttab"),
        QString::fromUtf8("soft\u00ADhyphen"),
        QStringLiteral("  leading spaces"),
        QString("spaces before") + QStringLiteral("  ") + QChar::LineSeparator + QStringLiteral("a line break"),
        QString::fromUtf8("ideographic\u3000space"),
        QString::fromUtf8("mixed مرحبا directions"),
    };
    for (const QString& text : others)
        EXPECT_FALSE(runsOf(text, QApplication::font()).has_value()) << text.toStdString();
    // Plain words still get runs, even when they end in spaces.
    EXPECT_TRUE(runsOf(QStringLiteral("plain words"), QApplication::font()).has_value());
    EXPECT_TRUE(runsOf(QStringLiteral("words that end in spaces  "), QApplication::font()).has_value());
}
