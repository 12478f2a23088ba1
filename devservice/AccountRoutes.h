#pragma once

namespace vimble::devservice {

class Router;
struct ServiceContext;

/// Registration, session restore, token refresh and the user profile calls under v1/auth.
void installAccountRoutes(Router& router, ServiceContext& context);

} // namespace vimble::devservice
