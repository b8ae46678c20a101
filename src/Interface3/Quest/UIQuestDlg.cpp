/*
 * Runs the dialogs of an NPC quest conversation: the offer, the plain text steps, the conversation
 * objective and the completion with its reward choice. The base class loads the layout, pages the
 * text, draws the portrait and turns a released control into a call of Answer with that control's
 * index. The reward layer adds item slots that are drawn over blank rows of a second list. A quest
 * must be set before each activation, since Activate fills the lists from it and Deactivate drops
 * the pointer. While a dialog is up, Update checks the distance to the speaker and closes the
 * conversation once it is out of reach.
 */
#include "Interface3/Quest/UIQuestDlg.h"
#include "tables/TextIds.h"

#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/Quest/NpcPortraitCache.h"
#include "Interface3/Quest/UINpcQuest.h"
#include "Interface3/Quest/UINpcQuestDialogs.h"
#include "item/NuvorItem.h"
#include "quest/QuestInfo.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"
#include "quest/SubQuestSystem.h"

#include <algorithm>
#include <cstdio>

namespace {
QuestSystemManager* NewerQuests() { return QuestSystemManager::GetInstance(); }
// A null quest gives a null record, so callers need one test for both cases.
const CQuestInfo* NewerRecordOf(const QuestSystem* quest) { return quest ? quest->GetRecord() : nullptr; }

bool RewardButtonUnderCursor(const CUIControlBase* control) {
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    // The right and bottom edges are exclusive: a button at x 100 with width 32 covers 100 to 131.
    return control && x >= control->GetX() && x < control->GetX() + control->GetWidth() && y >= control->GetY() &&
           y < control->GetY() + control->GetHeight();
}
}  // namespace

// ---- the shared base ----

CUIQuestDlg_Base::CUIQuestDlg_Base(CUINpcQuest* owner, int id, int x, int y, int width, int height, int kind)
    : CUIBase(id, x, y, width, height), host(owner), portraitKind(kind) {}

// Returns false when the file does not load or the control count differs. The dialogs address
// controls by fixed index, so another count could make an index point at the wrong control; the
// dialog is then barred from opening.
bool CUIQuestDlg_Base::LoadDialogLayout(const char* file, size_t controls, int textIndex, int prevIndex,
                                        int nextIndex) {
    if (!LoadLayout(file) || GetControlCount() != controls) {
        SetOpenable(false);
        return false;
    }
    UpdateChildPositions();
    textList = dynamic_cast<CUIControlListBox*>(GetControl(textIndex));
    prevButton = dynamic_cast<CUIControlButton*>(GetControl(prevIndex));
    nextButton = dynamic_cast<CUIControlButton*>(GetControl(nextIndex));
    if (textList) {
        textList->SetFont(7);
        textList->SetLineSpacing(5);
        // The text is turned with the previous and next buttons, so the list's own bar is hidden.
        if (CUIControlScrollBar* bar = textList->GetScrollBar()) bar->SetVisible(false);
    }
    UpdatePageButtons();
    return true;
}

void CUIQuestDlg_Base::SetQuest(QuestSystem* value) {
    quest = value;
    // Reset first, so that a null quest does not keep the NPC of the one before.
    npcType = -1;
    if (const CQuestInfo* record = NewerRecordOf(value)) npcType = record->GetNpcId();
}

bool CUIQuestDlg_Base::SpeakerWithinReach() const {
    const int32_t speaker = SpeakerType();
    double distance = 0.0;
    // The distance counts only if FindNpcDistance succeeds. A speaker of -1 or one that cannot be
    // found is out of reach, which makes Update close the dialog; exactly kNpcReach is still
    // within it.
    return speaker != -1 && CUINpcQuest::FindNpcDistance(speaker, distance) && distance <= CUINpcQuest::kNpcReach;
}

bool CUIQuestDlg_Base::CheckNpcDistance() { return SpeakerWithinReach(); }

