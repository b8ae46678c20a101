#pragma once
// The current instance dungeon ("indun"), held by the game frame while the player is in one: the
// chain of requests and answers that takes the player into a dungeon map, through its stages and back
// to the world. An abstract base; the frame holds one of its two kinds (CIndunElement kind 0,
// CIndunEshikina kind 2). The 0x25xx answer handlers call its operations; the NPC menu, the dungeon
// windows and the developer commands call its requests. Operations answer kIndunOk or kIndunFail
// (their callers ignore it).
#include <cstdint>
#include <memory>
#include <string>

class CIndunResourceMgr;

constexpr int32_t kIndunOk = 0;
constexpr int32_t kIndunFail = int32_t(0x80004005u);

// 0x2503 and 0x2504 (11 bytes).
struct IndunInfoAnswer {
    uint32_t result = 0;
    uint8_t entryMode = 0, dungeonType = 0, kind = 0;
    uint32_t dungeonId = 0;
};
// 0x2506 (14 bytes).
struct IndunStageMapAnswer {
    uint8_t result = 0, kind = 0;
    float x = 0, y = 0, z = 0;
};
// 0x2509 (20 bytes).
struct IndunNextStageAnswer {
    uint32_t result = 0, mapId = 0;
    float x = 0, y = 0, z = 0;
};
// 0x250D (12 bytes).
struct IndunStageEvent {
    uint32_t type = 0, start = 0, duration = 0;
};

class CIndunSystem {
public:
    static constexpr uint32_t kNoDungeon = 0xFFFFFFFFu;
    static constexpr int kEntryModeConfirm = 3;
    static constexpr uint32_t kEnterOpcode = 0x2505, kStageMapOpcode = 0x2506, kMapLoadedOpcode = 0x2513,
                              kLeftOpcode = 0x2508, kNextStageOpcode = 0x2509;
    static constexpr const char* kExitPortal = "PORTAL_EXT_ELEMENTAL";

    explicit CIndunSystem(int kind);
    virtual ~CIndunSystem();
    CIndunSystem(const CIndunSystem&) = delete;
    CIndunSystem& operator=(const CIndunSystem&) = delete;

    virtual void Render();
    virtual void Update(float dt);
    virtual int32_t OnIndunInfo(const IndunInfoAnswer& answer);
    virtual int32_t RequestEnter();
    virtual int32_t OnEnterResult(uint8_t result, uint32_t mapId);
    virtual int32_t RequestStageMap();
    virtual int32_t OnStageMap(const IndunStageMapAnswer& answer);
    virtual int32_t NotifyMapLoaded();
    virtual int32_t OnMapLoadedAck();
    virtual int32_t RequestLeave();
    virtual int32_t OnLeavePosition(float x, float y, float z);
    virtual int32_t NotifyLeft();
    virtual int32_t OnLeftAck();
    virtual int32_t RequestNextStage();
    virtual int32_t OnNextStageMap(const IndunNextStageAnswer& answer);
    virtual int32_t OnStageEvent(const IndunStageEvent& event);
    // The stage message dialogs' steps: the mission's end goes on to the next stage, the exit leaves.
    int32_t RequestMissionEnd() { return RequestNextStage(); }
    int32_t RequestExit() { return RequestLeave(); }
    virtual int32_t OnStageCount(uint32_t count);

    // Seconds left of the current stage event by the server clock; never below 0.
    uint32_t GetRemainingSeconds() const;
    // The developer command's enter: fails until the first info answer gave a dungeon.
    int32_t EnterIfKnown();
    // The dungeon type's name from its info record; empty when there is none.
    std::string GetIndunName() const;
    // The result code's text in the chat window (type 6).
    static void ShowIndunErrorText(int code);
    // Only while the local player is dead: the revive boxes closed and 0x8001 {4, point, 0} sent, the
    // point being the player's own id, or the respawn point the player keeps.
    static int32_t RequestDungeonRespawn(bool atOwnId);
    // The server's clock in seconds, as the stage times count it.
    static uint32_t ServerSeconds();

    // The running stage's mission (kind 1..4, 0 none), its progress and its target.
    virtual int GetMissionKind() const { return 0; }
    virtual int GetMissionProgress() const { return 0; }
    virtual int GetMissionTarget() const { return 0; }

    int GetKind() const { return kind; }
    uint32_t GetDungeonId() const { return dungeonId; }
    int GetEntryMode() const { return entryMode; }
    int GetDungeonType() const { return dungeonType; }
    int GetStageState() const { return stageState; }
    uint32_t GetStageStartTime() const { return stageStartTime; }
    uint32_t GetStageEndTime() const { return stageEndTime; }
    float GetElapsed() const { return elapsed; }
    CIndunResourceMgr* GetResources() const { return resources.get(); }

protected:
    // The stage event's times and state (step 2 of either kind's stage event).
    void StoreStageEvent(const IndunStageEvent& event);
    // Input stays locked from a queued map-loaded or left notice until its answer.
    static void LockInput();
    static void UnlockInput();

    std::unique_ptr<CIndunResourceMgr> resources;
    uint32_t stageStartTime = 0;
    uint32_t stageEndTime = 0;
    float elapsed = 0.0f;
    int stageState = -1;
    uint32_t dungeonId = kNoDungeon;
    int entryMode = 0;
    int kind = 0;
    int dungeonType = 0;
};

// The dungeon the game frame holds now, null outside one: the model asks here, never the frame. The
// frame sets it as it makes and drops its dungeon.
CIndunSystem* ActiveIndun();
void SetActiveIndun(CIndunSystem* dungeon);

// people: what holds the dungeon (the game frame while it stands): the dungeon's messages make, find
// and drop it there, and hold none without it.
class IndunHolder {
public:
    virtual ~IndunHolder() = default;
    // Kind 0 and 2 make an instance-dungeon logic; any other kind leaves none.
    virtual void CreateIndunLogic(int kind) = 0;
    virtual void DeleteIndunLogic() = 0;
    // The current instance dungeon; null outside one.
    virtual CIndunSystem* GetIndunLogic() const = 0;
};
IndunHolder* GetIndunHolder();
void SetIndunHolder(IndunHolder* holder);

// The dungeon field object current now (the entrance a dungeon ticket goes to): its value and slot byte
// go into the ticket request; busy while it is taken. It outlives the game screen that showed it.
struct DungeonFieldObject {
    uint32_t value = 0;
    uint8_t slot = 0;
    bool busy = false;
};
const DungeonFieldObject* CurrentDungeonField();
void SetCurrentDungeonField(const DungeonFieldObject* field);

// Sends a request's packed block through the network core; true when it was queued.
bool SendIndunRequest(uint32_t opcode, const void* block);
// Little-endian writers of the request blocks.
void IndunPutU32(uint8_t* at, uint32_t v);
void IndunPutF32(uint8_t* at, float v);
// The dungeon windows by id through the window manager.
void OpenIndunWindow(int id);
void CloseIndunWindow(int id);
