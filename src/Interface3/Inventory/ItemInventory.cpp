/*
 * Runs the player's inventory window as a frame around ten interchangeable bodies, of which
 * m_current alone draws cells and takes input. A left press is offered in turn to an active guild
 * money window, the count input, an item opening window under the cursor, and last the current
 * body. Destroying an item or deleting an icon takes two steps: an Ask method records the target
 * and opens a box, then Update polls that box and acts on the answer. OnModelChanged brings in bag
 * changes and message results. CancelConfirm is the shared way out of a pending question and must
 * run before a new one starts.
 */
#include "Interface3/Inventory/ItemInventory.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/CursorManagerClass.h"
#include "Interface/IconMgr.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "Interface/EditControl.h"
#include "Interface/GameKeyboard.h"
#include "Interface3/Guild/UINewGuildSendMoney.h"
#include "app/state/ContentsManager.h"
#include "Interface3/Inventory/Inven.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "Interface3/NpcTrade/NpcTrade.h"
#include "Network/ItemMessages.h"
#include "Network/ItemProcessProtocols.h"
#include "Network/ItemUseMessages.h"
#include "Network/NetLocker.h"
#include "tables/TextIds.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "quest/QuestSystemManager.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Shared by the item question and the icon question; which of the two is pending shows in
// m_destroyItemId and m_iconToDelete, not in the box.
constexpr int kDestroyBoxKind = 9;
constexpr int kGuildTransferContent = 97;

using texts::Text;

// Without chat windows the line is dropped and the caller is not told.
void Post(const std::string& text, short type) {
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(text, type);
}

}  // namespace

// Null while there is no local player, so callers test the result at each use instead of keeping
// it.
NuvorItemSlotManager* CItemInventory::Slots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

