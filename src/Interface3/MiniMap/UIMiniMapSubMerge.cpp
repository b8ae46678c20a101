/*
 * Lays out, slides, draws and handles clicks for the larger feature bar. ButtonList decides which
 * buttons take part and in what order, and the layout, slide, click and draw code all walk that
 * same list. SetPosition rebuilds the whole arrangement and records the first button's x in
 * m_firstX, which Slide later uses as its target. A click on a move button only sets the slide
 * flags; Show then advances the slide using the frame time that Update stored. The mail, mall,
 * arena and lucky number buttons have their own methods because their result depends on which
 * windows are open or on a running timer.
 */
#include "Interface3/MiniMap/UIMiniMapSubMerge.h"

#include "EntityObject/PvPBattlefieldState.h"
#include "Interface3/Chat/UIPartyMatchingMgr.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/UIMailAlramList.h"
#include "Interface3/Chat/UIReceiveMail.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MiniMap/UIMiniMap.h"
#include "Interface3/NpcService/UIReuseItemSystem.h"
#include "Interface3/Quest/UIQuestAlarmList.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/MiniMapRequests.h"
#include "Interface3/Inventory/WaitingItemWindow.h"
#include "app/GameClientManager.h"
#include "app/state/ServiceCode.h"
#include "tables/RegionMgr.h"
#include "tables/ReservedDef.h"
#include "Interface3/MainInterface/UIAttendanceDlg.h"
#include "Interface3/MainInterface/UILuckyNumberDlg.h"

namespace {

constexpr int kMergedBarRecycleWindow = 477, kMergedBarRecycleResultWindow = 478, kMergedBarDungeonWindow = 416;
constexpr int kMergedBarEventWindow = 246, kMergedBarMallWindow = 247;
constexpr int kMergedBarPvPSelection = 528, kMergedBarPvPWindow = 515, kMergedBarPvPEntrance = 529;
// OpenMall compares ServiceCode with this value: on a match the event window takes the lead over
// the mall window.
constexpr int kMailServiceService = 7;

}  // namespace

CUIMiniMapSubMerge::CUIMiniMapSubMerge(CUIMgr* manager) : CUIMiniMapBarBase(manager, CO_TALK_TEX) {
    RegisterControlNames();
    LoadLayout("minimap_sub_btn.ui");
    // With a control missing, the constructor stops before the mail alarm is made and the bar is
    // placed. Show and SetPosition make the same test before they use the controls.
    if (!HasAllControls()) {
        SetOpenable(false);
        return;
    }
    SetTalkCount(0);
    CreateMailAlarm();
    // Placing goes through SetPosition, which also arranges the buttons and sets their first
    // visible state.
    PlaceBelowMiniMap();
}

// The order must match enum Control, since those values index the controls. Names that ButtonList
// leaves out still have to be here to keep the later indexes right.
const std::vector<std::string>& CUIMiniMapSubMerge::ControlNameList() const {
    static const std::vector<std::string> names{
        "CO_PARTYMATCHING", "CO_QUEST",    "CO_TALK",     "CO_PET",      "CO_EVENT",    "CO_MALL",
        "CO_EXCHANGE",      "CO_MEETPLACE", "CO_CARDGAME", "CO_PCEVENT",  "CO_BATTLEINFO", "CO_SHOP",
        "CO_ACHIEVE",       "CO_ROTATE",   "CO_TALK_TEX", "CO_MOVEIN",   "CO_MOVEOUT",  "CO_RESTRICT",
        "CO_REUSEITEM",     "CO_ARENA",    "CO_ATTENDANCE_ICON", "CO_LUCKEY", "CO_PCBANG"};
    return names;
}

