// The achievement pop-ups: the explanation (446), the objective pop-up (447) and the two success
// pop-ups (448 with reward items, 449 without) whose showing claims the achievement.
#include "Interface3/Quest/AchieveExplain.h"
#include "Interface3/Quest/AchieveMainSuccess01Dlg.h"
#include "Interface3/Quest/AchieveMainSuccess02Dlg.h"
#include "Interface3/Quest/AchievePopupBase.h"
#include "Interface3/Quest/AchieveSubSuccessDlg.h"

#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Inventory/ItemExplain.h"
#include "Interface3/Inventory/ItemSocketExplain.h"
#include "Interface3/Inventory/PetExplain.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/Quest/UINpcQuest.h"
#include "item/NuvorItem.h"
#include "Network/Disposer.h"
#include "Network/QuestProgressMessages.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "platform/CalendarTime.h"
#include "quest/QuestInfo.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"
#include "quest/SubQuestSystem.h"
#include "tables/CharacterTableSchemas.h"
#include "tables/ItemDataTables.h"
#include "tables/TableLayout.h"
#include "Network/QuestRequests.h"

#include <cstdio>

namespace {

// Null without a record, without the script manager, or when FindAchievement gives none; callers
// treat null as "no title".
const uint8_t* AchievePopupTitleRow(const CQuestInfo* record) {
    CItemScriptManager* scripts = GetItemScriptManager();
    return record && scripts ? scripts->GetAchieveTitleData().FindAchievement(record->GetTitleKey()) : nullptr;
}

// A null title or a column the layout does not have gives an empty text, so callers need no test
// of their own.
std::string AchievePopupTitleText(const uint8_t* title, const char* column) {
    const TableLayout& layout = AchieveTableLayout();
    const int field = layout.FieldIndex(column);
    return title && field >= 0 ? std::string(ReadFieldText(title, layout.fields[size_t(field)])) : std::string();
}

// The first reward entry whose item has a script: its type and shown name.
int AchievePopupRewardItem(const CQuestInfo* record, std::string& name) {
    // Cleared first, so each path that returns -1 also leaves the name empty.
    name.clear();
    CItemScriptManager* scripts = GetItemScriptManager();
    if (!record || !scripts) return -1;
    for (const QuestRewardItem& reward : record->GetRewardItems())
        if (const CItemScript* script = scripts->Find(reward.itemId)) {
            name = script->displayName;
            return reward.itemId;
        }
    return -1;
}

}  // namespace

// ---- the shared body ----

CAchievePopupBase::~CAchievePopupBase() = default;

// Replaces the reward item this pop-up owns. Other windows get only its raw pointer, so each one
// still holding it is closed and emptied before the item is destroyed. A null record just clears
// the reward.
void CAchievePopupBase::SetRewardItem(const CQuestInfo* record) {
    // The explanation window must not keep showing the item that goes.
    auto* explain = m_manager ? dynamic_cast<CItemExplain*>(m_manager->FindWindowById(CItemExplain::kWindowId)) : nullptr;
    // The pointer comparison leaves the window alone when it is showing an item from elsewhere.
    if (explain && m_rewardItem && explain->GetItem() == m_rewardItem.get()) {
        if (m_manager->IsWindowOpen(CItemExplain::kWindowId)) m_manager->CloseWindow(CItemExplain::kWindowId);
        explain->SetItemObject(nullptr);
    }
    // ShowRewardItemInfo hands the same pointer to the socket window and the pet window, so both
    // are detached in the same way before the reset below.
    auto* sockets = m_manager ? dynamic_cast<CItemSocketExplain*>(m_manager->FindWindowById(CItemSocketExplain::kWindowId)) : nullptr;
    if (sockets && m_rewardItem && sockets->GetItem() == m_rewardItem.get()) {
        if (m_manager->IsWindowOpen(CItemSocketExplain::kWindowId)) m_manager->CloseWindow(CItemSocketExplain::kWindowId);
        sockets->SetItemObject(nullptr);
    }
    auto* pet = m_manager ? dynamic_cast<CPetExplain*>(m_manager->FindWindowById(CPetExplain::kWindowId)) : nullptr;
    if (pet && m_rewardItem && pet->GetItem() == m_rewardItem.get()) {
        if (m_manager->IsWindowOpen(CPetExplain::kWindowId)) m_manager->CloseWindow(CPetExplain::kWindowId);
        pet->SetItemObject(nullptr);
    }
    m_rewardItem.reset();
    m_hover = 0;
    CItemScriptManager* scripts = GetItemScriptManager();
    if (!record || !scripts) return;
    const auto& entries = record->GetRewardItems();
    for (size_t i = 0; i < entries.size(); ++i)
        if (scripts->Find(entries[i].itemId)) {
            // The index passed on is the entry's place in the whole reward list: if entry 0 has no
            // script and entry 1 has one, 1 is passed. The pop-up takes ownership of the created
            // item.
            m_rewardItem.reset(CUINpcQuest::CreateRewardItem(entries[i], int(i), false));
            return;
        }
}

