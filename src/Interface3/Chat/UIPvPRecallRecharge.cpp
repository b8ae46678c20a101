/*
 * Fills a list from the player's PvP records and turns the chosen row into a character id, which
 * goes out in a network request or back to a caller. Model changes either fill the list at once or
 * set a flag that Update handles on its next run. The OK button splits on whether a recall item is
 * held: with one, the pick is sent together with the item; without one, the money is checked and a
 * confirmation dialog opens, whose result Update polls before sending. Select mode skips both the
 * payment and the dialog and writes the id through the caller's pointer. Deactivate undoes the
 * select mode, the held item and the dialog, so the next opening starts without them.
 */
#include "Interface3/Chat/UIPvPRecallRecharge.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/PvpDungeon/UIHonorWindow.h"
#include "Network/HonorRewardRequests.h"
#include "app/GameClientManager.h"
#include "item/NuvorItem.h"
#include "tables/ReservedDef.h"
#include "tables/TextMgr.h"
#include "Network/PvPActionMessages.h"
#include "Network/WindowFeedMessages.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace {

// Null when there is no manager, or when the window under that id is missing or of another class;
// the button handlers then do nothing, as they have nowhere to show a result.
CUIHonorWindow* RecallHonorWindow(CUIMgr* ui) {
    return ui ? dynamic_cast<CUIHonorWindow*>(ui->FindWindowById(CUIHonorWindow::kWindowId)) : nullptr;
}

}  // namespace

CUIPvPRecallRecharge::CUIPvPRecallRecharge(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout(kLayoutFile);
    // A layout with another number of controls would make the control indices point at the wrong
    // things, so the window is barred from opening and the list stays unconfigured.
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    if (CUIControlListBox* list = List()) {
        list->SetMaxItems(kMaxRows);
        list->SetAllSelectable(true);
        // The columns take their widths from the two header controls, so the rows line up with the
        // headings of the layout.
        if (CUIControlBase* head = GetControl(kFirstHead)) list->SetColumnWidth(0, head->GetWidth());
        if (CUIControlBase* head = GetControl(kSecondHead)) list->SetColumnWidth(1, head->GetWidth());
    }
}

CUIPvPRecallRecharge::~CUIPvPRecallRecharge() = default;

CUIControlListBox* CUIPvPRecallRecharge::List() const { return dynamic_cast<CUIControlListBox*>(GetControl(kList)); }

void CUIPvPRecallRecharge::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

int64_t CUIPvPRecallRecharge::GetRecallCost() {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return 0;
    CReservedDef* reserved = CReservedDef::GetInstance();
    if (!reserved) return -1;
    const uint32_t type = player->key.type;
    const bool marked = PlayerHasRace(type, PlayerRace::kDan) || PlayerHasRace(type, PlayerRace::kDekan);
    return reserved->GetInt(11, marked ? 25 : 24);
}

void CUIPvPRecallRecharge::FillRecallList() {
    CClientPvPSystem* pvp = g_pPlayerEntity ? g_pPlayerEntity->GetPvP() : nullptr;
    CUIControlListBox* list = List();
    if (!pvp || !list) return;
    // m_shown and the list are emptied and filled together, so that a list row is also an index
    // into m_shown.
    m_shown.clear();
    list->ResetContent();
    CTextMgr* texts = CTextMgr::GetInstance();
    const bool hideNames = hud::ContentOn(149);
    const bool assassin = g_pPlayerEntity->IsAssassinMode();
    const int count = pvp->GetRecallCount();
    for (int i = 0; i < count; ++i) {
        const PvPKillEntry* entry = pvp->GetRecallEntry(i);
        // Skipped records get no row, so rows and record indices drift apart: with record 1 of 0,
        // 1, 2 removed, row 1 is record 2. Look a pick up in m_shown, not in the PvP system.
        if (!entry || entry->IsRemoved()) continue;
        ShownEntry shown{entry->TypeWord(), entry->Id(), entry->Name(), entry->Flags54()};
        const char* race = texts ? texts->GetFlagGroupText(shown.typeWord) : "";
        // With content 149 on, bit 0 of the entry's own flags decides whether its name is hidden;
        // with it off, the player's assassin mode hides all names or none. A hidden name is
        // replaced by the race text, while m_shown keeps the real one.
        const bool hidden = hideNames ? (shown.flags & 1) != 0 : assassin;
        const std::string second = hidden ? std::string(race ? race : "") : shown.name;
        list->AddStringWithTag(race ? race : "", second.c_str(), entry->IsOnline() ? 13 : 35, true);
        m_shown.push_back(std::move(shown));
    }
    list->SetScrollPos(0);
    // Refilling drops the selection, so GetSelected gives -1 until a row is picked again.
    list->SetCurSel(-1);
}

