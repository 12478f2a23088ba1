/*
 * Maps each filter to its chip title, chip image, service filter, empty-list stub, and whether its
 * list is built locally. Each mapping switches over all four cases, and notSelected falls through
 * to a default. In the request and stub mappings, newest shares that default: no request filter
 * and the all-messages stub. Neither newest nor notSelected is filtered locally.
 */
#include "Presentation/TopicDetail/FilterMessagesType.h"

#include "Resources/Localizations.h"
#include "Resources/R.h"

namespace vimble {

QString title(FilterMessagesType filter)
{
    switch (filter) {
    case FilterMessagesType::my:
        return localizedString(Localizations::TopicDetail::vimbleTopicFilterMy);
    case FilterMessagesType::top:
        return localizedString(Localizations::TopicDetail::vimbleTopicFilterTop);
    case FilterMessagesType::newest:
        return localizedString(Localizations::TopicDetail::vimbleTopicFilterNew);
    // notSelected gets the empty title.
    case FilterMessagesType::notSelected:
        break;
    }
    return {};
}

QIcon image(FilterMessagesType filter)
{
    switch (filter) {
    case FilterMessagesType::my:
        return R::image::filterMy().value_or(QIcon());
    case FilterMessagesType::top:
        return R::image::filterLike().value_or(QIcon());
    case FilterMessagesType::newest:
        return R::image::filterNewest().value_or(QIcon());
    case FilterMessagesType::notSelected:
        break;
    }
    return {};
}

std::optional<RequestMessageFilterType> getFilterRequestType(FilterMessagesType filter)
{
    switch (filter) {
    case FilterMessagesType::my:
        return RequestMessageFilterType::own;
    case FilterMessagesType::top:
        return RequestMessageFilterType::likes;
    case FilterMessagesType::newest:
    // newest, like notSelected, covers every message, so no service filter is sent.
    case FilterMessagesType::notSelected:
        break;
    }
    return std::nullopt;
}

StubType stubType(FilterMessagesType filter)
{
    switch (filter) {
    case FilterMessagesType::my:
        return StubType::noMyMessages;
    case FilterMessagesType::top:
        return StubType::noTopMessages;
    case FilterMessagesType::newest:
    case FilterMessagesType::notSelected:
        break;
    }
    // An empty newest or unfiltered list shows the all-messages stub.
    return StubType::noAllMessages;
}

bool isLocalFiltered(FilterMessagesType filter)
{
    // These are the same two cases that have a request filter.
    return filter == FilterMessagesType::my || filter == FilterMessagesType::top;
}

} // namespace vimble
