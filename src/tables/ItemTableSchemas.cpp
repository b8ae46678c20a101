/*
 * Describes the byte layout of the item table files: for each one the file name, the record size
 * and the name, type and offset of its columns. Each function builds its layout on the first call
 * and returns the same object afterwards, and ItemTableLayouts gathers them all in one list. Table
 * readers turn a column name into a field through such a layout, so a wrong offset gives wrong
 * values rather than a compile error. Offsets are written out by hand: inserting a column means
 * moving each later offset and the record size as well.
 */
#include "tables/ItemTableSchemas.h"

// The columns cover the 672 bytes without a gap: the last text starts at 622 and takes 50. Name
// and KoreanName take 50 bytes each from 8, so the integers resume at 108, a multiple of four.
// ImageName takes 52 bytes rather than 50, which puts ItemEntity at 160 + 52 = 212, again a
// multiple of four; with 50 it would fall on 210.
const TableLayout& ItemPotionTableLayout() {
    // A function-local static is built once, on the first call, and C++ makes that safe against
    // several threads calling at the same time. The reference returned stays good until the
    // program's statics are destroyed, so tables can keep it instead of copying the layout.
    static const TableLayout layout = LayoutBuilder("itempotion.bin", 672)
                                          .Int32("Disable", 0)
                                          .Int32("Id", 4)
                                          .Text("Name", 8, 50)
                                          .Text("KoreanName", 58, 50)
                                          .Int32("ItemType", 108)
                                          .Int32("Description", 112)
                                          .Int32("Weight", 116)
                                          .Int32("Price", 120)
                                          .Int32("SellPrice", 124)
                                          .Int32("UseLevel", 128)
                                          .Int32("UseMaxLevel", 132)
                                          .Int32("Life", 136)
                                          .Int32("Mana", 140)
                                          .Int32("CoolTime", 144)
                                          .Int32("CureLevel", 148)
                                          .Int32("CureRate", 152)
                                          .Int32("MaxStack", 156)
                                          .Text("ImageName", 160, 52)
                                          .Int32("ItemEntity", 212)
                                          .Text("EquipSound", 216, 50)
                                          .Text("DropSound", 266, 50)
                                          .Text("Explain", 316, 256)
                                          .Text("ItemLargeImage", 572, 50)
                                          .Text("ExplainFileName", 622, 50)
                                          .Build();
    return layout;
}

// The four attribute types lie together, followed by the four values, although the chain names
// each type beside its value. Type n is at 132 + 4n and value n at 148 + 4n: AttributeType2 is at
// 140 and AttributeValue2 at 156. Reading a value from the four bytes after its type would give
// the next type instead. A fifth attribute would move the values as well as everything behind
// them.
const TableLayout& ItemEtcTableLayout() {
    // The key column is spelled "ID" here but "Id" in the potion layout; the spelling differs from
    // table to table, so check it here before asking for a column by name.
    static const TableLayout layout = LayoutBuilder("itemetc.bin", 680)
                                          .Int32("Disable", 0)
                                          .Int32("ID", 4)
                                          .Text("Name", 8, 50)
                                          .Text("KoreanName", 58, 50)
                                          .Int32("ItemType", 108)
                                          .Int32("Description", 112)
                                          .Int32("Weight", 116)
                                          .Int32("Price", 120)
                                          .Int32("SellPrice", 124)
                                          .Int32("MaxStack", 128)
                                          .Int32("AttributeType0", 132)
                                          .Int32("AttributeValue0", 148)
                                          .Int32("AttributeType1", 136)
                                          .Int32("AttributeValue1", 152)
                                          .Int32("AttributeType2", 140)
                                          .Int32("AttributeValue2", 156)
                                          .Int32("AttributeType3", 144)
                                          .Int32("AttributeValue3", 160)
                                          .Text("ImageName", 164, 52)
                                          .Int32("ItemEntity", 216)
                                          .Text("EquipSound", 220, 50)
                                          .Text("DropSound", 270, 50)
                                          .Text("ItemExplain", 320, 256)
                                          .Text("ItemLargeImage", 576, 50)
                                          .Text("ExplainFileName", 626, 50)
                                          .Int32("ChangeType", 676)
                                          .Build();
    return layout;
}