void CUIPvPRecallRecharge::ShowButtons(bool shown) {
    for (int c : {int(kOk), int(kClose)})
        if (CUIControlBase* button = GetControl(c)) button->SetVisible(shown);
}

// The caller keeps ownership of result, which must stay valid until the pick is made or Deactivate
// drops the pointer. The hidden buttons come back in Deactivate.
void CUIPvPRecallRecharge::EnterSelectMode(int32_t* result) {
    m_selectMode = true;
    m_result = result;
    ShowButtons(false);
}

// The row is checked against m_shown as well as for -1, so callers can index m_shown with any
// result that is not negative.
int CUIPvPRecallRecharge::GetSelected() const {
    CUIControlListBox* list = List();
    const int row = list ? list->GetCurSel() : -1;
    return row >= 0 && row < int(m_shown.size()) ? row : -1;
}

uint32_t CUIPvPRecallRecharge::GetSelectedTargetId() const {
    const int row = GetSelected();
    return row < 0 ? 0 : m_shown[size_t(row)].characterId;
}

void CUIPvPRecallRecharge::CloseWindowNow() {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (ui) ui->CloseWindow(kWindowId);
}

bool CUIPvPRecallRecharge::ConfirmRecall() {
    const int row = GetSelected();
    if (row < 0) return false;
    const uint32_t target = m_shown[size_t(row)].characterId;
    if (m_selectMode) {
        // Written before the window closes, because Deactivate sets m_result to null.
        if (m_result) *m_result = int32_t(target);
        CloseWindowNow();
        return true;
    }
    SendRecallListAnswer(npcKey.id, target);
    return true;
}

bool CUIPvPRecallRecharge::ConfirmItemRecall() {
    const int row = GetSelected();
    if (row < 0) return false;
    const uint32_t target = m_shown[size_t(row)].characterId;
    if (m_selectMode) {
        if (m_result) *m_result = int32_t(target);
        CloseWindowNow();
        return true;
    }
    // The request names the item by id, inventory and slot, so without a held item there is
    // nothing to send and the pick is refused.
    if (!m_item) return false;
    SendRecallItemPick(m_item->GetId(), uint8_t(m_item->GetInven()), uint8_t(m_item->GetSlot()), target);
    return true;
}

void CUIPvPRecallRecharge::OnRecallButton() {
    CUIHonorWindow* honor = RecallHonorWindow(m_manager ? m_manager : CUIMgr::GetInstance());
    if (!honor) return;
    // The order of the checks decides which message is shown: a recall already made (14) comes
    // before a missing selection (13), and lack of money (12) is tested last.
    if (m_recalled) return honor->ShowHonorResult(14);
    if (GetSelected() < 0) return honor->ShowHonorResult(13);
    if (m_selectMode) {
        ConfirmRecall();
        return;
    }
    // A missing cost (no reserved table) refuses rather than passing every money check.
    const int64_t cost = GetRecallCost();
    if (cost < 0) return ShowRecallResult(-1);
    const CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    // Having exactly the cost is enough. A player without a status record falls through to the
    // same message as one with too little money.
    if (status && status->money >= cost) return ShowConfirmDialog();
    honor->ShowHonorResult(12);
}

void CUIPvPRecallRecharge::OnItemRecallButton() {
    CUIHonorWindow* honor = RecallHonorWindow(m_manager ? m_manager : CUIMgr::GetInstance());
    if (!honor) return;
    if (m_recalled) return honor->ShowHonorResult(14);
    if (GetSelected() < 0) return honor->ShowHonorResult(13);
    ConfirmItemRecall();
}

void CUIPvPRecallRecharge::ShowConfirmDialog() {
    CloseDialog();
    char text[512];
    // The cost can be cast to unsigned here because OnRecallButton has already turned away
    // negative values.
    std::snprintf(text, sizeof text, "%s [%" PRIu64 "]%s", hud::GameText(400), uint64_t(GetRecallCost()),
                  hud::GameText(405));
    m_dialog = std::make_unique<CUIChildDlg>(kInnerWindowId, 0, 0, 100, 100, text, 0.0f, true, true, false, false,
                                             uint16_t(0), false, 0);
    m_dialog->CenterAtTop();
    m_dialog->Activate();
}

