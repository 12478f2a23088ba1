#pragma once

namespace vimble::devservice {

class Router;
struct ServiceContext;

/// The replies under one message, under v1/chats/<id>/messages/<id>/replies.
void installReplyRoutes(Router& router, ServiceContext& context);

} // namespace vimble::devservice
