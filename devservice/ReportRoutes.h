#pragma once

namespace vimble::devservice {

class Router;
struct ServiceContext;

/// Reports of topics, messages and replies under v1/reports.
void installReportRoutes(Router& router, ServiceContext& context);

} // namespace vimble::devservice
