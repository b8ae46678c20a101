/*
 * Sends the map login's requests one step at a time and packs their bodies. TryLoginStepByStep
 * takes the opcode at the current step index, picks its argument, hands both to CDisposer and
 * moves the index on. RegisterMapLoginRequests ties the opcodes to the packers that write their
 * bodies, so it has to run before the steps are sent. Packers that go through PackStep also record
 * the step on the loading sheet, and a missing sheet stops the application.
 */
#include "Network/MapLoginSteps.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Sheet3/LoadingSheet.h"
#include "app/AliveCallIndex.h"
#include "app/LoginSteps.h"
#include "app/base/BugReport.h"

#include <cstring>
#include <string>

// Flat_GetCharInfo overwrites this whenever it is given a block, so a later call without one
// repeats the last id.
int32_t ChosenCharacterId = 0;
// Goes out as a single byte: TryLoginStepByStep narrows it, so 256 would be sent as page 0.
int32_t MapLoginItemPage = 0;

namespace {

constexpr int kSendReportCode = 33;

// MarkStep searches these rows only when the sheet is missing; an opcode without a row gets no bug
// report but still stops the application.
struct StepName {
    uint32_t opcode;
    const char* subject;
};
// The report subjects of the step requests that need the loading sheet.
constexpr StepName kStepSubjects[] = {
    {RCM_MAP_GETCHARACTER, "send RCM_MAP_GETCHARACTER "},
    {RCM_MAP_GETITEMOFCHARACTER, "send RCM_MAP_GETITEMOFCHARACTER"},
    {RCM_SKILL_GETSKILLLIST, "send RCM_SKILL_GETSKILLLIST"},
    {RCM_SKILL_GETAFFECTSKILLLIST, "send RCM_SKILL_GETAFFECTSKILLLIST"},
    {RCM_MAP_COMPLETION_QUEST_LIST, "send RCM_MAP_COMPLETION_QUEST_LIST "},
    {RCM_MAP_CHAR_QUEST_LIST, "send RCM_MAP_CHAR_QUEST_LIST"},
    {RCM_MAP_COMPLETION_QUEST_LIST2, "send RCM_MAP_COMPLETION_QUEST_LIST "},
    {RCM_MAP_CHAR_QUEST_LIST2, "send RCM_MAP_CHAR_QUEST_LIST"},
    {RCM_MAP_GETGUILD, "send RCM_MAP_GETGUILD"},
    {RCM_MAP_GETCASTLEINFO, "send RCM_MAP_GETCASTLEINFO"},
    {RCM_MAP_STARTGAME, "send RCM_MAP_STARTGAME"},
};

// The shifts put the low byte first whatever the host's byte order, and out needs no alignment:
// 0x01020304 goes out as 04 03 02 01.
void PutU32(uint8_t* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(value >> (8 * i));
}

// Copies the float's bits instead of converting its value, so 1.0f becomes 0x3F800000 and goes out
// as 00 00 80 3F.
void PutF32(uint8_t* out, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    PutU32(out, bits);
}

// Marks the step as the loading sheet's pending one; without the sheet the login cannot go on.
int MarkStep(uint32_t opcode) {
    if (CLoadingSheet* sheet = CLoadingSheet::Find()) {
        sheet->SetLoginStep(int(opcode));
        return 0;
    }
    for (const StepName& name : kStepSubjects)
        if (name.opcode == opcode) SendBugReport(kSendReportCode, name.subject, "loading sheet must valid!");
    // The exception object is built but not thrown here, so control goes on to set the stop flag,
    // and the 1 travels back through PackStep as the packer's result.
    NuvorException error(10, "connect to server failed!", "no function info", "Network/NetGameFunction", __LINE__);
    ApplicationStopFlag = true;
    return 1;
}

// The body is written first, then the step is marked.
int PackStep(CProtocolData* packet, uint32_t opcode, const uint8_t* body, int32_t size) {
    // Size 0 skips the write, which lets the empty steps pass a null body.
    if (size > 0) packet->WriteBytes(size, body);
    return MarkStep(opcode);
}

int Flat_GetCharInfo(CProtocolData* packet, const void* block) {
    if (block) std::memcpy(&ChosenCharacterId, block, 4);
    uint8_t body[4];
    PutU32(body, uint32_t(ChosenCharacterId));
    return PackStep(packet, RCM_MAP_GETCHARACTER, body, 4);
}

int Flat_GetItemOfCharacter(CProtocolData* packet, const void* block) {
    // Only one byte of the block is read; without a block page 0 is requested.
    const uint8_t page = block ? *static_cast<const uint8_t*>(block) : 0;
    return PackStep(packet, RCM_MAP_GETITEMOFCHARACTER, &page, 1);
}

int Flat_GetSkillList(CProtocolData* packet, const void*) {
    const uint8_t reserved[16] = {};
    return PackStep(packet, RCM_SKILL_GETSKILLLIST, reserved, 16);
}

#define KAVEL_EMPTY_STEP(Name, Opcode) \
    int Name(CProtocolData* packet, const void*) { return PackStep(packet, Opcode, nullptr, 0); }
KAVEL_EMPTY_STEP(Flat_GetAffectSkillList, RCM_SKILL_GETAFFECTSKILLLIST)
KAVEL_EMPTY_STEP(Flat_CompletionQuestList, RCM_MAP_COMPLETION_QUEST_LIST)
KAVEL_EMPTY_STEP(Flat_CharQuestList, RCM_MAP_CHAR_QUEST_LIST)
KAVEL_EMPTY_STEP(Flat_CompletionQuestList2, RCM_MAP_COMPLETION_QUEST_LIST2)
KAVEL_EMPTY_STEP(Flat_CharQuestList2, RCM_MAP_CHAR_QUEST_LIST2)
KAVEL_EMPTY_STEP(Flat_GetGuild, RCM_MAP_GETGUILD)
KAVEL_EMPTY_STEP(Flat_GetCastleInfo, RCM_MAP_GETCASTLEINFO)
#undef KAVEL_EMPTY_STEP

int Flat_StartGame(CProtocolData* packet, const void*) {
    if (CDisposer* core = CDisposer::GetInstance()) core->startGamePending = true;
    return PackStep(packet, RCM_MAP_STARTGAME, nullptr, 0);
}

// Writes straight to the packet instead of through PackStep, so it leaves the sheet's pending step
// as it was and works without a sheet.
int Flat_BlockList(CProtocolData* packet, const void*) {
    const uint8_t reserved[16] = {};
    return packet->WriteBytes(16, reserved) == 0 ? 0 : 1;
}

// Player, frame and index may each be absent; the id or the index value then goes out as 0.
int Flat_AliveCall(CProtocolData* packet, const void*) {
    GameDocFrameClass* frame = g_pGameDocFrame;
    AliveCallIndex* index = frame ? frame->GetAliveCallIndex() : nullptr;
    uint8_t body[8];
    PutU32(body, g_pPlayerEntity ? g_pPlayerEntity->GetCharacterId() : 0);
    PutU32(body + 4, index ? index->Next() : 0);
    return packet->WriteBytes(8, body) == 0 ? 0 : 1;
}

int Flat_Warp(CProtocolData* packet, const void* block) {
    if (!block) return 1;
    const WarpRequest& warp = *static_cast<const WarpRequest*>(block);
    // Three floats at 0, 4 and 8, one byte at 12, then two 32-bit values at 13 and 17 make 21
    // bytes. Placing them one by one keeps alignment padding after kind out of the packet.
    uint8_t body[21];
    PutF32(body, warp.x);
    PutF32(body + 4, warp.y);
    PutF32(body + 8, warp.z);
    body[12] = warp.kind;
    PutU32(body + 13, uint32_t(warp.valueA));
    PutU32(body + 17, uint32_t(warp.valueB));
    return packet->WriteBytes(21, body) == 0 ? 0 : 1;
}

}  // namespace

