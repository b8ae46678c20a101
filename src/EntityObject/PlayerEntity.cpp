/*
 * Runs a player entity from construction to teardown, with its frame update, drawing and
 * teleports. Update first deals with what waits for a loaded actor (vehicle, dressing, queued
 * equipment), then runs the base class frame, then the death, PvP and zone timers. Render draws
 * weapon trails and fishing line before the model, and the head label and vehicle after it. The
 * teleports load the surroundings, move the entity through the scene graph and then bring
 * serverPosition into line. ReleasePlayerLinks empties the owned helpers while keeping them alive;
 * the destructor is what destroys them.
 */
#include "EntityObject/PlayerEntity.h"

#include "Actor/ActorCacheManager.h"
#include "Actor/NuvorActor.h"
#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "Actor/NuvorActor.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityManager/ClientWorld.h"
#include "EntityManager/EntityFactory.h"
#include "EntityObject/ItemPet.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/MsgRoute.h"
#include "EntityObject/NuvorMessage.h"
#include "Guild/GuildDataManager.h"
#include "MiniGame/FishManager.h"
#include "Skill/IndunInven.h"
#include "Skill/PartyMgr.h"
#include "app/state/NuvorSystem.h"
#include "app/state/ServerTime.h"
#include "app/base/ConsoleVariables.h"
#include "Etc/EffectEngine/Src/polygon/S_ProgramaticEffect.h"
#include "effectengine/EffectSynthesizer.h"
#include "item/EquipManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "item/PagedItemInven.h"
#include "tables/RegionMgr.h"
#include "platform/Clock.h"

#include <cfloat>
#include <cmath>

#include "EntityObject/NetEntityHelpers.h"
#include "utility/ScreenPort.h"

using namespace netentity;

// A plain pointer that owns nothing. The destructor clears it when the player it points to goes,
// so readers must accept null, as DrawFishingLine does.
CPlayer* g_pPlayerEntity = nullptr;

namespace {

}  // namespace

// The slot manager is borrowed, not created: without a factory it stays null, and it is told its
// owner before the other helpers are built. The PvP rules and the fishing game receive this
// pointer while construction is still running.
CPlayer::CPlayer() {
    if (CEntityFactory* factory = CEntityFactory::GetInstance()) m_itemSlots = factory->TakeItemSlotManager();
    if (m_itemSlots) m_itemSlots->SetOwner(this);
    m_ownerLink = std::make_unique<OwnerLink>(OwnerLink{this});
    m_party = std::make_unique<CPartyMgr>();
    CreatePvPSystem();
    m_trailA = std::make_unique<S_ProgramaticEffect>();
    m_trailB = std::make_unique<S_ProgramaticEffect>();
    m_fishing = std::make_unique<CFishManager>(this);
    socialAnimation = -1;
}

// Fishing and PvP were built with a pointer to this player, so they go while the rest of the
// player still exists. The item pet is only forgotten here; taking it out of the world is done by
// ReleasePlayerLinks.
CPlayer::~CPlayer() {
    m_fishing.reset();
    m_party.reset();
    m_pvp.reset();
    // The slot manager goes back to the factory for reuse and must not be deleted as well. Only
    // when the factory is gone does the player delete it itself.
    if (m_itemSlots) {
        if (CEntityFactory* factory = CEntityFactory::GetInstance())
            factory->ReturnItemSlotManager(m_itemSlots);
        else
            delete m_itemSlots;
        m_itemSlots = nullptr;
    }
    m_ownerLink.reset();
    // The trails own copies of their definitions.
    for (S_ProgramaticEffect* trail : {m_trailA.get(), m_trailB.get()})
        if (trail) trail->ReleaseDefinition();
    m_trailA.reset();
    m_trailB.reset();
    itemPet = nullptr;
    // The mall and instance-dungeon inventories go too: nothing else frees them.
    m_eventInven.reset();
    m_mallInven.reset();
    m_indunInven.reset();
    knownNpcs.clear();
    // Only the player the global points to may clear it; the end of another player leaves the
    // local one in place.
    if (g_pPlayerEntity == this) g_pPlayerEntity = nullptr;
}

