/*
 * Lets the player search the offers, page and sort them, and buy one with or without a coupon.
 * SendSearch reads the criteria and starts a query in the frame's browser; Update polls until the
 * page is loaded or the wait runs out, and then has the frame copy the rows into this page's
 * slots. A purchase goes from BuyButton through the confirm or coupon dialog to TryBuyItem, and
 * the server's answer starts a fresh search. The selected slot, the coupon and the two dialogs are
 * shared by these steps, and an open dialog takes the mouse before the page does.
 */
#include "Interface3/NpcService/UIConsignmentSellMgr.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface/EditControl.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/EditTextInput.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIControlTree.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Consign/ConsignWebBrowser.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MainInterface/UIDisCount.h"
#include "Interface3/PetParty/UIPartyBootyDivision.h"
#include "Network/StoreRequests.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "app/GameClientManager.h"
#include "app/state/NuvorSystem.h"
#include "app/base/BugReport.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/Clock.h"
#include "tables/TextIds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Icons and the stack numbers on them share this layer.
constexpr int kSearchIconLayer = 2;
constexpr int kCouponKind = 36;

// The kinds a kind-tree node stands for: its text, then (kind number 1-15, game text) pairs.
struct KindNode {
    int text;
    int content;  // 0: always; else the switch that must be on
    std::vector<std::pair<int, int>> kinds;
};

const std::vector<KindNode>& KindNodes() {
    // Built once, at the first call. Each number is a 1-based place in the criteria's kinds array,
    // and gaps are allowed: the 3455 group goes from 4 to 8, so kinds[4] to kinds[6] stay -1 for
    // it.
    static const std::vector<KindNode> nodes = {
        {3401, 0, {{1, 3402}, {2, 3403}, {3, 3404}, {4, 3405}, {5, 3406}, {6, 3407}, {7, 3408}, {8, 3409},
                   {9, 3410}, {10, 3411}, {11, 3412}}},
        {3413, 0, {{1, 3414}, {2, 3415}, {3, 3416}, {4, 3417}, {5, 3418}, {6, 3419}}},
        {3420, 0, {{1, 3421}, {2, 3422}, {3, 3423}}},
        {3433, 0, {{1, 3434}, {2, 3435}}},
        {3424, 0, {{1, 3425}, {2, 3426}}},
        {3436, 0, {{1, 3437}, {2, 3438}, {3, 3439}, {4, 3440}, {5, 3441}, {6, 3442}, {7, 3443}}},
        {3428, 0, {{1, 3429}, {2, 3430}, {3, 3431}, {4, 3432}}},
        {3452, 63, {{1, 3453}, {2, 3454}}},
        {3455, 0, {{1, 3456}, {2, 3457}, {3, 3458}, {4, 3498}, {8, 3459}}},
        {3460, 0, {{1, 3461}, {2, 3462}, {3, 3463}, {4, 3499}, {5, 3464}}},
        {4500, 0, {{1, 4501}, {2, 4502}}},
    };
    return nodes;
}

int KindCode(const std::string& name) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    return items ? items->FindItemKindByName(name) : 0;
}

std::string EditText(CUIBase& page, int control) {
    auto* edit = dynamic_cast<CUIControlEditBox*>(page.GetControl(control));
    // A missing control or one of another type reads as empty text, the same as an empty box.
    if (!edit) return {};
    // The zero fill makes the result an empty string even if nothing is written into the buffer.
    char buffer[EditTextInputClass::kTextSize] = {};
    edit->GetText(buffer);
    return buffer;
}

void SetText(CUIBase& page, int control, const std::string& text) {
    // A control that is not a text box is left alone, so callers may pass a control number without
    // checking its type.
    if (auto* box = dynamic_cast<CUIControlTextBox*>(page.GetControl(control))) box->SetText(text);
}

std::string ConsignGrouped(int64_t value) {
    std::string text;
    FontClass::FormatNumber(text, value);
    return text;
}

void PlayClick() { hud::PlayUiSound("click.wav"); }

}  // namespace

