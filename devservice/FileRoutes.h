#pragma once

namespace vimble::devservice {

class Router;
struct ServiceContext;

/// Photo upload (v1/files/upload) and the addresses the uploads are served from (v1/files/<id>).
void installFileRoutes(Router& router, ServiceContext& context);

} // namespace vimble::devservice
