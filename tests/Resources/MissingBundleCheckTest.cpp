#include "Resources/R.h"

#include <gtest/gtest.h>

using namespace vimble;

// Without the library's bundle nothing can load, so the check fails at its very first test
// instead of passing.
TEST(ResourceCheckWithoutBundle, FailsAtTheFirstTest)
{
    const std::vector<std::pair<std::optional<ResourceCheckError>, QString>> runs {
        { R_::nib::validate(nullptr),
          "[VimbleResources] Image named 'noTopics' is used in nib 'AllTopicsNoContentView', but couldn't be loaded." },
        { R_::nib::TopicSettingsTableCell_::validate(nullptr),
          "[VimbleResources] Image named 'bell' is used in nib 'TopicSettingsTableCell', but couldn't be loaded." },
    };
    for (const auto& [error, message] : runs) {
        ASSERT_TRUE(error.has_value()) << message.toStdString();
        EXPECT_EQ(error->description(), message);
    }
}
