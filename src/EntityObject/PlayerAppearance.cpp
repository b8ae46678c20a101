// What the world shows of a player beyond its animation: another player's equipment (applied once
// its actor has loaded), the class change, and the catalogue effects of modes, gathering, marks,
// elements, the arena and the weapon trails.
#include "Actor/ActorCacheManager.h"
#include "Actor/NuvorActor.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/EntityTemplateDb.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/ItemPet.h"
#include "EntityObject/CharacterStatSheet.h"
#include "EntityObject/CharacterBoard.h"
#include "rules/ArenaManager.h"
#include "Network/NetCommand.h"
#include "Skill/PartyMgr.h"
#include "app/state/ContentsManager.h"
#include "effectengine/CommandEffects.h"
#include "effectengine/EffectSystem.h"
#include "item/EquipManager.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "quest/QuestSystemManager.h"
#include "tables/AniNameTable.h"
#include "utility/LittleEndian.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "EntityObject/NetEntityHelpers.h"
#include "utility/ScreenPort.h"

using namespace netentity;

namespace {

// The line comes from the caller's __LINE__, so a report points at the check that failed and not
// at this helper.
void ReportPlayerError(const char* text, int line) { NuvorException(10, text, "no function info", "NuvorPlayer", line); }

// Two type words can share one effect entry; a typeB of 0 means there is no second one.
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

// Puts the item of the key on the player's slot with its two values; false when it could not be made
// or placed.
bool PutOn(CPlayer* player, const uint32_t itemKey[2], int equipSlot, const int32_t values[2]) {
    // Only the low byte of each value is passed on, so 300 would arrive as 44.
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    return items && items->CreateAndEquipItem(NuvorID2(itemKey[0], itemKey[1]), player, uint8_t(values[0]),
                                              uint8_t(values[1]), equipSlot);
}

}  // namespace

// Changes one equipment slot of another player. Kind 0 puts an item on, 1 takes it off and 2 does
// both in that order. The local player is turned away at the first test.
void CPlayer::ApplyEquipmentChange(const EquipChange& change) {
    if (IsLocalPlayer() || !actor || !m_itemSlots) return;
    if (change.equipSlot < 0 || change.equipSlot >= NuvorItemSlotManager::kEquipmentSlots) return;
    // Until the actor has loaded, the change is copied to the queue, which
    // ApplyQueuedEquipmentChanges replays later.
    if (!actor->IsLoaded()) {
        QueuedEquipChange queued;
        queued.itemKey[0] = change.itemKey[0];
        queued.itemKey[1] = change.itemKey[1];
        queued.changeKind = change.changeKind;
        queued.equipSlot = change.equipSlot;
        queued.values[0] = change.values[0];
        queued.values[1] = change.values[1];
        queuedEquipChanges.push_back(queued);
        return;
    }
    switch (change.changeKind) {
        case 1: m_itemSlots->TakeOffEquipment(change.equipSlot); break;
        case 2:
            // The old item leaves first, so the slot is cleared even when the new item cannot be
            // made.
            m_itemSlots->TakeOffEquipment(change.equipSlot);
            PutOn(this, change.itemKey, change.equipSlot, change.values);
            break;
        case 0: PutOn(this, change.itemKey, change.equipSlot, change.values); break;
        default: ReportPlayerError("Equip Error!", __LINE__); break;
    }
    // The worn weapon may have changed, and the attack set is derived from it.
    UpdateWeaponAnimationSet();
}

void CPlayer::ApplyQueuedEquipmentChanges() {
    // Any unmet condition leaves the queue untouched for a later call.
    if (IsLocalPlayer() || queuedEquipChanges.empty() || !m_itemSlots || !HasLoadedActor()) return;
    // Replayed in order of arrival, so of several changes to one slot the last one decides.
    for (const QueuedEquipChange& change : queuedEquipChanges) {
        if (change.changeKind == 1 || change.changeKind == 2) m_itemSlots->TakeOffEquipment(change.equipSlot);
        if (change.changeKind == 0 || change.changeKind == 2)
            PutOn(this, change.itemKey, change.equipSlot, change.values);
    }
    queuedEquipChanges.clear();
    // Once after the whole queue is enough, because the set depends only on the weapon worn at the
    // end.
    UpdateWeaponAnimationSet();
}

// ---------------------------------------------------------------- class change and class effect

