/*
 * Derives what an avatar without a photo is drawn from: a colour chosen from a fixed palette by
 * id, and up to two initials found by walking a name's grapheme clusters. The palette is built
 * once, on first use, and every call shares it. isLetter decides which clusters can start a word.
 */
#include "Common/UserDataUtilityService.h"

#include "Common/FoundationExtensions.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <unicode/uchar.h>

namespace vimble {

namespace {

const QList<QColor>& avatarColors()
{
    // Two entries are the same colour; the palette keeps both so every id keeps its colour.
    static const QList<QColor> colors = [] {
        QList<QColor> list;
        for (const char* hex : { "#DF1E4C", "#D13939", "#EB5E22", "#D6691A", "#D0BF20", "#89B443", "#339D0E", "#30BBA2",
                                 "#30CAD3", "#30CAD3", "#1263FF", "#153CC5", "#5856D6", "#852DDD", "#CD21C6", "#950C77",
                                 "#A9001E" }) {
            const QColor color = QColor::fromString(QLatin1String(hex));
            // Only colours that parse enter the palette, so the palette's size counts valid
            // entries only.
            if (color.isValid())
                list.append(color);
        }
        return list;
    }();
    return colors;
}

// A character is a letter when its first code point is alphabetic, whatever the script.
bool isLetter(QStringView character)
{
    if (character.isEmpty())
        return false;
    char32_t codePoint = character.front().unicode();
    // A character outside the basic plane is stored as a surrogate pair, and the pair must be
    // joined before the ICU property lookup.
    if (character.size() > 1 && character[0].isHighSurrogate() && character[1].isLowSurrogate())
        codePoint = QChar::surrogateToUcs4(character[0], character[1]);
    return u_hasBinaryProperty(UChar32(codePoint), UCHAR_ALPHABETIC);
}

} // namespace

std::optional<QColor> UserDataUtilityService::getAvatarColor(qint64 id)
{
    const QList<QColor>& colors = avatarColors();
    // With 17 entries, id 20 takes entry 3.
    return elementAt(colors, id % colors.size());
}

QString UserDataUtilityService::getFirstLetters(const QString& name)
{
    QString initials;
    int words = 0;
    bool inWord = false;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    qsizetype start = 0;
    // The walk stops when no boundary follows or once two words are found, so later words are
    // never examined.
    for (qsizetype end = graphemes.toNextBoundary(); end > 0 && words < 2; end = graphemes.toNextBoundary()) {
        const QStringView character = QStringView(name).mid(start, end - start);
        const bool letter = isLetter(character);
        if (letter && !inWord) {
            initials += character;
            ++words;
        }
        // Remembering whether the previous cluster was a letter means only a letter after a
        // non-letter starts a word; "Anne-Marie Lee" gives "AM".
        inWord = letter;
        start = end;
    }
    return initials.toUpper();
}

} // namespace vimble
