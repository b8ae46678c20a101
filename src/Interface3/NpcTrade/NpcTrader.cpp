/*
 * Runs the tab containers of the NPC shop and the common shop, which has no goods pages and does
 * their work itself. A container builds its pages from its table row, keeps one of them current
 * and passes input, updates and drawing to it; SelectTab and Activate decide which one that is.
 * The common shop overrides those handlers: a press picks goods from the NPC's inventory 0, the
 * buy button sends a single item or opens a count input, and Update collects that input's answer
 * and closes the shop when the player is too far away. Goods and NPC are looked up again at each
 * use, so a vanished NPC shows up as null.
 */
#include "Interface3/NpcTrade/NpcTrader.h"

#include "Interface/UIControlBase.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "Interface3/NpcTrade/NpcTrade.h"
#include "Interface3/NpcTrade/NpcTradeBase.h"
#include "item/NuvorItemManager.h"
#include "tables/TextMgr.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/Npc.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/CursorManagerClass.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Text/FontClass.h"
#include "app/GameClientManager.h"
#include "item/InventorySlotManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/TradeShopData.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kPriceSuffixText = 205;

// Without an item manager the flag counts as not set, so the arrow page stays available.
bool ShopPageFlagSet() {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    return items && items->GetShopPageFlag() != 0;
}

}  // namespace

// container is used as an index into Containers() without a check, so it has to be a valid one.
// Pages are stored in the order of the row's page list, which means a page is later found by its
// position in that list and not by its row number in Pages().
CNpcTrader::CNpcTrader(CNpcTrade* frame, int container)
    : CUIBase(npctrade::Containers()[size_t(container)].windowId), m_frame(frame), m_row(container) {
    m_money = std::make_unique<CMoneyExplain>();
    const npctrade::ContainerSpec& spec = Spec();
    for (int i = 0; i < spec.pageCount; ++i) {
        m_pages.push_back(std::make_unique<CNpcTradeBase>(this, spec.pages[size_t(i)]));
        m_pages.back()->SetParent(this);
    }
    // This has to come after the loop, since it picks from the pages made there. Containers with
    // the kPageOnly rule depend on it: their Activate does not choose a page and would find none.
    if (spec.keepsPage) SelectTab(0);
    LoadLayout("NpcTrade_Mgr.ui");
    UpdateChildPositions();
}

// m_current points at a page that m_pages owns, so it is cleared before the pages are destroyed.
CNpcTrader::~CNpcTrader() {
    m_current = nullptr;
    m_pages.clear();
}

// These handlers return the current page's answer. With no current page, as after Deactivate in a
// container that does not keep its page, they report the event as not taken.
bool CNpcTrader::OnLButtonDown() { return m_current && m_current->OnLButtonDown(); }
bool CNpcTrader::OnLButtonUp() { return m_current && m_current->OnLButtonUp(); }
bool CNpcTrader::OnLButtonDblClk() { return m_current && m_current->OnLButtonDblClk(); }
bool CNpcTrader::OnMouseWheel(int delta) { return m_current && m_current->OnMouseWheel(delta); }
bool CNpcTrader::HitTest() { return m_current && m_current->HitTest(); }

// The page's answer is dropped on purpose of the return value here: a move is reported as not
// taken even when the page used it.
bool CNpcTrader::OnMouseMove() {
    if (m_current) m_current->OnMouseMove();
    return false;
}

void CNpcTrader::Update(float seconds) {
    if (m_current) m_current->Update(seconds);
}

void CNpcTrader::Show() {
    if (!m_current) return;
    m_current->Show();
    // The count input lies above the page.
    if (CUIItemCountInput* input = m_current->GetCountInput()) input->Show();
}

// Turns m_tab into a page through pageOfTab, falling back to the current page when the tab lies
// outside the three entries of that array.
CNpcTradeBase* CNpcTrader::PageOfTab() const {
    const npctrade::ContainerSpec& spec = Spec();
    if (m_tab < 0 || m_tab >= 3) return m_current;
    // The guard changes this copy and leaves m_tab at 2, so the arrows come back at the next
    // Activate once the flag is clear.
    int tab = m_tab;
    // While the shop-page flag is set the long-weapon shop shows the bow in place of the arrows.
    if (spec.arrowTabGuarded && tab == 2 && ShopPageFlagSet()) tab = 0;
    return GetPage(spec.pageOfTab[size_t(tab)]);
}

