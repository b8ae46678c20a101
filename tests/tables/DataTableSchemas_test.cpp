/*
 * Holds the data table layouts to a separate list of offsets, types and columns, and drives the
 * table reader and the text import and export with records built in memory. The list is plain
 * text: ParseFields turns it into GoldenField entries, WriteGolden fills a record from them and
 * gives the cells to expect, and CSchemaTable must then render the same cells from those bytes.
 * The other tests pick out what a plain comparison could miss, such as padding after narrow
 * fields, signedness, 64-bit values, hexadecimal cells and a field that has no column. Tests share
 * no state beyond the constant list and the layouts, so they can run in any order.
 */
#include "support/LeBytes.h"
#include "support/TableKit.h"
#include "tables/DataTableSchemas.h"
#include "tables/EffectTableSchemas.h"
#include "tables/EntityTableSchemas.h"
#include "tables/RuleTableSchemas.h"
#include "tables/TableText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

// Each table's fields as its byte table lists them, in offset order: "offset type col", the type
// one of i8 u8 i16 u16 i32 u32 i64 f32 or tN (a text of N bytes).
struct GoldenCase {
    // A function rather than an object, so the layout is fetched when a test asks for it. Repeated
    // calls have to return the same object, because a later test compares its address with the one
    // the file name lookup gives.
    const TableLayout& (*layout)();
    // Compared exactly with the table's own name, so capitals matter here: ItemCom.bin and
    // itemset.bin keep their different styles.
    const char* fileName;
    // Bytes from one record to the next, padding at the end included. In itemtrademall.bin the
    // last field is one byte at 88, yet the record is 96 bytes long, so seven unused bytes follow
    // it.
    uint32_t recordSize;
    // Number of cells in a rendered row. It must also equal the number of entries in the field
    // list, which the golden test asserts before it uses either.
    size_t columns;
    // Adjacent string pieces are joined by the language with nothing between them, so each piece
    // but the last must end in a comma. Without it "128 i32 9" and "132 i32 10" would run together
    // as "128 i32 9132 i32 10", one broken entry in place of two.
    const char* fields;
};