void CAchievePopupBase::TrackRewardHover(int iconControl) {
    CUIControlBase* icon = GetControl(iconControl);
    // Refreshed only when the mouse moves, not when drawing; DrawRewardItem relies on the last
    // value stored here.
    m_hover = icon && icon->IsMouseOver() ? 1 : 0;
}

void CAchievePopupBase::DrawRewardItem(int iconControl) {
    CUIControlBase* icon = GetControl(iconControl);
    if (!m_rewardItem || !icon) return;
    CUINpcQuest::DrawReward(m_rewardItem.get(), icon->GetX(), icon->GetY(), 32, false, 0xFFFFFFFFu);
    if (m_hover) CUINpcQuest::ShowRewardInfo(m_rewardItem.get());
}

// Closes the window before giving it the new item, then opens it again, so it never changes items
// while open. The item stays owned by this pop-up; SetRewardItem takes it back from the window
// before destroying it.
void CAchievePopupBase::OpenItemExplain() {
    auto* explain = m_manager ? dynamic_cast<CItemExplain*>(m_manager->FindWindowById(CItemExplain::kWindowId)) : nullptr;
    if (!explain) return;
    if (m_manager->IsWindowOpen(CItemExplain::kWindowId)) m_manager->CloseWindow(CItemExplain::kWindowId);
    explain->SetItemObject(m_rewardItem.get());
    hud::PlayUiSound("openwindow.wav");
    m_manager->OpenWindow(CItemExplain::kWindowId, 0);
}

void CAchievePopupBase::OnModelChanged(int change) {
    const AchieveSystemManager* achievements = AchieveSystemManager::GetInstance();
    // The front of the queue is read but not removed here, and an empty queue leaves the shown
    // achievement as it was.
    if (change != AchieveSystemManager::kPopupShown || !achievements || achievements->GetPopupQueue().empty()) return;
    SetShownAchievement(achievements->GetPopupQueue().front());
}

CAchievePopupBase::CAchievePopupBase(int id, CUIMgr* manager, const char* layout, size_t controls)
    : CUIBase(id), m_manager(manager), m_controlCount(controls) {
    LoadLayout(layout);
    // The other methods use GetControl(0) and other fixed indexes without a null test; they rely
    // on this count check, which they repeat through IsLaidOut.
    if (!IsLaidOut()) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

bool CAchievePopupBase::OnLButtonDown() {
    if (!IsLaidOut()) return false;
    if (GetControl(0)->OnLButtonDown()) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        // Keeps where inside the window it was grabbed: cursor at (310, 205) with the window at
        // (300, 200) stores (10, 5), which OnMouseMove uses to keep the grabbed point under the
        // cursor.
        m_dragX = x - m_x;
        m_dragY = y - m_y;
        return true;
    }
    for (size_t i = 1; i < m_controls.size(); ++i)
        if (m_controls[i]->OnLButtonDown()) return true;
    return HitTest();
}

bool CAchievePopupBase::OnMouseMove() {
    if (!IsLaidOut()) return false;
    int x = 0, y = 0;
    // While the drag is held the move is used up here, and the controls do not see it.
    if (hud::HeldDragPosition(*this, 0, m_dragX, m_dragY, x, y)) {
        SetRect(x, y, m_width, m_height);
        UpdateChildPositions();
        return true;
    }
    bool taken = false;
    // The call stands left of the || so that every control gets the move, even after one has taken
    // it; otherwise controls further on would miss it.
    for (CUIControlBase* control : m_controls) taken = control->OnMouseMove() || taken;
    return taken || HitTest();
}

