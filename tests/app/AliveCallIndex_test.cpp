#include "app/AliveCallIndex.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
void Seeded() {}
}  // namespace

TEST(AliveCallIndex, FreshHolderHasIndexZeroAndNoCallback) {
    auto holder = std::make_unique<AliveCallIndex>();
    EXPECT_EQ(holder->index, 0u);
    EXPECT_EQ(holder->callback, nullptr);
    holder->callback = &Seeded;
    holder->index = 0xFFFFFFFFu;
    EXPECT_EQ(holder->index, 0xFFFFFFFFu);
    std::unique_ptr<AliveCallIndex> second = std::make_unique<AliveCallIndex>();
    EXPECT_EQ(second->index, 0u);
}