// Cuts the ties to other objects but keeps the party, PvP rules, trails and fishing game
// allocated, so their getters still return objects afterwards. The slot manager and the
// inventories are left alone until the destructor.
void CPlayer::ReleasePlayerLinks() {
    if (m_party) m_party->Clear();
    if (m_pvp) m_pvp->Reset();
    for (S_ProgramaticEffect* trail : {m_trailA.get(), m_trailB.get()})
        if (trail) {
            trail->ReleaseDefinition();
            trail->Reset();
            trail->ClearPoints(false);
            trail->SetOwner(nullptr);
        }
    if (m_fishing) m_fishing->Stop();
    // RemoveItemPet takes the player as its argument, so it runs before the pointer to the pet is
    // cleared.
    RemoveItemPet(this, false, false);
    itemPet = nullptr;
    queuedEquipChanges.clear();
    vehicleInstance.reset();
    vehiclePending = 0;
    footprints.clear();
    knownNpcs.clear();
}

// ---------------------------------------------------------------- owned objects

void CPlayer::CreatePvPSystem() { m_pvp = std::make_unique<CClientPvPSystem>(this); }

void CPlayer::CreateEventItemInventory() { m_eventInven = std::make_unique<CEventItemInven>(); }

void CPlayer::CreateMallItemInventory() {
    // The old inventory goes before the switch is tested, so a call with the content off also
    // serves to remove it.
    m_mallInven.reset();
    if (ContentOn(77)) m_mallInven = std::make_unique<CMallItemInven>();
}

void CPlayer::CreateIndunInventory() { m_indunInven = std::make_unique<CIndunInven>(); }

void CPlayer::DeleteIndunInventory() { m_indunInven.reset(); }

// ---------------------------------------------------------------- small operations

void CPlayer::ClearAttackMark(int index) {
    if (index >= 0 && index < kAttackMarks) attackMarks[index] = 0;
}

void CPlayer::ClearAttackMarks() {
    for (uint8_t& mark : attackMarks) mark = 0;
}

// The flag tells a saved position from the default one, since any coordinates could be a real
// place of death.
void CPlayer::SaveDeathPosition() {
    deathPosition = position;
    deathPositionSaved = 1;
}

void CPlayer::StampTime(int value) {
    timestampMs = plat::TickCount();
    timestampValue = value;
}

// The flag records whether any of bits 4 to 7 is set, while the whole word is stored unmasked.
// Options 0x0F give flag 0, and 0x1F gives flag 1.
void CPlayer::SetCharacterOptions(uint32_t options) {
    characterOptionSet = (options & 0xF0u) != 0 ? 1 : 0;
    characterOptions = options;
}

// A null text leaves the earlier text standing; an empty string is what clears it.
void CPlayer::SetMiniGameText(const char* text) {
    if (text) miniGameText = text;
}

void CPlayer::InitForDisplay(const EntityKey* entityKey, const EntityObjectClass* titleEntity, const std::string& text,
                             const Vector3& pos, const Vector3& ang, const Vector3& scl, int flags, int startState) {
    // Bit 0 is the only flag passed on to Init, as a bool, and the local player has it set
    // whatever the caller gave.
    if (IsLocalPlayer()) flags |= 1;
    Init(entityKey, titleEntity ? titleEntity->title : std::string(), text, pos, ang, scl, (flags & 1) != 0,
         startState);
}

// ---------------------------------------------------------------- known NPCs

void CPlayer::RememberNpc(const EntityKey& npc) {
    if (npc.Kind() != EntityKinds::kNpc) return;
    // emplace keeps the first entry of an id: remembering the same id again with another type word
    // changes nothing until the old entry is pruned.
    knownNpcs.emplace(npc.id, npc.type);
}

