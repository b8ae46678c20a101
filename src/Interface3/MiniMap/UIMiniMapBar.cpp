/*
 * Shared behaviour of the button bar under the mini map, on which a concrete form builds by
 * supplying its list of control names. That list fixes both the index of a name and the number of
 * controls the layout must have, and the handlers that reach controls by index first compare the
 * counts. Clicks come in through the release scan, and the meeting place then passes a cooldown
 * and a chain of refusals before its window toggles. Drawing helpers advance pulse values kept
 * between calls, so the blinking speed follows the number of drawings, not elapsed time.
 */
#include "Interface3/MiniMap/UIMiniMapBar.h"
#include "tables/TextIds.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/UIMailAlramList.h"
#include "Interface3/Chat/UIPartyMatchingMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Text/FontClass.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/StateMachine.h"
#include "Interface/UIControlButton.h"
#include "Interface3/MainInterface/UIMeetPlace.h"
#include "Interface3/Inventory/UIMallItemInvenExt.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/Clock.h"
#include "tables/RegionMgr.h"

// Both ends clamp before turning, so the alpha stays within 0 to 255. From 0 it climbs 10, 20, up
// to 250, then 260 is cut to 255 and the next step gives 245; on the way down 5 becomes -5 and is
// cut to 0.
void StepPulse(int& alpha, int& direction) {
    alpha += direction;
    if (alpha >= 255) alpha = 255, direction = -10;
    if (alpha <= 0) alpha = 0, direction = 10;
}

CUIMiniMapBarBase::CUIMiniMapBarBase(CUIMgr* manager, int talkTextControl)
    : CUIBase(kWindowId), m_manager(manager), m_talkTextControl(talkTextControl) {}

// Defined here, where the mail alarm's type is complete; the header only forward declares it, and
// the unique_ptr needs the full type to delete it.
CUIMiniMapBarBase::~CUIMiniMapBarBase() = default;

// Needs the layout's controls to exist already. Calling it again replaces the alarm, and clearing
// the asked flag makes the next update send a new request.
void CUIMiniMapBarBase::CreateMailAlarm() {
    CUIControlBase* button = GetControl(kMailButton);
    if (!button) return;
    m_mailAlarm = std::make_unique<CUIMailAlramList>(button);
    if (auto* picture = dynamic_cast<CUIControlImage*>(button->GetChild(0))) {
        gfx::Texture* texture = InterfaceImageTexture(picture->GetImageId());
        m_mailAlarm->SetIconEntry(0, texture);
        m_mailAlarm->SetIconEntry(1, texture);
    }
    m_mailAlarmAsked = false;
}

void CUIMiniMapBarBase::UpdateMailAlarm(float seconds) {
    if (!m_mailAlarm) return;
    // The bar is built before the login: the first frame of the game asks for the waiting mails.
    if (!m_mailAlarmAsked) {
        m_mailAlarmAsked = true;
        KavelUIHelper::RequestMailAlarm();
    }
    m_mailAlarm->Poll(seconds);
}

// False means nothing was drawn here, so the caller still has the ordinary button to draw.
bool CUIMiniMapBarBase::DrawMailAlarm() {
    CUIControlBase* button = GetControl(kMailButton);
    return m_mailAlarm && button && m_mailAlarm->DrawBlinkingIcon(button);
}

void CUIMiniMapBarBase::SetTalkCount(int count) {
    // Stored before the control checks, so the count is kept even when the text box can't show it
    // yet. A negative count becomes 0, and 0 shows as empty text.
    m_talkCount = count < 0 ? 0 : count;
    auto* text = dynamic_cast<CUIControlTextBox*>(GetControl(m_talkTextControl));
    if (!text || !HasAllControls()) return;
    std::string shown;
    if (m_talkCount != 0) FontClass::FormatNumber(shown, m_talkCount);
    text->SetText(shown);
}

bool CUIMiniMapBarBase::IsInTutorialRooms() {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    return g_pPlayerEntity && regions && regions->GetRoom191To194Group(g_pPlayerEntity->position) != 0;
}

