#pragma once

#include "Platform/Http/HttpMethod.h"
#include "Platform/Http/HttpTask.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace vimble {

/// One endpoint call: where it goes, how, with what, and what a stub answers.
class TargetType {
public:
    virtual ~TargetType() = default;

    virtual QUrl baseURL() const = 0;
    /// Relative to the base URL, without a leading slash.
    virtual QString path() const = 0;
    virtual HttpMethod method() const = 0;
    virtual HttpTask task() const = 0;
    /// Header fields of the endpoint's own; none by default.
    virtual QList<QPair<QByteArray, QByteArray>> headers() const { return {}; }
    /// The body of a stubbed answer; empty by default.
    virtual QByteArray sampleData() const { return {}; }
};

} // namespace vimble
