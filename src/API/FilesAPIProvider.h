#pragma once

#include "API/UploadFileRequest.h"
#include "Persistance/Models/APIFile.h"

#include <functional>
#include <memory>

namespace vimble {

class APIFailureHandable;

/// The file upload as screens call it: the completion receives the stored file's id; failures
/// go to the failure handler, if any.
class FilesAPIProvider {
public:
    using HandlerCompletion = std::function<void(std::shared_ptr<APIFailureHandable>)>;
    using FileCompletion = std::function<void(const APIFile&)>;

    virtual ~FilesAPIProvider() = default;

    virtual void uploadFile(const UploadFileRequest& uploadFileRequest,
                            std::shared_ptr<APIFailureHandable> failureHandler, FileCompletion completion,
                            HandlerCompletion handlerCompletion)
        = 0;

    void uploadFile(const UploadFileRequest& uploadFileRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                    FileCompletion completion)
    {
        uploadFile(uploadFileRequest, std::move(failureHandler), std::move(completion), {});
    }
    void uploadFile(const UploadFileRequest& uploadFileRequest, FileCompletion completion)
    {
        uploadFile(uploadFileRequest, nullptr, std::move(completion), {});
    }
};

} // namespace vimble