// Offset order and column order often differ, and that is what the third number records. In
// conquerorlevel terms, "12 i32 4,16 i32 6,20 i32 3" means that the word at byte 12 is shown in
// column 4 and the word at byte 20 comes before it, in column 3. Bytes that no entry covers are
// padding: in itemetcdetails.bin the i32 at 56 ends at 60 and the i64 starts at 64, so bytes 60 to
// 63 belong to no field. When a layout changes, its size, column count and field list here must
// change together.
const GoldenCase kGolden[] = {
    {ItemWeaponTableLayout, "itemweapon.bin", 1976, 93,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i32 4,112 i32 5,116 i32 6,120 i32 7,124 i32 8,128 i32 9,"
         "132 i32 10,136 i32 11,140 i32 12,144 i32 13,148 i32 14,152 i32 15,156 i32 16,160 i32 17,"
         "164 i32 18,168 i32 19,172 i32 20,176 i32 21,180 i32 22,184 i32 23,188 i32 24,192 t52 25,"
         "244 i32 26,248 t50 27,298 t50 28,348 t50 29,398 t50 30,448 t50 31,498 t50 32,548 t50 33,"
         "598 t50 34,648 t50 35,698 t50 36,748 t50 37,798 t50 38,848 t50 39,898 t50 40,948 t50 41,"
         "998 t50 42,1048 t50 43,1098 t50 44,1148 t50 45,1198 t50 46,1248 i32 47,1252 t50 48,1302 t50 49,"
         "1352 i32 50,1356 i32 52,1360 i32 54,1364 i32 51,1368 i32 53,1372 i32 55,1376 i32 56,1380 i32 58,"
         "1384 i32 60,1388 i32 57,1392 i32 59,1396 i32 61,1400 i32 62,1404 i32 64,1408 i32 66,1412 i32 68,"
         "1416 i32 70,1420 i32 72,1424 i32 63,1428 i32 65,1432 i32 67,1436 i32 69,1440 i32 71,1444 i32 73,"
         "1448 t256 74,1704 t50 75,1754 t50 76,1804 i32 77,1808 i32 78,1812 i32 79,1816 i32 80,"
         "1820 i32 81,1824 u8 82,1828 i32 83,1832 i32 84,1836 i32 85,1840 i64 86,1848 i32 87,1856 i64 88,"
         "1864 t50 89,1914 t50 90,1964 i32 91,1968 i32 92"},
    {ItemArmorTableLayout, "itemarmor.bin", 1748, 74,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i32 4,112 i32 5,116 i32 6,120 i32 7,124 i32 8,128 i32 9,"
         "132 i32 10,136 i32 11,140 t52 12,192 i32 13,196 t50 14,246 t50 15,296 t50 16,346 t50 17,"
         "396 t50 18,446 t50 19,496 t50 20,546 t50 21,596 t50 22,646 t50 23,696 t50 24,746 t50 25,"
         "796 t50 26,846 t50 27,896 t50 28,946 t50 29,996 t50 30,1046 t50 31,1096 t52 32,1148 i32 33,"
         "1152 t50 35,1202 t50 36,1252 i32 34,1256 i32 37,1260 i32 39,1264 i32 41,1268 i32 38,1272 i32 40,"
         "1276 i32 42,1280 i32 43,1284 i32 45,1288 i32 47,1292 i32 44,1296 i32 46,1300 i32 48,1304 i32 49,"
         "1308 i32 51,1312 i32 53,1316 i32 55,1320 i32 57,1324 i32 59,1328 i32 50,1332 i32 52,1336 i32 54,"
         "1340 i32 56,1344 i32 58,1348 i32 60,1352 t256 61,1608 t50 62,1658 t50 63,1708 i32 64,"
         "1712 i32 65,1716 i32 66,1720 i32 67,1724 i32 68,1728 i32 69,1732 i32 70,1736 i32 71,1740 i32 72,"
         "1744 i32 73"},
    {ItemShieldTableLayout, "itemshield.bin", 1744, 73,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i32 4,112 i32 5,116 i32 6,120 i32 7,124 i32 8,128 i32 9,"
         "132 i32 10,136 i32 11,140 t52 12,192 i32 13,196 t50 14,246 t50 15,296 t50 16,346 t50 17,"
         "396 t50 18,446 t50 19,496 t50 20,546 t50 21,596 t50 22,646 t50 23,696 t50 24,746 t50 25,"
         "796 t50 26,846 t50 27,896 t50 28,946 t50 29,996 t50 30,1046 t50 31,1096 t52 32,1148 i32 33,"
         "1152 t50 35,1202 t50 36,1252 i32 34,1256 i32 37,1260 i32 39,1264 i32 41,1268 i32 38,1272 i32 40,"
         "1276 i32 42,1280 i32 43,1284 i32 45,1288 i32 47,1292 i32 44,1296 i32 46,1300 i32 48,1304 i32 49,"
         "1308 i32 51,1312 i32 53,1316 i32 55,1320 i32 57,1324 i32 59,1328 i32 50,1332 i32 52,1336 i32 54,"
         "1340 i32 56,1344 i32 58,1348 i32 60,1352 t256 61,1608 t50 62,1658 t50 63,1708 i32 64,"
         "1712 i32 65,1716 i32 66,1720 i32 67,1724 i32 68,1728 u8 69,1732 i32 70,1736 i32 71,1740 i32 72"},
    {ItemAccessoryTableLayout, "itemaccessory.bin", 620, 34,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i32 4,112 i32 6,116 i32 5,120 i32 7,124 i32 8,128 i32 9,"
         "132 i32 10,136 t52 11,188 i32 12,192 t256 13,448 t50 14,498 t50 15,548 i32 16,552 i32 17,"
         "556 i32 18,560 i32 19,564 i32 20,568 i32 21,572 i32 22,576 i32 23,580 i32 24,584 i32 25,"
         "588 i32 26,592 i32 27,596 i32 28,600 i32 29,604 i32 30,608 i32 31,612 i32 32,616 i32 33"},
    {ItemCostumeTableLayout, "itemcostume.bin", 724, 37,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i32 5,112 i32 4,116 i32 6,120 i32 7,124 i32 8,128 i32 9,"
         "132 i32 10,136 i32 11,140 i32 12,144 i32 13,148 i32 15,152 i32 17,156 i32 19,160 i32 21,"
         "164 i32 14,168 i32 16,172 i32 18,176 i32 20,180 i32 22,184 t52 23,236 i32 24,240 i32 25,"
         "244 i32 26,248 t50 27,298 t50 28,348 t256 29,604 t50 30,654 t50 31,704 u8 32,708 i32 33,"
         "712 i32 34,716 u8 35,720 i32 36"},
    {ItemSocketTableLayout, "itemsocket.bin", 724, 37,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i32 4,112 i32 5,116 i32 6,120 i32 7,124 i32 8,128 i32 9,"
         "132 i32 10,136 i32 11,140 i32 13,144 i32 15,148 i32 12,152 i32 14,156 i32 16,160 i32 17,"
         "164 i32 19,168 i32 21,172 i32 23,176 i32 18,180 i32 20,184 i32 22,188 i32 24,192 t52 25,"
         "244 i32 26,248 t50 27,298 t50 28,348 t256 29,604 t50 30,654 t50 31,704 i32 32,708 i32 33,"
         "712 i32 34,716 i32 35,720 i32 36"},
    {ItemPotionTableLayout, "itempotion.bin", 672, 24,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i32 4,112 i32 5,116 i32 6,120 i32 7,124 i32 8,128 i32 9,"
         "132 i32 10,136 i32 11,140 i32 12,144 i32 13,148 i32 14,152 i32 15,156 i32 16,160 t52 17,"
         "212 i32 18,216 t50 19,266 t50 20,316 t256 21,572 t50 22,622 t50 23"},
    {ItemEtcTableLayout, "itemetc.bin", 680, 26,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i32 4,112 i32 5,116 i32 6,120 i32 7,124 i32 8,128 i32 9,"
         "132 i32 10,136 i32 12,140 i32 14,144 i32 16,148 i32 11,152 i32 13,156 i32 15,160 i32 17,"
         "164 t52 18,216 i32 19,220 t50 20,270 t50 21,320 t256 22,576 t50 23,626 t50 24,676 i32 25"},
    {ItemEtcDetailsTableLayout, "itemetcdetails.bin", 504, 65,
         "0 i32 0,4 t52 1,56 i32 2,64 i64 3,72 i32 4,76 i32 5,80 i32 6,84 i32 7,88 i32 8,92 i32 9,"
         "96 i32 10,100 i32 11,104 i32 12,108 i32 13,112 i32 14,116 i32 15,120 i32 16,124 i32 17,"
         "128 i32 18,132 i32 19,136 i32 20,140 i32 21,144 i32 22,148 i32 23,152 i32 24,156 i32 25,"
         "160 i32 26,164 i32 27,168 i32 28,172 i32 29,176 i32 30,180 i32 31,184 i32 32,188 i32 33,"
         "192 i32 34,196 i32 35,200 i32 36,204 i32 37,208 i32 38,212 i32 39,216 i32 40,220 i32 41,"
         "224 i32 42,228 i32 43,232 i32 44,236 i32 45,240 i32 46,244 i32 47,248 i32 48,252 i32 49,"
         "256 i32 50,260 i32 51,264 i32 52,268 i32 53,272 i32 54,276 u16 55,278 u8 56,279 t201 57,"
         "480 u16 58,482 u8 59,484 i32 60,488 i32 61,492 i32 62,496 i32 63,500 i32 64"},
    {ItemOptionTableLayout, "itemoption.bin", 624, 24,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 t50 4,158 t50 5,208 i32 6,212 i32 7,216 i32 8,220 i32 9,"
         "224 i32 10,228 i32 11,232 i32 12,236 i32 13,240 i32 14,244 i32 15,248 i32 16,252 i32 17,"
         "256 i32 18,260 i32 19,264 i32 20,268 t256 21,524 t50 22,574 t50 23"},
    {ItemScrollTableLayout, "itemscroll.bin", 624, 23,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i32 4,112 i32 5,116 i32 6,120 i32 7,124 i32 8,128 i32 9,"
         "132 i32 10,136 i32 12,140 i32 14,144 i32 11,148 i32 13,152 i32 15,156 t52 16,208 i32 17,"
         "212 t50 18,262 t256 19,518 t50 20,568 t52 21,620 i32 22"},
    {ItemQuestTableLayout, "itemquest.bin", 660, 21,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i32 4,112 i32 5,116 i32 6,120 i32 7,124 i32 8,128 i32 9,"
         "132 i32 10,136 i32 12,140 i32 11,144 i32 13,148 t52 14,200 i32 15,204 t50 16,254 t50 17,"
         "304 t256 18,560 t50 19,610 t50 20"},
    {ItemSiegeTableLayout, "itemsiege.bin", 404, 20,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i32 4,112 i32 5,116 i32 6,120 i32 7,124 i32 8,128 i32 9,"
         "132 i32 10,136 i32 12,140 i32 11,144 i32 13,148 t52 14,200 i32 15,204 t50 16,254 t50 17,"
         "304 t50 18,354 t50 19"},
    {ItemRidingTableLayout, "itemriding.bin", 636, 26,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i32 4,112 i32 5,116 i32 6,120 i32 7,124 i32 8,128 i32 9,"
         "132 i32 10,136 i32 11,140 i32 12,144 i32 13,148 i32 14,152 t52 15,204 i32 16,208 i32 17,"
         "212 i32 18,216 i32 19,220 i32 20,224 i32 21,228 t50 22,278 t256 23,534 t50 24,584 t52 25"},
    {ItemResetTableLayout, "itemreset.bin", 684, 27,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i32 4,112 i32 5,116 i32 6,120 i32 7,124 i32 8,128 i32 9,"
         "132 i32 10,136 i32 11,140 i32 12,144 i32 13,148 i32 14,152 i32 15,156 i32 16,160 i32 18,"
         "164 i32 17,168 i32 19,172 t52 20,224 i32 21,228 t50 22,278 t50 23,328 t256 24,584 t50 25,"
         "634 t50 26"},
    {ItemPetTableLayout, "itempet.bin", 864, 49,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i32 4,112 i32 5,116 i32 6,120 i32 7,124 i32 8,128 i32 9,"
         "132 i32 10,136 i32 11,140 i32 12,144 i32 13,148 i32 14,152 i32 15,156 i32 16,160 i32 17,"
         "164 i32 18,168 i32 19,172 i32 20,176 i32 21,180 i32 22,184 i32 23,188 i32 24,192 i32 25,"
         "196 i32 26,200 i32 27,204 i32 28,208 i32 29,212 i32 30,216 i32 31,220 i32 32,224 i32 33,"
         "228 i32 34,232 i32 35,236 i32 36,240 i32 37,244 i32 38,248 i32 39,252 i32 40,256 t50 41,"
         "306 t50 42,356 t50 43,406 t50 44,456 t50 45,506 t50 46,556 t256 47,812 t52 48"},
    {ItemFishTableLayout, "itemfish.bin", 444, 13,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i32 4,112 i32 5,116 i32 6,120 i32 7,124 i32 8,128 i32 9,"
         "132 i32 10,136 t50 11,186 t258 12"},
    {ItemRandomBoxTableLayout, "itemrandombox.bin", 444, 13,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i32 4,112 i32 5,116 i32 6,120 i32 7,124 i32 8,128 i32 9,"
         "132 i32 10,136 t50 11,186 t258 12"},
    {ItemBuffScrollTableLayout, "itembuffscroll.bin", 604, 32,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i32 4,112 i32 5,116 i32 6,120 i32 7,124 i32 8,128 i32 9,"
         "132 i32 10,136 i32 11,140 i32 12,144 t50 13,194 t256 14,450 t50 15,500 t52 16,552 i32 17,"
         "556 i32 18,560 i32 20,564 i32 19,568 i32 21,572 u16 22,574 u16 24,576 u16 26,578 u16 28,"
         "580 i32 23,584 i32 25,588 i32 27,592 i32 29,596 i32 30,600 i32 31"},
    {ItemCharmTableLayout, "itemcharm.bin", 696, 30,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i32 4,112 i32 5,116 i32 6,120 i32 7,124 i32 8,128 i32 9,"
         "132 i32 10,136 i32 12,140 i32 14,144 i32 16,148 i32 18,152 i32 11,156 i32 13,160 i32 15,"
         "164 i32 17,168 i32 19,172 t52 20,224 i32 21,228 t50 22,278 t50 23,328 t256 24,584 t50 25,"
         "634 t50 26,684 i32 27,688 i32 28,692 i32 29"},
    {ItemRecipeTableLayout, "itemrecipe.bin", 684, 27,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i32 4,112 i32 5,116 i32 6,120 i32 7,124 i32 8,128 i32 9,"
         "132 i32 10,136 i32 12,140 i32 14,144 i32 16,148 i32 11,152 i32 13,156 i32 15,160 i32 17,"
         "164 t52 18,216 i32 19,220 t50 20,270 t50 21,320 t256 22,576 t50 23,626 t50 24,676 i32 25,"
         "680 i32 26"},
    {RewardItemTableLayout, "rewarditem.bin", 20, 5,
         "0 i32 0,4 i32 1,8 i32 2,12 i32 3,16 i32 4"},
    {ItemMallTableLayout, "itemmall.bin", 108, 4,
         "0 i32 0,4 t50 1,54 t50 2,104 i32 3"},
    {BeginItemTableLayout, "beginitem.bin", 12, 3,
         "0 i32 0,4 i32 1,8 i32 2"},
    {MonsterTableLayout, "monster.bin", 800, 174,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i16 4,110 t50 5,160 t50 6,210 i16 7,212 i16 8,214 i16 9,"
         "216 i16 10,218 i16 11,220 i16 12,222 i16 13,224 i16 14,226 i16 15,228 i16 16,230 i16 17,"
         "232 i16 18,234 i16 19,236 i16 20,238 i16 21,240 i32 22,244 i32 23,248 i32 24,252 i32 25,"
         "256 i32 26,260 i32 27,264 i16 28,272 i64 29,280 i64 30,288 i32 31,292 i32 33,296 i32 32,"
         "300 i32 34,304 u8 35,305 u8 36,306 u8 37,307 u8 38,308 u16 39,310 u16 41,312 u16 43,314 u16 45,"
         "316 u16 47,318 u16 49,320 u16 51,322 u16 53,324 u16 55,326 u16 57,328 u8 40,329 u8 42,330 u8 44,"
         "331 u8 46,332 u8 48,333 u8 50,334 u8 52,335 u8 54,336 u8 56,337 u8 58,340 i32 59,344 i32 60,"
         "348 i32 61,352 i32 63,356 i32 62,360 i32 64,364 i32 65,368 i32 67,372 i32 69,376 i32 71,"
         "380 i32 73,384 i32 75,388 i32 77,392 i32 79,396 i32 81,400 i32 83,404 i32 85,408 i32 87,"
         "412 i32 89,416 i32 91,420 i32 93,424 i32 66,428 i32 68,432 i32 70,436 i32 72,440 i32 74,"
         "444 i32 76,448 i32 78,452 i32 80,456 i32 82,460 i32 84,464 i32 86,468 i32 88,472 i32 90,"
         "476 i32 92,480 i32 94,484 i32 95,488 i32 97,492 i32 99,496 i32 101,500 i32 103,504 i32 105,"
         "508 i32 107,512 i32 109,516 i32 111,520 i32 96,524 i32 98,528 i32 100,532 i32 102,536 i32 104,"
         "540 i32 106,544 i32 108,548 i32 110,552 i32 112,556 i32 113,560 i32 115,564 i32 117,568 i32 119,"
         "572 i32 121,576 i32 123,580 i32 125,584 i32 127,588 i32 129,592 i32 114,596 i32 116,600 i32 118,"
         "604 i32 120,608 i32 122,612 i32 124,616 i32 126,620 i32 128,624 i32 130,628 i32 131,632 i32 133,"
         "636 i32 135,640 i32 137,644 i32 139,648 i32 141,652 i32 143,656 i32 132,660 i32 134,664 i32 136,"
         "668 i32 138,672 i32 140,676 i32 142,680 i32 144,684 i32 145,688 i32 147,692 i32 149,696 i32 151,"
         "700 i32 153,704 i32 146,708 i32 148,712 i32 150,716 i32 152,720 i32 154,724 i32 155,728 i32 157,"
         "732 i32 159,736 i32 156,740 i32 158,744 i32 160,748 i32 161,752 i32 162,756 i32 163,760 i32 164,"
         "764 i32 165,768 i32 166,772 i32 167,776 i32 168,780 i32 169,784 i32 170,788 i32 171,792 i32 172,"
         "796 i32 173"},
    {IndunMonsterTableLayout, "indunmonster.bin", 800, 176,
         "0 i32 0,4 i16 1,6 i16 2,8 i32 3,12 t50 4,62 t50 5,112 i16 6,114 t50 7,164 t50 8,214 i16 9,"
         "216 i16 10,218 i16 11,220 i16 12,222 i16 13,224 i16 14,226 i16 15,228 i16 16,230 i16 17,"
         "232 i16 18,234 i16 19,236 i16 20,238 i16 21,240 i16 22,242 i16 23,244 i32 24,248 i32 25,"
         "252 i32 26,256 i32 27,260 i32 28,264 i32 29,268 i16 30,272 i64 31,280 i64 32,288 i32 33,"
         "292 i32 35,296 i32 34,300 i32 36,304 u8 37,305 u8 38,306 u8 39,307 u8 40,308 u16 41,310 u16 43,"
         "312 u16 45,314 u16 47,316 u16 49,318 u16 51,320 u16 53,322 u16 55,324 u16 57,326 u16 59,"
         "328 u8 42,329 u8 44,330 u8 46,331 u8 48,332 u8 50,333 u8 52,334 u8 54,335 u8 56,336 u8 58,"
         "337 u8 60,340 i32 61,344 i32 62,348 i32 63,352 i32 65,356 i32 64,360 i32 66,364 i32 67,"
         "368 i32 69,372 i32 71,376 i32 73,380 i32 75,384 i32 77,388 i32 79,392 i32 81,396 i32 83,"
         "400 i32 85,404 i32 87,408 i32 89,412 i32 91,416 i32 93,420 i32 95,424 i32 68,428 i32 70,"
         "432 i32 72,436 i32 74,440 i32 76,444 i32 78,448 i32 80,452 i32 82,456 i32 84,460 i32 86,"
         "464 i32 88,468 i32 90,472 i32 92,476 i32 94,480 i32 96,484 i32 97,488 i32 99,492 i32 101,"
         "496 i32 103,500 i32 105,504 i32 107,508 i32 109,512 i32 111,516 i32 113,520 i32 98,524 i32 100,"
         "528 i32 102,532 i32 104,536 i32 106,540 i32 108,544 i32 110,548 i32 112,552 i32 114,556 i32 115,"
         "560 i32 117,564 i32 119,568 i32 121,572 i32 123,576 i32 125,580 i32 127,584 i32 129,588 i32 131,"
         "592 i32 116,596 i32 118,600 i32 120,604 i32 122,608 i32 124,612 i32 126,616 i32 128,620 i32 130,"
         "624 i32 132,628 i32 133,632 i32 135,636 i32 137,640 i32 139,644 i32 141,648 i32 143,652 i32 145,"
         "656 i32 134,660 i32 136,664 i32 138,668 i32 140,672 i32 142,676 i32 144,680 i32 146,684 i32 147,"
         "688 i32 149,692 i32 151,696 i32 153,700 i32 155,704 i32 148,708 i32 150,712 i32 152,716 i32 154,"
         "720 i32 156,724 i32 157,728 i32 159,732 i32 161,736 i32 158,740 i32 160,744 i32 162,748 i32 163,"
         "752 i32 164,756 i32 165,760 i32 166,764 i32 167,768 i32 168,772 i32 169,776 i32 170,780 i32 171,"
         "784 i32 172,788 i32 173,792 i32 174,796 i32 175"},
    {MonsterWorldHonorDropTableLayout, "monsterworldhonordrop.bin", 128, 32,
         "0 i32 0,4 i32 1,8 i32 2,12 i32 4,16 i32 6,20 i32 8,24 i32 10,28 i32 12,32 i32 14,36 i32 16,"
         "40 i32 18,44 i32 20,48 i32 22,52 i32 24,56 i32 26,60 i32 28,64 i32 30,68 i32 3,72 i32 5,"
         "76 i32 7,80 i32 9,84 i32 11,88 i32 13,92 i32 15,96 i32 17,100 i32 19,104 i32 21,108 i32 23,"
         "112 i32 25,116 i32 27,120 i32 29,124 i32 31"},
    {NpcTableLayout, "npc.bin", 692, 24,
         "0 i32 0,4 t50 1,54 t50 2,104 t52 3,156 i32 4,160 f32 5,164 f32 6,168 i32 7,172 i32 8,176 i32 9,"
         "180 t52 10,232 i32 11,236 u8 12,237 u8 13,238 u8 14,239 t50 15,289 t50 16,339 t50 17,389 t50 18,"
         "439 t50 19,489 t50 20,539 t50 21,589 t50 22,639 t53 23"},
    {PortalTableLayout, "portal.bin", 164, 9,
         "0 i32 0,4 t50 1,54 t50 2,104 t50 3,154 u8 4,155 u8 5,156 u8 6,157 u8 7,160 i32 8"},
    {StatueTableLayout, "statue.bin", 292, 64,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i16 4,110 t50 5,160 i16 6,162 i16 7,164 i16 8,166 i16 9,"
         "168 i16 10,170 i16 11,172 i16 12,176 i32 13,180 i16 14,182 i16 15,184 i16 16,186 i16 17,"
         "188 i16 18,190 i16 19,192 i16 20,194 i16 21,196 i16 22,198 i16 23,200 i16 24,202 i16 25,"
         "204 i16 26,206 i16 27,208 i16 28,212 i32 29,216 i32 31,220 i32 30,224 i32 32,228 u8 33,"
         "229 u8 34,230 u8 35,231 u8 36,232 u16 37,234 u16 39,236 u16 41,238 u16 43,240 u16 45,242 u16 47,"
         "244 u16 49,246 u16 51,248 u16 53,250 u16 55,252 u8 38,253 u8 40,254 u8 42,255 u8 44,256 u8 46,"
         "257 u8 48,258 u8 50,259 u8 52,260 u8 54,261 u8 56,264 i32 57,268 i32 58,272 i32 59,276 i32 61,"
         "280 i32 60,284 i32 62,288 i32 63"},
    {SiegeNpcGuardTableLayout, "siegenpcguard.bin", 436, 70,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 t50 4,158 t50 5,208 t52 6,260 i32 7,264 i16 8,266 i16 9,"
         "268 i16 10,270 i16 11,272 i16 12,274 i16 13,276 i16 14,278 i16 15,280 i16 16,284 i32 17,"
         "288 i32 18,292 i32 19,296 i32 20,300 i32 21,304 i32 22,308 i16 23,312 i32 24,316 i32 25,"
         "320 i32 26,324 i32 28,328 i32 27,332 i32 29,336 u8 30,337 u8 31,338 u8 32,339 u8 33,340 u16 34,"
         "342 u16 36,344 u16 38,346 u16 40,348 u16 42,350 u16 44,352 u16 46,354 u16 48,356 u16 50,"
         "358 u16 52,360 u8 35,361 u8 37,362 u8 39,363 u8 41,364 u8 43,365 u8 45,366 u8 47,367 u8 49,"
         "368 u8 51,369 u8 53,372 i32 54,376 i32 55,380 i32 56,384 i32 58,388 i32 57,392 i32 59,"
         "396 i32 60,400 i32 61,404 i32 62,408 i32 63,412 i32 64,416 i32 65,420 i32 66,424 i32 67,"
         "428 i32 68,432 i32 69"},
    {CraftResourceTableLayout, "craftresource.bin", 376, 36,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 t50 4,158 t50 5,208 t52 6,260 i32 7,264 f32 8,268 f32 9,"
         "272 i32 10,276 i32 11,280 f32 12,284 i32 13,288 i32 14,292 f32 15,296 f32 16,300 i32 17,"
         "304 i32 18,308 i32 19,312 i32 20,316 i32 21,320 i32 22,324 i32 23,328 i32 25,332 i32 27,"
         "336 i32 29,340 i32 31,344 i32 33,348 i32 24,352 i32 26,356 i32 28,360 i32 30,364 i32 32,"
         "368 i32 34,372 i32 35"},
    {MagicBoxTableLayout, "magicbox.bin", 740, 127,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 t50 4,158 t50 5,208 t52 6,260 i32 7,264 f32 8,268 f32 9,"
         "272 i32 10,276 i32 11,280 f32 12,284 i32 13,288 i32 14,292 f32 15,296 f32 16,300 i32 17,"
         "304 i32 18,308 i32 19,312 i32 20,316 i32 21,320 u8 22,324 i32 23,328 i32 24,332 i32 26,"
         "336 i32 28,340 i32 25,344 i32 27,348 i32 29,352 i32 30,356 i32 32,360 i32 34,364 i32 36,"
         "368 i32 38,372 i32 40,376 i32 42,380 i32 44,384 i32 46,388 i32 48,392 i32 50,396 i32 52,"
         "400 i32 54,404 i32 56,408 i32 58,412 i32 31,416 i32 33,420 i32 35,424 i32 37,428 i32 39,"
         "432 i32 41,436 i32 43,440 i32 45,444 i32 47,448 i32 49,452 i32 51,456 i32 53,460 i32 55,"
         "464 i32 57,468 i32 59,472 i32 60,476 i32 62,480 i32 64,484 i32 66,488 i32 68,492 i32 70,"
         "496 i32 72,500 i32 74,504 i32 76,508 i32 61,512 i32 63,516 i32 65,520 i32 67,524 i32 69,"
         "528 i32 71,532 i32 73,536 i32 75,540 i32 77,544 i32 78,548 i32 80,552 i32 82,556 i32 84,"
         "560 i32 86,564 i32 88,568 i32 90,572 i32 92,576 i32 94,580 i32 79,584 i32 81,588 i32 83,"
         "592 i32 85,596 i32 87,600 i32 89,604 i32 91,608 i32 93,612 i32 95,616 i32 96,620 i32 98,"
         "624 i32 100,628 i32 102,632 i32 104,636 i32 106,640 i32 108,644 i32 97,648 i32 99,652 i32 101,"
         "656 i32 103,660 i32 105,664 i32 107,668 i32 109,672 i32 110,676 i32 112,680 i32 114,684 i32 116,"
         "688 i32 118,692 i32 111,696 i32 113,700 i32 115,704 i32 117,708 i32 119,712 i32 120,716 i32 122,"
         "720 i32 124,724 i32 121,728 i32 123,732 i32 125,736 i32 126"},
    {EtcSoundTableLayout, "etcsound.bin", 192, 13,
         "0 i32 0,4 t50 1,54 t50 2,104 t52 3,156 f32 4,160 f32 5,164 f32 6,168 i32 7,172 f32 8,176 i32 9,"
         "180 i32 10,184 f32 11,188 f32 12"},
    {TriggerTableLayout, "trigger.bin", 312, 9,
         "0 i32 0,4 t50 1,54 t50 2,104 t50 3,154 t50 4,204 t50 5,254 t50 6,304 f32 7,308 f32 8"},
    {TrapTableLayout, "trap.bin", 212, 24,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 t50 4,158 i16 5,160 i16 6,162 i16 7,164 i16 8,166 i16 9,"
         "168 i16 10,170 i16 11,172 i32 12,176 i32 13,180 i32 14,184 i32 15,188 i32 16,192 i32 18,"
         "196 i32 17,200 i32 19,204 u16 20,206 u16 22,208 u8 21,209 u8 23"},
    {BillboardLodDataTableLayout, "billboardloddata.bin", 116, 6,
         "0 i32 0,4 t50 1,54 t50 2,104 f32 3,108 f32 4,112 f32 5"},
    {SiegeWeaponTableLayout, "siegeweapon.bin", 224, 13,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 t50 4,158 t50 5,208 i32 6,212 i16 7,214 i16 8,216 i16 9,"
         "218 i16 10,220 i16 11,222 i16 12"},
    {SiegeBuildingTableLayout, "siegebuilding.bin", 412, 22,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 t50 4,158 t50 5,208 t52 6,260 i32 7,264 f32 8,268 f32 9,"
         "272 i32 10,276 i32 11,280 f32 12,284 i32 13,288 i32 14,292 f32 15,296 f32 16,300 i32 17,"
         "304 t50 18,354 t50 19,404 i32 20,408 u8 21"},
    {MagicDoorTableLayout, "magicdoor.bin", 304, 18,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 t50 4,158 t50 5,208 t52 6,260 i32 7,264 f32 8,268 f32 9,"
         "272 i32 10,276 i32 11,280 f32 12,284 i32 13,288 i32 14,292 f32 15,296 f32 16,300 i32 17"},
    {SkillSoundTableLayout, "skillsound.bin", 1282, 6,
         "0 u16 0,2 t256 3,258 t256 4,514 t256 1,770 t256 2,1026 t256 5"},
    {EtcEffectTableLayout, "etceffect.bin", 212, 7,
         "0 i32 0,4 t50 1,54 t50 2,104 t50 3,154 t50 4,204 f32 5,208 f32 6"},
    {FarDistanceAmbiSoundTableLayout, "fardistanceambisound.bin", 208, 6,
         "0 i32 0,4 t50 1,54 t50 2,104 t50 3,154 t50 4,204 i32 5"},
    {GameEffectTableLayout, "gameeffect.bin", 268, 9,
         "0 u32 0,4 i32 1,8 t50 2,58 t50 3,108 t50 4,158 t50 5,208 u8 6,212 t52 7,264 u32 8"},
    {MinimapRegistDetailTableLayout, "minimapregistdetail.bin", 72, 6,
         "0 i32 0,4 f32 1,8 f32 2,12 f32 3,16 f32 4,20 t52 5"},
    {ItemComPlusRateTableLayout, "ItemComPlusRate.bin", 12, 3,
         "0 i32 0,4 i32 1,8 i32 2"},
    {ItemComGradeUpTableLayout, "ItemComGradeUp.bin", 8, 2,
         "0 i32 0,4 i32 1"},
    {ItemComTableLayout, "ItemCom.bin", 84, 21,
         "0 i32 0,4 i32 1,8 i32 2,12 i32 3,16 i32 4,20 i32 5,24 i32 6,28 i32 7,32 i32 8,36 i32 9,"
         "40 i32 10,44 i32 11,48 i32 12,52 i32 13,56 i32 14,60 i32 15,64 i32 16,68 i32 17,72 i32 18,"
         "76 i32 19,80 i32 20"},
    {ItemCombinationTableLayout, "itemcombination.bin", 40, 8,
         "0 i32 0,4 i32 1,8 i32 2,12 i32 3,16 i32 4,20 i32 5,24 i32 6,32 i64 7"},
    {ItemSetTableLayout, "itemset.bin", 188, 12,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i32 4,112 i32 5,116 i32 6,120 i32 7,124 i32 8,128 t52 10,"
         "180 i32 9,184 i32 11"},
    {ItemSetAdvanceTableLayout, "itemsetadvance.bin", 620, 120,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i32 4,112 i32 5,116 i32 6,120 i32 7,124 i32 8,128 i32 9,"
         "132 i32 10,136 i32 11,140 i32 12,144 i32 13,148 i32 14,152 i32 15,156 i32 16,160 t52 17,"
         "212 i32 18,216 i32 19,220 i32 20,224 i32 22,228 i32 24,232 i32 26,236 i32 28,240 i32 30,"
         "244 i32 32,248 i32 34,252 i32 36,256 i32 38,260 i32 40,264 i32 42,268 i32 44,272 i32 46,"
         "276 i32 48,280 i32 50,284 i32 52,288 i32 54,292 i32 56,296 i32 58,300 i32 60,304 i32 62,"
         "308 i32 64,312 i32 66,316 i32 68,320 i32 70,324 i32 72,328 i32 74,332 i32 76,336 i32 78,"
         "340 i32 80,344 i32 82,348 i32 84,352 i32 86,356 i32 88,360 i32 90,364 i32 92,368 i32 94,"
         "372 i32 96,376 i32 98,380 i32 100,384 i32 102,388 i32 104,392 i32 106,396 i32 108,400 i32 110,"
         "404 i32 112,408 i32 114,412 i32 116,416 i32 118,420 i32 21,424 i32 23,428 i32 25,432 i32 27,"
         "436 i32 29,440 i32 31,444 i32 33,448 i32 35,452 i32 37,456 i32 39,460 i32 41,464 i32 43,"
         "468 i32 45,472 i32 47,476 i32 49,480 i32 51,484 i32 53,488 i32 55,492 i32 57,496 i32 59,"
         "500 i32 61,504 i32 63,508 i32 65,512 i32 67,516 i32 69,520 i32 71,524 i32 73,528 i32 75,"
         "532 i32 77,536 i32 79,540 i32 81,544 i32 83,548 i32 85,552 i32 87,556 i32 89,560 i32 91,"
         "564 i32 93,568 i32 95,572 i32 97,576 i32 99,580 i32 101,584 i32 103,588 i32 105,592 i32 107,"
         "596 i32 109,600 i32 111,604 i32 113,608 i32 115,612 i32 117,616 i32 119"},
    {IUpgradeTableLayout, "iupgrade.bin", 40, 8,
         "0 i32 0,4 i32 1,8 i32 2,12 i32 3,16 i32 4,20 i32 5,24 i32 6,32 i64 7"},
    {ItemOptionCombinationTableLayout, "itemoptioncombination.bin", 32, 8,
         "0 i32 0,4 i32 1,8 i32 2,12 i32 3,16 i32 4,20 i32 5,24 i32 6,28 i32 7"},
    {ItemEnchantTableLayout, "itemenchant.bin", 180, 45,
         "0 i32 0,4 i32 1,8 i32 2,12 i32 3,16 i32 4,20 i32 5,24 i32 6,28 i32 7,32 i32 8,36 i32 9,"
         "40 i32 10,44 i32 11,48 i32 12,52 i32 13,56 i32 14,60 i32 15,64 i32 16,68 i32 17,72 i32 18,"
         "76 i32 19,80 i32 20,84 i32 21,88 i32 22,92 i32 23,96 i32 24,100 i32 25,104 i32 26,108 i32 27,"
         "112 i32 28,116 i32 29,120 i32 30,124 i32 31,128 i32 32,132 i32 33,136 i32 34,140 i32 35,"
         "144 i32 36,148 i32 37,152 i32 38,156 i32 39,160 i32 40,164 i32 41,168 i32 42,172 i32 43,"
         "176 i32 44"},
    {RecipeListTableLayout, "recipelist.bin", 176, 44,
         "0 i32 0,4 i32 1,8 i32 2,12 i32 3,16 i32 4,20 i32 5,24 i32 6,28 i32 7,32 i32 8,36 i32 9,"
         "40 i32 10,44 i32 11,48 i32 12,52 i32 13,56 i32 14,60 i32 15,64 i32 16,68 i32 17,72 i32 18,"
         "76 i32 19,80 i32 20,84 i32 21,88 i32 22,92 i32 23,96 i32 24,100 i32 25,104 i32 26,108 i32 27,"
         "112 i32 28,116 i32 29,120 i32 30,124 i32 31,128 i32 32,132 i32 33,136 i32 34,140 i32 35,"
         "144 i32 36,148 i32 37,152 i32 38,156 i32 39,160 i32 40,164 i32 41,168 i32 42,172 i32 43"},
    {TranscendenceRacipeTableLayout, "transcendenceracipe.bin", 92, 23,
         "0 i32 0,4 i32 1,8 i32 2,12 i32 3,16 i32 4,20 i32 5,24 i32 6,28 i32 7,32 i32 8,36 i32 9,"
         "40 i32 10,44 i32 11,48 i32 12,52 i32 13,56 i32 14,60 i32 15,64 i32 16,68 i32 17,72 i32 18,"
         "76 i32 19,80 i32 20,84 i32 21,88 i32 22"},
    {ItemSpiritWeaponGrowthTableLayout, "ItemSpiritWeaponGrowth.bin", 20, 5,
         "0 i32 0,4 i32 1,8 i32 2,12 i32 3,16 i32 4"},
    {ItemWeaponTransitionTableLayout, "ItemWeaponTransition.bin", 24, 5,
         "0 i32 0,4 i32 1,8 i32 2,12 i32 3,16 i64 4"},
    {ItemWeaponEvolutionTableLayout, "ItemWeaponEvolution.bin", 24, 6,
         "0 i32 0,4 i32 1,8 i32 2,12 i32 3,16 i32 4,20 i32 5"},
    {StatExchangeTableLayout, "statexchange.bin", 88, 8,
         "0 i32 0,4 t52 1,56 i64 2,64 i32 3,68 i32 4,72 i32 5,76 i32 6,80 i64 7"},
    {InitCreateTableLayout, "initcreate.bin", 20, 5,
         "0 i32 0,4 i32 1,8 i32 2,12 i32 3,16 i32 4"},
    {InitOptionTableLayout, "initoption.bin", 648, 162,
         "0 i32 0,4 i32 1,8 i32 2,12 i32 3,16 i32 4,20 i32 5,24 i32 6,28 i32 7,32 i32 8,36 i32 9,"
         "40 i32 10,44 i32 11,48 i32 12,52 i32 13,56 i32 14,60 i32 15,64 i32 16,68 i32 17,72 i32 18,"
         "76 i32 19,80 i32 20,84 i32 21,88 i32 22,92 i32 23,96 i32 24,100 i32 25,104 i32 26,108 i32 27,"
         "112 i32 28,116 i32 29,120 i32 30,124 i32 31,128 i32 32,132 i32 33,136 i32 34,140 i32 35,"
         "144 i32 36,148 i32 37,152 i32 38,156 i32 39,160 i32 40,164 i32 41,168 i32 42,172 i32 43,"
         "176 i32 44,180 i32 45,184 i32 46,188 i32 47,192 i32 48,196 i32 49,200 i32 50,204 i32 51,"
         "208 i32 52,212 i32 53,216 i32 54,220 i32 55,224 i32 56,228 i32 57,232 i32 58,236 i32 59,"
         "240 i32 60,244 i32 61,248 i32 62,252 i32 63,256 i32 64,260 i32 65,264 i32 66,268 i32 67,"
         "272 i32 68,276 i32 69,280 i32 70,284 i32 71,288 i32 72,292 i32 73,296 i32 74,300 i32 75,"
         "304 i32 76,308 i32 77,312 i32 78,316 i32 79,320 i32 80,324 i32 81,328 i32 82,332 i32 83,"
         "336 i32 84,340 i32 85,344 i32 86,348 i32 87,352 i32 88,356 i32 89,360 i32 90,364 i32 91,"
         "368 i32 92,372 i32 93,376 i32 94,380 i32 95,384 i32 96,388 i32 97,392 i32 98,396 i32 99,"
         "400 i32 100,404 i32 101,408 i32 102,412 i32 103,416 i32 104,420 i32 105,424 i32 106,428 i32 107,"
         "432 i32 108,436 i32 109,440 i32 110,444 i32 111,448 i32 112,452 i32 113,456 i32 114,460 i32 115,"
         "464 i32 116,468 i32 117,472 i32 118,476 i32 119,480 i32 120,484 i32 121,488 i32 122,492 i32 123,"
         "496 i32 124,500 i32 125,504 i32 126,508 i32 127,512 i32 128,516 i32 129,520 i32 130,524 i32 131,"
         "528 i32 132,532 i32 133,536 i32 134,540 i32 135,544 i32 136,548 i32 137,552 i32 138,556 i32 139,"
         "560 i32 140,564 i32 141,568 i32 142,572 i32 143,576 i32 144,580 i32 145,584 i32 146,588 i32 147,"
         "592 i32 148,596 i32 149,600 i32 150,604 i32 151,608 i32 152,612 i32 153,616 i32 154,620 i32 155,"
         "624 i32 156,628 i32 157,632 i32 158,636 i32 159,640 i32 160,644 i32 161"},
    {InitLimitStatusTableLayout, "initlimitstatus.bin", 20, 5,
         "0 i32 0,4 i32 1,8 i32 2,12 i32 3,16 i32 4"},
    {InitItemTableLayout, "inititem.bin", 28, 7,
         "0 i32 0,4 i32 1,8 i32 2,12 i32 3,16 i32 4,20 i32 5,24 i32 6"},
    {AchieveTableLayout, "achieve.bin", 208, 17,
         "0 i32 0,4 i32 1,8 t50 2,58 t50 3,108 i32 4,112 i32 5,116 i32 6,120 i32 7,124 i32 8,128 i32 9,"
         "132 i32 10,136 i32 11,140 i32 12,144 i32 13,148 i32 14,152 i32 15,156 t52 16"},
    {SpecialTitleTableLayout, "SpecialTitle.bin", 64, 4,
         "0 i32 0,4 i32 1,8 i32 2,12 t52 3"},
    {ConquerorLevelTableLayout, "ConquerorLevel.bin", 36, 9,
         "0 i32 0,4 i32 1,8 i32 2,12 i32 4,16 i32 6,20 i32 3,24 i32 5,28 i32 7,32 i32 8"},
    {AttendanceTableLayout, "attendance.bin", 116, 29,
         "0 i32 0,4 i32 1,8 i32 2,12 i32 3,16 i32 4,20 i32 5,24 i32 6,28 i32 7,32 i32 8,36 i32 9,"
         "40 i32 10,44 i32 11,48 i32 12,52 i32 13,56 i32 14,60 i32 15,64 i32 16,68 i32 17,72 i32 18,"
         "76 i32 19,80 i32 20,84 i32 21,88 i32 22,92 i32 23,96 i32 24,100 i32 25,104 i32 26,108 i32 27,"
         "112 i32 28"},
    {LuckyNumberTableLayout, "luckynumber.bin", 188, 24,
         "0 i32 0,4 t50 1,54 t50 2,104 i32 3,108 i32 4,112 i32 5,116 i32 6,120 i32 7,124 i32 8,128 i32 9,"
         "132 i32 10,136 i32 11,140 i32 12,144 i32 13,148 i32 14,152 i32 15,156 i32 16,160 i32 17,"
         "164 i32 18,168 i32 19,172 i32 20,176 i32 21,180 i32 22,184 i32 23"},
    {CrimeTableLayout, "crime.bin", 12, 3,
         "0 i32 0,4 i32 1,8 i32 2"},
    {BlackPointTableLayout, "blackpoint.bin", 272, 5,
         "0 i32 0,4 i32 1,8 i32 2,12 i32 3,16 t256 4"},
    {PlayerClassDamageTableLayout, "playerclassdamage.bin", 36, 16,
         "0 i32 0,4 i16 1,6 i16 2,8 i16 3,10 i16 4,12 i16 5,14 i16 6,16 i16 7,18 i16 8,20 i16 9,22 i16 10,"
         "24 i16 11,26 i16 12,28 i16 13,30 i16 14,32 i16 15"},
    {GuildSkillBuyMoneyTableLayout, "GuildSkillBuyMoney.bin", 16, 2,
         "0 i32 0,8 i64 1"},
    {ItemTradeTableLayout, "itemtrade.bin", 60, 4,
         "0 i32 0,4 i32 1,8 u8 2,9 t51 3"},
    {ItemTradeMallTableLayout, "itemtrademall.bin", 96, 9,
         "0 i32 0,4 i32 1,8 u8 2,9 t51 3,60 i32 4,64 i64 5,72 i32 6,80 i64 7,88 u8 8"},
    {BankCostTableLayout, "bankcost.bin", 8, 2,
         "0 i32 0,4 i32 1"},
    {ItemFishingBaitTableLayout, "itemfishingbait.bin", 44, 11,
         "0 i32 0,4 i32 1,8 i32 2,12 i32 3,16 i32 4,20 i32 5,24 i32 6,28 i32 7,32 i32 8,36 i32 9,"
         "40 i32 10"},
    {ItemFishingRewardTableLayout, "itemfishingreward.bin", 16, 4,
         "0 i32 0,4 i32 1,8 i32 2,12 i32 3"},
    {ItemFishingSpecialRewardTableLayout, "itemfishingspecialreward.bin", 32, 8,
         "0 i32 0,4 i32 1,8 i32 2,12 i32 3,16 i32 4,20 i32 5,24 i32 6,28 i32 7"},
};

