/*
 * Draws feature icons below the mini map and turns a released icon into a window toggle or a call
 * on another window. LoadLayout comes first: it loads the controls, and Show draws nothing while
 * one of them is missing. The mall and event icons take their state from the mini map window,
 * which is looked up by id when needed and not kept. Update only drives the mail alarm, while
 * placing and drawing both happen in Show.
 */
#include "Interface3/MiniMap/UIMiniMapSub.h"

#include "Interface3/Chat/UIPartyMatchingMgr.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MiniMap/UIMiniMap.h"
#include "Interface3/Quest/UIQuestAlarmList.h"
#include "tables/ReservedDef.h"

namespace {

constexpr int kMiniMapSubEventWindow = 246, kMiniMapSubMallWindow = 247;

CUIMiniMap* MiniMapSubMap(CUIMgr* ui) { return ui ? dynamic_cast<CUIMiniMap*>(ui->FindWindowById(CUIMiniMap::kWindowId)) : nullptr; }

}  // namespace

CUIMiniMapSub::CUIMiniMapSub(CUIMgr* manager) : CUIMiniMapBarBase(manager, CO_TALK_TEX) {
    RegisterControlNames();
    LoadLayout(1);
    SetTalkCount(0);
    CreateMailAlarm();
}

void CUIMiniMapSub::Update(float seconds) { UpdateMailAlarm(seconds); }

// The order must match enum Control, because the enum values are used as indexes into these
// controls.
const std::vector<std::string>& CUIMiniMapSub::ControlNameList() const {
    static const std::vector<std::string> names{"CO_CARD_GAME_ICON", "CO_QUEST_ICON", "CO_TALK_ICON",
                                                "CO_PET_ICON",       "CO_EVENT_ICON", "CO_MALL_ICON",
                                                "CO_TALK_TEX",       "CO_MEET_PLACE", "CO_PARTY_MATCHING_ICON",
                                                "CO_ROTATE_ICON"};
    return names;
}

const char* CUIMiniMapSub::LayoutFile(int which) {
    // The second layout exists only with switch 195; switch 188 picks the newer pictures.
    const bool newer = hud::ContentOn(188);
    // Without switch 195 a request for 0 falls through to the row file. For example, 0 with 195 on
    // and 188 off gives "MiniMap_Sub2.ui", and with both off it gives "MiniMap_Sub.ui".
    if (which == 0 && hud::ContentOn(195)) return newer ? "08_MiniMap_Sub2.ui" : "MiniMap_Sub2.ui";
    return newer ? "08_MiniMap_Sub.ui" : "MiniMap_Sub.ui";
}

void CUIMiniMapSub::LoadLayout(int which) {
    // m_layout starts at -1, so the constructor's call with 1 gets past this test. The number is
    // stored before loading, so a failed load is not repeated for the same number.
    if (which == m_layout) return;
    m_layout = which;
    CUIBase::LoadLayout(LayoutFile(which));
    if (!HasAllControls()) {
        SetOpenable(false);
        return;
    }
    SetOpenable(true);
    // The card game button follows the reserved table; without one it stays on.
    CReservedDef* reserved = CReservedDef::GetInstance();
    GetControl(CO_CARD_GAME_ICON)->SetEnabled(!reserved || reserved->GetInt(20, 49) != 0);
    // The stored count is written again after a load, so a change of layout keeps it.
    SetTalkCount(m_talkCount);
    PlaceBelowMiniMap();
}

void CUIMiniMapSub::PlaceBelowMiniMap() {
    const CUIBase* map = m_manager ? m_manager->FindWindowById(CUIMiniMap::kWindowId) : nullptr;
    // The bar's own width is needed here, so a layout must be loaded first. With the map at x 800
    // and 200 wide, a bar 150 wide goes to x 850, and both end at 1000.
    if (map) SetPosition(map->GetX() + map->GetWidth() - GetWidth(), map->GetY() + map->GetHeight());
}

