#pragma once
// The fourteen pet kind windows. Each class gives its ability rows and level values (the rest is the
// shared body); the Dragon and Teleport windows add three commands, the Loot and Fairy windows the
// loot options button, the Healing and Unicorn windows the skill button and automatic use.
#include "Interface3/PetParty/UIPetKindWindow.h"

#define KAVEL_PET_KIND_CLASS(Name, Kind)                                                  \
    class Name : public CUIPetKindWindow {                                                \
    public:                                                                               \
        explicit Name(CUIPetMgr* owner) : CUIPetKindWindow(owner, PetKindClass::Kind) {   \
            InitAbilityList();                                                            \
        }                                                                                 \
                                                                                          \
    protected:                                                                            \
        void AddAbilityRows(PetRowWriter& rows) override;                                 \
        const std::vector<LevelValue>& LevelValues() const override;                      \
        std::vector<int> KeptOutsideLevels() const override;                              \
        bool OnExtraControl(int index, bool& stop) override;                              \
    };

KAVEL_PET_KIND_CLASS(CUIPetTeleport, Teleport)
KAVEL_PET_KIND_CLASS(CUIPetSpeed, Speed)
KAVEL_PET_KIND_CLASS(CUIPetStrength, Strength)
KAVEL_PET_KIND_CLASS(CUIPetLoot, Loot)
KAVEL_PET_KIND_CLASS(CUIPetCritical, Critical)
KAVEL_PET_KIND_CLASS(CUIPetDamage, Damage)
KAVEL_PET_KIND_CLASS(CUIPetAttack, Attack)
KAVEL_PET_KIND_CLASS(CUIPetHealing, Healing)
KAVEL_PET_KIND_CLASS(CUIPetDragon, Dragon)
KAVEL_PET_KIND_CLASS(CUIPetFairy, Fairy)
KAVEL_PET_KIND_CLASS(CUIPetUnicorn, Unicorn)

#undef KAVEL_PET_KIND_CLASS

// Stat accepts its food only while a pet item is summoned (kind 155 for a pet item of kind 150).
class CUIPetStat : public CUIPetKindWindow {
public:
    explicit CUIPetStat(CUIPetMgr* owner) : CUIPetKindWindow(owner, PetKindClass::Stat) { InitAbilityList(); }
    bool IsPetFood(const NuvorItem* food) const override;

protected:
    void AddAbilityRows(PetRowWriter& rows) override;
    const std::vector<LevelValue>& LevelValues() const override;
};

class CUIPetLion : public CUIPetKindWindow {
public:
    explicit CUIPetLion(CUIPetMgr* owner) : CUIPetKindWindow(owner, PetKindClass::Lion) { InitAbilityList(); }
    // The manager's food test for the Lion: kind 195 or 72.
    static bool IsPetFood(NuvorItem* food);
    bool IsPetFood(const NuvorItem* food) const override;

protected:
    void AddAbilityRows(PetRowWriter& rows) override;
    const std::vector<LevelValue>& LevelValues() const override;
};

class CUIPetFox : public CUIPetKindWindow {
public:
    explicit CUIPetFox(CUIPetMgr* owner) : CUIPetKindWindow(owner, PetKindClass::Fox) { InitAbilityList(); }
    bool IsPetFood(const NuvorItem* food) const override;

protected:
    void AddAbilityRows(PetRowWriter& rows) override;
    const std::vector<LevelValue>& LevelValues() const override;
};

// A new window of a class (the manager's table fills itself with these).
CUIPetKindWindow* CreatePetKindWindow(PetKindClass kind, CUIPetMgr* owner);
