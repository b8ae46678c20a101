// The extra controls of the pet kind windows and the food tests that differ between classes.
#include "Interface3/PetParty/UIPetKinds.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/PetParty/UIPetMgr.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "tables/RegionMgr.h"

namespace {

constexpr int kPetLootOptionsWindow = 279;

// Pet_1.ui: the three commands at 6, 7 and 8.
bool PetCommandControl(CUIPetKindWindow& window, int index, bool& stop) {
    // The return value tells whether the index belongs to the three commands, while stop
    // separately tells the caller to end the click's visit. Index 5 or 9 returns false with stop
    // untouched.
    if (index < 6 || index > 8) return false;
    hud::PlayUiSound("click.wav");
    // The click sound has already played, so a blocked press is still heard. It counts as handled,
    // and stop ends the visit without running a command.
    if (CUIPetMgr::IsPetActionBlocked()) {
        stop = true;
        return true;
    }
    if (index == 6) {
        CPlayer* player = g_pPlayerEntity;
        CRegionMgr* regions = CRegionMgr::GetInstance();
        // Inside room 124 a chat line replaces command A. If the player or the region manager is
        // null the test fails and the command runs as usual.
        if (player && regions && regions->IsInRoom124(player->position))
            hud::ChatLine(hud::GameText(1900093), 12);
        else
            window.UsePetActionA();
        // Of the three unblocked commands only the one at 6 sets stop; 7 and 8 leave it as the
        // caller passed it.
        stop = true;
    } else if (index == 7) {
        window.UsePetActionB();
    } else {
        window.UsePetActionC();
    }
    return true;
}

// Pet_3.ui: the loot options button at 11 opens window 279.
bool PetLootOptionsControl(CUIPetKindWindow& window, int index, bool& stop) {
    if (index != 11) return false;
    hud::PlayUiSound("click.wav");
    if (CUIPetMgr::IsPetActionBlocked()) {
        stop = true;
        return true;
    }
    // A window without an owner gives a null manager here. The click then opens nothing but is
    // still reported as handled.
    CUIMgr* ui = window.GetOwner() ? window.GetOwner()->GetManager() : nullptr;
    if (ui && ui->FindWindowById(kPetLootOptionsWindow)) ui->OpenWindow(kPetLootOptionsWindow, 0);
    return true;
}

// 08_Pet.ui: the skill button at 11, the automatic-use check box at 12.
bool PetSkillControl(CUIPetKindWindow& window, int index) {
    if (index == 11) {
        hud::PlayUiSound("click.wav");
        window.UsePetSkill();
        return true;
    }
    if (index == 12) {
        window.ToggleAutoUse();
        return true;
    }
    return false;
}

// Kind 72 passes whatever kind is asked for. With kind 155, foods of type 72 and 155 pass and one
// of type 150 fails; null food is refused.
bool PetKindsAnyFood(const NuvorItem* food, int kind) {
    if (!food) return false;
    const int k = food->GetAttribute(IAT_ITEM_TYPE);
    return k == 72 || k == kind;
}

}  // namespace

bool CUIPetTeleport::OnExtraControl(int index, bool& stop) { return PetCommandControl(*this, index, stop); }
bool CUIPetDragon::OnExtraControl(int index, bool& stop) { return PetCommandControl(*this, index, stop); }
bool CUIPetLoot::OnExtraControl(int index, bool& stop) { return PetLootOptionsControl(*this, index, stop); }
bool CUIPetFairy::OnExtraControl(int index, bool& stop) { return PetLootOptionsControl(*this, index, stop); }
bool CUIPetHealing::OnExtraControl(int index, bool&) { return PetSkillControl(*this, index); }
bool CUIPetUnicorn::OnExtraControl(int index, bool&) { return PetSkillControl(*this, index); }
// The class macro declares this override for each class it builds, so classes without extra
// controls need a body too. Stat, Lion and Fox are written out by hand and inherit the base
// version.
bool CUIPetSpeed::OnExtraControl(int, bool&) { return false; }
bool CUIPetStrength::OnExtraControl(int, bool&) { return false; }
bool CUIPetCritical::OnExtraControl(int, bool&) { return false; }
bool CUIPetDamage::OnExtraControl(int, bool&) { return false; }
bool CUIPetAttack::OnExtraControl(int, bool&) { return false; }

bool CUIPetStat::IsPetFood(const NuvorItem* food) const {
    const NuvorItem* pet = owner ? owner->CurrentPetItem() : nullptr;
    if (!pet || !food) return false;
    // For a pet item of type 150, kind 155 replaces the table's food kind instead of adding to it.
    // Kind 72 is accepted either way.
    return PetKindsAnyFood(food, pet->GetAttribute(IAT_ITEM_TYPE) == 150 ? 155 : Spec().foodKind);
}

// Overload resolution picks this static version for a non-const item pointer and the virtual one
// for a const pointer. Both hold 195 directly instead of reading the class table, so they must
// change together.
bool CUIPetLion::IsPetFood(NuvorItem* food) { return PetKindsAnyFood(food, 195); }
bool CUIPetLion::IsPetFood(const NuvorItem* food) const { return PetKindsAnyFood(food, 195); }

// Needs an owner but, unlike Stat, no summoned pet item.
bool CUIPetFox::IsPetFood(const NuvorItem* food) const { return owner && PetKindsAnyFood(food, Spec().foodKind); }

// Builds the window with new and keeps no pointer to it here. Each constructor also runs
// InitAbilityList, which has to happen in the derived class because the row methods are pure
// virtual in the base.
CUIPetKindWindow* CreatePetKindWindow(PetKindClass kind, CUIPetMgr* owner) {
    switch (kind) {
        case PetKindClass::Teleport: return new CUIPetTeleport(owner);
        case PetKindClass::Speed: return new CUIPetSpeed(owner);
        case PetKindClass::Strength: return new CUIPetStrength(owner);
        case PetKindClass::Loot: return new CUIPetLoot(owner);
        case PetKindClass::Critical: return new CUIPetCritical(owner);
        case PetKindClass::Damage: return new CUIPetDamage(owner);
        case PetKindClass::Attack: return new CUIPetAttack(owner);
        case PetKindClass::Healing: return new CUIPetHealing(owner);
        case PetKindClass::Stat: return new CUIPetStat(owner);
        case PetKindClass::Dragon: return new CUIPetDragon(owner);
        case PetKindClass::Fairy: return new CUIPetFairy(owner);
        case PetKindClass::Unicorn: return new CUIPetUnicorn(owner);
        case PetKindClass::Lion: return new CUIPetLion(owner);
        case PetKindClass::Fox: return new CUIPetFox(owner);
        // Listing Count instead of a default lets the compiler warn when a new class has no case.
        // Count, the value for a pet number without a class, ends in the null return below.
        case PetKindClass::Count: break;
    }
    return nullptr;
}