void TryLoginStepByStep() {
    const uint32_t opcode = GetLoginStepCode(GetLoginStepIndex());
    CLoadingSheet* sheet = CLoadingSheet::Find();
    CDisposer* core = CDisposer::GetInstance();
    // The test relies on the numeric order of the opcodes: a new step outside this range would be
    // passed over without being sent.
    const bool sendable = opcode >= RCM_MAP_GETCHARACTER && opcode <= RCM_MAP_ACHIEVE_PROGRESS_LIST && opcode != RCM_MAP_LOGIN;
    // After a failed login nothing more is sent.
    if (sendable && core && !(sheet && sheet->HasFailed())) {
        // These values are declared outside the switch because argument may point at one of them
        // until SendProtocol returns.
        const int32_t zero = 0;
        uint32_t achieve[2] = {0, 0};
        const void* argument = nullptr;
        uint8_t page = uint8_t(MapLoginItemPage);
        switch (opcode) {
            case RCM_MAP_GETCHARACTER: argument = &ChosenCharacterId; break;
            case RCM_MAP_GETITEMOFCHARACTER: argument = &page; break;
            case RCM_MAP_MSG_D10F: argument = &zero; break;
            case RCM_MAP_ACHIEVE_LIST: achieve[0] = 2; argument = achieve; break;
            case RCM_MAP_ACHIEVE_PROGRESS_LIST: achieve[0] = 1; argument = achieve; break;
            default: break;
        }
        core->SendProtocol(opcode, argument, NuvorID2());
    }
    // Runs on every call, even when nothing was sent, so a step that could not go out is passed
    // over and not tried again.
    AdvanceLoginStepIndex();
}

