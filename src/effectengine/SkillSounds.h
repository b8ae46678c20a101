#pragma once
// The sounds of combat: weapon hit and critical sounds chosen by the attacker's weapon kind with
// random variants, a player's critical-hit cry, and the skill voices of casting, firing and affects,
// from SkillSound.bin (content switch 85) or from the built-in tables by race and skill.
#include "platform/gfx/Math.h"

#include <cstdint>
#include <map>
#include <string>

class EntityObjectClass;
struct NetCommand;

// The sound kinds of a skill, the phases of its presentation.
enum SkillSoundKind { kSkillSoundCasting = 3, kSkillSoundFiring = 4, kSkillSoundBeginEffect = 6, kSkillSoundEndEffect = 7 };

// The variant number of a weapon kind's hit: 1 or 2, more variants with switch 67 on; kinds 234
// and 235 always draw among 5 and 3.
int WeaponHitVariant(int weaponKind);
// "weapon\..." name of a hit of that kind and variant; empty when the kind (or a kind-8 attacker
// that is not a player) has no sound.
std::string WeaponHitSoundName(int weaponKind, int variant, const EntityObjectClass* attacker);
std::string WeaponCriticalSoundName(int weaponKind, const EntityObjectClass* attacker);

// At the target's position; the handle of the (first) sound, -1 when none played.
int PlayWeaponHitSound(int weaponKind, EntityObjectClass* target, EntityObjectClass* attacker);
int PlayWeaponCriticalSound(int weaponKind, EntityObjectClass* target, EntityObjectClass* attacker);
// The cry of a player whose first target was hit critically; always -1.
int PlayCriticalHitVoice(const NetCommand* command);

// One skill's row of SkillSound.bin.
struct SkillSoundEntry {
    uint32_t skillId = 0;
    std::string manCastingVoice, manFiringVoice, womanCastingVoice, womanFiringVoice, beginEffectSound;
    // The file of a sound kind for a caster's type word (bit 0x80: the man's columns); empty for none.
    const std::string& NameOf(uint32_t typeWord, int soundKind) const;
};

// SkillSound.bin by skill id, read once at the first use; the first row of a skill stays.
class SkillSoundTable {
public:
    static SkillSoundTable& Global();
    // Reads the file (a missing one leaves the table empty and is not read again).
    void Load(const std::string& path);
    bool IsLoaded() const { return m_loaded; }
    const SkillSoundEntry* Find(uint32_t skillId) const;
    size_t Count() const { return m_entries.size(); }
    // Back to the start-up state: empty, not read yet.
    void Reset();

private:
    std::map<uint32_t, SkillSoundEntry> m_entries;
    bool m_loaded = false;
};

// The entity's sound of the kind for the skill from SkillSound.bin, 100 above its position.
int PlaySkillDataSound(uint16_t skillId, EntityObjectClass* entity, int soundKind);

// A built-in voice table: blocks by race bit (tried 0x100, 0x400, 0x200, 0x800), rows by skill.
struct SkillVoiceRow {
    int skill;
    const char* base;    // "spell\" + base + "_mv.wav" / "_wv.wav"; null when the files are given
    const char* male;    // the row's own files ("" for none)
    const char* female;
};
struct SkillVoiceBlock {
    uint32_t race;
    const SkillVoiceRow* rows;
    int count;
};
class SkillVoiceTable {
public:
    constexpr SkillVoiceTable(const SkillVoiceBlock* blocks, int count) : m_blocks(blocks), m_count(count) {}
    // The file for a player caster's type word (bit 0x80 male) and a skill; empty for none.
    std::string Find(uint32_t typeWord, int skill) const;

private:
    const SkillVoiceBlock* m_blocks;
    int m_count;
};
extern const SkillVoiceTable CastingVoiceTable;   // skill cast start
extern const SkillVoiceTable FiringVoiceTable;    // skill release
extern const SkillVoiceTable AffectVoiceTable;    // an affect begins
// The release voice the state handler adds (race 0x200, skill 281).
extern const SkillVoiceTable AffectReleaseVoiceTable;
// Skills whose affect ending on the local player plays "cure.wav".
bool IsCureSoundSkill(int skill);

// The voice of a skill phase (3 casting, 4 firing, 6 affect begins) for the caster: SkillSound.bin
// with switch 85 on, else the built-in tables; played 100 above the caster. -1 when none.
int PlaySkillPhaseVoice(EntityObjectClass* caster, uint16_t skillId, int phase);