// A kTabbed container finds its page again from m_tab each time, because Deactivate may have
// cleared m_current. The page is placed before it is activated, since SetPosition may have moved
// the container while another page, or none, was current.
void CNpcTrader::Activate() {
    const npctrade::ContainerSpec& spec = Spec();
    if (spec.rule == npctrade::TabRule::kTabbed)
        if (CNpcTradeBase* page = PageOfTab()) m_current = page;
    if (!m_current) return;
    m_current->SetPosition(m_x, m_y);
    m_current->Activate();
}

// The page is deactivated while m_current still points at it. m_tab is left alone, so a kTabbed
// container opens again on the tab last chosen.
void CNpcTrader::Deactivate() {
    if (m_current) m_current->Deactivate();
    if (!Spec().keepsPage) m_current = nullptr;
}

// Stores the corner and ignores the size. The pages are not moved here; the current one receives
// the new corner at the next Activate or SetPosition.
void CNpcTrader::SetRect(int x, int y, int, int) {
    m_x = x;
    m_y = y;
}

void CNpcTrader::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    if (Spec().placesAllPages) {
        for (auto& page : m_pages) page->SetPosition(x, y);
    } else if (m_current) {
        m_current->SetPosition(x, y);
    }
}

// Looks the value up in the row's tab pairs. In the weapon container 107 gives tab 1, and Activate
// then shows page 1. An unknown value leaves tab at -1: a kTabbed container reopens the tab it
// had, while a kPageOnly container keeps its current page, now deactivated.
void CNpcTrader::SelectTab(int value) {
    if (m_current) m_current->Deactivate();
    const npctrade::ContainerSpec& spec = Spec();
    int tab = -1;
    for (int i = 0; i < spec.tabCount; ++i)
        if (spec.tabs[size_t(i)].value == value) tab = spec.tabs[size_t(i)].tab;
    // The arrow page is refused while the shop-page flag is set.
    if (spec.arrowTabGuarded && tab == 2 && ShopPageFlagSet()) tab = -1;
    if (spec.rule == npctrade::TabRule::kPageOnly) {
        // The page is made current but not activated; that is left to a later call of Activate.
        if (CNpcTradeBase* page = tab >= 0 ? GetPage(tab) : nullptr) m_current = page;
        return;
    }
    // A refused or unknown tab must not reach m_tab. Activate still has to run in that case,
    // because the page was deactivated at the top.
    if (tab >= 0) m_tab = tab;
    Activate();
}

// Records the corner and hands the move to the frame; the pages are not placed from here.
void CNpcTrader::MoveTo(int x, int y) {
    m_x = x;
    m_y = y;
    if (m_frame) m_frame->MoveTo(x, y);
}

// Shows the tip only while the cursor is over the frame. The amount is converted to unsigned, so
// it must not be negative: -1 would turn into a huge number.
void CNpcTrader::ShowPriceInWords(int64_t amount) {
    if (!m_frame || !m_frame->IsUnderCursor() || !m_money) return;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* suffix = texts ? texts->GetText(kPriceSuffixText) : nullptr;
    m_money->ShowAmountTip(x, y, uint64_t(amount), suffix ? suffix : "");
}

// ---------------------------------------------------------------- the common shop

namespace {

// The first three numbers are text numbers for CommonText, the next two are codes for
// CommonItemError, and the two sets cannot be exchanged. Lack of money has one of each: the text
// serves a single purchase, the code a purchase through the count input.
constexpr int kCommonCountPromptText = 4000;
constexpr int kCommonNoMoneyText = 2300;
constexpr int kCommonZeroCountText = 2322;
constexpr int kCommonAboveLimitError = 14;
constexpr int kCommonNoMoneyError = 7;
constexpr const char* kCommonNoMoneyVoice = "SystemVoice\\sys_voice23.wav";
constexpr const char* kCommonModule = "Interface3/CommonNpcTrade";

// Returns an empty string when the text manager or the text is missing, so the result can go
// straight into a %s or a chat message.
const char* CommonText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? text : "";
}

// Without a player or a status record this gives 0, so goods with a price above zero count as too
// expensive.
int64_t CommonPlayerMoney() {
    CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    return status ? status->money : 0;
}

