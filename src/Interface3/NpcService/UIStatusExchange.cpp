/*
 * Lets the player roll bonus values for six stats and shows the rolls as growing bars. A button
 * click sets m_mode and reaches SendRequest either directly or through a message box that reports
 * back to OnConfirmBox. From then on m_awaitingAnswer blocks the mouse buttons until
 * OnModelChanged hands the answer to ApplyResult or OnRefused. ApplyResult keeps the answer bytes
 * and uses up the items it names, Update then grows the bars one after another, and Refresh writes
 * the numbers. A placed material is a borrowed item marked inUse, so each way out has to go
 * through ReleaseMaterial.
 */
#include "Interface3/NpcService/UIStatusExchange.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/Disposer.h"
#include "Text/FontClass.h"
#include "item/ItemAttributes.h"
#include "item/ItemRequestBlock.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/CharacterTableSchemas.h"
#include "tables/ItemDataTables.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/NpcServiceRequests.h"

#include <algorithm>
#include <cstdio>

// Columns follow Row: slot, cover, bar, stat text, stat index, request code, answer byte, bonus
// text. The controls run in step with the row, but the stat index and answer byte do not: row 3
// shows stat 4 and reads its roll from byte 23, while row 2 reads byte 24. Go through this table
// instead of adding the row number to a stat or byte.
const CUIStatusExchange::Row CUIStatusExchange::kRowTable[kRows] = {
    {8, 20, 26, 32, 0, 112, 21, 68}, {9, 21, 27, 33, 1, 115, 22, 69}, {10, 22, 28, 34, 2, 114, 24, 70},
    {11, 23, 29, 35, 4, 113, 23, 71}, {12, 24, 30, 36, 5, 117, 26, 72}, {13, 25, 31, 37, 3, 116, 25, 73},
};

namespace {

constexpr uint32_t kExpColour = 0xFF6EAA78u, kBonusColour = 0xFF00FF00u;
constexpr int kSecondMaterialText = 90109, kConfirmText1 = 90106, kConfirmText2 = 90107;
constexpr int kMode2Text1 = 90104, kMode2Text2 = 90105, kMoneySuffixText = 205, kExpSuffixText = 1100004;
constexpr int kInteractionExchange = 19;
// The names of the six base values (Strength, Dexterity, Health, Intellect, Mentality, Quickness), in
// the order the character's status keeps them.
constexpr int kBaseValueNameText[CUIStatusExchange::kRows] = {90110, 90113, 90111, 90112, 90114, 90115};
// Controls 2 to 7 are the rows' name buttons, one per row in table order.
constexpr int kFirstNameButton = 2;
constexpr const char* kUseTag = "Exchange Status use";

// Null while there is no player entity; Refresh and Show then use zero for the amounts.
CharacterStatusRecord* PlayerStatus() { return g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr; }

std::string Thousands(int64_t value) {
    std::string text;
    FontClass::FormatNumber(text, value);
    return text;
}

}  // namespace

CUIStatusExchange::CUIStatusExchange(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    m_moneyTip = std::make_unique<CMoneyExplain>();
    LoadLayout("StatusExchange.ui");
    // The code addresses controls by fixed numbers, so a layout with any other count is not
    // usable: the window is made unopenable and the rest of the setup is skipped.
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    if (CUIControlBase* hidden = GetControl(1)) {
        hidden->SetVisible(false);
        hidden->SetEnabled(false);
    }
    ResetToLayout();
    SnapMoveAndPlace(GetX(), GetY());
    // Each row's button names the stat it rolls; the layout only gives them one placeholder.
    for (int r = 0; r < kRows; ++r)
        if (auto* button = GetControl(kFirstNameButton + r))
            if (auto* caption = dynamic_cast<CUIControlTextBox*>(button->GetChild(3)))
                caption->SetText(hud::GameText(kBaseValueNameText[kRowTable[r].statIndex]));
    ClearBonusTexts();
    ShowStatPage();
    ResetBars();
    // A failure is harmless at this point, because CanOpen tries again.
    LoadValues();
}

