/*
 * Describes the binary records of fourteen item-crafting files, so that generic table code can
 * read fields by name. Each function builds its layout on the first call and returns the same
 * object from then on. A field has a name, a type and a byte offset, and the builder's second
 * argument is the record size, which in each layout equals the end of the field lying furthest
 * into the record. The recipe list loader shows the path: it hands a layout to a CSchemaTable,
 * loads a file, then asks the layout for a field index. CraftingTableLayouts collects the
 * addresses of them all.
 */
#include "tables/CraftingTableSchemas.h"

// Three 4-byte integers at 0, 4 and 8 fill the 12-byte record exactly. The row has neither a
// Disable flag nor an ID, so a reader has only these three values to select a row by.
const TableLayout& ItemComPlusRateTableLayout() {
    // A function-local static is initialised once, on the first call, even when several threads
    // arrive together. Later calls skip the whole builder chain. This also avoids depending on the
    // order in which globals of different source files are initialised, since the layout exists as
    // soon as someone asks for it.
    static const TableLayout layout = LayoutBuilder("ItemComPlusRate.bin", 12)
                                          .Int32("TotalSellPrice", 0)
                                          .Int32("ChoiceRate", 4)
                                          .Int32("GradeUpRate", 8)
                                          .Build();
    // The object lives until static destruction at program exit, so a caller may keep this
    // reference or its address. CraftingTableLayouts relies on that.
    return layout;
}

// The smallest record here: a pair of integers, BasicItem at 0 and GradeUpItem at 4, 8 bytes in
// all. As there is no Disable field, a loader that tests Disable, as the decomposition loader
// does, cannot be copied for this table unchanged.
const TableLayout& ItemComGradeUpTableLayout() {
    // Offsets are written out by hand rather than summed from the field sizes. Inserting a field
    // therefore means moving the offset of each field stored after it and raising the record size
    // as well.
    static const TableLayout layout =
        LayoutBuilder("ItemComGradeUp.bin", 8).Int32("BasicItem", 0).Int32("GradeUpItem", 4).Build();
    return layout;
}

// Twenty-one 4-byte integers make up the 84 bytes. After six leading fields come seven pairs of
// result item and rate, and Rank closes the record at 80. Disable is only described here: nothing
// in the layout drops disabled rows, so that test belongs to the code that reads the table.
const TableLayout& ItemComTableLayout() {
    // The pairs count from 0 and are 8 bytes apart: MakeItemN is at 24 + 8 * N and MakeItemRateN
    // at 28 + 8 * N. For N = 3 that gives 48 and 52, and for N = 6 it gives 72 and 76, after which
    // Rank follows directly. An eighth pair would have to push Rank and the record size up by 8.
    static const TableLayout layout = LayoutBuilder("ItemCom.bin", 84)
                                          .Int32("Disable", 0)
                                          .Int32("Id", 4)
                                          .Int32("Material1", 8)
                                          .Int32("Material2", 12)
                                          .Int32("AddItem", 16)
                                          .Int32("PlusRate", 20)
                                          .Int32("MakeItem0", 24)
                                          .Int32("MakeItemRate0", 28)
                                          .Int32("MakeItem1", 32)
                                          .Int32("MakeItemRate1", 36)
                                          .Int32("MakeItem2", 40)
                                          .Int32("MakeItemRate2", 44)
                                          .Int32("MakeItem3", 48)
                                          .Int32("MakeItemRate3", 52)
                                          .Int32("MakeItem4", 56)
                                          .Int32("MakeItemRate4", 60)
                                          .Int32("MakeItem5", 64)
                                          .Int32("MakeItemRate5", 68)
                                          .Int32("MakeItem6", 72)
                                          .Int32("MakeItemRate6", 76)
                                          .Int32("Rank", 80)
                                          .Build();
    return layout;
}

