#pragma once

#include <QString>

namespace vimble {

/// A resource that a layout names but that does not load.
class ResourceCheckError {
public:
    explicit ResourceCheckError(QString description)
        : description_(std::move(description))
    {
    }

    const QString& description() const { return description_; }

    bool operator==(const ResourceCheckError&) const = default;

private:
    QString description_;
};

} // namespace vimble
