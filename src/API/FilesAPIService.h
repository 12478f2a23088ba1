#pragma once

#include "API/FilesAPI.h"
#include "API/FilesAPIProvider.h"
#include "Network/NetworkDecoder.h"
#include "Network/RetriableAPIService.h"

namespace vimble {

/// Uploads files and hands back the stored file's id. An upload cannot be cancelled; the latest
/// one, bytes included, stays in `request` until the next replaces it. Main thread only.
class FilesAPIService final : public FilesAPIProvider, public RetriableAPIService<FilesAPI> {
public:
    FilesAPIService() = default;
    explicit FilesAPIService(NetworkManager& networkManager)
        : RetriableAPIService<FilesAPI>(networkManager)
    {
    }

    using HandlerCompletion = FilesAPIProvider::HandlerCompletion;

    using FilesAPIProvider::uploadFile;

    void uploadFile(const UploadFileRequest& uploadFileRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                    FileCompletion completion, HandlerCompletion handlerCompletion) override;

private:
    NetworkDecoder decoder_;
};

} // namespace vimble
