/*
 * Builds the upload call: the API base URL and a one-part multipart body whose MIME type is
 * checked against a media-type name grammar and replaced with "application/octet-stream" when it
 * does not fit.
 */
#include "API/FilesAPI.h"

#include "Common/AppConstants.h"

#include <algorithm>

namespace vimble {

namespace {

// The characters of a media type's name (RFC 6838 restricted-name).
bool isNameCharacter(QChar c)
{
    // Non-ASCII characters are rejected before the Qt letter-or-number test, which accepts any
    // Unicode letter or digit.
    if (c.unicode() > 0x7f)
        return false;
    return c.isLetterOrNumber() || QStringView(u"!#$&-^_.+").contains(c);
}

bool isNameOfMediaType(QStringView name)
{
    if (name.isEmpty() || name.size() > 127 || !name.front().isLetterOrNumber())
        return false;
    return std::all_of(name.begin(), name.end(), isNameCharacter);
}

bool isPlainMediaType(const QString& mimeType)
{
    const qsizetype slash = mimeType.indexOf(u'/');
    // Splits at the first slash only, so "text/plain/x" fails because its subtype holds a '/'.
    if (slash < 0)
        return false;
    return isNameOfMediaType(QStringView(mimeType).left(slash))
        && isNameOfMediaType(QStringView(mimeType).mid(slash + 1));
}

std::optional<QString> safeMimeType(const std::optional<QString>& mimeType)
{
    // An absent MIME type stays absent rather than becoming the fallback.
    if (!mimeType || isPlainMediaType(*mimeType))
        return mimeType;
    return QStringLiteral("application/octet-stream");
}

} // namespace

QUrl FilesAPI::baseURL() const
{
    return AppConstants::ApiConstants::apiUrl();
}

HttpTask FilesAPI::task() const
{
    const UploadFileRequest& request = std::get<UploadFile>(value_).request;
    return HttpTask::multipart({ MultipartFormPart {
        .data = request.file,
        .name = QStringLiteral("file"),
        .fileName = QStringLiteral("file"),
        .mimeType = safeMimeType(request.mimeType),
    } });
}

} // namespace vimble
