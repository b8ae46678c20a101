/*
 * Builds, once per table, the link between column names and byte offsets in a fixed-size record.
 * Each table function keeps its layout in a function-local static, so the first call runs the
 * builder and later calls return the same object by reference. The builder calls follow the column
 * order, while the offsets passed with them give the place in the record; in several tables the
 * two orders differ. Several tables of plain int32 values share one helper that counts the offsets
 * itself. WorldTableLayouts takes the address of every layout here and so builds those not yet
 * built.
 */
#include "tables/WorldTableSchemas.h"

namespace {

// A layout of consecutive int32 columns from offset 0.
TableLayout Int32Columns(const char* fileName, std::initializer_list<const char*> names) {
    // The record size follows from the number of names, so eight names make a 32-byte record with
    // no gap and no tail. Adding or dropping a name changes the size and moves each later column.
    LayoutBuilder b(fileName, uint32_t(names.size() * 4));
    uint32_t offset = 0;
    for (const char* name : names) {
        b.Int32(name, offset);
        offset += 4;
    }
    return b.Build();
}

}  // namespace

// Four int32 values fill bytes 0 to 15, then three 50-byte texts start at 16, 66 and 116. The last
// text ends at 166, so two bytes remain before the record size of 168.
const TableLayout& IndunMapTableLayout() {
    // The column list of the tools names a "StageType" between "FieldType" and "Name"; the record
    // has no field for it.
    static const TableLayout layout = LayoutBuilder("indunmap.bin", 168)
                                          .Int32("Release", 0)
                                          .Int32("ContentsType", 4)
                                          .Int32("ElementalType", 8)
                                          .Int32("FieldType", 12)
                                          .Text("Name", 16, 50)
                                          .Text("LocalName", 66, 50)
                                          .Text("DirectoryName", 116, 50)
                                          .Build();
    return layout;
}

// A lambda fills the static because the limit columns need a loop; it still runs only once, on the
// first call.
const TableLayout& IndunInfoTableLayout() {
    static const TableLayout layout = [] {
        LayoutBuilder b("induninfo.bin", 200);
        // The two texts end at 104, which is already a multiple of four, so the summon level
        // follows them without a gap.
        b.Int32("IndunType", 0).Text("Name", 4, 50).Text("LocalName", 54, 50).Int32("MonsterSummonLevel", 104);
        // The columns go pair by pair; the record keeps the eight types, then the eight values.
        for (int i = 0; i < 8; ++i) {
            // Names count from 1 and offsets from 0: for i = 2, LimitType3 lies at 116 and
            // LimitValue3 at 148. The eight types end at 140, where the values begin, and the
            // values end at 172, where SpecialRewardRate begins.
            b.Int32("LimitType" + std::to_string(i + 1), 108 + uint32_t(i) * 4);
            b.Int32("LimitValue" + std::to_string(i + 1), 140 + uint32_t(i) * 4);
        }
        // DeleteAble is a single byte at 196. Bytes 197 to 199 belong to no column but count
        // towards the 200-byte record, so the size can't be taken from the last column's end.
        return b.Int32("SpecialRewardRate", 172)
            .Int32("ZoneResetTime", 176)
            .Int32("ElementalResetCount", 180)
            .Int32("FlagResetPeriod", 184)
            .Int32("FlagResetTime", 188)
            .Int32("EntranceCount", 192)
            .UInt8("DeleteAble", 196)
            .Build();
    }();
    return layout;
}

// The order of the names is the record order here, as the helper gives each name the next four
// bytes: IndunType at 0, FieldAttributeType1 at 16, FieldAttributeValue2 at 28. The attribute
// pairs are stored interleaved, unlike the limits of induninfo.bin.
const TableLayout& IndunElementTableLayout() {
    static const TableLayout layout =
        Int32Columns("indunelement.bin", {"IndunType", "StageElemental", "SignType", "PartyElemental",
                                          "FieldAttributeType1", "FieldAttributeValue1", "FieldAttributeType2",
                                          "FieldAttributeValue2"});
    return layout;
}

