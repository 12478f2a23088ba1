/*
 * Turns the bytes of a .strings table into a key-to-value hash. parse strips a UTF-8 byte-order
 * mark, decodes the text and hands it to a Parser used for one run. The Parser walks the text with
 * a single cursor and counts lines as it advances, so an error can name the line where it stopped.
 * run loops over quoted key, '=', quoted value and ';', skipping whitespace and comments before
 * each token, and stops at the first failure. quoted leaves its reason in a member message that
 * run copies into the caller's ParseError.
 */
#include "Platform/Foundation/StringsTable.h"

#include <QFile>

namespace vimble {

namespace {

// Holds only a reference to the text, so the string passed in must outlive the Parser.
class Parser {
public:
    explicit Parser(const QString& text)
        : text_(text)
    {
    }

    // Returns only at the start of input or right after a complete entry, so trailing text that is
    // not a whole entry fails. Empty or comment-only input yields an empty hash.
    std::optional<QHash<QString, QString>> run(StringsTable::ParseError* error)
    {
        QHash<QString, QString> entries;
        for (;;) {
            if (!skipSpaceAndComments())
                return fail(error, QStringLiteral("unterminated comment"));
            if (atEnd())
                return entries;
            auto key = quoted();
            // message_ was set by quoted just before it returned none.
            if (!key)
                return fail(error, message_);
            if (!skipSpaceAndComments() || !expect(u'='))
                return fail(error, QStringLiteral("expected '=' after key"));
            if (!skipSpaceAndComments())
                return fail(error, QStringLiteral("unterminated comment"));
            auto value = quoted();
            if (!value)
                return fail(error, message_);
            if (!skipSpaceAndComments() || !expect(u';'))
                return fail(error, QStringLiteral("expected ';' after value"));
            // QHash::insert overwrites an existing key, so of two entries with the same key the
            // later one is kept.
            entries.insert(*key, *value);
        }
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    // Returns a null QChar past the end, so peek(1) on the last character compares unequal instead
    // of reading out of range.
    QChar peek(qsizetype ahead = 0) const
    {
        return pos_ + ahead < text_.size() ? text_.at(pos_ + ahead) : QChar();
    }
    // Precondition: not at the end, since at() is called unchecked; every newline passed raises
    // the line count.
    void advance()
    {
        if (text_.at(pos_) == u'\n')
            ++line_;
        ++pos_;
    }
    bool expect(QChar c)
    {
        if (peek() != c)
            return false;
        advance();
        return true;
    }

    // False only for a block comment that never ends.
    bool skipSpaceAndComments()
    {
        while (!atEnd()) {
            if (peek().isSpace()) {
                advance();
            } else if (peek() == u'/' && peek(1) == u'/') {
                // The newline itself is left for the space branch, which advances over it and
                // counts the line.
                while (!atEnd() && peek() != u'\n')
                    advance();
            } else if (peek() == u'/' && peek(1) == u'*') {
                advance();
                advance();
                while (!(peek() == u'*' && peek(1) == u'/')) {
                    if (atEnd())
                        return false;
                    advance();
                }
                advance();
                advance();
            } else {
                break;
            }
        }
        return true;
    }

    // Reads one double-quoted string, decoding escapes as it goes; for example the text "a\"b"
    // yields a"b.
    std::optional<QString> quoted()
    {
        if (!expect(u'"')) {
            message_ = QStringLiteral("expected a quoted string");
            return std::nullopt;
        }
        QString out;
        for (;;) {
            if (atEnd()) {
                message_ = QStringLiteral("unterminated string");
                return std::nullopt;
            }
            const QChar c = peek();
            advance();
            if (c == u'"')
                return out;
            if (c != u'\\') {
                out.append(c);
                continue;
            }
            if (atEnd()) {
                message_ = QStringLiteral("unterminated escape");
                return std::nullopt;
            }
            const QChar e = peek();
            advance();
            switch (e.unicode()) {
            case u'"': out.append(u'"'); break;
            case u'\\': out.append(u'\\'); break;
            case u'n': out.append(u'\n'); break;
            case u't': out.append(u'\t'); break;
            case u'r': out.append(u'\r'); break;
            // Both spellings take exactly four hex digits and produce one UTF-16 unit, so "\U00E9"
            // yields é and a character above U+FFFF needs two escapes.
            case u'U':
            case u'u': {
                bool ok = false;
                const uint code = text_.mid(pos_, 4).toUInt(&ok, 16);
                if (!ok || text_.mid(pos_, 4).size() != 4) {
                    message_ = QStringLiteral("bad \\U escape");
                    return std::nullopt;
                }
                for (int i = 0; i < 4; ++i)
                    advance();
                out.append(QChar(char16_t(code)));
                break;
            }
            default:
                message_ = QStringLiteral("unknown escape \\") + e;
                return std::nullopt;
            }
        }
    }

    // Returns nullopt_t so run can write "return fail(...)" for its optional result; the line
    // reported is wherever the cursor stopped.
    std::nullopt_t fail(StringsTable::ParseError* error, const QString& message) const
    {
        if (error)
            *error = { line_, message };
        return std::nullopt;
    }

    const QString& text_;
    qsizetype pos_ = 0;
    // Lines are counted from 1.
    int line_ = 1;
    QString message_;
};

} // namespace

std::optional<QHash<QString, QString>> StringsTable::parse(const QByteArray& utf8, ParseError* error)
{
    // Works on a copy so the caller's array is left untouched when the mark is removed.
    QByteArray bytes = utf8;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString text = QString::fromUtf8(bytes);
    return Parser(text).run(error);
}

// A file that cannot be opened and a parse error both give none; the error detail is dropped here.
std::optional<QHash<QString, QString>> StringsTable::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(file.readAll());
}

} // namespace vimble