CItemInventory::CItemInventory(CUIMgr* manager, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
    LoadLayoutKeepingRect("iteminventory_mgr_extend.ui");
    // The window itself is a frame: every control lives in the bodies.
    if (!IsLaidOut() || !m_controls.empty()) {
        // Leaving here means no bodies and no money formatter are made, which is why the other
        // methods test m_current and m_moneyExplain before use.
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    m_moneyExplain = new CMoneyExplain();
    m_bodies = {new CInven30Cell(this, m_x, m_y, m_width, m_height),
                new CInven6Cell(this, m_x, m_y, m_width, m_height),
                new CInven12Cell(this, m_x, m_y, m_width, m_height),
                new CInven18Cell(this, m_x, m_y, m_width, m_height),
                new CInven24Cell(this, m_x, m_y, m_width, m_height),
                new CInvenExtendCell(this, m_x, m_y, m_width, m_height, 36),
                new CInvenExtendCell(this, m_x, m_y, m_width, m_height, 42),
                new CInvenExtendCell(this, m_x, m_y, m_width, m_height, 48),
                new CInvenExtendCell(this, m_x, m_y, m_width, m_height, 54),
                new CInvenExtendCell(this, m_x, m_y, m_width, m_height, 60)};
    // Index 9 is the 60-cell body, a starting choice until SelectInventory finds the body that
    // matches the bag's slot count.
    m_current = m_bodies[9];
    ClearPickState();
    // Runs again now that the bodies exist, so they take the same edge-snapped rectangle as the
    // frame.
    SetRect(m_x, m_y, m_width, m_height);
}

// CancelConfirm does more than close a box here: it also deletes the guild money window and takes
// the in-use mark off an item whose destruction was still being asked.
CItemInventory::~CItemInventory() {
    delete m_countInput;
    CancelConfirm();
    delete m_moneyExplain;
    for (CInven* body : m_bodies) delete body;
}

// ---- selection and pick state ----

int CItemInventory::SelectInventory(int inventory) {
    // The body is chosen by cell count: a bag of 36 slots gets the body whose GetCellCount is 36.
    // A count that no body has leaves m_current as it was.
    NuvorItemSlotManager* slots = Slots();
    if (slots && slots->IsInventoryOpen(inventory)) {
        slots->shownBagInven = inventory;
        const int count = slots->GetSlotCount(inventory);
        for (CInven* body : m_bodies)
            if (body && body->GetCellCount() == count) m_current = body;
    }
    // The carried item and the pick state are dropped even when the bag is not open, because the
    // stored inventory and slot numbers belong to the view before the switch.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetPickedItem(nullptr);
    ClearPickState();
    return -1;
}

// Each kind of change reads its data from where it is kept: the slot manager, the item board or
// the kept answers. A change of another kind is ignored.
void CItemInventory::OnModelChanged(int change) {
    if (change == screens::kWantedBagChanged) {
        if (NuvorItemSlotManager* slots = Slots()) SelectInventory(slots->wantedBagInven);
    } else if (change == itemmsg::kGuildMoneySent) {
        const ItemBoard::GuildMoney& sent = GetItemBoard().guildMoneySent;
        SendMoneyResult(sent.code, sent.money);
    } else if (change == itemmsg::kCountedItemUsed) {
        TakeCountedUse(GetItemBoard().countedUse);
    } else if (change == itemuse::kItemOpenAnswered) {
        if (CUIItemOpen* opening = GetItemOpenWindow()) {
            const std::span<const uint8_t> answer = screens::KeptAnswer(kWindowId, change);
            // Set only when an opening window exists to receive the answer; without one the answer
            // is left unmarked.
            itemuse::ItemOpenTaken() = true;
            opening->OnTakeAnswer(answer.data(), answer.size());
        }
    }
}

// An answer with a result page opens its item opening window beside the inventory, which opens
// with it; the use stays held (and the item in use) until that window is done.
void CItemInventory::TakeCountedUse(const ItemBoard::CountedUse& use) {
    EtcUseAnswer answer;
    const int size = int(use.record.size());
    // The record must have exactly the answer's size before it is read, so a short or overlong one
    // is dropped without opening anything.
    if (!use.item || size != EtcUseAnswer::kSize || !answer.Read(use.record.data(), size)) return;
    if (answer.resultPage == 0) return;
    // The result page doubles as the entry count of the new window, so a page above
    // CUIItemOpen::kMaxEntries yields no window and the item's in-use mark is not touched.
    CUIItemOpen* opening = OpenItemOpenWindow(answer.resultPage);
    if (!opening) return;
    opening->SetBoxRecord(use.item, use.record.data(), size_t(size));
    use.item->inUse = true;
    if (m_manager && !m_manager->IsWindowOpen(kWindowId)) m_manager->OpenWindow(kWindowId, 0);
}

// A window that has reported itself done still exists until the next Update retires it, so the
// flag is tested as well as the pointer.
bool CItemInventory::ShowsUseResult() const { return m_itemOpen && m_itemOpen->IsActive() && !m_itemOpenDone; }

// Only pointers are compared, the item's fields are not read. True means the opening window was
// working on this very item and has been told to forget it.
bool CItemInventory::LetGo(const NuvorItem* item) {
    if (!item || !m_itemOpen || m_itemOpen->GetBoxItem() != item) return false;
    m_itemOpen->ForgetBox();
    return true;
}

// Cells use -1 for "none" here, unlike the hover cell, which uses kNone; the two markers must not
// be mixed.
void CItemInventory::ClearPickState() {
    m_pickItem = m_targetItem = nullptr;
    m_pickItemId = m_targetItemId = 0;
    m_pickInventory = m_pickSlot = m_targetInventory = m_targetSlot = -1;
    m_dropInventory = m_dropSlot = -1;
}

// The id is copied beside the pointer, with 0 standing for no item, so the picked item can still
// be identified without reading the object.
void CItemInventory::SetPickSource(NuvorItem* item, int inventory, int slot) {
    m_pickItem = item;
    m_pickInventory = inventory;
    m_pickSlot = slot;
    m_pickItemId = item ? item->GetId().id : 0;
}

void CItemInventory::SetPickTarget(NuvorItem* item, int inventory, int slot) {
    m_targetItem = item;
    m_targetInventory = inventory;
    m_targetSlot = slot;
    m_targetItemId = item ? item->GetId().id : 0;
}

void CItemInventory::SetDropCell(int inventory, int slot) {
    m_dropInventory = inventory;
    m_dropSlot = slot;
}

// ---- input ----

bool CItemInventory::BlockingBoxOpen() const {
    // Without a box manager there can be no box in the way, so input goes on.
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return false;
    return std::any_of(std::begin(kBlockingBoxKinds), std::end(kBlockingBoxKinds),
                       [boxes](int kind) { return boxes->HasBoxOfKind(kind); });
}

bool CItemInventory::SendMoneyWindowActive() const { return m_sendMoney && m_sendMoney->IsActive(); }

// Gives three answers: -1 when no child claims the event, otherwise the child's own result as 0 or
// 1. A count input that refuses a click gives 0, so the caller returns false and the cells beneath
// never see that click.
int CItemInventory::ChildPrecedence(bool withCountInput, bool (CUIBase::*handler)()) {
    if (SendMoneyWindowActive()) return (m_sendMoney->*handler)() ? 1 : 0;
    if (withCountInput && m_countInput) return (m_countInput->*handler)() ? 1 : 0;
    return -1;
}

bool CItemInventory::OnLButtonDown() {
    if (BlockingBoxOpen()) return false;
    // Hover is cleared before the event is passed on, so Show draws no item tip unless a cell is
    // set again.
    SetHoverItem(kNone, kNone);
    if (const int answer = ChildPrecedence(true, &CUIBase::OnLButtonDown); answer >= 0) return answer != 0;
    if (m_itemOpen && m_itemOpen->IsActive() && m_itemOpen->HitTest()) return m_itemOpen->OnLButtonDown();
    return m_current && m_current->OnLButtonDown();
}

bool CItemInventory::OnLButtonDblClk() {
    SetHoverItem(kNone, kNone);
    if (const int answer = ChildPrecedence(true, &CUIBase::OnLButtonDblClk); answer >= 0) return answer != 0;
    return m_current && m_current->OnLButtonDblClk();
}

bool CItemInventory::OnMouseMove() {
    SetHoverItem(kNone, kNone);
    if (SendMoneyWindowActive()) return m_sendMoney->OnMouseMove();
    // An item-open window under the cursor takes the move: the cells beneath it show no tip.
    if (m_itemOpen && m_itemOpen->IsActive() && m_itemOpen->OnMouseMove()) return true;
    // The count input does not hold back moves as it does left clicks: it and the body both get
    // them, and the result comes from the hit test, not from their answers.
    if (m_countInput) m_countInput->OnMouseMove();
    if (m_current) m_current->OnMouseMove();
    return HitTest();
}

bool CItemInventory::OnRButtonDown() {
    // Passing false leaves the count input out, so right clicks still reach the body while it is
    // open; only the guild money window holds them back.
    if (const int answer = ChildPrecedence(false, &CUIBase::OnRButtonDown); answer >= 0) return answer != 0;
    return m_current && m_current->OnRButtonDown();
}
bool CItemInventory::OnRButtonUp() {
    if (const int answer = ChildPrecedence(false, &CUIBase::OnRButtonUp); answer >= 0) return answer != 0;
    return m_current && m_current->OnRButtonUp();
}

bool CItemInventory::OnLButtonUp() {
    SetHoverItem(kNone, kNone);
    if (BlockingBoxOpen()) return false;
    if (const int answer = ChildPrecedence(true, &CUIBase::OnLButtonUp); answer >= 0) return answer != 0;
    if (m_itemOpen && m_itemOpen->IsActive() && m_itemOpen->HitTest()) return m_itemOpen->OnLButtonUp();
    // Shop goods released over the inventory are bought.
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (mouse && mouse->IsKind(CMouseHandler::kShopItem) && m_manager && m_manager->IsWindowOpen(CNpcTrade::kWindowId)) {
        if (auto* shop = dynamic_cast<CNpcTrade*>(m_manager->FindWindowById(CNpcTrade::kWindowId))) shop->BuySelected();
        // The carried goods are cleared even if the shop window could not be reached, so the
        // release ends the drag either way.
        mouse->Clear();
        if (CursorManagerClass* cursor = CursorManagerClass::GetInstance()) cursor->SetCursorKind(1);
        return true;
    }
    // The body's answer is kept for the end because the steps after it run whether or not it took
    // the release.
    const bool taken = m_current && m_current->OnLButtonUp();
    if (TakeCarriedFromContainer()) return true;
    // True covers both a finished link and nothing to link, and both go on to the selling step.
    // False means the link was refused, which ends the release here.
    if (!LinkCarriedIntoChat()) return false;
    SellCarriedToShop();
    return taken;
}

bool CItemInventory::LinkCarriedIntoChat() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    GameKeyboardClass* keyboard = GetGameKeyboard();
    NuvorItem* item = mouse ? mouse->GetPickedItem() : nullptr;
    // A link needs Shift held and an item carried by the mouse while this window's own pick state
    // is empty; an item picked through SetPickSource is therefore not linked.
    if (!item || m_pickItem || !keyboard || !keyboard->IsShiftHeld()) return true;
    return LinkItemIntoChat(m_manager, *item);
}