NuvorItemSlotManager* CommonPlayerSlots() {
    return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
}

void CommonSound(const std::string& name) {
    if (name.empty()) return;
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name.c_str(), false, 0.0f);
}

void CommonItemError(int code) {
    if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemError(code);
}

}  // namespace

// The base constructor receives the common shop's row, which lists no pages, so m_current stays
// unset and the page-forwarding handlers have to be overridden here.
CUICommonNpcTrade::CUICommonNpcTrade(CNpcTrade* frame) : CNpcTrader(frame, npctrade::kCommonShopContainer) {
    LoadLayout("Siege_2.ui");
    // Controls are reached by fixed numbers from here on, so a layout with another count cannot be
    // used. The early return leaves m_cells empty.
    if (GetControlCount() != kControls) {
        // Without its own layout no shop can open: the frame is closed to all kinds.
        SetOpenable(false);
        if (frame) frame->SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    for (int i = 0; i < npctrade::kCellCount; ++i) m_cells.push_back(GetControl(kFirstCell + i));
}

CUICommonNpcTrade::~CUICommonNpcTrade() {
    // The count input was built with a pointer to this window, so it goes first, while the window
    // still exists.
    m_countInput.reset();
    m_cells.clear();
}

CNpc* CUICommonNpcTrade::FindNpc() const {
    CNpcTrade* frame = GetFrame();
    return frame ? frame->FindNpc() : nullptr;
}

// Gives null when the frame, the NPC or its goods are missing; callers have to test for it.
const CInventorySlotManager* CUICommonNpcTrade::ShopGoods() const {
    CNpc* npc = FindNpc();
    const CNpcShopInventory* goods = npc ? npc->GetShopGoods() : nullptr;
    return goods ? goods->Pages() : nullptr;
}

CUIControlScrollBar* CUICommonNpcTrade::GetScrollBar() const {
    return dynamic_cast<CUIControlScrollBar*>(GetControl(kScrollBar));
}

int CUICommonNpcTrade::ScrollPosition() const {
    CUIControlScrollBar* bar = GetScrollBar();
    return bar ? bar->GetPos() : 0;
}

// The selection is kept as inventory and slot, not as a pointer, and is read from the shop again
// on each call. If the NPC leaves or the slot empties, the result is null and not an old item.
NuvorItem* CUICommonNpcTrade::SelectedGoods() const {
    if (m_selectedInventory < 0 || m_selectedSlot < 0) return nullptr;
    const CInventorySlotManager* shop = ShopGoods();
    return shop ? dynamic_cast<NuvorItem*>(shop->GetSlotItem(m_selectedInventory, m_selectedSlot)) : nullptr;
}

// Checks neither money nor count, which is up to the callers: StartBuy passes 1, and Update passes
// a count it has already limited. The literal 0 is the shop inventory and agrees with the value a
// press stores as m_selectedInventory.
void CUICommonNpcTrade::Buy(int64_t count) {
    NuvorItem* goods = SelectedGoods();
    NuvorItemSlotManager* slots = CommonPlayerSlots();
    CNpcTrade* frame = GetFrame();
    if (!goods || !slots || !frame) return;
    slots->RequestBuyItem(frame->npcKey, 0, m_selectedSlot, goods->GetId().type, int(count), frame->tradeMode == 2);
}

// Goods whose stack limit is anything but 1 go through the count input, and their price is checked
// in Update once the count is known. Single goods are checked here, and having exactly the price
// is enough.
void CUICommonNpcTrade::StartBuy() {
    NuvorItem* goods = SelectedGoods();
    if (!goods) return;
    if (goods->GetAttribute(IAT_MAX_STACK) != 1) {
        OpenCountInput();
        return;
    }
    if (CommonPlayerMoney() < int64_t(goods->GetAttribute(IAT_PRICE))) {
        if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(CommonText(kCommonNoMoneyText), 6);
        if (GameClientManagerClass* app = GameClientManagerClass::GetInstance()) app->PlaySystemVoice(kCommonNoMoneyVoice);
        return;
    }
    Buy(1);
}

void CUICommonNpcTrade::OpenCountInput() {
    NuvorItem* goods = SelectedGoods();
    if (!goods) return;
    // An input that is already open is closed first, so there is one at most. This comes after the
    // goods test, so a call without a selection leaves an open input alone.
    CloseCountInput();
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    m_countInput = std::make_unique<CUIItemCountInput>(this, cx, cy, 32, 32, 19, false, 0);
    char prompt[512];
    std::snprintf(prompt, sizeof prompt, "%s (MAX:%d)", CommonText(kCommonCountPromptText),
                  goods->GetAttribute(IAT_MAX_STACK));
    m_countInput->ShowAtCursor(prompt);
    m_countInput->Activate();
}

// Deactivates the input before destroying it, and does nothing when none is open.
void CUICommonNpcTrade::CloseCountInput() {
    if (m_countInput) m_countInput->Deactivate();
    m_countInput.reset();
}

bool CUICommonNpcTrade::OnLButtonDown() {
    m_hovered = nullptr;
    // While the count input is open it receives every press, and the shop's own controls get none.
    if (m_countInput) return m_countInput->OnLButtonDown();
    int hit = -1;
    // The first control that takes the press ends the search, so with overlapping controls the
    // lower number wins.
    for (size_t i = 0; i < GetControlCount() && hit < 0; ++i)
        if (GetControl(int(i))->OnLButtonDown()) hit = int(i);
    if (hit < 0) return false;
    if (hit == kTitle) {
        int cx = 0, cy = 0;
        CUIControlBase::CursorPos(cx, cy);
        // Keeps the distance from the window's corner to the cursor, which OnMouseMove subtracts
        // again. Grabbed at x 130 with the window at 100 it is 30, so a cursor at 200 puts the
        // window at 170 and it does not jump to the cursor.
        m_dragX = cx - m_x;
        m_dragY = cy - m_y;
    }
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    const int cell = hit - kFirstCell;
    // New goods are picked up only with an empty mouse; otherwise whatever is being carried would
    // be replaced.
    if (cell >= 0 && cell < npctrade::kCellCount && mouse && !mouse->HasPickedObject()) {
        CNpcTrade* frame = GetFrame();
        const CInventorySlotManager* shop = ShopGoods();
        // With the bar at 2, cell 4 stands for slot 4 + 2 * 6 = 16. The slot is compared with the
        // slot count before it is read, because the last rows may reach past the end of the shop.
        const int slot = cell + ScrollPosition() * npctrade::kCellsPerRow;
        auto* goods = frame && shop && slot < shop->GetSlotCount(0) ? dynamic_cast<NuvorItem*>(shop->GetSlotItem(0, slot))
                                                                    : nullptr;
        if (goods) {
            if (const CItemScript* script = goods->GetScript()) CommonSound(script->pickupSound);
            mouse->SetPickedShopItem(goods);
            mouse->SetSourceContainer(0);
            mouse->SetSourceSlot(slot);
            mouse->SetSourceNpcId({frame->npcKey.type, frame->npcKey.id});
            // This has to come before m_selectedSlot is overwritten. Pressing the same goods again
            // does not bring a second missing-script report.
            if (slot != m_selectedSlot) m_missingScriptReported = false;
            m_selectedInventory = 0;
            m_selectedSlot = slot;
        }
    }
    return true;
}

bool CUICommonNpcTrade::OnLButtonUp() {
    m_hovered = nullptr;
    if (m_countInput) return m_countInput->OnLButtonUp();
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    CNpcTrade* frame = GetFrame();
    // An inventory item released while the shop handles the mouse is offered for sale with its
    // whole stack, wherever in the window it lands. Equipped items are not sold and go on to the
    // controls below.
    if (NuvorItem* item = mouse ? mouse->GetPickedItem() : nullptr) {
        const int source = mouse->GetSourceContainer();
        if (source != NuvorItemSlotManager::kEquipmentInven) {
            if (NuvorItemSlotManager* slots = CommonPlayerSlots(); slots && frame)
                slots->TrySellItem(frame->npcKey, item, source, mouse->GetSourceSlot(), item->GetAttribute(IAT_CUR_STACK));
            // The mouse is emptied and the release taken even if no sale could be requested for
            // want of slots or frame.
            mouse->SetPickedItem(nullptr);
            return true;
        }
    }
    int hit = -1;
    for (size_t i = 0; i < GetControlCount() && hit < 0; ++i)
        if (GetControl(int(i))->OnLButtonUp()) hit = int(i);
    if (hit < 0) {
        // An item still on the mouse here came from the equipment. It is put down, and the release
        // counts as taken.
        if (mouse && mouse->GetPickedItem()) {
            mouse->SetPickedItem(nullptr);
            return true;
        }
        // Shop goods released away from the controls are dropped from the mouse, but the release
        // is still reported as not taken.
        if (mouse && mouse->IsKind(CMouseHandler::kShopItem)) mouse->Clear();
        return false;
    }
    if (hit == kClose || hit == kCloseToo) {
        CommonSound("click.wav");
        if (CUIMgr* ui = frame ? frame->GetManager() : nullptr) ui->CloseWindow(frame->GetId());
    } else if (hit == kBuy) {
        CommonSound("click.wav");
        StartBuy();
    }
    return true;
}

bool CUICommonNpcTrade::OnMouseMove() {
    m_hovered = nullptr;
    if (m_countInput) return m_countInput->OnMouseMove();
    auto* title = dynamic_cast<CUIControlButton*>(GetControl(kTitle));
    // The window follows the cursor as long as the title button is held, wherever the cursor goes.
    if (title && title->IsPressed()) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        x -= m_dragX;
        y -= m_dragY;
        SnapToScreenEdges(x, y, m_width, m_height);
        m_x = x;
        m_y = y;
        MoveTo(x, y);
    }
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    // The kind is tested before the cast: goods picked up here were stored as a NuvorItem, while
    // another kind of object could not be cast this way.
    if (mouse && mouse->IsKind(CMouseHandler::kShopItem))
        if (auto* goods = static_cast<NuvorItem*>(mouse->GetPickedObject())) {
            NuvorItemManager* items = NuvorItemManager::GetInstance();
            CursorManagerClass* cursor = CursorManagerClass::GetInstance();
            if (items && cursor)
                if (const ResHandle icon = items->GetItemIconRef(goods); !icon.IsNull()) cursor->SetCursorTexture(icon);
        }
    // Unlike a press, a move goes to all controls without stopping, so that the one the cursor has
    // just left hears of it too.
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    return HitTest();
}

