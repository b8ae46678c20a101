/*
 * Runs the page where the player puts an item up for consignment and takes registered ones back. A
 * dropped item is held and marked in use, Register sends it with the typed price, and the answer
 * handlers delete it, release it or remove the cancelled entry, then ask for the list again. Two
 * flags must be kept apart: requestPending means this page awaits an answer, while the slot
 * manager's flag of the same name is shared, and m_setPending remembers that holding an item
 * raised it. The page owns its list entries but not the held item.
 */
#include "Interface3/NpcService/UIConsignmentSellMgr.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/EditControl.h"
#include "Interface/EditTextInput.h"
#include "Interface/IconMgr.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/PetParty/UIPartyBootyDivision.h"
#include "Network/StoreRequests.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "tables/TextIds.h"
#include "app/GameClientManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kRegisterIconLayer = 2;
constexpr int kMarkedKind = 162;

// Null while there is no local player, so callers test the result before use.
NuvorItemSlotManager* RegisterSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// A control that is missing or is not a text box is skipped silently.
void RegisterText(CUIBase& page, int control, const std::string& text, uint32_t colour) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(page.GetControl(control))) {
        box->SetText(text);
        box->SetColours(colour, colour, colour);
    }
}

std::string GroupedAmount(int64_t value) {
    std::string text;
    FontClass::FormatNumber(text, value);
    return text;
}

}  // namespace

// A layout with another control count or without the scroll bar makes the page unopenable and ends
// the setup early. The scroll bar pointer is then null, which TopRow, OnListCount and OnMouseWheel
// allow for.
CUIConsignmentRegisteItem::CUIConsignmentRegisteItem(CUIConsignmentSellMgr* frame)
    : CUIBase(kWindowId), m_frame(frame) {
    LoadLayout("Trade_Consignment_2.ui");
    if (int(GetControlCount()) != kControlCount) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    m_scrollBar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScrollBar));
    if (!m_scrollBar) {
        SetOpenable(false);
        return;
    }
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kPriceEdit))) {
        // The asking price takes digits only and shows them grouped.
        if (EditControlClass* input = edit->CreateInput(2, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), 30))
            input->m_numericOnly = true;
        edit->SetText("");
    }
    // The list starts empty; OnListCount sets the real range.
    m_scrollBar->SetRange(0, 0, kRows, 0);
}

// Frees the entries only. The held item is not deleted here because the page merely points to it.
CUIConsignmentRegisteItem::~CUIConsignmentRegisteItem() {
    for (CUIConsignmentSellSearchedItem*& entry : m_entries) {
        delete entry;
        entry = nullptr;
    }
}

int CUIConsignmentRegisteItem::TopRow() const { return m_scrollBar ? m_scrollBar->GetPos() : 0; }

int CUIConsignmentRegisteItem::FilledSlots() const {
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const auto* entry) { return entry != nullptr; }));
}

// Five percent, cut to a whole number and never below 1: a price of 1999 gives 99, and 19 gives
// 0.95, which is cut to 0 and raised to 1. An empty price box therefore still shows a fee of 1.
int64_t CUIConsignmentRegisteItem::FeeOf(int64_t price) {
    const int64_t fee = int64_t(double(price) * 0.05);
    return std::max<int64_t>(fee, 1);
}

// The commas of the grouped display must go first, because strtoll stops at the first character
// that is no digit: "1,250,000" would otherwise read as 1. An empty box gives 0, which Register
// refuses.
int64_t CUIConsignmentRegisteItem::TypedPrice() const {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kPriceEdit));
    if (!edit) return 0;
    char buffer[EditTextInputClass::kTextSize] = {};
    edit->GetText(buffer);
    std::string digits;
    for (const char* p = buffer; *p; ++p)
        if (*p != ',') digits += *p;
    return std::strtoll(digits.c_str(), nullptr, 10);
}

// Takes ownership of entry in every case: a slot out of range deletes it at once, and a valid slot
// deletes its former entry before storing the new one. The caller must not use or delete entry
// through its own pointer after a refused slot.
void CUIConsignmentRegisteItem::SetEntry(int slot, CUIConsignmentSellSearchedItem* entry) {
    if (slot < 0 || slot >= kCapacity) {
        delete entry;
        return;
    }
    delete m_entries[size_t(slot)];
    m_entries[size_t(slot)] = entry;
}