// There is no Disable column, so the record starts with its ID and a loader has no flag here to
// skip rows by. The three arrays hold 16 integers each and follow one another: 84 + 16 * 4 = 148,
// then 212, then 276. Changing the count of one moves the arrays behind it and the columns after
// them.
const TableLayout& ItemEtcDetailsTableLayout() {
    // Two places hold bytes that no column names. EtcItemID ends at 60, but the 64-bit GetExp
    // starts at 64, a multiple of eight, leaving 60-63. CheckSkillLevel is one byte at 482 and
    // RunQuestID starts at 484, leaving 483. UseSkillExplain starts at the odd offset 279 straight
    // after a one-byte level, and its 201 bytes end at 480, where the next 16-bit field begins.
    // The record size of 504 is a multiple of eight too.
    static const TableLayout layout = LayoutBuilder("itemetcdetails.bin", 504)
                                          .Int32("ID", 0)
                                          .Text("EtcItemName", 4, 52)
                                          .Int32("EtcItemID", 56)
                                          .Int64("GetExp", 64)
                                          .Int32("MoneyType", 72)
                                          .Int32("GetMoney", 76)
                                          .Int32("GetItemCountMax", 80)
                                          .Array("GetItem", FieldType::Int32, 84, 16, 1)
                                          .Array("GetItemCount", FieldType::Int32, 148, 16, 1)
                                          .Array("GetItemRate", FieldType::Int32, 212, 16, 1)
                                          .UInt16("UseSkillKind", 276)
                                          .UInt8("UseSkillLevel", 278)
                                          .Text("UseSkillExplain", 279, 201)
                                          .UInt16("CheckSkillKind", 480)
                                          .UInt8("CheckSkillLevel", 482)
                                          .Int32("RunQuestID", 484)
                                          .Int32("ItemMaxUseCount", 488)
                                          .Int32("ItemReuseTime", 492)
                                          .Int32("ItemEtcKey1", 496)
                                          .Int32("ItemEtcKey2", 500)
                                          .Build();
    return layout;
}

// The two 50-byte texts ImageName and DropSound come before the integers here, so Description is
// at 208 and ItemType at 212, the reverse of their order in the potion record. The offsets of the
// potion layout hold only up to KoreanName.
const TableLayout& ItemOptionTableLayout() {
    // The option columns lie in groups of three, type then minimum then maximum, 12 bytes to a
    // group: Option1Type is at 244 and Option2Type at 256. This differs from the attribute columns
    // of other tables, where the types come first and the values after them.
    static const TableLayout layout = LayoutBuilder("itemoption.bin", 624)
                                          .Int32("Disable", 0)
                                          .Int32("Id", 4)
                                          .Text("Name", 8, 50)
                                          .Text("KoreanName", 58, 50)
                                          .Text("ImageName", 108, 50)
                                          .Text("DropSound", 158, 50)
                                          .Int32("Description", 208)
                                          .Int32("ItemType", 212)
                                          .Int32("Weight", 216)
                                          .Int32("Price", 220)
                                          .Int32("SellPrice", 224)
                                          .Int32("MaxStack", 228)
                                          .Int32("ItemEntity", 232)
                                          .Int32("LevelMin", 236)
                                          .Int32("LevelMax", 240)
                                          .Int32("Option1Type", 244)
                                          .Int32("Option1MinRate", 248)
                                          .Int32("Option1MaxRate", 252)
                                          .Int32("Option2Type", 256)
                                          .Int32("Option2MinRate", 260)
                                          .Int32("Option2MaxRate", 264)
                                          .Text("Explain", 268, 256)
                                          .Text("ItemLargeImage", 524, 50)
                                          .Text("ExplainFileName", 574, 50)
                                          .Build();
    return layout;
}