const TableLayout& IndunRewardTableLayout() {
    // The columns go pair by pair; the record keeps the sixteen items, then the sixteen rates.
    static const TableLayout layout = [] {
        LayoutBuilder b("indunreward.bin", 168);
        // IndunPoint ends at 28 but EXP starts at 32, which keeps the 64-bit value on a multiple
        // of eight. The four bytes between them belong to no column.
        b.Int32("IndunType", 0)
            .Int32("RewardType", 4)
            .Int32("Stage", 8)
            .Int32("DistributionType", 12)
            .Int32("MaxItem", 16)
            .Int32("Crone", 20)
            .Int32("IndunPoint", 24)
            .Int64("EXP", 32);
        for (int k = 0; k < 16; ++k) {
            // These names count from 0. Item15 lies at 100 and ends at 104, where Rate0 begins;
            // Rate15 lies at 164 and ends exactly at the record size of 168.
            b.Int32("Item" + std::to_string(k), 40 + uint32_t(k) * 4);
            b.Int32("Rate" + std::to_string(k), 104 + uint32_t(k) * 4);
        }
        return b.Build();
    }();
    return layout;
}

// Ten names make 40 bytes. The three Disposition columns lie at 16, 20 and 24 and the three
// Monster columns at 28, 32 and 36, each group in the order easy, normal, hard.
const TableLayout& IndunStageTableLayout() {
    static const TableLayout layout =
        Int32Columns("indunstage.bin", {"IndunType", "StageNumber", "StageType", "MissionType", "Disposition_Easy",
                                        "Disposition_Normal", "Disposition_Hard", "Monster_Easy", "Monster_Normal",
                                        "Monster_Hard"});
    return layout;
}

const TableLayout& IndunDiceTableLayout() {
    // The columns go by entry (goods type, item, info); the record keeps each array whole, then two
    // bytes of padding.
    static const TableLayout layout = [] {
        LayoutBuilder b("IndunDice.bin", 184);
        b.Int32("IndunType", 0).Int32("ItemRate", 4);
        for (int k = 0; k < 3; ++k) {
            const std::string n = std::to_string(k);
            // For k = 2 the goods type lies at 16, the item at 28 and the text at 132. The arrays
            // start at 8, 20 and 32, so a change to the count of three would move the starts of
            // the later two. The last text ends at 182.
            b.Int32("ItemGoodsType" + n, 8 + uint32_t(k) * 4);
            b.Int32("Item" + n, 20 + uint32_t(k) * 4);
            b.Text("ItemInfo" + n, 32 + uint32_t(k) * 50, 50);
        }
        return b.Build();
    }();
    return layout;
}

const TableLayout& PvPArenaOptionTableLayout() {
    static const TableLayout layout =
        Int32Columns("PVPArenaOption.bin", {"ID", "EntranceMax", "PlayerKillPt", "EntranceLevelMin", "EntranceLevelMax",
                                            "ShutdownPoint", "MonsterPop", "EraseBuff"});
    return layout;
}

const TableLayout& PvPArenaRewardTableLayout() {
    static const TableLayout layout = [] {
        LayoutBuilder b("PVPArenaReward.bin", 36);
        b.Int32("ID", 0);
        // Item and count alternate in the record as well, hence the step of 8 for both. For k = 2
        // they lie at 20 and 24 under the names RewardItem3 and ItemCnt3, and RewardMoney follows
        // at 28.
        for (int k = 0; k < 3; ++k) {
            b.Int32("RewardItem" + std::to_string(k + 1), 4 + uint32_t(k) * 8);
            b.Int32("ItemCnt" + std::to_string(k + 1), 8 + uint32_t(k) * 8);
        }
        return b.Int32("RewardMoney", 28).Int32("RewardExp", 32).Build();
    }();
    return layout;
}

const TableLayout& PvPArenaZoneTableLayout() {
    static const TableLayout layout =
        Int32Columns("PVPArenaZone.bin", {"ID", "HomeBaseRevivalTime", "HomeRevivalTime", "DeadZoneRevivalTime",
                                          "AwayRevivalTime", "AwayBaseRevivalTime", "DamageZoneEffect",
                                          "DamageZoneTicTime"});
    return layout;
}

