#include "tables/ItemAttributeNames.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(ItemAttributeNames, ConversionsBothWays) {
    EXPECT_EQ(AttributeTypeFromName("iat_weight"), 2);
    EXPECT_EQ(AttributeTypeFromName(""), -1);
    EXPECT_EQ(AttributeTypeFromName(nullptr), -1);
    EXPECT_EQ(AttributeTypeFromName("IAT_NOTHING"), -1);
    EXPECT_EQ(AttributeNameFromType(88), "IAT_CONSERSTONE_PREMIUM");
    EXPECT_EQ(AttributeTypeFromName("IAT_CONSERSTONE_PREMIUM"), 88);
    EXPECT_EQ(AttributeTypeFromName("IAT_SUBTYPE"), 88);
    EXPECT_EQ(AttributeTypeFromName("IAT_EXP_BONUS_RATE"), 86);
    for (int32_t unnamed : {86, 87, 210, 4, -1, -2, 178})
        EXPECT_EQ(AttributeNameFromType(unnamed), "") << unnamed;
    EXPECT_EQ(AttributeTypeFromName(AttributeNameFromType(86).c_str()), -1);
    EXPECT_EQ(AttributeNameFromType(0), "IAT_ITEM_TYPE");
    EXPECT_EQ(AttributeNameFromType(209), "IAT_RAISE_CRON_RATE");
}

TEST(ItemAttributeNames, TheVocabularyRoundTrips) {
    int count = 0;
    const ItemAttributeName* names = ItemAttributeNames(&count);
    ASSERT_EQ(count, 161);
    std::set<int32_t> numbers;
    for (int i = 0; i < count; ++i) {
        numbers.insert(names[i].number);
        EXPECT_EQ(AttributeTypeFromName(names[i].name), names[i].number) << names[i].name;
        const int32_t n = names[i].number;
        if (n != 86 && n != 87 && std::string(names[i].name) != "IAT_SUBTYPE")
            EXPECT_EQ(AttributeNameFromType(n), names[i].name);
    }
    EXPECT_EQ(numbers.size(), 160u);  // 161 names, 88 shared
}

}  // namespace
