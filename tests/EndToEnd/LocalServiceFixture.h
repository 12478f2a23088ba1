#pragma once

#include "EndToEnd/LocalServiceSession.h"

#include <gtest/gtest.h>

namespace vimble::test {

/// A test over a session with the local service, started before each test and stopped after it.
class LocalServiceFixture : public ::testing::Test, protected LocalServiceSession {
protected:
    explicit LocalServiceFixture(LocalServiceOptions options = {})
        : LocalServiceSession(std::move(options))
    {
    }

    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(start(&error)) << error.toStdString();
    }
    void TearDown() override { stop(); }
};

} // namespace vimble::test