// Seven 4-byte integers end at 28, yet Cost starts at 32. The 4 bytes between belong to no field
// and put the 64-bit value on an 8-byte boundary, as a C++ compiler would in a struct. The record
// size counts them: 32 + 8 = 40.
const TableLayout& ItemCombinationTableLayout() {
    // Closing the gap by moving Cost to 28 would make its low half come from the padding and its
    // high half from the real low half on a little-endian machine, so the unused bytes must stay.
    // The identifier is spelt ID here but Id in the ItemCom layout; look it up with the spelling
    // of the layout in use.
    static const TableLayout layout = LayoutBuilder("itemcombination.bin", 40)
                                          .Int32("Disable", 0)
                                          .Int32("ID", 4)
                                          .Int32("MakeItem", 8)
                                          .Int32("Material1", 12)
                                          .Int32("Material2", 16)
                                          .Int32("Set", 20)
                                          .Int32("SuccessRate", 24)
                                          .Int64("Cost", 32)
                                          .Build();
    return layout;
}

// Mixes integers with fixed-width text. The two 50-byte names run from 8 to 58 and from 58 to 108,
// so Description at 108 is still a multiple of 4 without padding. The 52-byte icon name fills 128
// to 180, and the last two integers bring the record to 188.
const TableLayout& ItemSetTableLayout() {
    // Fields are not listed in storage order: Boots is declared next to the other armour pieces
    // but lies at 180, behind the icon name, while Gloves ends at 128 where that name begins. Each
    // offset is given explicitly, so the declaration order does not decide where a field is read.
    // Do not renumber Boots to 128 to make the list look regular, since it would then read the
    // first four bytes of the icon name.
    static const TableLayout layout = LayoutBuilder("itemset.bin", 188)
                                          .Int32("Disable", 0)
                                          .Int32("Id", 4)
                                          .Text("Name", 8, 50)
                                          .Text("KoreanName", 58, 50)
                                          .Int32("Description", 108)
                                          .Int32("Up", 112)
                                          .Int32("Down", 116)
                                          .Int32("Helmet", 120)
                                          .Int32("Gloves", 124)
                                          .Int32("Boots", 180)
                                          .Text("IconFileName", 128, 52)
                                          .Int32("TrinityArmorRecipe", 184)
                                          .Build();
    return layout;
}

