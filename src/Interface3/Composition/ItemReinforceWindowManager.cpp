/*
 * Runs the reinforcing of one item through four inner windows: a normal and a premium one, and an
 * option-choice window for each. The manager holds the shared state (placed items by id, mode,
 * chosen row, last answer) and passes input to the current inner window, which reports clicks,
 * drops and hovers back to it. Pressing the button either opens the option choice or sends the
 * request, after which the item slots stay pending. The answer is stored when it arrives, but
 * level, deletions and messages wait until the animation ends or the window closes.
 */
#include "Interface3/Composition/ItemReinforceWindowManager.h"
#include "Network/ItemUseMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/Composition/UIItemReinforceRoulette.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "Interface3/PetParty/PetServiceItems.h"
#include "Network/CompositionRequests.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/ReinforceMgr.h"

#include <cstdio>
#include <map>


namespace {

// Source container whose carried items are not accepted: a drop from it is swallowed before it
// reaches the manager.
constexpr int kReinfEquipment = 0;
constexpr int kReinfProgressWindow = 239;
constexpr int kReinfChatInfo = 12;
// Interaction state the item slots hold from the sent request until ProcessReinforceResult sets it
// back to 0.
constexpr int kReinfInteraction = 17;
constexpr int kReinfTextNoResources = 6496, kReinfTextSuccess = 6553, kReinfTextFailure = 6554, kReinfTextResourceIdle = 6569,
              kReinfTextResourceShort = 6570, kReinfTextResourceReady = 6571, kReinfTextNoRow = 6573, kReinfTextNoSide = 6574,
              kReinfTextTicketMismatch = 6700;
constexpr uint32_t kReinfRed = 0xFFFF0000u, kReinfWhite = 0xFFFFFFFFu;

// Null for no item, no table or no row for the type. The row names the resource type and amount,
// so an item without one can't be reinforced.
const ItemReinforceRecord* ReinfRecordOf(const NuvorItem* item) {
    CItemReinforceMgr* table = CItemReinforceMgr::GetInstance();
    return item && table ? table->Find(int(item->GetId().type)) : nullptr;
}

void ReinfClick() { hud::PlayUiSound("click.wav"); }

// The option-choice rows: option number, its name's text and the line's format.
struct ReinfOptionLine {
    int option;
    int text;
    // Must take a string and then an int, in that order, because OptionRowText passes the name and
    // the value to each format alike.
    const char* format;
};

const std::map<int, ReinfOptionLine>& ReinfOptionLines() {
    // Built on the first call and shared afterwards. Each add call gives one format to a group of
    // options: row {7, 200006} with value 5 shows text 200006 followed by " +5%".
    static const std::map<int, ReinfOptionLine> lines = [] {
        std::map<int, ReinfOptionLine> m;
        auto add = [&m](const char* format, std::initializer_list<std::pair<int, int>> rows) {
            for (const auto& [option, text] : rows) m[option] = ReinfOptionLine{option, text, format};
        };
        add("%s +%d", {{1, 200000}, {2, 200001}, {3, 200003}, {4, 200002}, {5, 200004}, {6, 200005}, {9, 200008},
                       {10, 200009}, {20, 200010}, {21, 200011}, {28, 200012}, {29, 200018}, {48, 200044},
                       {49, 200045}, {93, 200063}});
        add("%s +%d%%", {{7, 200006},   {8, 200007},   {11, 200029},  {12, 200028},  {13, 200035},  {14, 200030},
                         {15, 200031},  {22, 200018},  {23, 200013},  {24, 200017},  {25, 200016},  {26, 200014},
                         {27, 200015},  {30, 200043},  {31, 200033},  {32, 200034},  {33, 200032},  {34, 200036},
                         {35, 200037},  {36, 200038},  {37, 200039},  {38, 200040},  {39, 200041},  {40, 200042},
                         {51, 200047},  {52, 200048},  {53, 200049},  {71, 200056},  {91, 200061},  {92, 200062},
                         {94, 200065},  {95, 200066},  {96, 200067},  {97, 6461},    {98, 6459},    {99, 200070},
                         {100, 6462},   {101, 6460}});
        add("%s %d%%", {{16, 200024}, {17, 200025}, {18, 200026}, {19, 200027}});
        // The lone trailing percent of these prints nothing: the line shows no percent sign.
        add("%s +%d", {{50, 200046}, {54, 200050}, {55, 200051}, {59, 200052}, {70, 200055}, {72, 200057},
                       {89, 200059}, {90, 200060}});
        return m;
    }();
    return lines;
}

}  // namespace