// Offers the release in index order and stops at the first control that takes it, so later
// controls are not told.
int CAchievePopupBase::ReleasedControl() {
    if (!IsLaidOut()) return -1;
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (m_controls[i]->OnLButtonUp()) return int(i);
    return -1;
}

void CAchievePopupBase::SetText(int control, const std::string& text) {
    // A control that is not a text box is left as it is, because the cast gives null.
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(control))) box->SetText(text);
}

void CAchievePopupBase::CloseSelf() {
    if (m_manager) m_manager->CloseWindow(GetId());
}

void CAchievePopupBase::Show() {
    if (!IsLaidOut()) return;
    // Images go first so that the controls are drawn over them.
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls)
        if (control->IsVisible()) DrawControl(control);
}

// ---- 446: the explanation ----

CAchieveExplain::CAchieveExplain(CUIMgr* manager)
    : CAchievePopupBase(kWindowId, manager, "HCS_Explanation.ui", kControls) {
    if (!IsLaidOut()) return;
    // Centred on the screen: a window 300 wide on a screen 1024 wide starts at 512 - 150 = 362.
    // The children must be placed again after the move.
    SetRect(GetScreenWidth() / 2 - m_width / 2, GetScreenHeight() / 2 - m_height / 2, m_width, m_height);
    UpdateChildPositions();
}

std::string CAchieveExplain::GetControlText(int control) const {
    auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(control));
    return box ? box->GetText() : std::string();
}

// Fills all texts once, at the call. Show does not refresh them, so counts and date stay as they
// were until the next call. Record and title are kept as plain pointers and must outlive their use
// here.
void CAchieveExplain::SetAchievement(const CQuestInfo* record, const uint8_t* title) {
    SetRewardItem(record);
    m_record = record;
    m_title = title;
    if (!record || !IsLaidOut()) return;
    SetText(kName, record->GetName());
    SetText(kTitleName, AchievePopupTitleText(title, "KoreanName"));
    std::string rewardName;
    // Follows the same rule as SetRewardItem, the first entry with a script, so the name and the
    // icon belong to the same item.
    AchievePopupRewardItem(record, rewardName);
    SetText(kRewardName, rewardName);
    const TableLayout& layout = AchieveTableLayout();
    const int64_t type = title ? RecordField(layout, title, "AchieveType") : 0;
    // Texts 2003100 to 2003102.
    SetText(kTitleKind, type >= 2 && type <= 4 ? hud::GameText(int(2003100 + (type - 2))) : "");
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kAttributes))) {
        list->ResetContent();
        const int64_t pairs = title ? RecordField(layout, title, "UseOptionCount") : 0;
        // The row numbers its columns from 1: a count of 3 reads ItemOptionType_1 to _3 with their
        // values. The limit of 5 holds even if the row states more.
        for (int i = 1; i <= 5 && i <= pairs; ++i) {
            char type[32], value[32];
            std::snprintf(type, sizeof type, "ItemOptionType_%d", i);
            std::snprintf(value, sizeof value, "ItemOptionValue_%d", i);
            std::string text;
            int colour = 17;
            CChatWindows::FormatAttributeText(text, int(RecordField(layout, title, type)),
                                              int(RecordField(layout, title, value)), &colour, 0);
            list->AddString(text.c_str(), colour, false, 0, 15, 0, 2);
        }
    }
    AchieveSystemManager* achievements = AchieveSystemManager::GetInstance();
    // Null unless the achievement is under way; the objectives are then listed as plain text
    // without counts.
    QuestSystem* quest = achievements ? achievements->FindAcceptedQuest(record->GetQuestId()) : nullptr;
    for (int h = 0; h < 5; ++h) {
        // Each of the five rows, controls 7 to 11, is cleared first, so an achievement with fewer
        // objectives shows no lines of the one before.
        SetText(kFirstObjective + h, "");
        const SubQuestData* data = record->GetSubQuest(h);
        if (!data) continue;
        if (!quest) {
            SetText(kFirstObjective + h, data->GetText());
            continue;
        }
        const SubQuestSystem* objective = quest->GetSubQuest(unsigned(h));
        // The row stays empty when the accepted quest has no state for this objective.
        if (!objective) continue;
        // Longer text is cut at 511 characters by snprintf.
        char line[512];
        if (data->GetType() == 2) {
            auto* kill = dynamic_cast<const KillSubQuestData*>(data);
            // Shown as "text (3/10)". The goal comes from the kill record, or from the running
            // objective when the data is not of that class.
            std::snprintf(line, sizeof line, "%s (%d/%d)", data->GetText().c_str(), objective->GetCount(),
                          kill ? int(kill->GetRequiredCount()) : objective->GetTarget());
        } else if (data->GetType() == 3) {
            // For type 3 the goal is the third condition value.
            std::snprintf(line, sizeof line, "%s (%d/%d)", data->GetText().c_str(), objective->GetCount(),
                          data->GetConditionValues()[2]);
        } else {
            std::snprintf(line, sizeof line, "%s", data->GetText().c_str());
        }
        SetText(kFirstObjective + h, line);
    }
    // Cleared for an achievement not yet completed. A completed one whose time cannot be converted
    // shows 0-0-0; numbers are not padded, as in 2020-3-7.
    SetText(kDate, "");
    if (achievements && achievements->IsQuestCompleted(record->GetQuestId())) {
        plat::LocalTime when{};
        char line[64];
        if (plat::TimeToLocalCalendar(achievements->GetCompletionTime(record->GetQuestId()), when))
            std::snprintf(line, sizeof line, "%d-%d-%d", when.year, when.month, when.day);
        else
            std::snprintf(line, sizeof line, "%d-%d-%d", 0, 0, 0);
        SetText(kDate, line);
    }
}