// Three attribute types at 132 to 140 are followed by three values at 144 to 152, so a value lies
// 12 bytes behind its type; in the itemetc.bin record, with four pairs, the distance is 16.
// ExplainFileName takes 52 bytes so that Job starts at 568 + 52 = 620, a multiple of four, and
// ends the record at 624.
const TableLayout& ItemScrollTableLayout() {
    // The record size equals that of itemoption.bin, 624 bytes, while the columns differ from
    // offset 108 on. Reading one file with the other's layout would therefore not show up in the
    // size.
    static const TableLayout layout = LayoutBuilder("itemscroll.bin", 624)
                                          .Int32("Disable", 0)
                                          .Int32("Id", 4)
                                          .Text("Name", 8, 50)
                                          .Text("KoreanName", 58, 50)
                                          .Int32("ItemType", 108)
                                          .Int32("Description", 112)
                                          .Int32("Weight", 116)
                                          .Int32("Price", 120)
                                          .Int32("SellPrice", 124)
                                          .Int32("MaxStack", 128)
                                          .Int32("AttributeType0", 132)
                                          .Int32("AttributeValue0", 144)
                                          .Int32("AttributeType1", 136)
                                          .Int32("AttributeValue1", 148)
                                          .Int32("AttributeType2", 140)
                                          .Int32("AttributeValue2", 152)
                                          .Text("ImageName", 156, 52)
                                          .Int32("ItemEntity", 208)
                                          .Text("Region", 212, 50)
                                          .Text("Explain", 262, 256)
                                          .Text("ItemLargeImage", 518, 50)
                                          .Text("ExplainFileName", 568, 52)
                                          .Int32("Job", 620)
                                          .Build();
    return layout;
}

// With two attributes the values start at 140, 8 bytes behind their types, and ImageName follows
// at 148. From ItemEntity on, the texts run without a gap: 204, 254, 304, 560 and 610, the last
// ending at 660. Explain is the long one with 256 bytes; the other texts here take 50 or 52.
const TableLayout& ItemQuestTableLayout() {
    static const TableLayout layout = LayoutBuilder("itemquest.bin", 660)
                                          .Int32("Disable", 0)
                                          .Int32("Id", 4)
                                          .Text("Name", 8, 50)
                                          .Text("KoreanName", 58, 50)
                                          .Int32("ItemType", 108)
                                          .Int32("Description", 112)
                                          .Int32("Weight", 116)
                                          .Int32("Price", 120)
                                          .Int32("SellPrice", 124)
                                          .Int32("MaxStack", 128)
                                          .Int32("AttributeType0", 132)
                                          .Int32("AttributeValue0", 140)
                                          .Int32("AttributeType1", 136)
                                          .Int32("AttributeValue1", 144)
                                          .Text("ImageName", 148, 52)
                                          .Int32("ItemEntity", 200)
                                          .Text("EquipSound", 204, 50)
                                          .Text("DropSound", 254, 50)
                                          .Text("Explain", 304, 256)
                                          .Text("ItemLargeImage", 560, 50)
                                          .Text("ExplainFileName", 610, 50)
                                          .Build();
    return layout;
}

// The first 304 bytes have the same columns at the same offsets as the quest record. After them
// comes a 50-byte text in place of the 256-byte explanation, and there is no large image, so the
// record ends at 354 + 50 = 404.
const TableLayout& ItemSiegeTableLayout() {
    // "Addon Building Type" contains blanks, which belong to the column name used in a lookup.
    // Despite its ending it is a text of 50 bytes, not an integer like ItemType, so it has to be
    // read as text.
    static const TableLayout layout = LayoutBuilder("itemsiege.bin", 404)
                                          .Int32("Disable", 0)
                                          .Int32("Id", 4)
                                          .Text("Name", 8, 50)
                                          .Text("KoreanName", 58, 50)
                                          .Int32("ItemType", 108)
                                          .Int32("Description", 112)
                                          .Int32("Weight", 116)
                                          .Int32("Price", 120)
                                          .Int32("SellPrice", 124)
                                          .Int32("MaxStack", 128)
                                          .Int32("AttributeType0", 132)
                                          .Int32("AttributeValue0", 140)
                                          .Int32("AttributeType1", 136)
                                          .Int32("AttributeValue1", 144)
                                          .Text("ImageName", 148, 52)
                                          .Int32("ItemEntity", 200)
                                          .Text("EquipSound", 204, 50)
                                          .Text("DropSound", 254, 50)
                                          .Text("Addon Building Type", 304, 50)
                                          .Text("ExplainFileName", 354, 50)
                                          .Build();
    return layout;
}

