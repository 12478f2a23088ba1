// The .strings parser over any text: a table or an error with its line, and every table it reads
// written back out reads as the same table.

#include "Platform/Foundation/StringsTable.h"

#include "FuzzSupport.h"

using namespace vimble;
using namespace vimble::fuzz;

namespace {

QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        default:
            // A lone surrogate survives only as an escape; UTF-8 cannot carry it.
            if (c.isSurrogate())
                out += QStringLiteral("\\U%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StringsTable::ParseError error;
    const auto table = StringsTable::parse(bytesOf(data, size), &error);
    if (!table) {
        expect(error.line >= 1 && !error.message.isEmpty(), "a parse error without a line or a message");
        return 0;
    }
    QString written;
    for (auto entry = table->cbegin(); entry != table->cend(); ++entry)
        written += quoted(entry.key()) + QStringLiteral(" = ") + quoted(entry.value()) + QStringLiteral(";\n");
    const auto again = StringsTable::parse(written.toUtf8());
    expect(again.has_value(), "a table written back out does not parse");
    expect(*again == *table, "a table written back out reads differently");
    return 0;
}