bool CAchieveExplain::OnMouseMove() {
    const bool taken = CAchievePopupBase::OnMouseMove();
    // Runs after the base so that the hover is judged with the window already moved; it does not
    // affect the result.
    TrackRewardHover(kRewardIcon);
    return taken;
}

bool CAchieveExplain::OnRButtonUp() {
    if (!IsLaidOut()) return false;
    // Without a reward item a click on the icon counts as a click on the window body.
    if (GetControl(kRewardIcon)->IsMouseOver() && m_rewardItem) {
        ShowRewardItemInfo();
        return true;
    }
    return HitTest();
}

// Chooses the window by the item: one with sockets goes to the socket window alone, any other to
// the item explanation, with the pet window added when the item has a pet.
void CAchieveExplain::ShowRewardItemInfo() {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!m_rewardItem || !m_manager || !items) return;
    NuvorItem* item = m_rewardItem.get();
    // Either test is enough: the item's attribute and type allow sockets, or its option 75 is set.
    const bool socketed = items->GetMaxSocketCount(item->GetAttribute(0), item->GetId().type) != 0 || item->GetOption(75) != 0;
    if (socketed) {
        auto* sockets = dynamic_cast<CItemSocketExplain*>(m_manager->FindWindowById(CItemSocketExplain::kWindowId));
        if (!sockets) return;
        if (m_manager->IsWindowOpen(CItemSocketExplain::kWindowId)) m_manager->CloseWindow(CItemSocketExplain::kWindowId);
        // Set before the branch below, so the window already holds the item when only a request is
        // sent and nothing is opened here.
        sockets->SetItemObject(item);
        hud::PlayUiSound("openwindow.wav");
        // The socket record is asked for first when the client does not know it yet.
        if (items->HasSocketInfo(item)) m_manager->OpenWindow(CItemSocketExplain::kWindowId, 0);
        else items->RequestSocketInfo(item, g_pPlayerEntity ? g_pPlayerEntity->GetId() : 0);
        return;
    }
    OpenItemExplain();
    if (hud::ContentOn(47))
        if (auto* pet = dynamic_cast<CPetExplain*>(m_manager->FindWindowById(CPetExplain::kWindowId))) {
            // HasPet is asked after the item is set, since it answers for the item the window
            // holds.
            pet->SetItemObject(item);
            if (pet->HasPet()) m_manager->OpenWindow(CPetExplain::kWindowId, 0);
        }
}

void CAchieveExplain::Show() {
    CAchievePopupBase::Show();
    // Drawn after the controls, so the item lies over the icon control.
    DrawRewardItem(kRewardIcon);
}

