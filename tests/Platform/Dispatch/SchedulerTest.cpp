#include "Platform/Dispatch/FakeScheduler.h"
TEST(Placeholder, Builds) { vimble::FakeScheduler s; EXPECT_EQ(s.pendingCount(), 0u); }