const TableLayout& PvPArenaSkillTableLayout() {
    static const TableLayout layout = [] {
        LayoutBuilder b("PVPArenaSkill.bin", 96);
        b.Int32("ID", 0);
        for (int k = 0; k < 7; ++k) {
            // Each group holds three int32 values, so groups lie 12 bytes apart. The last one (k =
            // 6) starts at 76 and ends at 88, where RevivalSkill begins. The numbers in these
            // names run from 0 to 6, not from 1 as in the arena reward table.
            const uint32_t at = 4 + uint32_t(k) * 12;
            b.Int32("MonsterKillPoint" + std::to_string(k), at);
            b.Int32("SkillKind" + std::to_string(k), at + 4);
            b.Int32("SkillLevel" + std::to_string(k), at + 8);
        }
        return b.Int32("RevivalSkill", 88).Int32("RevivalSkillLevel", 92).Build();
    }();
    return layout;
}

// All 22 columns are int32 and fill the 88 bytes, yet Int32Columns can't describe them: it derives
// offsets from the order of the names and would put RewardLoseTopID at 68 instead of 72. Counting
// columns from 0, the swapped pair is 17 and 18, so the calls must keep their order and their
// offsets as written.
const TableLayout& PvPArenaSchedulePowerTableLayout() {
    // Columns 17 and 18 are stored the other way round (win-top before lose-top in the record).
    static const TableLayout layout = LayoutBuilder("PVPArenaSchedulePower.bin", 88)
                                          .Int32("Disable", 0)
                                          .Int32("ID", 4)
                                          .Int32("Day", 8)
                                          .Int32("ArenaStartTime", 12)
                                          .Int32("EntrancePeriod", 16)
                                          .Int32("PreparationPeriod", 20)
                                          .Int32("BattlePeriod", 24)
                                          .Int32("ExitPeriod", 28)
                                          .Int32("Regen_1stTime", 32)
                                          .Int32("RegenTime", 36)
                                          .Int32("SummonTime", 40)
                                          .Int32("OptionID", 44)
                                          .Int32("RewardShutdownID", 48)
                                          .Int32("RewardWinID", 52)
                                          .Int32("RewardLoseID", 56)
                                          .Int32("ZoneID", 60)
                                          .Int32("SkillID", 64)
                                          .Int32("RewardLoseTopID", 72)
                                          .Int32("RewardWinTopID", 68)
                                          .Int32("KillTotalPoint", 76)
                                          .Int32("TotalPointRewardID", 80)
                                          .Int32("TotalPointRewardCount", 84)
                                          .Build();
    return layout;
}

// Six names make a 24-byte record, with BeSummon last at 20.
const TableLayout& PvPArenaMonsterInfoTableLayout() {
    static const TableLayout layout = Int32Columns(
        "PVPArenaMonsterInfo.bin", {"ID", "Monster", "Point", "BeRegen_1st", "BeRegen", "BeSummon"});
    return layout;
}

// The columns fill the 348 bytes without a gap. FileName and FaceFile are 52 bytes wide where the
// other texts have 50, which brings the numbers after them to 156 and 228. ModelLoad and LodName
// together take 100 bytes, from 232 to 332, so the floats after them stay on a multiple of four.
const TableLayout& EtcEntityTableLayout() {
    // "Tyep" is the column's own spelling.
    static const TableLayout layout = LayoutBuilder("etc.bin", 348)
                                          .Int32("Tyep", 0)
                                          .Text("Name", 4, 50)
                                          .Text("HangulName", 54, 50)
                                          .Text("FileName", 104, 52)
                                          .Int32("CollisionType", 156)
                                          .Float("Radius", 160)
                                          .Float("ScenegraphRadius", 164)
                                          .Int32("ActorLodType", 168)
                                          .Int32("MoveType", 172)
                                          .Text("FaceFile", 176, 52)
                                          .Float("ViewDistance", 228)
                                          .Text("ModelLoad", 232, 50)
                                          .Text("LodName", 282, 50)
                                          .Float("ACTIVATE_TIME", 332)
                                          .Float("DEACTIVATE_TIME", 336)
                                          .Int32("CollisionSvrLoad", 340)
                                          .Int32("Reflection", 344)
                                          .Build();
    return layout;
}