// The first item wins: while one is held, another is ignored. This stores the pointer only;
// HoldItem adds the in-use mark and the pending flag.
void CUIConsignmentRegisteItem::SetRegisterItem(NuvorItem* item) {
    if (m_held || !item) return;
    m_held = item;
    heldPrice = 0;
}

// Gives the held item back to the player's use. While a request is unanswered nothing changes,
// because OnRegisterDone and OnRegisterFailed still need the held item.
void CUIConsignmentRegisteItem::ClearHeldItem() {
    if (m_held && !requestPending) {
        m_held->inUse = false;
        m_held = nullptr;
    }
    // Only the page's own pending flag, and not while its request awaits the answer.
    if (m_setPending && !requestPending) {
        if (NuvorItemSlotManager* slots = RegisterSlots()) slots->request.requestPending = 0;
        m_setPending = false;
    }
}

// Used once the registration has succeeded: the item leaves the player's slots, so its in-use mark
// is not reset as it is in ClearHeldItem. The shared flag is lowered only if this page raised it.
void CUIConsignmentRegisteItem::DeleteHeldItem() {
    NuvorItemSlotManager* slots = RegisterSlots();
    if (m_held) {
        if (slots) slots->DeleteSlotItem(m_held, __LINE__, "Interface3/UIConsignmentRegisteItem", "Delete Consign Registing Item");
        m_held = nullptr;
    }
    if (slots && m_setPending) slots->request.requestPending = 0;
    m_setPending = false;
}

// Empties the page when it closes. The hover pointer is dropped along with the entries because it
// may point at an item of one of them.
void CUIConsignmentRegisteItem::Reset() {
    for (CUIConsignmentSellSearchedItem*& entry : m_entries) {
        delete entry;
        entry = nullptr;
    }
    registeredCount = 0;
    m_hovered = nullptr;
    if (IsLaidOutAsExpected())
        for (int r = 0; r < kRows; ++r)
            for (int column = 1; column < kRowStride; ++column)
                RegisterText(*this, kFirstRow + kRowStride * r + column, "", 0xFFFFFFFFu);
    // With a request still unanswered this keeps the held item, and the answer's handler finishes
    // with it after the page has closed.
    ClearHeldItem();
    fee = 0;
    selected = -1;
}

// Call it after the entries have been stored with SetEntry: the scroll range comes from the filled
// slots, while count serves the capacity check in Register and the message for an empty list.
void CUIConsignmentRegisteItem::OnListCount(int count) {
    registeredCount = count;
    if (count <= 0) consign::PostText(2505);
    if (!m_scrollBar) return;
    m_scrollBar->SetRange(0, FilledSlots(), kRows, 0);
    m_scrollBar->SetBarRect(m_scrollBar->GetX(), m_scrollBar->GetY(), m_scrollBar->GetWidth(), m_scrollBar->GetHeight());
}

// Returns true only when the page has taken the item off the mouse. On any refusal the item stays
// picked up, and OnLButtonUp goes on with ordinary click handling.
bool CUIConsignmentRegisteItem::DropCarriedItem(bool overSlot) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItem* item = mouse ? mouse->GetPickedItem() : nullptr;
    NuvorItemSlotManager* slots = RegisterSlots();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!item || !slots || slots->IsRequestPending() || (items && items->CheckHeldItemTradeLock())) return false;
    // The shift compares only the bits above the lower 16, so types 4063232 to 4128767 all count
    // as 62.
    if ((item->GetId().type >> 16) == 62 && item->GetOption(47) != 0) {
        consign::PostText(texts::kItemNotTradable);
        return false;
    }
    if (!overSlot || m_held || item->GetInven() == 0) return false;
    switch (item->GetAttribute(IAT_DESCRIPTION)) {
        case 5: case 9: case 10: case 12: case 14: case 18: case 19: case 20:
            consign::PostText(texts::kItemNotTradable);
            if (GameClientManagerClass* app = GameClientManagerClass::GetInstance())
                app->PlaySystemVoice("SystemVoice\\sys_voice04.wav");
            return false;
        default: break;
    }
    // The mouse is cleared only after the hold has succeeded; an item already in use elsewhere is
    // refused.
    if (item->inUse || !HoldItem(item)) return false;
    mouse->Clear();
    return true;
}