namespace reinforce {

NuvorItemSlotManager* Slots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// Placed items are held as ids and looked up at each use, so one that has left the slots in the
// meantime comes back as null and no stale pointer is kept.
NuvorItem* ItemById(const NuvorID2& id) {
    NuvorItemSlotManager* slots = reinforce::Slots();
    return slots && !id.IsNull() ? slots->FindItem(id) : nullptr;
}

NuvorItem* ItemAt(int inven, int slot) {
    NuvorItemSlotManager* slots = reinforce::Slots();
    return slots ? slots->GetItem(inven, slot) : nullptr;
}

// No item gives kind 0, which lies outside the ranges tested here and so counts as neither weapon
// nor premium material.
int KindOf(const NuvorItem* item) { return item ? item->GetAttribute(0) : 0; }

// Kinds 1 to 12 and 233 to 235 keep their level in the weapon option, all others in the armor
// option: kind 234 takes the first, kind 13 the second. Reading and writing a level both go
// through here, so they agree on the option.
int LevelOption(int kind) {
    return (kind >= 1 && kind <= 12) || (kind >= 233 && kind <= 235) ? kOptionWeaponReinforce : kOptionArmorReinforce;
}

// A row's text, empty for an option outside the table.
std::string OptionRowText(int option, int value) {
    const auto& lines = ReinfOptionLines();
    auto it = lines.find(option);
    if (it == lines.end()) return std::string();
    char text[256];
    // The options' names: texts 6459 to 6462, 200000 to 200018, 200024 to 200052, 200055 to 200057, 200059 to 200063,
    // 200065 to 200067 and 200070.
    std::snprintf(text, sizeof text, it->second.format, hud::GameText(it->second.text), value);
    return text;
}

}  // namespace reinforce

bool IsReinforceableItem(const NuvorItem* item) {
    // The table row is required because the cost of the request is read from it; Trinity kinds are
    // turned away even when they have one.
    return item && ReinfRecordOf(item) && item->GetAttribute(1) == 11 && !reinforce::IsTrinityKind(reinforce::KindOf(item));
}

// Drops, new requests and closing by button are refused while this holds, since the coming answer
// still refers to the placed items.
bool IsItemSlotBusy() {
    NuvorItemSlotManager* slots = reinforce::Slots();
    return slots && slots->IsRequestPending();
}

void ClearChoiceBoxes(CUIBase& controls, int first) {
    // Runs over kShownOptions controls, more than the rows on show; the cast passes over whatever
    // is not a check box.
    for (int i = first; i < first + CReinforceWinManagerBase::kShownOptions; ++i)
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(controls.GetControl(i))) box->SetCheck(false);
}

// Makes the check boxes act as one radio group. The index is that of the control in the window,
// not the row number.
void SelectChoiceBox(CUIBase& controls, int first, int index) {
    ClearChoiceBoxes(controls, first);
    if (auto* box = dynamic_cast<CUIControlCheckBox*>(controls.GetControl(index))) box->SetCheck(true);
}

void ClearOptionRows(CUIBase& controls, int first) {
    for (int i = first; i < first + CReinforceWinManagerBase::kRows; ++i) craft::SetBoxText(controls, i, "");
}

// ---------------------------------------------------------------- inner windows

CReinforceChildWindow::CReinforceChildWindow(CReinforceWinManagerBase* owner, Role role, const char* layout,
                                             size_t controls)
    : CUIBase(kInnerWindowId), m_owner(owner), m_role(role) {
    SetParent(owner);
    LoadLayout(layout);
    // Handlers address controls by fixed index, so a layout with another control count would put
    // clicks on the wrong ones; such a window is marked as not openable. Otherwise it is centred:
    // a 300-wide window on a 1024-wide screen starts at 512 - 150 = 362.
    if (GetControlCount() != controls) SetOpenable(false);
    else MoveAndPlace(GetScreenWidth() / 2 - m_width / 2, GetScreenHeight() / 2 - m_height / 2);
}

bool CReinforceChildWindow::OnLButtonDown() {
    // The offset lives in the manager; OnMouseMove reads the same two numbers to place the window
    // while the button is held.
    int* drag = m_owner->DragOffset(*this);
    return hud::PressAndStartDrag(*this, 0, drag[0], drag[1]);
}

bool CReinforceChildWindow::OnLButtonUp() {
    // Controls are asked in index order and the first that takes the release ends the search. A
    // completed click goes to OnChildControl; a mere release matters only with an item on the
    // cursor and goes to OnChildDrop.
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (control->OnLButtonUp()) {
            ReinfClick();
            m_owner->OnChildControl(*this, int(i));
            return true;
        }
        if (control->OnLButtonRelease()) {
            if (petsvc::CarriedItem()) {
                CMouseHandler* mouse = CMouseHandler::GetInstance();
                if (mouse && mouse->GetSourceContainer() == kReinfEquipment) return true;
                m_owner->OnChildDrop(*this, int(i));
            }
            return true;
        }
    }
    return false;
}

