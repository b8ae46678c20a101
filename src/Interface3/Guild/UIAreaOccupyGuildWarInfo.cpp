/*
 * Shows the war area's name and up to three guilds with their points, and closes itself once the
 * player is outside the war area. Points arrive through the model as guild ids. A name that isn't
 * known locally is requested, and the row reads as unknown until the guild's description arrives
 * and OnGuildInfo fills it in.
 */
#include "Interface3/Guild/UIAreaOccupyGuildWarInfo.h"

#include "Network/AreaOccupationMessages.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Text/FontClass.h"
#include "Interface3/MainInterface/EventWindowKit.h"

CUIAreaOccupyGuildWarInfo::CUIAreaOccupyGuildWarInfo(CUIMgr* manager, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
    LoadLayoutKeepingRect("GuildWar_info.ui");
    if (GetControlCount() != kControlCount) SetOpenable(false);
}

bool CUIAreaOccupyGuildWarInfo::OnLButtonDown() { return hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY); }

bool CUIAreaOccupyGuildWarInfo::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) SetRect(x, y, GetWidth(), GetHeight());
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return IsMouseInRect();
}

void CUIAreaOccupyGuildWarInfo::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    UpdateChildPositions();
}

void CUIAreaOccupyGuildWarInfo::Update(float) {
    // With no player entity the place can't be judged, so the window stays open.
    if (!g_pPlayerEntity || areawar::PlayerInWarArea()) return;
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
}

void CUIAreaOccupyGuildWarInfo::Activate() {
    CUIBase::Activate();
    areawar::RequestCurrentPoints();
}

void CUIAreaOccupyGuildWarInfo::SetAreaName(int area) { eventui::SetControlText(*this, kAreaName, areawar::AreaName(area)); }

void CUIAreaOccupyGuildWarInfo::ResetGuildRows() {
    for (int row = 0; row < 3; ++row) {
        eventui::SetControlText(*this, kFirstName + row, kUnknown);
        eventui::SetControlText(*this, kFirstPoints + row, "");
    }
}

void CUIAreaOccupyGuildWarInfo::ShowGuildPoints(const areawar::GuildPoints& record) {
    // Rows beyond the record's used entries keep this reset state: a record with one guild leaves
    // the second and third rows unknown and without points.
    ResetGuildRows();
    for (int k = 0; k < record.Used(); ++k) {
        const auto& entry = record.entries[size_t(k)];
        // Remembered by row so that a name arriving later can be matched to its place.
        m_guilds[size_t(k)] = entry.guildId;
        std::string name;
        GetGuildName(entry.guildId, name);
        eventui::SetControlText(*this, kFirstName + k, name);
        std::string points;
        FontClass::FormatNumber(points, entry.points);
        eventui::SetControlText(*this, kFirstPoints + k, points);
    }
}

// The output starts as the unknown text, so the caller has something to show on every path. Guild
// id 0 stands for no guild and sends no request.
void CUIAreaOccupyGuildWarInfo::GetGuildName(uint32_t guildId, std::string& out) {
    out = kUnknown;
    if (guildId == 0) return;
    const GuildRecord* record = g_pGuildDataMgr ? g_pGuildDataMgr->FindGuild(int32_t(guildId)) : nullptr;
    if (record && !record->name.empty()) {
        out = record->name;
        return;
    }
    // Reached when the guild isn't in the local data or has an empty name there. The answer comes
    // later, through OnModelChanged.
    areawar::RequestGuildInfo(guildId);
}

void CUIAreaOccupyGuildWarInfo::OnGuildInfo(const GuildRecord* record) {
    if (!record) return;
    for (int row = 0; row < 3; ++row) {
        // Skips rows that hold another guild or whose name control is missing. The first match is
        // filled and the search ends.
        if (m_guilds[size_t(row)] != uint32_t(record->guildId) || !GetControl(kFirstName + row)) continue;
        eventui::SetControlText(*this, kFirstName + row, record->name);
        return;
    }
}

// Shared by the entrance and spawn point windows. The area name is set only once the request was
// accepted for sending, so a failed request returns false and leaves the shown name alone.
bool areawar::SendEnter(CUIMgr* ui, int area) {
    if (!RequestEnter(area)) return false;
    if (auto* info = FindAreaWindow<CUIAreaOccupyGuildWarInfo>(ui)) info->SetAreaName(area);
    return true;
}

void CUIAreaOccupyGuildWarInfo::OnModelChanged(int change) {
    if (change == areawar::kGuildPoints) ShowGuildPoints(GetAreaWarBoard().guildPoints);
    // The notice carries a guild id and not the record, so the record is looked up here.
    // OnGuildInfo ignores a null result.
    if (change == guild::kGuildDescribed && g_pGuildDataMgr)
        OnGuildInfo(g_pGuildDataMgr->FindGuild(screens::KeptValue(kWindowId, guild::kGuildDescribed)));
}
