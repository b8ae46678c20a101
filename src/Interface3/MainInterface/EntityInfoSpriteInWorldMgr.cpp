#include "Interface3/MainInterface/EntityInfoSpriteInWorldMgr.h"

#include "Actor/NuvorActor.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EntityObject/EntityKinds.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "Actor/CollisionBase.h"
#include "Actor/CollisionGeometry.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/PlayerEntity.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface3/Guild/GuildDataManager.h"
#include "Text/FontClass.h"

#include <cmath>

namespace {
constexpr int kLabelFont = 7;  // the name font of players, NPCs and ground items
constexpr uint32_t kLabelColour = 0xFFFFE080;  // the NPC name colour
constexpr int kLabelWidth = 240, kLabelHeight = 16;
constexpr int kLineGap = 2, kMarkSide = 16;
constexpr uint32_t kStandingState = 0x60006;

bool IsLabelCreatureKind(int kind) {
    return kind == EntityKinds::kMonster || kind == EntityKinds::kTrap || kind == EntityKinds::kStatue;
}

// The two giant creatures whose labels float higher and never use the cached head height.
bool IsLabelGiantCreature(const EntityObjectClass& entity) {
    const int sub = entity.key.SubType();
    return sub == 40009 || sub == 40010;
}

// Height of the head above the entity for NPCs and creatures: the actor's cached height while the
// pose is an ordinary one, else measured on the head bone (cached when standing). False without a
// head bone: such a model carries no label.
bool LabelHeadHeight(const EntityObjectClass& entity, NuvorActorClass& actor, float& h) {
    const uint32_t state = entity.GetState(), stateClass = state >> 16;
    const bool giant = IsLabelCreatureKind(entity.GetKind()) && IsLabelGiantCreature(entity);
    if (actor.cachedHeadHeight != 0.0f && stateClass != 13 && stateClass != 8 && !giant) {
        h = actor.cachedHeadHeight;
        return true;
    }
    NuvorActorInstance* instance = actor.GetActorInstance();
    gfx::Vector3 head;
    if (!instance || !(instance->GetBonePosition("Bip01 Head01", head) || instance->GetBonePosition("Bip01 Head", head)))
        return false;
    h = head.y - entity.position.y;
    if (state == kStandingState) actor.cachedHeadHeight = h;
    return true;
}
}  // namespace

uint32_t CEntityInfoSpriteInWorldMgr::GuildLineColour(uint32_t guildId) {
    const GuildDataManager* guilds = g_pGuildDataMgr;
    if (guilds && guilds->IsAllyGuild(guildId)) return 0xFFF0FF00;
    if (guilds && guilds->IsHostileGuild(guildId)) return 0xFFF8A269;
    return 0xFF00FF00;
}

void CEntityInfoSpriteInWorldMgr::ShowGuildLine(const EntityObjectClass* entity) {
    const auto* player = dynamic_cast<const CPlayer*>(entity);
    if (!player || player->GetGuildId() == 0 || player->GetGuildName().empty()) return;
    for (const EntityKey& k : m_guildLines)
        if (k == player->key) return;
    m_guildLines.push_back(player->key);
    // The line needs the guild's mark: asked for once, when the guild has no entry yet.
    if (GuildDataManager* guilds = g_pGuildDataMgr) guilds->RequestMark(int32_t(player->GetGuildId()));
}

void CEntityInfoSpriteInWorldMgr::DrawGuildLine(const EntityObjectClass& entity) {
    const auto* player = dynamic_cast<const CPlayer*>(&entity);
    FontClass* fonts = FontClass::GetInstance();
    if (!player || !fonts || player->GetGuildId() == 0 || player->GetGuildName().empty()) return;
    int x = 0, y = 0;
    if (!LabelPoint(entity, x, y)) return;
    const std::string text = "<" + player->GetGuildName().substr(0, 63) + ">";
    const int width = fonts->GetTextWidth(text.c_str(), kLabelFont);
    const gfx::Rect rect{x - width / 2 - kLineGap, y - kLineGap - kLabelHeight, x - width / 2 + width, y};
    fonts->DrawText(kLabelFont, rect, 3, GuildLineColour(player->GetGuildId()), 2, 2, text.c_str());
    const GuildMarkEntry* mark = g_pGuildDataMgr ? g_pGuildDataMgr->guildMarks.Find(int32_t(player->GetGuildId())) : nullptr;
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (mark && mark->texture && batcher) {
        const int left = (width > 0 ? x - width / 2 - kMarkSide : x - kMarkSide / 2) - 3;
        batcher->DrawTextureRect(mark->texture.get(), {0, 0, kMarkSide, kMarkSide}, float(left), float(y - kMarkSide), 2);
    }
}

bool CEntityInfoSpriteInWorldMgr::LabelPoint(const EntityObjectClass& entity, int& x, int& y) {
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    NuvorActorClass* actor = entity.GetActor();
    if (!camera || !actor || !actor->IsLoaded()) return false;
    const int kind = entity.GetKind();
    float h = 0.0f, raise = 0.0f;
    if (kind == EntityKinds::kNpc || kind == EntityKinds::kNpc2 || IsLabelCreatureKind(kind)) {
        if (!LabelHeadHeight(entity, *actor, h)) return false;
        raise = !IsLabelCreatureKind(kind) ? 50.0f : IsLabelGiantCreature(entity) ? 300.0f : 100.0f;
    } else if (auto* box = dynamic_cast<CBoxCollisionBase*>(entity.collisionBase.get())) {
        // Ground items: the height of their box.
        if (const OrientedBox* shape = box->GetBox()) h = std::fabs(shape->Max().y - shape->Min().y);
    }
    // The anchor is a world point: the projection must not take the last drawn model's placement.
    if (NuvorDevice* device = g_pNuvor3D->GetDevice())
        if (gfx::RenderDevice* d3d = device->GetD3DDevice()) d3d->SetTransform(gfx::ts::World, gfx::Matrix4::Identity());
    const gfx::Vector3 point(entity.position.x, entity.position.y + h + raise, entity.position.z);
    return camera->ProjectToScreen(point, x, y);
}

void CEntityInfoSpriteInWorldMgr::Show() {
    CUIBase::Show();
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts || !g_pSceneGraph) return;
    for (const EntityKey& key : m_guildLines)
        if (const EntityObjectClass* entity = g_pSceneGraph->FindEntity(key)) DrawGuildLine(*entity);
    for (const EntityKey& key : m_labelled) {
        const EntityObjectClass* entity = g_pSceneGraph->FindEntity(key);
        if (!entity || entity->GetName().empty()) continue;
        int x = 0, y = 0;
        if (!LabelPoint(*entity, x, y)) continue;
        const gfx::Rect rect{x - kLabelWidth / 2, y - kLabelHeight, x + kLabelWidth / 2, y};
        fonts->DrawText(kLabelFont, rect, 3, kLabelColour, 2, 2, entity->GetName().c_str());
    }
}