CUIConsignmentSellSearch::CUIConsignmentSellSearch(CUIConsignmentSellMgr* frame)
    : CUIBase(kWindowId), m_frame(frame) {
    // -1 marks a place in the array that names no kind.
    kinds.fill(-1);
    LoadLayout("Trade_Consignment_1.ui");
    // The mouse and drawing loops run to kControlCount and use each control untested, so another
    // count must keep the page shut. m_scrollBar is still null on this way out, which makes
    // IsLaidOutAsExpected false and stops those methods early.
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
    // The second number of each pair is the limit handed to the input: 24 for the item name, 14
    // for the seller, 3 for each level.
    const std::pair<int, int> limits[] = {{kNameEdit, 24}, {kSellerEdit, 14}, {kLevelFromEdit, 3}, {kLevelToEdit, 3}};
    for (const auto& [control, limit] : limits)
        if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(control))) {
            EditControlClass* input =
                edit->CreateInput(2, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), limit);
            // The level boxes take digits only and show them grouped.
            if (input && (control == kLevelFromEdit || control == kLevelToEdit)) input->m_numericOnly = true;
            edit->SetText("");
        }
    FillGrades();
    FillKinds();
    // Built once and used again for each purchase; BuyButton replaces its lines. It stays null
    // when the layout failed, which is why its users test it.
    m_confirm = std::make_unique<CUIChildDlg>(134, m_x, m_y, m_width, m_height, "  ", 0.0f, true, true, false, false,
                                              uint16_t(32), false, 0);
    m_confirm->CenterAtTop();
    ResetScroll();
}

CUIConsignmentSellSearch::~CUIConsignmentSellSearch() {
    // The dialog is owned here and so are the entries. The coupon is not: it is an item of the
    // player that was picked up with the mouse.
    CloseCouponDialog();
    for (CUIConsignmentSellSearchedItem*& entry : m_results) {
        delete entry;
        entry = nullptr;
    }
}

void CUIConsignmentSellSearch::FillGrades() {
    auto* box = dynamic_cast<CUIControlComboBox*>(GetControl(kGradeBox));
    if (!box) return;
    const std::string second = std::string(hud::GameText(3029)) + "/" + hud::GameText(3030);
    // The order of these lines is part of the query: ReadCriteria stores the selected index as the
    // grade, so the first line is 0 and the last is 4.
    box->AddString(hud::GameText(3043), -1);
    box->AddString(second.c_str(), -1);
    box->AddString(hud::GameText(3032), -1);
    box->AddString(hud::GameText(3033), -1);
    box->AddString(hud::GameText(600264), -1);
    box->SetCurSel(0);
}

void CUIConsignmentSellSearch::FillKinds() {
    auto* tree = dynamic_cast<CUIControlTree*>(GetControl(kKindTree));
    if (!tree) return;
    // Gives back the new node's id, for use as the parent of the next calls. A parent of 0 puts
    // the node at the top level.
    auto add = [&](int parent, int text) {
        CUITreeItem* node = tree->InsertItem(parent, hud::GameText(text), text, parent ? 1 : 0);
        return node ? node->GetItemId() : 0;
    };
    int root = add(0, 3401);
    for (int t = 3402; t <= 3412; ++t) add(root, t);
    // The same switch is tested in ReadCriteria, which adds this kind when the whole 3401 group is
    // chosen.
    if (hud::ContentOn(38)) add(root, 3466);
    root = add(0, 3413);
    for (int t = 3414; t <= 3419; ++t) add(root, t);
    root = add(0, 3420);
    // 3424 is a child here but has a row of its own in KindNodes, so choosing it asks for 3425 and
    // 3426, which the tree does not list. Several children of 3427 work the same way.
    for (int t : {3421, 3422, 3423, 3424}) add(root, t);
    root = add(0, 3427);
    for (int t : {3428, 3433, 3436, 3444, 3445, 3446, 3447, 3448, 3449}) add(root, t);
    if (hud::ContentOn(63))
        for (int t : {3452, 3455, 3460}) add(root, t);
    // A kind whose game text is empty is left out, which avoids a blank node in the tree.
    for (int t : {4500, 3060, 3065, 3053})
        if (*hud::GameText(t)) add(root, t);
}

// ---- criteria and the query ----

