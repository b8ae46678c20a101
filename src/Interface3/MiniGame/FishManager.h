#pragma once
// A player's fishing game: the float cast in front of the player while the wait state runs, the
// rod-tip offset the fishing line starts from, and what the fishing states tell it.
#include "Network/NuvorID.h"

class EntityObjectClass;

class CFishManager {
public:
    static constexpr float kCastDistance = 400.0f;
    static constexpr uint32_t kStateCast = 0x12000E, kStateStrike = 0x12000F, kStateWait = 0x120010,
                              kStateReelIn = 0x120011;

    explicit CFishManager(EntityObjectClass* owner) : m_owner(owner) {}

    // The float bobs on the water while the game is active.
    void Update(float seconds);
    // The wait state began: the float lands in front of the owner and the game is active.
    void StartPlay();
    void OnStateBegin(uint32_t state);
    // Reeling in ends the game.
    void OnStateEnd(uint32_t state);
    bool IsActive() const { return m_active; }
    uint32_t GetCurrentState() const { return m_state; }
    const Vector3& GetRodTipOffset() const { return m_rodTip; }
    const Vector3& GetFloatPosition() const { return m_float; }
    EntityObjectClass* GetOwner() const { return m_owner; }
    // The catch rate: guild affects raise it while they last; it falls back to the base at their end.
    static constexpr float kBaseRate = 0.15f;
    float rate = kBaseRate;
    // The rod the player holds while fishing (null: the plain one) and whether its mesh is on.
    class NuvorItem* toolItem = nullptr;
    bool toolShown = false;
    // The bait: a new one is taken only while no cast runs (the former bait is no longer busy).
    class NuvorItem* bait = nullptr;
    bool CanTakeBait() const { return !m_active; }
    void TakeBait(class NuvorItem* item);
    // The running game ends (the float comes in); the bait stays chosen.
    void Stop();

private:
    EntityObjectClass* m_owner;
    bool m_active = false;
    uint32_t m_state = 0;
    float m_time = 0.0f;
    float m_waterLevel = 0.0f;
    Vector3 m_rodTip{0.0f, 20.0f, 0.0f};
    Vector3 m_float;
};

// The chat line (type 6) of a fishing result code: 0 an empty line, unknown codes
// "Undefined Error Message!!".
void ShowFishingResult(int code);
// The text number of a fishing result code; 0 for none, -1 for an unknown code.
int FishingResultText(int code);