bool CUICommonNpcTrade::OnMouseWheel(int delta) {
    CUIControlScrollBar* bar = GetScrollBar();
    return bar && bar->OnMouseWheel(delta);
}

// The count input opens at the cursor and may reach outside the window, so its area counts as part
// of it.
bool CUICommonNpcTrade::HitTest() { return (m_countInput && m_countInput->HitTest()) || IsMouseInRect(); }

void CUICommonNpcTrade::Update(float seconds) {
    if (m_countInput) {
        m_countInput->Update(seconds);
        // Result 1 is OK and 2 is Cancel; any other value leaves the input open for the next
        // update.
        const int result = m_countInput->GetResult();
        if (result == 1) {
            const int64_t count = m_countInput->okValue;
            NuvorItem* goods = SelectedGoods();
            if (count <= 0) {
                if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(CommonText(kCommonZeroCountText), 6);
            } else if (goods) {
                const int64_t limit = goods->GetAttribute(IAT_MAX_STACK);
                // The purchase carries its count in one byte: more is refused as above the limit.
                if (count > limit || count > CNpcTradeBase::kWireCountLimit)
                    CommonItemError(kCommonAboveLimitError);
                else if (count * int64_t(goods->GetAttribute(IAT_PRICE)) > CommonPlayerMoney())
                    CommonItemError(kCommonNoMoneyError);
                else
                    Buy(count);
            }
            // The input closes after every OK, refused counts included, so another try starts from
            // the buy button.
            CloseCountInput();
        } else if (result == 2) {
            CloseCountInput();
        }
    }
    CNpc* npc = FindNpc();
    if (npc && g_pPlayerEntity) {
        const double dx = double(npc->position.x) - g_pPlayerEntity->position.x;
        const double dy = double(npc->position.y) - g_pPlayerEntity->position.y;
        const double dz = double(npc->position.z) - g_pPlayerEntity->position.z;
        // The limit itself still counts as near: offsets of 600, 800 and 0 give exactly 1000 and
        // the shop stays open. A missing NPC or player skips this test and closes the shop below.
        if (std::sqrt(dx * dx + dy * dy + dz * dz) <= double(CNpcTradeBase::kServiceDistance)) return;
    }
    CloseCountInput();
    if (CNpcTrade* frame = GetFrame())
        if (CUIMgr* ui = frame->GetManager()) ui->CloseWindowLater(CNpcTrade::kWindowId);
}

