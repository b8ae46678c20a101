#include "tables/CharacterTableSchemas.h"

const TableLayout& StatExchangeTableLayout() {
    static const TableLayout layout = LayoutBuilder("statexchange.bin", 88)
                                          .Int32("Status", 0)
                                          .Text("DiceGroup", 4, 52)
                                          .Int64("SpendEXP", 56)
                                          .Int32("DiceRate", 64)
                                          .Int32("DiceMaxCount", 68)
                                          .Int32("DiceValue", 72)
                                          .Int32("LimitStatus", 76)
                                          .Int64("PriceCrone", 80)
                                          .Build();
    return layout;
}

const TableLayout& InitCreateTableLayout() {
    static const TableLayout layout = LayoutBuilder("initcreate.bin", 20)
                                          .Int32("No", 0)
                                          .Int32("Status Probability", 4)
                                          .Int32("Status Init Item Type ", 8)
                                          .Int32("Skill Probability", 12)
                                          .Int32("Skill Init Item Type", 16)
                                          .Build();
    return layout;
}

const TableLayout& InitOptionTableLayout() {
    static const TableLayout layout = LayoutBuilder("initoption.bin", 648)
                                          .Int32("No", 0)
                                          .Int32("Option", 4)
                                          .Array("Prob", FieldType::Int32, 8, 160)
                                          .Build();
    return layout;
}

const TableLayout& InitLimitStatusTableLayout() {
    static const TableLayout layout =
        LayoutBuilder("initlimitstatus.bin", 20).Int32("Value", 0).Array("Status", FieldType::Int32, 4, 4).Build();
    return layout;
}

const TableLayout& InitItemTableLayout() {
    static const TableLayout layout = LayoutBuilder("inititem.bin", 28)
                                          .Int32("Disable", 0)
                                          .Int32("ID", 4)
                                          .Int32("Item ID", 8)
                                          .Int32("Description", 12)
                                          .Int32("Level", 16)
                                          .Int32("Item Type ", 20)
                                          .Int32("Probability", 24)
                                          .Build();
    return layout;
}

const TableLayout& AchieveTableLayout() {
    static const TableLayout layout = LayoutBuilder("achieve.bin", 208)
                                          .Int32("Disable", 0)
                                          .Int32("ID", 4)
                                          .Text("Name", 8, 50)
                                          .Text("KoreanName", 58, 50)
                                          .Int32("AchieveType", 108)
                                          .Int32("UseOptionCount", 112)
                                          .Int32("ItemOptionType_1", 116)
                                          .Int32("ItemOptionValue_1", 120)
                                          .Int32("ItemOptionType_2", 124)
                                          .Int32("ItemOptionValue_2", 128)
                                          .Int32("ItemOptionType_3", 132)
                                          .Int32("ItemOptionValue_3", 136)
                                          .Int32("ItemOptionType_4", 140)
                                          .Int32("ItemOptionValue_4", 144)
                                          .Int32("ItemOptionType_5", 148)
                                          .Int32("ItemOptionValue_5", 152)
                                          .Text("IconName", 156, 52)
                                          .Build();
    return layout;
}

const TableLayout& SpecialTitleTableLayout() {
    static const TableLayout layout = LayoutBuilder("SpecialTitle.bin", 64)
                                          .Int32("ID", 0)
                                          .Int32("SpecialQuestType", 4)
                                          .Int32("Count", 8)
                                          .Text("Explain1", 12, 52)
                                          .Build();
    return layout;
}

const TableLayout& ConquerorLevelTableLayout() {
    static const TableLayout layout = LayoutBuilder("ConquerorLevel.bin", 36)
                                          .Int32("ConquerorLevel", 0)
                                          .Int32("Experience", 4)
                                          .Int32("AttributeType0", 8)
                                          .Int32("AttributeValue0", 20)
                                          .Int32("AttributeType1", 12)
                                          .Int32("AttributeValue1", 24)
                                          .Int32("AttributeType2", 16)
                                          .Int32("AttributeValue2", 28)
                                          .Int32("SkillResist", 32)
                                          .Build();
    return layout;
}

const TableLayout& AttendanceTableLayout() {
    static const TableLayout layout =
        LayoutBuilder("attendance.bin", 116).Int32("ID", 0).Array("Days_GetItem_", FieldType::Int32, 4, 28, 1).Build();
    return layout;
}

const TableLayout& LuckyNumberTableLayout() {
    static const TableLayout layout = LayoutBuilder("luckynumber.bin", 188)
                                          .Int32("ID", 0)
                                          .Text("StartDay", 4, 50)
                                          .Text("EndDay", 54, 50)
                                          .Array("LuckyNumber_1_", FieldType::Int32, 104, 7, 1)
                                          .Array("LuckyNumber_2_", FieldType::Int32, 132, 7, 1)
                                          .Array("LuckyNumber_3_", FieldType::Int32, 160, 7, 1)
                                          .Build();
    return layout;
}

const std::vector<const TableLayout*>& CharacterTableLayouts() {
    static const std::vector<const TableLayout*> all = {
        &StatExchangeTableLayout(), &InitCreateTableLayout(), &InitOptionTableLayout(),   &InitLimitStatusTableLayout(),
        &InitItemTableLayout(),     &AchieveTableLayout(),    &SpecialTitleTableLayout(), &ConquerorLevelTableLayout(),
        &AttendanceTableLayout(),   &LuckyNumberTableLayout()};
    return all;
}
