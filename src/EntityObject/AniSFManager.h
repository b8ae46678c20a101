#pragma once
// Hit and swing-sound timing of a living entity's attack animations, and the players' skill
// animations by race. The animation's "GenStruckEffect" events mark the hit moments and its first
// "GenItemSwingSound" event the swing sound, in percent of the animation's length.
#include <cstdint>

class CBiotic;
class NetEntityClass2;
struct NetCommand;

class CAniSFManager {
public:
    static constexpr int kMaxHitTimes = 10;

    explicit CAniSFManager(CBiotic* owner) : m_owner(owner) {}

    // A new animation: the hit times are read again, nothing has passed.
    void ResetTempo();
    // 2 when the swing sound is due, 3 once the caller has finished it, else 0.
    int CheckItemSwingSoundHitTempo();
    // The hit state while a hit command is applied: 4 right after the times were read, 1 a hit
    // moment passed and more follow, 2 the last one passed, 3 finished (set by the caller), 0 not yet.
    int CheckNearHitTempo(const NetCommand* hit);
    // The variant a cast effect uses: the times are read on every call and the state keeps its value
    // when no moment passes.
    int CheckNearHitTempo();

    uint8_t hitTimesPending = 1;
    float hitTimes[kMaxHitTimes] = {};
    int32_t hitCount = 0;
    int32_t hitState = 0;
    float swingTime = 0.0f;
    int32_t swingState = 0;

private:
    // Reads the current animation's hit times; events beyond the tenth are ignored.
    void ReadHitTimes();
    CBiotic* m_owner;
};

// The casting animation of a player's skill; -1 when it has none (reported when the table misses it).
int GetSkillCastAnimation(unsigned skill, const NetEntityClass2* player);
// The release animation of a player's skill; -1 when it has none.
int GetSkillFireAnimation(unsigned skill, const NetEntityClass2* player);
// The cast (fire false) or release animation a race's table gives a player skill of the type word,
// outside the guild and event skills: -1 for none, kSkillAnimationByState where the weapon or a
// transformation chooses it, kSkillAnimationUnlisted where the table has no row for the skill.
constexpr int kSkillAnimationByState = -3, kSkillAnimationUnlisted = -2;
int GetSkillAnimationOfType(bool fire, unsigned skill, uint32_t typeWord);
// A Dekan player under transformation affect 16425 or 16406.
bool IsDekanTransformed(const NetEntityClass2* entity);