// A 620-byte record in three blocks. The first 220 bytes hold identity, names, item slots, the
// icon name and two SET_ fields; the next 200 hold the fifty ITEMSETTYPE values; the last 200 hold
// the fifty ITEMSETVALUE values. Unlike in the itemset layout, Boots follows Gloves directly here,
// at 132, so offsets cannot be carried over from one layout to the other.
const TableLayout& ItemSetAdvanceTableLayout() {
    // ITEMSETTYPEa_b is at 220 + 20 * a + 4 * b, with a from 0 to 9 and b from 0 to 4, and the
    // matching ITEMSETVALUEa_b lies 200 bytes later. For a = 3 and b = 2 that is 220 + 60 + 8 =
    // 288 for the type and 488 for the value. The list interleaves types and values, but the
    // record keeps them in separate blocks, so a type is not followed by its own value in memory.
    // ACC holds four integers from 144 to 160, where the icon name starts.
    static const TableLayout layout = LayoutBuilder("itemsetadvance.bin", 620)
                                          .Int32("Disable", 0)
                                          .Int32("Id", 4)
                                          .Text("Name", 8, 50)
                                          .Text("KoreanName", 58, 50)
                                          .Int32("IsOptionUse", 108)
                                          .Int32("Description", 112)
                                          .Int32("Up", 116)
                                          .Int32("Down", 120)
                                          .Int32("Helmet", 124)
                                          .Int32("Gloves", 128)
                                          .Int32("Boots", 132)
                                          .Int32("WEAPONE", 136)
                                          .Int32("SHIELD", 140)
                                          .Array("ACC", FieldType::Int32, 144, 4, 1)
                                          .Text("IconFileName", 160, 52)
                                          .Int32("SET_TYPE", 212)
                                          .Int32("SET_ITEM_NUM", 216)
                                          .Int32("ITEMSETTYPE0_0", 220)
                                          .Int32("ITEMSETVALUE0_0", 420)
                                          .Int32("ITEMSETTYPE0_1", 224)
                                          .Int32("ITEMSETVALUE0_1", 424)
                                          .Int32("ITEMSETTYPE0_2", 228)
                                          .Int32("ITEMSETVALUE0_2", 428)
                                          .Int32("ITEMSETTYPE0_3", 232)
                                          .Int32("ITEMSETVALUE0_3", 432)
                                          .Int32("ITEMSETTYPE0_4", 236)
                                          .Int32("ITEMSETVALUE0_4", 436)
                                          .Int32("ITEMSETTYPE1_0", 240)
                                          .Int32("ITEMSETVALUE1_0", 440)
                                          .Int32("ITEMSETTYPE1_1", 244)
                                          .Int32("ITEMSETVALUE1_1", 444)
                                          .Int32("ITEMSETTYPE1_2", 248)
                                          .Int32("ITEMSETVALUE1_2", 448)
                                          .Int32("ITEMSETTYPE1_3", 252)
                                          .Int32("ITEMSETVALUE1_3", 452)
                                          .Int32("ITEMSETTYPE1_4", 256)
                                          .Int32("ITEMSETVALUE1_4", 456)
                                          .Int32("ITEMSETTYPE2_0", 260)
                                          .Int32("ITEMSETVALUE2_0", 460)
                                          .Int32("ITEMSETTYPE2_1", 264)
                                          .Int32("ITEMSETVALUE2_1", 464)
                                          .Int32("ITEMSETTYPE2_2", 268)
                                          .Int32("ITEMSETVALUE2_2", 468)
                                          .Int32("ITEMSETTYPE2_3", 272)
                                          .Int32("ITEMSETVALUE2_3", 472)
                                          .Int32("ITEMSETTYPE2_4", 276)
                                          .Int32("ITEMSETVALUE2_4", 476)
                                          .Int32("ITEMSETTYPE3_0", 280)
                                          .Int32("ITEMSETVALUE3_0", 480)
                                          .Int32("ITEMSETTYPE3_1", 284)
                                          .Int32("ITEMSETVALUE3_1", 484)
                                          .Int32("ITEMSETTYPE3_2", 288)
                                          .Int32("ITEMSETVALUE3_2", 488)
                                          .Int32("ITEMSETTYPE3_3", 292)
                                          .Int32("ITEMSETVALUE3_3", 492)
                                          .Int32("ITEMSETTYPE3_4", 296)
                                          .Int32("ITEMSETVALUE3_4", 496)
                                          .Int32("ITEMSETTYPE4_0", 300)
                                          .Int32("ITEMSETVALUE4_0", 500)
                                          .Int32("ITEMSETTYPE4_1", 304)
                                          .Int32("ITEMSETVALUE4_1", 504)
                                          .Int32("ITEMSETTYPE4_2", 308)
                                          .Int32("ITEMSETVALUE4_2", 508)
                                          .Int32("ITEMSETTYPE4_3", 312)
                                          .Int32("ITEMSETVALUE4_3", 512)
                                          .Int32("ITEMSETTYPE4_4", 316)
                                          .Int32("ITEMSETVALUE4_4", 516)
                                          .Int32("ITEMSETTYPE5_0", 320)
                                          .Int32("ITEMSETVALUE5_0", 520)
                                          .Int32("ITEMSETTYPE5_1", 324)
                                          .Int32("ITEMSETVALUE5_1", 524)
                                          .Int32("ITEMSETTYPE5_2", 328)
                                          .Int32("ITEMSETVALUE5_2", 528)
                                          .Int32("ITEMSETTYPE5_3", 332)
                                          .Int32("ITEMSETVALUE5_3", 532)
                                          .Int32("ITEMSETTYPE5_4", 336)
                                          .Int32("ITEMSETVALUE5_4", 536)
                                          .Int32("ITEMSETTYPE6_0", 340)
                                          .Int32("ITEMSETVALUE6_0", 540)
                                          .Int32("ITEMSETTYPE6_1", 344)
                                          .Int32("ITEMSETVALUE6_1", 544)
                                          .Int32("ITEMSETTYPE6_2", 348)
                                          .Int32("ITEMSETVALUE6_2", 548)
                                          .Int32("ITEMSETTYPE6_3", 352)
                                          .Int32("ITEMSETVALUE6_3", 552)
                                          .Int32("ITEMSETTYPE6_4", 356)
                                          .Int32("ITEMSETVALUE6_4", 556)
                                          .Int32("ITEMSETTYPE7_0", 360)
                                          .Int32("ITEMSETVALUE7_0", 560)
                                          .Int32("ITEMSETTYPE7_1", 364)
                                          .Int32("ITEMSETVALUE7_1", 564)
                                          .Int32("ITEMSETTYPE7_2", 368)
                                          .Int32("ITEMSETVALUE7_2", 568)
                                          .Int32("ITEMSETTYPE7_3", 372)
                                          .Int32("ITEMSETVALUE7_3", 572)
                                          .Int32("ITEMSETTYPE7_4", 376)
                                          .Int32("ITEMSETVALUE7_4", 576)
                                          .Int32("ITEMSETTYPE8_0", 380)
                                          .Int32("ITEMSETVALUE8_0", 580)
                                          .Int32("ITEMSETTYPE8_1", 384)
                                          .Int32("ITEMSETVALUE8_1", 584)
                                          .Int32("ITEMSETTYPE8_2", 388)
                                          .Int32("ITEMSETVALUE8_2", 588)
                                          .Int32("ITEMSETTYPE8_3", 392)
                                          .Int32("ITEMSETVALUE8_3", 592)
                                          .Int32("ITEMSETTYPE8_4", 396)
                                          .Int32("ITEMSETVALUE8_4", 596)
                                          .Int32("ITEMSETTYPE9_0", 400)
                                          .Int32("ITEMSETVALUE9_0", 600)
                                          .Int32("ITEMSETTYPE9_1", 404)
                                          .Int32("ITEMSETVALUE9_1", 604)
                                          .Int32("ITEMSETTYPE9_2", 408)
                                          .Int32("ITEMSETVALUE9_2", 608)
                                          .Int32("ITEMSETTYPE9_3", 412)
                                          .Int32("ITEMSETVALUE9_3", 612)
                                          .Int32("ITEMSETTYPE9_4", 416)
                                          .Int32("ITEMSETVALUE9_4", 616)
                                          .Build();
    // The last value starts at 616 and ends at 620, the record size. Adding a sixth entry per
    // group would change the step of 20 and so move nearly all of the type and value offsets.
    return layout;
}

