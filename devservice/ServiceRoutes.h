#pragma once

namespace vimble::devservice {

class Router;
struct ServiceContext;

/// Every route of the service.
void installServiceRoutes(Router& router, ServiceContext& context);

} // namespace vimble::devservice