void CUIMiniMapBarBase::RegisterControlNames() {
    m_controlNames.clear();
    const std::vector<std::string>& names = ControlNameList();
    for (size_t i = 0; i < names.size(); ++i) m_controlNames[names[i]] = int(i);
}

int CUIMiniMapBarBase::GetControlIndexByName(std::string name) {
    const auto it = m_controlNames.find(name);
    return it == m_controlNames.end() ? -1 : it->second;
}

bool CUIMiniMapBarBase::OnLButtonDown() {
    for (CUIControlBase* control : m_controls)
        if (control->OnLButtonDown()) return true;
    return false;
}

bool CUIMiniMapBarBase::OnMouseMove() {
    // The move goes to every control without stopping at a taker, unlike the press above, so a
    // control the cursor has just left hears of it too.
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return IsMouseInRect();
}

// Gaps between the buttons don't count as a hit, although they lie inside the window's rectangle.
bool CUIMiniMapBarBase::HitTest() {
    if (!HasAllControls()) return false;
    for (CUIControlBase* control : m_controls)
        if (control->IsVisible() && control->IsMouseOver()) return true;
    return false;
}

void CUIMiniMapBarBase::SetPosition(int x, int y) { MoveAndPlace(x, y); }

// The order of the list is the priority: controls after the first taker don't receive the release.
// Its indexes must lie within the name list, since the loop uses each control without a null test.
int CUIMiniMapBarBase::ReleasedControl(const std::vector<int>& order) const {
    if (!HasAllControls()) return -1;
    for (int index : order)
        if (GetControl(index)->OnLButtonUp()) return index;
    return -1;
}

bool CUIMiniMapBarBase::RefuseRestrictedPlayer() {
    if (!g_pPlayerEntity || !g_pPlayerEntity->IsActionRestricted()) return false;
    hud::ChatLine(hud::GameText(texts::kCannotDoThatNow), 12);
    return true;
}

void CUIMiniMapBarBase::DrawQuestIcon(int index) {
    if (m_questSteady) {
        DrawControl(GetControl(index));
        return;
    }
    DrawPulsing(index, m_questAlpha, m_questDirection);
}

void CUIMiniMapBarBase::DrawDimmed(int index) {
    DrawButtonPictureAtAlpha(GetControl(index), 100);
    DrawIconToolTip(index);
}

// The caller passes its own alpha and direction, which lets several icons pulse independently.
void CUIMiniMapBarBase::DrawPulsing(int index, int& alpha, int& direction) {
    StepPulse(alpha, direction);
    DrawButtonPictureAtAlpha(GetControl(index), alpha);
}

namespace {

constexpr int kBarMeetingWindow = 313, kBarMallWindow = 247, kBarMatchingWindow = 315, kMatchingContent = 133;

bool PlayerStateIsOneOf(uint32_t state, std::initializer_list<uint32_t> list) {
    for (uint32_t s : list)
        if (state == s) return true;
    return false;
}

}  // namespace