bool CReinforceChildWindow::OnMouseMove() {
    int x = 0, y = 0;
    const int* drag = m_owner->DragOffset(*this);
    if (hud::HeldDragPosition(*this, 0, drag[0], drag[1], x, y)) {
        if (IsOptionChoice()) m_owner->MoveExWindows(x, y);
        else m_owner->MoveMainWindows(x, y);
    }
    // Every control gets the move, not just the one under the cursor, so each can bring its hover
    // state up to date.
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        control->OnMouseMove();
        if (auto* button = dynamic_cast<CUIControlButton*>(control); button && button->IsHover())
            m_owner->OnChildHover(*this, int(i));
    }
    return HitTest();
}

void CReinforceChildWindow::Show() {
    ShowImagesAndControls();
    if (NuvorItem* work = m_owner->WorkItem()) {
        // Drawn after the controls, so the icon lies on top of its slot.
        petsvc::DrawSlotItem(work, GetControl(WorkSlotControl()), false);
        if (m_role == kPremium)
            if (NuvorItem* side = m_owner->SideItem()) petsvc::DrawSlotItem(side, GetControl(6), false);
        // With the ticket switch off the line is worked out again at each drawing, so resources
        // gained or spent in the bags show without any notice to this window.
        if (!hud::ContentOn(reinforce::kContentTicket)) m_owner->UpdateResourceText();
    }
}

void CReinforceChildWindow::Activate() {
    CUIBase::Activate();
    if (IsOptionChoice()) m_owner->OnExActivate(*this);
}

// An option-choice window hands control back to its main window here; a main window only puts its
// resource line back to the idle text.
void CReinforceChildWindow::Deactivate() {
    if (IsOptionChoice()) m_owner->OnExDeactivate(*this);
    else m_owner->ResetResourceText();
    CUIBase::Deactivate();
}

// ---------------------------------------------------------------- the manager

CReinforceWinManagerBase::CReinforceWinManagerBase(CUIMgr* manager, int windowId, int rouletteOwnerKind)
    : CUIBase(windowId), m_manager(manager),
      m_roulette(std::make_unique<CUIItemReinforceRoulette>(this, rouletteOwnerKind)) {}

CReinforceWinManagerBase::~CReinforceWinManagerBase() {
    if (m_gauge) m_gauge->Deactivate();
}

CItemReinforceWindowManager::CItemReinforceWindowManager(CUIMgr* manager)
    : CReinforceWinManagerBase(manager, kWindowId, 0) {
    // The position in the array is the mode number SetMode indexes with, and the window's role: 0
    // normal, 1 premium, 2 and 3 their option-choice windows. Keep this order.
    m_children[0] = std::make_unique<CUINormalReinforceWindow>(this);
    m_children[1] = std::make_unique<CUIPremiumReinforceWindow>(this);
    m_children[2] = std::make_unique<CUINormalReinforceExWindow>(this);
    m_children[3] = std::make_unique<CUIPremiumReinforceExWindow>(this);
    // Called from the derived constructor because the base constructor runs before any child
    // exists, and the resource texts are written into children 0 and 1.
    InitChildren();
}

void CReinforceWinManagerBase::InitChildren() {
    // The Normal window is current until the first switch (mode -1).
    m_current = m_children[0].get();
    ResetResourceText();
}

CUIEffect_SF* CReinforceWinManagerBase::ProgressWindow() const {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUIEffect_SF*>(ui->FindWindowById(kReinfProgressWindow)) : nullptr;
}

// Left to the UI manager to carry out, because the callers are still inside this window's own
// click or update handling.
void CReinforceWinManagerBase::CloseLater() {
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(GetId());
}

NuvorItem* CReinforceWinManagerBase::WorkItem() const { return reinforce::ItemById(m_work); }
NuvorItem* CReinforceWinManagerBase::SideItem() const { return reinforce::ItemById(m_side); }
NuvorItem* CReinforceWinManagerBase::TicketItem() const { return reinforce::ItemById(m_ticket); }
NuvorItem* CReinforceWinManagerBase::HoveredItem() const { return reinforce::ItemById(m_hovered); }

void CReinforceWinManagerBase::SetTicketItem(NuvorItem* item) {
    // The former ticket gives up its in-use mark first; otherwise it would stay blocked after
    // being replaced. Passing null just clears the slot.
    ForgetTicket();
    if (!item) return;
    item->inUse = true;
    m_ticket = item->GetId();
}

// The in-use mark keeps the item from being dropped into a second slot, as OnChildDrop refuses
// marked items. The item must not be null, and the slot should be empty, since a former item's
// mark isn't cleared here.
void CReinforceWinManagerBase::PlaceWork(NuvorItem* item) {
    item->inUse = true;
    m_work = item->GetId();
}

