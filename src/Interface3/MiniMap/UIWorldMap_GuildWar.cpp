#include "Interface3/MiniMap/UIWorldMap_GuildWar.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIMgr.h"
#include "Interface3/Guild/GuildDataManager.h"
#include "tables/RegionMgr.h"

CUIWorldMap_GuildWar::CUIWorldMap_GuildWar(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("GuildWar_Map_new.ui");
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    for (int index : {int(kHiddenButton), int(kOwnPositionButton), int(kAlliedPositionButton), int(kOwnMark),
                      int(kAlliedMark), int(kPlayerArrow), int(kHiddenImage), int(kOwnerLabel)})
        GetControl(index)->SetVisible(false);
    UpdateChildPositions();
}

const CUIControlImage* CUIWorldMap_GuildWar::GetFlagTemplate(int index) const {
    if (index < kOwnFlag || index > kAlliedFlag) return nullptr;
    return dynamic_cast<const CUIControlImage*>(GetControl(index));
}

const CUIControlButton* CUIWorldMap_GuildWar::GetPositionButton(int guild) const {
    return dynamic_cast<const CUIControlButton*>(GetControl(guild == kAlliedGuild ? kAlliedPositionButton : kOwnPositionButton));
}

const CUIControlImage* CUIWorldMap_GuildWar::GetMarkImage(int guild) const {
    return dynamic_cast<const CUIControlImage*>(GetControl(guild == kAlliedGuild ? kAlliedMark : kOwnMark));
}

void CUIWorldMap_GuildWar::SetGuildPosition(int area, uint32_t id, const Vector3& position) {
    CPlayer* player = g_pPlayerEntity;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (!player || !regions || id == player->key.id) return;
    if (regions->GetOccupationWarAreaIndex(player->position) != area) return;
    int guild = -1;
    if (id != 0 && id == player->GetGuildId()) guild = kOwnGuild;
    else if (g_pGuildDataMgr && g_pGuildDataMgr->IsAllyGuild(id)) guild = kAlliedGuild;
    if (guild < 0) return;
    GuildPosition& at = m_positions[guild];
    if (regions->IsInOccupationWarArea(position)) {
        at.position = position;
        at.shown = true;
    } else {
        at.shown = false;
    }
}

void CUIWorldMap_GuildWar::HideGuildMarks() {
    for (GuildPosition& at : m_positions) at.shown = false;
    m_markShown[0] = m_markShown[1] = false;
}

CUIWorldMap_GuildWar* FindGuildWarMap() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUIWorldMap_GuildWar*>(ui->FindWindowById(CUIWorldMap_GuildWar::kWindowId)) : nullptr;
}
