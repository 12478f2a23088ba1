#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace vimble {

class ActivityIndicatorAnimationDelegate;

/// The animations an `ActivityIndicatorView` can run.
enum class ActivityIndicatorType { ballRotateChase };

/// Every type, in declared order.
const std::vector<ActivityIndicatorType>& allActivityIndicatorTypes();
/// The case name: "ballRotateChase".
QString rawValue(ActivityIndicatorType type);
std::optional<ActivityIndicatorType> activityIndicatorTypeFromRawValue(const QString& name);
/// A new animation object of the type.
std::unique_ptr<ActivityIndicatorAnimationDelegate> animation(ActivityIndicatorType type);

} // namespace vimble
