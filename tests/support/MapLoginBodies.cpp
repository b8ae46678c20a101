#include "support/MapLoginBodies.h"

#include "EntityObject/CharacterStatSheet.h"

#include "support/LeBytes.h"
#include "support/SocialBodies.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace kit {

namespace {

std::vector<uint8_t> Bytes(const LeBytes& b, size_t size) {
    std::vector<uint8_t> out(b.Str().begin(), b.Str().end());
    out.resize(size, 0);
    return out;
}

}  // namespace

std::vector<uint8_t> CharacterListAnswer(const std::vector<MapLoginScene>& scenes, uint16_t level) {
    const size_t count = std::min<size_t>(scenes.size(), 4);
    LeBytes b(1356);
    b.At(0).I32(0).I32(int32_t(count)).I32(0);
    // Four 336-byte records; the unused ones stay zero.
    for (size_t i = 0; i < count; ++i) {
        const MapLoginScene& scene = scenes[i];
        const size_t r = 12 + 336 * i;
        b.At(r + 0).I32(scene.characterId);
        b.At(r + 4).Text(scene.name, 21);
        b.At(r + 25).U32(scene.typeWord);
        b.At(r + 38).U8(0);  // state: selectable
        b.At(r + 42).U16(level ? level : scene.level);
        b.At(r + 45).F32(scene.x).F32(scene.y).F32(scene.z);
        b.At(r + 72).I32(0);  // no equipment
    }
    const std::string& bytes = b.Str();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> CharacterStatusBytes(uint32_t base) {
    LeBytes b;
    for (uint32_t i = 0; i < 44; ++i) b.U32(base + i);
    return Bytes(b, 176);
}

std::vector<uint8_t> CharacterStatusBytes(const int32_t (&base)[6], int32_t maxLife, int32_t maxMana, int16_t attackSpeed,
                                          int32_t weightLimit) {
    LeBytes b(176);
    b.At(0);
    for (int32_t v : base) b.I32(v);
    b.At(4 * 13).I32(maxLife).At(4 * 15).I32(maxMana).At(4 * 18).U16(uint16_t(attackSpeed)).U16(0).I32(weightLimit);
    return Bytes(b, 176);
}

std::vector<uint8_t> CharacterStatusBytes(const int32_t (&base)[6], const std::array<int32_t, 12>& values,
                                          int16_t attackSpeed, int16_t weaponTiming, int32_t weightLimit) {
    LeBytes b(176);
    b.At(0);
    for (int32_t v : base) b.I32(v);
    for (int32_t v : values) b.I32(v);
    b.U16(uint16_t(attackSpeed)).U16(uint16_t(weaponTiming)).I32(weightLimit);
    return Bytes(b, 176);
}

std::array<int32_t, 12> DerivedStatusValues(uint32_t typeWord, int level, const int16_t (&base)[6]) {
    CharacterStatSheet sheet;
    sheet.SetBaseStats(typeWord, int16_t(level), base[0], base[1], base[4], base[2], base[3], base[5], 600, 2000);
    std::array<int32_t, 12> values{};
    for (int i = 0; i < 12; ++i) values[size_t(i)] = sheet.GetStat(6 + i);
    return values;
}

std::vector<uint8_t> CharacterStatusNotice(const std::vector<uint8_t>& status, int16_t statPoints, const int16_t (&base)[6]) {
    LeBytes b;
    b.Bytes(std::string(status.begin(), status.end())).U16(uint16_t(statPoints)).U16(0);
    for (int16_t v : base) b.U16(uint16_t(v));
    return Bytes(b, 192);
}

std::vector<uint8_t> CreateCharacterAnswer(int32_t result, int32_t characterId) {
    return Bytes(LeBytes().I32(result).I32(characterId), 8);
}

std::vector<uint8_t> LastCharacterAnswer(int32_t result, int32_t characterId) {
    return Bytes(LeBytes().I32(result).I32(characterId), 8);
}

std::vector<uint8_t> ServerTimeAnswer(const std::tm& t) {
    return Bytes(LeBytes().I32(t.tm_sec).I32(t.tm_min).I32(t.tm_hour).I32(t.tm_mday).I32(t.tm_mon).I32(t.tm_year)
                     .I32(t.tm_wday).I32(t.tm_yday).I32(t.tm_isdst > 0 ? 1 : 0),
                 36);
}

std::vector<uint8_t> DeleteCharacterAnswer(int32_t result) { return Bytes(LeBytes().I32(result), 4); }

std::vector<uint8_t> MapLoginAnswer(uint16_t opcode, const MapLoginScene& s, int32_t itemPage) {
    const uint8_t result = opcode == s.failOpcode ? s.failResult : s.result;
    LeBytes b;
    switch (opcode) {
        case 0xD101:
            b.U8(result).U8(s.authorityLevel).I32(s.characterId).Text(s.name, 21).U32(s.typeWord).U16(s.level);
            b.At(80).F32(s.x).F32(s.y).F32(s.z);
            b.At(113).I32(s.mapNumber);
            b.At(153).U8(3).U8(4).U8(s.aliveSeed);
            b.At(188).I32(s.beginnerHelp);
            b.At(192).U8(s.auraGrade);
            return Bytes(b, 193);
        case 0xD102: {
            const size_t count = itemPage == 0 ? std::min<size_t>(s.items.size(), 60) : 0;
            b.U8(result).I32(itemPage).U8(uint8_t(count));
            for (size_t i = 0; i < count; ++i) b.At(6 + 61 * i).Bytes(s.items[i].substr(0, 61));
            return Bytes(b, 3666);
        }
        case 0xD103: {
            b.I32(result).I32(int32_t(s.skills.size()));
            for (size_t i = 0; i < s.skills.size(); ++i) {
                b.At(8 + 28 * i).U16(s.skills[i]);
                if (auto it = s.skillPoints.find(s.skills[i]); it != s.skillPoints.end()) b.At(8 + 28 * i + 3).U8(it->second);
            }
            return Bytes(b, 2808);
        }
        case 0xD104:
            b.I32(result).I32(0);
            return Bytes(b, 3608);
        case 0xD105:
        case 0xD107: {
            b.U8(result).I32(int32_t(s.completedQuests.size()));
            for (auto [id, value] : s.completedQuests) b.I32(id).U8(value);
            return Bytes(b, 3505);
        }
        case 0xD106:
            // 58-byte records from offset 5: the quest id, then zeros (nothing done yet).
            b.U8(result).I32(int32_t(s.acceptedQuests.size()));
            for (int32_t id : s.acceptedQuests) b.I32(id).Zeros(54);
            return Bytes(b, 40605);
        case 0xD108:
            // The longer form: the server time, then 95-byte records from offset 9.
            b.U8(result).I32(int32_t(s.acceptedQuests.size())).I32(0);
            for (int32_t id : s.acceptedQuests) b.I32(id).Zeros(91);
            return Bytes(b, 2859);
        case 0xD109:
            b.At(4).U8(s.guildGrade).U8(0).U8(0).U32(s.guildId).U32(s.allyGuildId).Text(s.guildName, 34);
            return Bytes(b, 49);
        case 0xD10A:
            b.U8(0);
            return Bytes(b, 19101);
        case 0xD10B: {
            b.U8(uint8_t(s.guildWars.size()));
            for (size_t i = 0; i < s.guildWars.size() && i < 20; ++i)
                b.At(1 + 8 * i).I32(s.guildWars[i].first).I32(s.guildWars[i].second);
            b.At(161).U8(uint8_t(s.allyGuildWars.size()));
            for (size_t i = 0; i < s.allyGuildWars.size() && i < 20; ++i)
                b.At(162 + 8 * i).I32(s.allyGuildWars[i].first).I32(s.allyGuildWars[i].second);
            return Bytes(b, 322);
        }
        case 0xD10C: return FriendListAnswer(result, s.friends);
        case 0xD10D: return BlockListAnswer(result, s.blocks);
        case 0xD10E: {
            b.U32(1).U8(result);
            const std::vector<uint8_t> status = s.status.size() == 176 ? s.status : CharacterStatusBytes(10);
            b.Bytes(std::string(status.begin(), status.end()));
            b.U64(s.experience).U16(7).Zeros(2).U16(8);
            return Bytes(b, 197);
        }
        case 0xD10F:
            return Bytes(b, 1);
        case 0xD111:
            b.U8(result).I32(kMapLoginClockSeconds);
            return Bytes(b, 5);
        case 0xD112:
            return Bytes(b, 1);
        case 0xD113:
            if (!s.achieveList.empty()) return s.achieveList;
            b.U8(result).I32(0);
            return Bytes(b, 14705);
        case 0xD114:
            if (!s.achieveProgress.empty()) return s.achieveProgress;
            b.U8(result).I32(0);
            return Bytes(b, 1909);
        default:
            return {};
    }
}

bool MapLoginScript::Answer(const GameServerDouble::Frame& frame) {
    if (frame.opcode < 0xD101 || frame.opcode > 0xD114) return false;
    int32_t page = 0;
    if (frame.opcode == 0xD102 && !frame.body.empty()) {
        page = frame.body[0];
        m_pages.push_back(page);
    }
    if (beforeAnswer) beforeAnswer(frame.opcode);
    std::vector<uint8_t> body = MapLoginAnswer(frame.opcode, m_scene, page);
    // The client takes bodies of up to 8192 bytes: a longer list ends after its counted
    // entries, as the game server sends it.
    if (frame.opcode == 0xD113) body.resize(5 + 21 * size_t(body[1] | body[2] << 8));
    m_server.SendFrame(frame.opcode, body);
    m_answered.push_back(frame.opcode);
    return frame.opcode == 0xD10E;
}

std::vector<uint16_t> MapLoginScript::Run(const std::function<void()>& pump, int timeoutMs) {
    m_answered.clear();
    size_t seen = 0;
    for (;;) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (m_server.ReceivedCount() <= seen && std::chrono::steady_clock::now() < until) {
            if (stop && stop()) return m_answered;
            pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::vector<GameServerDouble::Frame> frames = m_server.Received();
        if (frames.size() <= seen) return m_answered;
        if (Answer(frames[seen++])) return m_answered;
    }
}

}  // namespace kit