void CReinforceWinManagerBase::PlaceSide(NuvorItem* item) {
    item->inUse = true;
    m_side = item->GetId();
}

void CReinforceWinManagerBase::ForgetWork() {
    // The mark is cleared before the id, because the item can be found only through the id.
    if (NuvorItem* item = WorkItem()) item->inUse = false;
    m_work = NuvorID2();
}

void CReinforceWinManagerBase::ForgetSide() {
    if (NuvorItem* item = SideItem()) item->inUse = false;
    m_side = NuvorID2();
}

void CReinforceWinManagerBase::ForgetTicket() {
    if (NuvorItem* item = TicketItem()) item->inUse = false;
    m_ticket = NuvorID2();
}

void CReinforceWinManagerBase::SetMode(uint16_t mode) {
    m_mode = mode;
    // A mode above 3 shows the normal window, though m_mode keeps the number it was given.
    const int role = mode <= 3 ? int(mode) : 0;
    m_current = m_children[role].get();
    // Only the option-choice windows are activated on a switch: their activation fills the rows
    // from the placed item.
    if (role == 2 || role == 3) m_current->Activate();
}

// Lets go of the work and side items but keeps the ticket, which has its own ForgetTicket.
void CReinforceWinManagerBase::ReleaseItems() {
    ForgetWork();
    ForgetSide();
    m_hovered = NuvorID2();
    m_chosenRow = -1;
}

void CReinforceWinManagerBase::ResetResourceText() {
    craft::SetBoxText(*m_children[0], kNormalResourceText, hud::GameText(kReinfTextResourceIdle), kReinfWhite);
    craft::SetBoxText(*m_children[1], kPremiumResourceText, hud::GameText(kReinfTextResourceIdle), kReinfWhite);
}

void CReinforceWinManagerBase::UpdateResourceText() {
    const ItemReinforceRecord* record = ReinfRecordOf(WorkItem());
    NuvorItemSlotManager* slots = reinforce::Slots();
    if (!record || !slots) return;
    // With 10 needed and 7 in the bags, the red line names the resource and the 3 still missing. A
    // shortage is written to both main windows, a sufficient stock only to the one the mode points
    // to.
    const int have = slots->CountItemsOfType(uint32_t(record->resourceType));
    const int need = record->resourceValue;
    if (have < need) {
        char text[512] = {};
        if (CTextMgr* texts = CTextMgr::GetInstance())
            texts->FormatText(kReinfTextResourceShort, text, sizeof text, "%s,%d",
                              craft::NameOfType(uint32_t(record->resourceType)).c_str(), need - have);
        craft::SetBoxText(*m_children[0], kNormalResourceText, text, kReinfRed);
        craft::SetBoxText(*m_children[1], kPremiumResourceText, text, kReinfRed);
    } else if (m_mode != 1) {
        craft::SetBoxText(*m_children[0], kNormalResourceText, hud::GameText(kReinfTextResourceReady), kReinfWhite);
    } else if (SideItem()) {
        craft::SetBoxText(*m_children[1], kPremiumResourceText, hud::GameText(kReinfTextResourceReady), kReinfWhite);
    } else {
        // The resources suffice, but the premium window won't send without a side item, so its
        // line stays red.
        craft::SetBoxText(*m_children[1], kPremiumResourceText, hud::GameText(kReinfTextNoSide), kReinfRed);
    }
}

bool CReinforceWinManagerBase::HasEnoughResources() const {
    const ItemReinforceRecord* record = ReinfRecordOf(WorkItem());
    NuvorItemSlotManager* slots = reinforce::Slots();
    return record && slots && slots->CountItemsOfType(uint32_t(record->resourceType)) >= record->resourceValue;
}

bool CReinforceWinManagerBase::NeedsOptionChoice() const {
    const NuvorItem* work = WorkItem();
    if (!work) return false;
    std::map<int, int> options;
    work->CopyOptions(options);
    // An item already full of options has no place for a new level option, so the player must give
    // one up. Once it carries a level, that option is simply overwritten and no choice is needed.
    return options.size() >= size_t(kShownOptions) && work->GetOption(reinforce::LevelOption(reinforce::KindOf(work))) == 0;
}