void CUIConsignmentSellSearch::ReadCriteria() {
    FontClass* fonts = FontClass::GetInstance();
    // The filtered text is written back into the box, so the player sees the words that are really
    // searched for.
    auto filtered = [&](int control) {
        std::string text = EditText(*this, control);
        if (fonts) fonts->FilterCurseWords(text);
        if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(control))) edit->SetText(text.c_str());
        return text;
    };
    itemName = filtered(kNameEdit);
    seller = filtered(kSellerEdit);
    const std::string from = EditText(*this, kLevelFromEdit), to = EditText(*this, kLevelToEdit);
    // An empty box gives -1, which keeps "no limit typed" apart from a typed 0.
    levelFrom = from.empty() ? -1 : std::atoi(from.c_str());
    levelTo = to.empty() ? -1 : std::atoi(to.c_str());
    auto* box = dynamic_cast<CUIControlComboBox*>(GetControl(kGradeBox));
    grade = box ? box->GetCurSel() : 0;
    // Clears the kinds of the last search; with no node selected all of them stay -1.
    kinds.fill(-1);
    auto* tree = dynamic_cast<CUIControlTree*>(GetControl(kKindTree));
    const CUITreeItem* node = tree ? tree->GetSelectedItem() : nullptr;
    if (!node) return;
    // The node is recognised by its shown text, so the tree and the table must take their names
    // from the same game texts.
    const std::string& text = node->GetText();
    for (const KindNode& kind : KindNodes()) {
        // A group fills one place per kind: choosing 3413 sets kinds[0] to kinds[5] and leaves the
        // other nine at -1. If the group's switch is off, nothing is set.
        if (text != hud::GameText(kind.text)) continue;
        if (kind.content == 0 || hud::ContentOn(kind.content))
            // Only reads the kinds' names back to their codes: shows no text.
            for (const auto& [number, name] : kind.kinds) kinds[size_t(number - 1)] = KindCode(hud::GameText(name));
        // Place 12, right behind the eleven kinds the table gives for this group.
        if (kind.text == 3401 && hud::ContentOn(38)) kinds[11] = KindCode(hud::GameText(3466));
        return;
    }
    // Reached when the text matches no group: the node is a single kind, and its code goes in the
    // first place.
    kinds[0] = KindCode(text);
}

void CUIConsignmentSellSearch::SendSearch() {
    const uint32_t now = plat::TickCount();
    // Holds back a new try for 3 seconds after one that did not start; 0 means there is nothing to
    // wait for. The unsigned difference stays right when the tick counter wraps: from 4294967290
    // to 5 it is 11.
    if (lastSendTry != 0 && now - lastSendTry < kSendWaitMs) return;
    // A tick count of 0 is stored as 1, because 0 is taken as the mark for no wait.
    lastSendTry = now ? now : 1;
    ReadCriteria();
    CConsignWebBrowser* browser = m_frame ? m_frame->GetBrowser() : nullptr;
    if (!browser) return;
    // The flag belongs to the active sort type; with sortType at -1 it is false and the array is
    // not touched.
    const bool flag = sortType >= 1 && sortType <= kSortTypes && sortFlags[size_t(sortType - 1)];
    // On failure lastSendTry keeps its value, so the 3-second wait applies to the next try.
    if (!browser->Search(page, itemName, seller, levelFrom, levelTo, grade, kinds, sortType, flag)) {
        ShowSearchError(13);
        return;
    }
    searchPending = true;
    // A query that started lifts the wait, so the player may search again at once.
    lastSendTry = 0;
    NuvorSystemClass* clock = NuvorSystemClass::GetInstance();
    // Update measures the wait with the same choice of clock; the two have to match or the
    // difference means nothing.
    sentAt = clock ? clock->GetElapsedTime() : FrameClockNow();
}

void CUIConsignmentSellSearch::Update(float) {
    // Out of range the window is about to close, so the coupon is freed for other use and the poll
    // is skipped.
    if (m_frame && !m_frame->KeepInRange()) {
        ReleaseCoupon();
        return;
    }
    if (!searchPending) return;
    CConsignWebBrowser* browser = m_frame ? m_frame->GetBrowser() : nullptr;
    if (!browser || browser->GetReadyState() != CWebBrowser::kReadyComplete) {
        NuvorSystemClass* clock = NuvorSystemClass::GetInstance();
        const double now = clock ? clock->GetElapsedTime() : FrameClockNow();
        // Up to and including 4 seconds the page just keeps waiting, and the next update looks
        // again.
        if (now - sentAt <= kPageWaitSeconds) return;
        // After a timeout the sorting is forgotten too, so the next search is sent unsorted unless
        // a header is pressed.
        sortType = -1;
        sortFlags.fill(false);
        lastSendTry = 0;
        searchPending = false;
        ShowSearchError(14);
        return;
    }
    // The order matters: parsing produces the rows and totals, FillSearchResults copies them here,
    // and the count and paging text below read the copies.
    browser->ParsePage();
    m_frame->FillSearchResults();
    if (CountResults() > 0) {
        SetPagingText(PagingText());
    } else {
        sortType = -1;
        sortFlags.fill(false);
        ShowSearchError(5);
        SetPagingText("");
    }
    // Comes after the fill because the scroll range is taken from the number of results.
    ResetScroll();
    lastSendTry = 0;
    searchPending = false;
}

std::string CUIConsignmentSellSearch::PagingText() const {
    char text[96];
    // With 45 offers, page 2 of 2 reads "2/2  (31~45/45)": the first number is 2 * 30 - 29, and
    // the last is cut from 60 to the total.
    std::snprintf(text, sizeof text, "%d/%d  (%d~%d/%d)", page, totalPages, page * kResults - (kResults - 1),
                  std::min(totalCount, page * kResults), totalCount);
    return text;
}