// The same 40-byte shape as the itemcombination record: seven integers up to 28, 4 unused bytes,
// then a 64-bit Cost at 32. The fields in between differ, though. Set is at 24 and the rate at 20
// here, while itemcombination has them the other way round, so the two layouts are not
// interchangeable.
const TableLayout& IUpgradeTableLayout() {
    // The rate field is named with a space, "Success Rate", whereas the combination layouts use
    // "SuccessRate". The name is the lookup key, so code shared between these tables needs the
    // right spelling for each.
    static const TableLayout layout = LayoutBuilder("iupgrade.bin", 40)
                                          .Int32("Disable", 0)
                                          .Int32("ID", 4)
                                          .Int32("MakeItem", 8)
                                          .Int32("Material", 12)
                                          .Int32("MaterialItemType", 16)
                                          .Int32("Success Rate", 20)
                                          .Int32("Set", 24)
                                          .Int64("Cost", 32)
                                          .Build();
    return layout;
}

// Eight 4-byte integers fill the 32 bytes with no gap. Cost is a 32-bit field at 28, not the
// 64-bit one of the itemcombination and iupgrade layouts, so it needs no padding in front and
// cannot hold an amount above 2,147,483,647.
const TableLayout& ItemOptionCombinationTableLayout() {
    // Declaring Cost as Int64 to match the other tables would make it span 28 to 36, past the end
    // of the 32-byte record and into the next one.
    static const TableLayout layout = LayoutBuilder("itemoptioncombination.bin", 32)
                                          .Int32("Disable", 0)
                                          .Int32("ID", 4)
                                          .Int32("MakeItem", 8)
                                          .Int32("Material", 12)
                                          .Int32("MaterialCount", 16)
                                          .Int32("Grade", 20)
                                          .Int32("SuccessRate", 24)
                                          .Int32("Cost", 28)
                                          .Build();
    return layout;
}

