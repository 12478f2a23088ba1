/*
 * Maps each indicator type to its case name and to a new animation object, and finds a type by
 * name by walking the list of all types.
 */
#include "Presentation/Common/ActivityIndicatorType.h"

#include "Presentation/Common/ZqActivityIndicatorAnimationBallRotateChase.h"

namespace vimble {

const std::vector<ActivityIndicatorType>& allActivityIndicatorTypes()
{
    static const std::vector<ActivityIndicatorType> types { ActivityIndicatorType::ballRotateChase };
    return types;
}

QString rawValue(ActivityIndicatorType type)
{
    switch (type) {
    case ActivityIndicatorType::ballRotateChase:
        return QStringLiteral("ballRotateChase");
    }
    return {};
}

std::optional<ActivityIndicatorType> activityIndicatorTypeFromRawValue(const QString& name)
{
    for (ActivityIndicatorType type : allActivityIndicatorTypes()) {
        // The match is exact and case-sensitive, unlike the view's type-name setter. An unknown or
        // empty name gives no type.
        if (rawValue(type) == name)
            return type;
    }
    return std::nullopt;
}

std::unique_ptr<ActivityIndicatorAnimationDelegate> animation(ActivityIndicatorType type)
{
    switch (type) {
    case ActivityIndicatorType::ballRotateChase:
        return std::make_unique<ZqActivityIndicatorAnimationBallRotateChase>();
    }
    // This is reached only for a value outside the enumeration.
    return nullptr;
}

} // namespace vimble