// Drops the NPCs the scene graph no longer finds. Without a scene graph none can be found, so the
// whole list is emptied.
void CPlayer::PruneKnownNpcs() {
    for (auto it = knownNpcs.begin(); it != knownNpcs.end();) {
        const bool found = g_pSceneGraph && g_pSceneGraph->FindEntity(EntityKey(it->second, it->first));
        // erase returns the iterator after the removed entry, so the loop advances in exactly one
        // of the two ways and never steps from an erased element.
        it = found ? std::next(it) : knownNpcs.erase(it);
    }
}

// Returns the distance to the closest remembered NPC with exactly this type word, or -1 when there
// is none. It also prunes the list, so calling it changes state.
float CPlayer::GetNearestNpcDistance(uint32_t typeWord) {
    PruneKnownNpcs();
    float best = -1.0f;
    for (const auto& [id, type] : knownNpcs) {
        if (type != typeWord || !g_pSceneGraph) continue;
        const EntityObjectClass* npc = g_pSceneGraph->FindEntity(EntityKey(type, id));
        if (!npc) continue;
        const float d = Distance(position, npc->position);
        // A negative best means nothing was measured yet. Distances 30, 12 and 18 take best from
        // -1 to 30, then to 12, where it stays.
        if (best < 0.0f || d < best) best = d;
    }
    return best;
}

bool CPlayer::IsTrackedKey(const EntityKey& k) const {
    for (const EntityKey& t : trackedKeys)
        if (t == k) return true;
    return false;
}

void CPlayer::RemoveTrackedKey(const EntityKey& k) {
    std::erase(trackedKeys, k);
}

// ---------------------------------------------------------------- teleports

namespace {

// Loads the world around the destination before a long jump, so that the ground test that follows
// works on the new surroundings. A jump of 200 units or less skips this. Blocking mode is on only
// for this one update and must be switched off again on every way out.
void RefreshWorldAround(const Vector3& from, const Vector3& to) {
    if (Distance(from, to) <= 200.0f || !g_pClientWorld) return;
    ActorCacheManager* cache = ActorCacheManager::GetInstance();
    if (cache) cache->SetBlockingMode(true);
    g_pClientWorld->UpdateAroundPosition(to.x, to.y, to.z, 1);
    if (cache) cache->SetBlockingMode(false);
}

}  // namespace

// The variant that can refuse: when the ground test fails it returns false with position, move
// target and serverPosition untouched, though the world around the destination may already be
// loaded. Without a physics object the point is taken as given.
bool CPlayer::TryTeleportLocalPlayer(const Vector3& to, int arg) {
    if (!IsLocalPlayer()) return false;
    RefreshWorldAround(position, to);
    Vector3 target = to;
    if (PhysicsClass* physics = PhysicsClass::GetInstance())
        if (!physics->SnapToGroundTerrainTest(key, target, nullptr, float(arg))) return false;
    // The move target becomes the landing point too; a target left from before the jump would
    // still name a place near the old position.
    SetMoveTarget(target.x, target.y, target.z, 0, 1);
    if (g_pSceneGraph) g_pSceneGraph->SetEntityPosition(this, target.x, target.y, target.z);
    else position = target;
    // Copied from position, not from target, so it matches whatever the scene graph stored for the
    // entity.
    serverPosition = position;
    return true;
}

// Unlike TryTeleportLocalPlayer, this ignores the result of the ground snap and always moves the
// local player. It also ends an approach that was under way, which would otherwise refer to the
// old place.
void CPlayer::TeleportLocalPlayer(const Vector3& to) {
    if (!IsLocalPlayer()) return;
    RefreshWorldAround(position, to);
    Vector3 target = to;
    if (PhysicsClass* physics = PhysicsClass::GetInstance()) physics->SnapToGround(key, target, nullptr, 100);
    SetMoveTarget(target.x, target.y, target.z, 0, 1);
    if (g_pSceneGraph) g_pSceneGraph->SetEntityPosition(this, target.x, target.y, target.z);
    else position = target;
    serverPosition = position;
    EndApproachAfterTeleport();
}

bool CPlayer::WarpTo(Vector3& point) {
    if (!IsLocalPlayer()) return false;
    TeleportLocalPlayer(point);
    // The caller's point is overwritten with the landing position, so its height can differ from
    // the one passed in. On a false return it is unchanged.
    point = position;
    return true;
}