// Sets the held pointer, the item's in-use mark and the shared pending flag together.
// ClearHeldItem, DeleteHeldItem and OnRegisterFailed undo them, so a new mark added here needs
// undoing in those places too.
bool CUIConsignmentRegisteItem::HoldItem(NuvorItem* item) {
    NuvorItemSlotManager* slots = RegisterSlots();
    if (m_held || !item || !slots) return false;
    SetRegisterItem(item);
    item->inUse = true;
    slots->request.requestPending = 1;
    m_setPending = true;
    return true;
}

// Checks run before anything is sent: an item must be held, the list must have room and the price
// must be above 0. The item remains held until the answer arrives.
void CUIConsignmentRegisteItem::Register() {
    if (!m_held) return;
    if (CUIPartyBootyDivision::IsMoneyStakedIn(m_frame ? m_frame->GetManager() : nullptr)) return;
    if (registeredCount >= kCapacity) {
        consign::PostText(2507);
        return;
    }
    const int64_t price = TypedPrice();
    if (price <= 0) {
        consign::PostText(2516);
        return;
    }
    heldPrice = price;
    const NuvorID2 id = m_held->GetId();
    // A result of 0 means the request went out. On any other result the page does not start
    // waiting, so the item can still be released by a click on its slot.
    if (SendConsignRegister(id.type, id.id, uint8_t(m_held->GetInven()), uint8_t(m_held->GetSlot()), price) == 0)
        requestPending = true;
}

// Asks for the selected entry's return. The entry stays in the list until OnCancelDone removes it.
// m_setPending is left alone, so ClearHeldItem will not lower the shared flag raised here.
void CUIConsignmentRegisteItem::TakeBack() {
    const CUIConsignmentSellSearchedItem* entry = GetEntry(selected);
    NuvorItemSlotManager* slots = RegisterSlots();
    if (!entry || !entry->item || !slots || slots->IsRequestPending()) return;
    const NuvorID2 id = entry->item->GetId();
    if (SendConsignCancel(id.type, id.id) != 0) return;
    // The network core ends this pending request with the answer.
    slots->request.requestPending = 1;
    requestPending = true;
}

// Waiting ends first, then the item is deleted, and the new list request brings in the registered
// entry.
void CUIConsignmentRegisteItem::OnRegisterDone() {
    requestPending = false;
    DeleteHeldItem();
    consign::PostText(90001);
    fee = 0;
    CUIConsignmentSellMgr::SendListRequest(CUIConsignmentSellMgr::kRegisterListKind);
}

// The item stays with the player: its in-use mark is taken off and it is not deleted. The pointer
// is cleared directly, so the player has to drop the item again for another try.
void CUIConsignmentRegisteItem::OnRegisterFailed(int code) {
    requestPending = false;
    if (m_held) m_held->inUse = false;
    m_held = nullptr;
    if (NuvorItemSlotManager* slots = RegisterSlots(); slots && m_setPending) slots->request.requestPending = 0;
    m_setPending = false;
    fee = 0;
    if (code == 7) {
        consign::PostText(2500);
        if (GameClientManagerClass* app = GameClientManagerClass::GetInstance())
            app->PlaySystemVoice("SystemVoice\\sys_voice23.wav");
    } else {
        consign::PostText(code == 94 ? 3451 : 2517);
    }
    CUIConsignmentSellMgr::SendListRequest(CUIConsignmentSellMgr::kRegisterListKind);
}

void CUIConsignmentRegisteItem::OnCancelDone() {
    requestPending = false;
    // The selection can be -1 or past the last slot, so the range is tested before indexing.
    CUIConsignmentSellSearchedItem* entry = selected >= 0 && selected < kCapacity ? m_entries[size_t(selected)] : nullptr;
    if (!entry) {
        consign::PostText(2506);
    } else {
        // The name has to be read before the entry is deleted below.
        consign::Post(std::string(entry->item ? entry->item->GetName() : "") + hud::GameText(2506));
        delete entry;
        m_entries[size_t(selected)] = nullptr;
        selected = -1;
    }
    CUIConsignmentSellMgr::SendListRequest(CUIConsignmentSellMgr::kRegisterListKind);
}