void CUIPvPRecallRecharge::CloseDialog() {
    if (!m_dialog) return;
    m_dialog->Deactivate();
    m_dialog.reset();
}

// The old rows go first, so the window opens empty and fills when the model reports the answer to
// this request.
void CUIPvPRecallRecharge::Activate() {
    m_shown.clear();
    if (CUIControlListBox* list = List()) list->ResetContent();
    CUIBase::Activate();
    SendHonorKillListRequest(0);
}

void CUIPvPRecallRecharge::Deactivate() {
    m_active = false;
    m_selectMode = false;
    m_result = nullptr;
    // The mark must be cleared while the pointer is still held; dropping m_item first would leave
    // the item marked as in use.
    if (m_item) m_item->inUse = false;
    m_item = nullptr;
    CloseDialog();
    ShowButtons(true);
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
}

void CUIPvPRecallRecharge::Update(float seconds) {
    // The flag is lowered before filling, and several refresh requests between two updates cost a
    // single refill.
    if (refreshRequested) {
        refreshRequested = false;
        FillRecallList();
    }
    CPlayer* player = g_pPlayerEntity;
    const EntityObjectClass* npc = g_pSceneGraph && !npcKey.IsNull() ? g_pSceneGraph->FindEntity(npcKey) : nullptr;
    if (npc && player) {
        const float dx = npc->position.x - player->position.x, dy = npc->position.y - player->position.y,
                    dz = npc->position.z - player->position.z;
        // Only a distance above 1000 closes the window: offsets of 600, 0 and 800 give exactly
        // 1000 and keep it open. When no NPC is set or it isn't found in the scene, the distance
        // isn't checked at all.
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > kMaxNpcDistance) {
            if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
            return;
        }
    }
    if (!m_dialog) return;
    m_dialog->Update(seconds);
    // 0 means the dialog is still unanswered. 1 sends the recall, and m_recalled is set only if a
    // row was still selected and the request was made; any other result just closes the dialog.
    if (m_dialog->result == 0) return;
    if (m_dialog->result == 1 && ConfirmRecall()) m_recalled = true;
    CloseDialog();
}

bool CUIPvPRecallRecharge::OnLButtonDown() {
    // While the dialog is up it takes the mouse buttons alone, so the selection can't be changed
    // by a click beneath it.
    if (m_dialog) return m_dialog->OnLButtonDown();
    return hud::PressAndStartDrag(*this, kTitle, m_grabX, m_grabY);
}

bool CUIPvPRecallRecharge::OnLButtonUp() {
    if (m_dialog) return m_dialog->OnLButtonUp();
    for (size_t i = 0; i < GetControlCount(); ++i) {
        if (!GetControl(int(i))->OnLButtonUp()) continue;
        if (int(i) == kOk) {
            // The held item alone chooses the way of paying; both handlers deal with select mode
            // themselves.
            if (m_item) OnItemRecallButton();
            else OnRecallButton();
        } else if (int(i) == kClose) {
            CloseWindowNow();
        }
        return true;
    }
    return false;
}

bool CUIPvPRecallRecharge::OnMouseMove() {
    // The dialog is told first, but the window still handles dragging and its own controls, unlike
    // with button presses.
    const bool onDialog = m_dialog && m_dialog->OnMouseMove();
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, m_grabX, m_grabY, x, y)) SetPosition(x, y);
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return onDialog || IsMouseInRect();
}

bool CUIPvPRecallRecharge::OnMouseWheel(int delta) {
    CUIControlListBox* list = List();
    return list && list->OnMouseWheel(delta);
}

// The dialog is placed on its own and may reach outside the window, so its area has to count as a
// hit too.
bool CUIPvPRecallRecharge::HitTest() { return IsMouseInRect() || (m_dialog && m_dialog->HitTest()); }

void CUIPvPRecallRecharge::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
    if (m_dialog) m_dialog->Show();
}

void CUIPvPRecallRecharge::OnModelChanged(int change) {
    // An answered request only clears busy. A refresh waits for Update, whereas changed kill lists
    // refill the rows immediately.
    if (change == feed::kRecallAnswered) busy = false;
    else if (change == feed::kRecallRefresh) refreshRequested = true;
    else if (change == pvpaction::kKillListsChanged) FillRecallList();
}