// Reads the costs and the stat limit once; m_hasValues makes later calls return at once, so the
// styling below is also done a single time. On a missing manager or row nothing is changed and the
// next call starts afresh.
bool CUIStatusExchange::LoadValues() {
    if (m_hasValues) return true;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    const CItemScriptManager* scripts = items ? items->GetItemScriptManager() : nullptr;
    const uint8_t* row = scripts ? scripts->GetStatusExchangeTable().Find("Group1", 1) : nullptr;
    if (!row) return false;
    const TableLayout& layout = StatExchangeTableLayout();
    m_values.spendExp = RecordField(layout, row, "SpendEXP");
    m_values.priceCrone = RecordField(layout, row, "PriceCrone");
    m_values.diceValue = int32_t(RecordField(layout, row, "DiceValue"));
    m_values.limitStatus = int32_t(RecordField(layout, row, "LimitStatus"));
    m_hasValues = true;
    // These pointers are used unchecked, which relies on both callers having confirmed the control
    // count first: the constructor returns early and CanOpen tests the count before calling.
    for (int i = 2; i <= 7; ++i) GetControl(i)->SetEnabled(false);
    if (auto* money = dynamic_cast<CUIControlTextBox*>(GetControl(kMoneyCost))) money->SetBold(true);
    if (auto* exp = dynamic_cast<CUIControlTextBox*>(GetControl(kExpCost))) {
        exp->SetBold(true);
        exp->SetColours(kExpColour, kExpColour, kExpColour);
    }
    if (auto* exp = dynamic_cast<CUIControlTextBox*>(GetControl(kExp))) exp->SetColours(kExpColour, kExpColour, kExpColour);
    return true;
}

// The item tables may load after the windows are made: the row is looked up again on opening.
// Without it the window has nothing to offer and stays shut.
bool CUIStatusExchange::CanOpen() { return GetControlCount() == size_t(kControlCount) && LoadValues(); }

CUIStatusExchange::~CUIStatusExchange() = default;

CUIMgr* CUIStatusExchange::Windows() const { return m_manager ? m_manager : CUIMgr::GetInstance(); }

NuvorItemSlotManager* CUIStatusExchange::Slots() const {
    return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
}

void CUIStatusExchange::SetText(int control, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(control))) box->SetText(text);
}

// The control number picks the format. A bonus of 7 reads "(+7)" and a bonus of 0 is blank; a stat
// at or above limitStatus reads "MAX"; other numbers are written plainly.
void CUIStatusExchange::SetNumberText(int control, int value) {
    auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(control));
    if (!box) return;
    char text[32];
    if (control >= kFirstBonus && control < kFirstBonus + kRows) {
        if (value == 0) {
            box->SetText("");
            return;
        }
        std::snprintf(text, sizeof text, "(+%d)", value);
        box->SetColours(kBonusColour, kBonusColour, kBonusColour);
    } else if (control >= kFirstStat && control < kFirstStat + kRows && value >= m_values.limitStatus) {
        box->SetText("MAX");
        return;
    } else {
        std::snprintf(text, sizeof text, "%d", value);
    }
    box->SetText(text);
}

// Both ends are included, and visibility and enabled state change together so that a hidden
// control is also disabled. The loop stops at the first missing control.
void CUIStatusExchange::ShowGroup(int first, int last, bool on) {
    for (int i = first; i <= last; ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control) return;
        control->SetVisible(on);
        control->SetEnabled(on);
    }
}

void CUIStatusExchange::SetBar(int control, int width) {
    if (CUIControlBase* bar = GetControl(control)) bar->SetSize(std::max(width, 0), bar->GetHeight());
}

int CUIStatusExchange::BarWidth(int row) const {
    const CUIControlBase* bar = row >= 0 && row < kRows ? GetControl(kFirstBar + row) : nullptr;
    return bar ? bar->GetWidth() : 0;
}

