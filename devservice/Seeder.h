#pragma once

#include <QtGlobal>

namespace vimble::devservice {

struct ServiceContext;

/// Fills an empty service with a few users, topics, messages, replies and likes for the demo.
/// A service that already holds topics is left as it is.
void seedDemoContent(ServiceContext& context, qint64 now);

} // namespace vimble::devservice
