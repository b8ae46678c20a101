#pragma once
// Bodies of the world-entity messages the game server sends, laid out from their byte tables: a
// player appearing (0x1209, 237 bytes), a non-player entity appearing (0x1202, 51 bytes), an
// entity's move (0x1205, 44 bytes), an attack's combat result (0x1301, 368 bytes) and a chat line
// (0x1F03-0x1F29).
#include "support/LeBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

struct PlayerAppearBytes {
    uint32_t type = 0x30100, id = 500;
    float x = 10, y = 0, z = 20;
    // The angles the figure stands at (0, 0, 0: upright).
    float angleX = 0, angleY = 0, angleZ = 1;
    uint8_t hair = 3;
    uint32_t startState = 0x60006;
    std::string name = "Other";
    int32_t life = 90, maxLife = 100, mana = 40, maxMana = 50;
    uint16_t level = 12;
    struct Item {
        uint32_t type = 0, id = 0;
        uint8_t inventory = 0, slot = 0;
    } items[10];
    uint8_t weaponOptions[6] = {};
    // The skill-state records after the fixed part: u16 kind, u8 level, u8 points, u8 state, u32 state
    // since, u8 bonus level, u32 extra word (14 bytes).
    struct SkillState {
        uint16_t kind = 0;
        uint8_t level = 1, state = 0;
        uint32_t since = 0, extra = 0;
    };
    std::vector<SkillState> skillStates;
    // The guild (id at 196 and, with a name, the 26-byte guild part after the skill states).
    uint32_t guildId = 0;
    std::string guildName;

    std::vector<uint8_t> Bytes() const {
        LeBytes b;
        b.U32(type).U32(id).F32(x).F32(y).F32(z).F32(angleX).F32(angleY).F32(angleZ);  // 0, 8, 20
        b.I32(life).I32(maxLife).I32(mana).I32(maxMana).U16(level).U8(0).Text(name, 21);   // 32, 48, 50, 51
        b.U8(hair).U8(1).U8(0).U8(0).U32(startState);                     // 72-76
        b.U8(1).I32(0).I32(0).U8(0).U8(0);                                // 80-90
        for (const Item& item : items) b.U32(item.type).U32(item.id).U8(item.inventory).U8(item.slot);  // 91
        b.U8(0).U32(0).U32(guildId).U8(0).U8(0).U8(0).U32(0).I32(0);     // 191-207
        b.U8(uint8_t(skillStates.size())).U8(0).U8(guildName.empty() ? 0 : 1).U8(0);  // 211-214
        for (uint8_t v : weaponOptions) b.U8(v);                          // 215
        b.Zeros(10).U8(0).U8(0).I32(0);                                   // 221, 231, 232, 233
        for (const SkillState& k : skillStates) b.U16(k.kind).U8(k.level).U8(1).U8(k.state).U32(k.since).U8(0).U32(k.extra);
        if (!guildName.empty()) b.U32(guildId).U32(0).Text(guildName, 18);
        const std::string& s = b.Str();
        return std::vector<uint8_t>(s.begin(), s.end());
    }
};