// Adds at most kBarStep pixels per call. A roll of 3 has the target 3 * 19 = 57, so from zero the
// width goes 10, 20, 30, 40, 50, 57, and the seventh call returns true. A target of 0, or a bar
// that is already wide enough, returns true at once.
bool CUIStatusExchange::GrowBar(int control, int target) {
    CUIControlBase* bar = GetControl(control);
    if (!bar || bar->GetWidth() >= target) return true;
    bar->SetSize(std::min(bar->GetWidth() + kBarStep, target), bar->GetHeight());
    return false;
}

void CUIStatusExchange::ResetBars() {
    for (int r = 0; r < kRows; ++r) SetBar(kFirstBar + r, 0);
}

// Puts the bars at their final widths without animation, for when a material is taken away and the
// last rolls should be seen again.
void CUIStatusExchange::ShowResultBars() {
    for (int r = 0; r < kRows; ++r) SetBar(kFirstBar + r, m_result[kRowTable[r].resultByte] * kPixelsPerPoint);
}

void CUIStatusExchange::HideCovers() { ShowGroup(kFirstCover, kFirstCover + kRows - 1, false); }

void CUIStatusExchange::ClearBonusTexts() {
    for (int r = 0; r < kRows; ++r) SetText(kFirstBonus + r, "");
}

void CUIStatusExchange::ShowStatPage() {
    HideCovers();
    ShowGroup(kStatFirst, kStatLast, true);
    ShowGroup(kRollFirst, kRollLast, false);
    // The range above also switched on kStart and kCannotStart. Start stays off until Refresh has
    // compared the costs and chosen one of the two.
    ShowGroup(kStart, kStart, false);
}

void CUIStatusExchange::ShowRollPage() {
    HideCovers();
    ShowGroup(kStatFirst, kStatLast, false);
    ShowGroup(kRollFirst, kRollLast, true);
}

void CUIStatusExchange::ReleaseMaterial() {
    // A material named by a request that is still out keeps its mark and the slot manager stays
    // busy until the answer says what became of it.
    if (m_material && !(m_awaitingAnswer && m_material->GetId().id == m_consumedId)) m_material->inUse = false;
    m_material = nullptr;
    m_hoveredItem = nullptr;
    m_requestPending = false;
    // ApplyResult and OnRefused clear m_awaitingAnswer before they call this method; in the other
    // order the slot manager would stay busy after the answer.
    if (!m_awaitingAnswer)
        if (NuvorItemSlotManager* slots = Slots()) slots->ClearPendingRequest();
}

// Kinds 1 and 2 show the roll page, anything else the stat page. Kind 0 resets the bars in any
// case; the others leave them while a material is placed, so its bar keeps its width as the roll
// starts.
void CUIStatusExchange::SetPage(int kind) {
    ClearBonusTexts();
    if (kind == 1 || kind == 2) {
        ShowRollPage();
    } else {
        ShowStatPage();
        m_rollPage = false;
    }
    if (!m_material || kind == 0) ResetBars();
    m_requestPending = false;
    m_resultsShown = false;
    m_animBar = kFirstBar;
}

// Returns true once the request is out. If the slot manager is busy or sending fails, the material
// is given back and no answer is awaited.
bool CUIStatusExchange::SendRequest() {
    if (m_requestPending) return false;
    NuvorItemSlotManager* slots = Slots();
    if (slots && slots->request.requestPending) {
        ReleaseMaterial();
        return false;
    }
    // Without a material the code is 120; with one it is the code of its row, such as 117 for row
    // 4. A row outside the table gives 0.
    const int code = !m_material ? int(kNoMaterialCode)
                     : m_materialRow >= 0 && m_materialRow < kRows ? kRowTable[m_materialRow].code
                                                                   : 0;
    if (SendStatusExchange(m_mode, m_material, uint32_t(code)) != 0) {
        ReleaseMaterial();
        return false;
    }
    if (slots) {
        slots->request.requestPending = 1;
        slots->SetInteractionState(kInteractionExchange);
    }
    // The callers drop m_material soon after sending, so type and id are noted for finding the
    // item again when the answer comes. Zero means that no material was named.
    m_consumedType = m_material ? m_material->GetId().type : 0;
    m_consumedId = m_material ? m_material->GetId().id : 0;
    m_requestPending = true;
    m_awaitingAnswer = true;
    return true;
}