// Takes the position exactly as given: no ground snap, no distance test before the world is
// entered there, and no check that this is the local player, so the caller must see to that.
void CPlayer::TeleportLocal(const Vector3& to) {
    if (g_pClientWorld) g_pClientWorld->EnterAt(to.x, to.y, to.z, 1);
    SetMoveTarget(to);
    if (g_pSceneGraph) g_pSceneGraph->SetEntityPosition(this, to.x, to.y, to.z);
    else position = to;
    serverPosition = to;
}

// ---------------------------------------------------------------- frame

void CPlayer::Update() {
    const float step = float(NuvorSystemClass::GetInstance() ? NuvorSystemClass::GetInstance()->StepTime : 0.0);
    // The request waits until the actor has loaded, then gets a single attempt: the flag is
    // cleared even when no riding item is found.
    if (vehiclePending && HasLoadedActor()) {
        if (NuvorItem* riding = GetRidingItem(); riding && m_itemSlots->IsRiding()) {
            EquipVehicle(riding->GetId().type);
            CEquipManager::ApplyEquipMesh(this, vehicleInstance.get(), riding, nullptr, riding->slot, false);
        }
        vehiclePending = 0;
    }
    // A newly loaded (or rebuilt) actor is dressed once in what the player wears.
    if (HasLoadedActor() && actor->GetActorInstance() != dressedInstance) {
        dressedInstance = actor->GetActorInstance();
        CEquipManager::DressLoadedActor(this);
    }
    if (vehicleInstance) vehicleInstance->Update(step, true);
    // Runs after the dressing step, so changes that queued up while the actor loaded go on top of
    // the basic outfit.
    ApplyQueuedEquipmentChanges();
    UpdateItemPetFollow(this);
    if (GetCVarValue("LOCALMODE") == 0.0)
        NetEntityClass2::Update();
    else
        EntityObjectClass::Update();
    // The local player's death rule: the server announced the death but no dying state followed.
    if (deathNoticeTime != -1.0f && float(FrameClockNow()) - deathNoticeTime > 10.0f) {
        deathNoticeTime = -1.0f;
        if (MsgRoute* router = MsgRoute::GetInstance())
            router->SendMsg(0.0f, kMsgChangeState, key, key, StateId(0x80001));
        else
            SetNextState(0x80001);
    }
    if (m_trailA) m_trailA->Update();
    if (m_trailB) m_trailB->Update();
    if (m_pvp && m_pvp->timer.GetState() == PvPStateTimer::kEngaged && m_pvp->timer.GetRemainingSeconds() <= 0)
        m_pvp->timer.Set(PvPStateTimer::kNormal, 0);
    // Ids not touched for 40 s leave the attack lists.
    if (m_pvp) m_pvp->recentIds.PurgeBoth();
    if (g_pGuildDataMgr && guildKey != 0 && !guildName.empty()) g_pGuildDataMgr->EnsureGuildRecord(guildKey, guildName);
    if (m_fishing) m_fishing->Update(step);
    // The zone timer step.
    CRegionMgr* regions = CRegionMgr::GetInstance();
    // Two different idle pairs are kept: -2000 and -2 when there is no region manager or both
    // content switches are off, -1000 and -1 when the feature is on but the player stands outside
    // the timed areas.
    if (!regions || (!ContentOn(45) && !ContentOn(106))) {
        zoneTimerStart = -2000.0f;
        zoneTimerElapsed = -2.0f;
    } else if (regions->IsInRoom125(position.x, position.z) || regions->IsInOccupationWarArea(position.x, position.z)) {
        UpdateZoneTimer();
    } else {
        zoneTimerStart = -1000.0f;
        zoneTimerElapsed = -1.0f;
    }
}

// ---------------------------------------------------------------- weapon trails

void CPlayer::UpdateAttackEffects() {
    if (!HasLoadedActor() || GetState() != 0x20001 || !m_trailA) return;
    EffectSynthesizer::UpdateWeaponTrails(this);
    m_trailA->ClearPoints(true);
}

