#include "Network/NetworkDecoder.h"

#include "Platform/Foundation/Console.h"

namespace vimble {

NetworkDecoder::NetworkDecoder(DateCodingStrategy dateDecodingStrategy)
    : dates_(dateDecodingStrategy)
{
}

void NetworkDecoder::printFailure(const char* record, const DecodingError& error)
{
    // The body and its values stay out of the log: they may hold tokens.
    const QString where = error.path.isEmpty() ? QStringLiteral("the document") : error.path;
    consolePrint(QStringLiteral("Decoding ") + QString::fromLatin1(record) + QStringLiteral(" failed at ") + where
                 + QStringLiteral(": ") + error.kindName());
}

} // namespace vimble