bool CItemInventory::LinkItemIntoChat(CUIMgr* manager, const NuvorItem& item) {
    if (!manager) return true;
    auto* chats = dynamic_cast<CUIChatWindow2Mgr*>(manager->FindWindowById(CUIChatWindow2Mgr::kWindowId));
    CUIChatWindow2* main = chats ? chats->GetMainChatWindow() : nullptr;
    if (!main || !main->HasInput()) return true;
    EditControlClass& input = main->Input();
    char buffer[1024] = {};
    input.GetText(buffer);
    std::string text = buffer;
    const std::string name = item.GetName();
    // The chat line holds 160 characters and three links; only the everyday chat types (0-3) and the
    // whisper (5) carry links.
    const short type = main->GetChatType();
    const bool linkingType = (type >= 0 && type <= 3) || type == 5;
    // The 2 counts the brackets around the name. With 150 characters typed, an 8-letter name makes
    // 160 and fits, while a 9-letter one makes 161 and is refused.
    if (text.size() + name.size() + 2 > size_t(CChatWindows::kMaxChatText) || input.GetLinkCount() >= 3 || !linkingType)
        return false;
    // The range must be taken before the text grows. With 5 characters typed and the name "Sword"
    // it is 5 to 12: the link starts at the opening bracket and ends just past the closing one.
    input.AddItemLink(1, uint16_t(text.size()), uint16_t(text.size() + name.size() + 2), item);
    text += "[" + name + "]";
    input.SetText(text.c_str());
    input.EndInput();
    input.BeginInput();
    main->Activate();
    return true;
}

