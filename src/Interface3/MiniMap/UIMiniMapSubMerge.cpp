#include "Interface3/MiniMap/UIMiniMapSubMerge.h"

#include "EntityObject/PvPBattlefieldState.h"
#include "Interface3/Chat/UIPartyMatchingMgr.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MiniMap/UIMiniMap.h"
#include "Interface3/NpcService/UIReuseItemSystem.h"
#include "Interface3/Quest/UIQuestAlarmList.h"

namespace {

constexpr int kMergedBarRecycleWindow = 477, kMergedBarRecycleResultWindow = 478;

}  // namespace

CUIMiniMapSubMerge::CUIMiniMapSubMerge(CUIMgr* manager) : CUIMiniMapBarBase(manager, CO_TALK_TEX) {
    RegisterControlNames();
    LoadLayout("minimap_sub_btn.ui");
    if (!HasAllControls()) {
        SetOpenable(false);
        return;
    }
    SetTalkCount(0);
    PlaceBelowMiniMap();
}

const std::vector<std::string>& CUIMiniMapSubMerge::ControlNameList() const {
    static const std::vector<std::string> names{
        "CO_PARTYMATCHING", "CO_QUEST",    "CO_TALK",     "CO_PET",      "CO_EVENT",    "CO_MALL",
        "CO_EXCHANGE",      "CO_MEETPLACE", "CO_CARDGAME", "CO_PCEVENT",  "CO_BATTLEINFO", "CO_SHOP",
        "CO_ACHIEVE",       "CO_ROTATE",   "CO_TALK_TEX", "CO_MOVEIN",   "CO_MOVEOUT",  "CO_RESTRICT",
        "CO_REUSEITEM",     "CO_ARENA",    "CO_ATTENDANCE_ICON", "CO_LUCKEY", "CO_PCBANG"};
    return names;
}

std::vector<int> CUIMiniMapSubMerge::ButtonList() {
    std::vector<int> list{CO_PARTYMATCHING, CO_MEETPLACE, CO_QUEST, CO_TALK, CO_PET, CO_ACHIEVE, CO_MALL, CO_RESTRICT,
                          CO_REUSEITEM};
    if (hud::ContentOn(237)) list.push_back(CO_PCBANG);
    for (int i : {CO_ROTATE, CO_TALK_TEX, CO_MOVEIN, CO_MOVEOUT, CO_ARENA, CO_ATTENDANCE_ICON, CO_LUCKEY}) list.push_back(i);
    return list;
}

void CUIMiniMapSubMerge::PlaceBelowMiniMap() {
    const CUIBase* map = m_manager ? m_manager->FindWindowById(CUIMiniMap::kWindowId) : nullptr;
    if (map) SetPosition(map->GetX() + map->GetWidth() - 32, map->GetY() + map->GetHeight());
    m_sliding = false;
}

void CUIMiniMapSubMerge::ShowControl(int index, bool on) {
    if (CUIControlBase* control = GetControl(index)) {
        control->SetEnabled(on);
        control->SetVisible(on);
    }
}

void CUIMiniMapSubMerge::SetPosition(int a, int b) {
    MoveAndPlace(a, b);
    if (!HasAllControls()) return;
    for (int i = 0; i < kControlCount; ++i) ShowControl(i, false);
    const std::vector<int> list = ButtonList();
    const int n = int(list.size());
    const int perRow = n >= 12 ? n - 8 : 3;
    int e = perRow, k = 0;
    bool secondRow = false;
    int mailX = 0, mailY = 0;
    for (int j = 0; j < n; ++j) {
        const int i = list[size_t(j)];
        CUIControlBase* button = GetControl(i);
        const int w = button->GetWidth(), h = button->GetHeight();
        int x = a, y = b;
        if (i == CO_ROTATE) {
            const CUIControlBase* first = GetControl(list[0]);
            x = first->GetX() - w;
            y = first->GetY() - 5;
        } else if (i == CO_MOVEIN || i == CO_MOVEOUT) {
            x = a + 3;
            y = b;
        } else if (i == CO_TALK_TEX) {
            x = mailX + 13;
            y = mailY + 30;
        } else if (m_horizontal) {
            x = a - e * w;
            y = secondRow ? b + h + 36 : b + 30;
            --e;
            if (j == 0) m_firstX = x;
            if (j == perRow) {
                e = perRow;
                secondRow = true;
            }
        } else {
            x = a;
            m_firstX = a;
            y = b + 30 + (h + 6) * k;
            ++k;
        }
        button->SetRect(x, y, w, h);
        if (i == CO_TALK) mailX = x, mailY = y;
        ShowControl(i, i != CO_MOVEIN);
    }
}