int CPlayer::GetClassEffectEntry(uint32_t typeWord, int grade) {
    // The grade only switches the effect on: 0x30182 gives entry 230 for grade 1, 2 or 3, and -1
    // for grade 0 or 4.
    if (grade < 1 || grade > 3) return -1;
    // The test for 0 keeps an empty typeB from matching a type word of 0.
    for (const ClassEffectRow& row : kClassEffects)
        if (typeWord == row.typeA || (row.typeB != 0 && typeWord == row.typeB)) return row.entry;
    return -1;
}

void CPlayer::SetAuraGrade(int grade) {
    if (grade == auraGrade) return;
    // The old entry is looked up from the old grade, so it has to be stopped before auraGrade is
    // overwritten. A move from grade 1 to 2 stops and restarts the same entry.
    if (const int old = GetClassEffectEntry(key.type, auraGrade); old >= 0) StopCatalogEffect(16, old);
    auraGrade = grade;
    if (const int now = GetClassEffectEntry(key.type, auraGrade); now >= 0) StartCatalogEffect(16, now);
}

// Gives the player another class under the same id. The steps depend on order: what hangs on the
// old type word is undone first, then the key changes, then the party, the windows and the effects
// learn the new type.
void CPlayer::ChangeType(uint32_t newType) {
    // A copy, because key.type is overwritten below while the map and the party still need the old
    // key.
    const EntityKey oldKey = key;
    if (const int old = GetClassEffectEntry(oldKey.type, auraGrade); old >= 0) StopCatalogEffect(16, old);
    // Only the one class whose second tier has a model of its own is rebuilt.
    if (oldKey.type == 0x34035 && (newType == 0x34036 || newType == 0x34037)) ChangeModel(newType);
    // The entity leaves its map under the old key and enters it again under the new one; changing
    // the key while it is registered would leave it filed under a type it no longer has.
    EntityManagerClass* map = g_pSceneGraph ? g_pSceneGraph->GetEntityMap(this) : nullptr;
    if (map) map->RemoveEntity(oldKey);
    key.type = newType;
    if (map) map->AddEntity(this);
    // The local player's party shows a member's class by its type word: the local player's own and
    // a member's class change alike.
    if (CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr)
        party->ReplaceMemberKey(oldKey.id, newType, key.id);
    // The skill window and the centre notice concern the player at this screen only.
    if (IsLocalPlayer()) {
        screens::RecreateSkillWindow(newType);
        CTextMgr* texts = CTextMgr::GetInstance();
        if (texts) {
            char line[512];
            std::snprintf(line, sizeof line, "%s%s %s", texts->GetJobText(newType), texts->GetText(1301),
                          texts->GetText(33));
            // The quest system's notice: the line the screen's centre shows.
            if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->ShowCenterText(line);
        }
    }
    // Types 0x34036 and 0x34037 have entries of their own, 228 and 229; every other class change
    // shows 64.
    StartCatalogEffect(3, newType == 0x34036 ? 228 : newType == 0x34037 ? 229 : 64);
    if (const int now = GetClassEffectEntry(newType, auraGrade); now >= 0) StartCatalogEffect(16, now);
}

// ---------------------------------------------------------------- mode effects

void CPlayer::SetAuraMode(int mode) {
    auraMode = mode;
    // Index 0 stands for entry 99 and index 1 for entry 100. Switching on always starts the
    // effect, while switching off stops it only if it was recorded as running.
    auto set = [this](int index, bool on) {
        if (on) StartCatalogEffect(13, 99 + index);
        else if (auraEffectOn[index]) StopCatalogEffect(13, 99 + index);
        auraEffectOn[index] = on ? 1 : 0;
    };
    // Both effects go off before the chosen one starts, so setting the same mode again restarts
    // its effect. Modes other than 0, 1 and 2 are stored but leave the effects as they are.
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
    // Only the group is remembered, not the entry, so the caller must keep the entry to stop the
    // effect later.
    runningEffectGroup = group;
}

void CPlayer::StopGroupEffect(int group, int entry) {
    StopCatalogEffect(group, entry);
    runningEffectGroup = 0;
}

void CPlayer::StartGatheringEffect(int kind) {
    // Kinds 1 to 5 map to entries 102 to 106; other kinds start nothing.
    if (kind >= 1 && kind <= 5) StartCatalogEffect(3, 101 + kind);
}

