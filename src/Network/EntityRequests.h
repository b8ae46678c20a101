#pragma once
// Requests the entity code sends for the local player: its move (0x1207), its facing (0x120F), its
// path move (0x1211) and the pull and push reports (0x8003). Bodies are written field by field.
#include "Network/Disposer.h"
#include "Network/ItemUseMessages.h"
#include "Network/StoreMessages.h"

#include <cstdint>
#include <vector>

constexpr uint32_t kMoveReportOpcode = 0x1207;
constexpr uint32_t kFacingReportOpcode = 0x120F;
constexpr uint32_t kPathMoveReportOpcode = 0x1211;
constexpr uint32_t kPullReportOpcode = 0x8003;
constexpr uint32_t kLeaveAttackOpcode = 0x1308;
constexpr uint32_t kKeyURequestOpcode = 0x1A1C;
constexpr uint32_t kAutoControlOpcode = 0x1A1B;  // 205 bytes: the auto-control window's settings
constexpr uint32_t kAttackRequestOpcode = 0x1307;
constexpr uint32_t kGatherStartOpcode = 0x2302;
constexpr uint32_t kGatherCancelOpcode = 0x2303;
constexpr uint32_t kObjectUseOpcode = RCM_ITEM_ENTITY_ACTION;
constexpr uint32_t kObjectDoneOpcode = RCM_ITEM_MAGIC_BOX_OPEN;
constexpr uint32_t kShopVisitOpcode = RCM_STORE_VIEW;
constexpr uint32_t kGuildSummaryOpcode = 0x212A;

void RegisterEntityRequests(CDisposer& core);
// 36 bytes: u32 state, position x, y, z, move target x, y, z, target key.
void SendMoveReport(uint32_t state, const Vector3& position, const Vector3& moveTarget, const EntityKey& target);
// 4 bytes: the yaw (f32).
void SendFacing(float yaw);
// 44 bytes: u32 state, position, move target, target key, i32 path phase, the yaw (f32).
void SendPathMoveReport(uint32_t state, const Vector3& position, const Vector3& moveTarget, const EntityKey& target,
                        int32_t phase, float yaw);
// 22 bytes: the reporter's key (two 32-bit words), u16 skill (0 for a push), x, y, z.
void SendPullReport(const EntityKey& key, uint16_t skill, const Vector3& position);
// The pull's end: puller id, pulled entity id, skill, the pulled entity's position (22 bytes).
void SendPulledReport(uint32_t pullerId, uint32_t pulledId, uint16_t skill, const Vector3& position);
// Empty body: the local player leaves an attack the server was running for it.
void SendLeaveAttack();
// 8 bytes: the null entity key (the U hot key's request).
void SendKeyURequest();
// 25 bytes: target type word, target id, i32 mode, position x, y, z, u8 force-attack flag.
void SendAttackRequest(const EntityKey& target, int32_t mode, const Vector3& position, bool forceAttack);
// 8 bytes: the gathering object's key.
void SendGatherStartRequest(const EntityKey& object);
// 1 byte (0): the running gathering ends.
void SendGatherCancelRequest();
// The gathering error of a code 1-21 as a chat line (type 12); other codes print an empty line.
void ShowGatherError(int code);
// 8 bytes each: the object's key (use, then the end of its use).
void SendObjectUseRequest(const EntityKey& object);
// 4 bytes: the id of the player whose private shop is visited.
void SendShopVisitRequest(uint32_t ownerId);
// 4 bytes: the guild id whose summary (its name) is asked for; 0 when it went out.
int SendGuildSummaryRequest(uint32_t guildId);

// What 0x1A1B carries, the auto-control window's settings: u8 active, u32 1, the option bits 13-15 as
// bytes, two item entries of 15 bytes from byte 8 (u8 option bit 11 or 12, u32 type, u32 id, u16 value,
// u32 interval), ten skill entries of 7 bytes from byte 38 (u8 option bit 1-10, u16 skill, u32
// interval); bytes 108 on carry no field and are zero.
struct AutoControlSettings {
    static constexpr int kSkillSlots = 10;
    static constexpr size_t kSize = 205;
    uint8_t active = 0;
    uint32_t options = 0;
    uint32_t itemType[2] = {}, itemId[2] = {};
    int32_t itemValue[2] = {}, itemInterval[2] = {};
    uint16_t skillIds[kSkillSlots] = {};
    int32_t skillInterval[kSkillSlots] = {};
};
std::vector<uint8_t> EncodeAutoControlSettings(const AutoControlSettings& settings);
int SendAutoControlSettings(const AutoControlSettings& settings);
