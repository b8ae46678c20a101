/*
 * Runs the quest conversation pages: each page loads its layout, fills a text list when activated,
 * and turns button releases into quest state changes or requests. The quest or objective has to be
 * set before Activate, because the text is read from it there. The shared base offers mouse input
 * to the controls in index order and passes the index of the control that took a release to the
 * page's Answer. Update checks the NPC separately, so a page can also end without any button.
 * Answers close the host with CloseHost(false), while Update passes true.
 */
#include "Interface3/Quest/UINpcQuestDialogs.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/Quest/NpcPortraitCache.h"
#include "Interface3/Quest/UINpcQuest.h"
#include "item/NuvorItem.h"
#include "quest/QuestInfo.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"
#include "quest/SubQuestSystem.h"
#include "tables/TextIds.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <vector>

namespace {
// Colour arguments for AddString. Title, dialog text and the completion's reward texts use the
// family's kTextColour instead.
constexpr int kOlderSpacerColour = 13, kOlderValueColour = 17, kOlderRewardColour = 16, kOlderMissingColour = 14;

// Can be null, so callers test the result before using it.
QuestSystemManager* OlderQuests() { return QuestSystemManager::GetInstance(); }

// A null quest gives a null record, so a caller that has tested the record may also use the quest
// behind it.
const CQuestInfo* OlderRecordOf(const QuestSystem* quest) { return quest ? quest->GetRecord() : nullptr; }

// Checks the NPC each frame: farther than the reach or gone closes the host. True when it closed.
bool OlderNpcGone(int32_t npcType, bool* foundFar = nullptr) {
    // An npcType of -1 counts as gone without a search, so a page with no NPC closes at its next
    // update. A distance of exactly 1000.0 still keeps the page open. At 1000.5 the result is true
    // with foundFar true, and for an NPC that is not found it is true with foundFar false.
    // foundFar is written only when the result is true, so callers start it at false.
    double distance = 0.0;
    const bool found = npcType != -1 && CUINpcQuest::FindNpcDistance(npcType, distance);
    if (found && distance <= CUINpcQuest::kNpcReach) return false;
    if (foundFar) *foundFar = found;
    return true;
}
}  // namespace

// Only a GotoSubQuestData record carries a dialog name. Other kinds give an empty string, and so
// does null, since dynamic_cast of a null pointer yields null.
std::string SubQuestIntroDialogName(const SubQuestData* record) {
    auto* conversation = dynamic_cast<const GotoSubQuestData*>(record);
    return conversation ? conversation->GetDialogName() : std::string();
}

// Same rule as the introduction, but the name comes from the record's GetTextA.
std::string SubQuestReIntroDialogName(const SubQuestData* record) {
    auto* conversation = dynamic_cast<const GotoSubQuestData*>(record);
    return conversation ? conversation->GetTextA() : std::string();
}

// ---- the family's shared behaviour ----

CUINpcQuestBase::CUINpcQuestBase(CUINpcQuest* host, int id, int x, int y, int width, int height)
    : CUIBase(id, x, y, width, height), m_host(host) {}

// Tries the second layout first when one is given, then the plain one. The control count must
// match exactly because the controls are addressed by fixed indices such as kText, kDrag and
// kClose. If neither layout fits, the dialog is made unopenable and no text list is looked up,
// which is why the methods below test m_textList before using it.
bool CUINpcQuestBase::LoadDialogLayout(const char* plain, const char* second, size_t controls) {
    bool good = second && LoadLayout(second) && GetControlCount() == controls;
    if (!good) good = LoadLayout(plain) && GetControlCount() == controls;
    if (!good) {
        SetOpenable(false);
        return false;
    }
    // The children are placed relative to the dialog, so they are positioned once as soon as the
    // layout is in.
    UpdateChildPositions();
    m_textList = dynamic_cast<CUIControlListBox*>(GetControl(kText));
    if (m_textList) {
        m_textList->SetFont(7);
        m_textList->SetLineSpacing(5);
    }
    return true;
}