// Needs loaded values: with limitStatus still 0, every stat from 0 up would count as being at its
// limit. CanOpen loads them before it lets the window open.
void CUIStatusExchange::Refresh() {
    CharacterStatusRecord* status = PlayerStatus();
    const int64_t money = status ? status->money : 0, exp = status ? status->experience : 0;
    SetText(kMoney, Thousands(money));
    SetText(kExp, Thousands(exp));
    SetText(kMoneyCost, Thousands(m_values.priceCrone));
    SetText(kExpCost, Thousands(m_values.spendExp));
    bool allAtLimit = true;
    for (int r = 0; r < kRows; ++r) {
        const int value = status ? status->baseValues[kRowTable[r].statIndex] : 0;
        // PlaceMaterial reads this flag to turn down a material for a row that is at its limit.
        if (value >= m_values.limitStatus) m_limitReached[r] = true;
        allAtLimit = allAtLimit && m_limitReached[r];
        SetNumberText(kRowTable[r].statText, value);
    }
    if (!m_rollPage) {
        // Having exactly the cost is enough. Start is also blocked when all six stats are at the
        // limit, but one stat below it keeps the roll available.
        const bool blocked = exp < m_values.spendExp || money < m_values.priceCrone || allAtLimit;
        ShowGroup(kStart, kStart, !blocked);
        ShowGroup(kCannotStart, kCannotStart, blocked);
    }
    NuvorItemSlotManager* slots = Slots();
    const int dice = slots ? slots->CountItemsByType(kDiceType) : 0;
    SetNumberText(kDiceCost, m_values.diceValue);
    SetNumberText(kDiceCount, dice);
    if (m_rollPage) {
        // ShowRollPage switches on both controls; the dice count leaves one of them. Without a
        // slot manager the count is 0, so kNoDice shows.
        ShowGroup(kRollAgain, kRollAgain, dice > 0);
        ShowGroup(kNoDice, kNoDice, dice <= 0);
    }
    if (m_resultsShown)
        for (int r = 0; r < kRows; ++r) SetNumberText(kRowTable[r].bonusText, m_result[kRowTable[r].resultByte]);
}

// Takes one from the stack: 3 becomes 2, while a stack of 1 or less deletes the item. The mark is
// cleared first so that what remains of the stack can be used again. A null item is ignored.
void CUIStatusExchange::UseUpOne(NuvorItem* item, NuvorItemSlotManager& slots) {
    if (!item) return;
    item->inUse = false;
    const int stack = item->GetAttribute(IAT_CUR_STACK);
    if (stack <= 1) slots.DeleteSlotItem(item, __LINE__, __FILE__, kUseTag);
    else item->SetAttribute(IAT_CUR_STACK, stack - 1);
}

// Takes a complete answer; a shorter one, an empty one included, is handled as a refusal before
// any byte is read. The bytes are copied because Update and Refresh read the rolls long after this
// call.
void CUIStatusExchange::ApplyResult(const uint8_t* answer, int size) {
    if (size < kAnswerSize) return OnRefused();
    std::copy(answer, answer + kAnswerSize, m_result);
    // Reads four bytes, lowest first: 14 0A 2C 00 (hex) gives 0x002C0A14, the value of kDiceType.
    auto word = [&](int at) {
        return uint32_t(answer[at]) | uint32_t(answer[at + 1]) << 8 | uint32_t(answer[at + 2]) << 16 |
               uint32_t(answer[at + 3]) << 24;
    };
    NuvorItemSlotManager* slots = Slots();
    // Looked up again by id, since the item may have left the inventory while the request was out;
    // null then skips its use.
    NuvorItem* material = slots && m_consumedId ? slots->FindItem(NuvorID2(m_consumedType, m_consumedId)) : nullptr;
    if (material) material->inUse = false;
    if (slots && word(9) != 0 && material) UseUpOne(material, *slots);
    // A value other than 0 at byte 17 means one item of the type at byte 13 is used up. The
    // material's mark was cleared above, and the search asks for an idle item.
    if (slots && word(17) != 0) UseUpOne(slots->FindIdleItemByType(word(13)), *slots);
    m_awaitingAnswer = false;
    m_consumedType = m_consumedId = 0;
    ReleaseMaterial();
    Refresh();
    // Mode 2 has no bars to play, so its answer ends with the Refresh above.
    m_resultAnimating = m_mode != 2;
    m_animBar = kFirstBar;
}