void CUIConsignmentSellSearch::SetPagingText(const std::string& text) { SetText(*this, kPagingText, text); }

void CUIConsignmentSellSearch::ResetScroll() {
    if (!m_scrollBar) return;
    // Also called after a search that found nothing, which gives the bar an empty range.
    m_scrollBar->SetRange(0, CountResults(), kRows, 0);
    m_scrollBar->SetBarRect(m_scrollBar->GetX(), m_scrollBar->GetY(), m_scrollBar->GetWidth(), m_scrollBar->GetHeight());
}

// The slot shown in the first row; added to a row number it gives the index into the results.
int CUIConsignmentSellSearch::TopRow() const { return m_scrollBar ? m_scrollBar->GetPos() : 0; }

void CUIConsignmentSellSearch::PressSortHeader(int type) {
    if (type < 1 || type > kSortTypes) return;
    const bool was = sortFlags[size_t(type - 1)];
    sortFlags.fill(false);
    // Pressing the same header again flips its flag, while a press on another header starts that
    // one at true. Two presses on header 3 thus give true, then false, with the rest false
    // throughout.
    sortFlags[size_t(type - 1)] = !was;
    sortType = type;
    SendSearch();
}

// ---- results ----

void CUIConsignmentSellSearch::ClearResults() {
    selected = -1;
    // Points at an item inside one of the entries deleted below; left set, Show would ask for
    // information on a freed item.
    m_hovered = nullptr;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    for (CUIConsignmentSellSearchedItem*& entry : m_results) {
        // The socket information is looked up by the item, so it has to go while the item still
        // exists.
        if (entry && entry->item && items) items->RemoveSocketInfo(entry->item);
        delete entry;
        entry = nullptr;
    }
    // Entries are cleared in any case, but without the expected layout the row controls cannot be
    // relied on.
    if (!IsLaidOutAsExpected()) return;
    for (int r = 0; r < kRows; ++r)
        for (int column = 1; column < kRowStride; ++column) SetText(*this, kFirstRow + kRowStride * r + column, "");
}

int CUIConsignmentSellSearch::CountResults() const {
    // Counts filled slots, not the last used index: a bought offer leaves an empty slot behind.
    return int(std::count_if(m_results.begin(), m_results.end(), [](const auto* entry) { return entry != nullptr; }));
}

void CUIConsignmentSellSearch::SetResult(int i, CUIConsignmentSellSearchedItem* entry) {
    // The entry is owned from the moment of the call, so one with a bad slot number is deleted and
    // not leaked.
    if (i < 0 || i >= kResults) {
        delete entry;
        return;
    }
    // Frees an earlier entry of the slot; deleting null is harmless.
    delete m_results[size_t(i)];
    m_results[size_t(i)] = entry;
}

void CUIConsignmentSellSearch::ShowSearchError(int code) {
    // These codes are this page's own. OnBuyFailed translates the server's code before it calls
    // here, and a number without a case ends in the default text.
    switch (code) {
        case 1:
            consign::PostText(2500);
            if (GameClientManagerClass* app = GameClientManagerClass::GetInstance())
                app->PlaySystemVoice("SystemVoice\\sys_voice23.wav");
            break;
        case 2: consign::PostText(2501); break;
        case 4: consign::PostText(2503); break;
        case 5: consign::PostText(2504); break;
        case 13: consign::PostText(2517); break;
        case 14: consign::PostText(2518); break;
        case 16: consign::PostText(3451); break;
        default: consign::Post("Consignment Sell : UnDefine error"); break;
    }
}

// ---- buying ----

bool CUIConsignmentSellSearch::OwnOffer() const {
    const CUIConsignmentSellSearchedItem* entry = GetResult(selected);
    // False as well when nothing is selected or there is no player, so callers test the selection
    // themselves.
    return entry && g_pPlayerEntity && uint32_t(entry->sellerId) == g_pPlayerEntity->GetId();
}

bool CUIConsignmentSellSearch::CanBuySelected() {
    // This refusal adds no message here, unlike the missing selection and the lack of money below.
    if (CUIPartyBootyDivision::IsMoneyStakedIn(m_frame ? m_frame->GetManager() : nullptr)) return false;
    const CUIConsignmentSellSearchedItem* entry = GetResult(selected);
    if (!entry) {
        ShowSearchError(13);
        return false;
    }
    if (!g_pPlayerEntity) return false;
    const CharacterStatusRecord* status = g_pPlayerEntity->GetStatus();
    // Compared in 64 bits and with the full price, also for a purchase with a coupon: this page
    // learns the discount just from the answer.
    if (!status || int64_t(status->money) < entry->price) {
        ShowSearchError(1);
        return false;
    }
    return true;
}

