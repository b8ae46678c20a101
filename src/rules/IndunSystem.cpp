/*
 * Drives the dungeon's request and answer chain and holds the shared state around it. An info
 * answer leads to the enter request, its result to the stage map request, and that answer to
 * loading the map and sending the map-loaded notice. Leaving goes the same way, from the exit
 * portal request through the returned position to the left notice. Both notices lock input until
 * they are acknowledged. Derived kinds override the steps, and the calls between steps are
 * virtual, so an override takes part in the chain.
 */
#include "rules/IndunSystem.h"

#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "Network/Disposer.h"
#include "Network/MsgBoxRequestMessages.h"
#include "Network/NetGameFunction.h"
#include "Network/NpcServiceProtocols.h"
#include "app/state/ServerTime.h"
#include "rules/IndunEffect.h"
#include "rules/IndunResourceMgr.h"
#include "tables/IndunTables.h"
#include "tables/PortalMgr.h"
#include "utility/ScreenPort.h"

#include <cstring>

namespace {
// A plain pointer that owns nothing: whoever sets it must clear it before the dungeon is deleted.
CIndunSystem* g_currentIndun = nullptr;
DungeonFieldObject g_dungeonField;
// Tells whether g_dungeonField holds a current value, since a field of zeros could not say so by
// itself.
bool g_hasDungeonField = false;
}

CIndunSystem* ActiveIndun() { return g_currentIndun; }
void SetActiveIndun(CIndunSystem* dungeon) { g_currentIndun = dungeon; }

namespace {
IndunHolder* g_indunHolder = nullptr;
}
IndunHolder* GetIndunHolder() { return g_indunHolder; }
void SetIndunHolder(IndunHolder* holder) { g_indunHolder = holder; }

void IndunPutU32(uint8_t* at, uint32_t v) {
    // The lowest byte goes first whatever the machine's own order: 0x2505 is written as 05 25 00
    // 00.
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}
void IndunPutF32(uint8_t* at, float v) {
    uint32_t bits;
    // Copies the float's bits instead of converting its value: 1.0f becomes 0x3F800000 and is
    // written as 00 00 80 3F.
    std::memcpy(&bits, &v, 4);
    IndunPutU32(at, bits);
}

namespace {

// While the map changes the dungeon takes no ticket.
void MarkDungeonFieldBusy(bool busy) {
    const DungeonFieldObject* current = CurrentDungeonField();
    if (!current) return;
    // The accessor gives read access only, so a copy is changed and stored back; value and slot
    // stay as they were.
    DungeonFieldObject field = *current;
    field.busy = busy;
    SetCurrentDungeonField(&field);
}

}  // namespace

const DungeonFieldObject* CurrentDungeonField() { return g_hasDungeonField ? &g_dungeonField : nullptr; }

void SetCurrentDungeonField(const DungeonFieldObject* field) {
    g_hasDungeonField = field != nullptr;
    // Stored by value, so callers may pass a local object. Null only clears the flag, and the
    // accessor then answers null.
    if (field) g_dungeonField = *field;
}

void OpenIndunWindow(int id) {
    screens::OpenWindow(id);
}

void CloseIndunWindow(int id) {
    screens::CloseWindow(id);
}

bool SendIndunRequest(uint32_t opcode, const void* block) {
    CDisposer* core = CDisposer::GetInstance();
    // A SendProtocol result of 0 means success. No length is passed, so the block must be complete
    // for its opcode.
    return core && core->SendProtocol(opcode, block, g_NullNuvorID2) == 0;
}

CIndunSystem::CIndunSystem(int kind_) : resources(std::make_unique<CIndunResourceMgr>()), kind(kind_) {}

CIndunSystem::~CIndunSystem() {
    // Freed first: its destructor unloads the map and sets the camera back to its world mode.
    resources.reset();
    // No lock and no ticket target survive the dungeon object.
    UnlockInput();
    SetCurrentDungeonField(nullptr);
}