bool CReinforceWinManagerBase::SendReinforceRequest() {
    NuvorItem* work = WorkItem();
    if (!work || IsItemSlotBusy()) return false;
    if (!HasEnoughResources()) {
        hud::ChatLine(hud::GameText(kReinfTextNoResources), kReinfChatInfo);
        return false;
    }
    const bool tickets = UsesTickets() && hud::ContentOn(reinforce::kContentTicket);
    NuvorItem* ticket = TicketItem();
    // Under switch 223 a request needs a ticket (the Trinity window never holds one).
    if (hud::ContentOn(reinforce::kContentTicket) && !(tickets && ticket)) return false;
    // The row is turned into its option number; 0 tells that no option is given up. The option's
    // present value is read from the item and sent along.
    const int option = m_chosenRow >= 0 && m_chosenRow < kRows ? m_shownOptions[m_chosenRow] : 0;
    const uint16_t value = uint16_t(option ? uint32_t(work->GetOption(option)) : 0u);
    if (SendItemReinforce(*work, SideItem(), uint8_t(option), value, tickets ? ticket : nullptr) != 0) {
        ReleaseItems();
        return false;
    }
    // Only after a successful send: marking the slots earlier would leave them pending with no
    // answer to end it.
    if (NuvorItemSlotManager* slots = reinforce::Slots()) craft::AwaitAnswer(*slots, kOpcode, kReinfInteraction);
    return true;
}

void CReinforceWinManagerBase::OnReinforceAnswer(const uint8_t* record, size_t size) {
    // A missing or short record is dropped here, so the fixed offsets read later lie inside the
    // copy.
    if (!record || size < kAnswerSize) return;
    // Kept until the animation ends. As read below, byte 0 is the error code, 1 success, 2
    // destroyed, 11 and 12 the work item's inventory and slot, 21 and 22 the side item's, 23 the
    // level to set.
    std::copy(record, record + kAnswerSize, m_answer);
    // Resources go at once, for a failed attempt as well as a successful one; only an error code
    // spares them.
    if (m_answer[0] == 0) ConsumeResources();
    NuvorItem* side = reinforce::ItemAt(m_answer[21], m_answer[22]);
    if (side && reinforce::KindOf(side) == reinforce::kKindPremiumMaterial) {
        m_roulette->Activate();
        // The reel only stops once it has a target: without the placed item the answer's own item
        // gives the current level.
        NuvorItem* work = WorkItem();
        if (!work) work = reinforce::ItemAt(m_answer[11], m_answer[12]);
        // The reel is given the change, not the level itself: an answer of 7 for an item at 5 sets
        // it to 2.
        m_roulette->SetTarget(work ? int(m_answer[23]) - work->GetOption(reinforce::LevelOption(reinforce::KindOf(work))) : 0);
    } else {
        StartGauge();
        if (CUIEffect_SF* progress = ProgressWindow()) {
            progress->Activate();
            progress->Start(m_answer[1] == 1);
        }
    }
    if (UsesTickets() && hud::ContentOn(reinforce::kContentTicket))
        if (NuvorItem* ticket = TicketItem()) {
            const int stack = ticket->GetAttribute(9);
            if (stack > 1) {
                ticket->SetAttribute(9, stack - 1);
            } else if (NuvorItemSlotManager* slots = reinforce::Slots()) {
                // Forgotten before the deletion, while the id still leads to the item whose mark
                // has to be cleared.
                ForgetTicket();
                slots->DeleteSlotItem(ticket, __LINE__, __FILE__, "itemReinforce");
            }
        }
}

void CReinforceWinManagerBase::StartGauge() {
    // A gauge still open from before is closed before the new one replaces it.
    if (m_gauge) m_gauge->Deactivate();
    m_gauge = std::make_unique<CUIGauge>(m_manager);
    m_gauge->total = m_gaugeDuration;
    m_gauge->elapsed = 0.0f;
    m_gauge->Activate();
    hud::PlayUiSound("ing.wav");
}

// The cost is found through the placed work item, so it must still be in its slot. With 5 to pay
// and stacks of 2 and 9, the first is deleted, 3 remain, and the second is set to 6.
void CReinforceWinManagerBase::ConsumeResources() {
    const ItemReinforceRecord* record = ReinfRecordOf(WorkItem());
    NuvorItemSlotManager* slots = reinforce::Slots();
    if (!record || !slots) return;
    int left = record->resourceValue;
    while (left > 0) {
        NuvorItem* item = slots->FindIdleItemByType(uint32_t(record->resourceType));
        if (!item) break;  // the bags hold fewer than the server counted
        const int stack = item->GetAttribute(9);
        if (stack > left) {
            item->SetCurStack(stack - left, "ItemReinforce recipe use");
            break;
        }
        slots->DeleteSlotItem(item, __LINE__, __FILE__, "ItemReinforce recipe use");
        // A stack of 0 or less counts as 1, so each pass brings the loop nearer its end.
        left -= stack > 0 ? stack : 1;
    }
}

void CReinforceWinManagerBase::ApplyLevel(NuvorItem* item) {
    if (!item) return;
    // The option given up goes first, making room for the level option. Both m_chosenRow and
    // m_shownOptions must still hold the values of the request.
    if (m_chosenRow >= 0 && m_chosenRow < kRows && m_shownOptions[m_chosenRow] != 0)
        item->RemoveOption(m_shownOptions[m_chosenRow]);
    // The answer carries the resulting level, so it is set and not added to the old one.
    item->SetOption(reinforce::LevelOption(reinforce::KindOf(item)), m_answer[23]);
}

