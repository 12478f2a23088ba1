#pragma once

#include "API/UploadFileRequest.h"
#include "Network/TargetTypeSettings.h"

#include <variant>

namespace vimble {

/// The file upload: one multipart POST to "v1/files/upload".
class FilesAPI final : public TargetTypeSettings {
public:
    struct UploadFile {
        UploadFileRequest request;
    };
    using Case = std::variant<UploadFile>;

    static FilesAPI uploadFile(UploadFileRequest request) { return FilesAPI(UploadFile { std::move(request) }); }

    const Case& value() const { return value_; }

    QUrl baseURL() const override;
    QString path() const override { return QStringLiteral("v1/files/upload"); }
    HttpMethod method() const override { return HttpMethod::post; }
    /// One part named "file" with the file name "file". A MIME type that is not a plain
    /// "type/subtype" goes out as "application/octet-stream", so it can never shape a header.
    HttpTask task() const override;

private:
    explicit FilesAPI(Case value)
        : value_(std::move(value))
    {
    }

    Case value_;
};

} // namespace vimble