// ItemEntity comes directly after ItemType here, which moves Description to 116, and Weight
// follows MaxStack at 140 instead of standing before the prices. Code that reads by fixed offsets
// taken from another item table would pick up the wrong columns; reading by name avoids that.
const TableLayout& ItemRidingTableLayout() {
    // The two 52-byte texts are the ones that end on an integer boundary. EquipSound runs from 152
    // to 204, where DecoLevel starts, and ExplainFileName from 584 to 636, the record size.
    // ImageName takes 50 here, since the text after it can start at any offset, in this case 278.
    static const TableLayout layout = LayoutBuilder("itemriding.bin", 636)
                                          .Int32("Disable", 0)
                                          .Int32("Id", 4)
                                          .Text("Name", 8, 50)
                                          .Text("KoreanName", 58, 50)
                                          .Int32("ItemType", 108)
                                          .Int32("ItemEntity", 112)
                                          .Int32("Description", 116)
                                          .Int32("PlayerRace", 120)
                                          .Int32("Speed", 124)
                                          .Int32("Price", 128)
                                          .Int32("SellPrice", 132)
                                          .Int32("MaxStack", 136)
                                          .Int32("Weight", 140)
                                          .Int32("CastingTime", 144)
                                          .Int32("EquipLevel", 148)
                                          .Text("EquipSound", 152, 52)
                                          .Int32("DecoLevel", 204)
                                          .Int32("IgnoreCritical", 208)
                                          .Int32("Dungeon", 212)
                                          .Int32("SafeZone", 216)
                                          .Int32("TimerType", 220)
                                          .Int32("TimerValue", 224)
                                          .Text("ImageName", 228, 50)
                                          .Text("ItemExplain", 278, 256)
                                          .Text("ItemLargeImage", 534, 50)
                                          .Text("ExplainFileName", 584, 52)
                                          .Build();
    return layout;
}

// This is the quest record with six integers, Strength to Quickness, put in behind Description.
// They take 24 bytes, so the columns after them lie 24 further on: Weight moves from 116 to 140,
// ImageName from 148 to 172, and the record size from 660 to 684. The long text is named
// "ItemExplain" here and "Explain" in the quest layout.
const TableLayout& ItemResetTableLayout() {
    static const TableLayout layout = LayoutBuilder("itemreset.bin", 684)
                                          .Int32("Disable", 0)
                                          .Int32("Id", 4)
                                          .Text("Name", 8, 50)
                                          .Text("KoreanName", 58, 50)
                                          .Int32("ItemType", 108)
                                          .Int32("Description", 112)
                                          .Int32("Strength", 116)
                                          .Int32("Dexterity", 120)
                                          .Int32("Intelligence", 124)
                                          .Int32("Mentality", 128)
                                          .Int32("Health", 132)
                                          .Int32("Quickness", 136)
                                          .Int32("Weight", 140)
                                          .Int32("Price", 144)
                                          .Int32("SellPrice", 148)
                                          .Int32("MaxStack", 152)
                                          .Int32("AttributeType0", 156)
                                          .Int32("AttributeValue0", 164)
                                          .Int32("AttributeType1", 160)
                                          .Int32("AttributeValue1", 168)
                                          .Text("ImageName", 172, 52)
                                          .Int32("ItemEntity", 224)
                                          .Text("EquipSound", 228, 50)
                                          .Text("DropSound", 278, 50)
                                          .Text("ItemExplain", 328, 256)
                                          .Text("ItemLargeImage", 584, 50)
                                          .Text("ExplainFileName", 634, 50)
                                          .Build();
    return layout;
}