// Children are asked before the frame's own rectangle because they may reach beyond it.
bool CItemInventory::HitTest() {
    if (SendMoneyWindowActive() && m_sendMoney->HitTest()) return true;
    if (m_countInput && m_countInput->HitTest()) return true;
    if (m_itemOpen && m_itemOpen->IsActive() && m_itemOpen->HitTest()) return true;
    if (m_current && m_current->HitTest()) return true;
    return IsMouseInRect();
}

// ---- frame steps ----

void CItemInventory::Activate() {
    CUIBase::Activate();
    if (m_current) m_current->Activate();
}

void CItemInventory::Deactivate() {
    CUIBase::Deactivate();
    // A count input opened for items stays; the money one goes with the window.
    if (m_countInput && !m_pickItem) {
        delete m_countInput;
        m_countInput = nullptr;
        m_moneyMode = false;
    }
    CancelConfirm();
    SetHoverItem(kNone, kNone);
    if (m_current) m_current->Deactivate();
}

void CItemInventory::SetRect(int x, int y, int width, int height) {
    // Snapping comes first so that the stored position, the child positions and the bodies all
    // agree.
    SnapToScreenEdges(x, y, width, height);
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    UpdateChildPositions();
    for (CInven* body : m_bodies)
        if (body) body->SetRect(x, y, width, height);
}