// One parsed entry of a field list. The position of the entry in the parsed vector is its place in
// the record, while col is its place in the row, so the two must not be swapped.
struct GoldenField {
    uint32_t offset;
    // Kept as the word from the list and compared as text. The first letter alone is enough to
    // tell a text field, since no number type begins with t.
    std::string type;
    size_t col;
    // Bytes the field takes in the record. For a text the number after the t is the width, so
    // "t52" gives 52; the type words not named here, i32, u32 and f32, fall through to 4.
    uint32_t width() const {
        if (type[0] == 't') return uint32_t(std::stoul(type.substr(1)));
        if (type == "i8" || type == "u8") return 1;
        if (type == "i16" || type == "u16") return 2;
        return type == "i64" ? 8 : 4;
    }
};

// Splits the list at commas and reads three words from each piece: "8 t50 2,58 t50 3" gives offset
// 8, type t50, column 2 and then offset 58, type t50, column 3. The entries keep the order of the
// text, which WriteGolden relies on for its numbering.
std::vector<GoldenField> ParseFields(const char* text) {
    std::vector<GoldenField> fields;
    std::stringstream all(text);
    std::string item;
    while (std::getline(all, item, ',')) {
        std::stringstream one(item);
        GoldenField f;
        // Stream extraction skips blanks, so the three parts need only be in this order with space
        // between them. A part left out would not be noticed here but through the checks on the
        // count and the column.
        one >> f.offset >> f.type >> f.col;
        fields.push_back(f);
    }
    return fields;
}

