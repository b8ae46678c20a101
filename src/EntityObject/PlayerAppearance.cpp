// What the world shows of a player beyond its animation: another player's equipment (applied once
// its actor has loaded), the class change, and the catalogue effects of modes, gathering, marks,
// elements, the arena and the weapon trails.
#include "Actor/NuvorActor.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Skill/PartyMgr.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"

#include <cstdio>

#include "EntityObject/NetEntityHelpers.h"

using namespace netentity;

namespace {

void ReportPlayerError(const char* text, int line) { NuvorException(10, text, "no function info", "NuvorPlayer", line); }

struct ClassEffectRow {
    uint32_t typeA, typeB;
    int entry;
};

// The class effects (16, entry) of the second-tier classes; 0 marks a class with one type word.
constexpr ClassEffectRow kClassEffects[] = {
    {0x30106, 0x30182, 230}, {0x30107, 0x30183, 231}, {0x3020E, 0x3028A, 232}, {0x3020F, 0x3028B, 233},
    {0x30416, 0x30492, 234}, {0x30417, 0x30493, 235}, {0x3202E, 0x320AA, 236}, {0x3202F, 0x320AB, 237},
    {0x3081E, 0x3089A, 238}, {0x3081F, 0x3089B, 239}, {0x31026, 0x310A2, 240}, {0x31027, 0x310A3, 241},
    {0x3803E, 0x380BA, 242}, {0x3803F, 0x380BB, 243}, {0x34036, 0, 244},       {0x34037, 0, 245},
};

}  // namespace

// ---------------------------------------------------------------- equipment of other players

namespace {

// Puts the item of the key on the player's slot; false when it could not be made or placed.
bool PutOn(NuvorItemSlotManager* slots, const uint32_t itemKey[2], int equipSlot) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorItem* item = items ? items->CreateItemFromID2(NuvorID2(itemKey[0], itemKey[1])) : nullptr;
    if (!item) return false;
    item->SetInven(NuvorItemSlotManager::kEquipmentInven);
    item->SetSlot(equipSlot);
    if (slots->EquipItem(equipSlot, item)) return true;
    delete item;
    return false;
}

}  // namespace

void CPlayer::ApplyEquipmentChange(const EquipChange& change) {
    if (IsLocalPlayer() || !actor || !m_itemSlots) return;
    if (change.equipSlot < 0 || change.equipSlot >= NuvorItemSlotManager::kEquipmentSlots) return;
    if (!actor->IsLoaded()) {
        QueuedEquipChange queued;
        queued.itemKey[0] = change.itemKey[0];
        queued.itemKey[1] = change.itemKey[1];
        queued.changeKind = change.changeKind;
        queued.equipSlot = change.equipSlot;
        queuedEquipChanges.push_back(queued);
        return;
    }
    switch (change.changeKind) {
        case 1: m_itemSlots->TakeOffEquipment(change.equipSlot); break;
        case 2:
            m_itemSlots->TakeOffEquipment(change.equipSlot);
            PutOn(m_itemSlots, change.itemKey, change.equipSlot);
            break;
        case 0: PutOn(m_itemSlots, change.itemKey, change.equipSlot); break;
        default: ReportPlayerError("Equip Error!", __LINE__); break;
    }
    UpdateWeaponAnimationSet();
}

void CPlayer::ApplyQueuedEquipmentChanges() {
    if (IsLocalPlayer() || queuedEquipChanges.empty() || !m_itemSlots || !HasLoadedActor()) return;
    for (const QueuedEquipChange& change : queuedEquipChanges) {
        if (change.changeKind == 1 || change.changeKind == 2) m_itemSlots->TakeOffEquipment(change.equipSlot);
        if (change.changeKind == 0 || change.changeKind == 2) PutOn(m_itemSlots, change.itemKey, change.equipSlot);
    }
    queuedEquipChanges.clear();
    UpdateWeaponAnimationSet();
}

// ---------------------------------------------------------------- class change and class effect

