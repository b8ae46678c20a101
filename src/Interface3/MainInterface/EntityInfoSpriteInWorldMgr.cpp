#include "Interface3/MainInterface/EntityInfoSpriteInWorldMgr.h"

#include "Actor/SceneGraph.h"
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
constexpr float kAboveHead = 20.0f;
constexpr int kLineGap = 2, kMarkSide = 16;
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
    if (!camera) return false;
    gfx::Vector3 point(entity.position.x, entity.position.y + kAboveHead, entity.position.z);
    if (auto* box = dynamic_cast<CBoxCollisionBase*>(entity.collisionBase.get()))
        if (const OrientedBox* shape = box->GetBox()) point.y += std::fabs(shape->Max().y - shape->Min().y);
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