// A move body: key, state, position, destination, target key (the move flag and value of 0x1212
// follow in that message).
inline std::vector<uint8_t> MoveBody(uint32_t type, uint32_t id, uint32_t state, float atX, float atY, float atZ,
                                     float toX, float toY, float toZ) {
    const std::string s =
        LeBytes().U32(type).U32(id).U32(state).F32(atX).F32(atY).F32(atZ).F32(toX).F32(toY).F32(toZ).U32(0).U32(0).Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// The 51-byte appear of a monster or NPC: key, position, direction, life and mana, level.
inline std::vector<uint8_t> EntityAppearBody(uint32_t type, uint32_t id, float x, float y, float z, int32_t life,
                                             uint16_t level) {
    const std::string s =
        LeBytes().U32(type).U32(id).F32(x).F32(y).F32(z).F32(0).F32(0).F32(0).I32(life).I32(life).I32(0).I32(0)
            .U16(level).U8(0).Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// The 60-byte appear of a guild-war statue (0x120C): key, position, direction, life of its most, the
// owner guild's id, a byte and the statue's display value (4097 while the war runs: no owner shown).
inline std::vector<uint8_t> StatueAppearBody(uint32_t type, uint32_t id, float x, float y, float z, int32_t life,
                                             int32_t maxLife, int32_t guild, int32_t value) {
    const std::string s = LeBytes()
                              .U32(type).U32(id).F32(x).F32(y).F32(z).F32(0).F32(0).F32(0)
                              .I32(life).I32(maxLife).I32(0).I32(0).U16(1).U8(0)
                              .I32(guild).U8(0).I32(value)
                              .Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// What a target result carries besides the life left: the target's mana and the update sequence
// its life and mana are numbered by (the client keeps neither from a result older than the last
// life or mana notice it took for the target).
struct HitGauges {
    int32_t mana = 0;
    uint16_t sequence = 0;
};
// The 368-byte combat result (0x1301) of an actor's attack on one target: key at 0, kind (1
// melee, 2 ranged), the skill (0 for a plain blow) and its level, one 35-byte target result at 18 {leading value, target key, flags,
// damage, extra damage, remaining life, mana, update sequence, bool}; the nine other results stay zero.
inline std::vector<uint8_t> AttackResultBody(uint32_t actorType, uint32_t actorId, uint32_t targetType,
                                             uint32_t targetId, uint32_t flags, int32_t damage, int32_t lifeLeft,
                                             uint8_t kind = 1, uint16_t skill = 0, uint8_t skillLevel = 0,
                                             HitGauges gauges = {}) {
    const std::string s = LeBytes(368)
                              .At(0).U32(actorType).U32(actorId).U8(kind).U16(skill).U8(skillLevel).I32(0).U8(0).U8(1)
                              .At(18).I32(0).U32(targetType).U32(targetId).U32(flags).I32(damage).I32(0)
                              .I32(lifeLeft).I32(gauges.mana).U16(gauges.sequence).U8(0)
                              .Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// 0x1206, 32 bytes: a value, the entity key, life, mana, position (the entity stands there again).
inline std::vector<uint8_t> EntityResetBody(uint32_t type, uint32_t id, int32_t life, int32_t mana, float x, float y,
                                            float z) {
    const std::string s = LeBytes().I32(0).U32(type).U32(id).I32(life).I32(mana).F32(x).F32(y).F32(z).Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// 0x8003, 22 bytes, sent by the client: a push report (the pusher's key, skill 0) or a pull report
// (puller id, pulled id, the skill), then where the moved entity now stands. The server answers none.
inline std::vector<uint8_t> PullReportBody(uint32_t first, uint32_t second, uint16_t skill, float x, float y, float z) {
    const std::string s = LeBytes().U32(first).U32(second).U16(skill).F32(x).F32(y).F32(z).Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// 0x1204, 8 bytes: the key of an entity that leaves the view.
inline std::vector<uint8_t> EntityGoneBody(uint32_t type, uint32_t id) {
    const std::string s = LeBytes().U32(type).U32(id).Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// 0x1201, 48 bytes: an item lying on the ground (key of kind 11; 0xB0000 is money), its position and
// the item table type whose name it shows.
inline std::vector<uint8_t> GroundItemBody(uint32_t type, uint32_t id, float x, float y, float z, uint32_t itemType) {
    const std::string s = LeBytes(48).At(0).U32(type).U32(id).F32(x).F32(y).F32(z).At(40).U32(itemType).Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// 0x1806, 29 bytes: sequence, a byte, the key, life, maximum life, mana, maximum mana.
inline std::vector<uint8_t> LifeManaBody(uint32_t sequence, uint32_t type, uint32_t id, int32_t life, int32_t maxLife,
                                         int32_t mana, int32_t maxMana) {
    const std::string s = LeBytes().U32(sequence).U8(0).U32(type).U32(id).I32(life).I32(maxLife).I32(mana).I32(maxMana).Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// 0x1813 (life) / 0x1814 (mana), 21 bytes: sequence, key, reason, signed change, the new value.
inline std::vector<uint8_t> LifeManaChangeBody(uint32_t sequence, uint32_t type, uint32_t id, uint8_t reason,
                                               int32_t change, int32_t value) {
    const std::string s = LeBytes().U32(sequence).U32(type).U32(id).U8(reason).I32(change).I32(value).Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// 0x1809, 12 bytes: two bytes, the 64-bit experience, the monster-kill count.
inline std::vector<uint8_t> ExperienceNotice(uint64_t experience, int16_t kills) {
    const std::string s = LeBytes().U16(0).U32(uint32_t(experience)).U32(uint32_t(experience >> 32)).I16(kills).Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// 0x180A, 40 bytes: sequence, key, new level, unspent stat points, skill points, life and mana with
// their maxima.
inline std::vector<uint8_t> LevelNotice(uint32_t sequence, uint32_t type, uint32_t id, int32_t level, int32_t statPoints,
                                        int16_t skillPoints, int32_t life, int32_t maxLife, int32_t mana, int32_t maxMana) {
    const std::string s = LeBytes()
                              .U32(sequence).U32(type).U32(id).I32(level).I32(statPoints).I16(skillPoints).U16(0)
                              .I32(life).I32(maxLife).I32(mana).I32(maxMana)
                              .Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A chat line as the server hands it on: sender id, name (21), GM flag, text and link-block
// lengths, the three link kinds, the text, then the link block.
inline std::vector<uint8_t> ChatLineAnswer(uint32_t senderId, const std::string& name, uint8_t gm,
                                           const std::string& text, const uint8_t kinds[3],
                                           const std::vector<uint8_t>& linkBlock) {
    LeBytes b;
    b.U32(senderId).Text(name, 21).U8(gm).U16(uint16_t(text.size())).U16(uint16_t(linkBlock.size()));
    b.U8(kinds[0]).U8(kinds[1]).U8(kinds[2]).Bytes(text);
    std::vector<uint8_t> out(b.Str().begin(), b.Str().end());
    out.insert(out.end(), linkBlock.begin(), linkBlock.end());
    return out;
}

}  // namespace kit