// The first refusal ends the chain, so at most one reason is shown and the order decides which.
// Without a region manager the two place checks are skipped.
bool CUIMiniMapBarBase::CanOpenMeetingPlace() {
    if (!g_pPlayerEntity || !g_pPlayerEntity->GetItemSlotManager()) return false;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (regions && regions->IsInRoom124(g_pPlayerEntity->position)) {
        hud::ChatLine(hud::GameText(70381), 12);
        return false;
    }
    if (NuvorItemSlotManager::IsTradeWindowOpen()) {
        hud::ChatLine(hud::GameText(2314), 12);
        return false;
    }
    const uint32_t state = g_pPlayerEntity->GetState();
    if (state == 0xD0001 || state == 0xD0002) {
        hud::ChatLine(hud::GameText(1400019), 12);
        return false;
    }
    if (const int reason = g_pPlayerEntity->GetItemSlotManager()->GetItemLockReason(); reason != 0) {
        NuvorItemManager::ShowError(reason);
        return false;
    }
    if (regions && regions->IsInOccupationWarArea(g_pPlayerEntity->position) && g_pPlayerEntity->occupationWarPhase == 3) {
        hud::ChatLine(hud::GameText(1900097), 12);
        return false;
    }
    if ((state >> 16) != 8 && PlayerStateIsOneOf(state, {0x20001, 0x20004, 0x50003, 0x50005, 0xA0001, 0xE0003, 0xE0004, 0xE0007})) {
        hud::ChatLine(hud::GameText(70380), 12);
        return false;
    }
    // These two affects refuse without a chat line, unlike the checks around them.
    if (g_pPlayerEntity->skillSlots.IsAffected(1070) || g_pPlayerEntity->skillSlots.IsAffected(1089)) return false;
    if (state == 0xE0001) {
        hud::ChatLine(hud::GameText(105), 6);
        return false;
    }
    if (CClientPvPSystem* pvp = g_pPlayerEntity->GetPvP(); pvp && pvp->GetState() == 3) {
        hud::ChatLine(hud::GameText(70382), 6);
        return false;
    }
    return true;
}

// Part seconds are dropped before rounding up: 61000 ms gives 2 minutes, while 60500 ms counts as
// 60 seconds and gives 1.
int CUIMiniMapBarBase::MeetingWaitMinutes(int remainingMs) {
    const int seconds = remainingMs / 1000;
    return seconds % 60 != 0 ? remainingMs / 60000 + 1 : remainingMs / 60000;
}

void CUIMiniMapBarBase::OpenMeetingPlace() {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    auto* meeting = ui ? dynamic_cast<CUIMeetPlace*>(ui->FindWindowById(kBarMeetingWindow)) : nullptr;
    if (!meeting) return;
    const uint32_t now = plat::TickCount();
    // The wait applies only once the window reports a move. The unsigned difference stays right
    // when the tick counter wraps. With the default 300000 ms and a use 100 seconds ago, 200000 ms
    // remain and the line says 4 minutes.
    if (meeting->HasMoved() && int(now - meeting->GetLastUseMs()) < m_meetingCooldownMs) {
        const int remaining = m_meetingCooldownMs - int(now - meeting->GetLastUseMs());
        char line[64];
        std::snprintf(line, sizeof line, "%d%s", MeetingWaitMinutes(remaining), hud::GameText(texts::kMinutesBeforeMeetingPlace));
        hud::ChatLine(line, 12);
        return;
    }
    if (CanOpenMeetingPlace()) ui->ToggleWindow(kBarMeetingWindow);
}

void CUIMiniMapBarBase::CheckMallNotice(int mallIndex) {
    CUIControlBase* mall = GetControl(mallIndex);
    // An enabled button needs no explanation, so only a disabled one under the cursor goes on to
    // the window's page delay.
    if (!mall || mall->IsEnabled() || !hud::ContentOn(161)) return;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    if (!mall->HitTest(cx, cy)) return;
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    auto* window = ui ? dynamic_cast<CUIMallItemInvenExt*>(ui->FindWindowById(kBarMallWindow)) : nullptr;
    if (window && window->pageDelay == 10) hud::ChatLine(hud::GameText(1902016), 12);
}

void CUIMiniMapBarBase::DrawPartyMatchingIcon(int index) {
    if (!hud::ContentOn(kMatchingContent)) {
        DrawControl(GetControl(index));
        return;
    }
    // With the content on but its window absent, the icon isn't drawn at all.
    if (!m_manager || !m_manager->FindWindowById(kBarMatchingWindow)) return;
    if (CUIPartyMatchingSystem::GetMatchingRefusal() != 0) DrawDimmed(index);
    else DrawControl(GetControl(index));
}

void CUIMiniMapBarBase::DrawIconToolTip(int index) {
    auto* button = dynamic_cast<CUIControlButton*>(GetControl(index));
    if (button && button->GetChildCount() >= 2 && button->IsMouseOver() && !button->GetTooltip().empty() &&
        button->IsTooltipOn())
        button->ShowTooltipAtCursor();
}
