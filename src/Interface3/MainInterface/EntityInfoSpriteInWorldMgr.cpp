#include "Interface3/MainInterface/EntityInfoSpriteInWorldMgr.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "Actor/CollisionBase.h"
#include "Actor/CollisionGeometry.h"
#include "EntityObject/EntityObject.h"
#include "Text/FontClass.h"

#include <cmath>

namespace {
constexpr int kLabelFont = 7;  // the name font of players, NPCs and ground items
constexpr uint32_t kLabelColour = 0xFFFFE080;  // the NPC name colour
constexpr int kLabelWidth = 240, kLabelHeight = 16;
constexpr float kAboveHead = 20.0f;
}  // namespace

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
    for (const EntityKey& key : m_labelled) {
        const EntityObjectClass* entity = g_pSceneGraph->FindEntity(key);
        if (!entity || entity->GetName().empty()) continue;
        int x = 0, y = 0;
        if (!LabelPoint(*entity, x, y)) continue;
        const gfx::Rect rect{x - kLabelWidth / 2, y - kLabelHeight, x + kLabelWidth / 2, y};
        fonts->DrawText(kLabelFont, rect, 3, kLabelColour, 2, 2, entity->GetName().c_str());
    }
}