// Ends the wait without using up anything: the material's mark is cleared and the slot manager is
// freed. m_result keeps its earlier rolls.
void CUIStatusExchange::OnRefused() {
    NuvorItemSlotManager* slots = Slots();
    if (NuvorItem* material = slots && m_consumedId ? slots->FindItem(NuvorID2(m_consumedType, m_consumedId)) : nullptr)
        material->inUse = false;
    m_awaitingAnswer = false;
    m_consumedType = m_consumedId = 0;
    ReleaseMaterial();
}

void CUIStatusExchange::CloseConfirmBoxes() {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    // Each kind is searched until no box of it is left, so several boxes of the same kind are
    // closed too.
    for (int kind : {kStartBox, kRollBox, kMode2Box})
        while (CUIMsgBox* box = boxes->FindBoxByKind(kind)) boxes->CloseBox(box);
}

// With setText the box is made empty and gets its text through SetMessage; otherwise the text goes
// in at creation. m_boxOpen is set only when a box was really made, as a stuck flag would block
// the close button.
void CUIStatusExchange::OpenBox(int kind, int firstText, int secondText, bool setText) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    const std::string text = std::string(hud::GameText(firstText)) + hud::GameText(secondText);
    CUIMsgBox* box = boxes->ShowMsgBox(kWindowId, kind, int(npcKey.type), int(npcKey.id), 0, 0, 0, 0,
                                       setText ? "" : text.c_str(), true, true);
    if (!box) return;
    if (setText) box->SetMessage(text, 17);
    box->PlaceAboveCentre();
    m_boxOpen = true;
}

// Either answer clears m_boxOpen, so the buttons work again after a cancel. In each case
// ReleaseMaterial comes after SendRequest, which still needs m_material for the row code and the
// id.
void CUIStatusExchange::OnConfirmBox(int kind, bool ok) {
    m_boxOpen = false;
    if (!ok) return;
    switch (kind) {
        case kStartBox:
            SendRequest();
            m_rollPage = true;
            SetPage(1);
            ReleaseMaterial();
            break;
        case kRollBox:
            // SetPage comes first because it clears m_requestPending, and SendRequest gives up at
            // once while that is set.
            SetPage(2);
            SendRequest();
            ReleaseMaterial();
            break;
        case kMode2Box:
            SendRequest();
            SetPage(0);
            ReleaseMaterial();
            break;
        default: break;
    }
}

// Expects a row from 0 to 5, which is used unchecked as an index into m_limitReached. On refusal
// the item stays on the mouse; on success it leaves the mouse but still belongs to the inventory,
// and the window merely marks it.
void CUIStatusExchange::PlaceMaterial(int row) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItem* item = mouse ? mouse->GetPickedItem() : nullptr;
    if (!item) return;
    const bool material = item->GetAttribute(IAT_ITEM_TYPE) == kMaterialKind;
    // Bars from an earlier roll are cleared so that the new material's bar grows from zero.
    if (!m_material && material) ResetBars();
    if (!material || item->inUse || !g_pPlayerEntity) return;
    if (m_material) {
        hud::ChatLine(hud::GameText(kSecondMaterialText), 6);
        return;
    }
    m_materialRow = int16_t(row);
    if (m_limitReached[row]) return;
    CItemScript* script = item->GetScript(__LINE__, __FILE__);
    hud::PlayUiSound(script && !script->equipSound.empty() ? script->equipSound.c_str() : "pickup.wav");
    m_material = item;
    item->inUse = true;
    m_materialAnimating = true;
    mouse->Clear();
}