// The order carries rules. The first entry anchors the rotate button and the slide, and CO_TALK
// must come before CO_TALK_TEX, which is placed from it. The list has 16 entries, or 17 with
// switch 237. Controls left out, such as CO_EVENT and CO_SHOP, stay hidden.
std::vector<int> CUIMiniMapSubMerge::ButtonList() {
    std::vector<int> list{CO_PARTYMATCHING, CO_MEETPLACE, CO_QUEST, CO_TALK, CO_PET, CO_ACHIEVE, CO_MALL, CO_RESTRICT,
                          CO_REUSEITEM};
    if (hud::ContentOn(237)) list.push_back(CO_PCBANG);
    for (int i : {CO_ROTATE, CO_TALK_TEX, CO_MOVEIN, CO_MOVEOUT, CO_ARENA, CO_ATTENDANCE_ICON, CO_LUCKEY}) list.push_back(i);
    return list;
}

void CUIMiniMapSubMerge::PlaceBelowMiniMap() {
    const CUIBase* map = m_manager ? m_manager->FindWindowById(CUIMiniMap::kWindowId) : nullptr;
    // The 32 pixels are fixed and do not depend on the bar's width: a map at x 800 and 200 wide
    // gives x 968. SetPosition counts the horizontal rows leftwards from there.
    if (map) SetPosition(map->GetX() + map->GetWidth() - 32, map->GetY() + map->GetHeight());
    // Placing puts the buttons back at their rest positions, so a slide in progress ends here.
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
    // Everything is hidden first, so controls that are not in the list cannot stay visible from
    // the loaded layout.
    for (int i = 0; i < kControlCount; ++i) ShowControl(i, false);
    const std::vector<int> list = ButtonList();
    const int n = int(list.size());
    // With 16 buttons this gives 8, and with 17 it gives 9. The first row ends up holding one more
    // than this number, because the change of row comes after the button at index perRow.
    const int perRow = n >= 12 ? n - 8 : 3;
    int e = perRow, k = 0;
    bool secondRow = false;
    int mailX = 0, mailY = 0;
    for (int j = 0; j < n; ++j) {
        const int i = list[size_t(j)];
        CUIControlBase* button = GetControl(i);
        const int w = button->GetWidth(), h = button->GetHeight();
        int x = a, y = b;
        // The rotate button stands left of the first button and 5 pixels higher. It reads that
        // button's position, so list[0] must have been placed earlier in this loop.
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
            // With 16 buttons, the first nine go from a - 8w to a. The button at index 8 lands on
            // x = a, then e returns to 8 and the second row starts at a - 8w. The button at index
            // perRow must be one that reaches this branch; a rotate, move or count entry there
            // would leave the second row unstarted.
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
            // k counts only the buttons placed here, so the specially placed ones leave no gap.
            // With h = 32 the offsets from b are 30, 68 and 106.
            y = b + 30 + (h + 6) * k;
            ++k;
        }
        button->SetRect(x, y, w, h);
        // Remembered for the talk count, which sits 13 right of and 30 below the mail button's
        // corner.
        if (i == CO_TALK) mailX = x, mailY = y;
        // After placing, the bar counts as slid in: move-out is offered and move-in stays hidden.
        ShowControl(i, i != CO_MOVEIN);
    }
}

void CUIMiniMapSubMerge::Update(float seconds) {
    // Slide runs from Show, which gets no time of its own, so the frame time is kept for it.
    m_frameSeconds = seconds;
    // The mail-open guard runs out after its limit in minutes (reserved value 312, 137).
    m_mailOpenTimer.Update(seconds);
    UpdateMailAlarm(seconds);
}

void CUIMiniMapSubMerge::Slide() {
    const std::vector<int> list = ButtonList();
    const int screenWidth = GetScreenWidth();
    // The speed covers the whole distance to the screen edge in about half a second. With a screen
    // 1024 wide, m_firstX 824 and a frame of 0.02 seconds, the step is 200 * 0.02 * 2 = 8 pixels.
    const int step = int(float(screenWidth - m_firstX) * m_frameSeconds * 2.0f);
    for (int i : list) {
        // The two move buttons stay where they are, so the bar can be called back after it has
        // left the screen.
        if (i == CO_MOVEIN || i == CO_MOVEOUT) continue;
        CUIControlBase* control = GetControl(i);
        const int x = control->GetX() + (m_slidingOut ? step : -step);
        control->SetRect(x, control->GetY(), control->GetWidth(), control->GetHeight());
        if (m_slidingOut && x >= screenWidth) ShowControl(i, false);
        if (!m_slidingOut && x <= screenWidth) ShowControl(i, true);
    }
    const int firstX = GetControl(list[0])->GetX();
    if (m_slidingOut && firstX >= screenWidth) m_sliding = false;
    // m_firstX is the rest position and is not changed during a slide. Once the first button
    // reaches or passes it, placing the bar again removes any overshoot and clears m_sliding.
    if (!m_slidingOut && m_firstX >= firstX) PlaceBelowMiniMap();
}