void CUIConsignmentSellSearch::TryBuyItem() {
    // Checked again because a dialog stood open since BuyButton made the same test, and the money
    // or the selection may have changed meanwhile.
    if (!CanBuySelected()) return;
    const CUIConsignmentSellSearchedItem* entry = GetResult(selected);
    if (!entry || !entry->item) {
        consign::PostText(2503);
        return;
    }
    // Without a coupon m_coupon is null. A result other than 0 means that the request did not go
    // out.
    if (SendConsignBuy(entry->item->GetId(), uint32_t(entry->sellerId), entry->price, m_coupon) != 0) {
        // The report names the offer's item by type and id.
        const NuvorItem* item = GetResult(selected)->item;
        char text[160];
        std::snprintf(text, sizeof text, "item Type:%u, Id:%u, Name:%s", item->GetId().type, item->GetId().id,
                      item->GetName());
        SendBugReport(0, "UIConsignmentSellSearch::TryBuyItem", text);
        consign::PostText(2503);
        return;
    }
    // The coupon stays marked and remembered until the answer comes; OnBuyDone and OnBuyFailed
    // settle it.
    if (m_coupon) m_coupon->inUse = true;
    CloseCouponDialog();
}

// Removes the dialog but keeps m_coupon, which a purchase under way still needs. ReleaseCoupon is
// the call that gives up both.
void CUIConsignmentSellSearch::CloseCouponDialog() {
    if (!m_couponDialog) return;
    m_couponDialog->Deactivate();
    delete m_couponDialog;
    m_couponDialog = nullptr;
}

void CUIConsignmentSellSearch::OpenCouponDialog() {
    // A coupon placed in an earlier dialog is released with it.
    ReleaseCoupon();
    // ReleaseCoupon has deleted any earlier dialog, so this assignment loses none.
    m_couponDialog = new CUIDisCount();
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    m_couponDialog->SetPosition(x, y);
    m_couponDialog->Activate();
}

void CUIConsignmentSellSearch::PlaceCoupon() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItem* item = mouse ? mouse->GetPickedItem() : nullptr;
    // Called for each click inside the coupon dialog, its buttons included, so an empty cursor is
    // the normal case and no error.
    if (!item) return;
    // An item of the wrong kind stays on the cursor, and a coupon placed before is kept.
    if (item->GetAttribute(IAT_ITEM_TYPE) != kCouponKind) {
        ShowSearchError(2);
        return;
    }
    // A second coupon replaces the first, which is released.
    if (m_coupon && m_coupon != item) m_coupon->inUse = false;
    m_coupon = item;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (m_couponDialog) m_couponDialog->itemImage = items ? items->GetItemIconHandle(item) : ResHandle::Null();
    // Marks the item as taken for the time it lies in the dialog; ReleaseCoupon takes the mark off
    // again.
    item->inUse = true;
    mouse->Clear();
}

void CUIConsignmentSellSearch::ReleaseCoupon() {
    // The mark has to go before the pointer does, since nothing else here remembers which item it
    // was.
    if (m_coupon) m_coupon->inUse = false;
    m_coupon = nullptr;
    if (m_couponDialog) m_couponDialog->itemImage = ResHandle::Null();
    CloseCouponDialog();
}

void CUIConsignmentSellSearch::OnBuyDone(const ConsignBuyAnswer& answer) {
    // An id of 0 means that no coupon was spent; one spent is looked up in the player's slots and
    // removed there.
    if (answer.couponId != 0) {
        NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
        if (NuvorItem* coupon = slots ? slots->FindItemByItemId(answer.couponId) : nullptr) {
            // Forgotten before it is deleted, because the end of this method still writes to
            // m_coupon when it is set.
            if (coupon == m_coupon) m_coupon = nullptr;
            slots->DeleteSlotItem(coupon, __LINE__, "Interface3/UIConsignmentSellSearch", "consign use discount item");
        }
        if (answer.discountPrice <= 0)
            consign::PostText(190003);
        else
            consign::Post(std::string(hud::GameText(190002)) + "(Discount price: " + ConsignGrouped(answer.discountPrice) +
                          hud::GameText(texts::kMoneyUnit) + ")");
    }
    if (CUIConsignmentSellSearchedItem* entry = selected >= 0 && selected < kResults ? m_results[size_t(selected)] : nullptr;
        entry && entry->item) {
        CloseCouponDialog();
        hud::ChatLine(std::string(entry->item->GetName()) + hud::GameText(texts::kWasBought), 12);
        if (CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr)
            status->money = answer.money;
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) {
            const std::string text = std::string(hud::GameText(3450)) + "\n ";
            if (CUIMsgBox* box = boxes->ShowMsgBox(CUIBase::kInnerWindowId, 9, 0, 0, 0, 0, 0, 0, text.c_str(), true,
                                                   false, 3.0f))
                box->MoveTo(CUIBase::GetScreenWidth() / 2 - box->GetWidth() / 2, CUIBase::GetScreenHeight() / 2 - box->GetHeight() / 2, char(114));
        }
        // The name was read from the entry further up, so the entry can go now; slot and selection
        // are emptied with it so that neither refers to freed memory.
        delete entry;
        m_results[size_t(selected)] = nullptr;
        selected = -1;
    }
    // A coupon that was not spent is free again.
    if (m_coupon) m_coupon->inUse = false;
    m_coupon = nullptr;
    // Asks for the same result page again, so that the list shows what is still on offer.
    SendSearch();
}