const char* CReinforceWinManagerBase::SideDeleteTag(int kind) const {
    // A null tag means the side item is kept: ProcessReinforceResult deletes only an item that
    // gets a tag.
    return kind == reinforce::kKindPremiumMaterial ? "ItemReinforce SideItem" : nullptr;
}

// Applies the stored answer and ends the request. The item changes come before m_chosenRow is
// reset, because ApplyLevel needs it, and the pending state is cleared last. An error code changes
// no item: its message is shown and the placed items are released.
void CReinforceWinManagerBase::ProcessReinforceResult() {
    NuvorItemSlotManager* slots = reinforce::Slots();
    if (m_answer[0] != 0) {
        NuvorItemManager::ShowError(m_answer[0]);
        ReleaseItems();
    } else {
        const bool success = m_answer[1] == 1, destroyed = m_answer[2] == 1;
        hud::PlayUiSound(success ? "suces.wav" : "fail.wav");
        hud::ChatLine(hud::GameText(success ? kReinfTextSuccess : kReinfTextFailure), kReinfChatInfo);
        if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
            effects->AddEffect(success ? CUIEffectMgr::kSuccess : CUIEffectMgr::kFailure);
            effects->SetEffectTime(2.0f);
        }
        // Taken from the place named in the answer, not from m_work, so the result reaches the
        // item even if this window has let go of it.
        NuvorItem* work = reinforce::ItemAt(m_answer[11], m_answer[12]);
        if (!success && destroyed) {
            if (work && slots) {
                if (work->GetId() == m_work) ForgetWork();
                work->inUse = false;
                slots->DeleteSlotItem(work, __LINE__, __FILE__, "ItemReinforce WorkItem");
            }
        } else {
            // Reached by a success and by a failure that left the item whole; either way the level
            // becomes the one in the answer.
            ApplyLevel(work);
        }
        NuvorItem* side = reinforce::ItemAt(m_answer[21], m_answer[22]);
        if (const char* tag = side ? SideDeleteTag(reinforce::KindOf(side)) : nullptr; tag && slots) {
            if (side->GetId() == m_side) ForgetSide();
            side->inUse = false;
            slots->DeleteSlotItem(side, __LINE__, __FILE__, tag);
        }
        ForgetSide();
        // An item that survived stays in its slot, ready for another attempt.
        if (destroyed) ForgetWork();
        m_hovered = NuvorID2();
        m_chosenRow = -1;
        if (m_current && m_current->IsOptionChoice()) {
            // The item's options may have changed, so the boxes and lines are cleared and built
            // again. With the item destroyed the rows stay blank.
            ClearChoiceBoxes(*m_current, kFirstChoiceBox);
            ClearOptionRows(*m_current, kFirstOptionRow);
            FillOptionRows(*m_current, kFirstOptionRow);
        }
    }
    if (slots) {
        slots->SetInteractionState(0);
        // Another window's request may be the one pending now: only this one's is ended.
        if (slots->request.opcode == kOpcode || slots->request.opcode == 0) slots->ClearPendingRequest();
    }
    m_roulette->Deactivate();
}

// Rows follow the map's order, by rising option number. Row k of the window and m_shownOptions[k]
// must stay in step, because a ticked box is turned into an option through that array.
void CReinforceWinManagerBase::FillOptionRows(CUIBase& controls, int first) {
    const NuvorItem* work = WorkItem();
    if (!work) return;
    std::map<int, int> options;
    work->CopyOptions(options);
    int row = 0;
    for (const auto& [option, value] : options) {
        if (row >= kShownOptions) break;
        m_shownOptions[row] = option;
        // The layout holds twelve rows: the 13th and 14th options are kept, not shown.
        if (row < kRows && value > 0) craft::SetBoxText(controls, first + row, reinforce::OptionRowText(option, value));
        // Counted even when no text was written: options 3, 9 and 20 with values 10, 0 and 4 take
        // rows 0, 1 and 2, and row 1 stays blank.
        ++row;
    }
}

// The normal and premium windows move together, so switching between them doesn't make the window
// jump.
void CReinforceWinManagerBase::MoveMainWindows(int x, int y) {
    m_children[0]->SetPosition(x, y);
    m_children[1]->SetPosition(x, y);
}

void CReinforceWinManagerBase::MoveExWindows(int x, int y) {
    m_children[2]->SetPosition(x, y);
    m_children[3]->SetPosition(x, y);
}

