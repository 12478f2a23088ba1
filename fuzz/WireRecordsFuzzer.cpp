// Every wire record's decoder over any body: a record, or a clean badResponseFormat with the one
// console line that names the record, the member and the fault, and nothing of the body.

#include "Network/NetworkDecoder.h"
#include "Persistance/Models/APIAccountHolder.h"
#include "Persistance/Models/APIFile.h"
#include "Persistance/Models/APIJoinedToTopic.h"
#include "Persistance/Models/APIMessage.h"
#include "Persistance/Models/APIMessageActionResult.h"
#include "Persistance/Models/APIMessages.h"
#include "Persistance/Models/APIMuteUnmuteTopic.h"
#include "Persistance/Models/APIReplies.h"
#include "Persistance/Models/APIReply.h"
#include "Persistance/Models/APIReplyActionResult.h"
#include "Persistance/Models/APIReports.h"
#include "Persistance/Models/APITokens.h"
#include "Persistance/Models/APITopic.h"
#include "Persistance/Models/APITopics.h"
#include "Persistance/Models/APIUpdatedTopics.h"
#include "Persistance/Models/APIUser.h"
#include "Persistance/Models/APIUsers.h"

#include "FuzzSupport.h"

#include <QRegularExpression>

using namespace vimble;
using namespace vimble::fuzz;

namespace {

template <class Record>
void decodeBody(const QByteArray& body)
{
    HttpResponse response;
    response.data = body;
    const auto decoded = NetworkDecoder().decode<Record>(&response);
    const QStringList lines = Console::take();
    const auto* error = std::get_if<NetworkError>(&decoded);
    if (!error) {
        expect(lines.isEmpty(), "a decoded record printed something");
        return;
    }
    expect(error->kind() == NetworkError::Kind::badResponseFormat, "a decoding failure other than badResponseFormat");
    expect(lines.size() == 1, "not exactly one console line for a decoding failure");
    // Member names come from the record, indices from the decoder: nothing is copied from the body.
    static const QRegularExpression line(
        QStringLiteral(R"(^Decoding %1 failed at (the document|[A-Za-z]+(\[\d+\])?(\.[A-Za-z]+(\[\d+\])?)*): )"
                       R"((not JSON|missing|null|wrong type)$)")
            .arg(QLatin1String(Record::recordName)));
    expect(line.match(lines.first()).hasMatch(), "a decoding failure line of another form");
}

using Decoder = void (*)(const QByteArray&);

// The first byte of an input picks the record; the seed corpus follows this order.
constexpr Decoder kDecoders[] = {
    &decodeBody<APIAccountHolder>, &decodeBody<APIFile>,      &decodeBody<APIJoinedToTopic>,
    &decodeBody<APIMessage>,       &decodeBody<APIMessageActionResult>, &decodeBody<APIMessages>,
    &decodeBody<APIMuteUnmuteTopic>, &decodeBody<APIReplies>, &decodeBody<APIReply>,
    &decodeBody<APIReplyActionResult>, &decodeBody<APIReports>, &decodeBody<APITokens>,
    &decodeBody<APITopic>,         &decodeBody<APITopics>,    &decodeBody<APIUpdatedTopics>,
    &decodeBody<APIUser>,          &decodeBody<APIUsers>,
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Console::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    kDecoders[data[0] % std::size(kDecoders)](bytesOf(data + 1, size - 1));
    return 0;
}
