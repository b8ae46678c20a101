#pragma once
// Base of every living entity: life and mana with their maximums, the status record the server
// fills for characters, the skill slots, the target selection, the aura grade and the default
// mapping from states to animations. Life and mana updates arriving out of order are dropped.
#include "EntityObject/EntityObject.h"
#include "EntityObject/TargetSelect.h"
#include "Skill/SkillSlotManager.h"

#include <cstdint>
#include <memory>

class CAniSFManager;

// The received character status message: its 32-bit words counted from 0.
struct CharacterStatusMessage {
    static constexpr int kWordCount = 44;
    uint32_t words[kWordCount] = {};
};

struct CharacterStatusRecord {
    int16_t level = 30;
    int64_t experience = 0;
    int64_t experienceSpan = 0;
    int64_t experienceWithin = 0;
    float experiencePercent = 0.0f;
    int32_t baseValues[6] = {1000, 1000, 1000, 1000, 1000, 1000};
    int32_t valuesA[8] = {};  // the eighth is the maximum life
    int32_t valueB = 0;
    int32_t maxMana = 0;
    int32_t valuesC[2] = {};
    int16_t moveSpeed = 0;
    int16_t valueD = 0;
    int16_t attackSpeed = 0;  // lower half of the word of value D
    int32_t valueE = 1;
    int32_t valuesF[6] = {};
    uint8_t bytesG[4] = {};
    int16_t conquerorLevel = 0;  // the part of a player's level above 115 (its "second level")
    int32_t valuesH[6] = {};
    int32_t valuesJ[17] = {};
    int64_t money = 0;  // the player's money, as the last answer that carries it says
    int64_t secondMoney = 0;  // the second currency some item rewards add to
    int16_t statPoints = 0;  // unspent stat points, from the status answers' records
    int32_t learnBonusValue = 0;  // tenths of a learn level
    int16_t skillPoints = 0;  // unspent skill points: the learn and erase answers and the level notice set them
    int16_t gmValues[2] = {};  // the two values the game masters' set-value answers give
};

class CBiotic : public EntityObjectClass {
public:
    CBiotic();
    ~CBiotic() override;

    void ChangeAnimation(int state, int arg) override;
    const CBiotic* AsBiotic() const override { return this; }
    // The entity's own step, then its skill slots' (request time-out and affect expiry).
    void Update() override;
    virtual void SetAuraGrade(int grade) { auraGrade = grade; }

    void SetMaxLife(int v) { maxLife = v; }
    void SetMaxMana(int v) { maxMana = v; }
    void SetLife(int v) { life = v <= 0 ? 0 : v; }
    void SetMana(int v) { mana = v <= 0 ? 0 : v; }
    int GetLife() const { return life; }
    int GetMaxLife() const { return maxLife; }
    int GetMana() const { return mana; }
    int GetMaxMana() const { return maxMana; }

    void ApplyCharacterStatus(const CharacterStatusMessage* message);
    // Kinds 0-3 only when the sequence is not older than the last accepted one; kind 4 always.
    void ApplyLifeManaUpdate(uint32_t updateKind, uint32_t sequence, int newLife, int newMana);
    int GetLevelBonus() const;
    int GetLevel() const;
    int GetTotalLevel() const;
    // The animation a state plays and whether it loops (random between 12 and 11 for 0x20001/0x20003).
    static void ChooseAnimation(int state, int* number, bool* loop);

    CharacterStatusRecord* GetStatus() { return status.get(); }
    CSkillSlotManager& GetSkillSlots() { return skillSlots; }
    TargetSelectClass* GetTargetSelect() { return targetSelect.get(); }
    // Watches the current animation for the swing-sound and hit moments.
    CAniSFManager* GetAniSF() const { return aniSF.get(); }

    int32_t maxLife = 100;
    int32_t life = 100;
    int32_t maxMana = 100;
    int32_t mana = 100;
    int32_t auraGrade = 0;
    std::unique_ptr<CharacterStatusRecord> status;
    CSkillSlotManager skillSlots;
    std::unique_ptr<TargetSelectClass> targetSelect;
    std::unique_ptr<CAniSFManager> aniSF;
};