// After three leading integers, the 180-byte record is a run of pairs, a SuccessRate followed by
// its Money, 8 bytes per pair. Nine Rank pairs come first, then four each for Strength, Dexterity
// and Intelligence: 12 + (9 + 12) * 8 = 180. ItemId at 8 is a separate field from the row's own ID
// at 4.
const TableLayout& ItemEnchantTableLayout() {
    // Within a group, step n starts at the group's base plus 8 * n, and its Money lies 4 bytes
    // further on. The bases are 12 for Rank, 84 for Strength, 116 for Dexterity and 148 for
    // Intelligence. Dexterity2, for instance, has its rate at 116 + 16 = 132 and its money at 136.
    // The field names contain a space between the step and the quantity, which a name built at run
    // time must reproduce.
    static const TableLayout layout = LayoutBuilder("itemenchant.bin", 180)
                                          .Int32("Disable", 0)
                                          .Int32("ID", 4)
                                          .Int32("ItemId", 8)
                                          .Int32("Rank0 SuccessRate", 12)
                                          .Int32("Rank0 Money", 16)
                                          .Int32("Rank1 SuccessRate", 20)
                                          .Int32("Rank1 Money", 24)
                                          .Int32("Rank2 SuccessRate", 28)
                                          .Int32("Rank2 Money", 32)
                                          .Int32("Rank3 SuccessRate", 36)
                                          .Int32("Rank3 Money", 40)
                                          .Int32("Rank4 SuccessRate", 44)
                                          .Int32("Rank4 Money", 48)
                                          .Int32("Rank5 SuccessRate", 52)
                                          .Int32("Rank5 Money", 56)
                                          .Int32("Rank6 SuccessRate", 60)
                                          .Int32("Rank6 Money", 64)
                                          .Int32("Rank7 SuccessRate", 68)
                                          .Int32("Rank7 Money", 72)
                                          .Int32("Rank8 SuccessRate", 76)
                                          .Int32("Rank8 Money", 80)
                                          .Int32("Strength0 SuccessRate", 84)
                                          .Int32("Strength0 Money", 88)
                                          .Int32("Strength1 SuccessRate", 92)
                                          .Int32("Strength1 Money", 96)
                                          .Int32("Strength2 SuccessRate", 100)
                                          .Int32("Strength2 Money", 104)
                                          .Int32("Strength3 SuccessRate", 108)
                                          .Int32("Strength3 Money", 112)
                                          .Int32("Dexterity0 SuccessRate", 116)
                                          .Int32("Dexterity0 Money", 120)
                                          .Int32("Dexterity1 SuccessRate", 124)
                                          .Int32("Dexterity1 Money", 128)
                                          .Int32("Dexterity2 SuccessRate", 132)
                                          .Int32("Dexterity2 Money", 136)
                                          .Int32("Dexterity3 SuccessRate", 140)
                                          .Int32("Dexterity3 Money", 144)
                                          .Int32("Intelligence0 SuccessRate", 148)
                                          .Int32("Intelligence0 Money", 152)
                                          .Int32("Intelligence1 SuccessRate", 156)
                                          .Int32("Intelligence1 Money", 160)
                                          .Int32("Intelligence2 SuccessRate", 164)
                                          .Int32("Intelligence2 Money", 168)
                                          .Int32("Intelligence3 SuccessRate", 172)
                                          .Int32("Intelligence3 Money", 176)
                                          .Build();
    // Each group starts where the one before it ends, so adding a Rank step would shift the three
    // attribute groups by 8 bytes and lengthen the record to 188.
    return layout;
}

