#pragma once
// A player's fishing game: the zone entry and leave, the cast, the bite and the catch as the server
// answers them, the bobber on the water, the rod-tip offset the line starts from and the state sounds.
#include "Network/NuvorID.h"

#include <array>
#include <cstdint>
#include <vector>

class EntityObjectClass;
class NuvorItem;
struct QR_ITEM;
struct FishingBait;

class CFishManager {
public:
    static constexpr uint32_t kStateCast = 0x12000E, kStateStrike = 0x12000F, kStateWait = 0x120010,
                              kStateReelIn = 0x120011;
    enum Opcode : uint32_t {
        kEnterZone = 0x030C, kLeaveZone = 0x030D, kCast = 0x030E, kHook = 0x0310, kStop = 0x0312
    };
    static constexpr int kCastBodySize = 26;
    static constexpr float kBaseHookInterval = 0.15f;
    // Probes and distances of the bobber search (world units).
    static constexpr int kProbes = 5;
    static constexpr float kDeviationAngle = 0.3141592f, kDeviationReach = 30.0f;
    static constexpr int kBobberNear = 350, kBobberSpread = 201;
    // The ground lies more than this below the water level where the water is deep enough.
    static constexpr float kWaterDepth = 10.0f;

    // Where terrain and water heights come from; the engine's terrain unless a test puts its own.
    class Ground {
    public:
        virtual ~Ground() = default;
        virtual bool Loaded() const = 0;
        virtual bool Height(float x, float z, float& height) const = 0;
        virtual bool WaterLevel(float x, float z, float& level) const = 0;
    };
    static void SetGround(const Ground* ground);

    explicit CFishManager(EntityObjectClass* owner);
    virtual ~CFishManager() = default;

    // Every frame of the player's update: the local player's zone check.
    void Update(float seconds);
    void CheckZone();
    bool UpdateZoneFlag();
    void OnEnterZone();
    void OnLeaveZone();
    void OnCastStart();
    bool FindBobberSpot();
    void OnBite(int flag, int value);
    void OnCatch(const QR_ITEM& record);
    void OnStop();
    bool CanCast();
    void OpenFishingWindow();
    void CloseFishingWindow();
    NuvorItem* GetFishingBait() const { return bait; }
    // Puts a bait in the game (the former one let go); refused items post their text. True when taken.
    bool SetBait(NuvorItem* item);
    // The bait is let go (no longer in use) and the cast no longer waits.
    void ReleaseBait();
    void RaiseHookInterval(float percent) { hookInterval += percent * 0.01f * hookInterval; }
    void ResetHookInterval() { hookInterval = kBaseHookInterval; }
    void SetRodOffset();
    void PlayFishingSound(uint32_t state);
    void StopFishingSound(uint32_t state);
    // The state machine's hooks: entering and leaving one of the fishing states.
    void OnStateBegin(uint32_t state);
    void OnStateEnd(uint32_t state);

    // The 26-byte cast body: bait id, rod id, the bait's two bytes, marker and track heights.
    static std::array<uint8_t, kCastBodySize> CastBody(const NuvorItem& bait, const NuvorItem& rod, int32_t markerHeight,
                                                       int32_t trackHeight);
    // Sends the cast with the window's heights; true when the network core took it.
    bool SendCast(NuvorItem& bait, int32_t markerHeight, int32_t trackHeight);
    static bool SendOneByte(uint32_t opcode);
    static bool SendHook(int32_t value);

    bool IsActive() const { return fishing != 0; }
    bool IsLocal() const;
    const Vector3& GetRodTipOffset() const { return rodOffset; }
    const Vector3& GetFloatPosition() const { return bobber; }
    EntityObjectClass* GetOwner() const { return player; }
    // A bait can be chosen only while no cast runs.
    bool CanTakeBait() const { return fishing == 0; }
    // The bait goes to the game, the fishing window opened for it.
    void TakeBait(NuvorItem* item);
    // The running game ends without the server (the bait is kept).
    void Stop();

    // Fields in the order the game keeps them.
    EntityObjectClass* player;
    uint8_t windowOpen = 0;
    uint8_t inZone = 0;
    uint8_t answerPending = 0;
    uint8_t zoneEntered = 0;
    NuvorItem* toolItem = nullptr;  // the rod
    Vector3 bobber;
    uint8_t fishing = 0;
    Vector3 rodOffset;
    NuvorItem* bait = nullptr;  // shown in the fishing window's slot
    float hookInterval = kBaseHookInterval;
    // The rod model is on the hand.
    bool toolShown = false;
    // Channels of the state sounds kept for stopping (-1 none).
    int musicChannel = -1, voiceChannel = -1;
    // Gauge seconds of a bite that came while the cast still played (-1 none): a slow frame can hold
    // the cast past the server's bite, which is taken once the line is out rather than lost.
    int heldBite = -1;

private:
    void ChangeState(uint32_t state);
    void ShowText(int number);
};

// The fishing table's row of a bait (null for an item that is none).
const FishingBait* FishingBaitData(const NuvorItem* item);
// The text number of a fishing result code; 0 for none, -1 for an unknown code.
int FishingResultText(int code);
// The chat line (type 6) of a fishing result code: 0 an empty line, unknown codes
// "Undefined Error Message!!".
void ShowFishingResult(int code);
// The rod offset of a character type index; false for indexes the table leaves alone.
bool FishingRodOffset(int index, Vector3& offset);