bool CUIStatusExchange::OnLButtonDown() {
    // Input waits for the bars and for the answer, so the material and mode can't be changed by a
    // click while a roll is under way.
    if (m_resultAnimating || m_materialAnimating || m_awaitingAnswer || !IsMouseInRect()) return false;
    return hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY);
}

bool CUIStatusExchange::OnLButtonUp() {
    if (m_resultAnimating || m_materialAnimating || m_awaitingAnswer || !IsMouseInRect()) return false;
    // The first control that reports a click, or a drop on a material slot, ends the loop; later
    // controls don't see this release.
    for (size_t i = 0; i < GetControlCount(); ++i) {
        const int index = int(i);
        CUIControlBase* control = GetControl(index);
        const bool clicked = control->OnLButtonUp();
        // A release over a material slot that was pressed elsewhere is a drop.
        if (!clicked && index >= kFirstSlot && index < kFirstSlot + kRows && control->OnLButtonRelease()) {
            PlaceMaterial(index - kFirstSlot);
            return true;
        }
        if (!clicked) continue;
        // A click on any of the six slots takes the placed material back, whichever row it is in.
        // Earlier rolls return to the bars if they were already shown.
        if (index >= kFirstSlot && index < kFirstSlot + kRows && m_material) {
            if (m_resultsShown) ShowResultBars();
            else ResetBars();
            HideCovers();
            ReleaseMaterial();
        } else if (index == kStart) {
            hud::PlayUiSound("click.wav");
            m_mode = 0;
            if (m_material) {
                if (!m_boxOpen) OpenBox(kStartBox, kConfirmText1, kConfirmText2, true);
            } else {
                // Without a material there is nothing to confirm, so the first roll goes out at
                // once.
                SendRequest();
                m_rollPage = true;
                ClearBonusTexts();
                ShowRollPage();
                ResetBars();
                m_requestPending = false;
                m_resultsShown = false;
                m_animBar = kFirstBar;
                // Must follow both m_rollPage and ShowRollPage: it reads the flag to choose
                // between kRollAgain and kNoDice, which the page has just switched on together.
                Refresh();
            }
        } else if (index == kRollAgain && !m_boxOpen) {
            hud::PlayUiSound("click.wav");
            m_mode = 1;
            if (m_material) {
                OpenBox(kRollBox, kConfirmText1, kConfirmText2, true);
            } else {
                ClearBonusTexts();
                ShowRollPage();
                ResetBars();
                m_requestPending = false;
                m_resultsShown = false;
                m_animBar = kFirstBar;
                SendRequest();
            }
        } else if (index == kMode2 && !m_boxOpen) {
            hud::PlayUiSound("click.wav");
            m_mode = 2;
            OpenBox(kMode2Box, kMode2Text1, kMode2Text2, false);
            // The material is put down on the click itself, so cancelling the box does not bring
            // it back.
            if (m_material) {
                HideCovers();
                ResetBars();
                ReleaseMaterial();
                if (m_resultsShown) ShowResultBars();
            }
        } else if (index == kClose && !m_boxOpen) {
            hud::PlayUiSound("click.wav");
            if (CUIMgr* ui = Windows()) ui->CloseWindow(kWindowId);
            m_rollPage = false;
            CloseConfirmBoxes();
            ReleaseMaterial();
        }
        return true;
    }
    return false;
}

bool CUIStatusExchange::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) MoveAndPlace(x, y);
    // Cleared on each move and set again below, so Show draws no tip for a control the mouse has
    // left.
    m_hoveredItem = nullptr;
    m_hoveredAmount = 0;
    for (size_t i = 0; i < GetControlCount(); ++i) {
        const int index = int(i);
        CUIControlBase* control = GetControl(index);
        control->OnMouseMove();
        if (!control->IsMouseOver()) continue;
        // m_materialRow keeps its value after a release and starts at -1, which points at control
        // 7. That does no harm, because m_material is null in both cases and nothing is hovered.
        if (index == kFirstSlot + m_materialRow) m_hoveredItem = m_material;
        if (index >= kMoneyCost && index <= kExp && control->IsVisible()) m_hoveredAmount = index;
    }
    return IsMouseInRect();
}