// The layout that CRecipeListTable::Load uses. That loader files rows by ProductType at 4, not by
// ID at 0, so when two rows share a ProductType only the first can be found. Renaming ProductType
// here would break that lookup without a compile error, because the name is matched as a string at
// run time.
const TableLayout& RecipeListTableLayout() {
    // Twenty-one pairs, numbered 0 to 20, follow the two leading integers. RecipeListN has its
    // EquipType at 8 + 8 * N and its ItemType at 12 + 8 * N: entry 10 is at 88 and 92, and entry
    // 20 at 168 and 172, which ends the record at 176. The record has no count of used entries, so
    // the layout itself does not tell a reader where a shorter list stops.
    static const TableLayout layout = LayoutBuilder("recipelist.bin", 176)
                                          .Int32("ID", 0)
                                          .Int32("ProductType", 4)
                                          .Int32("RecipeList0 EquipType", 8)
                                          .Int32("RecipeList0 ItemType", 12)
                                          .Int32("RecipeList1 EquipType", 16)
                                          .Int32("RecipeList1 ItemType", 20)
                                          .Int32("RecipeList2 EquipType", 24)
                                          .Int32("RecipeList2 ItemType", 28)
                                          .Int32("RecipeList3 EquipType", 32)
                                          .Int32("RecipeList3 ItemType", 36)
                                          .Int32("RecipeList4 EquipType", 40)
                                          .Int32("RecipeList4 ItemType", 44)
                                          .Int32("RecipeList5 EquipType", 48)
                                          .Int32("RecipeList5 ItemType", 52)
                                          .Int32("RecipeList6 EquipType", 56)
                                          .Int32("RecipeList6 ItemType", 60)
                                          .Int32("RecipeList7 EquipType", 64)
                                          .Int32("RecipeList7 ItemType", 68)
                                          .Int32("RecipeList8 EquipType", 72)
                                          .Int32("RecipeList8 ItemType", 76)
                                          .Int32("RecipeList9 EquipType", 80)
                                          .Int32("RecipeList9 ItemType", 84)
                                          .Int32("RecipeList10 EquipType", 88)
                                          .Int32("RecipeList10 ItemType", 92)
                                          .Int32("RecipeList11 EquipType", 96)
                                          .Int32("RecipeList11 ItemType", 100)
                                          .Int32("RecipeList12 EquipType", 104)
                                          .Int32("RecipeList12 ItemType", 108)
                                          .Int32("RecipeList13 EquipType", 112)
                                          .Int32("RecipeList13 ItemType", 116)
                                          .Int32("RecipeList14 EquipType", 120)
                                          .Int32("RecipeList14 ItemType", 124)
                                          .Int32("RecipeList15 EquipType", 128)
                                          .Int32("RecipeList15 ItemType", 132)
                                          .Int32("RecipeList16 EquipType", 136)
                                          .Int32("RecipeList16 ItemType", 140)
                                          .Int32("RecipeList17 EquipType", 144)
                                          .Int32("RecipeList17 ItemType", 148)
                                          .Int32("RecipeList18 EquipType", 152)
                                          .Int32("RecipeList18 ItemType", 156)
                                          .Int32("RecipeList19 EquipType", 160)
                                          .Int32("RecipeList19 ItemType", 164)
                                          .Int32("RecipeList20 EquipType", 168)
                                          .Int32("RecipeList20 ItemType", 172)
                                          .Build();
    return layout;
}

// ID comes first and Disable second, the reverse of the other layouts here that have both. Code
// that read the flag at a fixed offset of 0 would take the ID for it, so go through the field
// name. The spelling Racipe appears in both the function and the file name and has to be kept when
// searching for either.
const TableLayout& TranscendenceRacipeTableLayout() {
    // The ten result pairs count from 1, not from 0 as in the ItemCom layout. MakeItemN is at 4 +
    // 8 * N and MakeItemRateN at 8 + 8 * N, so N = 1 gives 12 and 16, and N = 10 gives 84 and 88.
    // A loop from 0 to 9 would ask for a MakeItem0 that does not exist and miss the tenth pair.
    static const TableLayout layout = LayoutBuilder("transcendenceracipe.bin", 92)
                                          .Int32("ID", 0)
                                          .Int32("Disable", 4)
                                          .Int32("MaterialItem", 8)
                                          .Int32("MakeItem1", 12)
                                          .Int32("MakeItemRate1", 16)
                                          .Int32("MakeItem2", 20)
                                          .Int32("MakeItemRate2", 24)
                                          .Int32("MakeItem3", 28)
                                          .Int32("MakeItemRate3", 32)
                                          .Int32("MakeItem4", 36)
                                          .Int32("MakeItemRate4", 40)
                                          .Int32("MakeItem5", 44)
                                          .Int32("MakeItemRate5", 48)
                                          .Int32("MakeItem6", 52)
                                          .Int32("MakeItemRate6", 56)
                                          .Int32("MakeItem7", 60)
                                          .Int32("MakeItemRate7", 64)
                                          .Int32("MakeItem8", 68)
                                          .Int32("MakeItemRate8", 72)
                                          .Int32("MakeItem9", 76)
                                          .Int32("MakeItemRate9", 80)
                                          .Int32("MakeItem10", 84)
                                          .Int32("MakeItemRate10", 88)
                                          .Build();
    return layout;
}