void CReinforceWinManagerBase::OnExActivate(CReinforceChildWindow& child) {
    // Cleared first so that rows past the item's last option hold 0, which the request reads as no
    // option, and not a number left from an earlier item.
    for (int& option : m_shownOptions) option = 0;
    FillOptionRows(child, kFirstOptionRow);
}

void CReinforceWinManagerBase::OnExDeactivate(CReinforceChildWindow& child) {
    ClearOptionRows(child, kFirstOptionRow);
    ClearChoiceBoxes(child, kFirstChoiceBox);
    m_chosenRow = -1;
    // Makes the matching main window current again, so input and drawing return to it once the
    // choice closes.
    SetMode(child.GetRole() == CReinforceChildWindow::kNormalEx ? 0 : 1);
}

void CReinforceWinManagerBase::OnChildHover(CReinforceChildWindow& child, int index) {
    // Stores only the id; the item information itself is drawn by the manager's Show.
    if (index == child.WorkSlotControl()) m_hovered = m_work;
    else if (child.GetRole() == CReinforceChildWindow::kPremium && index == 6) m_hovered = m_side;
}

// Does nothing without a work item or, in the premium window, without a side item. The resource
// check comes later, in SendReinforceRequest.
void CReinforceWinManagerBase::OnReinforcePressed(CReinforceChildWindow& child) {
    if (!WorkItem()) return;
    if (child.GetRole() == CReinforceChildWindow::kPremium && !SideItem()) return;
    if (NeedsOptionChoice()) SetMode(2);  // the side item stays for the later request
    else SendReinforceRequest();
}

void CReinforceWinManagerBase::OnChildControl(CReinforceChildWindow& child, int index) {
    const bool pending = IsItemSlotBusy();
    if (child.IsOptionChoice()) {
        if (index == 2) {
            // The row must be picked first, because the request names the option to give up.
            if (m_chosenRow >= 0) SendReinforceRequest();
            else hud::ChatLine(hud::GameText(kReinfTextNoRow), kReinfChatInfo);
        } else if (index == 3) {
            if (pending) return;
            child.Deactivate();
            SetMode(child.GetRole() == CReinforceChildWindow::kNormalEx ? 0 : 3);
        } else if (index >= kFirstChoiceBox && index < kFirstChoiceBox + kRows) {
            // Control index to row: the box at kFirstChoiceBox + 4 picks row 4.
            m_chosenRow = index - kFirstChoiceBox;
            SelectChoiceBox(child, kFirstChoiceBox, index);
        }
        return;
    }
    const bool premium = child.GetRole() == CReinforceChildWindow::kPremium;
    // In the main windows controls 1 and 4 close, 2 switches between normal and premium, 3 starts
    // the reinforcing, and a click on slot 5 or 6 takes its item out.
    switch (index) {
        case 1:
            if (pending) break;
            ReinfClick();
            CloseLater();
            break;
        case 4:
            if (!pending) CloseLater();
            break;
        case 2:
            if (premium && pending) break;
            // Switching empties both slots, so the items have to be placed anew in the other
            // window.
            ReleaseItems();
            ResetResourceText();
            SetMode(premium ? 0 : 1);
            break;
        case 3: OnReinforcePressed(child); break;
        case 5:
            // Not while a request is pending: the cost of a good answer is looked up through this
            // item.
            if (WorkItem() && !pending) {
                ForgetWork();
                ResetResourceText();
            }
            break;
        case 6:
            if (premium && !pending) ForgetSide();
            break;
        default: break;
    }
}

void CReinforceWinManagerBase::DropOnWork(CReinforceChildWindow& child, NuvorItem* item) {
    (void)child;
    NuvorItem* ticket = TicketItem();
    if (hud::ContentOn(reinforce::kContentTicket) && ticket) {
        const int kind = reinforce::KindOf(item), ticketKind = reinforce::KindOf(ticket);
        // Ticket kind 204 goes with the weapon kinds and 205 with kinds 13 to 18; another ticket
        // kind fits nothing. With ticket 204, kind 234 passes and kind 15 gets the mismatch
        // message.
        const bool fits = ticketKind == 204   ? (kind >= 1 && kind <= 12) || (kind >= 233 && kind <= 235)
                          : ticketKind == 205 ? kind >= 13 && kind <= 18
                                              : false;
        if (!fits) {
            hud::ChatLine(hud::GameText(kReinfTextTicketMismatch), kReinfChatInfo);
            return;
        }
    }
    // A filled slot is not swapped; its item has to be taken out first. DropCarried is called only
    // once the item is placed, so a refused one stays on the cursor.
    if (!WorkItem() && IsWorkItemAllowed(item)) {
        PlaceWork(item);
        petsvc::DropCarried();
    }
}

void CReinforceWinManagerBase::DropOnSide(NuvorItem* item) {
    if (!SideItem() && reinforce::KindOf(item) == reinforce::kKindPremiumMaterial) {
        PlaceSide(item);
        petsvc::DropCarried();
    }
}