void CIndunSystem::Render() {}

// Adds up over the life of the object; a new stage does not restart it.
void CIndunSystem::Update(float dt) { elapsed += dt; }

int32_t CIndunSystem::OnIndunInfo(const IndunInfoAnswer& answer) {
    if (answer.result != 0) {
        ShowIndunErrorText(int(answer.result));
        return kIndunFail;
    }
    dungeonId = answer.dungeonId;
    entryMode = answer.entryMode;
    dungeonType = answer.dungeonType;
    // The server's kind replaces the one given to the constructor.
    kind = answer.kind;
    // The dungeon is what a dungeon ticket used inside it names: its id and type.
    const DungeonFieldObject field{dungeonId, uint8_t(dungeonType), false};
    SetCurrentDungeonField(&field);
    // Mode 3 stops here, and the enter request waits for the player's confirmation.
    if (entryMode != kEntryModeConfirm) RequestEnter();
    return kIndunOk;
}

int32_t CIndunSystem::RequestEnter() {
    uint8_t block[5];
    IndunPutU32(block, dungeonId);
    // The mode follows the id in byte 4; in the stage map request it comes first.
    block[4] = uint8_t(entryMode);
    return SendIndunRequest(kEnterOpcode, block) ? kIndunOk : kIndunFail;
}

int32_t CIndunSystem::OnEnterResult(uint8_t result, uint32_t mapId) {
    if (result != 0) {
        ShowIndunErrorText(result);
        return kIndunFail;
    }
    // Kept in resources because the stage map answer carries no map id; OnStageMap and the notices
    // read it back from there.
    resources->SetMapId(int(mapId));
    return RequestStageMap();
}

int32_t CIndunSystem::RequestStageMap() {
    uint8_t block[9];
    block[0] = uint8_t(entryMode);
    // Nine bytes in all: the mode at 0, the dungeon id at 1 to 4, the map id at 5 to 8.
    IndunPutU32(block + 1, dungeonId);
    IndunPutU32(block + 5, uint32_t(resources->GetMapId()));
    return SendIndunRequest(kStageMapOpcode, block) ? kIndunOk : kIndunFail;
}

int32_t CIndunSystem::OnStageMap(const IndunStageMapAnswer& answer) {
    if (answer.result != 0) {
        ShowIndunErrorText(answer.result);
        return kIndunFail;
    }
    kind = answer.kind;
    resources->LoadStageMap(resources->GetMapId(), answer.x, answer.y, answer.z);
    NotifyMapLoaded();
    return kIndunOk;
}

int32_t CIndunSystem::NotifyMapLoaded() {
    uint8_t block[8];
    IndunPutU32(block, dungeonId);
    IndunPutU32(block + 4, uint32_t(resources->GetMapId()));
    if (!SendIndunRequest(kMapLoadedOpcode, block)) return kIndunFail;
    // Locked only once the notice is queued: without it no acknowledgement would come to unlock
    // input.
    LockInput();
    return kIndunOk;
}

int32_t CIndunSystem::OnMapLoadedAck() {
    UnlockInput();
    return kIndunFail;
}

int32_t CIndunSystem::RequestLeave() {
    uint8_t block[4];
    // The portal is looked up by name and its unique value sent; the place to return to comes back
    // through OnLeavePosition.
    IndunPutU32(block, uint32_t(GetPortalUniqueValue(kExitPortal)));
    return SendIndunRequest(kIndunPositionOpcode, block) ? kIndunOk : kIndunFail;
}

int32_t CIndunSystem::OnLeavePosition(float x, float y, float z) {
    resources->ReturnToWorld(x, y, z);
    // Must follow ReturnToWorld, which sets the place point that this notice sends.
    NotifyLeft();
    return kIndunOk;
}