// Five consecutive 4-byte integers, 20 bytes with no padding. Disable and ID stand in the usual
// order at 0 and 4. Field names here mix styles, Level_Gap with an underscore and SuccessRate
// without, and lookups must follow them as written.
const TableLayout& ItemSpiritWeaponGrowthTableLayout() {
    static const TableLayout layout = LayoutBuilder("ItemSpiritWeaponGrowth.bin", 20)
                                          .Int32("Disable", 0)
                                          .Int32("ID", 4)
                                          .Int32("ItemDescription", 8)
                                          .Int32("Level_Gap", 12)
                                          .Int32("SuccessRate", 16)
                                          .Build();
    return layout;
}

// Four integers end at 16, already a multiple of 8, so the 64-bit Cost_Cron follows at once and
// the record is 16 + 8 = 24 bytes. Adding a single 4-byte field before it would call for 4 bytes
// of padding as well, if the value is to stay aligned.
const TableLayout& ItemWeaponTransitionTableLayout() {
    static const TableLayout layout = LayoutBuilder("ItemWeaponTransition.bin", 24)
                                          .Int32("Disable", 0)
                                          .Int32("ID", 4)
                                          .Int32("Material_Weapon", 8)
                                          .Int32("SuccessRate", 12)
                                          .Int64("Cost_Cron", 16)
                                          .Build();
    return layout;
}

// Also 24 bytes, like the transition record, but made of six 32-bit integers. Equal sizes mean
// that a mix-up of the two layouts would not show in the record count: bytes 16 to 24 would simply
// be read as SuccessRate and NeedReinforce instead of one 64-bit cost.
const TableLayout& ItemWeaponEvolutionTableLayout() {
    // The field at 12 is spelt Meterial_Weapon, while the transition layout has Material_Weapon at
    // 8. Correcting the spelling here alone would leave lookups by the present name without a
    // match.
    static const TableLayout layout = LayoutBuilder("ItemWeaponEvolution.bin", 24)
                                          .Int32("Disable", 0)
                                          .Int32("ID", 4)
                                          .Int32("Spirit_Weapon", 8)
                                          .Int32("Meterial_Weapon", 12)
                                          .Int32("SuccessRate", 16)
                                          .Int32("NeedReinforce", 20)
                                          .Build();
    return layout;
}

// Gives generic code one list to walk over all fourteen layouts, in the order in which they are
// defined above. The list is kept by hand, so a new layout function also needs an entry here or it
// will be left out of such a walk.
const std::vector<const TableLayout*>& CraftingTableLayouts() {
    // The first call runs every layout function and so builds any layout not yet in use. Storing
    // plain pointers works because each one refers to a static object, not to a temporary. The
    // layouts are completed before the vector is, and statics are destroyed in reverse order, so
    // the pointers stay valid for as long as the vector exists. The vector owns none of them, and
    // callers must not delete them.
    static const std::vector<const TableLayout*> all = {&ItemComPlusRateTableLayout(),
                                                        &ItemComGradeUpTableLayout(),
                                                        &ItemComTableLayout(),
                                                        &ItemCombinationTableLayout(),
                                                        &ItemSetTableLayout(),
                                                        &ItemSetAdvanceTableLayout(),
                                                        &IUpgradeTableLayout(),
                                                        &ItemOptionCombinationTableLayout(),
                                                        &ItemEnchantTableLayout(),
                                                        &RecipeListTableLayout(),
                                                        &TranscendenceRacipeTableLayout(),
                                                        &ItemSpiritWeaponGrowthTableLayout(),
                                                        &ItemWeaponTransitionTableLayout(),
                                                        &ItemWeaponEvolutionTableLayout()};
    return all;
}
