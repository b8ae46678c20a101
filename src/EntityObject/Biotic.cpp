/*
 * Keeps a living entity's life, mana, levels and default animations in step with what the server
 * sends. Status messages are unpacked into the status record and set the maximums, while life and
 * mana updates pass a sequence check before they are stored. Level queries add an affect bonus to
 * the record's values, and state changes are mapped to an animation number that goes to the actor.
 */
#include "EntityObject/Biotic.h"

#include "Actor/NuvorActor.h"
#include "EntityObject/AniSFManager.h"
#include "EntityObject/EntityKinds.h"
#include "Skill/SkillData.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "app/base/ConsoleVariables.h"

#include <cmath>

CBiotic::CBiotic()
    : status(std::make_unique<CharacterStatusRecord>()),
      targetSelect(std::make_unique<TargetSelectClass>(this)),
      aniSF(std::make_unique<CAniSFManager>(this)) {
    // The helpers above got the owner through their constructors; the slots are a plain member and
    // are told here.
    skillSlots.SetOwner(this);
}

// Defined here because the header only forward-declares CAniSFManager, and its unique_ptr needs
// the full type to delete it.
CBiotic::~CBiotic() = default;

// The tables of word numbers reorder the message: baseValues[4], for example, comes from word 2.
// Together the steps use each of the 44 words once.
void CBiotic::ApplyCharacterStatus(const CharacterStatusMessage* message) {
    if (!status || !message) return;
    const uint32_t* w = message->words;
    CharacterStatusRecord& s = *status;
    static const int kBaseWords[6] = {0, 1, 3, 4, 2, 5};
    for (int i = 0; i < 6; ++i) s.baseValues[i] = int32_t(w[kBaseWords[i]]);
    for (int i = 0; i < 8; ++i) s.valuesA[i] = int32_t(w[6 + i]);
    SetMaxLife(s.valuesA[7]);
    // The maximum must be set first, as life is cut down to it: life 800 with a new maximum of 600
    // becomes 600. Life below the maximum is not raised. Mana follows the same order.
    SetLife(life < maxLife ? life : maxLife);
    s.valueB = int32_t(w[14]);
    s.maxMana = int32_t(w[15]);
    SetMaxMana(s.maxMana);
    SetMana(mana < maxMana ? mana : maxMana);
    s.valuesC[0] = int32_t(w[16]);
    s.valuesC[1] = int32_t(w[17]);
    CContentsManager* contents = CContentsManager::GetInstance();
    // Move speed is not in the message; it is taken from the console variable, which content 76
    // first sets by race.
    if (contents && contents->IsContentEnabled(76) && g_cvForwardSpeed)
        g_cvForwardSpeed->m_value = PlayerHasRace(key.type, PlayerRace::kHalfElf) ? 660.0f : 600.0f;
    if (g_cvForwardSpeed) s.moveSpeed = int16_t(std::lround(g_cvForwardSpeed->m_value));
    // One word holds two values: 0x00050078 gives valueD 5 and attackSpeed 120.
    s.valueD = int16_t(w[18] >> 16);
    s.attackSpeed = int16_t(w[18] & 0xFFFF);
    s.valueE = int32_t(w[19]);
    for (int i = 0; i < 4; ++i) s.bytesG[i] = uint8_t(w[20] >> (8 * i));
    static const int kHWords[6] = {21, 22, 24, 25, 23, 26};
    for (int i = 0; i < 6; ++i) s.valuesH[i] = int32_t(w[kHWords[i]]);
    static const int kJWords[17] = {27, 28, 34, 29, 30, 31, 32, 33, 35, 36, 37, 38, 39, 40, 41, 42, 43};
    for (int i = 0; i < 17; ++i) s.valuesJ[i] = int32_t(w[kJWords[i]]);
}

void CBiotic::Update() {
    EntityObjectClass::Update();
    skillSlots.Update();
    // A skill target chosen and not used within two seconds is dropped.
    if (targetSelect) targetSelect->ExpireSkillTarget(float(FrameClockNow()));
}

// Negative values are stored as 0, but nothing here limits them to the maximums. Kinds above 4 are
// ignored.
void CBiotic::ApplyLifeManaUpdate(uint32_t updateKind, uint32_t sequence, int newLife, int newMana) {
    if (updateKind <= 3) {
        if (!AcceptUpdateSequence(sequence)) return;
    } else if (updateKind == 4) {
        // The result is ignored on purpose of kind 4, which applies regardless; the call still
        // passes its sequence on.
        AcceptUpdateSequence(sequence);
    } else {
        return;
    }
    SetLife(newLife);
    SetMana(newMana);
}

// Gives 0 unless affect 1099 has a grade from 0 to 6 and its skill data exists. Negative grades
// must be sorted out before the unsigned conversion.
int CBiotic::GetLevelBonus() const {
    const int grade = skillSlots.GetAffectGrade(1099);
    if (grade < 0 || grade >= 7 || !FindSkillData(1099)) return 0;
    const SkillLevelData* level = FindSkillLevelData(1099, unsigned(grade));
    // The sixth 32-bit word of the level record: after the learn level, the two pairs of 16-bit
    // values, the duration and the cooling time comes the first parameter.
    return level ? level->Param[0] : 0;
}

int CBiotic::GetLevel() const { return (status ? status->level : 0) + GetLevelBonus(); }

int CBiotic::GetTotalLevel() const {
    if (!status) return GetLevelBonus();
    return int(status->level) + int(status->conquerorLevel) + GetLevelBonus();
}

void CBiotic::ChooseAnimation(int state, int* number, bool* loop) {
    int n = 0;
    bool l = true;
    if (state == 0x20001 || state == 0x20003) {
        // Half the time animation 12 is chosen; otherwise the state continues as 0x20004 and gets
        // 11.
        if (RandomIntRange(1, 2) == 1) {
            *number = 12;
            *loop = false;
            return;
        }
        state = 0x20004;
    }
    switch (state) {
        case 0x20004: n = 11; l = false; break;
        case 0x30001: case 0x30002: case 0x30003: n = 0; l = false; break;
        case 0x50003: n = 9; break;
        case 0x60001: case 0x60003: case 0x60004: case 0x60008: case 0x6000D: case 0x6000E: n = 2; break;
        case 0x60002: case 0x60005: case 0x6000B: case 0x6000C: case 0x6000F: case 0x60010: n = 1; break;
        case 0x80001: n = 19; l = false; break;
        case 0x80002: n = 20; break;
        case 0x80004: case 0xA0001: case 0xB0005: n = 14; l = false; break;
        case 0xD0001: n = 136; l = false; break;
        case 0xD0002: n = 137; break;
        // Unlisted states play animation 0 looping, unlike the 0x30001 group, which plays it once.
        default: break;
    }
    *number = n;
    *loop = l;
}

void CBiotic::ChangeAnimation(int state, int arg) {
    int number = 0;
    bool loop = true;
    ChooseAnimation(state, &number, &loop);
    if (actor) actor->SetAnimation(number, loop, arg);
}
