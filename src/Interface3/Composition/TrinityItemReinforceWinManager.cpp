/*
 * Decides which items may enter the work and side slots of window 555, and sends the reinforcement
 * request when the needed slots are filled. The drop handlers check items before the base class
 * stores them, so the press handler only looks for filled slots. A placed work item decides which
 * material kind the side slot takes. A work item that arrives later on the Premium child clears
 * the side slot.
 */
#include "Interface3/Composition/TrinityItemReinforceWinManager.h"

#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/PetParty/PetServiceItems.h"
#include "item/NuvorItem.h"
#include "tables/ReinforceMgr.h"


namespace {

constexpr int kTrinityWrongArmorText = 3956, kTrinityWrongWeaponText = 3955;
// These are attribute numbers, not grades: the first two are read from the material, the third
// from the weapon.
constexpr int kTrinityLowerBound = 156, kTrinityUpperBound = 157, kTrinityWeaponGrade = 165;

bool IsTrinityArmorKind(int kind) { return kind >= 228 && kind <= 232; }
bool IsTrinityWeaponKind(int kind) { return kind >= 233 && kind <= 235; }

}  // namespace

// The type must have an entry in the reinforcement table; kind and attribute 1 decide the rest.
// Kind 230 passes with 11 but not with 21, while kind 234 passes with either.
bool IsTrinityReinforceableItem(const NuvorItem* item) {
    CItemReinforceMgr* table = CItemReinforceMgr::GetInstance();
    if (!item || !table || !table->Find(int(item->GetId().type))) return false;
    const int kind = reinforce::KindOf(item), grade = item->GetAttribute(1);
    return (IsTrinityArmorKind(kind) && grade == 11) || (IsTrinityWeaponKind(kind) && (grade == 21 || grade == 11));
}

CTrinityItemReinforceWinManager::CTrinityItemReinforceWinManager(CUIMgr* manager)
    : CReinforceWinManagerBase(manager, kWindowId, 1) {
    m_children[0] = std::make_unique<CUITrinityNormalReinforceWin>(this);
    m_children[1] = std::make_unique<CUITrinityPremiumReinforceWin>(this);
    m_children[2] = std::make_unique<CUITrinityNormalReinforceExWin>(this);
    m_children[3] = std::make_unique<CUITrinityPremiumReinforceExWin>(this);
    InitChildren();
}

void CTrinityItemReinforceWinManager::SetMode(uint16_t mode) { CReinforceWinManagerBase::SetMode(mode == 1 ? 1 : 0); }

bool CTrinityItemReinforceWinManager::MaterialFitsWeapon(const NuvorItem* material, const NuvorItem* weapon) {
    if (!material || !weapon) return false;
    const int lower = material->GetAttribute(kTrinityLowerBound), upper = material->GetAttribute(kTrinityUpperBound);
    const int grade = weapon->GetAttribute(kTrinityWeaponGrade);
    // A bound of 0 or less does not limit. With bounds 5 and 8 a weapon at 5 or 8 fits and one at
    // 9 does not; with 5 and 0 everything from 5 up fits.
    return !((lower > 0 && grade < lower) || (upper > 0 && grade > upper));
}

void CTrinityItemReinforceWinManager::DropOnWork(CReinforceChildWindow& child, NuvorItem* item) {
    // A filled work slot is not replaced by a drop; the earlier item has to leave first.
    if (WorkItem() || !IsTrinityReinforceableItem(item)) return;
    PlaceWork(item);
    petsvc::DropCarried();
    // A material chosen for the previous item may not fit the new one.
    if (child.GetRole() == CReinforceChildWindow::kPremium && reinforce::IsTrinityKind(reinforce::KindOf(item))) ForgetSide();
}

void CTrinityItemReinforceWinManager::DropOnSide(NuvorItem* item) {
    if (SideItem()) return;
    const NuvorItem* work = WorkItem();
    const int kind = reinforce::KindOf(item), workKind = reinforce::KindOf(work);
    bool take = false;
    // Without a work item either material may go in first, with no message and no bound check.
    if (!work) {
        take = kind == reinforce::kKindPremiumMaterial || kind == reinforce::kKindTrinityMaterial;
    } else if (IsTrinityArmorKind(workKind)) {
        take = kind == reinforce::kKindPremiumMaterial;
        if (!take) hud::ChatLine(hud::GameText(kTrinityWrongArmorText), 12);
    } else if (IsTrinityWeaponKind(workKind)) {
        if (kind != reinforce::kKindTrinityMaterial) {
            hud::ChatLine(hud::GameText(kTrinityWrongWeaponText), 12);
        } else if (!MaterialFitsWeapon(item, work)) {
            hud::ChatLine(hud::GameText(kBoundsText), 6);
        } else {
            take = true;
        }
    }
    // A refused item stays carried, because only an accepted one reaches DropCarried.
    if (!take) return;
    PlaceSide(item);
    petsvc::DropCarried();
}

void CTrinityItemReinforceWinManager::OnReinforcePressed(CReinforceChildWindow& child) {
    if (!WorkItem()) return;
    // The Premium child also needs a side item; the Normal one sends with the work item alone.
    if (child.GetRole() == CReinforceChildWindow::kPremium && !SideItem()) return;
    SendReinforceRequest();
}

const char* CTrinityItemReinforceWinManager::SideDeleteTag(int kind) const {
    if (kind == reinforce::kKindPremiumMaterial) return "Trinity Armor ItemReinforce SideItem";
    if (kind == reinforce::kKindTrinityMaterial) return "TrinityWeapon ItemReinforce SideItem";
    return nullptr;
}
