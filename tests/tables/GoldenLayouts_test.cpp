// Golden records: one record of every table layout, written byte by byte from the table's own byte
// table (offset, type, width, column and cell position) with kit::LeBytes, never from the reader's
// layout description, then read back through the schema. A wrong offset, width, type, cell order or
// file name in a layout fails here.
#include "support/LeBytes.h"
#include "tables/DataTableSchemas.h"
#include "tables/RuleTableSchemas.h"
#include "tables/SkillTableSchemas.h"
#include "tables/TableSchemas.h"
#include "tables/TableText.h"
#include "tables/WorldTableSchemas.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <map>
#include <set>

namespace {

// The cell types a byte table can use, reduced to width and signedness. The type picks the value
// that Build writes, the byte count from Width and the text expected in the cell.
enum class T { I8, U8, I16, U16, I32, I64, F32, Text };

// One row of a byte table. Arrays and entry rows: count entries `stride` bytes apart, the name's
// "%d" taking first + k, entry k at cell col + k * colStep. col -1: a field without a cell.
struct Row {
    // Byte position of entry 0 within the record; entry k lies at offset + k * stride.
    uint32_t offset;
    T type;
    // The heading expected over the cell. It is left empty on the rows without a cell, where the
    // offset identifies the field.
    const char* name;
    // Counted from 0 across the printed row. It follows the order of the cells, which need not be
    // the order of the bytes.
    int col;
    // Only Text rows use it; for the other types Width answers from the type. A Text row left at 0
    // would write nothing.
    uint32_t width = 0;  // texts
    int count = 1;
    // Left at 0 for a single field, where k is only ever 0. With a count above 1 it has to be at
    // least the width of the field, or the entries overwrite each other.
    uint32_t stride = 0;
    int first = 0;
    // Above 1 when several arrays take turns in the cells. Two arrays with step 2 that start at
    // cells 4 and 5 fill 4, 6, 8 and 5, 7, 9.
    int colStep = 1;
};

// The width comes before the name here, while Row itself keeps it after the cell, so the arguments
// are reordered on the way in.
Row Txt(uint32_t offset, uint32_t width, const char* name, int col) { return Row{offset, T::Text, name, col, width}; }
// In induninfo.bin, LimitType%d starts at offset 108 and cell 4 with stride 4, first 1 and step 2.
// Its entry k = 2 is therefore LimitType3 at offset 116 in cell 8, and LimitValue3 sits at 148 in
// cell 9. Text arrays must also pass the width as the last argument, and it usually equals the
// stride.
Row Arr(uint32_t offset, T type, const char* name, int col, int count, uint32_t stride, int first = 0, int colStep = 1,
        uint32_t width = 0) {
    return Row{offset, type, name, col, width, count, stride, first, colStep};
}
// Consecutive int32 columns from offset, cells from col on.
std::vector<Row> I32s(uint32_t offset, int col, std::initializer_list<const char*> names) {
    std::vector<Row> rows;
    // The comma operator keeps both steps in the loop body, so each name moves the offset by 4 and
    // the cell by 1. A gap in the bytes or a jump in the cells needs a separate Row or a new call.
    for (const char* n : names) rows.push_back(Row{offset, T::I32, n, col++}), offset += 4;
    return rows;
}
// Joins pieces of a byte table inside the case list. The left side is taken by value, so a chain
// of + grows its own copy. At least the first operand must already be a std::vector<Row>, because
// a bare brace list cannot stand beside an operator; that is why some cases spell the type out.
std::vector<Row> operator+(std::vector<Row> a, const std::vector<Row>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// The same for a single field, so a lone Row, Txt or Arr can follow a run of int32 columns without
// being wrapped in a vector.
std::vector<Row> operator+(std::vector<Row> a, const Row& b) {
    a.push_back(b);
    return a;
}

// One table with its expected file name, its full record size including padding, and its fields.
// The layout is held as a function and called inside the test; the test then compares addresses,
// so each function has to hand out the same object on every call.
struct Case {
    const char* fileName;
    uint32_t recordSize;
    const TableLayout& (*layout)();
    std::vector<Row> rows;
};

// Bytes taken by one entry, used to check that it ends inside the record. The switch has no
// default, so a compiler that warns about unhandled enumerators can point here when T grows; the
// final return only serves values outside the enum.
uint32_t Width(const Row& r) {
    switch (r.type) {
        case T::I8: case T::U8: return 1;
        case T::I16: case T::U16: return 2;
        case T::I32: case T::F32: return 4;
        case T::I64: return 8;
        case T::Text: return r.width;
    }
    return 0;
}

// Replaces the first "%d" with first + k, so "Param%d[0]" with first 0 and k = 3 becomes
// "Param3[0]". A name without the mark is returned as it is, which suits single fields.
std::string Name(const Row& r, int k) {
    std::string n = r.name;
    const size_t mark = n.find("%d");
    if (mark != std::string::npos) n.replace(mark, 2, std::to_string(r.first + k));
    return n;
}

// The record, the expected cells by position and the values of the fields without a cell.
struct Golden {
    kit::LeBytes bytes;
    // Keyed by cell position, so rows may be listed in byte order and still come out in cell
    // order.
    std::map<int, std::string> names, cells;
    std::map<uint32_t, int64_t> hidden;  // offset -> value
};

// Writes the record and notes, from the same Row, what the reader should answer for it. The checks
// in here are EXPECT ones because the ASSERT macros of GoogleTest need a function that returns
// void, so a bad row is reported and the build goes on.
Golden Build(const Case& c) {
    Golden g;
    // Padding carries a filler, so a field read wider than its table says picks it up.
    g.bytes.Bytes(std::string(c.recordSize, '\xEE'));
    // Counts entries across the whole record, not per row, and also moves on for fields without a
    // cell. The values depend on it, so neighbouring fields get different contents and a shifted
    // offset or two swapped cells show up.
    int n = 0;
    char buf[64];
    for (const Row& r : c.rows) {
        for (int k = 0; k < r.count; ++k, ++n) {
            const uint32_t at = r.offset + uint32_t(k) * r.stride;
            // Moves the write position into the prefilled record, so the rows need not be in
            // offset order and the gaps between them keep the filler.
            g.bytes.At(at);
            std::string cell;
            int64_t value = 0;
            // Unsigned arithmetic, so it may wrap without undefined behaviour. The step changes
            // all four bytes from one entry to the next: n = 0 gives 0x10203040 and n = 1 gives
            // 0x11233547.
            const uint32_t u = 0x10203040u + uint32_t(n) * 0x01030507u;
            switch (r.type) {
                // The top bit is set in the 8 and 16 bit values so that a signedness mix-up
                // changes the text. For n = 0 the byte 0x80 must read as -128 here and as 128 in
                // the unsigned case.
                case T::I8: value = int8_t(0x80 | n); g.bytes.I8(int8_t(value)); break;
                case T::U8: value = 0x80 | (n & 0x7F); g.bytes.U8(uint8_t(value)); break;
                // For n = 1 the bits are 0x8111, which is -32495 as I16 and 33041 as U16. The cast
                // drops whatever a large n carries beyond 16 bits.
                case T::I16: value = int16_t(0x8000 | n * 0x0111); g.bytes.I16(int16_t(value)); break;
                case T::U16: value = 0x8000 | (n * 0x0111 & 0x7FFF); g.bytes.U16(uint16_t(value)); break;
                // Odd entries get the sign bit and even ones lose it, so both signs occur in a run
                // of columns. Entry 1 becomes 0x91233547, a negative number, while entry 0 stays
                // positive.
                case T::I32: value = int32_t(n % 2 ? u | 0x80000000u : u & 0x7FFFFFFFu); g.bytes.I32(int32_t(value)); break;
                // Both halves are filled, so a read of only 4 bytes gives a different number.
                // Entry 0 is 0x0102030405060708, in which no two bytes are equal, so a wrong byte
                // order is seen as well.
                case T::I64: value = int64_t(0x0102030405060708ull * uint64_t(n + 1)); g.bytes.I64(value); break;
                case T::F32: {
                    // A whole number plus a half is exact in a float, so the text has no rounding
                    // in it: entry 4 is written as 4.500000. The expected cell has the six
                    // decimals of "%f", and the table must print floats the same way.
                    const float f = 0.5f + float(n);
                    g.bytes.F32(f);
                    std::snprintf(buf, sizeof buf, "%f", double(f));
                    cell = buf;
                    break;
                }
                // The letters start at n and run through the alphabet, so the 4 byte SubCode of
                // the Player.bin sub-record, entry 3, is "defg". With no zero at the end, a reader
                // that relies on a terminator runs on into the next field, and one that reserves a
                // byte for it loses the last letter.
                case T::Text:
                    // A text that fills its whole field, no terminator.
                    for (uint32_t i = 0; i < r.width; ++i) cell += char('a' + (n + int(i)) % 26);
                    g.bytes.Text(cell, r.width);
                    break;
            }
            // Floats and texts have set their cell already. All integers pass through int64_t, so
            // one format prints each of them with the right sign.
            if (r.type != T::F32 && r.type != T::Text) {
                std::snprintf(buf, sizeof buf, "%" PRId64, value);
                cell = buf;
            }
            // Checks the byte table itself before the reader is involved: an entry may end exactly
            // at the record size but not beyond it.
            EXPECT_LE(at + Width(r), c.recordSize) << c.fileName << " " << Name(r, k);
            if (r.col < 0) {
                // Kept by offset because there is no cell to find it by. Such a row must have an
                // integer type, since value stays 0 for floats and texts.
                g.hidden[at] = value;
                continue;
            }
            const int col = r.col + k * r.colStep;
            // emplace refuses a position that is already taken, so two rows that claim the same
            // cell are reported here instead of one silently replacing the other.
            EXPECT_TRUE(g.names.emplace(col, Name(r, k)).second) << c.fileName << " cell " << col << " twice";
            g.cells[col] = cell;
        }
    }
    // The record was filled to its full size at the start, so a different size now means that a
    // write went past the end.
    EXPECT_EQ(g.bytes.Size(), c.recordSize) << c.fileName;
    return g;
}

// Turns the map into the plain list that the table's row is compared with. The map iterates in
// ascending order, so the positions have to be 0, 1, 2 and so on; a missing cell would otherwise
// shift all later texts by one and hide where the mistake is.
std::vector<std::string> Values(const std::map<int, std::string>& m) {
    std::vector<std::string> v;
    int expected = 0;
    for (const auto& [col, text] : m) {
        EXPECT_EQ(col, expected++) << "cells must run without a gap";
        v.push_back(text);
    }
    return v;
}

// Returns the list of byte tables, one per record layout. Arrays of structs are given as one Arr
// per member with a shared stride: in PVPArenaSkill.bin the kill points lie at 4, 16, 28 and the
// skill kinds at 8, 20, 32. Gaps between rows are padding, such as bytes 28 to 31 of
// indunreward.bin, which bring the 8 byte EXP to offset 32. skilltree.bin has no padding, so its
// 16 bit fields sit at the odd offsets 1 and 3.
const std::vector<Case>& Cases() {
    // Built on the first call and then kept. When adding a case, take offsets and cells
    // separately: in PVPArenaSchedulePower.bin offset 68 belongs to cell 18 and offset 72 to cell
    // 17. A field with cell -1 takes no position, so in NpcPortalPrice.bin offset 20 is cell 5,
    // offset 24 has none and offset 28 is cell 6.
    static const std::vector<Case> cases = {
        // Text tables and reserved definitions.
        {"text.bin", 776, TextTableLayout,
         {Row{0, T::I32, "ID", 0}, Txt(4, 256, "Text", 1), Txt(260, 256, "Woman System Voice", 2),
          Txt(516, 256, "Man System Voice", 3), Row{772, T::F32, "Max Time", 4}}},
        {"uitext.bin", 260, UITextTableLayout, {Row{0, T::I32, "ID", 0}, Txt(4, 256, "Text", 1)}},
        {"reserveddef.bin", 312, ReservedDefTableLayout,
         {Row{0, T::I32, "Disable", 0}, Txt(4, 50, "Key", 1), Txt(54, 258, "Args", 2)}},
        // World tables.
        {"room.bin", 372, RoomTableLayout,
         std::vector<Row>{Row{0, T::I32, "ID", 0}, Txt(4, 50, "Name", 1), Txt(54, 50, "KoreanName", 2),
                          Txt(104, 50, "RoomDescriptionFile", 3), Txt(154, 50, "Region", 4), Txt(204, 50, "BGM", 5),
                          Txt(254, 50, "AmbientBGM", 6), Txt(304, 50, "ZoneChangeMusic", 7),
                          Row{356, T::I32, "MapIndex", 8}, Row{360, T::U8, "Town", 9}, Row{361, T::U8, "Dungeon", 10},
                          Row{362, T::U8, "bNeutrality", 11}} +
             I32s(364, 12, {"BindingPortalOfAdele", "BindingPortalOfHellya"})},
        {"region.bin", 716, RegionTableLayout,
         std::vector<Row>{Row{0, T::I32, "ID", 0}, Txt(4, 50, "Reserved Text", 1), Txt(54, 50, "Name", 2),
                          Txt(104, 50, "KoreanName", 3), Txt(154, 50, "RoomDescriptionFile", 4),
                          Arr(204, T::Text, "BGM%d", 5, 2, 50, 1, 1, 50), Txt(304, 50, "EAX", 7),
                          Txt(354, 50, "Day Pref", 8), Txt(404, 50, "Night Pref", 9), Txt(454, 50, "Effect File", 10),
                          Txt(504, 50, "Minimap File", 11), Txt(554, 50, "BGM", 12), Txt(604, 50, "AmbientBGM", 13),
                          Txt(654, 50, "ZoneChangeMusic", 14)} +
             I32s(704, 15, {"WorldMapIndex", "BindingPortalOfAdele", "BindingPortalOfHellya"})},
        {"regiondefforsound.bin", 304, RegionDefForSoundTableLayout,
         {Row{0, T::I32, "ID", 0}, Txt(4, 50, "Name", 1), Txt(54, 50, "KoreanName", 2),
          Txt(104, 50, "RoomDescriptionBinFile", 3), Txt(154, 50, "BGM", 4), Txt(204, 50, "AmbientBGM", 5),
          Txt(254, 50, "ZoneChangeMusic", 6)}},
        // Instance-dungeon tables.
        {"induninfo.bin", 200, IndunInfoTableLayout,
         std::vector<Row>{Row{0, T::I32, "IndunType", 0}, Txt(4, 50, "Name", 1), Txt(54, 50, "LocalName", 2),
                          Row{104, T::I32, "MonsterSummonLevel", 3}, Arr(108, T::I32, "LimitType%d", 4, 8, 4, 1, 2),
                          Arr(140, T::I32, "LimitValue%d", 5, 8, 4, 1, 2)} +
             I32s(172, 20, {"SpecialRewardRate", "ZoneResetTime", "ElementalResetCount", "FlagResetPeriod",
                            "FlagResetTime", "EntranceCount"}) +
             Row{196, T::U8, "DeleteAble", 26}},
        {"indunmap.bin", 168, IndunMapTableLayout,
         I32s(0, 0, {"Release", "ContentsType", "ElementalType", "FieldType"}) + Txt(16, 50, "Name", 4) +
             Txt(66, 50, "LocalName", 5) + Txt(116, 50, "DirectoryName", 6)},
        {"indunreward.bin", 168, IndunRewardTableLayout,
         I32s(0, 0, {"IndunType", "RewardType", "Stage", "DistributionType", "MaxItem", "Crone", "IndunPoint"}) +
             Row{32, T::I64, "EXP", 7} + Arr(40, T::I32, "Item%d", 8, 16, 4, 0, 2) +
             Arr(104, T::I32, "Rate%d", 9, 16, 4, 0, 2)},
        {"IndunDice.bin", 184, IndunDiceTableLayout,
         {Row{0, T::I32, "IndunType", 0}, Row{4, T::I32, "ItemRate", 1},
          Arr(8, T::I32, "ItemGoodsType%d", 2, 3, 4, 0, 3), Arr(20, T::I32, "Item%d", 3, 3, 4, 0, 3),
          Arr(32, T::Text, "ItemInfo%d", 4, 3, 50, 0, 3, 50)}},
        {"indunelement.bin", 32, IndunElementTableLayout,
         I32s(0, 0, {"IndunType", "StageElemental", "SignType", "PartyElemental"}) +
             Arr(16, T::I32, "FieldAttributeType%d", 4, 2, 8, 1, 2) +
             Arr(20, T::I32, "FieldAttributeValue%d", 5, 2, 8, 1, 2)},
        {"indunstage.bin", 40, IndunStageTableLayout,
         I32s(0, 0, {"IndunType", "StageNumber", "StageType", "MissionType", "Disposition_Easy", "Disposition_Normal",
                     "Disposition_Hard", "Monster_Easy", "Monster_Normal", "Monster_Hard"})},
        // Arena tables.
        {"PVPArenaMonsterInfo.bin", 24, PvPArenaMonsterInfoTableLayout,
         I32s(0, 0, {"ID", "Monster", "Point", "BeRegen_1st", "BeRegen", "BeSummon"})},
        {"PVPArenaSchedulePower.bin", 88, PvPArenaSchedulePowerTableLayout,
         I32s(0, 0, {"Disable", "ID", "Day", "ArenaStartTime", "EntrancePeriod", "PreparationPeriod", "BattlePeriod",
                     "ExitPeriod", "Regen_1stTime", "RegenTime", "SummonTime", "OptionID", "RewardShutdownID",
                     "RewardWinID", "RewardLoseID", "ZoneID", "SkillID"}) +
             Row{68, T::I32, "RewardWinTopID", 18} + Row{72, T::I32, "RewardLoseTopID", 17} +
             I32s(76, 19, {"KillTotalPoint", "TotalPointRewardID", "TotalPointRewardCount"})},
        {"PVPArenaOption.bin", 32, PvPArenaOptionTableLayout,
         I32s(0, 0, {"ID", "EntranceMax", "PlayerKillPt", "EntranceLevelMin", "EntranceLevelMax", "ShutdownPoint",
                     "MonsterPop", "EraseBuff"})},
        {"PVPArenaZone.bin", 32, PvPArenaZoneTableLayout,
         I32s(0, 0, {"ID", "HomeBaseRevivalTime", "HomeRevivalTime", "DeadZoneRevivalTime", "AwayRevivalTime",
                     "AwayBaseRevivalTime", "DamageZoneEffect", "DamageZoneTicTime"})},
        {"PVPArenaSkill.bin", 96, PvPArenaSkillTableLayout,
         {Row{0, T::I32, "ID", 0}, Arr(4, T::I32, "MonsterKillPoint%d", 1, 7, 12, 0, 3),
          Arr(8, T::I32, "SkillKind%d", 2, 7, 12, 0, 3), Arr(12, T::I32, "SkillLevel%d", 3, 7, 12, 0, 3),
          Row{88, T::I32, "RevivalSkill", 22}, Row{92, T::I32, "RevivalSkillLevel", 23}}},
        {"PVPArenaReward.bin", 36, PvPArenaRewardTableLayout,
         {Row{0, T::I32, "ID", 0}, Arr(4, T::I32, "RewardItem%d", 1, 3, 8, 1, 2),
          Arr(8, T::I32, "ItemCnt%d", 2, 3, 8, 1, 2), Row{28, T::I32, "RewardMoney", 7},
          Row{32, T::I32, "RewardExp", 8}}},
        // Entity tables.
        {"etc.bin", 348, EtcEntityTableLayout,
         {Row{0, T::I32, "Tyep", 0}, Txt(4, 50, "Name", 1), Txt(54, 50, "HangulName", 2), Txt(104, 52, "FileName", 3),
          Row{156, T::I32, "CollisionType", 4}, Row{160, T::F32, "Radius", 5}, Row{164, T::F32, "ScenegraphRadius", 6},
          Row{168, T::I32, "ActorLodType", 7}, Row{172, T::I32, "MoveType", 8}, Txt(176, 52, "FaceFile", 9),
          Row{228, T::F32, "ViewDistance", 10}, Txt(232, 50, "ModelLoad", 11), Txt(282, 50, "LodName", 12),
          Row{332, T::F32, "ACTIVATE_TIME", 13}, Row{336, T::F32, "DEACTIVATE_TIME", 14},
          Row{340, T::I32, "CollisionSvrLoad", 15}, Row{344, T::I32, "Reflection", 16}}},
        {"player.bin", 732, PlayerEntityTableLayout,
         {Row{0, T::I32, "Type", 0}, Row{4, T::I32, "Race", 1}, Txt(8, 50, "Name", 2), Txt(58, 50, "KoreanName", 3),
          Txt(108, 52, "FileName", 4), Row{160, T::I32, "CollisionType", 5}, Row{164, T::F32, "Radius", 6},
          Row{168, T::F32, "SceneGraphRadius", 7}, Row{172, T::I32, "ActorLodType", 8},
          Row{176, T::I32, "MoveType", 9}, Txt(180, 50, "FaceFile", 10), Txt(230, 50, "Sound Death", 11),
          Txt(280, 50, "Sound Idle", 12), Txt(330, 50, "Sound Struck", 13), Txt(380, 50, "Sound Underwater", 14),
          Txt(430, 50, "Sound Walk Grass", 15), Txt(480, 50, "Sound Walk Stone", 16),
          Txt(530, 50, "Sound Walk Swamp", 17), Txt(580, 50, "Sound Walk Toil", 18),
          Txt(630, 50, "Sound Walk Water", 19), Txt(680, 52, "Sound Yell on Attack", 20)}},
        // The animation sub-record that follows each Player.bin record.
        {"player.bin", 120, PlayerSubRecordLayout,
         {Row{0, T::I32, "SubKey", 0}, Txt(4, 52, "AniName", 1), Row{56, T::I32, "SubValue1", 2},
          Txt(60, 4, "SubCode", 3), Row{64, T::I32, "SubValue2", 4}, Txt(68, 52, "SubFile", 5)}},
        {"petasitem.bin", 224, PetAsItemTableLayout,
         std::vector<Row>{Row{0, T::I32, "Type", 0}, Txt(4, 50, "Name", 1), Txt(54, 50, "KoreanName", 2),
                          Txt(104, 52, "FileName", 3)} +
             I32s(156, 4, {"CollisionType", "ActorLodType", "MoveType", "StandType"}) +
             Txt(172, 52, "ReservedText", 8)},
        {"vehicleasitem.bin", 220, VehicleAsItemTableLayout,
         {Row{0, T::I32, "Type", 0}, Txt(4, 50, "TypeStringName", 1), Txt(54, 50, "Name", 2),
          Txt(104, 50, "HangulName", 3), Txt(154, 50, "FileName", 4), Row{204, T::I32, "VehicleKind", 5},
          Arr(208, T::I32, "AnimationType%d", 6, 3, 4, 1)}},
        // Skill tables.
        {"skill.bin", 584, SkillTableLayout,
         std::vector<Row>{Row{0, T::U16, "Idx", 0}, Row{4, T::I32, "Enable", 1}, Txt(8, 50, "KorName", 2),
                          Txt(58, 50, "EngName", 3)} +
             I32s(108, 4, {"Type", "SubType", "Target", "Range"}) +
             std::vector<Row>{Txt(124, 128, "Description", 8), Txt(252, 30, "IconFileName", 9),
                              Txt(282, 30, "IconPushFileName", 10), Txt(312, 30, "IconSmallFileName", 11),
                              Txt(342, 30, "IconLargeFileName", 12), Row{372, T::I32, "Countinuous_Attack", 13},
                              Row{376, T::I32, "Assistance", 14}, Txt(380, 30, "IconAffectFileName", 15),
                              Txt(410, 128, "szAffectDescription", 16), Txt(538, 30, "IconSmallAffectFile", 17),
                              Row{568, T::U8, "AddPoint", 18}} +
             I32s(572, 19, {"AddPointProbability", "AddPointProbability2", "TimeFlag"})},
        // Level groups 0 to 4 have cells (1 + 15g + j); groups 5 and 6 are kept without any.
        {"skilllevel.bin", 2972, SkillLevelTableLayout,
         {Row{0, T::I32, "Skill Idx", 0}, Arr(4, T::I32, "LearnLevel %d", 1, 5, 424, 0, 15),
          Arr(8, T::U16, "CastingMana%d", 2, 5, 424, 0, 15), Arr(10, T::U16, "CastingTime%d", 3, 5, 424, 0, 15),
          Arr(12, T::U16, "SkillAniTime%d", 4, 5, 424, 0, 15), Arr(14, T::U16, "ManaPerSec%d", 5, 5, 424, 0, 15),
          Arr(16, T::I32, "DurationTime%d", 6, 5, 424, 0, 15), Arr(20, T::I32, "CoolingTime%d", 7, 5, 424, 0, 15),
          Arr(24, T::I32, "Param%d[0]", 8, 5, 424, 0, 15), Arr(28, T::I32, "Param%d[1]", 9, 5, 424, 0, 15),
          Arr(32, T::I32, "Param%d[2]", 10, 5, 424, 0, 15), Arr(36, T::I32, "Param%d[3]", 11, 5, 424, 0, 15),
          Arr(40, T::I32, "Param%d[4]", 12, 5, 424, 0, 15),
          Arr(44, T::Text, "AffectDescription%d", 13, 5, 424, 0, 15, 128),
          Arr(172, T::Text, "Description%d", 14, 5, 424, 0, 15, 128),
          Arr(300, T::Text, "ExplainFileName%d", 15, 5, 424, 0, 15, 128)}},
        {"skilltree.bin", 7, SkillTreeTableLayout,
         {Row{0, T::U8, "Class", 0}, Row{1, T::U16, "Skill Idx", 1}, Row{3, T::U16, "Parent Skill Idx", 2},
          Row{5, T::U8, "Point", 3}, Row{6, T::U8, "Required Point", 4}}},
        {"skillinfoguild.bin", 64, SkillInfoGuildTableLayout,
         I32s(0, 0, {"Skill Kind", "Point", "Rank", "Scroll"}) + Row{16, T::I64, "Casting Cost", 4} +
             Row{24, T::I32, "Buying Price", 5} + Arr(28, T::I32, "CCostDiscntRank%d", 6, 9, 4, 2)},
        {"siegebuildingtree.bin", 16, SiegeBuildingTreeTableLayout,
         I32s(0, 0, {"CastleType", "SiegeBuilding", "ParentBuilding", "BuildParentCount"})},
        {"siegecastle.bin", 16, SiegeCastleTableLayout, I32s(0, 0, {"Disable", "Type", "GuardNum", "StructureNum"})},
        // Game-rule tables.
        {"style.bin", 220, StyleTableLayout,
         std::vector<Row>{Row{0, T::U8, "Disable", 0}, Row{4, T::I32, "ID", 1}, Txt(8, 50, "Name", 2),
                          Txt(58, 50, "KorName", 3)} +
             I32s(108, 4, {"ItemType", "Price", "Human_Man", "Human_Woman", "Elf_Man", "Elf_Woman", "HalfElf_Man",
                           "HalfElf_Woman", "Dan_Man", "Dan_Woman", "Dekan_Man", "Dekan_Woman", "Giant_Man",
                           "Giant_Woman", "DarkElf_Man", "DarkElf_Woman", "Trinit_Mer", "Trinit_Rumir", "Trinit_Noir",
                           "Pet_Speed", "Pet_Strength", "Pet_Teleport", "Pet_PickUP", "Pet_Critical", "Pet_Damage",
                           "Pet_Attack", "Pet_Healing", "Pet_Stat"})},
        {"productreinforce.bin", 128, ProductReinforceTableLayout,
         {Row{0, T::U8, "Disable", 0}, Row{4, T::I32, "AttributeType", 1},
          Arr(8, T::I32, "ReinforceValue%d", 2, 30, 4)}},
        {"itemreinforce.bin", 148, ItemReinforceTableLayout,
         I32s(0, 0, {"Disable", "Id", "ItemType", "ProductGrade", "ResourceType", "ResourceValue",
                     "Reinforce Attribute Type"}) +
             Arr(28, T::I32, "AttributeValue%d", 7, 30, 4)},
        {"monsternpctalkvoice.bin", 1664, MonsterNpcTalkVoiceTableLayout,
         I32s(0, 0, {"ID", "ObjectType", "ObjectID", "Balloon", "ChattingText", "Image", "DialogKind"}) +
             Txt(28, 50, "ImageName", 7) + Txt(78, 50, "VoiceWavName", 8) +
             Arr(128, T::Text, "DialogText%d", 9, 3, 256, 1, 1, 256) +
             Arr(896, T::Text, "TransDialogText%d", 12, 3, 256, 1, 1, 256)},
        {"monstersound.bin", 656, MonsterSoundTableLayout,
         {Row{0, T::I32, "ID", 0}, Arr(4, T::Text, "Sound%d", 1, 13, 50, 1, 1, 50), Row{654, T::U16, "", -1}}},
        {"converstionoptioninfo.bin", 124, ConversionOptionTableLayout,
         {Row{0, T::I32, "ItemId", 0}, Arr(4, T::I32, "Info%d Value", 1, 10, 12, 0, 3),
          Arr(8, T::I32, "Info%d Item", 2, 10, 12, 0, 3), Arr(12, T::I32, "Info%d Rate", 3, 10, 12, 0, 3)}},
        {"decompositioninfo.bin", 96, DecompositionInfoTableLayout,
         I32s(0, 0, {"Disable", "ID", "ItemId"}) + Arr(12, T::I32, "ItemRate%d", 3, 7, 12, 0, 3) +
             Arr(16, T::I32, "ItemType%d", 4, 7, 12, 0, 3) + Arr(20, T::I32, "ItemCount%d", 5, 7, 12, 0, 3)},
        {"itemrecipeinfo.bin", 168, ItemRecipeInfoTableLayout,
         I32s(0, 0, {"RecipeItem", "CraftItem", "MaxStack", "CraftTime", "CraftMaxPoint", "CraftLowRate",
                     "CraftMidRate", "CraftHightRate", "CraftPointRate", "CraftActionRate", "CraftReUseTime",
                     "CraftExp", "MaxSocket"}) +
             Arr(52, T::I32, "ResourceItem%d ResourceItem", 13, 10, 8, 0, 2) +
             Arr(56, T::I32, "ResourceItem%d Count", 14, 10, 8, 0, 2) +
             I32s(132, 33, {"ActionConsumption", "LimtCraftPoint", "ProductGrade", "MaintainTime", "DestructionCount",
                            "ProductLRate", "ProductMLRate", "ProductHLRate", "ProductVHLRate"})},
        {"collectgrade.bin", 8, CollectGradeTableLayout, I32s(0, 0, {"ProficiencyMax", "GradeName"})},
        {"craftaction.bin", 428, CraftActionTableLayout,
         I32s(0, 0, {"Disable", "ID"}) + Txt(8, 50, "Name", 2) + Txt(58, 50, "KoreanName", 3) +
             I32s(108, 4, {"CraftSkillType", "CraftActionType"}) + Txt(116, 52, "ActionImg", 6) +
             Row{168, T::I32, "ItemType", 7} + Txt(172, 256, "CraftActionExplain", 8)},
        {"exp.bin", 88, ExpTableLayout,
         std::vector<Row>{Row{0, T::I16, "Level", 0}, Row{8, T::I64, "PlayerExp", 1}} +
             I32s(16, 2, {"MonsterExp", "MaxExp", "MaxExpDan", "ProductExp", "CraftPoint", "BoosterRate",
                          "ReinforceRate", "GiveStatusPoint"}) +
             Arr(48, T::I32, "AttributeType%d", 10, 2, 8, 0, 2) + Arr(52, T::I32, "AttributeValue%d", 11, 2, 8, 0, 2) +
             Arr(64, T::I32, "OptionType%d", 14, 2, 8, 0, 2) + Arr(68, T::I32, "OptionValue%d", 15, 2, 8, 0, 2) +
             I32s(80, 18, {"SkillResist", "EquipLevel"})},
        {"TranscendenceAuthority.bin", 24, TranscendenceAuthorityTableLayout,
         I32s(0, 0, {"Disable", "ID", "UseItem", "GroupID", "MaterialItem", "MakeItem"})},
        {"NpcPortalPrice.bin", 128, NpcPortalPriceTableLayout,
         I32s(0, 0, {"STARTWORLD", "F_VIAMAREA", "F_DELLAGOS", "F_VARVYLON", "F_RIOM", "F_ARMENES"}) +
             Row{24, T::I32, "", -1} +
             I32s(28, 6, {"F_AEVRAURY", "F_MORRISEN", "F_GEIZAN", "F_DHARVEGAWAN", "F_BAHRAN_EAST", "F_IGNIS",
                          "F_EIBACH", "F_RIMA", "F_KOWARRE", "F_DRAHT", "F_KARISTIA", "F_SHIELYNTH", "F_SHILAYAH",
                          "D_CRYSTAL", "D_FIRE", "D_LAUKE", "D_BLACKDRAGON", "D_GRATT", "D_AHKMA", "D_WATER"}) +
             Arr(108, T::I32, "D_LACON%d", 26, 5, 4, 1)},
        {"QuestSign.bin", 232, QuestSignTableLayout,
         I32s(0, 0, {"Disable", "ID", "SelectTypeID"}) + Row{12, T::I16, "SelectType", 3} + Txt(14, 50, "Name", 4) +
             Txt(64, 50, "KoreanName", 5) + Txt(114, 50, "ManyLangugeName", 6) + Row{164, T::I32, "GroupID", 7} +
             Row{168, T::F32, "CoordX", 8} + Row{172, T::F32, "CoordY", 9} + Row{176, T::F32, "CoordZ", 10} +
             Txt(180, 52, "MiniMapSignImage", 11)},
    };
    return cases;
}

// For each case the record is built, opened from memory and read through the schema. Headings,
// cells and hidden fields are then compared, and the table goes through the text form and back. An
// ASSERT that fails ends the whole test, so the remaining cases and the coverage check at the end
// do not run.
TEST(GoldenLayouts, EveryLayoutReadsItsTablesOwnRecord) {
    // Holds addresses, not file names, because the Player.bin record and its sub-record share one
    // name.
    std::set<const TableLayout*> covered;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.fileName);
        const TableLayout& layout = c.layout();
        covered.insert(&layout);
        const Golden g = Build(c);
        CSchemaTable table(layout);
        // The sub-record has no file of its own; the name in its case is only a label for
        // messages, so it is not compared.
        if (&layout != &PlayerSubRecordLayout()) {
            EXPECT_STREQ(table.GetFileName(), c.fileName);
        }
        EXPECT_EQ(table.GetRecordSize(), int(c.recordSize));
        CTableFile file;
        // The bytes belong to g, which lives until the end of this round and so outlasts the file
        // and the table reading from it.
        const std::string& bytes = g.bytes.Str();
        file.OpenMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        // The memory holds one bare record with no header in front. With -1 as the count the
        // reader must find exactly that one, which also fails if the layout's record size is too
        // large.
        ASSERT_EQ(table.ReadRecords(file, -1), 1);
        ASSERT_EQ(table.GetRecordCount(), 1);
        TableRow names, cells;
        table.WriteColumnNames(names);
        table.WriteRecordRow(0, cells);
        // Whole rows are compared, so an extra or missing column fails as well as a wrong one.
        EXPECT_EQ(names, Values(g.names));
        EXPECT_EQ(cells, Values(g.cells));
        // Fields without a cell are still read with the record.
        for (const auto& [offset, value] : g.hidden) {
            // A field without a heading is looked up as "@" plus its offset: the last two bytes of
            // monstersound.bin are "@654". The index is checked first because the following lines
            // use it to reach into the fields.
            const int index = layout.FieldIndex("@" + std::to_string(offset));
            ASSERT_GE(index, 0) << "no field at " << offset;
            EXPECT_FALSE(layout.fields[size_t(index)].column);
            // The hidden field of monstersound.bin is entry 14, so 0x8EEE, or 36590, is expected.
            EXPECT_EQ(table.GetInt(0, index), value);
        }
        // The data tool writes back exactly what was read: export, import and export again.
        const std::string text = ExportTableText(table);
        std::vector<uint8_t> rebuilt;
        std::string err;
        // The import gets the layout and the text only, not the table that was read, so all it
        // rebuilds has to come from those two.
        ASSERT_TRUE(ImportTableText(layout, text, rebuilt, err)) << err;
        CTableFile again;
        again.OpenMemory(rebuilt.data(), rebuilt.size());
        CSchemaTable copy(layout);
        ASSERT_EQ(copy.ReadRecords(again, -1), 1);
        // Texts are compared here, not bytes, so a difference in bytes that the export does not
        // show, such as padding, would go unnoticed.
        EXPECT_EQ(ExportTableText(copy), text);
    }
    // The item, monster, entity, effect, crafting, character and trade tables have theirs in
    // DataTableSchemas_test.
    for (const TableLayout* layout : DataTableLayouts()) covered.insert(layout);
    // A layout that is registered in AllTableLayouts but has neither a case above nor a place in
    // DataTableLayouts fails here, so a new table cannot be added without a golden record. The
    // check continues after a miss and names each one.
    for (const TableLayout* layout : AllTableLayouts())
        EXPECT_TRUE(covered.count(layout)) << layout->fileName << " has no golden record";
}

}  // namespace