void CReinforceWinManagerBase::OnChildDrop(CReinforceChildWindow& child, int index) {
    NuvorItem* item = petsvc::CarriedItem();
    // Common to both slots: nothing is placed while a request is pending, and an item already
    // marked in use is refused.
    if (!item || IsItemSlotBusy() || item->inUse) return;
    if (child.IsOptionChoice()) return;
    if (index == 5) DropOnWork(child, item);
    else if (index == 6 && child.GetRole() == CReinforceChildWindow::kPremium) DropOnSide(item);
}

bool CReinforceWinManagerBase::OnLButtonDown() { return m_current && m_current->OnLButtonDown(); }
bool CReinforceWinManagerBase::OnLButtonUp() { return m_current && m_current->OnLButtonUp(); }
bool CReinforceWinManagerBase::OnLButtonDblClk() { return m_current && m_current->OnLButtonDblClk(); }
bool CReinforceWinManagerBase::HitTest() { return m_current && m_current->HitTest(); }
// Follows the current inner window, which is not openable when its layout had the wrong number of
// controls.
bool CReinforceWinManagerBase::CanOpen() { return m_current && m_current->IsOpenable(); }

bool CReinforceWinManagerBase::OnMouseMove() {
    // Cleared on each move and set again by OnChildHover when the cursor is over a filled slot, so
    // the information vanishes as the cursor leaves.
    m_hovered = NuvorID2();
    return m_current && m_current->OnMouseMove();
}

void CReinforceWinManagerBase::Update(float seconds) {
    // Kept for Show, which moves the gauge and the progress window on by this time.
    m_lastFrame = seconds;
    if (m_roulette->IsActive()) m_roulette->Update(seconds);
    // The distance to the NPC isn't checked while the ticket switch is on, nor during a pending
    // request, whose answer must still find the window open.
    if (hud::ContentOn(reinforce::kContentTicket) || IsItemSlotBusy()) return;
    if (NpcGoneOrFar(kNpcReach)) CloseLater();
}

void CReinforceWinManagerBase::Show() {
    if (m_current) m_current->Show();
    CUIEffect_SF* progress = ProgressWindow();
    if (progress && progress->IsActive()) progress->Show();
    if (m_gauge) {
        // The gauge's time runs here, in the drawing, so it advances once for each call of Show.
        m_gauge->Update(m_lastFrame);
        if (progress && progress->IsActive()) {
            // Both must be done, the progress window finished and the gauge full; the slower one
            // decides when the result appears.
            if (progress->IsFinished() && m_gauge->elapsed >= m_gauge->total) {
                progress->Deactivate();
                m_gauge->Deactivate();
                // Removed before the result is applied: Deactivate takes an existing gauge as a
                // sign of an unapplied answer and would apply it a second time.
                m_gauge.reset();
                ProcessReinforceResult();
                return;
            }
            if (!progress->IsFinished()) progress->Update(m_lastFrame);
        }
    }
    // Drawn after the inner window so that the information lies over it; the roulette and the
    // gauge follow on top.
    if (NuvorItem* hovered = HoveredItem())
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            items->ShowItemInfo(hovered, false, false, false, false, 0, 0);
    if (m_roulette->IsActive()) m_roulette->Show();
    if (m_gauge) m_gauge->Show();
}

void CReinforceWinManagerBase::Activate() {
    CUIBase::Activate();
    if (!m_current) SetMode(0);
    m_current->Activate();
}

void CReinforceWinManagerBase::Deactivate() {
    // Closed while the answer's animation runs: the answer still applies, so the request ends.
    if (m_gauge || m_roulette->IsActive()) {
        if (m_gauge) m_gauge->Deactivate();
        m_gauge.reset();
        if (CUIEffect_SF* progress = ProgressWindow(); progress && progress->IsActive()) progress->Deactivate();
        // Has to run before the slots and the chosen row are cleared below, or the option given up
        // would stay on the item.
        ProcessReinforceResult();
    }
    ForgetWork();
    ForgetSide();
    ForgetTicket();
    m_hovered = NuvorID2();
    m_chosenRow = -1;
    // For an option-choice window this also sets the mode back to its main window, so the next
    // opening starts there.
    if (m_current) m_current->Deactivate();
    m_roulette->Deactivate();
    CUIBase::Deactivate();
}

void CReinforceWinManagerBase::OnModelChanged(int change) {
    if (change != itemuse::kReinforceAnswer) return;
    const std::span<const uint8_t> kept = screens::KeptAnswer(GetId(), change);
    // An empty span has size 0 and is dropped by the size check in OnReinforceAnswer.
    OnReinforceAnswer(kept.data(), kept.size());
}