int CPlayer::GetClassEffectEntry(uint32_t typeWord, int grade) {
    if (grade < 1 || grade > 3) return -1;
    for (const ClassEffectRow& row : kClassEffects)
        if (typeWord == row.typeA || (row.typeB != 0 && typeWord == row.typeB)) return row.entry;
    return -1;
}

void CPlayer::SetAuraGrade(int grade) {
    if (grade == auraGrade) return;
    if (const int old = GetClassEffectEntry(key.type, auraGrade); old >= 0) StopCatalogEffect(16, old);
    auraGrade = grade;
    if (const int now = GetClassEffectEntry(key.type, auraGrade); now >= 0) StartCatalogEffect(16, now);
}

void CPlayer::ChangeType(uint32_t newType) {
    const EntityKey oldKey = key;
    if (const int old = GetClassEffectEntry(oldKey.type, auraGrade); old >= 0) StopCatalogEffect(16, old);
    // Only the one class whose second tier has a model of its own is rebuilt; ChangeModel is the
    // actor cache's, which this player leaves to the appear message of the new form.
    EntityManagerClass* map = g_pSceneGraph ? g_pSceneGraph->GetEntityMap(this) : nullptr;
    if (map) map->RemoveEntity(oldKey);
    key.type = newType;
    if (map) map->AddEntity(this);
    if (IsLocalPlayer()) {
        if (CUIMgr* ui = CUIMgr::GetInstance()) ui->RecreateSkillWindow(newType);
        if (CPartyMgr* party = GetParty()) party->OnMemberTypeChanged(oldKey.type, oldKey.id, newType, key.id);
        CTextMgr* texts = CTextMgr::GetInstance();
        CChatWindows* chat = CChatWindows::GetInstance();
        if (texts && chat) {
            char line[512];
            std::snprintf(line, sizeof line, "%s%s %s", texts->GetJobText(newType), texts->GetText(1301),
                          texts->GetText(33));
            chat->AddMessage(line, 12);
        }
    }
    StartCatalogEffect(3, newType == 0x34036 ? 228 : newType == 0x34037 ? 229 : 64);
    if (const int now = GetClassEffectEntry(newType, auraGrade); now >= 0) StartCatalogEffect(16, now);
}

// ---------------------------------------------------------------- mode effects

void CPlayer::SetAuraMode(int mode) {
    auraMode = mode;
    auto set = [this](int index, bool on) {
        if (on) StartCatalogEffect(13, 99 + index);
        else if (auraEffectOn[index]) StopCatalogEffect(13, 99 + index);
        auraEffectOn[index] = on ? 1 : 0;
    };
    switch (mode) {
        case 0: set(0, false), set(1, false); break;
        case 1: set(0, false), set(1, false), set(0, true); break;
        case 2: set(1, false), set(0, false), set(1, true); break;
        default: break;
    }
}

void CPlayer::ClearAuraMode() { SetAuraMode(0); }

void CPlayer::ShowMarkerEffect() {
    StartCatalogEffect(9, 81);
    markerEffectOn = 1;
}

void CPlayer::HideMarkerEffect() {
    StopCatalogEffect(9, 81);
    markerEffectOn = 0;
}

void CPlayer::StartGroupEffect(int group, int entry) {
    StartCatalogEffect(group, entry);
    runningEffectGroup = group;
}

void CPlayer::StopGroupEffect(int group, int entry) {
    StopCatalogEffect(group, entry);
    runningEffectGroup = 0;
}

void CPlayer::StartGatheringEffect(int kind) {
    if (kind >= 1 && kind <= 5) StartCatalogEffect(3, 101 + kind);
}

void CPlayer::StopGatheringEffects() {
    for (int entry = 102; entry <= 106; ++entry) StopCatalogEffect(3, entry);
}

void CPlayer::SetElementLevel(int level) {
    if (elementLevel >= 1 && elementLevel <= 5) StopCatalogEffect(15, 198 + elementLevel);
    elementLevel = level;
    if (level >= 1 && level <= 5) {
        StartCatalogEffect(15, 198 + level);
        StartCatalogEffect(15, 193 + level);
    }
}

void CPlayer::StartArenaEffect(int kind) {
    if (kind >= 1 && kind <= 3) StartCatalogEffect(17, 218 + kind);
}
