#include "Interface3/MiniMap/UIWorldMap_GuildWar.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIMgr.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Guild/GuildDataManager.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarScore.h"
#include "Interface3/MiniMap/KavelMapManager.h"
#include "tables/RegionMgr.h"

namespace {

Vector3 PlayerPosition() {
    return g_pPlayerEntity ? Vector3(g_pPlayerEntity->GetX(), g_pPlayerEntity->GetY(), g_pPlayerEntity->GetZ())
                           : Vector3();
}

int OwnGuild() { return g_pPlayerEntity ? int(g_pPlayerEntity->GetGuildId()) : 0; }

bool IsAllied(int guild) { return g_pGuildDataMgr && g_pGuildDataMgr->IsAllyGuild(uint32_t(guild)); }

}  // namespace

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
    m_flagValues.clear();
}

CUIWorldMap_GuildWar::~CUIWorldMap_GuildWar() {
    ClearFlags();
    m_flagValues.clear();
}

void CUIWorldMap_GuildWar::ClearFlags() { m_flags.clear(); }

void CUIWorldMap_GuildWar::RebuildFlags() {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    const Vector3 p = PlayerPosition();
    if (!regions || !g_pPlayerEntity || !regions->IsInOccupationWarArea(p)) {
        m_cachedTileX = m_cachedTileY = m_cachedArea = 0;
        ClearFlags();
        return;
    }
    int tx = 0, ty = 0;
    CRegionMgr::WorldToTile(p.x, p.z, tx, ty);
    const int area = regions->GetOccupationWarAreaIndex(p);
    if (tx == m_cachedTileX && ty == m_cachedTileY && area == m_cachedArea) return;
    ClearFlags();
    if (CStatueInfoManager* statues = CStatueInfoManager::GetInstance())
        for (const StatueInfo& statue : statues->GetStatueList(area)) {
            FlagEntry flag;
            flag.statue = statue;
            m_flags.push_back(std::move(flag));
        }
    m_cachedTileX = tx;
    m_cachedTileY = ty;
    m_cachedArea = area;
}

bool CUIWorldMap_GuildWar::GetFlagValue(int flagId, int& value) const {
    auto at = m_flagValues.find(flagId);
    if (at == m_flagValues.end()) return false;
    value = at->second;
    return true;
}

std::unique_ptr<CUIControlImage> CUIWorldMap_GuildWar::MakeFlagMark(int oldOwner, int newOwner,
                                                                    std::unique_ptr<CUIControlImage> mark) {
    if (oldOwner == newOwner && mark) return mark;
    mark.reset();
    const int own = OwnGuild();
    int index = kOtherFlag;
    if (own > 0 && newOwner == own) index = kOwnFlag;
    else if (IsAllied(newOwner)) index = newOwner <= 0 ? kNoOwnerFlag : kAlliedFlag;
    else if (newOwner <= 0) index = kNoOwnerFlag;
    const CUIControlImage* templ = GetFlagTemplate(index);
    if (!templ) return nullptr;
    auto made = std::make_unique<CUIControlImage>(*templ);
    made->SetVisible(true);
    return made;
}

void CUIWorldMap_GuildWar::ApplyOwner(FlagEntry& flag, int value, int owner) {
    flag.mark = MakeFlagMark(flag.owner, owner, std::move(flag.mark));
    flag.owner = owner;
    const int flagId = int(flag.statue.id);
    if (owner != 0 && owner == OwnGuild()) {
        flag.value = value;
        m_flagValues[flagId] = value;  // kept until the window goes
    }
    if (CUIAreaOccupyGuildWarScore* score = FindWarScoreWindow())
        score->ShowStatueButton(score->SlotOfStatue(uint32_t(flagId)), owner != 0 && owner == OwnGuild());
}

void CUIWorldMap_GuildWar::SetFlagOwner(int flagId, int value, int owner) {
    for (FlagEntry& flag : m_flags)
        if (int(flag.statue.id) == flagId) ApplyOwner(flag, value, owner);
    if (CUIAreaOccupyGuildWarScore* score = FindWarScoreWindow()) score->CountVisibleStatueButtons();
}

void CUIWorldMap_GuildWar::SetFlagOwners(int result, int count, const int (*entries)[3]) {
    if (result != 0) {
        ShowErrorCode(result);
        return;
    }
    RebuildFlags();
    const int n = count < 0 ? 0 : count > 3 ? 3 : count;
    for (FlagEntry& flag : m_flags)
        for (int i = 0; i < n; ++i)
            if (entries[i][0] == int(flag.statue.id)) ApplyOwner(flag, entries[i][1], entries[i][2]);
}

void CUIWorldMap_GuildWar::ShowErrorCode(int) {
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage("Undifined ErrorCode..", 12);
}

bool CUIWorldMap_GuildWar::UpdateMapRect() {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    KavelMiniMap::KavelMapManager* maps = KavelMiniMap::KavelMapManager::GetInstance();
    const CUIControlBase* box = GetControl(kMapBox);
    if (!regions || !maps || !box || box->GetWidth() <= 0 || box->GetHeight() <= 0) return m_cachedRoomId >= 0;
    const Vector3 p = PlayerPosition();
    const int room = regions->GetRoomId(p.x, p.z);
    if (room == m_cachedRoomId) return true;
    const KavelMiniMap::RoomPictureRecord* record = maps->FindRoomPicture(room);
    if (!record) return m_cachedRoomId >= 0;
    m_roomLeft = record->left;
    m_roomTop = record->top;
    m_unitsPerPixelX = (record->right - record->left) / float(box->GetWidth());
    m_unitsPerPixelZ = (record->bottom - record->top) / float(box->GetHeight());
    m_cachedRoomId = room;
    return true;
}

void CUIWorldMap_GuildWar::PlaceFlags() {
    const CUIControlBase* box = GetControl(kMapBox);
    if (!box || m_unitsPerPixelX == 0.0f || m_unitsPerPixelZ == 0.0f) return;
    for (FlagEntry& flag : m_flags) {
        if (!flag.mark) continue;
        const int x = int((flag.statue.position.x - m_roomLeft) / m_unitsPerPixelX + float(box->GetX()) -
                          float(flag.mark->GetWidth() / 2));
        const int y = int((flag.statue.position.z - m_roomTop) / m_unitsPerPixelZ + float(box->GetY()) -
                          float(flag.mark->GetHeight() / 2));
        flag.mark->SetPosition(x, y);
        flag.mark->SetVisible(true);
    }
}

void CUIWorldMap_GuildWar::Update(float) {
    if (g_pNuvorDevice && g_pNuvorDevice->IsDeviceLost()) return;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (g_pPlayerEntity && regions && regions->IsInOccupationWarArea(PlayerPosition())) {
        UpdateMapRect();
        RebuildFlags();
        PlaceFlags();
        return;
    }
    HideGuildMarks();
    if (m_manager) m_manager->CloseWindowLater(kWindowId);
}

void CUIWorldMap_GuildWar::Show() {
    if (g_pNuvorDevice && g_pNuvorDevice->IsDeviceLost()) return;
    for (CUIControlBase* image : m_images)
        if (image) DrawControl(image);
    for (int i = 0; i < int(GetControlCount()); ++i)
        if (i < kOwnFlag || i > kHiddenButton)
            if (CUIControlBase* control = GetControl(i)) DrawControl(control);
    for (const FlagEntry& flag : m_flags)
        if (flag.mark) DrawControl(flag.mark.get());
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