void CPlayer::StopGatheringEffects() {
    // The running kind is not stored, so all five entries are stopped.
    for (int entry = 102; entry <= 106; ++entry) StopCatalogEffect(3, entry);
}

void CPlayer::SetElementLevel(int level) {
    // The entry to stop is computed from the old level, which is why this comes before the
    // assignment.
    if (elementLevel >= 1 && elementLevel <= 5) StopCatalogEffect(15, 198 + elementLevel);
    elementLevel = level;
    // Level 3 starts entries 201 and 196. A level outside 1 to 5 is stored and starts nothing.
    if (level >= 1 && level <= 5) {
        StartCatalogEffect(15, 198 + level);
        StartCatalogEffect(15, 193 + level);
    }
}

void CPlayer::StartCostumeEffect(int effectKey, int subtype) {
    const GameEffectInfo info = FindCatalogEffect(effectKey, subtype);
    if (info.id < 0 || !GetEffectList()) return;
    // The key is recorded only when the effect really started, so costumeEffect does not name one
    // that failed.
    if (StartEffectOn(this, info) >= 0) costumeEffect = effectKey;
}

void CPlayer::StopCostumeEffect(int effectKey, int subtype) {
    const GameEffectInfo info = FindCatalogEffect(effectKey, subtype);
    // The effect is addressed by its id in the upper 16 bits: id 5 becomes 327680.
    if (info.id >= 0 && GetEffectList()) StopEntityEffect(GetEffectList(), info.id << 16, 1);
    // Reset even when no effect was found, so -1 always follows a stop.
    costumeEffect = -1;
}

void CPlayer::ApplyStyleVariant(NuvorActorInstance* instance) {
    // Null means the player's own actor instance; a caller may pass another one to style it
    // instead.
    if (!instance) instance = actor ? actor->GetActorInstance() : nullptr;
    if (!instance) return ReportPlayerError("ActorInst is Null!", __LINE__);
    if (CEquipManager* equipment = CEquipManager::GetInstance())
        equipment->ChangeStyleVariant(this, instance, previousStyleVariant, styleVariant);
}

void CPlayer::ApplyStylePart(NuvorActorInstance* instance) {
    CContentsManager* contents = CContentsManager::GetInstance();
    // With content 46 off the call does nothing and reports nothing.
    if (!contents || !contents->IsContentEnabled(46)) return;
    if (!instance) instance = actor ? actor->GetActorInstance() : nullptr;
    if (!instance) return ReportPlayerError("ActorInst is Null!", __LINE__);
    if (CEquipManager* equipment = CEquipManager::GetInstance())
        equipment->ChangeStylePart5(this, instance, previousStylePartVariant, previousStylePart, stylePartVariant,
                                    stylePart);
}

void CPlayer::StartArenaEffect(int kind) {
    if (kind >= 1 && kind <= 3) {
        // Kinds 1, 2 and 3 start entries 219, 220 and 221.
        StartCatalogEffect(17, 218 + kind);
    } else if (kind == 0) {
        // The stage of the day's arena schedule picks the effect.
        const int tier = CArenaManager::GetInstance()->GetTimeOfDayStage();
        // Stages other than 3 and 4 show no effect.
        if (tier == 3) StartCatalogEffect(17, 219);
        else if (tier == 4) StartCatalogEffect(17, 221);
    }
}

// ---------------------------------------------------------------- the model of a class

void CPlayer::ChangeModel(uint32_t typeWord) {
    // Replaces the actor with one built for the given type word. Everything that can fail is
    // checked before the old actor is released, so a type word without a script keeps the present
    // model.
    if (!actor) return;
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CEntityScript* record = scripts ? scripts->FindScript(typeWord) : nullptr;
    if (!record) return;
    // The old parts go back to the cache with the actor.
    actor.reset();
    // The equipment code asks for this type word while the new actor is built.
    modelTypeWord = typeWord;
    // Held in a local until its part is added, so the member never points at a half-built actor;
    // meanwhile actor is null.
    auto made = std::make_unique<CDynamicActor>(this, record);
    ActorCacheManager* cache = ActorCacheManager::GetInstance();
    ActorPartRequest request;
    // Uses the new type word with the old id, because ChangeType calls this before it changes
    // key.type.
    request.key = EntityKey(typeWord, key.id);
    request.category = 20;
    request.model = record->FileName;
    Nuvor3D* root = g_pEntityTemplateDb ? g_pEntityTemplateDb->GetRoot() : nullptr;
    request.folder = std::string(root && root->GetRootPath() ? root->GetRootPath() : "") + "\\model\\player";
    request.position = position;
    request.angles = angles;
    // The local player's model is asked for at once, other players' are not.
    request.loadNow = IsLocalPlayer();
    if (cache) {
        made->AddPart(cache->RequestPart(request));
    } else {
        // Without a cache nothing will deliver the part, so it is marked as arrived here;
        // otherwise the actor would go on waiting for it.
        auto part = std::make_shared<ActorPart>(request);
        part->MarkArrived();
        made->AddPart(part);
    }
    actor = std::move(made);
    // The result is dropped: the call is made for the loading it triggers, and it has to run while
    // modelTypeWord still holds the new type.
    if (cache && cache->IsSynchronous()) actor->IsLoaded();
    // Back to 0 so that later equipment work no longer sees a build in progress.
    modelTypeWord = 0;
}