void CItemInventory::Update(float seconds) {
    // The opening window only raises a flag when it is done and is deleted here, so it is not
    // destroyed in the middle of one of its own calls.
    RetireItemOpenWindow();
    if (m_itemOpen && m_itemOpen->IsActive()) m_itemOpen->Update(seconds);
    if (SendMoneyWindowActive()) {
        m_sendMoney->Update(seconds);
        // While the guild money window is active, a pending confirmation, the count input and the
        // body all wait.
        return;
    }
    HandleConfirmResult();
    if (m_countInput) {
        m_countInput->Update(seconds);
        bool goesOn = true;
        HandleCountInput(goesOn);
        // HandleCountInput can end the frame's work, in which case the body is not updated this
        // time.
        if (!goesOn) return;
    }
    if (m_current) m_current->Update(seconds);
}

void CItemInventory::Show() {
    // Drawn from bottom to top: the body first and the guild money window last, so the child that
    // is asked first for clicks also lies uppermost.
    if (m_current) m_current->Show();
    if (m_itemOpen && m_itemOpen->IsActive()) m_itemOpen->Show();
    if (m_countInput) m_countInput->Show();
    if (SendMoneyWindowActive()) m_sendMoney->Show();
    NuvorItemSlotManager* slots = Slots();
    // The hovered item is looked up by its cell at each draw, so a slot emptied in the meantime
    // simply shows no tip.
    NuvorItem* hovered = slots && m_hoverInventory != kNone ? slots->GetItem(m_hoverInventory, m_hoverSlot) : nullptr;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!hovered || !items) return;
    if (m_manager && m_manager->IsWindowOpen(CNpcTrade::kWindowId)) {
        items->ShowItemInfo(hovered, true, true, false, false, m_hoverInventory, 0);
        return;
    }
    // While an item process request is still locked, neither a tip is drawn nor socket data
    // requested. With the shop open this point is not reached.
    if (g_pNetLocker && g_pNetLocker->IsLocked(int32_t(RCM_ITEM_PROCESS))) return;
    if (items->HasSocketInfo(hovered))
        items->ShowItemInfo(hovered, true, true, false, false, m_hoverInventory, 0);
    else
        items->RequestSocketInfo(hovered, g_pPlayerEntity ? g_pPlayerEntity->GetId() : 0);
}

// ---- the item opening window ----

CUIItemOpen* CItemInventory::OpenItemOpenWindow(int count) {
    if (count <= 0 || count > CUIItemOpen::kMaxEntries) return nullptr;
    auto window = std::make_unique<CUIItemOpen>();
    // The new window is set up in a local pointer first, so a failed layout leaves an earlier
    // window and its box untouched. It is given the address of m_itemOpenDone to report its end.
    if (!window->SetupLayout(m_manager, count, &m_itemOpenDone, this)) return nullptr;
    // A window of an earlier box is replaced: its box's use ends with it (a window already done ended it).
    if (m_itemOpen && !m_itemOpenDone) m_itemOpen->FinishUse();
    // Lowered only after the old window's use has been finished, since both windows report through
    // this one flag and a raised one would retire the new window at the next Update.
    m_itemOpenDone = false;
    m_itemOpen = std::move(window);
    m_itemOpen->Activate();
    return m_itemOpen.get();
}

void CItemInventory::RetireItemOpenWindow() {
    if (!m_itemOpen || !m_itemOpenDone) return;
    m_itemOpen->Deactivate();
    m_itemOpen.reset();
    m_itemOpenDone = false;
}

// ---- confirmation of destroying an item ----