// The entry and the selection stay as they were, so the player can try the same row again.
void CUIConsignmentRegisteItem::OnCancelFailed(int code) {
    requestPending = false;
    consign::PostText(code == 94 ? 3451 : 2517);
    CUIConsignmentSellMgr::SendListRequest(CUIConsignmentSellMgr::kRegisterListKind);
}

// ---- input ----

bool CUIConsignmentRegisteItem::OnLButtonDown() {
    if (!IsLaidOutAsExpected() || !IsMouseInRect()) return false;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
    hud::PressAndStartDrag(*this, kTitleBar, m_dragX, m_dragY);
    return true;
}

bool CUIConsignmentRegisteItem::OnLButtonUp() {
    if (!IsLaidOutAsExpected() || !IsMouseInRect()) return false;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
    for (int i = 0; i < kControlCount; ++i) {
        CUIControlBase* control = GetControl(i);
        // The drop is tried before the slot's own click, because that click would run
        // ClearHeldItem and release the item just placed.
        if (i == kItemSlot && DropCarriedItem(control->IsMouseOver())) return true;
        if (!control->OnLButtonUp()) continue;
        if (i == kClose || i == kSearchTab || i == kStorageTab || i == kRegisterButton || i == kTakeBackButton)
            hud::PlayUiSound("click.wav");
        switch (i) {
            case kClose:
                // The window stays open while an answer is awaited.
                if (!requestPending && m_frame && m_frame->GetManager())
                    m_frame->GetManager()->CloseWindow(CUIConsignmentSellMgr::kWindowId);
                break;
            case kSearchTab: m_frame->SwitchPage(CUIConsignmentSellMgr::kSearchPage); break;
            case kStorageTab: m_frame->SwitchPage(CUIConsignmentSellMgr::kStoragePage); break;
            case kItemSlot: ClearHeldItem(); break;
            case kRegisterButton: Register(); break;
            case kTakeBackButton: TakeBack(); break;
            default:
                // Any control of a row selects it. The index counts from the top of the list, not
                // of the view: with the scroll position at 5, the third visible row selects entry
                // 7.
                if (i >= kFirstRow && i < kFirstRow + kRowStride * kRows) selected = TopRow() + (i - kFirstRow) / kRowStride;
                break;
        }
        return true;
    }
    return true;
}

bool CUIConsignmentRegisteItem::OnMouseMove() {
    m_hovered = nullptr;
    if (!IsLaidOutAsExpected()) return false;
    int x = 0, y = 0;
    // Dragging the page's title bar moves the frame, not the page itself; Update then keeps the
    // frame in range.
    if (hud::HeldDragPosition(*this, kTitleBar, m_dragX, m_dragY, x, y) && m_frame) m_frame->SetRect(x, y, m_width, m_height);
    for (int i = 0; i < kControlCount; ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control->OnMouseMove() && !control->IsMouseOver()) continue;
        // Only the held item's slot and the first control of each row, where its icon is drawn,
        // set the hovered item; the text columns do not.
        if (i == kItemSlot) m_hovered = m_held;
        else if (i >= kFirstRow && i < kFirstRow + kRowStride * kRows && (i - kFirstRow) % kRowStride == 0)
            if (const CUIConsignmentSellSearchedItem* entry = GetEntry(TopRow() + (i - kFirstRow) / kRowStride))
                m_hovered = entry->item;
    }
    return IsMouseInRect();
}

bool CUIConsignmentRegisteItem::OnMouseWheel(int delta) { return m_scrollBar && m_scrollBar->OnMouseWheel(delta); }

void CUIConsignmentRegisteItem::Update(float) {
    if (m_frame) m_frame->KeepInRange();
}

void CUIConsignmentRegisteItem::Activate() {
    CUIBase::Activate();
    CUIConsignmentSellMgr::SendListRequest(CUIConsignmentSellMgr::kRegisterListKind);
}

void CUIConsignmentRegisteItem::Deactivate() {
    CUIBase::Deactivate();
    Reset();
}

// ---- drawing ----