void CUIConsignmentSellSearch::OnBuyFailed(int code) {
    ReleaseCoupon();
    // Code 94 has a message of its own; all other codes share the general one.
    ShowSearchError(code == 94 ? 16 : 4);
    SendSearch();
}

void CUIConsignmentSellSearch::BuyButton(bool withCoupon) {
    if (!GetResult(selected)) return;
    // The player's own offers are refused before the money check, so that the message names the
    // real reason.
    if (OwnOffer()) {
        consign::PostText(2502);
        return;
    }
    if (!CanBuySelected()) return;
    if (withCoupon) {
        OpenCouponDialog();
        return;
    }
    // While the confirm dialog is up, a second press must not fill and open it again.
    if (confirmShown || !m_confirm) return;
    const CUIConsignmentSellSearchedItem* entry = GetResult(selected);
    m_confirm->ClearLines();
    const std::string first = std::string(entry->item ? entry->item->GetName() : "") + hud::GameText(2519);
    m_confirm->SetMessage(first.c_str(), 13);
    m_confirm->SetMessage(hud::GameText(2520), 13);
    // Centred on the page's present place, as the page may have been dragged: at x 100 and width
    // 800 a dialog 300 wide stands at 350.
    m_confirm->SetPosition(m_x + (m_width - m_confirm->GetWidth()) / 2, m_y + (m_height - m_confirm->GetHeight()) / 2);
    // The dialog is reused, so the last answer has to be wiped or the next click would repeat it.
    // OnLButtonUp reads 1 as yes and 2 as no.
    m_confirm->result = 0;
    m_confirm->Activate();
    confirmShown = true;
}

// ---- input ----

bool CUIConsignmentSellSearch::HitTest() {
    // The coupon dialog opens at the cursor and can reach past the page's edge; clicks on that
    // part belong to this window too.
    return (m_couponDialog && m_couponDialog->IsMouseInRect()) || IsMouseInRect();
}

bool CUIConsignmentSellSearch::OnLButtonDown() {
    if (!IsLaidOutAsExpected()) return false;
    // The dialogs come first, the confirm dialog before the coupon dialog, so that controls
    // beneath them get no click. The release and move handlers keep the same order.
    if (confirmShown && m_confirm) return m_confirm->OnLButtonDown();
    if (m_couponDialog) return m_couponDialog->OnLButtonDown();
    if (!IsMouseInRect()) return false;
    // Marks the click as used by the interface.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
    hud::PressAndStartDrag(*this, kTitleBar, m_dragX, m_dragY);
    return true;
}