void CPlayer::StopEffects() {
    // The state is read before the base class stops its own effects, as it decides what to clear:
    // the trail points in 0x20001, the attached marker in 0x20004.
    const uint32_t s = GetState();
    if (s == 0x20001) {
        if (m_trailA) m_trailA->ClearPoints(false);
        if (m_trailB) m_trailB->ClearPoints(false);
    } else if (s == 0x20004 && attachedMarker) {
        attachedMarker->visible = 0;
    }
    NetEntityClass2::StopEffects();
}

void CPlayer::DrawWeaponTrails() {
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    NuvorFrustum* frustum = camera ? camera->GetFrustum() : nullptr;
    if (!camera || !frustum) return;
    const gfx::Vector3 at(position.x, position.y, position.z);
    // The distance test spares far players the frustum test. A player at exactly 4000 units
    // already gets no trails.
    if ((camera->GetPosition() - at).Length() >= kTrailDrawDistance) return;
    if (frustum->TestSphere(6, at, kTrailCullRadius) == 2) return;  // wholly outside
    if (m_trailA) m_trailA->Render();
    if (m_trailB) m_trailB->Render();
}

void CPlayer::DrawFishingLine() {
    if (!m_fishing || !m_fishing->IsActive() || !HasLoadedActor()) return;
    // The local player's own line has no distance limit. For others, an offset of (900, 0, 1200)
    // is exactly 1500 units and is no longer drawn.
    if (!IsLocalPlayer()) {
        if (!g_pPlayerEntity) return;
        const Vector3& local = g_pPlayerEntity->position;
        const float dx = position.x - local.x, dy = position.y - local.y, dz = position.z - local.z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) >= kFishingLineDistance) return;
    }
    NuvorActorInstance* instance = actor ? actor->GetActorInstance() : nullptr;
    gfx::Vector3 hand;
    if (!instance || !instance->GetBonePosition(kRodHandBone, hand)) return;
    const Vector3& tip = m_fishing->GetRodTipOffset();
    const Vector3& bob = m_fishing->GetFloatPosition();
    if (NuvorMultiRender* render = NuvorMultiRender::GetInstance())
        render->DrawLine3D(gfx::Vector3(hand.x + tip.x, hand.y + tip.y, hand.z + tip.z), gfx::Vector3(bob.x, bob.y, bob.z),
                           kFishingLineColour);
}

void CPlayer::Render(bool drawInfo, bool drawCollisionBox, int pass, bool mountInPass19) {
    if (!IsShownToLocalPlayer() || !HasLoadedActor()) return;
    // This stands below the visibility test, so an expired value stays in place while the player
    // is not drawn. An expiry of 0 means no time limit.
    if (timedValueExpiry != 0 && g_ServerTime.Now() >= int64_t(timedValueExpiry)) {
        timedValue = 0;
        timedValueExpiry = 0;
    }
    DrawWeaponTrails();
    DrawFishingLine();
    NetEntityClass2::Render(false, drawCollisionBox, pass, mountInPass19);
    // The head-up information is queued by the name window once the model stands where it is
    // drawn (its head bone is measured in the world), over a figure that was drawn (not one beyond the
    // drawing distance or out of view); reflection passes carry none.
    if (drawInfo && pass == 0 && DrawnThisFrame()) screens::DrawEntityInfo(this);
    // The rider sits on its vehicle: the vehicle stands where the player stands, on the same slope.
    if (vehicleInstance && DrawsMountInPass(pass, mountInPass19)) {
        NuvorActorClass::PlaceInstance(vehicleInstance.get(), position, angles, scale.x, GetDrawNormal());
        // In pass 0 the vehicle fades together with its rider's model; in other passes, or without
        // an actor, it is drawn at full alpha 255.
        vehicleInstance->Render(pass == 0 && actor ? actor->DrawAlpha() : 255u);
    }
    if (ContentOn(101) && ContentOn(166)) {
        UpdateFootprints();
        DrawFootprints();
    }
}