// Writes field k of the record with its own value and returns the cell it must render as.
std::string WriteGolden(kit::LeBytes& b, const GoldenField& f, size_t k) {
    // Moves to the field's own offset first, so the value lands there whatever was written before
    // and gaps between fields are skipped.
    b.At(f.offset);
    // The position goes into the value so that neighbouring fields of one type differ. Two swapped
    // columns then show up as a mismatch. The longest list has 176 entries, so the number stays
    // small enough for the sums below.
    const int n = int(k);
    // The comma operator writes the bytes and then yields the text for the same number. The
    // remainder keeps the value from -1 down to -100, inside a signed byte.
    if (f.type == "i8") return b.I8(int8_t(-1 - n % 100)), std::to_string(-1 - n % 100);
    // Values run from 200 to 249, above the signed limit of 127. For k = 82 the byte is 232; a
    // layout that took it as signed would print -24 and fail the comparison.
    if (f.type == "u8") return b.U8(uint8_t(200 + n % 50)), std::to_string(200 + n % 50);
    // Negative, so a field read as unsigned is caught: -1000 would come out as 64536.
    if (f.type == "i16") return b.I16(int16_t(-1000 - n)), std::to_string(-1000 - n);
    // Above 32767 for the same reason the other way round: 40000 read as a signed word would print
    // -25536.
    if (f.type == "u16") return b.U16(uint16_t(40000 + n)), std::to_string(40000 + n);
    // From k = 1 on the value needs more than 16 bits, for example -100007, so a field read too
    // narrow gives a different number. The final -7 keeps the first field from being zero.
    if (f.type == "i32") return b.I32(-100000 * n - 7), std::to_string(-100000 * n - 7);
    // Lies above the signed 32-bit limit, so 3000000000 read as signed would print as -1294967296.
    if (f.type == "u32") return b.U32(3000000000u + uint32_t(n)), std::to_string(3000000000u + uint32_t(n));
    // Does not fit in 32 bits. Reading just the low half of 5000000000 would print 705032704.
    if (f.type == "i64") return b.I64(5000000000 + n), std::to_string(5000000000 + n);
    if (f.type == "f32") {
        // A half is exact in binary, so no rounding enters the comparison. For k = 5 the float is
        // 5.5 and the expected cell is "5.500000", with the six decimals that %f prints.
        b.F32(float(n) + 0.5f);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%f", double(n) + 0.5);
        return buf;
    }
    // Cut to one character less than the width so that a terminator still fits. The lists hold no
    // text narrower than 50 bytes, so for them the cut changes nothing: k = 12 gives "f12".
    std::string text = ("f" + std::to_string(n)).substr(0, f.width() - 1);
    b.Text(text, f.width());
    return text;
}