bool CUIMiniMapSub::OnLButtonUp() {
    static const std::vector<int> order{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // This runs before the release test, so with switch 232 on it happens even when no icon was
    // hit.
    if (hud::ContentOn(232)) CheckMallNotice(CO_MALL_ICON);
    const int index = ReleasedControl(order);
    if (index < 0) return false;
    // A refused player's click still counts as taken, so it does not reach the switch.
    if (RefuseRestrictedPlayer()) return true;
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    switch (index) {
    case CO_CARD_GAME_ICON:
        if (CUIMiniMap* map = MiniMapSubMap(ui); map && hud::ContentOn(30) && !IsInTutorialRooms()) map->EnterBaccarat();
        return true;
    case CO_QUEST_ICON:
        if (auto* tracker = ui ? dynamic_cast<KavelUIHelper::CUIQuestAlarmList*>(ui->FindWindowById(kQuestTracker)) : nullptr) {
            tracker->SetSelectedTab(1);
            ui->ToggleWindow(kQuestTracker);
        }
        return true;
    // The mail icon has no action in this bar, and the click is reported as not taken.
    case CO_TALK_ICON:
        return false;
    case CO_PET_ICON:
        if (ui && !m_petLocked) ui->ToggleWindow(kPetWindow);
        return true;
    case CO_EVENT_ICON:
        if (ui && !IsInTutorialRooms())
            if (CUIBase* events = ui->FindWindowById(kMiniMapSubEventWindow)) {
                events->SetOpenable(true);
                ui->ToggleWindow(kMiniMapSubEventWindow);
            }
        return true;
    case CO_MALL_ICON: {
        const CUIMiniMap* map = MiniMapSubMap(ui);
        // Switch 161 opens the mall to everyone; without it the mini map must currently have a
        // mall notice.
        const bool allowed = hud::ContentOn(161) || (map && map->HasMallNotice());
        if (ui && allowed && !IsInTutorialRooms())
            if (CUIBase* mall = ui->FindWindowById(kMiniMapSubMallWindow)) {
                mall->SetOpenable(true);
                ui->ToggleWindow(kMiniMapSubMallWindow);
            }
        return true;
    }
    case CO_MEET_PLACE:
        if (ui && hud::ContentOn(137) && ui->FindWindowById(313) && !ui->IsWindowOpen(313) && !IsInTutorialRooms())
            OpenMeetingPlace();
        return true;
    case CO_PARTY_MATCHING_ICON:
        if (auto* matching = ui ? dynamic_cast<CUIPartyMatchingMgr*>(ui->FindWindowById(CUIPartyMatchingMgr::kWindowId)) : nullptr)
            matching->OnMatchingButton();
        return true;
    case CO_ROTATE_ICON:
        // Any layout other than 1 goes back to 1, so repeated clicks alternate between the two.
        LoadLayout(m_layout == 1 ? 0 : 1);
        return true;
    default:
        // The talk count takes the click without an action.
        return true;
    }
}

void CUIMiniMapSub::Show() {
    if (!HasAllControls()) return;
    // Placing again on each draw keeps the bar attached when the map moves or changes size, or
    // when the bar's width changes.
    PlaceBelowMiniMap();
    for (CUIControlBase* image : m_images) DrawControl(image);
    const bool tutorial = IsInTutorialRooms();
    const CUIMiniMap* map = MiniMapSubMap(m_manager);
    for (int i = 0; i < kControlCount; ++i) {
        switch (i) {
        case CO_CARD_GAME_ICON:
        case CO_MEET_PLACE:
            if (tutorial) DrawDimmed(i);
            else DrawControl(GetControl(i));
            break;
        case CO_QUEST_ICON:
            DrawQuestIcon(i);
            break;
        case CO_TALK_ICON:
            // The mail icon shows only while mails wait, over its pulsing picture.
            if (DrawMailAlarm()) DrawControl(GetControl(i));
            break;
        case CO_EVENT_ICON:
        case CO_MALL_ICON:
            // Without a mini map window there is no notice state to read, so neither the event nor
            // the mall icon is drawn.
            if (!map) break;
            if (tutorial) DrawDimmed(i);
            else if (i == CO_EVENT_ICON ? map->HasEventNotice() : map->HasMallNotice())
                DrawPulsing(i, i == CO_EVENT_ICON ? m_eventAlpha : m_mallAlpha, i == CO_EVENT_ICON ? m_eventDirection : m_mallDirection);
            else DrawControl(GetControl(i));
            break;
        case CO_PARTY_MATCHING_ICON:
            DrawPartyMatchingIcon(i);
            break;
        default:
            DrawControl(GetControl(i));
        }
    }
}
