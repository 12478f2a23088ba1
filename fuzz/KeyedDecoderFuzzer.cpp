// The keyed JSON decoder over any document: the records the user defaults keep, which must read
// back the same once written out, and a record that asks for every kind of member, nested.

#include "Persistance/Core/MessageRepliesFetchTime.h"
#include "Persistance/Core/TopicMessagesFetchTime.h"
#include "Platform/Foundation/KeyedDecoder.h"

#include "FuzzSupport.h"

#include <QRegularExpression>

using namespace vimble;
using namespace vimble::fuzz;

namespace {

/// Reads every kind of member, optional ones always and required ones when "strict" is true,
/// with records of its own kind nested in lists and members.
struct Probe {
    std::optional<qint64> integer;
    std::optional<QString> text;
    std::optional<bool> flag;
    std::optional<QDateTime> date;
    std::optional<QList<Probe>> children;

    static Probe decode(KeyedDecoder& c)
    {
        Probe probe;
        probe.integer = c.integerIfPresent(QStringLiteral("i"));
        probe.text = c.textIfPresent(QStringLiteral("t"));
        probe.flag = c.flagIfPresent(QStringLiteral("f"));
        probe.date = c.dateIfPresent(QStringLiteral("d"));
        probe.children = c.listIfPresent<Probe>(QStringLiteral("c"));
        if (c.flagIfPresent(QStringLiteral("strict")).value_or(false)) {
            c.integer(QStringLiteral("I"));
            c.text(QStringLiteral("T"));
            c.flag(QStringLiteral("F"));
            c.date(QStringLiteral("D"));
            c.record<Probe>(QStringLiteral("R"));
            c.list<Probe>(QStringLiteral("L"));
        }
        return probe;
    }
};

void expectCleanError(const DecodingError& error)
{
    static const QRegularExpression path(QStringLiteral(R"(^(\[\d+\])?([A-Za-z]+(\[\d+\])*)?(\.[A-Za-z]+(\[\d+\])*)*$)"));
    expect(path.match(error.path).hasMatch(), "a decoding error path that is not made of member names and indices");
}

// Dates the defaults really hold; far outside them a write and a read may round a millisecond.
bool ordinary(const QDateTime& time)
{
    const qint64 milliseconds = time.toMSecsSinceEpoch();
    return milliseconds > -10'000'000'000'000 && milliseconds < 10'000'000'000'000;
}

template <class Record>
void decodeStored(const QByteArray& document)
{
    const auto decoded = KeyedDecoder::decodeArray<Record>(document, DateCodingStrategy::secondsSinceReferenceDate);
    if (const auto* error = std::get_if<DecodingError>(&decoded)) {
        expectCleanError(*error);
        return;
    }
    const QList<Record>& records = std::get<QList<Record>>(decoded);
    if (!std::all_of(records.begin(), records.end(), [](const Record& record) { return ordinary(record.time); }))
        return;
    QJsonArray written;
    for (const Record& record : records)
        written.append(record.toJson());
    const auto again = KeyedDecoder::decodeArray<Record>(QJsonDocument(written).toJson(QJsonDocument::Compact),
                                                         DateCodingStrategy::secondsSinceReferenceDate);
    expect(std::holds_alternative<QList<Record>>(again), "stored records written out do not read back");
    expect(std::get<QList<Record>>(again) == records, "stored records read back differently");
}

void decodeProbe(const QByteArray& document)
{
    const auto decoded = KeyedDecoder::decode<Probe>(document, DateCodingStrategy::millisecondsSince1970);
    if (const auto* error = std::get_if<DecodingError>(&decoded))
        expectCleanError(*error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray document = bytesOf(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        decodeStored<TopicMessagesFetchTime>(document);
        break;
    case 1:
        decodeStored<MessageRepliesFetchTime>(document);
        break;
    default:
        decodeProbe(document);
        break;
    }
    return 0;
}