// The cell of a field whose bytes are all FF: the type's -1, or its largest unsigned value, and a
// text with no terminator read to its full width.
std::string AllOnesCell(const GoldenField& f) {
    // With no zero byte in the field, only its width can end the text. A reader that ran on into
    // the next field would return more characters than this, and one that held back a byte for a
    // terminator would return one fewer.
    if (f.type[0] == 't') return std::string(f.width(), '\xFF');
    if (f.type == "u8") return "255";
    if (f.type == "u16") return "65535";
    if (f.type == "u32") return "4294967295";
    // All bits set is -1 in two's complement at any width, so i8, i16, i32 and i64 share this
    // answer. The caller leaves f32 fields out.
    return "-1";
}

// Builds two records per table, one with a distinct value in each listed field and one of all FF
// bytes, and compares both rendered rows with cells worked out from the list alone. The list and
// the layout are separate statements of the same facts, so a wrong offset, type or column in
// either one makes the rows differ.
TEST(DataTableSchemas, GoldenRecordsRenderEveryFieldInItsColumn) {
    for (const GoldenCase& c : kGolden) {
        // Adds the file name to each failure message inside the loop, since the same checks run
        // for many tables. ASSERT checks leave the whole test, so the tables after a failing one
        // are then not reached, while EXPECT checks let the loop go on.
        SCOPED_TRACE(c.fileName);
        const TableLayout& layout = c.layout();
        const std::vector<GoldenField> fields = ParseFields(c.fields);
        // Sets one field against one column for these tables. A table with a field that has no
        // cell would not pass here, and the portal price table is checked on its own further down.
        ASSERT_EQ(fields.size(), c.columns);
        kit::LeBytes record(c.recordSize);
        // Cells start out empty and are filled by column, not by offset. Should two entries name
        // the same column, some other cell would stay empty, and as no value written here is empty
        // the row comparison would show it.
        std::vector<std::string> expected(c.columns);
        for (size_t k = 0; k < fields.size(); ++k) {
            // Must come before the next line, which indexes the vector without a bounds check. For
            // a table of 5 columns the highest column allowed is 4.
            ASSERT_LT(fields[k].col, c.columns);
            expected[fields[k].col] = WriteGolden(record, fields[k], k);
        }
        // The second record is appended directly behind this one, so a write that changed the
        // length would move its start away from the record boundary.
        ASSERT_EQ(record.Size(), c.recordSize);
        // Row 0 holds the distinct values and row 1 the FF bytes. The first shows that fields sit
        // where they should, the second what each type makes of its extreme pattern and where a
        // text stops without a terminator.
        const std::string bytes = record.Str() + std::string(c.recordSize, '\xFF');

        CSchemaTable table(layout);
        EXPECT_STREQ(table.GetFileName(), c.fileName);
        EXPECT_EQ(table.GetRecordSize(), int(c.recordSize));
        CTableFile file;
        file.OpenMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        // With -1 as the count the reader takes both records here, and 1 is its success result.
        // Both checks are asserts because the rows asked for below must exist.
        ASSERT_EQ(table.ReadRecords(file, -1), 1);
        ASSERT_EQ(table.GetRecordCount(), 2);
        TableRow names, row, ones;
        // Column names and cells are rendered by separate calls, so each count is checked
        // separately to see that headings and rows line up.
        table.WriteColumnNames(names);
        table.WriteRecordRow(0, row);
        table.WriteRecordRow(1, ones);
        EXPECT_EQ(names.size(), c.columns);
        EXPECT_EQ(row, expected);
        ASSERT_EQ(ones.size(), c.columns);
        // Floats are passed over because four FF bytes are a NaN, and its printed form, with or
        // without a sign, depends on the C library. Their column is still covered by the first
        // record.
        for (const GoldenField& f : fields)
            if (f.type != "f32") EXPECT_EQ(ones[f.col], AllOnesCell(f)) << "column " << f.col;
    }
}