bool CUIConsignmentSellSearch::OnLButtonUp() {
    if (!IsLaidOutAsExpected()) return false;
    if (confirmShown && m_confirm) {
        m_confirm->OnLButtonUp();
        if (m_confirm->result == 1) {
            confirmShown = false;
            m_confirm->Deactivate();
            // The way without a coupon: TryBuyItem sends whatever m_coupon holds, so it must be
            // null here.
            m_coupon = nullptr;
            TryBuyItem();
        } else if (m_confirm->result == 2) {
            confirmShown = false;
            m_confirm->Deactivate();
        }
        // Taken even with no answer given, which keeps the page beneath from acting on the
        // release.
        return true;
    }
    if (m_couponDialog) {
        if (!m_couponDialog->IsMouseInRect()) return true;
        // A carried item is placed before the dialog handles its own buttons, so the result read
        // below already covers the new coupon.
        PlaceCoupon();
        m_couponDialog->OnLButtonUp();
        if (m_couponDialog->result == CUIDisCount::kAccepted) {
            // Reset at once: if the purchase cannot be sent, the dialog stays open, and the next
            // click in it must not count as a second yes.
            m_couponDialog->result = CUIDisCount::kNone;
            if (CanBuySelected()) TryBuyItem();
        } else if (m_couponDialog->result == CUIDisCount::kCancelled) {
            ReleaseCoupon();
        }
        return true;
    }
    // An open grade list can lie over other controls, so it gets the release before the loop below
    // offers it to them.
    if (auto* box = dynamic_cast<CUIControlComboBox*>(GetControl(kGradeBox)); box && box->IsOpen()) {
        box->OnLButtonUp();
        return true;
    }
    if (!IsMouseInRect()) return false;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
    for (int i = 0; i < kControlCount; ++i) {
        // The first control that takes the release decides the action, and the loop ends after it.
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == kClose || i == kRegisterTab || i == kStorageTab || i == kSearchButton ||
            (i >= kSearchButton2 && i <= kLastPage) || (i >= kBuyButton && i <= kCouponBuyButton))
            PlayClick();
        switch (i) {
            case kClose:
                if (m_frame && m_frame->GetManager()) m_frame->GetManager()->CloseWindow(CUIConsignmentSellMgr::kWindowId);
                return true;
            // Leaving the page runs Deactivate, which clears the results, so the method returns
            // without looking at the selection again.
            case kRegisterTab: m_frame->SwitchPage(CUIConsignmentSellMgr::kRegisterPage); return true;
            case kStorageTab: m_frame->SwitchPage(CUIConsignmentSellMgr::kStoragePage); return true;
            case kSearchButton:
            case kSearchButton2:
                // A new search starts at the first page; the paging buttons change the page and
                // send the same criteria again.
                page = 1;
                SendSearch();
                break;
            case kPrevPage:
                // Stays at 1 when the first page is already shown.
                page = page < 2 ? 1 : page - 1;
                SendSearch();
                break;
            case kNextPage:
                ++page;
                SendSearch();
                break;
            case kLastPage:
                page = totalPages;
                SendSearch();
                break;
            case kBuyButton: BuyButton(false); break;
            case kCouponBuyButton:
                // The same switch decides in Show whether this button is drawn, so a hidden button
                // does nothing.
                if (hud::ContentOn(180)) BuyButton(true);
                break;
            default:
                // Any column of a row selects it. Control 24 lies in row (24 - 11) / 6 = 2, and
                // with the list scrolled down by 3 that is slot 5.
                if (i >= kFirstRow && i < kFirstRow + kRowStride * kRows) selected = TopRow() + (i - kFirstRow) / kRowStride;
                else if (i >= kFirstSortHeader && i < kFirstSortHeader + kSortTypes) PressSortHeader(i - kFirstSortHeader + 1);
                break;
        }
        break;
    }
    // A click on an empty row selects nothing, which keeps the buy buttons from working on a slot
    // without an offer.
    if (!GetResult(selected)) selected = -1;
    return true;
}

bool CUIConsignmentSellSearch::OnMouseMove() {
    // Found anew at each move, so the item tip goes away once the cursor leaves the icon.
    m_hovered = nullptr;
    if (!IsLaidOutAsExpected()) return false;
    if (confirmShown && m_confirm) return m_confirm->OnMouseMove();
    if (m_couponDialog) return m_couponDialog->OnMouseMove();
    int x = 0, y = 0;
    // A drag by the title bar moves the frame, and the frame moves all its pages, so the others
    // follow.
    if (hud::HeldDragPosition(*this, kTitleBar, m_dragX, m_dragY, x, y) && m_frame) m_frame->SetRect(x, y, m_width, m_height);
    for (int i = 0; i < kControlCount; ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control->OnMouseMove() && !control->IsMouseOver()) continue;
        // Just the first control of a row, the icon button, brings up the item tip; the text
        // columns do not.
        if (i >= kFirstRow && i < kFirstRow + kRowStride * kRows && (i - kFirstRow) % kRowStride == 0)
            if (const CUIConsignmentSellSearchedItem* entry = GetResult(TopRow() + (i - kFirstRow) / kRowStride))
                m_hovered = entry->item;
    }
    return IsMouseInRect();
}

void CUIConsignmentSellSearch::OnEditEnter(int controlId) {
    // Enter starts a search from the name and seller boxes, not from the level boxes.
    if (controlId != kNameEdit && controlId != kSellerEdit) return;
    page = 1;
    SendSearch();
}