void CItemInventory::AskDestroyItem(NuvorItem* item) {
    // Runs before the in-use test on purpose: asking again about the same item first takes off the
    // mark set by the earlier question, so the second question is not refused.
    CancelConfirm();
    if (!item || item->inUse) return;
    item->inUse = true;
    // The id, not the pointer, is kept while the box is open, because the item may be gone by the
    // time the player answers.
    m_destroyItemId = item->GetId().id;
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    // A quest item an accepted quest still needs is kept (the quest says why in its own box); one a
    // quest asks for asks again with the quest's lines.
    const int itemType = int(item->GetId().type);
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    if (quests && quests->CheckQuestItemUse(itemType)) {
        // Takes back the in-use mark set above, as no box will follow to do it.
        CancelConfirm();
        return;
    }
    std::vector<std::string> questLines;
    if (quests && quests->GetQuestItemInfoLines(itemType, questLines) && !questLines.empty()) {
        if (!boxes) return;
        m_confirmBox = boxes->ShowMsgBox(kInnerWindowId, kDestroyBoxKind, 0, 0, 0, 0, 0, 0, questLines[0].c_str(), true,
                                         true);
        if (!m_confirmBox) return;
        for (size_t i = 1; i < questLines.size(); ++i) m_confirmBox->SetMessage(questLines[i], 13);
        m_confirmBox->PlaceUpperQuarter();
        return;
    }
    const int kind = item->GetAttribute(0);
    if ((kind == 234 || kind == 235) && item->GetAttribute(1) == 21) {
        CancelConfirm();
        Post(Text(3958), 6);
        return;
    }
    const std::string text = DestroyConfirmText(item->GetName(), Text(1900219));
    if (!boxes) return;
    m_confirmBox = boxes->ShowMsgBox(kInnerWindowId, kDestroyBoxKind, 0, 0, 0, 0, 0, 0, text.c_str(), true, true);
    if (m_confirmBox) m_confirmBox->PlaceUpperQuarter();
}

namespace {

// One formatting pass of a text that is its own format with no arguments: "%%" is one "%", any
// other "%" is copied as it stands (never read as a conversion).
std::string FormatWithoutArguments(const std::string& format) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        out += format[i];
        // Skipping the second sign of a pair makes "50%%" into "50%". Three in a row give two: the
        // first pair becomes one and the last is copied alone.
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') ++i;
    }
    return out;
}

}  // namespace

std::string CItemInventory::DestroyConfirmText(const std::string& name, const std::string& question) {
    // The name is a format twice over (the line is made from it, then written): "%%%" before each
    // "%" leaves that "%" after both passes.
    std::string format;
    // For the name "A%" this builds "A%%%%"; the first pass makes it "A%%" and the second "A%",
    // the name as it was.
    for (char c : name) {
        if (c == '%') format += "%%%";
        format += c;
    }
    // The question is joined after both passes, so percent signs in it are left as they are.
    return FormatWithoutArguments(FormatWithoutArguments(format)) + question;
}

std::string CItemInventory::ShortcutWindowName(int windowId) {
    struct Name {
        int window;
        int text;
    };
    static const Name kNames[] = {{1, 332},  {2, 96},   {7, 30},   {339, 30}, {11, 378}, {14, 376}, {15, 379},
                                  {16, 386}, {17, 4},   {18, 214}, {27, 399}, {31, 1810}, {42, 388}, {48, 381}};
    if (windowId == 30) return "Restart";
    CTextMgr* texts = CTextMgr::GetInstance();
    for (const Name& n : kNames)
        if (n.window == windowId) {
            const char* text = texts ? texts->GetUIText(n.text) : nullptr;
            // A missing text must become an empty string, since a std::string cannot be built from
            // a null pointer. The question then stands without a window name, as it does for an id
            // outside the table.
            return text ? text : "";
        }
    return {};
}

void CItemInventory::AskDeleteIcon(CIconBase* icon) {
    // Clears a pending item question too, so that only one target is set when the answer comes.
    CancelConfirm();
    if (!icon) return;
    m_iconToDelete = icon;
    const std::string text = ShortcutWindowName(int(icon->GetKey1())) + Text(1900220);
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    m_confirmBox = boxes->ShowMsgBox(kInnerWindowId, kDestroyBoxKind, 0, 0, 0, 0, 0, 0, text.c_str(), true, true);
    if (m_confirmBox) m_confirmBox->PlaceUpperQuarter();
}