// ---------------------------------------------------------------- values with notices

namespace {

// Does nothing when the window does not exist. The window is opened before it is told which
// picture to show.
void OpenNoticeWindow(screens::ProductEffect picture) {
    if (!screens::WindowExists(screens::kProductEffectWindow)) return;
    screens::OpenWindow(screens::kProductEffectWindow);
    screens::TellWindow(screens::kProductEffectWindow, picture);
}

}  // namespace

void CPlayer::SetValueWithNoticeA(int value, bool notice) {
    if (notice) {
        StartCatalogEffect(3, 108);
        OpenNoticeWindow(screens::kCraftLevelUpEffect);
    }
    // The value is stored with or without the notice; the flag only governs the effect and the
    // window.
    noticeValueA = value;
}

void CPlayer::SetCraftLevel(int level, bool levelUp) {
    if (levelUp) {
        StartCatalogEffect(3, 108);
        OpenNoticeWindow(screens::kCraftLevelUpEffect);
    }
    // A plain update without a level-up still lands here, silently.
    craftLevel = level;
}

void CPlayer::ShowProcessingLevelUp() {
    StartCatalogEffect(3, 109);
    OpenNoticeWindow(screens::kProcessingLevelUpEffect);
}

void CPlayer::SetValueWithNoticeB(int value, bool notice) {
    if (notice) ShowProcessingLevelUp();
    // Stored before the payload is built, so the window receives the new value and not the former
    // one.
    noticeValueB = value;
    uint8_t values[8];
    // Eight bytes, value A first, each low byte first: A 3 and B 260 go out as 03 00 00 00 04 01
    // 00 00.
    le::PutU32(values, uint32_t(noticeValueA));
    le::PutU32(values + 4, uint32_t(noticeValueB));
    screens::Deliver(screens::kCharacterWindow, character::kNoticeValues, values, sizeof values);
}

// ---------------------------------------------------------------- class aura marks

void CPlayer::MarkClassAuraTargets(const NetCommand& command) {
    // Cleared on every call, so a command whose owner is not of kind 3 leaves no marks from the
    // one before.
    std::fill(std::begin(classAuraMarks), std::end(classAuraMarks), uint8_t(0));
    if (command.owner.Kind() != 3) return;
    classAuraMarks[0] = 1;
    const int count = command.TargetCount();
    // Slot 0 belongs to the owner and target i takes slot 1 + i: targets of kinds 3, 51 and 3 give
    // the marks 1, 1, 0, 1.
    for (int i = 0; i < count; ++i)
        if (command.targets[i].target.Kind() == 3) classAuraMarks[1 + i] = 1;
    // The marks are complete by now, so they hold even without a scene; only the effects are
    // skipped.
    if (!g_pSceneGraph) return;
    auto show = [&](const EntityKey& marked) {
        // An entity that is gone or is not a player fails the cast and is passed over.
        if (auto* player = dynamic_cast<CPlayer*>(g_pSceneGraph->FindEntity(marked))) player->ShowClassAuraMark();
    };
    show(command.owner);
    for (int i = 0; i < count; ++i)
        if (classAuraMarks[1 + i]) show(command.targets[i].target);
}

void CPlayer::ShowClassAuraMark() {
    const uint16_t auraAffect = GetClassEffectId(key.type);
    // 0 means the class has no such affect. The mark also needs the affect to be active on this
    // player at the moment of the call.
    if (auraAffect != 0 && skillSlots.HasAffect(auraAffect)) StartCatalogEffect(13, 21);
}