void CUIMiniMapSubMerge::Update(float seconds) { m_frameSeconds = seconds; }

void CUIMiniMapSubMerge::Slide() {
    const std::vector<int> list = ButtonList();
    const int screenWidth = GetScreenWidth();
    const int step = int(float(screenWidth - m_firstX) * m_frameSeconds * 2.0f);
    for (int i : list) {
        if (i == CO_MOVEIN || i == CO_MOVEOUT) continue;
        CUIControlBase* control = GetControl(i);
        const int x = control->GetX() + (m_slidingOut ? step : -step);
        control->SetRect(x, control->GetY(), control->GetWidth(), control->GetHeight());
        if (m_slidingOut && x >= screenWidth) ShowControl(i, false);
        if (!m_slidingOut && x <= screenWidth) ShowControl(i, true);
    }
    const int firstX = GetControl(list[0])->GetX();
    if (m_slidingOut && firstX >= screenWidth) m_sliding = false;
    if (!m_slidingOut && m_firstX >= firstX) PlaceBelowMiniMap();
}

bool CUIMiniMapSubMerge::OnLButtonUp() {
    const int index = ReleasedControl(ButtonList());
    if (index < 0) return false;
    if (RefuseRestrictedPlayer()) return true;
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    switch (index) {
    case CO_PARTYMATCHING:
        if (hud::ContentOn(133) && PvPBattlefieldState::IsInBattlefield()) {
            hud::ChatLine(hud::GameText(1931042), 6);
            return false;
        }
        if (auto* matching = ui ? dynamic_cast<CUIPartyMatchingMgr*>(ui->FindWindowById(CUIPartyMatchingMgr::kWindowId)) : nullptr)
            matching->OnMatchingButton();
        return true;
    case CO_QUEST:
        if (auto* tracker = ui ? dynamic_cast<KavelUIHelper::CUIQuestAlarmList*>(ui->FindWindowById(kQuestTracker)) : nullptr) {
            // A tracker open on another tab goes back to the accepted quests rather than closing.
            const bool otherTab = ui->IsWindowOpen(kQuestTracker) && tracker->GetSelectedTab() != 1;
            tracker->SetSelectedTab(1);
            if (otherTab) tracker->RefreshList();
            else ui->ToggleWindow(kQuestTracker);
        }
        return true;
    case CO_ACHIEVE:
        if (ui) ui->ToggleWindow(kAchievements);
        return true;
    case CO_ROTATE:
        m_horizontal = !m_horizontal;
        PlaceBelowMiniMap();
        return true;
    case CO_MOVEIN:
        m_sliding = true;
        m_slidingOut = false;
        ShowControl(CO_MOVEIN, false);
        ShowControl(CO_MOVEOUT, true);
        ShowControl(CO_ROTATE, true);
        return true;
    case CO_MOVEOUT:
        m_sliding = true;
        m_slidingOut = true;
        ShowControl(CO_MOVEIN, true);
        ShowControl(CO_MOVEOUT, false);
        ShowControl(CO_ROTATE, false);
        return true;
    case CO_REUSEITEM:
        if (ui && !ui->IsWindowOpen(kMergedBarRecycleResultWindow))
            if (auto* recycle = dynamic_cast<CUIReuseItemSystem*>(ui->FindWindowById(kMergedBarRecycleWindow));
                recycle && recycle->IsIdle())
                ui->ToggleWindow(kMergedBarRecycleWindow);
        return true;
    default:
        // The pet icon stays locked; the talk count and the PC-room icon take the click without an action.
        return true;
    }
}

void CUIMiniMapSubMerge::Show() {
    if (!HasAllControls()) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    if (m_sliding) Slide();
    const bool tutorial = IsInTutorialRooms();
    const CUIMiniMap* map = m_manager ? dynamic_cast<CUIMiniMap*>(m_manager->FindWindowById(CUIMiniMap::kWindowId)) : nullptr;
    for (int i : ButtonList()) {
        if (i == CO_QUEST) {
            DrawQuestIcon(i);
        } else if (i == CO_MEETPLACE && tutorial) {
            DrawDimmed(i);
        } else if (i == CO_MALL) {
            if (!map) continue;
            if (tutorial) DrawDimmed(i);
            else if (map->HasMallNotice() || map->HasEventNotice()) DrawPulsing(i, m_mallAlpha, m_mallDirection);
            else DrawControl(GetControl(i));
        } else if (i == CO_PARTYMATCHING) {
            // With party matching on, the icon needs its window.
            if (!hud::ContentOn(133) || (m_manager && m_manager->FindWindowById(315))) DrawControl(GetControl(i));
        } else {
            DrawControl(GetControl(i));
        }
    }
}