// Ties the registered set of layouts to the golden list and checks the shape of each layout
// without reading any record.
TEST(DataTableSchemas, EveryTableIsKnownByItsFileNameAndHasNoOverlappingFields) {
    // Equal counts, together with the lookups below, mean that a table added to the registered
    // layouts also needs an entry in the golden list, or this line fails.
    EXPECT_EQ(DataTableLayouts().size(), std::size(kGolden));
    for (const GoldenCase& c : kGolden) {
        SCOPED_TRACE(c.fileName);
        // The lookup gets a full path with Windows separators and has to find the table by the
        // last part of it. Addresses are compared, not contents, so a copy of the layout would not
        // do.
        EXPECT_EQ(FindTableLayout(std::string("C:\\game\\data\\") + c.fileName), &c.layout());
        std::string err;
        EXPECT_TRUE(ValidateLayout(c.layout(), &err)) << err;
        // Pointers are sorted, not the descriptions themselves, because the layout's own order of
        // fields has to stay as it is and need not follow the offsets.
        std::vector<const FieldDesc*> byOffset;
        for (const FieldDesc& f : c.layout().fields) byOffset.push_back(&f);
        // The order of two fields with the same offset does not matter: the check below fails for
        // them either way, as the end of one lies beyond the start of the other.
        std::sort(byOffset.begin(), byOffset.end(), [](auto* a, auto* b) { return a->offset < b->offset; });
        // Starts at 1 because each field is compared with the one before it. A gap is allowed and
        // an overlap is not: in portal.bin the byte at 157 ends at 158 and the next field starts
        // at 160, which passes. Had that field started at 157, 158 <= 157 would fail.
        for (size_t i = 1; i < byOffset.size(); ++i)
            EXPECT_LE(byOffset[i - 1]->offset + byOffset[i - 1]->width, byOffset[i]->offset) << byOffset[i]->name;
    }
}

