/*
 * Serialises a quest file as a version-dependent header, a record count and the records, each
 * holding its objectives inline. The version is handed down to every writer, which uses it to
 * choose field widths and to decide which fields exist at all. Nothing in the output marks a
 * field, so the order of the writes is the format. The builders at the end fill in objectives
 * whose type-specific bytes are encoded beforehand and copied in unchanged.
 */
#include "support/QuestFiles.h"

namespace kit {

void AppendCountedString(LeBytes& out, const std::string& text) {
    out.U32(uint32_t(text.size())).Bytes(text);
}

namespace {

// Below version 22 only the low byte is kept, so a count of 300 would be written as 44.
void SmallCount(LeBytes& out, uint32_t v, int32_t count) {
    if (v >= 22) out.I16(int16_t(count));
    else out.U8(uint8_t(count));
}

void Objective(LeBytes& out, uint32_t v, const QuestObjective& o) {
    out.U8(o.type).U8(o.type).U8(o.number).I16(int16_t(o.required.size()));
    for (uint8_t b : o.required) out.U8(b);
    out.U8(0xFF).I32(o.questId);
    AppendCountedString(out, o.description);
    out.U8(0);
    // Older versions keep the low 32 bits of each amount: 5,000,000,000 becomes 705,032,704.
    if (v >= 28) out.I64(o.amount1).I64(o.amount2);
    else out.I32(int32_t(o.amount1)).I32(int32_t(o.amount2));
    out.I32(o.limit);
    if (v >= 2)
        for (int32_t c : o.conditions) out.I32(c);
    out.Bytes(o.own);
}

// The version tests follow the order of the fields in the file, not a strict rise in version, so a
// new field belongs at its place in the layout.
void Record(LeBytes& out, uint32_t v, int kind, const QuestRecord& r) {
    if (kind == 2) {
        AppendCountedString(out, r.achieveText);
        out.I32(r.titleKey).Zeros(92);
    }
    AppendCountedString(out, r.name);
    AppendCountedString(out, r.text);
    out.I32(r.questId).I32(r.npcId).I32(r.completeNpcId);
    out.I16(r.minLevel).I16(r.maxLevel).I16(r.questLevel).I16(r.classMask);
    // The leading byte says whether there is a prerequisite, but the id follows either way, as -1
    // when there is none. The kind flags are scattered over the record: these two are in every
    // version, the others depend on it, and kindFlags[1] is dropped below 17.
    out.U8(r.prerequisite >= 0 ? 1 : 0).I32(r.prerequisite).I32(r.chain).U8(r.notOffered).U8(r.repeatable).U8(r.kindFlags[2]).U8(r.kindFlags[0]);
    if (v >= 28) out.I64(r.exp).I64(r.money);
    else out.I32(int32_t(r.exp)).I32(int32_t(r.money));
    out.I32(0).I32(r.rewardChoiceCount);
    out.I16(int16_t(r.rewardItems.size()));
    for (const auto& [id, count] : r.rewardItems) {
        out.I32(id);
        // A reward takes 5 bytes before version 18, 94 from 18 to 21 and 95 from 22, where the
        // count grows by a byte.
        if (v >= 18) {
            SmallCount(out, v, count);
            out.U8(0).I32(0).I32(r.rewardPairCount).Zeros(80);
        } else {
            out.U8(uint8_t(count));
        }
    }
    out.I16(int16_t(r.itemCounts.size()));
    for (const auto& [id, count] : r.itemCounts) {
        out.I32(id);
        SmallCount(out, v, count);
    }
    out.I16(int16_t(r.texts.size()));
    for (const auto& [slot, text] : r.texts) {
        out.I8(slot);
        AppendCountedString(out, text);
    }
    out.I16(int16_t(r.objectives.size()));
    for (const QuestObjective& o : r.objectives) Objective(out, v, o);
    out.I32(r.timeLimit).U8(0).Zeros(32);
    // These five bytes exist only in versions 1 to 17; a later file must not have them.
    if (v >= 1 && v <= 17) out.U8(0).I32(0);
    if (v >= 2) {
        // One count covers both sorts of block, and both are 24 bytes long: two plain blocks and
        // one standing rule give 3 and 72 bytes.
        out.I32(r.requirementBlocks + int32_t(r.standing.size()));
        for (int i = 0; i < r.requirementBlocks; ++i) out.I32(i + 1).U8(0).Zeros(3).I32(0).I32(0).I32(0).I32(0);
        for (const QuestRecord::Standing& s : r.standing) out.I32(s.kind).U8(s.id).Zeros(3).I32(s.minimum).I32(s.maximum).Zeros(8);
        out.I32(r.specialReward[0]).I32(r.specialReward[1]).Zeros(16);
    }
    if (v >= 3) out.U8(0);
    if (v >= 4) out.U8(r.kindFlags[4]);
    if (v >= 5) out.I32(r.classChange);
    if (v >= 6) out.U8(r.kindFlags[5]);
    if (v >= 8) {
        out.U8(r.scheduled).Zeros(32).I32(r.startHour).I32(r.startMinute).I32(r.openMinutes).I32(r.rankingLimit);
        for (uint8_t d : r.weekDays) out.U8(d);
        out.I32(0).I32(0);
        // All three names are written, an empty one as just its four-byte zero length.
        for (const std::string& name : r.eventDialogs) AppendCountedString(out, name);
    }
    if (v >= 9) out.U8(r.altDialogs);
    if (v >= 17) out.U8(r.kindFlags[1]);
    if (v >= 20) out.U8(r.shareable);
    if (v >= 21) out.U8(0).U8(r.kindFlags[3]).U8(r.kindFlags[6]);
    // Kind 2 records lack this part in every version. For kind 1 both texts are written even when
    // the flag is 0.
    if (v >= 24 && kind == 1) {
        out.U8(r.hasLevelTexts);
        AppendCountedString(out, r.levelTexts[0]);
        AppendCountedString(out, r.levelTexts[1]);
    }
    if (v >= 25) out.U8(0);
    if (v >= 26) out.U8(r.guildLeaderOnly).U8(r.guildCreation).U8(0);
    if (v >= 27) out.Zeros(39);
}

}  // namespace

std::string MakeQuestFile(const QuestFile& file) {
    LeBytes out;
    const uint32_t v = file.version;
    out.U32(v);
    if (v >= 6 && v <= 15) out.I32(file.rateInt);
    else if (v >= 16) {
        out.U8(file.rateFlag);
        if (file.rateFlag) out.F32(file.rate);
    }
    // An override changes only the number: with 5 given for two records, the file claims five and
    // holds two. Any negative value means the real count.
    out.I16(file.countOverride >= 0 ? file.countOverride : int16_t(file.records.size()));
    for (const QuestRecord& r : file.records) Record(out, v, file.kind, r);
    return out.Str();
}

// The whole goal sits in the conditions and own stays empty, so a file below version 2 carries
// none of it.
QuestObjective HeldItemObjective(int32_t questId, uint8_t number, uint32_t itemType, int32_t count) {
    QuestObjective objective;
    objective.type = 3;
    objective.number = number;
    objective.questId = questId;
    objective.conditions[0] = 101;
    objective.conditions[1] = int32_t(itemType);
    objective.conditions[2] = count;
    return objective;
}

QuestObjective GotoObjective(int32_t questId, uint8_t number, int32_t npcType,
                             const std::vector<std::pair<int32_t, int16_t>>& handIn, const std::string& dialog) {
    QuestObjective objective;
    objective.type = 0;
    objective.number = number;
    objective.questId = questId;
    LeBytes own;
    own.I32(npcType).I16(int16_t(handIn.size()));
    for (const auto& [item, count] : handIn) own.I32(item).I16(count);
    // A zero int16 and an empty string come between the hand-in items and the dialog, and they
    // hold the dialog at its offset.
    own.I16(0);
    AppendCountedString(own, "");
    AppendCountedString(own, dialog);
    objective.own = own.Str();
    return objective;
}

QuestObjective GetObjective(int32_t questId, uint8_t number, int32_t itemType, int16_t count) {
    QuestObjective objective;
    objective.type = 1;
    objective.number = number;
    objective.questId = questId;
    objective.own = LeBytes().I32(itemType).I32(0).I16(count).U8(1).Str();
    return objective;
}

QuestObjective KillObjective(int32_t questId, uint8_t number, const std::vector<int32_t>& monsters, int16_t count) {
    QuestObjective objective;
    objective.type = 2;
    objective.number = number;
    objective.questId = questId;
    LeBytes own;
    // The monster count is an int32, unlike the int16 counts elsewhere; two monsters make own 4 +
    // 8 + 11 = 23 bytes.
    own.I32(int32_t(monsters.size()));
    for (int32_t id : monsters) own.I32(id);
    own.I32(-1).I16(count).U8(1).I32(1);
    objective.own = own.Str();
    return objective;
}

QuestObjective ValueObjective(uint8_t type, int32_t questId, uint8_t number, int32_t subKind, int32_t a, int32_t b) {
    QuestObjective objective;
    objective.type = type;
    objective.number = number;
    objective.questId = questId;
    LeBytes own;
    own.I32(subKind).I32(a);
    // Only type 9 has the second value, 12 bytes against 8; for other types b is ignored.
    if (type == 9) own.I32(b);
    objective.own = own.Str();
    return objective;
}

}  // namespace kit
