#include "devservice/FileRoutes.h"

#include "devservice/Router.h"
#include "devservice/ServiceContext.h"

#include <httplib.h>

namespace vimble::devservice {

namespace {

using Access = Router::Access;

// Uploads are served back on the service's own origin, so only image types keep their type;
// anything else is served as an opaque download that no browser renders.
QString servedType(const std::string& declared)
{
    static const char* const images[] = {"image/jpeg", "image/png", "image/gif", "image/webp"};
    for (const char* type : images) {
        if (declared == type)
            return QString::fromLatin1(type);
    }
    return QStringLiteral("application/octet-stream");
}

} // namespace

void installFileRoutes(Router& router, ServiceContext& context)
{
    router.post("/v1/files/upload", Access::SignedIn, [&context](Exchange& exchange) {
        if (!exchange.request.is_multipart_form_data() || !exchange.request.has_file("file"))
            return exchange.fail(400, QStringLiteral("file: missing"));
        const auto part = exchange.request.get_file_value("file");
        if (part.content.empty())
            return exchange.fail(400, QStringLiteral("file: empty"));
        const qint64 id = context.accounts.storeFile(exchange.viewer, servedType(part.content_type),
                                                     QByteArray::fromStdString(part.content), exchange.now);
        exchange.json({{"id", id}});
    });

    // Images load without the session header, so these addresses are public.
    router.get(R"(/v1/files/(\d+))", Access::Public, [&context](Exchange& exchange) {
        const auto file = context.accounts.file(exchange.pathId(1));
        if (!file)
            return exchange.fail(404, QStringLiteral("no such file"));
        exchange.response.status = 200;
        exchange.response.set_header("X-Content-Type-Options", "nosniff");
        exchange.response.set_content(file->data.toStdString(), file->mimeType.toStdString());
    });
}

} // namespace vimble::devservice