void CUIMiniMapSubMerge::ShowLuckyNumberNotice() {
    // The notice is created at its first use and then reused; later calls only centre and activate
    // it.
    if (!m_luckyNotice)
        m_luckyNotice = std::make_unique<CUIChildDlg>(134, 0, 0, 0, 0, hud::GameText(19463), 0.0f, false, true, false,
                                                      false, 0, false, 0);
    m_luckyNotice->CenterAtTop();
    m_luckyNotice->Activate();
}

bool CUIMiniMapSubMerge::OnLButtonUp() {
    // The notice's button closes it.
    if (m_luckyNotice && m_luckyNotice->IsActive() && m_luckyNotice->OnLButtonUp()) {
        m_luckyNotice->Deactivate();
        return true;
    }
    if (hud::ContentOn(232)) CheckMallNotice(CO_MALL);
    const int index = ReleasedControl(ButtonList());
    if (index < 0) return false;
    if (RefuseRestrictedPlayer()) return true;
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    switch (index) {
    case CO_PARTYMATCHING:
        // During a battlefield match with switch 133 on, the player gets a chat line, and the
        // click is reported as not taken.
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
    case CO_TALK:
        return OnMailButton();
    case CO_MALL:
        OpenMall();
        return true;
    case CO_MEETPLACE:
        if (ui && hud::ContentOn(137) && ui->FindWindowById(313) && !ui->IsWindowOpen(313) && !IsInTutorialRooms() &&
            !PvPBattlefieldState::IsInBattlefield())
            OpenMeetingPlace();
        return true;
    case CO_RESTRICT:
        // An open window is closed. Otherwise only the list request is sent, and nothing is opened
        // at this point.
        if (ui && ui->IsWindowOpen(kMergedBarDungeonWindow)) ui->ToggleWindow(kMergedBarDungeonWindow);
        else SendIndunListRequest();
        return true;
    case CO_ARENA:
        OpenArena();
        return true;
    case CO_ACHIEVE:
        if (ui) ui->ToggleWindow(kAchievements);
        return true;
    case CO_PET:
        if (ui && !m_petLocked) ui->ToggleWindow(kPetWindow);
        return true;
    case CO_ROTATE:
        // Only the direction flag changes here; the placing that follows arranges the buttons anew
        // and ends any slide.
        m_horizontal = !m_horizontal;
        PlaceBelowMiniMap();
        return true;
    case CO_MOVEIN:
        // This only sets the direction and swaps the move buttons. The movement itself happens in
        // Slide during the following draws.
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
        // The result window must be closed and the recycle window idle. The idle test also holds
        // for closing, so this button cannot close a busy window.
        if (ui && !ui->IsWindowOpen(kMergedBarRecycleResultWindow))
            if (auto* recycle = dynamic_cast<CUIReuseItemSystem*>(ui->FindWindowById(kMergedBarRecycleWindow));
                recycle && recycle->IsIdle())
                ui->ToggleWindow(kMergedBarRecycleWindow);
        return true;
    case CO_ATTENDANCE_ICON:
        if (auto* card = ui ? dynamic_cast<CUIAttendanceDlg*>(ui->FindWindowById(CUIAttendanceDlg::kWindowId)) : nullptr;
            card && card->IsOpenable())
            ui->ToggleWindow(CUIAttendanceDlg::kWindowId);
        return true;
    case CO_LUCKEY:
        OnLuckyNumberButton();
        return true;
    default:
        // The talk count and the PC-room icon take the click without an action.
        return true;
    }
}

