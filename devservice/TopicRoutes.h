#pragma once

namespace vimble::devservice {

class Router;
struct ServiceContext;

/// The topic calls under v1/chats: lists, updates, create, edit, join, leave, read, mute.
void installTopicRoutes(Router& router, ServiceContext& context);

} // namespace vimble::devservice
