#pragma once

#include "Platform/Http/TargetType.h"

#include <QList>

#include <memory>

namespace vimble {

class LocalizedTextError;

/// What the request pipeline needs of every endpoint beyond its target: stubbing, URL caching,
/// and the status codes it turns into errors of its own. Defaults: not stubbed, no cache, no own
/// codes.
class TargetTypeSettings : public TargetType {
public:
    virtual bool needStub() const { return false; }
    virtual bool needCache() const { return false; }
    /// Checked before every other status rule.
    virtual QList<int> customStatusCodes() const { return {}; }
    /// The endpoint's own error for one of its codes; `somethingWasWrong` by default.
    virtual std::shared_ptr<const LocalizedTextError> localizedErrorForStatusCode(int statusCode) const;
    /// Whether the call goes with the session's access token; every call but the session's own.
    virtual bool carriesSession() const { return true; }
};

} // namespace vimble
