/*
 * Sends one upload: stores the call as the service's current request, then decodes the answer as
 * an APIFile and hands it on through processRequest with both handlers.
 */
#include "API/FilesAPIService.h"

namespace vimble {

void FilesAPIService::uploadFile(const UploadFileRequest& uploadFileRequest,
                                 std::shared_ptr<APIFailureHandable> failureHandler, FileCompletion completion,
                                 HandlerCompletion handlerCompletion)
{
    request = FilesAPI::uploadFile(uploadFileRequest);
    execute([this, failureHandler, handlerCompletion, completion](NetworkResult result) {
        processRequest<APIFile>(result, decoder_, failureHandler, handlerCompletion, completion);
    });
}

} // namespace vimble