// Works per call and ignores the elapsed time, so the bars' speed follows how often it is called.
void CUIStatusExchange::Update(float) {
    if (m_materialAnimating && m_material) {
        const int bar = m_materialRow >= 0 && m_materialRow < kRows ? kRowTable[m_materialRow].bar : kFirstBar;
        // The target is the material's kFixAttr value at 19 pixels a point: a value of 4 gives 76
        // pixels.
        if (GrowBar(bar, m_material->GetAttribute(kFixAttr) * kPixelsPerPoint)) {
            m_materialAnimating = false;
            m_animBar = kFirstBar;
        }
    } else if (m_materialAnimating) {
        // The material was released while its bar grew; without this the flag would go on blocking
        // the mouse buttons.
        m_materialAnimating = false;
    }
    if (!m_resultAnimating) return;
    const int row = m_animBar - kFirstBar;
    // One bar at a time: the next row starts on the call after this one is full. A bar already at
    // the material's value passes at once.
    if (!GrowBar(m_animBar, m_result[kRowTable[row].resultByte] * kPixelsPerPoint)) return;
    // The bars are controls 26 to 31, so the animation ends when the counter reaches 32.
    if (++m_animBar <= kFirstBar + kRows - 1) return;
    m_resultAnimating = false;
    m_animBar = kFirstBar;
    // Set before Refresh, which writes the bonus texts only when this flag is on.
    m_resultsShown = true;
    Refresh();
}

void CUIStatusExchange::Show() {
    if (m_material) {
        // Covers the five rows that don't hold the material and uncovers its own.
        for (int r = 0; r < kRows; ++r) ShowGroup(kFirstCover + r, kFirstCover + r, r != m_materialRow);
    }
    // Drawn before the icon and the tips, so that they lie on top of the window.
    ShowImagesAndControls();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (m_material && items && m_materialRow >= 0 && m_materialRow < kRows)
        if (CUIControlBase* slot = GetControl(kRowTable[m_materialRow].slot))
            if (gfx::Texture* icon = items->GetItemIconTexture(m_material))
                if (NuvorMultiRender* render = NuvorMultiRender::GetInstance())
                    render->DrawTexture(icon, float(slot->GetX()), float(slot->GetY()), 2);
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    if (!m_rollPage && m_hoveredAmount && m_moneyTip) {
        CharacterStatusRecord* status = PlayerStatus();
        // In the order of controls 50 to 53: hovering control 52 gives index 2, the experience
        // cost, and as 52 is above kMoney it takes the experience suffix.
        const int64_t values[] = {m_values.priceCrone, status ? status->money : 0, m_values.spendExp,
                                  status ? status->experience : 0};
        const int suffix = m_hoveredAmount <= kMoney ? kMoneySuffixText : kExpSuffixText;
        m_moneyTip->ShowAmountTip(x, y, uint64_t(values[m_hoveredAmount - kMoneyCost]), hud::GameText(suffix));
    }
    if (m_hoveredItem && items) items->ShowItemInfo(m_hoveredItem, false, false, false, false, 0, 0);
}

void CUIStatusExchange::Activate() {
    CUIBase::Activate();
    Refresh();
}

// Returns to an empty stat page for the next opening. m_awaitingAnswer is left alone, so closing
// during a request keeps the material marked until the answer arrives.
void CUIStatusExchange::Deactivate() {
    ClearBonusTexts();
    ShowStatPage();
    m_rollPage = false;
    ResetBars();
    m_requestPending = false;
    m_resultsShown = false;
    m_animBar = kFirstBar;
    ReleaseMaterial();
    CUIBase::Deactivate();
}

void CUIStatusExchange::OnModelChanged(int change) {
    if (change == npcservice::kStatusExchangeRefused) {
        OnRefused();
    } else if (change == npcservice::kStatusExchangeResult) {
        // The refusal above needs no data; a result is read from what was kept for this window,
        // and its size decides in ApplyResult whether it counts.
        const std::span<const uint8_t> answer = screens::KeptAnswer(kWindowId, change);
        ApplyResult(answer.data(), int(answer.size()));
    }
}