// "Level" names two things: a single integer at 124 and an array of three integers starting at
// 128. "Lv%dModel" carries a printf-style place for the number in the middle of the name, since
// here the number is not at the end.
const TableLayout& ItemPetTableLayout() {
    // The arrays fill the space between the single columns exactly, which is the quickest check
    // after a change: three integers from 128 end at 140, three more at 152; MaxWeightRate runs
    // from 184 to 196, and the three ExpValue arrays of four integers start at 196, 212 and 228
    // and end at 244. The six image texts take 50 bytes each from 256 to 556. The first pair has
    // no number in its names; the others end in 2 and 3.
    static const TableLayout layout = LayoutBuilder("itempet.bin", 864)
                                          .Int32("Disable", 0)
                                          .Int32("ID", 4)
                                          .Text("Name", 8, 50)
                                          .Text("KoreanName", 58, 50)
                                          .Int32("ItemType", 108)
                                          .Int32("ItemEntity", 112)
                                          .Int32("Description", 116)
                                          .Int32("Kind", 120)
                                          .Int32("Level", 124)
                                          .Array("Level", FieldType::Int32, 128, 3, 1)
                                          .Array("Lv%dModel", FieldType::Int32, 140, 3, 1)
                                          .Int32("FeedCount1", 152)
                                          .Int32("FeedCount2", 156)
                                          .Int32("Price", 160)
                                          .Int32("SellPrice", 164)
                                          .Int32("MaxStack", 168)
                                          .Int32("Weight", 172)
                                          .Int32("HungryTime", 176)
                                          .Int32("MaxHungryCount", 180)
                                          .Array("MaxWeightRate", FieldType::Int32, 184, 3, 1)
                                          .Array("Level1_ExpValue", FieldType::Int32, 196, 4, 1)
                                          .Array("Level2_ExpValue", FieldType::Int32, 212, 4, 1)
                                          .Array("Level3_ExpValue", FieldType::Int32, 228, 4, 1)
                                          .Int32("TimerType", 244)
                                          .Int32("TimerValue", 248)
                                          .Int32("Restoration", 252)
                                          .Text("ImageName", 256, 50)
                                          .Text("ItemLargeImage", 306, 50)
                                          .Text("ImageName2", 356, 50)
                                          .Text("ItemLargeImage2", 406, 50)
                                          .Text("ImageName3", 456, 50)
                                          .Text("ItemLargeImage3", 506, 50)
                                          .Text("ItemExplain", 556, 256)
                                          .Text("ExplainFileName", 812, 52)
                                          .Build();
    return layout;
}

// Weight and the prices come before ItemType here, so offset 108 holds the weight, where the
// potion record has its item type. ItemExplain takes 258 bytes instead of the 256 of other tables:
// it starts at 186 and so ends at 444, a multiple of four.
const TableLayout& ItemFishTableLayout() {
    static const TableLayout layout = LayoutBuilder("itemfish.bin", 444)
                                          .Int32("Disable", 0)
                                          .Int32("ID", 4)
                                          .Text("Name", 8, 50)
                                          .Text("KoreanName", 58, 50)
                                          .Int32("Weight", 108)
                                          .Int32("Price", 112)
                                          .Int32("SellPrice", 116)
                                          .Int32("ItemType", 120)
                                          .Int32("ItemEntity", 124)
                                          .Int32("Description", 128)
                                          .Int32("RewardGrade", 132)
                                          .Text("ImageName", 136, 50)
                                          .Text("ItemExplain", 186, 258)
                                          .Build();
    return layout;
}

// Columns, offsets and record size are the same as in the fish layout; the file name is what
// differs. They remain two separate objects, so a change to one record format has to be made in
// its own function and does not carry over to the other.
const TableLayout& ItemRandomBoxTableLayout() {
    static const TableLayout layout = LayoutBuilder("itemrandombox.bin", 444)
                                          .Int32("Disable", 0)
                                          .Int32("ID", 4)
                                          .Text("Name", 8, 50)
                                          .Text("KoreanName", 58, 50)
                                          .Int32("Weight", 108)
                                          .Int32("Price", 112)
                                          .Int32("SellPrice", 116)
                                          .Int32("ItemType", 120)
                                          .Int32("ItemEntity", 124)
                                          .Int32("Description", 128)
                                          .Int32("RewardGrade", 132)
                                          .Text("ImageName", 136, 50)
                                          .Text("ItemExplain", 186, 258)
                                          .Build();
    return layout;
}