// While the event is off, the button only makes sure the dialog is closed. If the dialog is marked
// eventClosed, the notice appears in its place. Otherwise an open dialog is closed, and a closed
// one leads to a request to the server rather than being opened here.
void CUIMiniMapSubMerge::OnLuckyNumberButton() {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (!ui) return;
    if (!g_LuckyNumberEventOn) {
        ui->CloseWindow(CUILuckyNumberDlg::kWindowId);
        return;
    }
    auto* lucky = dynamic_cast<CUILuckyNumberDlg*>(ui->FindWindowById(CUILuckyNumberDlg::kWindowId));
    if (!lucky) return;
    if (lucky->eventClosed) {
        if (ui->IsWindowOpen(CUILuckyNumberDlg::kWindowId)) ui->CloseWindow(CUILuckyNumberDlg::kWindowId);
        ShowLuckyNumberNotice();
    } else if (!ui->IsWindowOpen(CUILuckyNumberDlg::kWindowId)) {
        SendLuckyNumberEventRequest();
    } else {
        ui->CloseWindow(CUILuckyNumberDlg::kWindowId);
    }
}

void CUIMiniMapSubMerge::Show() {
    if (!HasAllControls()) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    // The slide moves the buttons before they are drawn, so this frame already shows the new
    // positions.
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
            else if (map->HasMallNotice() || map->HasEventNotice()) {
                DrawPulsing(i, m_mallAlpha, m_mallDirection);
                DrawIconToolTip(i);
            }
            else DrawControl(GetControl(i));
        } else if (i == CO_TALK) {
            // DrawMailAlarm returns false when it has nothing to show, and then the plain icon is
            // drawn. The mail button therefore stays visible without waiting mail.
            if (!DrawMailAlarm()) DrawControl(GetControl(i));
            if (CUIMailAlramList* alarm = GetMailAlarm(); alarm && GetControl(i)->IsMouseOver()) alarm->ShowAlarmInfo();
        } else if (i == CO_PARTYMATCHING) {
            DrawPartyMatchingIcon(i);
        } else if (i == CO_PCBANG) {
            DrawPcRoomButton();
        } else {
            DrawControl(GetControl(i));
        }
    }
    // The notice is drawn last, after the bar's icons.
    if (m_luckyNotice && m_luckyNotice->IsActive()) m_luckyNotice->Show();
}

// The PC-room button stands at the screen's right edge, right above the move-out button.
void CUIMiniMapSubMerge::DrawPcRoomButton() {
    CUIControlBase* button = GetControl(CO_PCBANG);
    // This overrides the visibility that SetPosition or Slide gave the button, so g_PcRoom alone
    // decides.
    ShowControl(CO_PCBANG, g_PcRoom);
    if (!g_PcRoom || !button) return;
    const CUIControlBase* moveOut = GetControl(CO_MOVEOUT);
    // Without a move-out button, y becomes the button's own lower edge, and taking off the height
    // leaves it in place: 100 + 30 - 30 = 100. The position is set at each draw, so the button
    // does not travel with a slide.
    const int y = moveOut ? moveOut->GetY() : button->GetY() + button->GetHeight();
    button->SetRect(GetScreenWidth() - button->GetWidth(), y - button->GetHeight(), button->GetWidth(), button->GetHeight());
    DrawControl(button);
}

