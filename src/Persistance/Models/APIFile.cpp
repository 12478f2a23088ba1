/*
 * Decodes the uploaded file's stored id from the id key.
 */
#include "Persistance/Models/APIFile.h"

#include "Platform/Foundation/KeyedDecoder.h"

namespace vimble {

APIFile APIFile::decode(KeyedDecoder& container)
{
    return APIFile { container.integer(QStringLiteral("id")) };
}

} // namespace vimble