// A packer must read the same block that TryLoginStepByStep passes for its opcode: four bytes for
// Flat_GetCharInfo, one for Flat_GetItemOfCharacter.
void RegisterMapLoginRequests(CDisposer& core) {
    const uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, RCM_MAP_GETCHARACTER, Flat_GetCharInfo, nullptr, link0);
    RegisterProtocolKind(core, RCM_MAP_GETITEMOFCHARACTER, Flat_GetItemOfCharacter, nullptr, link0);
    RegisterProtocolKind(core, RCM_SKILL_GETSKILLLIST, Flat_GetSkillList, nullptr, link0);
    RegisterProtocolKind(core, RCM_SKILL_GETAFFECTSKILLLIST, Flat_GetAffectSkillList, nullptr, link0);
    RegisterProtocolKind(core, RCM_MAP_COMPLETION_QUEST_LIST, Flat_CompletionQuestList, nullptr, link0);
    RegisterProtocolKind(core, RCM_MAP_CHAR_QUEST_LIST, Flat_CharQuestList, nullptr, link0);
    RegisterProtocolKind(core, RCM_MAP_COMPLETION_QUEST_LIST2, Flat_CompletionQuestList2, nullptr, link0);
    RegisterProtocolKind(core, RCM_MAP_CHAR_QUEST_LIST2, Flat_CharQuestList2, nullptr, link0);
    RegisterProtocolKind(core, RCM_MAP_GETGUILD, Flat_GetGuild, nullptr, link0);
    RegisterProtocolKind(core, RCM_MAP_GETCASTLEINFO, Flat_GetCastleInfo, nullptr, link0);
    RegisterProtocolKind(core, RCM_MAP_GUILD_RELATIONS, Flat_Empty, nullptr, link0);
    RegisterProtocolKind(core, RCM_MAP_LOGIN_FRIEND_LIST, Flat_Empty, nullptr, link0);
    RegisterProtocolKind(core, RCM_MAP_LOGIN_BLOCK_LIST, Flat_BlockList, nullptr, link0);
    RegisterProtocolKind(core, RCM_MAP_STARTGAME, Flat_StartGame, nullptr, link0);
    RegisterProtocolKind(core, RCM_MAP_MSG_D10F, Flat_Bytes4, nullptr, link0);
    RegisterProtocolKind(core, RCM_MAP_TIMER, Flat_Empty, nullptr, link0);
    RegisterProtocolKind(core, RCM_MAP_DIVORCE_STATE, Flat_Empty, nullptr, link0);
    RegisterProtocolKind(core, RCM_MAP_ACHIEVE_LIST, Flat_Bytes8, nullptr, link0);
    RegisterProtocolKind(core, RCM_MAP_ACHIEVE_PROGRESS_LIST, Flat_Bytes8, nullptr, link0);
    RegisterProtocolKind(core, RCM_MAP_WARP, Flat_Warp, nullptr, link0);
    RegisterProtocolKind(core, RCM_MAP_ALIVE_CALL, Flat_AliveCall, nullptr, link0);
}