// The first control that takes the press ends the search, so a lower index wins where controls
// overlap. A press on the drag control is handed to the host, which does the moving.
bool CUINpcQuestBase::OnLButtonDown() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonDown()) continue;
        if (i == kDrag && m_host) m_host->StartDrag();
        return true;
    }
    return false;
}

bool CUINpcQuestBase::OnLButtonUp() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        const int control = int(i);
        // When KeepsOfferingRelease is true, only close and confirm end the search. A release
        // taken by another control gives no answer and is offered to the controls after it.
        if (KeepsOfferingRelease() && control != kClose && control != kConfirm) continue;
        Answer(control);
        return true;
    }
    return false;
}

// Every control hears the move with no early exit, so one the cursor has just left can notice it
// too. The result depends only on the dialog's rectangle.
bool CUINpcQuestBase::OnMouseMove() {
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return IsMouseInRect();
}

bool CUINpcQuestBase::OnMouseWheel(int delta) {
    for (CUIControlBase* control : m_controls)
        if (control->OnMouseWheel(delta)) return true;
    return false;
}

// Images are drawn before the controls, so they lie behind them.
void CUINpcQuestBase::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

// The size arguments are ignored: a dialog keeps the width and height it already has, and only its
// position changes.
void CUINpcQuestBase::SetRect(int x, int y, int, int) {
    SnapToScreenEdges(x, y, m_width, m_height);
    SetPosition(x, y);
}

