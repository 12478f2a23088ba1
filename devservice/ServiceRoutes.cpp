/*
 * Installs the account, topic, message, reply, report and file route groups on one router, in that
 * fixed sequence, and hands each group the same router and the same shared service context.
 */
#include "devservice/ServiceRoutes.h"

#include "devservice/AccountRoutes.h"
#include "devservice/FileRoutes.h"
#include "devservice/MessageRoutes.h"
#include "devservice/ReplyRoutes.h"
#include "devservice/ReportRoutes.h"
#include "devservice/TopicRoutes.h"

namespace vimble::devservice {

void installServiceRoutes(Router& router, ServiceContext& context)
{
    installAccountRoutes(router, context);
    installTopicRoutes(router, context);
    installMessageRoutes(router, context);
    installReplyRoutes(router, context);
    installReportRoutes(router, context);
    installFileRoutes(router, context);
}

} // namespace vimble::devservice