// What the data tools do with every table: known values written through the layout, exported as
// text and imported again give the same bytes.
TEST(DataTableSchemas, KnownValuesRoundTripThroughTextForEveryTable) {
    // Walks the wider set of layouts and works from the layouts themselves, not from the golden
    // list. It therefore shows that reading, export and import agree with each other, while the
    // golden test shows that the offsets are the expected ones.
    for (const TableLayout* layout : AllTableLayouts()) {
        SCOPED_TRACE(layout->fileName);
        kit::RecordFileBuilder b(*layout);
        // Two records from different seeds, so a reader or importer that used the wrong record
        // would give the wrong cells. The second one is the row compared next, hence the seed 2 in
        // the expected cells.
        b.AddKnown(1).AddKnown(2);
        const std::string bytes = b.Bytes();
        CSchemaTable table(*layout);
        CTableFile file;
        file.OpenMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ASSERT_EQ(table.ReadRecords(file, -1), 1);
        TableRow row, expected;
        table.WriteRecordRow(1, row);
        // Goes through the fields in layout order and takes just those that have a column, so the
        // expected row is as long as the rendered one even where a field of the record is not
        // shown.
        for (size_t i = 0; i < layout->fields.size(); ++i)
            if (layout->fields[i].column) expected.push_back(kit::KnownCell(*layout, i, 2));  // a cell per column
        EXPECT_EQ(row, expected);
        std::vector<uint8_t> imported;
        std::string err;
        // The exported text goes straight into the importer with the same layout, so headings,
        // separators and number formats have to be understood by both sides. The error text is
        // printed if the import refuses it.
        ASSERT_TRUE(ImportTableText(*layout, ExportTableText(table), imported, err)) << err;
        CSchemaTable again(*layout);
        // The same file object is opened again on the imported bytes and read by a second table,
        // so the two tables can be compared side by side below.
        file.OpenMemory(imported.data(), imported.size());
        ASSERT_EQ(again.ReadRecords(file, -1), 1);
        ASSERT_EQ(again.GetRecordCount(), 2);
        // Compares rendered cells row by row, for both records. Padding and fields without a
        // column have no cell, so they play no part in this comparison.
        for (int r = 0; r < 2; ++r) {
            TableRow first, second;
            table.WriteRecordRow(r, first);
            again.WriteRecordRow(r, second);
            EXPECT_EQ(first, second);
        }
    }
}

// The file holds 2 * 1976 + 1975 = 5927 bytes, two whole weapon records and a third that is one
// byte short. The loader has to drop the incomplete tail and still keep what came before it.
TEST(DataTableSchemas, WeaponFileWithAPartialRecordKeepsTheWholeOnes) {
    kit::TempDataRoot root;
    const std::string path =
        root.WriteFile("data/ItemWeapon.bin", std::string(2 * 1976 + 1975, '\0'));
    CItemWeaponRecordTable weapons;
    // The result is 0 although records were kept, so a caller cannot take 0 to mean that the table
    // is empty. The count on the next line has to be asked for separately.
    EXPECT_EQ(weapons.LoadFile(path.c_str()), 0);
    EXPECT_EQ(weapons.GetRecordCount(), 2);
}