void CUIQuestDlg_Base::DrawNpcPortrait() {
    const int32_t speaker = SpeakerType();
    const CUIControlBase* frame = GetControl(GetPortraitControlIndex());
    if (speaker == -1 || !frame || frame->GetType() != CUIControlBase::kImage || !host) return;
    // The y passed on is the bottom edge of the frame: a frame at y 50 with height 120 gives 170.
    host->DrawNpcPortrait(frame->GetX(), frame->GetY() + frame->GetHeight(), speaker, portraitKind);
}

// Here page is the index of the top row, not a page number. With 25 rows and 10 visible, next
// shows at 0 and 10 but not at 20, because 20 + 10 is past the last row; previous shows from any
// row above 0.
void CUIQuestDlg_Base::UpdatePageButtons() {
    if (!textList) return;
    const int visible = textList->GetVisibleRowCount(), rows = textList->GetCount();
    auto show = [](CUIControlButton* button, bool on) {
        if (!button) return;
        button->SetVisible(on);
        // A hidden button is reset, so it does not come back still looking pressed or hovered.
        if (!on) button->ResetState();
    };
    show(prevButton, page > 0);
    show(nextButton, page + visible < rows);
}

void CUIQuestDlg_Base::PreviousPage() {
    if (!textList) return;
    // Clamped at the top: from row 4 with 10 visible rows it goes to 0, not -6.
    page = std::max(0, page - textList->GetVisibleRowCount());
    textList->SetScrollPos(page);
    UpdatePageButtons();
}

void CUIQuestDlg_Base::NextPage() {
    if (!textList) return;
    const int visible = textList->GetVisibleRowCount();
    // With 25 rows and 10 visible, the top row goes 0, 10, 20 and then stays, since only 5 rows
    // are left from there.
    if (textList->GetCount() - page >= visible) page += visible;
    textList->SetScrollPos(page);
    UpdatePageButtons();
}

bool CUIQuestDlg_Base::OnLButtonDown() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonDown()) continue;
        // Control 0 serves as the handle: pressing it drags the host window, not just this dialog.
        if (i == 0 && host) host->StartDrag();
        return true;
    }
    return false;
}

bool CUIQuestDlg_Base::OnLButtonUp() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        // The position in m_controls is what the derived classes' control constants refer to, so
        // the order in the layout file matters. The loop ends right after Answer, which may have
        // closed the dialog.
        Answer(int(i));
        return true;
    }
    return false;
}

bool CUIQuestDlg_Base::AnswerCloseKey() {
    // A negative CloseControl means the dialog has no closing answer, and the key is left
    // unhandled. Otherwise the key takes the same path as a click on that control.
    if (CloseControl() < 0) return false;
    Answer(CloseControl());
    return true;
}

bool CUIQuestDlg_Base::OnMouseMove() {
    // All controls get the move, without stopping at the first, so one that the cursor has just
    // left can drop its hover state.
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return IsMouseInRect();
}

bool CUIQuestDlg_Base::OnMouseWheel(int delta) {
    for (CUIControlBase* control : m_controls)
        if (control->OnMouseWheel(delta)) return true;
    return false;
}

void CUIQuestDlg_Base::Update(float) {
    // CloseHost gets true in the Update methods, where distance ends the conversation, and false
    // where an answer or a failed step ends it.
    if (!CheckNpcDistance()) CUINpcQuest::CloseHost(true);
}