// Draws from back to front: images, goods, controls, the selection, the item info and last the
// count input. The images appear even when the NPC is gone or the layout was refused.
void CUICommonNpcTrade::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    if (!FindNpc() || !IsLaidOutAsExpected()) return;
    const CInventorySlotManager* shop = ShopGoods();
    const int start = ScrollPosition() * npctrade::kCellsPerRow;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    FontClass* fonts = FontClass::GetInstance();
    const int slotCount = shop ? shop->GetSlotCount(0) : 0;
    // The slot count ends the loop early on the last rows: with 32 slots and the bar at 1, start
    // is 6 and cells 0 to 25 are visited.
    for (int i = 0; i < npctrade::kCellCount && start + i < slotCount; ++i) {
        auto* goods = dynamic_cast<NuvorItem*>(shop->GetSlotItem(0, start + i));
        CUIControlBase* cell = GetCell(i);
        if (!goods || !cell) continue;
        const int x = cell->GetX(), y = cell->GetY();
        if (gfx::Texture* icon = items ? items->GetItemIconTexture(goods) : nullptr; icon && render)
            render->DrawTexture(icon, float(x), float(y), 2);
        if (const int stack = goods->GetAttribute(IAT_CUR_STACK); stack > 1 && fonts)
            fonts->PutStringToRect(2, {x + 2, y + 22, x + 32, y + 32}, 0, 0xFFFFFFFFu, 2, "%d", stack);
        // Only noted here; the info is drawn after the controls so that they do not cover it.
        if (cell->IsMouseOver()) m_hovered = goods;
    }
    for (size_t i = 0; i < GetControlCount() && int(i) < kFirstHidden; ++i) DrawControl(GetControl(int(i)));
    if (NuvorItem* goods = SelectedGoods()) {
        // The price covers the whole offered stack: 10 pieces at 30 each show 300. Both factors
        // are widened first, so the product is computed in 64 bits.
        const int64_t price = int64_t(goods->GetAttribute(IAT_CUR_STACK)) * int64_t(goods->GetAttribute(IAT_PRICE));
        if (!goods->GetScript() && !m_missingScriptReported) {
            NuvorException(10, "pScript is null", "no function info", kCommonModule, __LINE__);
            m_missingScriptReported = true;
        }
        std::string text;
        FontClass::FormatNumber(text, price);
        if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kPriceText))) box->SetText(text);
        // The selection may have been scrolled out of view. Slot 16 with start 12 lies in cell 4,
        // whose child 1 is shown as the mark; with start 18 nothing is marked.
        if (m_selectedSlot >= start && m_selectedSlot < start + npctrade::kCellCount)
            if (CUIControlBase* cell = GetCell(m_selectedSlot - start))
                if (CUIControlBase* selection = cell->GetChild(1)) selection->Show();
    }
    if (m_hovered && items) items->ShowItemInfo(m_hovered, true, true, false, false, 0, 0);
    if (m_countInput) m_countInput->Show();
}

// Calls CUIBase directly, since the container's Activate would find no page here and do nothing.
void CUICommonNpcTrade::Activate() {
    CUIBase::Activate();
    // The scroll range follows the shop's slot count, so goods past the thirtieth can be reached.
    const CInventorySlotManager* shop = ShopGoods();
    // The division rounds down and the 1 makes room for a part row: 32 slots give 6, which is five
    // full rows and the rest. Without shop goods the bar keeps its earlier range.
    if (CUIControlScrollBar* bar = GetScrollBar(); bar && shop)
        bar->SetRange(0, shop->GetSlotCount(0) / npctrade::kCellsPerRow + 1, npctrade::kShownRows, 0);
}

void CUICommonNpcTrade::Deactivate() {
    CUIBase::Deactivate();
    // The selection is only a slot number, so if it were kept it would pick out goods of the next
    // NPC that the player never chose.
    m_selectedInventory = m_selectedSlot = -1;
    m_missingScriptReported = false;
    m_hovered = nullptr;
    CloseCountInput();
}

void CUICommonNpcTrade::SetRect(int x, int y, int, int) {
    m_x = x;
    m_y = y;
}

// There are no pages to place, so the window's own controls are laid out again, after the corner
// has been stored.
void CUICommonNpcTrade::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}
