/*
 * Shows the large icon of a skill cast at the player in the middle of the screen, one after
 * another, with a camera shake for each. OnModelChanged passes the cast to FeedSkillOnTargets,
 * which filters it, queues it through AddSkill and opens the window. Update takes the next entry
 * when nothing is running, and Show fades it in and out. The m_busy flag joins the two: Update
 * sets it and Show clears it when the fade ends.
 */
#include "Interface3/MainInterface/SkillIcon_Direct.h"

#include "Network/EntityStateMessages.h"
#include "Camera/HCamera.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "app/state/ContentsManager.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "platform/gfx/RenderDevice.h"
#include "Skill/SkillData.h"
#include "tables/RegionMgr.h"

bool CSkillIcon_Direct::IsEligibleCaster(uint32_t casterType) {
    if (!g_pGameDocFrame || !g_pGameDocFrame->GetIndunLogic() || !g_pPlayerEntity) return false;
    if (!CRegionMgr::IsOnTile65(g_pPlayerEntity->position.x, g_pPlayerEntity->position.z)) return false;
    // The upper 16 bits of the type must be 4: 0x00040123 passes this test, 0x00050123 does not.
    if (int16_t(casterType >> 16) != 4) return false;
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const auto* monster = dynamic_cast<const CMonsterScript*>(scripts ? scripts->FindScript(casterType) : nullptr);
    return monster && monster->Grade == 0;
}

// True means the player was among the targets and the window was opened, even if AddSkill turned
// the skill away. The search stops at the first match, so a player listed twice is queued once.
bool CSkillIcon_Direct::FeedSkillOnTargets(CUIMgr* manager, const NuvorID2& caster, int32_t skillId,
                                           const NuvorID2* targets, int count) {
    CContentsManager* contents = CContentsManager::GetInstance();
    if (!contents || !contents->IsContentEnabled(235) || !g_pPlayerEntity || !targets) return false;
    CUIMgr* ui = manager ? manager : CUIMgr::GetInstance();
    auto* icons = ui ? dynamic_cast<CSkillIcon_Direct*>(ui->FindWindowById(kWindowId)) : nullptr;
    if (!icons || !IsEligibleCaster(caster.type)) return false;
    const uint32_t self = g_pPlayerEntity->GetId();
    for (int i = 0; i < count; ++i)
        if (targets[i].id == self) {
            icons->AddSkill(int32_t(caster.id), int32_t(self), skillId);
            ui->OpenWindow(kWindowId, 0);
            return true;
        }
    return false;
}

void CSkillIcon_Direct::AddSkill(int32_t casterId, int32_t targetId, int32_t skillId) {
    if (casterId <= 0 || targetId <= 0 || skillId <= 0) return;
    // The table lookup takes a 16-bit id. Without this test 0x10005 would be cut to 5 and judged
    // by another skill's type; larger ids are queued without the type check.
    if (skillId <= 0xFFFF)
        if (const SkillData* data = FindSkillData(uint16_t(skillId)); data && data->Type == 3) return;
    m_queue.push_back({casterId, targetId, skillId});
}

void CSkillIcon_Direct::Update(float) {
    if (m_busy) return;
    m_currentSkill = 0;
    if (m_queue.empty()) {
        if (m_manager) m_manager->CloseWindowLater(kWindowId);
        return;
    }
    auto next = m_queue.begin();
    while (next != m_queue.end() && next->skillId == 0) ++next;
    if (next == m_queue.end()) return;
    m_currentSkill = next->skillId;
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    m_texture = textures ? textures->GetSkillLargeIconTexture(m_currentSkill) : nullptr;
    // An entry without a large icon is dropped after its one shake, so the camera does not shake
    // every frame while the queue waits on it.
    if (m_texture) {
        m_busy = true;
        m_fadingIn = true;
    }
    m_queue.erase(next);
    if (HCamera* camera = HCamera::GetInstance()) camera->StartShake();
}

// Moves one step per call and not by elapsed time, so the fade's length depends on the frame rate.
// Passing 255 turns the fade around; dropping below 0 resets the scale and frees Update for the
// next entry. While fading out the scale grows 1.2, 1.4, 1.6.
void CSkillIcon_Direct::Show() {
    if (!m_busy) return;
    if (m_fadingIn) {
        m_alpha += kAlphaStep;
        if (m_alpha > 255) {
            m_alpha = 255;
            m_fadingIn = false;
            m_fadingOut = true;
        }
        Draw(false);
    } else if (m_fadingOut) {
        m_alpha -= kAlphaStep;
        if (m_alpha < 0) {
            m_alpha = 0;
            m_scale = 1.0f;
            m_fadingIn = m_fadingOut = false;
            m_busy = false;
        } else {
            m_scale += 0.2f;
        }
        Draw(true);
    }
}

void CSkillIcon_Direct::Draw(bool grown) {
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (!m_texture || !render) return;
    m_drawX = GetScreenWidth() / 2 - kIconHalf;
    m_drawY = GetScreenHeight() / 2 - kIconHalf;
    const gfx::Rect whole{0, 0, int32_t(m_texture->Width()), int32_t(m_texture->Height())};
    // Puts the alpha in the top byte over white, so 128 gives 0x80FFFFFF. Show holds m_alpha
    // within 0 to 255 before drawing; a larger value would spill out of that byte.
    const uint32_t colour = (uint32_t(m_alpha) << 24) | 0x00FFFFFFu;
    render->DrawTextureRectColor(m_texture, whole, float(m_drawX), float(m_drawY), 2, colour, 0.0f,
                                 grown ? m_scale : 1.0f);
}

void CSkillIcon_Direct::OnModelChanged(int change) {
    if (change != entitystate::kSkillOnTargets) return;
    const EntityStateBoard& board = GetEntityStateBoard();
    FeedSkillOnTargets(m_manager, board.caster, board.skill, board.targets.data(), int(board.targets.size()));
}