// The button works as a switch for the pair of windows. If either is open, the click only closes
// what is open; windows are opened only when both were closed.
void CUIMiniMapSubMerge::OpenMall() {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (!ui || IsInTutorialRooms()) return;
    const bool everyService = hud::ContentOn(161);
    if (!everyService) {
        const CUIMiniMap* map = dynamic_cast<CUIMiniMap*>(ui->FindWindowById(CUIMiniMap::kWindowId));
        if (!map || !map->HasMallNotice()) return;
    }
    CUIBase* mall = ui->FindWindowById(kMergedBarMallWindow);
    if (mall) mall->SetOpenable(true);
    // Both states are read before anything is closed, so the decisions below rest on how the
    // windows stood at the click.
    const bool eventsOpen = ui->IsWindowOpen(kMergedBarEventWindow), mallOpen = ui->IsWindowOpen(kMergedBarMallWindow);
    if (eventsOpen) {
        ui->CloseWindow(kMergedBarEventWindow);
        if (mallOpen) ui->CloseWindow(kMergedBarMallWindow);
        return;
    }
    if (mallOpen) {
        ui->CloseWindow(kMergedBarMallWindow);
        return;
    }
    const bool mallService = ServiceCode == kMailServiceService;
    // Without switch 161 only one window opens: the event window if ServiceCode is 7, otherwise
    // the mall.
    if (!everyService) {
        ui->OpenWindow(mallService ? kMergedBarEventWindow : kMergedBarMallWindow, 0);
        return;
    }
    // The hidden tab of the pair is opened with its mark; the shown one opens last, on top.
    const int hidden = CUIWaitingItemWindow::kHiddenTab;
    // With ServiceCode 7 the mall gets kHiddenTab and opens first, then the event window opens
    // with 0. For other codes the roles are swapped.
    const int eventTab = mallService ? 0 : hidden, mallTab = mallService ? hidden : 0;
    if (mallService) {
        ui->OpenWindow(kMergedBarMallWindow, mallTab);
        ui->OpenWindow(kMergedBarEventWindow, eventTab);
    } else {
        ui->OpenWindow(kMergedBarEventWindow, eventTab);
        ui->OpenWindow(kMergedBarMallWindow, mallTab);
    }
}

void CUIMiniMapSubMerge::OpenArena() {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (!ui) return;
    // An open selection window is closed by the click, and nothing else is touched.
    if (ui->IsWindowOpen(kMergedBarPvPSelection)) {
        ui->ToggleWindow(kMergedBarPvPSelection);
        return;
    }
    bool closed = false;
    for (int window : {kMergedBarPvPWindow, kMergedBarPvPEntrance})
        if (ui->IsWindowOpen(window)) {
            ui->ToggleWindow(window);
            closed = true;
        }
    CRegionMgr* regions = CRegionMgr::GetInstance();
    const bool inArena = regions && g_pPlayerEntity && regions->IsInArenaZone(g_pPlayerEntity->position);
    // A click that closed one of the other two windows does not also open the selection; that
    // takes a second click. Inside an arena zone the selection is not opened at all. With no
    // region table or player, the player counts as outside.
    if (!closed && !inArena) ui->ToggleWindow(kMergedBarPvPSelection);
}

bool CUIMiniMapSubMerge::OnMailButton() {
    CReservedDef* reserved = CReservedDef::GetInstance();
    const int value = reserved ? reserved->GetInt(312, 138) : -1;
    // A missing table also gives -1, so past this line reserved is known not to be null, and the
    // later read of (312, 137) relies on that.
    if (value == 0 || value == -1) return false;
    // While the guard runs no new open request is sent, which keeps repeated clicks from asking
    // the server to open the mailbox again.
    if (m_mailOpenTimer.running) {
        // The mailbox was opened a moment ago: its lists are asked for again and its tab shown.
        if (auto* received = KavelUIHelper::CUIReceiveMail::Find())
            received->RequestBothMailLists(KavelUIHelper::kMailReceived, KavelUIHelper::kMailReceivedSecond);
        KavelUIHelper::CUIMailSystem::SwitchMailTab(KavelUIHelper::CUIReceiveMail::kWindowId);
        return true;
    }
    SendMailOpenRequest(g_pPlayerEntity ? g_pPlayerEntity->key.id : 0);
    // The guard's limit in minutes is read as it starts: the reserved table may come after the bar.
    m_mailOpenTimer.Init(60.0f, 0.0f, float(reserved->GetInt(312, 137)));
    // From here Update counts the guard down, and OnMailButton takes the short path until running
    // is cleared.
    m_mailOpenTimer.running = true;
    return true;
}
