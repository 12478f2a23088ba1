#pragma once

namespace vimble::devservice {

class Router;
struct ServiceContext;

/// A topic's messages under v1/chats/<id>/messages, and likes under v1/likes.
void installMessageRoutes(Router& router, ServiceContext& context);

} // namespace vimble::devservice
