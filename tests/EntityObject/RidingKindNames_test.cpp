/*
 * Checks chosen entries of the riding kind table by index, then the prefix shared by its names and
 * that no name repeats.
 */
#include "EntityObject/RidingKindNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(RidingKindNames, IndexIsTheKindNumber) {
    EXPECT_STREQ(RidingKindNames[0], "IN_ETC_RIDING_HORSE");
    EXPECT_STREQ(RidingKindNames[6], "IN_ETC_RIDING_HORSE_ALL");
    EXPECT_STREQ(RidingKindNames[14], "IN_ETC_RIDING_DARKLEADER");
    EXPECT_STREQ(RidingKindNames[19], "IN_ETC_RIDING_SEAHORSE");
    // The set drops duplicates, so its size matches the kind count only if every name differs.
    std::set<std::string> names;
    for (const char* name : RidingKindNames) {
        EXPECT_EQ(std::string(name).rfind("IN_ETC_RIDING_", 0), 0u) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), size_t(kRidingKindCount));
}