void CUIQuestDlg_Base::Show() {
    // Images are drawn first, then the portrait, then the controls, which keeps text and buttons
    // on top.
    for (CUIControlBase* image : m_images) DrawControl(image);
    DrawNpcPortrait();
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

void CUIQuestDlg_Base::Deactivate() {
    CUIBase::Deactivate();
    hud::PlayUiSound("openwindow.wav");
    page = 0;
    // The dialog does not own the quest; it only forgets it. Code that still needs the quest has
    // to use it before the dialog is closed.
    quest = nullptr;
}

// The size arguments are ignored: the dialog keeps its own width and height and takes only the
// position.
void CUIQuestDlg_Base::SetRect(int x, int y, int, int) {
    SnapToScreenEdges(x, y, m_width, m_height);
    SetPosition(x, y);
}

void CUIQuestDlg_Base::SetPosition(int x, int y) {
    SnapToScreenEdges(x, y, m_width, m_height);
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

void CUIQuestDlg_Base::AddText(const std::string& text, int colour) {
    if (textList) textList->AddString(text.c_str(), colour, false, 0, 15, 0, 0);
}

void CUIQuestDlg_Base::AddSpacer(CUIControlListBox* list) {
    if (list) list->AddString(" ", kTextColour, false, 0, 15, 0, 2);
}

// Writes the title, a blank row, the dialog text and then any extra reward text in its own colour,
// leaving out parts that are empty. Without a record the list stays empty, which lets Activate put
// a notice there.
void CUIQuestDlg_Base::FillQuestText(bool spacerAfterDialog) {
    page = 0;
    if (!textList) return;
    textList->ResetContent();
    QuestSystemManager* quests = NewerQuests();
    const CQuestInfo* record = NewerRecordOf(quest);
    if (record && quests) {
        std::string line;
        quests->GetQuestTitleText(record, line);
        if (!line.empty()) {
            AddText(line, kTextColour);
            AddSpacer(textList);
        }
        // The result is tested before the string, because line may still hold the title when
        // loading fails.
        if (quest->LoadDialogText(line) && !line.empty()) AddText(line, kTextColour);
        if (spacerAfterDialog) AddSpacer(textList);
        quests->GetExtraRewardText(record, line);
        if (!line.empty()) {
            AddSpacer(textList);
            AddText(line, kValueColour);
        }
        textList->SetScrollPos(page);
    }
    // Comes last, because the buttons depend on the final number of rows.
    UpdatePageButtons();
}

// ---- the reward part ----

CUIQuestDlg_RewardBase::~CUIQuestDlg_RewardBase() {
    // The slots own both the item and its button, and either pointer may be replaced only after
    // deleting the old one, as FillRewardItems does.
    for (auto& slot : rewardSlots) {
        delete slot.first;
        delete slot.second;
    }
}

void CUIQuestDlg_RewardBase::FillRewardItems() {
    for (auto& slot : rewardSlots) {
        delete slot.first;
        delete slot.second;
    }
    rewardSlots.clear();
    // It may point at an item deleted just above, so it is cleared before anything can draw it.
    hoveredItem = nullptr;
    const CQuestInfo* record = NewerRecordOf(quest);
    if (!record) return;
    const auto& entries = record->GetRewardItems();
    for (size_t i = 0; i < entries.size(); ++i) {
        auto* button = new CUIControlButton();
        button->SetRect(0, 0, 32, 32);
        button->SetEnabled(false);
        // One slot is made for each reward entry, in the record's order, even if no item comes
        // back. Slot indices therefore match the entries, and later code has to test slot.first
        // for null.
        rewardSlots.emplace_back(CUINpcQuest::CreateRewardItem(entries[i], int(i), false), button);
    }
}

// Needs the slots from FillRewardItems, because their number decides how many blank rows are
// added. Items are drawn over those rows, three rows to an item.
void CUIQuestDlg_RewardBase::FillRewardPart() {
    firstRewardRow = 0;
    if (!rewardList) return;
    rewardList->ResetContent();
    QuestSystemManager* quests = NewerQuests();
    const CQuestInfo* record = NewerRecordOf(quest);
    if (!record || !quests) return;
    std::vector<std::string> lines;
    quests->GetRewardLines(record, lines, false);
    if (lines.empty()) return;
    for (const std::string& line : lines) rewardList->AddString(line.c_str(), kTextColour, false, 0, 15, 0, 0);
    // Read back from the list, so it holds however many rows the lines took. With 2 text rows,
    // item 0 belongs to row 2, item 1 to row 5 and item 2 to row 8.
    firstRewardRow = rewardList->GetCount();
    AddSpacer(rewardList);
    for (size_t i = 0; i < rewardSlots.size() * 3; ++i) AddSpacer(rewardList);
    rewardList->SetScrollPos(0);
}

// Places item j at row firstRewardRow + 3 * j and draws those within the visible rows. The offer
// passes (false, true) and the completion (true, false).
void CUIQuestDlg_RewardBase::DrawRewards(bool fromScrollRow, bool atMostTwoAtTop) {
    drawnRewards.clear();
    const CQuestInfo* record = NewerRecordOf(quest);
    if (!record || !rewardList) return;
    // All buttons are switched off first and only those drawn below are switched on, so an item
    // scrolled out of view cannot be clicked.
    for (auto& slot : rewardSlots) slot.second->SetEnabled(false);
    const int n = std::min<int>(record->GetRewardItemCount(), int(rewardSlots.size()));
    if (n == 0) return;
    const int s = rewardList->GetScrollPos(), v = rewardList->GetVisibleRowCount(), c = firstRewardRow;
    // Finds the first item starting at or below the scroll row, rounding up. With c = 2, s = 4
    // gives (2 + 2) / 3 = 1, the item at row 5, and s = 6 gives (4 + 2) / 3 = 2, the item at row
    // 8.
    int j = c >= s ? 0 : (s - c + 2) / 3;
    if (j > n) return;
    // Row start is drawn at the top of the list. With c = 2 and s = 4, fromScrollRow starts at row
    // 4 and puts item 1 one row down; without it the start is row 5 and the item sits right at the
    // top.
    const int start = fromScrollRow || s <= c ? s : c + 3 * j;
    const int rowHeight = rewardList->GetFontHeight() + rewardList->GetLineSpacing();
    int offset = 0, drawn = 0;
    for (int r = start; r <= s + v - 1 && j < n; ++r, offset += rowHeight) {
        // Rows between items are skipped, yet the loop still adds their height to offset.
        if (r != c + 3 * j) continue;
        auto& slot = rewardSlots[size_t(j)];
        if (slot.first) {
            const int x = rewardList->GetX(), y = rewardList->GetY() + offset + 5;
            slot.second->SetEnabled(true);
            slot.second->SetPosition(x, y);
            CUINpcQuest::DrawReward(slot.first, x, y, rewardList->GetWidth(), IsRewardFaded(size_t(j)), 0xFFFFFFFFu);
            drawnRewards.push_back(j);
            ++drawn;
        }
        // Counted even for a slot without an item, which leaves a gap but keeps j in step with its
        // row.
        ++j;
        // Near the top of the list the offer stops after two drawn items; from start row 2 on,
        // only the visible rows limit them.
        if (atMostTwoAtTop && start < 2 && drawn >= 2) break;
    }
    CUINpcQuest::ShowRewardInfo(hoveredItem);
}

bool CUIQuestDlg_RewardBase::OnMouseMove() {
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    // Worked out afresh on each move, so leaving an item clears it and DrawRewards passes null on.
    hoveredItem = nullptr;
    for (auto& slot : rewardSlots)
        if (RewardButtonUnderCursor(slot.second)) hoveredItem = slot.first;
    return IsMouseInRect();
}

// ---- 140 / 280: the offer ----

CUIQuestDlg_Request::CUIQuestDlg_Request(CUINpcQuest* owner, int x, int y, int width, int height, int id)
    : CUIQuestDlg_RewardBase(owner, id, x, y, width, height, 0) {
    if (!LoadDialogLayout("NpcQuest_RequestAndBeginning.ui", 8, kText, kPrev, kNext)) return;
    rewardList = dynamic_cast<CUIControlListBox*>(GetControl(kRewards));
    if (rewardList) {
        rewardList->SetFont(7);
        rewardList->SetLineSpacing(5);
    }
}

void CUIQuestDlg_Request::Activate() {
    CUIBase::Activate();
    hud::PlayUiSound("openwindow.wav");
    if (!textList) return;
    FillRewardItems();
    FillQuestText(true);
    FillRewardPart();
    // FillQuestText has left the list empty in this case. The notice changes the row count, so the
    // page buttons are set again.
    if (!NewerRecordOf(quest)) {
        textList->ResetContent();
        textList->AddString(hud::GameText(texts::kNoQuestDialog), kMissingColour, false, 0, 15, 0, 2);
        UpdatePageButtons();
    }
}

void CUIQuestDlg_Request::Deactivate() {
    CUIQuestDlg_Base::Deactivate();
    if (textList) textList->ResetContent();
    if (rewardList) rewardList->ResetContent();
}

void CUIQuestDlg_Request::Show() {
    CUIQuestDlg_Base::Show();
    DrawRewards(false, true);
}

void CUIQuestDlg_Request::Answer(int control) {
    QuestSystemManager* quests = NewerQuests();
    switch (control) {
        case kAccept:
            hud::PlayUiSound("click.wav");
            // The dialog stays until the answer moves the conversation on.
            if (quests) quests->RequestAcceptQuest(quest);
            break;
        case kDecline:
            hud::PlayUiSound("click.wav");
            // The state is set before the quest is cancelled, and only here is it kDeclined;
            // walking away in Update sets kIdle instead.
            if (quest) quest->SetState(QuestSystem::kDeclined);
            if (quests) quests->CancelCurrentQuest();
            break;
        case kPrev: PreviousPage(); break;
        case kNext: NextPage(); break;
        default: break;
    }
}

void CUIQuestDlg_Request::Update(float) {
    if (CheckNpcDistance()) return;
    // The quest is used before CloseHost, because Deactivate sets the pointer to null.
    if (quest) quest->SetState(QuestSystem::kIdle);
    if (QuestSystemManager* quests = NewerQuests()) quests->CancelCurrentQuest();
    CUINpcQuest::CloseHost(true);
}

// ---- 141, 142, 143 / 281-283: the plain text steps ----

CUIQuestDlg_Normal::CUIQuestDlg_Normal(CUINpcQuest* owner, int x, int y, int width, int height, int id, int kind)
    : CUIQuestDlg_Base(owner, id, x, y, width, height, kind) {
    LoadDialogLayout("NpcQuest_Normal.ui", 6, kText, kPrev, kNext);
}

void CUIQuestDlg_Normal::Activate() {
    CUIBase::Activate();
    hud::PlayUiSound("openwindow.wav");
    page = 0;
    if (!textList) return;
    textList->ResetContent();
    std::string text;
    // Unlike the offer, a missing quest or text shows no notice; the list just stays empty.
    if (quest && quest->LoadDialogText(text) && !text.empty()) {
        AddText(text, kTextColour);
        textList->SetScrollPos(page);
    }
    UpdatePageButtons();
}

void CUIQuestDlg_Normal::Deactivate() {
    CUIQuestDlg_Base::Deactivate();
    if (textList) textList->ResetContent();
}

void CUIQuestDlg_Normal::Answer(int control) {
    switch (control) {
        case kClose:
            hud::PlayUiSound("click.wav");
            CUINpcQuest::CloseHost(false);
            break;
        case kPrev: PreviousPage(); break;
        case kNext: NextPage(); break;
        default: break;
    }
}

// ---- 147, 148 / 285, 286: a conversation objective ----

CUIQuestDlg_SubQuest::CUIQuestDlg_SubQuest(CUINpcQuest* owner, int x, int y, int width, int height, int id)
    : CUIQuestDlg_Normal(owner, x, y, width, height, id, 0) {}

// The speaker is the target of the objective, not the NPC of the quest, and both the reach check
// and the portrait follow it.
int32_t CUIQuestDlg_SubQuest::SpeakerType() const {
    const SubQuestData* record = subQuest ? subQuest->GetRecord() : nullptr;
    return record ? record->GetTargetId() : -1;
}

void CUIQuestDlg_SubQuest::Activate() {
    CUIBase::Activate();
    const SubQuestData* record = subQuest ? subQuest->GetRecord() : nullptr;
    if (!record || !textList) return;
    // Ids 147 and 285 open the conversation with the intro text; the other ids of this class read
    // the repeat text.
    const bool intro = GetId() == 147 || GetId() == 285;
    ReadQuestDialogFile(*this, *textList, intro ? SubQuestIntroDialogName(record) : SubQuestReIntroDialogName(record),
                        kTextColour);
    UpdatePageButtons();
}

// ---- 146 / 284: the completion ----

CUIQuestDlg_Complete::CUIQuestDlg_Complete(CUINpcQuest* owner, int x, int y, int width, int height, int id, int kind)
    : CUIQuestDlg_RewardBase(owner, id, x, y, width, height, kind) {
    if (!LoadDialogLayout("NpcQuest_Complete.ui", 7, kText, kPrev, kNext)) return;
    rewardList = dynamic_cast<CUIControlListBox*>(GetControl(kRewards));
    if (rewardList) {
        rewardList->SetFont(7);
        rewardList->SetLineSpacing(5);
    }
}

int32_t CUIQuestDlg_Complete::SpeakerType() const {
    const CQuestInfo* record = NewerRecordOf(quest);
    // The NPC who takes the quest back can differ from the one SetQuest stored, so reach and
    // portrait are based on this one.
    return record ? record->GetCompletionNpcId() : -1;
}

void CUIQuestDlg_Complete::FillRewardItems() {
    CUIQuestDlg_RewardBase::FillRewardItems();
    // Runs parallel to rewardSlots, one flag for each slot, and chosenCount must stay equal to the
    // number of flags set.
    chosen.assign(rewardSlots.size(), 0);
    chosenCount = 0;
    const CQuestInfo* record = NewerRecordOf(quest);
    // When the choice count covers all slots there is nothing to choose, so they start out chosen:
    // 3 slots with a count of 3 are all set, with a count of 2 none are. The unsigned compare
    // makes a negative count very large, which also selects all.
    if (record && uint32_t(record->GetRewardChoiceCount()) >= uint32_t(rewardSlots.size())) {
        chosen.assign(rewardSlots.size(), 1);
        chosenCount = int32_t(rewardSlots.size());
    }
}

void CUIQuestDlg_Complete::Activate() {
    CUIBase::Activate();
    hud::PlayUiSound("openwindow.wav");
    if (!textList) return;
    FillRewardItems();
    FillQuestText(false);
    FillRewardPart();
    if (!NewerRecordOf(quest)) {
        textList->ResetContent();
        textList->AddString(hud::GameText(texts::kNoQuestDialog), kMissingColour, false, 0, 15, 0, 2);
        UpdatePageButtons();
        return;
    }
    // Left to the end, as it may close the conversation again or open the pick window over the
    // filled dialog.
    CheckSpecialReward();
}

void CUIQuestDlg_Complete::Deactivate() {
    CUIQuestDlg_Base::Deactivate();
    // Clears the pending pick, so the next quest shown here does not inherit it.
    needsPick = 0;
    pickValue = -1;
}

void CUIQuestDlg_Complete::Show() {
    CUIQuestDlg_Base::Show();
    DrawRewards(true, false);
}

void CUIQuestDlg_Complete::ToggleReward(size_t slot) {
    const CQuestInfo* record = NewerRecordOf(quest);
    if (!record || slot >= chosen.size()) return;
    int withItem = 0;
    for (const auto& entry : rewardSlots) withItem += entry.first ? 1 : 0;
    const int k = record->GetRewardChoiceCount();
    // Nothing can be toggled if no slot has an item or the player gets them all anyway.
    if (withItem == 0 || k >= withItem) return;
    // Below the limit a click flips the slot; at the limit it can only clear one. With 2 of 3
    // allowed and slots 0 and 1 chosen, clicking slot 2 does nothing until 0 or 1 is released.
    if (chosenCount < k) {
        chosen[slot] = chosen[slot] ? 0 : 1;
        chosenCount += chosen[slot] ? 1 : -1;
    } else if (chosen[slot]) {
        chosen[slot] = 0;
        --chosenCount;
    }
}

bool CUIQuestDlg_Complete::OnLButtonDown() {
    if (CUIQuestDlg_Base::OnLButtonDown()) return true;
    // The reward buttons are not among m_controls, so the base class does not pass them the mouse.
    // They come second, after the dialog's own controls.
    for (auto& slot : rewardSlots)
        if (slot.second->OnLButtonDown()) return true;
    return false;
}

bool CUIQuestDlg_Complete::OnLButtonUp() {
    if (CUIQuestDlg_Base::OnLButtonUp()) return true;
    for (size_t i = 0; i < rewardSlots.size(); ++i) {
        if (!rewardSlots[i].second->OnLButtonUp()) continue;
        hud::PlayUiSound("click.wav");
        ToggleReward(i);
        return true;
    }
    return false;
}

void CUIQuestDlg_Complete::Answer(int control) {
    switch (control) {
        case kComplete: Complete(); break;
        case kPrev: PreviousPage(); break;
        case kNext: NextPage(); break;
        default: break;
    }
}

void CUIQuestDlg_Complete::Update(float) {
    if (CheckNpcDistance()) return;
    // Walking away counts as refusing to complete; the state is set while the quest pointer is
    // still there.
    if (quest) quest->SetState(QuestSystem::kRefused);
    CUINpcQuest::CloseHost(true);
}

void CUIQuestDlg_Complete::CheckSpecialReward() {
    const CQuestInfo* record = NewerRecordOf(quest);
    // Only special reward kind 204 with value 4 needs a pick; other quests leave needsPick at 0
    // and CheckSpecialPick lets them through.
    if (!record || record->GetSpecialRewardKind() != 204 || record->GetSpecialRewardValue() != 4) return;
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (boxes && boxes->HasBoxOfKind(25)) {
        CUINpcQuest::CloseHost(false);
        return;
    }
    needsPick = 1;
    // Hands over the address of pickValue, so the pick can be written into this dialog while
    // window 119 is open.
    CUINpcQuest::BeginSpecialPick(record, &pickValue);
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->OpenWindow(119, 0);
}

bool CUIQuestDlg_Complete::CheckChosenRewards() {
    const CQuestInfo* record = NewerRecordOf(quest);
    const int k = record ? record->GetRewardChoiceCount() : 0;
    // A wrong number of choices stops the completion and leaves the dialog open for another try.
    // With k = 2 and one item chosen, the player gets the message; with k = 0 this test is passed.
    if (k > 0 && k != chosenCount) {
        char text[256];
        std::snprintf(text, sizeof text, "%d %s ", k, hud::GameText(texts::kItemsWord));
        if (QuestSystemManager* quests = NewerQuests()) quests->ShowTextBox(std::string(text) + hud::GameText(texts::kCannotBeChosen));
        return false;
    }
    if (k == chosenCount && quest) quest->SetRewardChoicesFromFlags(chosen.data(), chosen.size());
    return true;
}

bool CUIQuestDlg_Complete::CheckSpecialPick() {
    if (!needsPick) return true;
    CUIMgr* ui = CUIMgr::GetInstance();
    if (ui && ui->FindWindowById(119)) {
        // The selection is read again at the moment of completing. If window 119 exists but is not
        // open, the completion stops and the dialog stays.
        pickValue = CUINpcQuest::SelectedSpecialPick();
        if (!ui->IsWindowOpen(119)) return false;
    }
    // Both 0 and -1 mean that nothing was picked. This ends the conversation and closes the pick
    // window, unlike a wrong reward choice, which keeps the dialog up.
    if (pickValue == 0 || pickValue == -1) {
        CUINpcQuest::CloseHost(false);
        if (ui && ui->FindWindowById(119)) ui->CloseWindow(119);
        if (QuestSystemManager* quests = NewerQuests()) quests->ShowTextBox(hud::GameText(1100024));
        return false;
    }
    return true;
}

void CUIQuestDlg_Complete::Complete() {
    hud::PlayUiSound("click.wav");
    QuestSystemManager* quests = NewerQuests();
    if (!quest || !quests) return;
    // The reward choice is checked first, and the pick only if that passes, because
    // CheckSpecialPick can close the whole conversation.
    if (!CheckChosenRewards() || !CheckSpecialPick()) return;
    // Sent before CloseHost, since Deactivate clears the quest and sets pickValue back to -1.
    quests->RequestCompleteQuest(quest, pickValue);
    CUINpcQuest::CloseHost(false);
    if (CUIMgr* ui = CUIMgr::GetInstance())
        if (ui->FindWindowById(119)) ui->CloseWindow(119);
    CUINpcQuest::StartCompletionEffect();
}