// Ends whatever is pending: the guild money window, the box, the in-use mark and both targets.
// Parts that are not set are skipped, so it can be called with nothing open.
void CItemInventory::CancelConfirm() {
    if (m_sendMoney) {
        if (m_sendMoney->IsActive()) m_sendMoney->Deactivate();
        delete m_sendMoney;
        m_sendMoney = nullptr;
    }
    if (m_confirmBox)
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->CloseBox(m_confirmBox);
    m_confirmBox = nullptr;
    if (NuvorItemSlotManager* slots = Slots())
        if (NuvorItem* item = m_destroyItemId ? slots->FindItemByItemId(m_destroyItemId) : nullptr) item->inUse = false;
    m_destroyItemId = 0;
    m_iconToDelete = nullptr;
}

void CItemInventory::HandleConfirmResult() {
    if (!m_confirmBox) return;
    const int result = m_confirmBox->GetResult();
    // A result of 2 means no answer yet, so the box is polled again at the next Update; 1 is
    // agreement and other values count as refusal.
    if (result == 2) return;
    NuvorItemSlotManager* slots = Slots();
    NuvorItem* item = slots && m_destroyItemId ? slots->FindItemByItemId(m_destroyItemId) : nullptr;
    if (result == 1 && item) {
        // Comes before the erase so that the item no longer carries the in-use mark when
        // TryEraseItem gets it; the local pointer still holds it after the recorded id is reset.
        // The whole current stack goes.
        CancelConfirm();
        slots->TryEraseItem(item, item->inven, item->slot, item->GetAttribute(IAT_CUR_STACK));
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->RemoveSocketInfo(item);
        return;
    }
    CIconMgr* icons = CIconMgr::GetInstance();
    // Also reached when an agreed item no longer exists; no icon is set then, and the question
    // just closes.
    if (m_iconToDelete && icons) {
        if (result == 1)
            icons->RemoveIcon(m_iconToDelete);
        else
            icons->RestorePressedIcon();
    }
    CancelConfirm();
}

void CItemInventory::ShowMoneyTip() {
    // The tip appears only while this window is the one under the cursor, so a window lying over
    // it hides the tip.
    if (!m_moneyExplain || !m_manager || m_manager->GetWindowUnderCursor() != this) return;
    CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    if (!status) return;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    m_moneyExplain->ShowAmountTip(cx, cy, uint64_t(status->money), Text(texts::kMoneyUnit));
}

// ---- guild money transfer ----

bool CItemInventory::OpenSendMoneyWindow(int x, int y) {
    CContentsManager* contents = CContentsManager::GetInstance();
    if (!g_pPlayerEntity || !m_manager || !contents || !contents->IsContentEnabled(kGuildTransferContent)) return false;
    if (!m_sendMoney) {
        m_sendMoney = new CUINewGuildSendMoney(this);
        if (!m_sendMoney->IsOpenable()) {
            // A window that cannot open is thrown away at once, so the next call builds a new one
            // instead of keeping a useless one.
            delete m_sendMoney;
            m_sendMoney = nullptr;
            return false;
        }
    }
    if (m_sendMoney->IsActive()) m_sendMoney->Deactivate();
    // The given point becomes the lower right corner: with x at 500 and a width of 200 the left
    // edge lies at 300.
    m_sendMoney->SetPosition(x - m_sendMoney->GetWidth(), y - m_sendMoney->GetHeight());
    m_sendMoney->Activate();
    return true;
}

void CItemInventory::SendMoneyResult(int error, int64_t money) {
    CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    if (!status || !m_sendMoney) return;
    if (error != 0) {
        Post(Text(90003), 6);
    } else {
        char line[64];
        // The chat line names the amount that was sent, held by the window, while the money
        // parameter is the player's new balance and replaces the old one.
        std::snprintf(line, sizeof line, "%lld", static_cast<long long>(m_sendMoney->GetPendingAmount()));
        Post(std::string(line) + Text(90004), 6);
        status->money = money;
    }
    // Done after success and failure alike, and after the message, which still needed the pending
    // amount.
    m_sendMoney->ClearPendingAmount();
    m_sendMoney->Deactivate();
}