// ---------------------------------------------------------------- vehicles

NuvorItem* CPlayer::GetRidingItem() const { return m_itemSlots ? m_itemSlots->GetRidingItem() : nullptr; }

// Needs both the slot state and a built model; while the model is missing the player does not
// count as riding a vehicle.
bool CPlayer::IsRidingVehicle() const { return m_itemSlots && m_itemSlots->IsRiding() && vehicleInstance; }

// Builds the model of the mount for the riding item already in the slots. The item must exist,
// match the given type and be active; each failed check is reported and returns false before
// anything is changed.
bool CPlayer::EquipVehicle(uint32_t itemKey) {
    if (!actor) return false;
    NuvorItem* riding = GetRidingItem();
    if (!riding) {
        ReportPlayerError("Vehicle Item is Deactivated!", __LINE__);
        return false;
    }
    if (riding->GetId().type != itemKey) {
        ReportPlayerError("Invalide Vehicle Item Type!", __LINE__);
        return false;
    }
    if (!m_itemSlots->IsRiding()) {
        ReportPlayerError("Vehicle Item is Deactivated!", __LINE__);
        return false;
    }
    // A mount already shown is removed first, with its effects, and for the local player the
    // pending riding request is cleared as well.
    if (vehicleInstance) {
        RemoveVehicle(riding);
        if (IsLocalPlayer()) m_itemSlots->ridingRequestPending = 0;
    }
    const auto* script = dynamic_cast<const CRidingScript*>(riding->GetScript());
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CEntityScript* vehicle = script && scripts ? scripts->FindScript(script->ridingEntityType) : nullptr;
    ActorCacheManager* cache = ActorCacheManager::GetInstance();
    ActorCacheEntry* model = vehicle && cache ? cache->FindModelCore(vehicle->FileName) : nullptr;
    auto instance = std::make_unique<NuvorActorInstance>();
    // The new instance stays local until it is created, so a failure here leaves the player
    // without a vehicle model and not with an unusable one.
    if (!model || !model->core || !instance->Create(model->core.get(), vehicle->TypeWord)) {
        ReportPlayerError("Player Vehicle Error!", __LINE__);
        return false;
    }
    // Starts the animation whose name has index 0 in a loop, if the name table exists.
    if (CAniNameTable* names = GetAniNameTable()) instance->SetAnimationByName(names->GetName(0), true, 0.25, 1.0f);
    vehicleInstance = std::move(instance);
    // Has to follow the move above, because it is handed the pointer now held by the member.
    CEquipManager::RefreshWeaponMeshes(this, vehicleInstance.get());
    // Attribute 0 of the item with subtype 222 names the mount's effect; RemoveVehicle stops it by
    // the same pair.
    GameEffectInfo info = FindCatalogEffect(riding->GetAttribute(0), 222);
    if (info.id >= 0 && GetEffectList() && IsEffectSystemUp())
        CreateEffectByNameEx(this, 4, info, GetEffectList(), vehicleInstance.get());
    return true;
}

bool CPlayer::ClearRidingItem() {
    // Not riding counts as success, so repeated calls do no harm.
    if (!m_itemSlots || m_itemSlots->IsNotRiding()) return true;
    // A mount that never showed still gets its dismount effect.
    if (!vehicleInstance) StartCatalogEffect(8, 75);
    return m_itemSlots->ClearRidingItem();
}

bool CPlayer::RemoveVehicle(NuvorItem* item) {
    if (!vehicleInstance) return true;
    StartCatalogEffect(8, 75);
    // Without the item its effect cannot be named, so a null item skips this step while the model
    // is still removed.
    if (item) StopCatalogEffect(item->GetAttribute(0), 222);
    vehicleInstance.reset();
    // Null tells the weapon code that there is no vehicle instance any more.
    CEquipManager::RefreshWeaponMeshes(this, nullptr);
    return true;
}

bool CPlayer::GetActiveItemPet(int& number, int& stage, const CItemScript*& item) const {
    // On this early exit the three outputs keep whatever the caller had in them.
    if (!HasActiveItemPet(this)) return false;
    number = GetItemPetNumber(this);
    stage = GetItemPetLevel(this);
    item = GetItemPetItem(this);
    // A pet without an item script returns false although number and stage are already written, so
    // read the outputs only after true.
    return item != nullptr;
}