namespace {

void DrawItemIcon(const NuvorItem* item, const CUIControlBase* at, uint32_t colour) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    FontClass* fonts = FontClass::GetInstance();
    if (!item || !at || !items || !render) return;
    const int x = at->GetX(), y = at->GetY();
    if (gfx::Texture* icon = items->GetItemIconTexture(item)) render->DrawTexture(icon, float(x), float(y), kRegisterIconLayer);
    if (const int stack = item->GetAttribute(IAT_CUR_STACK); stack > 1 && fonts)
        fonts->PutStringToRect(2, {x + 2, y + 22, x + 32, y + 32}, 1, colour, kRegisterIconLayer, "%d", stack);
    if (item->GetAttribute(IAT_ITEM_TYPE) == kMarkedKind)
        if (CIconMgr* icons = CIconMgr::GetInstance())
            if (gfx::Texture* mark = CUITextureMgr::TextureOfHandle(icons->GetOverlayImage(0)))
                render->DrawTexture(mark, float(x), float(y), kRegisterIconLayer);
}

}  // namespace

// Texts are set before the controls are drawn, and the icons follow on top of them. The fee is
// worked out anew at each call, so it follows the typing in the price box.
void CUIConsignmentRegisteItem::Show() {
    if (!IsLaidOutAsExpected()) return;
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    const int64_t price = TypedPrice();
    fee = FeeOf(price);
    const uint32_t priceColour = m_frame ? m_frame->GetAmountColor(price) : 0xFFFFFFFFu;
    // The colour is passed byte by byte from the highest: 0xFFFF8000 becomes 255, 255, 128, 0.
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kPriceEdit)); edit && edit->GetInput())
        edit->GetInput()->SetTextColor(uint8_t(priceColour >> 24), uint8_t(priceColour >> 16), uint8_t(priceColour >> 8),
                                       uint8_t(priceColour));
    RegisterText(*this, kFeeText, GroupedAmount(fee), m_frame ? m_frame->GetAmountColor(fee) : 0xFFFFFFFFu);
    RegisterText(*this, kHoursText, "24", 0xFFFFFFFFu);
    const int top = TopRow();
    int shown = 0;
    for (int r = 0; r < kRows; ++r) {
        const CUIConsignmentSellSearchedItem* entry = GetEntry(top + r);
        const CItemScript* script = entry && entry->item ? entry->item->GetScript() : nullptr;
        // The first row without an entry, item or script ends the list, so entries behind a gap
        // are not shown. The rows after it are blanked below, or they would keep their old text.
        if (!script) break;
        const int base = kFirstRow + kRowStride * r;
        const uint32_t colour = top + r == selected ? 0xFFFF8000u : 0xFFFFFFFFu;
        RegisterText(*this, base + 1, script->name, colour);
        RegisterText(*this, base + 2, std::to_string(entry->item->GetAttribute(IAT_EQUIP_LEVEL)), colour);
        RegisterText(*this, base + 3, GroupedAmount(entry->price), m_frame ? m_frame->GetAmountColor(entry->price) : colour);
        RegisterText(*this, base + 4, consign::HoursText(entry->minutesLeft), colour);
        shown = r + 1;
    }
    for (int r = shown; r < kRows; ++r)
        for (int column = 1; column < kRowStride; ++column) RegisterText(*this, kFirstRow + kRowStride * r + column, "", 0xFFFFFFFFu);
    for (int i = 0; i < kControlCount; ++i) DrawControl(GetControl(i));
    DrawItemIcon(m_held, GetControl(kItemSlot), 0xFFFFFFFFu);
    // Rows below shown passed the entry and item test above, so the entry is used here without
    // another check.
    for (int r = 0; r < shown; ++r) {
        CUIControlBase* button = GetControl(kFirstRow + kRowStride * r);
        if (top + r == selected && button->GetChildCount() > 1) DrawControl(button->GetChild(1));
        DrawItemIcon(GetEntry(top + r)->item, button, top + r == selected ? 0xFFFF8000u : 0xFFFFFFFFu);
    }
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // The item's tip comes last and needs the frame to have the focus; the comparison is with the
    // frame, since that is the window the manager opens and closes.
    if (m_hovered && items && m_frame && m_frame->GetManager() && m_frame->GetManager()->GetFocusWindow() == m_frame)
        items->ShowItemInfo(m_hovered, false, true, false, false, 0, 0);
}