// Most column names carry a prefix here, such as "nItemType" or "szImageName", so a lookup with
// the plain names of the other tables does not match them; from AttributeType0 on the names are
// plain again. The two names are also the other way round: the Korean one is at 8 and the second
// at 58, whereas the other item records have KoreanName at 58.
const TableLayout& ItemBuffScrollTableLayout() {
    // The skill columns mix widths. The four kinds are 16-bit values at 572 + 2n, the four levels
    // 32-bit values at 580 + 4n: for n = 3 that is 578 and 592. Reading a kind as 32 bits would
    // take in the next kind too. Four kinds fill 8 bytes, so the levels start on a multiple of
    // four without padding.
    static const TableLayout layout = LayoutBuilder("itembuffscroll.bin", 604)
                                          .Int32("bDisable", 0)
                                          .Int32("nID", 4)
                                          .Text("szKoreanName", 8, 50)
                                          .Text("szEnglishName", 58, 50)
                                          .Int32("nItemType", 108)
                                          .Int32("nItemEntity", 112)
                                          .Int32("nDescription", 116)
                                          .Int32("nPrice", 120)
                                          .Int32("nSellPrice", 124)
                                          .Int32("nWeight", 128)
                                          .Int32("nEquipLevel", 132)
                                          .Int32("bAttitudeOn", 136)
                                          .Int32("nMaxStack", 140)
                                          .Text("szImageName", 144, 50)
                                          .Text("szItemExplain", 194, 256)
                                          .Text("szItemLargeImage", 450, 50)
                                          .Text("szExplainFileName", 500, 52)
                                          .Int32("nDecoLevel", 552)
                                          .Int32("AttributeType0", 556)
                                          .Int32("AttributeValue0", 564)
                                          .Int32("AttributeType1", 560)
                                          .Int32("AttributeValue1", 568)
                                          .UInt16("SkillKind0", 572)
                                          .Int32("SkillLevel0", 580)
                                          .UInt16("SkillKind1", 574)
                                          .Int32("SkillLevel1", 584)
                                          .UInt16("SkillKind2", 576)
                                          .Int32("SkillLevel2", 588)
                                          .UInt16("SkillKind3", 578)
                                          .Int32("SkillLevel3", 592)
                                          .Int32("UseMinLevel", 596)
                                          .Int32("UseMaxLevel", 600)
                                          .Build();
    return layout;
}

// Attributes are numbered from 1 to 5 here, not from 0, so a loop that builds the column names has
// to start at 1. Type n is at 128 + 4n and value n at 148 + 4n: AttributeType5 is at 148 and
// AttributeValue5 at 168.
const TableLayout& ItemCharmTableLayout() {
    // The five pairs end at 172, where ImageName starts in the reset record as well, so the
    // columns from there to ExplainFileName have the same offsets in both. Three integers follow
    // the last text, from 684 to 696.
    static const TableLayout layout = LayoutBuilder("itemcharm.bin", 696)
                                          .Int32("Disable", 0)
                                          .Int32("ID", 4)
                                          .Text("Name", 8, 50)
                                          .Text("KoreanName", 58, 50)
                                          .Int32("ItemType", 108)
                                          .Int32("Description", 112)
                                          .Int32("Weight", 116)
                                          .Int32("Price", 120)
                                          .Int32("SellPrice", 124)
                                          .Int32("MaxStack", 128)
                                          .Int32("AttributeType1", 132)
                                          .Int32("AttributeValue1", 152)
                                          .Int32("AttributeType2", 136)
                                          .Int32("AttributeValue2", 156)
                                          .Int32("AttributeType3", 140)
                                          .Int32("AttributeValue3", 160)
                                          .Int32("AttributeType4", 144)
                                          .Int32("AttributeValue4", 164)
                                          .Int32("AttributeType5", 148)
                                          .Int32("AttributeValue5", 168)
                                          .Text("ImageName", 172, 52)
                                          .Int32("ItemEntity", 224)
                                          .Text("EquipSound", 228, 50)
                                          .Text("DropSound", 278, 50)
                                          .Text("ItemExplain", 328, 256)
                                          .Text("ItemLargeImage", 584, 50)
                                          .Text("ExplainFileName", 634, 50)
                                          .Int32("SubType", 684)
                                          .Int32("UseMinLevel", 688)
                                          .Int32("UseMaxLevel", 692)
                                          .Build();
    return layout;
}