// Snapping may change x and y, so it comes before they are stored. The children are updated last
// because they follow the stored position.
void CUINpcQuestBase::SetPosition(int x, int y) {
    SnapToScreenEdges(x, y, m_width, m_height);
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

void CUINpcQuestBase::AddText(const std::string& text, int colour) {
    if (m_textList) m_textList->AddString(text.c_str(), colour, false, 0, 15, 0, 0);
}

// Adds a row holding a single space. The completion dialog also uses such rows to reserve room for
// its reward items.
void CUINpcQuestBase::AddSpacer() {
    if (m_textList) m_textList->AddString(" ", kOlderSpacerColour, false, 0, 15, 0, 2);
}

// The step's dialog text in the family's colour, from the top.
void CUINpcQuestBase::FillDialogText() {
    std::string text;
    if (m_quest && m_quest->LoadDialogText(text) && !text.empty()) AddText(text, kTextColour);
    // The scroll position is reset even when no text was loaded, so a position left from an
    // earlier quest does not carry over.
    if (m_textList) m_textList->SetScrollPos(0);
}

// Only reports. The callers test m_quest again afterwards and handle the missing quest themselves.
void CUINpcQuestBase::ReportActivateWithoutQuest(const char* text, const char* module) const {
    NuvorException(10, text, "no function info", module, 0);
}

// ---- 140 / 280: the offer ----

CUINpcQuestRequest::CUINpcQuestRequest(CUINpcQuest* host, int x, int y, int width, int height)
    : CUINpcQuestBase(host, 140, x, y, width, height) {
    // The offer expects five controls where the other dialogs here expect four. Its Answer is also
    // the only one that handles kDecline.
    LoadDialogLayout("NpcQuest_1.ui", nullptr, 5);
}

CUINpcQuestRequest::CUINpcQuestRequest(CUINpcQuest* host, int x, int y, int width, int height, int id)
    : CUINpcQuestBase(host, id, x, y, width, height) {
    LoadDialogLayout("NpcQuest_1.ui", "NpcQuest_1_a.ui", 5);
}

// Builds the page from top to bottom: title, dialog text, extra reward, reward lines. Empty parts
// are skipped together with their spacers. Without a record or a quest manager it shows a single
// notice line instead.
void CUINpcQuestRequest::Activate() {
    CUIBase::Activate();
    hud::PlayUiSound("openwindow.wav");
    if (!m_textList) return;
    m_textList->ResetContent();
    QuestSystemManager* quests = OlderQuests();
    const CQuestInfo* record = OlderRecordOf(m_quest);
    if (!record || !quests) {
        m_textList->AddString(hud::GameText(texts::kNoQuestDialog), kOlderMissingColour, false, 0, 15, 0, 2);
        return;
    }
    std::string line;
    quests->GetQuestTitleText(record, line);
    if (!line.empty()) {
        AddText(line, kTextColour);
        AddSpacer();
    }
    // m_quest needs no test of its own here, because a record was found and that is only possible
    // with a quest.
    if (m_quest->LoadDialogText(line) && !line.empty()) {
        AddText(line, kTextColour);
        AddSpacer();
    }
    quests->GetExtraRewardText(record, line);
    if (!line.empty()) {
        AddSpacer();
        AddText(line, kOlderValueColour);
    }
    std::vector<std::string> lines;
    quests->GetRewardLines(record, lines);
    for (const std::string& reward : lines) AddText(reward, kOlderRewardColour);
    m_textList->SetScrollPos(0);
}

// Clears the text but keeps m_quest, unlike the acceptance, re-request and completion dialogs,
// which drop it when deactivated.
void CUINpcQuestRequest::Deactivate() {
    CUIBase::Deactivate();
    hud::PlayUiSound("openwindow.wav");
    if (m_textList) m_textList->ResetContent();
}

// Close puts the quest back to idle, confirm sends the accept request, and decline marks it
// declined. Close and decline also cancel the manager's current quest.
void CUINpcQuestRequest::Answer(int control) {
    QuestSystemManager* quests = OlderQuests();
    // The local copy keeps the quest at hand for the decline branch, which still needs it after
    // CloseHost.
    QuestSystem* quest = m_quest;
    switch (control) {
        case kClose:
            hud::PlayUiSound("click.wav");
            if (quest) quest->SetState(QuestSystem::kIdle);
            if (quests) quests->CancelCurrentQuest();
            CUINpcQuest::CloseHost(false);
            break;
        case kConfirm:
            hud::PlayUiSound("click.wav");
            if (quests) quests->RequestAcceptQuest(quest);
            CUINpcQuest::CloseHost(false);
            break;
        case kDecline:
            hud::PlayUiSound("click.wav");
            // Here the host closes before the quest changes state, the reverse of the close
            // branch. Keep this order when editing either branch.
            CUINpcQuest::CloseHost(false);
            if (quest) quest->SetState(QuestSystem::kDeclined);
            if (quests) quests->CancelCurrentQuest();
            break;
        default: break;
    }
}

void CUINpcQuestRequest::Update(float) {
    const CQuestInfo* record = OlderRecordOf(m_quest);
    bool far = false;
    if (!OlderNpcGone(record ? record->GetNpcId() : -1, &far)) return;
    // Walking away sets the quest back to idle, as the close button does. If the NPC was not
    // found, or there is no record, the page closes and the quest's state stays as it is.
    if (far && m_quest) {
        m_quest->SetState(QuestSystem::kIdle);
        if (QuestSystemManager* quests = OlderQuests()) quests->CancelCurrentQuest();
    }
    CUINpcQuest::CloseHost(true);
}

// ---- 141, 142 / 281, 282: acceptance and refusal ----

CUINpcQuestAccept::CUINpcQuestAccept(CUINpcQuest* host, int x, int y, int width, int height)
    : CUINpcQuestBase(host, 141, x, y, width, height) {
    LoadDialogLayout("NpcQuest_3.ui", nullptr, 4);
}

CUINpcQuestAccept::CUINpcQuestAccept(CUINpcQuest* host, int x, int y, int width, int height, int id)
    : CUINpcQuestBase(host, id, x, y, width, height) {
    // The refusal dialogs pass through this constructor too, so the id decides the layout: 142
    // gets only the plain one, while 281 and 282 try the second one first.
    LoadDialogLayout("NpcQuest_3.ui", id >= 280 ? "NpcQuest_3_a.ui" : nullptr, 4);
}

CUINpcQuestCancel::CUINpcQuestCancel(CUINpcQuest* host, int x, int y, int width, int height)
    : CUINpcQuestAccept(host, x, y, width, height, 142) {}

CUINpcQuestCancel::CUINpcQuestCancel(CUINpcQuest* host, int x, int y, int width, int height, int id)
    : CUINpcQuestAccept(host, x, y, width, height, id) {}

// The NPC is copied because Update checks npcType rather than the quest. A null quest leaves the
// previous npcType in place.
void CUINpcQuestAccept::SetQuest(QuestSystem* quest) {
    m_quest = quest;
    if (const CQuestInfo* record = OlderRecordOf(quest)) npcType = record->GetNpcId();
}

void CUINpcQuestAccept::Activate() {
    CUIBase::Activate();
    hud::PlayUiSound("openwindow.wav");
    if (!m_quest) ReportActivateWithoutQuest(ReportText(), ReportModule());
    if (!m_textList) return;
    m_textList->ResetContent();
    // Without a quest the page deactivates itself again at once, after its old text has been
    // cleared.
    if (!m_quest) {
        Deactivate();
        return;
    }
    FillDialogText();
}

void CUINpcQuestAccept::Deactivate() {
    CUIBase::Deactivate();
    hud::PlayUiSound("openwindow.wav");
    if (m_textList) m_textList->ResetContent();
    // The quest is dropped here, so SetQuest is needed again before each activation.
    m_quest = nullptr;
}

// Close and confirm do the same thing: the page only informs, so the quest's state is not touched.
void CUINpcQuestAccept::Answer(int control) {
    if (control != kClose && control != kConfirm) return;
    hud::PlayUiSound("click.wav");
    npcType = -1;
    CUINpcQuest::CloseHost(false);
}

void CUINpcQuestAccept::Update(float) {
    if (!OlderNpcGone(npcType)) return;
    npcType = -1;
    CUINpcQuest::CloseHost(true);
}

// ---- 143 / 283: the re-request, and the NPC's ranking list ----

CUINpcQuestReRequest::CUINpcQuestReRequest(CUINpcQuest* host, int x, int y, int width, int height)
    : CUINpcQuestBase(host, 143, x, y, width, height) {
    LoadDialogLayout("NpcQuest_3.ui", nullptr, 4);
}

CUINpcQuestReRequest::CUINpcQuestReRequest(CUINpcQuest* host, int x, int y, int width, int height, int id)
    : CUINpcQuestBase(host, id, x, y, width, height) {
    LoadDialogLayout("NpcQuest_3.ui", "NpcQuest_3_a.ui", 4);
}

// The quest may be null when the page lists an NPC's ranking quests. npcType is then left alone,
// so a null quest does not erase an NPC set for the list.
void CUINpcQuestReRequest::SetQuest(QuestSystem* quest) {
    m_quest = quest;
    if (const CQuestInfo* record = OlderRecordOf(quest)) npcType = record->GetNpcId();
}

// A missing quest is not reported here, as the page can be shown without one. The list is emptied
// first, so ranking lines have to be added after activation or they would be lost.
void CUINpcQuestReRequest::Activate() {
    CUIBase::Activate();
    if (!m_textList) return;
    m_textList->ResetContent();
    FillDialogText();
}

void CUINpcQuestReRequest::Deactivate() {
    CUIBase::Deactivate();
    if (m_textList) m_textList->ResetContent();
    m_quest = nullptr;
    npcType = -1;
}

void CUINpcQuestReRequest::Answer(int control) {
    if (control != kClose && control != kConfirm) return;
    // Has to happen before closing, because Deactivate clears m_quest. With no quest, as for the
    // ranking list, the page simply closes.
    if (m_quest) m_quest->SetState(QuestSystem::kRestored);
    CUINpcQuest::CloseHost(false);
}

// Moving out of reach closes the page without setting kRestored, which only the two buttons do.
void CUINpcQuestReRequest::Update(float) {
    if (OlderNpcGone(npcType)) CUINpcQuest::CloseHost(true);
}

// ---- 146 / 284: the completion ----

CUINpcQuestComplete::CUINpcQuestComplete(CUINpcQuest* host, int x, int y, int width, int height)
    : CUINpcQuestBase(host, 146, x, y, width, height) {
    // The reward buttons exist only if the layout loaded, so a dialog that failed to load keeps
    // none.
    if (LoadDialogLayout("NpcQuest_2.ui", nullptr, 4)) CreateRewardButtons();
}

CUINpcQuestComplete::CUINpcQuestComplete(CUINpcQuest* host, int x, int y, int width, int height, int id)
    : CUINpcQuestBase(host, id, x, y, width, height) {
    if (LoadDialogLayout("NpcQuest_2.ui", "NpcQuest_2_a.ui", 4)) CreateRewardButtons();
}

// The dialog owns both its reward buttons and the items made by CreateRewardItem. Deleting a null
// slot does nothing.
CUINpcQuestComplete::~CUINpcQuestComplete() {
    for (CUIControlButton* button : rewardButtons) delete button;
    for (NuvorItem* item : rewardItems) delete item;
}

void CUINpcQuestComplete::CreateRewardButtons() {
    // The reference to the pointer matters: the new button is stored in the array itself. Buttons
    // start disabled at 0,0, and Show places and enables them.
    for (CUIControlButton*& button : rewardButtons) {
        button = new CUIControlButton();
        button->SetRect(0, 0, 32, 32);
        button->SetEnabled(false);
    }
}

// Each slot is nulled after the delete, so a later call or the destructor cannot free the item
// twice. hoveredItem points at one of these items without owning it, so it is cleared with them.
// Deactivate does not call this, so the items live until the next activation or the destructor.
void CUINpcQuestComplete::ClearRewards() {
    for (NuvorItem*& item : rewardItems) {
        delete item;
        item = nullptr;
    }
    hoveredItem = nullptr;
    chosen.fill(0);
    for (CUIControlButton* button : rewardButtons)
        if (button) button->SetEnabled(false);
    amountText.clear();
    expText.clear();
    rewardCount = 0;
    choiceCount = 0;
}

void CUINpcQuestComplete::FillRewards() {
    const CQuestInfo* record = OlderRecordOf(m_quest);
    QuestSystemManager* quests = OlderQuests();
    if (!record) return;
    const auto& entries = record->GetRewardItems();
    // Six slots: entries beyond them are not offered.
    const int count = std::min<int>(int(entries.size()), kRewardSlots);
    for (int i = 0; i < count; ++i) {
        rewardItems[size_t(i)] = CUINpcQuest::CreateRewardItem(entries[size_t(i)], i, true);
        // Each reward takes three blank rows, over which Show draws the item. With firstRewardRow
        // at 4, the rewards start at rows 4, 7 and 10. The rows are reserved even if no item could
        // be created, which keeps the later rewards at their places.
        for (int row = 0; row < 3; ++row) AddSpacer();
    }
    rewardCount = count;
    choiceCount = record->GetRewardChoiceCount();
    if (choiceCount > 0 && choiceCount == rewardCount) chosen.fill(1);
    const int64_t amount = record->GetMoneyReward();
    if (amount > 0) {
        char line[256];
        std::snprintf(line, sizeof line, "%s : %" PRIu64 " %s", hud::GameText(texts::kMoneyUnit), uint64_t(amount), hud::GameText(texts::kMoneyUnit));
        amountText = line;
        AddText(amountText, kTextColour);
    }
    if (quests) {
        quests->GetExperienceRewardText(record, expText);
        if (!expText.empty()) AddText(expText, kTextColour);
        std::string special;
        quests->GetSpecialRewardText(record, special);
        if (!special.empty()) AddText(special, kTextColour);
    }
}

// Applies only to a special reward of kind 204 with value 4.
void CUINpcQuestComplete::CheckSpecialReward() {
    const CQuestInfo* record = OlderRecordOf(m_quest);
    if (!record || record->GetSpecialRewardKind() != 204 || record->GetSpecialRewardValue() != 4) return;
    // Set before the window manager is tested, so completing still demands a pick even if window
    // 119 could not be opened.
    needsPick = 1;
    CUIMgr* ui = CUIMgr::GetInstance();
    if (!ui) return;
    // Hands over the address of pickValue, the member Complete later tests and sends with the
    // request.
    CUINpcQuest::BeginSpecialPick(record, &pickValue);
    ui->OpenWindow(119, 0);
}

void CUINpcQuestComplete::Activate() {
    CUIBase::Activate();
    if (!m_quest) ReportActivateWithoutQuest("CUINpcQuestComplete::Activate", "Interface3\\UINpcQuestComplete");
    if (!m_textList) return;
    m_textList->ResetContent();
    ClearRewards();
    // Each activation starts its rewards below its own text.
    firstRewardRow = 0;
    if (!m_quest) {
        Deactivate();
        return;
    }
    std::string text;
    if (m_quest->LoadDialogText(text) && !text.empty()) {
        AddText(text, kTextColour);
        // The row count is taken after the text is in the list, so it is the index of the first
        // row below it. Show relies on this number to find the rewards.
        firstRewardRow = m_textList->GetCount();
        AddSpacer();
    }
    FillRewards();
    CheckSpecialReward();
    m_textList->SetScrollPos(0);
}

void CUINpcQuestComplete::Deactivate() {
    CUIBase::Deactivate();
    m_quest = nullptr;
    // The next quest must not inherit the demand for a pick; CheckSpecialReward raises it again
    // where it applies.
    needsPick = 0;
}

int CUINpcQuestComplete::CountChosenRewards() const {
    int n = 0;
    for (uint8_t flag : chosen) n += flag ? 1 : 0;
    return n;
}

// Returns false when there is nothing to pick or the slot is out of range. With a choice of at
// most one, a press moves the mark to the pressed reward. With more, it toggles: if 2 of 4 may be
// chosen and two are marked, pressing a third changes nothing until one is unmarked, yet still
// returns true.
bool CUINpcQuestComplete::PressReward(int slot) {
    if (rewardCount <= choiceCount || slot < 0 || slot >= rewardCount) return false;
    const size_t i = size_t(slot);
    if (choiceCount <= 1) {
        chosen.fill(0);
        chosen[i] = 1;
        return true;
    }
    if (chosen[i]) chosen[i] = 0;
    else if (CountChosenRewards() < choiceCount) chosen[i] = 1;
    return true;
}

bool CUINpcQuestComplete::OnLButtonDown() {
    if (rewardCount > choiceCount) {
        for (int i = 0; i < rewardCount; ++i) {
            CUIControlButton* button = rewardButtons[size_t(i)];
            if (!button || !button->OnLButtonDown()) continue;
            PressReward(i);
            if (choiceCount <= 1) break;
        }
    }
    // The base gets the press even after a reward took it, and its answer alone is returned.
    return CUINpcQuestBase::OnLButtonDown();
}

bool CUINpcQuestComplete::OnMouseMove() {
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    // Worked out afresh on each move. The right and bottom edges are exclusive: a button at x 100
    // with width 32 covers 100 to 131.
    hoveredItem = nullptr;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    for (size_t i = 0; i < rewardButtons.size(); ++i) {
        const CUIControlButton* button = rewardButtons[i];
        if (button && x >= button->GetX() && x < button->GetX() + button->GetWidth() && y >= button->GetY() &&
            y < button->GetY() + button->GetHeight())
            hoveredItem = rewardItems[i];
    }
    return IsMouseInRect();
}

void CUINpcQuestComplete::Show() {
    CUINpcQuestBase::Show();
    // All buttons are switched off first and only those of rewards drawn in this pass are switched
    // on again, so a reward scrolled out of view does not keep an enabled button.
    for (CUIControlButton* button : rewardButtons)
        if (button) button->SetEnabled(false);
    if (rewardCount > 0 && m_textList) {
        const int s = m_textList->GetScrollPos(), v = m_textList->GetVisibleRowCount();
        const int rowHeight = m_textList->GetFontHeight() + m_textList->GetLineSpacing();
        // Finds the first reward whose top row is not above the visible area, rounding up. With
        // firstRewardRow 4 and scroll position 6 this is (6 - 4 + 2) / 3 = 1, and reward 1 starts
        // at row 7. Reward 0, whose top row is scrolled off, is not drawn even in part.
        int j = firstRewardRow < s ? (s - firstRewardRow + 2) / 3 : 0;
        // Past the last slot the index falls back to 0. Nothing is drawn then, since row
        // firstRewardRow lies above the visible rows.
        if (j > kRewardSlots) j = 0;
        int offset = 0;
        for (int r = s; r < s + v && j < rewardCount; ++r, offset += rowHeight) {
            // Only a reward's top row triggers drawing; the two rows below it just advance the
            // offset.
            if (r < firstRewardRow || r != firstRewardRow + 3 * j) continue;
            const int x = m_textList->GetX(), y = m_textList->GetY() + offset + 5;
            if (NuvorItem* item = rewardItems[size_t(j)]) {
                // Rewards not marked as chosen are drawn faded. The matching button is then moved
                // onto the item, so presses and hovering follow the scrolling.
                CUINpcQuest::DrawReward(item, x, y, m_textList->GetWidth(), !chosen[size_t(j)], 0xFF000000u);
                rewardButtons[size_t(j)]->SetEnabled(true);
                rewardButtons[size_t(j)]->SetPosition(x, y);
            }
            // Advances even when the slot has no item, otherwise the rewards after it would never
            // be reached.
            ++j;
        }
    }
    // Called on every draw, with null when no reward is under the cursor.
    CUINpcQuest::ShowRewardInfo(hoveredItem);
}

// Sends the completion only after its checks pass. Each early return leaves the dialog open, so
// the player can correct the choice and confirm again.
void CUINpcQuestComplete::Complete() {
    QuestSystemManager* quests = OlderQuests();
    if (!m_quest || !quests) return;
    if (choiceCount > 0) {
        // A wrong number of marks is answered with a message naming the required count.
        if (CountChosenRewards() != choiceCount) {
            char text[256];
            std::snprintf(text, sizeof text, "%d %s ", choiceCount, hud::GameText(texts::kItemsWord));
            quests->ShowTextBox(std::string(text) + hud::GameText(texts::kCannotBeChosen));
            return;
        }
        m_quest->SetRewardChoicesFromFlags(chosen.data(), chosen.size());
    }
    if (needsPick) {
        CUIMgr* ui = CUIMgr::GetInstance();
        // While window 119 is still open the pick is not final, so confirming does nothing.
        // Afterwards 0 and -1 both count as no pick.
        if (ui && ui->FindWindowById(119) && ui->IsWindowOpen(119)) return;
        if (pickValue == 0 || pickValue == -1) return;
    }
    // The request goes out before the host closes, because Deactivate clears m_quest.
    quests->RequestCompleteQuest(m_quest, pickValue);
    CUINpcQuest::CloseHost(false);
    CUINpcQuest::StartCompletionEffect();
}

void CUINpcQuestComplete::Answer(int control) {
    if (control == kClose) {
        // Closing the page marks the quest kRefused; confirming leaves the state change to the
        // request.
        if (m_quest) m_quest->SetState(QuestSystem::kRefused);
        CUINpcQuest::CloseHost(false);
    } else if (control == kConfirm) {
        hud::PlayUiSound("click.wav");
        Complete();
    }
}

void CUINpcQuestComplete::Update(float) {
    const CQuestInfo* record = OlderRecordOf(m_quest);
    bool far = false;
    // Checks the completion NPC, not the NPC the offer page checks, since the record keeps the two
    // separately.
    if (!OlderNpcGone(record ? record->GetCompletionNpcId() : -1, &far)) return;
    if (far && m_quest) m_quest->SetState(QuestSystem::kRefused);
    CUINpcQuest::CloseHost(true);
}

// ---- 147 / 285: a conversation objective's introduction ----

CUINpcSubQuestIntro::CUINpcSubQuestIntro(CUINpcQuest* host, int x, int y, int width, int height)
    : CUINpcQuestBase(host, 147, x, y, width, height) {
    LoadDialogLayout("NpcQuest_3.ui", nullptr, 4);
}

CUINpcSubQuestIntro::CUINpcSubQuestIntro(CUINpcQuest* host, int x, int y, int width, int height, int id)
    : CUINpcQuestBase(host, id, x, y, width, height) {
    LoadDialogLayout("NpcQuest_3.ui", "NpcQuest_3_a.ui", 4);
}

// Stores the id and index rather than a pointer; the record is looked up again at each use.
void CUINpcSubQuestIntro::SetSubQuest(int32_t id, uint8_t index) {
    questId = id;
    subQuestIndex = index;
}

namespace {
// A quest id of -1 and an index of 255 mean that nothing is set. The 255 test comes before the
// cast to int8_t, which would turn it into -1.
const SubQuestData* OlderObjectiveRecord(int32_t questId, uint8_t index) {
    QuestSystemManager* quests = OlderQuests();
    const CQuestInfo* record = quests && questId != -1 ? quests->GetQuestInfoMap().Find(questId) : nullptr;
    return record && index != 255 ? record->GetObjective(int8_t(index)) : nullptr;
}
}  // namespace

// If the objective is not found no text is read, and the next Update closes the page because its
// NPC is then -1.
void CUINpcSubQuestIntro::Activate() {
    CUIBase::Activate();
    const SubQuestData* objective = OlderObjectiveRecord(questId, subQuestIndex);
    if (objective && m_textList) ReadQuestDialogFile(*this, *m_textList, SubQuestIntroDialogName(objective), kTextColour);
}

void CUINpcSubQuestIntro::Deactivate() {
    CUIBase::Deactivate();
    // Back to the unset values, so an old objective is not looked up after closing.
    questId = -1;
    subQuestIndex = 255;
}

// Only closes the host; the objective's state is left unchanged, unlike in the re-introduction.
void CUINpcSubQuestIntro::Answer(int control) {
    if (control == kClose || control == kConfirm) CUINpcQuest::CloseHost(false);
}

void CUINpcSubQuestIntro::Update(float) {
    const SubQuestData* objective = OlderObjectiveRecord(questId, subQuestIndex);
    // The objective's own target NPC is the one that must stay in reach, not the quest's NPC.
    if (OlderNpcGone(objective ? objective->GetTargetId() : -1)) CUINpcQuest::CloseHost(true);
}

// ---- 148 / 286: its re-introduction ----

CUINpcSubQuestReIntro::CUINpcSubQuestReIntro(CUINpcQuest* host, int x, int y, int width, int height)
    : CUINpcQuestBase(host, 148, x, y, width, height) {
    LoadDialogLayout("NpcQuest_3.ui", nullptr, 4);
}

CUINpcSubQuestReIntro::CUINpcSubQuestReIntro(CUINpcQuest* host, int x, int y, int width, int height, int id)
    : CUINpcQuestBase(host, id, x, y, width, height) {
    LoadDialogLayout("NpcQuest_3.ui", "NpcQuest_3_a.ui", 4);
}

void CUINpcSubQuestReIntro::Activate() {
    CUIBase::Activate();
    if (!subQuest) {
        // A missing objective is reported and the page gets no text. Update then finds no NPC and
        // closes the host.
        NuvorException(10, "Invalid Pointer!", "no function info", "Interface3\\UINpcSubQuestReIntro", 0);
        return;
    }
    if (m_textList) ReadQuestDialogFile(*this, *m_textList, SubQuestReIntroDialogName(subQuest->GetRecord()), kTextColour);
}

void CUINpcSubQuestReIntro::Answer(int control) {
    if (control != kClose && control != kConfirm) return;
    // The state is set only by the two buttons, before the host closes. Walking away closes the
    // page through Update and leaves the objective as it was.
    if (subQuest) subQuest->SetState(2);
    CUINpcQuest::CloseHost(false);
}

void CUINpcSubQuestReIntro::Update(float) {
    const SubQuestData* record = subQuest ? subQuest->GetRecord() : nullptr;
    if (OlderNpcGone(record ? record->GetTargetId() : -1)) CUINpcQuest::CloseHost(true);
}