int32_t CIndunSystem::NotifyLeft() {
    const float* p = resources->GetPlacePoint();
    uint8_t block[12];
    // Three floats at bytes 0, 4 and 8, taken after the point was put on the ground.
    for (int i = 0; i < 3; ++i) IndunPutF32(block + 4 * i, p[i]);
    if (!SendIndunRequest(kLeftOpcode, block)) return kIndunFail;
    LockInput();
    return kIndunOk;
}

int32_t CIndunSystem::OnLeftAck() { return OnMapLoadedAck(); }

int32_t CIndunSystem::RequestNextStage() { return kIndunFail; }

int32_t CIndunSystem::OnNextStageMap(const IndunNextStageAnswer&) { return kIndunFail; }

int32_t CIndunSystem::OnStageEvent(const IndunStageEvent&) { return kIndunFail; }

int32_t CIndunSystem::OnStageCount(uint32_t) { return kIndunFail; }

uint32_t CIndunSystem::ServerSeconds() { return uint32_t(g_ServerTime.Now()); }

uint32_t CIndunSystem::GetRemainingSeconds() const {
    const uint32_t now = ServerSeconds();
    // The test comes first because the values are unsigned: with an end of 100 and a clock of 130,
    // the subtraction would wrap to a huge number instead of giving 0.
    return stageEndTime < now ? 0 : stageEndTime - now;
}

int32_t CIndunSystem::EnterIfKnown() {
    // The id keeps its starting value until an info answer succeeds, so before that nothing is
    // sent.
    if (dungeonId == kNoDungeon) return kIndunFail;
    RequestEnter();
    return kIndunOk;
}

std::string CIndunSystem::GetIndunName() const {
    CIndunInfoMgr* infos = CIndunInfoMgr::GetInstance();
    const IndunInfoRecord* info = infos ? infos->GetIndunInfo(dungeonType) : nullptr;
    if (!info) return std::string();
    size_t length = 0;
    while (length < sizeof info->Name && info->Name[length]) ++length;
    // The record's name may lack an ending zero, so it is copied by the counted length.
    return std::string(info->Name, length);
}

void CIndunSystem::ShowIndunErrorText(int code) { ShowIndunError(code); }

int32_t CIndunSystem::RequestDungeonRespawn(bool atOwnId) {
    // Callers may call this on any map change: for a living player it returns before a box is
    // closed or a request is sent.
    if (!g_pPlayerEntity || !g_pPlayerEntity->IsDeadState()) return kIndunFail;
    for (int boxKind : {49, 21, 22}) screens::CloseBoxes(0, boxKind);
    SummonAnswer request;
    request.answer = 4;
    request.value = atOwnId ? int32_t(g_pPlayerEntity->key.id) : g_pPlayerEntity->respawnValue;
    request.value2 = 0;
    return SendIndunRequest(RCM_MAP_SUMMON_ANSWER, &request) ? kIndunOk : kIndunFail;
}

void CIndunSystem::StoreStageEvent(const IndunStageEvent& event) {
    // The server sends a start and a length: a start of 1000 and a duration of 300 give an end of
    // 1300, so at 1100 there are 200 seconds left.
    stageEndTime = event.start + event.duration;
    stageStartTime = event.start;
    stageState = int(event.type);
    CIndunEffect::ResetCountdownMemory();
}

void CIndunSystem::LockInput() {
    screens::LockWorldClicks(true);
    // A ticket used during a map change would name a dungeon in transition, so the field is marked
    // busy along with the click lock.
    MarkDungeonFieldBusy(true);
    // An attack already under way would go on despite the click lock, so it is stopped here.
    if (TargetSelectClass* target = g_pPlayerEntity ? g_pPlayerEntity->GetTargetSelect() : nullptr) target->StopAttack();
}

void CIndunSystem::UnlockInput() {
    screens::LockWorldClicks(false);
    // Without a current field this changes nothing, so unlocking also works when no dungeon field
    // was set.
    MarkDungeonFieldBusy(false);
    if (TargetSelectClass* target = g_pPlayerEntity ? g_pPlayerEntity->GetTargetSelect() : nullptr) target->StopAttack();
}