// Up to offset 676 the columns lie as in the itemetc.bin record. There CraftSkill takes the place
// of ChangeType, and LeanLevel adds four bytes, giving 684.
const TableLayout& ItemRecipeTableLayout() {
    // The size is also that of itemreset.bin, whose columns differ from offset 116 on, so an equal
    // record size does not prove that the right layout is in use.
    static const TableLayout layout = LayoutBuilder("itemrecipe.bin", 684)
                                          .Int32("Disable", 0)
                                          .Int32("Id", 4)
                                          .Text("Name", 8, 50)
                                          .Text("KoreanName", 58, 50)
                                          .Int32("ItemType", 108)
                                          .Int32("Description", 112)
                                          .Int32("Weight", 116)
                                          .Int32("Price", 120)
                                          .Int32("SellPrice", 124)
                                          .Int32("MaxStack", 128)
                                          .Int32("AttributeType0", 132)
                                          .Int32("AttributeValue0", 148)
                                          .Int32("AttributeType1", 136)
                                          .Int32("AttributeValue1", 152)
                                          .Int32("AttributeType2", 140)
                                          .Int32("AttributeValue2", 156)
                                          .Int32("AttributeType3", 144)
                                          .Int32("AttributeValue3", 160)
                                          .Text("ImageName", 164, 52)
                                          .Int32("ItemEntity", 216)
                                          .Text("EquipSound", 220, 50)
                                          .Text("DropSound", 270, 50)
                                          .Text("ItemExplain", 320, 256)
                                          .Text("ItemLargeImage", 576, 50)
                                          .Text("ExplainFileName", 626, 50)
                                          .Int32("CraftSkill", 676)
                                          .Int32("LeanLevel", 680)
                                          .Build();
    return layout;
}

// Five 32-bit integers and nothing else: 5 * 4 = 20 bytes. There is no Disable column to filter
// on, and the underscores in "Guild_Join_Delete_Item" are part of the name to look up.
const TableLayout& RewardItemTableLayout() {
    static const TableLayout layout = LayoutBuilder("rewarditem.bin", 20)
                                          .Int32("ID", 0)
                                          .Int32("WarAreaIndex", 4)
                                          .Int32("WarType", 8)
                                          .Int32("RewardItem", 12)
                                          .Int32("Guild_Join_Delete_Item", 16)
                                          .Build();
    return layout;
}

// Without a Disable column the record starts with MallID, so the two names lie four bytes earlier
// than in the potion record, at 4 and 54. Together they take 100 bytes, which puts InventoryCount
// at 104 and the end at 108.
const TableLayout& ItemMallTableLayout() {
    static const TableLayout layout = LayoutBuilder("itemmall.bin", 108)
                                          .Int32("MallID", 0)
                                          .Text("Name", 4, 50)
                                          .Text("KoreanName", 54, 50)
                                          .Int32("InventoryCount", 104)
                                          .Build();
    return layout;
}

// Three integers make up the 12 bytes. The record has neither an ID nor a Disable column, so a row
// is known by its race and item type, and a loader has no flag to skip it by.
const TableLayout& BeginItemTableLayout() {
    static const TableLayout layout =
        LayoutBuilder("beginitem.bin", 12).Int32("PlayerRace", 0).Int32("ItemType", 4).Int32("ItemCount", 8).Build();
    return layout;
}

// The first call builds any of the 18 layouts not yet built and stores their addresses. These are
// the same objects the single functions return, so comparing pointers is enough to recognise a
// layout. The list is put together by hand: a new layout function has to be added here too, or
// code that walks the list will not see it.
const std::vector<const TableLayout*>& ItemTableLayouts() {
    // The layouts are complete before this vector is, and statics are destroyed in reverse order,
    // so the pointers in it stay valid for as long as the vector exists.
    static const std::vector<const TableLayout*> all = {
        &ItemPotionTableLayout(),     &ItemEtcTableLayout(),    &ItemEtcDetailsTableLayout(),
        &ItemOptionTableLayout(),     &ItemScrollTableLayout(), &ItemQuestTableLayout(),
        &ItemSiegeTableLayout(),      &ItemRidingTableLayout(), &ItemResetTableLayout(),
        &ItemPetTableLayout(),        &ItemFishTableLayout(),   &ItemRandomBoxTableLayout(),
        &ItemBuffScrollTableLayout(), &ItemCharmTableLayout(),  &ItemRecipeTableLayout(),
        &RewardItemTableLayout(),     &ItemMallTableLayout(),   &BeginItemTableLayout()};
    return all;
}