// Collects the places where a wrong width would pass unseen with small values: a byte followed by
// padding, a text at an odd offset, and 64-bit numbers beyond the 32-bit range.
TEST(DataTableSchemas, NarrowFieldsPaddingAndSixtyFourBitValues) {
    // Repair is one byte before three bytes of padding in weapons, shields and costumes, four in
    // armour and accessories.
    struct RepairCase {
        // Each case owns its table, built from the layout, because the loop below reads a record
        // into it.
        CSchemaTable table;
        uint32_t offset;
        // What the same four bytes must print as. A one-byte field sees only the lowest byte, 4; a
        // four-byte field sees 0x01020304, which is 16909060.
        const char* cell;
    } repairs[] = {{CSchemaTable(ItemWeaponTableLayout()), 1824, "4"},
                   {CSchemaTable(ItemShieldTableLayout()), 1728, "4"},
                   {CSchemaTable(ItemCostumeTableLayout()), 716, "4"},
                   {CSchemaTable(ItemArmorTableLayout()), 1728, "16909060"},
                   {CSchemaTable(ItemAccessoryTableLayout()), 608, "16909060"}};
    for (RepairCase& c : repairs) {
        SCOPED_TRACE(c.table.GetFileName());
        kit::LeBytes b(size_t(c.table.GetRecordSize()));
        // Stored little-endian as 04 03 02 01, so the padding behind a one-byte field is
        // deliberately not zero. If such a field were read as four bytes, its cell would turn from
        // 4 into 16909060; with zero padding both readings would print 4.
        b.At(c.offset).U32(0x01020304);
        CTableFile file;
        file.OpenMemory(reinterpret_cast<const uint8_t*>(b.Str().data()), b.Size());
        ASSERT_EQ(c.table.ReadRecords(file, -1), 1);
        TableRow names, row;
        c.table.WriteColumnNames(names);
        c.table.WriteRecordRow(0, row);
        // The column is found by its heading because it sits at a different index in each table.
        // If the heading is not there, the result is the number of names, and the check that
        // follows stops the test before the row is indexed.
        const auto at = std::find(names.begin(), names.end(), "Repair") - names.begin();
        ASSERT_LT(size_t(at), row.size());
        EXPECT_EQ(row[size_t(at)], c.cell);
    }

    // DecoLevel follows the two sound names in the record but comes before them in the row.
    for (const TableLayout* layout : {&ItemArmorTableLayout(), &ItemShieldTableLayout()}) {
        // Guards the fixed indexes 34 to 36 used below, which need at least 37 fields.
        ASSERT_GE(layout->fields.size(), 37u);
        EXPECT_EQ(layout->fields[34].name, "DecoLevel");
        // The index in the layout follows the row, the offset follows the record. The golden list
        // has the two sound names at 1152 and 1202, so the offsets step back from 1252 to 1152
        // between fields 34 and 35. Sorting the fields by offset would move the columns.
        EXPECT_EQ(layout->fields[34].offset, 1252u);
        EXPECT_EQ(layout->fields[35].name, "szEquipSound");
        EXPECT_EQ(layout->fields[36].name, "szDropSound");
    }

    // The skill text after an unsigned 16-bit kind and a level byte starts at an odd offset.
    const TableLayout& details = ItemEtcDetailsTableLayout();
    const FieldDesc& explain = details.fields[size_t(details.FieldIndex("UseSkillExplain"))];
    // The 16-bit value at 276 and the byte at 278 end at 279, and a text needs no alignment. With
    // a width of 201 it reaches up to 480, where the next field begins, so rounding the offset up
    // to 280 would lose its first character and run into that field.
    EXPECT_EQ(explain.offset, 279u);
    EXPECT_EQ(explain.width, 201u);  // to 479 inclusive

    // Growth_Exp holds 5,000,000,000 and prints it in full; a text cell brings it back.
    kit::LeBytes weapon(1976);
    // Writes both signs at two separate 64-bit fields. Neither value fits in 32 bits, so a reader
    // that dropped the upper half would change both cells.
    weapon.At(1840).I64(5000000000).At(1856).I64(-5000000000);
    CItemWeaponRecordTable weapons;
    CTableFile file;
    file.OpenMemory(reinterpret_cast<const uint8_t*>(weapon.Str().data()), weapon.Size());
    ASSERT_EQ(weapons.ReadRecords(file, -1), 1);
    TableRow row;
    weapons.WriteRecordRow(0, row);
    // Columns 86 and 88 are the ones that the golden list gives for offsets 1840 and 1856.
    EXPECT_EQ(row[86], "5000000000");
    EXPECT_EQ(row[88], "-5000000000");
    std::vector<uint8_t> bytes;
    std::string err;
    // The text names a single column, and the importer still has to produce a full record of 1976
    // bytes with the value at that column's offset.
    ASSERT_TRUE(ImportTableText(ItemWeaponTableLayout(), "Growth_Exp\n5000000000\n", bytes, err)) << err;
    ASSERT_EQ(bytes.size(), 1976u);
    // 5000000000 is 0x12A05F200, which is 00 F2 05 2A 01 00 00 00 with the lowest byte first. The
    // length 8 has to be given because the first byte is zero, and a string made without it would
    // end there and be empty.
    EXPECT_EQ(std::string(bytes.begin() + 1840, bytes.begin() + 1848), std::string("\x00\xF2\x05\x2A\x01\x00\x00\x00", 8));
}

// Number cells may carry a 0x prefix. Both spellings of the prefix are tried, and letters as
// digits, on a four-byte and a two-byte column in one tab-separated row.
TEST(DataTableSchemas, TypeWordsImportInHexadecimal) {
    std::vector<uint8_t> bytes;
    std::string err;
    ASSERT_TRUE(ImportTableText(TrapTableLayout(), "Type\tCollisionType\n0x410009\t0X1f\n", bytes, err)) << err;
    ASSERT_EQ(bytes.size(), 212u);
    // 0x410009 is stored lowest byte first as 09 00 41 00 at offset 4. The explicit length keeps
    // the zero bytes in the expected string.
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 8), std::string("\x09\x00\x41\x00", 4));
    // Offset 158 holds the low byte of a two-byte field, so 0x1F appears here.
    EXPECT_EQ(bytes[158], 0x1F);
    // Too wide for the column, or not a number after the prefix.
    for (const char* cell : {"0x10000", "0x", "0xG1", "0x-1"}) {
        // Emptied before each attempt, so the bytes of an earlier import are not carried into the
        // next one. 0x10000 is 65536, which needs 17 bits where the column has 16; the other three
        // have no digit, a letter beyond F or a sign right after the prefix.
        bytes.clear();
        EXPECT_FALSE(ImportTableText(TrapTableLayout(), std::string("CollisionType\n") + cell + "\n", bytes, err)) << cell;
    }
}

// The two monster tables have the same record size but different columns in front, so fields are
// looked up by name and not by a shared index. What must agree is the place and type of the money
// fields and which 16-bit fields are signed.
TEST(DataTableSchemas, MonsterLayoutsShareTheirMoneyFieldsAndSignedness) {
    for (const TableLayout* layout : {&MonsterTableLayout(), &IndunMonsterTableLayout()}) {
        SCOPED_TRACE(layout->fileName);
        EXPECT_EQ(layout->recordSize, 800u);
        // In the golden list these offsets are columns 29 and 30 of monster.bin but 31 and 32 of
        // indunmonster.bin, so the offset is the part that can be compared for both.
        for (auto [name, offset] : {std::pair{"MoneyMin", 272u}, std::pair{"MoneyMax", 280u}}) {
            const int index = layout->FieldIndex(name);
            // The index is negative when a name is not found, so it has to be checked before it is
            // cast to an unsigned type, where -1 would become a huge index.
            ASSERT_GE(index, 0);
            EXPECT_EQ(layout->fields[size_t(index)].type, FieldType::Int64);
            EXPECT_EQ(layout->fields[size_t(index)].offset, offset);
        }
        kit::LeBytes record(800);
        const int groupIndex = layout->FieldIndex("CollisionType"), skillIndex = layout->FieldIndex("SkillKind0");
        ASSERT_GE(groupIndex, 0);
        ASSERT_GE(skillIndex, 0);
        const FieldDesc& group = layout->fields[size_t(groupIndex)];
        const FieldDesc& skill = layout->fields[size_t(skillIndex)];
        // The same bits, 0xFFFF, go into both 16-bit fields, so the difference between -1 and
        // 65535 below can come only from the type each layout gives them. The -2 at 272 adds a
        // negative 64-bit amount.
        record.At(group.offset).U16(0xFFFF).At(skill.offset).U16(0xFFFF).At(272).I64(-2);
        CSchemaTable table(*layout);
        CTableFile file;
        file.OpenMemory(reinterpret_cast<const uint8_t*>(record.Str().data()), record.Size());
        ASSERT_EQ(table.ReadRecords(file, -1), 1);
        EXPECT_EQ(table.GetInt(0, groupIndex), -1);
        EXPECT_EQ(table.GetInt(0, skillIndex), 65535);
        // Goes through the same integer getter as the 16-bit fields and must keep its sign.
        EXPECT_EQ(table.GetInt(0, layout->FieldIndex("MoneyMin")), -2);
    }
}

// Samples names that carry numbers, mostly at the ends of their runs, where an index off by one or
// a wrong step shows. Name, column and offset are checked together, because a run may alternate in
// the row while its values lie one after another in the record.
TEST(DataTableSchemas, ColumnNamesTakeTheIndexesOfTheirPatterns) {
    const struct {
        // A reference, so the layout behind it has to outlive the array. It also avoids copying a
        // whole layout for each case.
        const TableLayout& layout;
        size_t col;
        const char* name;
        uint32_t offset;
    } cases[] = {
        {RecipeListTableLayout(), 2, "RecipeList0 EquipType", 8},
        {RecipeListTableLayout(), 43, "RecipeList20 ItemType", 172},
        {ItemSetAdvanceTableLayout(), 21, "ITEMSETVALUE0_0", 420},
        {ItemSetAdvanceTableLayout(), 118, "ITEMSETTYPE9_4", 416},
        {LuckyNumberTableLayout(), 3, "LuckyNumber_1_1", 104},
        {LuckyNumberTableLayout(), 23, "LuckyNumber_3_7", 184},
        {AttendanceTableLayout(), 28, "Days_GetItem_28", 112},
        {ItemTradeMallTableLayout(), 3, "Group", 9},
        {ItemComTableLayout(), 19, "MakeItemRate6", 76},
        {ItemWeaponTableLayout(), 38, "HUMAN_WOMAN_EQUIP_MESH_CHNAGE", 798},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops the test before the two lookups that follow could index past the end of the
        // fields. Indexing by column works for these tables because each of their fields has a
        // cell and they are kept in row order.
        ASSERT_LT(c.col, c.layout.fields.size());
        EXPECT_EQ(c.layout.fields[c.col].name, c.name);
        EXPECT_EQ(c.layout.fields[c.col].offset, c.offset);
    }
}

// A layout may describe bytes that are not shown. The field at offset 24, word six when four-byte
// words are counted from zero, is part of the record but must add neither a heading nor a cell.
TEST(DataTableSchemas, PortalPriceWordSixHasNoCell) {
    const TableLayout& prices = NpcPortalPriceTableLayout();
    TableRow names;
    CSchemaTable(prices).WriteColumnNames(names);
    EXPECT_EQ(names.size(), 31u);
    // Checks the flag in both directions: the field at 24 must be without a column, and the others
    // must have one. The round trip test relies on the same flag when it builds its expected row.
    for (const FieldDesc& f : prices.fields) EXPECT_EQ(f.column, f.offset != 24u) << f.name;
}

}  // namespace
