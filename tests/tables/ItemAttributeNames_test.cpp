/*
 * Checks the two-way conversion between item attribute numbers and their names, first on chosen
 * cases and then over the whole name table. A failed lookup gives -1 for a number and an empty
 * string for a name.
 */
#include "item/ItemAttributes.h"
#include "tables/ItemAttributeNames.h"

#include <gtest/gtest.h>

namespace {

TEST(AttributeNameConversions, BothWays) {
    EXPECT_EQ(AttributeTypeFromName("iat_weight"), 2);
    EXPECT_EQ(AttributeTypeFromName(""), -1);
    EXPECT_EQ(AttributeTypeFromName(nullptr), -1);
    EXPECT_EQ(AttributeTypeFromName("IAT_NOTHING"), -1);
    EXPECT_EQ(AttributeNameFromType(88), "IAT_CONSERSTONE_PREMIUM");
    EXPECT_EQ(AttributeTypeFromName("IAT_CONSERSTONE_PREMIUM"), 88);
    // Two names share number 88, but the number converts back to the premium name, so a name need
    // not survive a round trip.
    EXPECT_EQ(AttributeTypeFromName("IAT_SUBTYPE"), 88);
    EXPECT_EQ(AttributeTypeFromName("iat_exp_bonus_rate"), 86);
    EXPECT_EQ(AttributeTypeFromName("IAT_COUNT_BONUS_VALUE"), 87);
    for (int32_t unnamed : {86, 87, 210, 4, -1, -2, 178})
        EXPECT_EQ(AttributeNameFromType(unnamed), "") << unnamed;
    EXPECT_EQ(AttributeTypeFromName(AttributeNameFromType(86).c_str()), -1);
    EXPECT_EQ(AttributeNameFromType(209), "IAT_RAISE_CRON_RATE");
}

TEST(AttributeNameConversions, EveryNamedNumberRoundTrips) {
    EXPECT_EQ(ItemAttributeVocabularySize(), 161);
    for (size_t i = 0; i < kItemAttributeNameCount; ++i) {
        const ItemAttributeName& entry = kItemAttributeNames[i];
        EXPECT_EQ(AttributeTypeFromName(entry.name), entry.number) << entry.name;
        EXPECT_EQ(AttributeNameFromType(entry.number), entry.name);
    }
}

}  // namespace