bool CUIConsignmentSellSearch::OnMouseWheel(int delta) {
    auto* tree = dynamic_cast<CUIControlTree*>(GetControl(kKindTree));
    // Over the kind tree the wheel scrolls the tree; anywhere else it scrolls the results.
    if (tree && tree->IsMouseOver()) return tree->OnMouseWheel(delta);
    return m_scrollBar && m_scrollBar->OnMouseWheel(delta);
}

void CUIConsignmentSellSearch::Activate() {
    CUIBase::Activate();
    // The results were cleared when the page was last left, so the bar has to be set to the
    // present count.
    ResetScroll();
    // The page opens typing into its name field, as the trade search does: a letter typed at once is
    // the item's name, not a hot key of the game.
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kNameEdit))) edit->FocusEdit();
}

void CUIConsignmentSellSearch::Deactivate() {
    CUIBase::Deactivate();
    // The coupon dialog goes, and the coupon's mark with it (nothing awaits its answer).
    ReleaseCoupon();
    SetPagingText("");
    // The results are dropped on leaving, so a return to the page starts with an empty list while
    // the criteria boxes keep their text.
    ClearResults();
    if (confirmShown && m_confirm) m_confirm->Deactivate();
    // Reset together with the dialog; left true, it would steer the clicks of the next visit to a
    // dialog that is closed.
    confirmShown = false;
}

// ---- drawing ----

void CUIConsignmentSellSearch::Show() {
    if (!IsLaidOutAsExpected()) return;
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    const bool couponShown = hud::ContentOn(180);
    for (int i = 0; i < kControlCount; ++i) {
        // Row controls are skipped here and drawn below for filled rows, so an empty row shows no
        // frame or old text.
        if (i >= kFirstRow && i < kFirstRow + kRowStride * kRows) continue;
        if (i == kCouponBuyButton && !couponShown) continue;
        DrawControl(GetControl(i));
    }
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    FontClass* fonts = FontClass::GetInstance();
    const int top = TopRow();
    for (int r = 0; r < kRows; ++r) {
        const int slot = top + r;
        const CUIConsignmentSellSearchedItem* entry = GetResult(slot);
        const CItemScript* script = entry && entry->item ? entry->item->GetScript() : nullptr;
        // The rows end at the first slot without an entry, an item or an item script, so the code
        // below may use all three untested.
        if (!script) break;
        const int base = kFirstRow + kRowStride * r;
        const uint32_t colour = slot == selected ? 0xFFFF8000u : 0xFFFFFFFFu;
        SetText(*this, base + 1, script->name);
        SetText(*this, base + 2, std::to_string(entry->item->GetAttribute(IAT_EQUIP_LEVEL)));
        SetText(*this, base + 3, entry->name);
        SetText(*this, base + 4, ConsignGrouped(entry->price));
        SetText(*this, base + 5, consign::HoursText(entry->minutesLeft));
        for (int column = 1; column < kRowStride; ++column)
            if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(base + column))) {
                // The price keeps the colour of its amount even in the selected row; the other
                // columns take the row's colour.
                const uint32_t c = column == 4 && m_frame ? m_frame->GetAmountColor(entry->price) : colour;
                box->SetColours(c, c, c);
            }
        CUIControlBase* button = GetControl(base);
        DrawControl(button);
        // The button's second child is drawn for the selected row alone and serves as its mark.
        if (slot == selected && button->GetChildCount() > 1) DrawControl(button->GetChild(1));
        for (int column = 1; column < kRowStride; ++column) DrawControl(GetControl(base + column));
        // Read from the button so that the icon and the stack number follow the page when it is
        // moved.
        const int x = button->GetX(), y = button->GetY();
        if (gfx::Texture* icon = items ? items->GetItemIconTexture(entry->item) : nullptr; icon && render)
            render->DrawTexture(icon, float(x), float(y), kSearchIconLayer);
        // A single item gets no number. For a stack it stands in a strip 10 high, from 22 to 32
        // below the button's top.
        if (const int stack = entry->item->GetAttribute(IAT_CUR_STACK); stack > 1 && fonts)
            fonts->PutStringToRect(2, {x + 2, y + 22, x + 32, y + 32}, 1, colour, kSearchIconLayer, "%d", stack);
    }
    // Drawn last so that it lies over the rows. One of the three appears at most, and an item tip
    // needs both dialogs away and the focus on this window.
    if (m_couponDialog) {
        m_couponDialog->Show();
    } else if (confirmShown && m_confirm) {
        m_confirm->Show();
    } else if (m_hovered && items && m_frame && m_frame->GetManager() && m_frame->GetManager()->GetFocusWindow() == m_frame) {
        items->ShowItemInfo(m_hovered, false, true, false, false, 0, 0);
    }
}