void CAchieveExplain::Activate() {
    // Mouse moves alone set the hover, so a value left from the last time would show the
    // description before the mouse has moved.
    m_hover = 0;
    CUIBase::Activate();
}

void CAchieveExplain::Deactivate() {
    m_hover = 0;
    CUIBase::Deactivate();
}

bool CAchieveExplain::OnLButtonUp() {
    const int control = ReleasedControl();
    if (control < 0) return HitTest();
    if (control == 1) {
        hud::PlayUiSound("click.wav");
        CloseSelf();
    }
    // A release taken by another control is used up without further effect.
    return true;
}

// ---- 447: an objective ----

CAchieveSubSuccessDlg::CAchieveSubSuccessDlg(CUIMgr* manager)
    : CAchievePopupBase(kWindowId, manager, "HCS_POP_01.ui", kControls) {}

bool CAchieveSubSuccessDlg::OnLButtonUp() {
    const int control = ReleasedControl();
    if (control < 0) return HitTest();
    if (control == 1) {
        hud::PlayUiSound("click.wav");
        // The message goes out once; further clicks do nothing while m_sent is set. The window is
        // not closed here.
        if (!m_sent) {
            SendAchieveObjectiveDone(m_id, m_index);
            m_sent = 1;
        }
    }
    return true;
}

// ---- 448, 449: success ----

void CAchieveSuccessPopup::SetAchievement(QuestSystem* quest) {
    // Arms the claim that the next Activate sends, so this must run before the window is shown. It
    // is armed again on each call, even for the same quest.
    m_claimPending = 1;
    m_quest = quest;
    // A null quest ends in an empty name and title, since the title helpers accept null.
    const CQuestInfo* record = quest ? quest->GetRecord() : nullptr;
    m_name = record ? record->GetName() : std::string();
    m_titleName = AchievePopupTitleText(AchievePopupTitleRow(record), "KoreanName");
    // Empty in the base class; the pop-up with reward items overrides it to build its icon.
    TakeReward(record);
    SetText(3, m_name);
    SetText(4, m_titleName);
}

void CAchieveSuccessPopup::SendClaim() { SendAchieveClaim(m_quest ? m_quest->GetRecord() : nullptr); }

void CAchieveSuccessPopup::Activate() {
    // One claim per achievement given: showing the window again sends nothing.
    if (m_claimPending) {
        // Lowered before sending, so an activation nested in the send could not claim twice.
        m_claimPending = 0;
        SendClaim();
    }
    CUIBase::Activate();
}

bool CAchieveSuccessPopup::OnLButtonUp() {
    const int control = ReleasedControl();
    if (control < 0) return HitTest();
    if (control == 1 || control == 2) {
        hud::PlayUiSound("click.wav");
        CloseSelf();
    }
    return true;
}

CAchieveMainSuccess01Dlg::CAchieveMainSuccess01Dlg(CUIMgr* manager)
    : CAchieveSuccessPopup(kWindowId, manager, "HCS_POP_03.ui", kControls) {}

// Called from SetAchievement; SetRewardItem also drops the item of the previous achievement and
// detaches it from the explanation windows.
void CAchieveMainSuccess01Dlg::TakeReward(const CQuestInfo* record) {
    m_hover = 0;
    SetRewardItem(record);
}

bool CAchieveMainSuccess01Dlg::OnMouseMove() {
    const bool taken = CAchievePopupBase::OnMouseMove();
    TrackRewardHover(5);
    return taken;
}

bool CAchieveMainSuccess01Dlg::OnRButtonUp() {
    if (!IsLaidOut()) return false;
    // Control 5 is the reward icon. It is used without a null test because IsLaidOut has confirmed
    // six controls.
    if (!GetControl(5)->IsMouseOver()) return HitTest();
    OpenItemExplain();
    return true;
}

void CAchieveMainSuccess01Dlg::Show() {
    CAchievePopupBase::Show();
    DrawRewardItem(5);
}

// Does not override TakeReward, so no reward item is ever built for this pop-up; name, title,
// claim and closing come from the base class.
CAchieveMainSuccess02Dlg::CAchieveMainSuccess02Dlg(CUIMgr* manager)
    : CAchieveSuccessPopup(kWindowId, manager, "HCS_POP_04.ui", kControls) {}