const TableLayout& PlayerEntityTableLayout() {
    static const TableLayout layout = LayoutBuilder("player.bin", 732)
                                          .Int32("Type", 0)
                                          .Int32("Race", 4)
                                          .Text("Name", 8, 50)
                                          .Text("KoreanName", 58, 50)
                                          .Text("FileName", 108, 52)
                                          .Int32("CollisionType", 160)
                                          .Float("Radius", 164)
                                          .Float("SceneGraphRadius", 168)
                                          .Int32("ActorLodType", 172)
                                          .Int32("MoveType", 176)
                                          .Text("FaceFile", 180, 50)
                                          .Text("Sound Death", 230, 50)
                                          .Text("Sound Idle", 280, 50)
                                          .Text("Sound Struck", 330, 50)
                                          .Text("Sound Underwater", 380, 50)
                                          .Text("Sound Walk Grass", 430, 50)
                                          .Text("Sound Walk Stone", 480, 50)
                                          .Text("Sound Walk Swamp", 530, 50)
                                          .Text("Sound Walk Toil", 580, 50)
                                          .Text("Sound Walk Water", 630, 50)
                                          .Text("Sound Yell on Attack", 680, 52)
                                          .Build();
    return layout;
}

// The start matches etc.bin up to CollisionType at 156, but no radius columns follow: ActorLodType
// comes at 160 here and at 168 there. ReservedText covers bytes 172 to 223 and so accounts for the
// rest of the record.
const TableLayout& PetAsItemTableLayout() {
    static const TableLayout layout = LayoutBuilder("petasitem.bin", 224)
                                          .Int32("Type", 0)
                                          .Text("Name", 4, 50)
                                          .Text("KoreanName", 54, 50)
                                          .Text("FileName", 104, 52)
                                          .Int32("CollisionType", 156)
                                          .Int32("ActorLodType", 160)
                                          .Int32("MoveType", 164)
                                          .Int32("StandType", 168)
                                          .Text("ReservedText", 172, 52)
                                          .Build();
    return layout;
}

// Four 50-byte texts run from 4 to 204. The animation types start at 208, and the 12 bytes left
// before the record size of 220 hold exactly three int32 values.
const TableLayout& VehicleAsItemTableLayout() {
    static const TableLayout layout = LayoutBuilder("vehicleasitem.bin", 220)
                                          .Int32("Type", 0)
                                          .Text("TypeStringName", 4, 50)
                                          .Text("Name", 54, 50)
                                          .Text("HangulName", 104, 50)
                                          .Text("FileName", 154, 50)
                                          .Int32("VehicleKind", 204)
                                          .Array("AnimationType%d", FieldType::Int32, 208, 3, 1)
                                          .Build();
    return layout;
}

// The list holds pointers to the static layouts, which are complete before the list is and
// therefore outlive it at exit. Its order is that of the declarations in the header. A new layout
// does not appear here by itself and needs its own entry.
const std::vector<const TableLayout*>& WorldTableLayouts() {
    static const std::vector<const TableLayout*> all = {
        &IndunMapTableLayout(),           &IndunInfoTableLayout(),           &IndunElementTableLayout(),
        &IndunRewardTableLayout(),        &IndunStageTableLayout(),          &IndunDiceTableLayout(),
        &PvPArenaOptionTableLayout(),     &PvPArenaRewardTableLayout(),      &PvPArenaZoneTableLayout(),
        &PvPArenaSkillTableLayout(),      &PvPArenaSchedulePowerTableLayout(), &PvPArenaMonsterInfoTableLayout(),
        &EtcEntityTableLayout(),          &PlayerEntityTableLayout(),        &PetAsItemTableLayout(),
        &VehicleAsItemTableLayout()};
    return all;
}
