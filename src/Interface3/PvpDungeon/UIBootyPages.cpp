// The loot pages: the shared frame, the all-items page, the list pages and the help page.
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/PvpDungeon/UIBootyMgr.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/LootRequests.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "tables/ReservedDef.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kLayer = 2;

// Draws nothing when the item, its icon, the renderer or the control is missing, so callers may
// pass the result of GetControl unchecked.
void DrawIcon(NuvorItem* item, const CUIControlBase* at, bool dimmed) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    gfx::Texture* icon = items && item ? items->GetItemIconTexture(item) : nullptr;
    if (!icon || !render || !at) return;
    if (dimmed) {
        // Alpha 170, red, green and blue 200.
        const gfx::Rect whole{0, 0, int(icon->Width()), int(icon->Height())};
        render->DrawTextureRectColor(icon, whole, float(at->GetX()), float(at->GetY()), kLayer, 0xAAC8C8C8u, 0.0f, 1.0f);
    } else {
        render->DrawTexture(icon, float(at->GetX()), float(at->GetY()), kLayer);
    }
}

}  // namespace

// ---------------------------------------------------------------- the frame

CUIBootyPage::CUIBootyPage(CUIBootyMgr* owner, const char* layout, int fullCount, int closeA, int closeB,
                           std::vector<Tab> tabs)
    : CUIBase(kInnerWindowId), m_owner(owner), m_close{closeA, closeB}, m_tabs(std::move(tabs)) {
    SetParent(owner);
    LoadUI(LayoutPath(layout).c_str());
    // Controls are found by fixed index, so a layout with the wrong number of them is kept from
    // opening. missingTabs lowers the expected number: a full count of 72 with two tabs missing
    // must load exactly 70 controls.
    m_laidOut = int(GetControlCount()) == fullCount - owner->missingTabs;
    if (!m_laidOut) SetOpenable(false);
    else UpdateChildPositions();
}

void CUIBootyPage::Click() {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("click.wav", false, 0.0f);
}

// A control that is absent or not a text box is skipped silently. Colour 0 leaves the box's
// colours as they are.
void CUIBootyPage::SetText(int control, const std::string& text, uint32_t colour) {
    auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(control));
    if (!box) return;
    box->SetText(text);
    if (colour) box->SetColours(colour, colour, colour);
}

// The first control that takes the press ends the search. Control 0 is the title button; pressing
// it stores where inside the page the cursor grabbed, which Drag later subtracts.
bool CUIBootyPage::OnLButtonDown() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonDown()) continue;
        if (i == 0) {
            int cx = 0, cy = 0;
            CUIControlBase::CursorPos(cx, cy);
            m_grabX = cx - m_x;
            m_grabY = cy - m_y;
        }
        return true;
    }
    return false;
}

bool CUIBootyPage::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        OnControlClick(i);
        return true;
    }
    return false;
}

bool CUIBootyPage::FrameClick(int index) {
    CUIMgr* ui = m_owner->GetManager();
    if (index == m_close[0] || index == m_close[1]) {
        Click();
        if (ui) ui->CloseWindow(CUIBootyMgr::kWindowId);
        return true;
    }
    for (const Tab& tab : m_tabs) {
        if (tab.control != index) continue;
        Click();
        // A player who fails the guild check stays on the present page, but the click still counts
        // as handled.
        if (tab.guild && !m_owner->CheckGuildMember()) return true;
        // The page is swapped while the window is closed, and the window then opens again on the
        // new one.
        if (ui) ui->CloseWindow(CUIBootyMgr::kWindowId);
        m_owner->SelectPage(tab.page);
        if (ui) ui->OpenWindow(CUIBootyMgr::kWindowId, 0);
        return true;
    }
    return false;
}

// Called from the pages' OnMouseMove, it acts only while the title is held, and moves the owner
// window. A page at 100,50 pressed at 130,60 stores the offset 30,10, so a cursor at 200,90 asks
// for 170,80 before snapping.
void CUIBootyPage::Drag() {
    auto* title = dynamic_cast<CUIControlButton*>(GetControl(0));
    if (!title || !title->IsPressed()) return;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    int x = cx - m_grabX, y = cy - m_grabY;
    SnapToScreenEdges(x, y, m_width, m_height);
    m_owner->SetPosition(x, y);
}

void CUIBootyPage::Update(float seconds) {
    (void)seconds;
    // The close is deferred, so the window is not shut while its own page is still inside Update.
    if (!m_owner->IsNearLootNpc())
        if (CUIMgr* ui = m_owner->GetManager()) ui->CloseWindowLater(CUIBootyMgr::kWindowId);
}

void CUIBootyPage::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

// ---------------------------------------------------------------- all items

CUIBooty_All::CUIBooty_All(CUIBootyMgr* owner)
    : CUIBootyPage(owner, "\\Bitmaps\\Interface4\\UI\\07_Booty_01.ui", 72, 1, 5,
                   {{2, 1, false}, {3, 2, true}, {4, 3, false}, {69, 4, false}, {70, 5, false}, {71, 6, false}}) {
    if (!LaidOut()) return;
    for (int hidden : {38, 6, 7})
        if (CUIControlBase* c = GetControl(hidden)) c->SetVisible(false);
}

CUIBooty_All::~CUIBooty_All() = default;

// hoveredItem is a plain pointer to an item that m_items owns. It is cleared before the item is
// released, or Show would ask for the info of a deleted item.
void CUIBooty_All::ClearItems() {
    m_count = 0;
    for (auto& item : m_items) {
        if (item && m_owner->hoveredItem == item.get()) m_owner->hoveredItem = nullptr;
        item.reset();
    }
    for (int i = 39; i <= 68; ++i) SetText(i, "");
}

// Old items go before the busy test, so a page opened while a request is pending stays empty and
// shows result 2. A send result of 0 means the request went out, and only then is isBusy raised.
void CUIBooty_All::Activate() {
    m_active = true;
    m_owner->hoveredItem = nullptr;
    ClearItems();
    if (m_owner->isBusy) {
        ShowLootResult(2);
        return;
    }
    if (SendLootAllListRequest() == 0) m_owner->isBusy = 1;
}

// Byte 1 holds the count and the 61-byte records start at byte 2, so the third begins at 2 + 61 *
// 2 = 124. A record that cannot be read leaves its slot empty without shifting later ones, which
// is why DrawItems tests each pointer.
void CUIBooty_All::SetItems(const uint8_t* answer) {
    ClearItems();
    m_count = std::min<int>(answer[1], loot::kAllItems);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    for (int i = 0; i < m_count && items; ++i) {
        QR_ITEM record;
        if (QR_ITEM::Read(answer + 2 + 61 * i, QR_ITEM::kSize, record)) m_items[i].reset(items->CreateItem(record));
    }
}

// Each control gets the move, with no stop at the first hit. Icons start at index 8 in the order
// of m_items, so control 10 stands for m_items[2].
bool CUIBooty_All::OnMouseMove() {
    m_owner->hoveredItem = nullptr;
    Drag();
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnMouseMove()) continue;
        if (i >= 8 && i < 8 + loot::kAllItems && m_items[i - 8]) m_owner->hoveredItem = m_items[i - 8].get();
    }
    return HitTest();
}

void CUIBooty_All::DrawItems() {
    for (int i = 0; i < m_count; ++i) {
        NuvorItem* item = m_items[i].get();
        if (!item) continue;
        DrawIcon(item, GetControl(8 + i), false);
        SetText(39 + i, item->GetName() ? item->GetName() : "");
    }
}

// DrawItems runs before the controls because it fills the name boxes they show. The item info is
// drawn last, after the rest of the page.
void CUIBooty_All::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    DrawItems();
    for (CUIControlBase* control : m_controls) DrawControl(control);
    if (m_owner->hoveredItem)
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            items->ShowItemInfo(m_owner->hoveredItem, false, false, false, false, -1, 0);
}

// ---------------------------------------------------------------- list pages

CUIBootyListPage::CUIBootyListPage(CUIBootyMgr* owner, const Spec& spec)
    : CUIBootyPage(owner, spec.layout, spec.fullCount, spec.closeA, spec.closeB, spec.tabs), m_spec(spec) {}

CUIBootyListPage::~CUIBootyListPage() = default;

// Releases the rows' items, first dropping hoveredItem if it points to one of them; the selection
// is left alone. A negative emptyFrom ends the text loop at once.
void CUIBootyListPage::ClearList(int list) {
    for (LootEntry& row : m_lists[list].rows) {
        if (row.item && m_owner->hoveredItem == row.item.get()) m_owner->hoveredItem = nullptr;
        row.Clear();
    }
    const Columns& c = m_spec.columns[list];
    for (int i = c.emptyFrom; i >= 0 && i <= c.emptyTo; ++i) SetText(i, "");
}

void CUIBootyListPage::Activate() {
    m_active = true;
    m_owner->hoveredItem = nullptr;
    m_selected[0] = m_selected[1] = -1;
    for (int l = 0; l < m_spec.lists; ++l) {
        m_lists[l].page = m_lists[l].pageCount = 0;
        ClearList(l);
    }
    RequestLists(true);
}

// Asks for the page's lists together under one busy flag. With fromStart false a list on page 3
// reloads page 3, while one still on page 0, which has had no answer yet, asks for page 1.
void CUIBootyListPage::RequestLists(bool fromStart) {
    if (m_owner->isBusy) {
        ShowLootResult(2);
        return;
    }
    bool sent = false;
    for (int l = 0; l < m_spec.lists; ++l) {
        const int page = fromStart || m_lists[l].page == 0 ? 1 : m_lists[l].page;
        // The send is evaluated even when sent is already true, so the second list is requested
        // whatever became of the first.
        sent |= SendLootListRequest(uint8_t(page), m_spec.kind[l]) == 0;
    }
    // Only a request that went out waits for an answer; a failed send leaves the pages free.
    if (sent) m_owner->isBusy = 1;
}

// Callers test isBusy first. The list's page number changes only when FillList reads it from the
// answer, so a failed send leaves the shown page and counter unchanged.
bool CUIBootyListPage::RequestListPage(uint8_t kind, int page) {
    if (SendLootListRequest(uint8_t(page), kind) != 0) return false;
    m_owner->isBusy = 1;
    return true;
}

void CUIBootyListPage::PrevList(int list) {
    if (list >= m_spec.lists) return;
    if (m_owner->isBusy) return ShowLootResult(2);
    const int page = m_lists[list].page;
    if (page > 1) RequestListPage(m_spec.kind[list], page - 1);
    else ShowLootResult(19);
}

// Page count comes from one byte of the answer, so a page + 1 that passes the test is at most 255
// and survives the cast to uint8_t. At 3 / 3, or 0 / 0 before an answer, result 20 is shown.
void CUIBootyListPage::NextList(int list) {
    if (list >= m_spec.lists) return;
    if (m_owner->isBusy) return ShowLootResult(2);
    const int page = m_lists[list].page;
    if (m_lists[list].pageCount < page + 1) ShowLootResult(20);
    else RequestListPage(m_spec.kind[list], page + 1);
}

// Byte 1 is the page, byte 3 the page count, byte 4 the row count, and the entries follow from
// byte 5. Clearing first matters because a short page fills only some rows, and the rest must not
// keep old items or texts.
void CUIBootyListPage::FillList(int list, const uint8_t* answer) {
    if (list >= m_spec.lists) return;
    ClearList(list);
    List& l = m_lists[list];
    l.page = answer[1];
    l.pageCount = answer[3];
    const int count = std::min<int>(answer[4], loot::kEntries);
    for (int i = 0; i < count; ++i) l.rows[i].Read(answer + 5 + loot::kEntrySize * i);
}

// The refusals come in order: busy, nothing selected, empty row, then a row whose state is not the
// one claimable in its list. On the person page that is state 1 in the first list and 2 in the
// second.
void CUIBootyListPage::ClaimSelected() {
    if (m_owner->isBusy) return ShowLootResult(2);
    int list = -1;
    if (m_selected[0] >= 0 && m_selected[0] < loot::kEntries) list = 0;
    else if (m_spec.lists > 1 && m_selected[1] >= 0 && m_selected[1] < loot::kEntries) list = 1;
    if (list < 0) return ShowLootResult(22);
    const LootEntry& row = m_lists[list].rows[m_selected[list]];
    if (!row.item) return ShowLootResult(3);
    if (int(row.state) != m_spec.claimState[list]) return ShowLootResult(21);
    SendGetItem(row.item->GetId().id);
}

bool CUIBootyListPage::SendGetItem(uint32_t itemId) {
    if (SendLootGetItem(itemId) != 0) return false;
    m_owner->isBusy = 1;
    return true;
}

// Builds the claimed item from the answer, puts it into the player's slots, removes it from the
// lists and reloads them. An unreadable record only drops the selection.
void CUIBootyListPage::OnGetItemResult(const uint8_t* answer) {
    m_selected[0] = m_selected[1] = -1;
    QR_ITEM record;
    if (!QR_ITEM::Read(answer + 1, QR_ITEM::kSize, record)) return;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    if (NuvorItem* item = items ? items->CreateItem(record) : nullptr) {
        // The name is copied now because the item may be deleted before the message uses it.
        const std::string name = item->GetName() ? item->GetName() : "";
        // A successful SetItem takes the item over. If it fails, or there is no slot manager, the
        // item still belongs to this method and is deleted.
        if (slots && slots->SetItem(record.inventory, record.slot, item, m_spec.reason)) {
            slots->UpdateWeight();
        } else {
            delete item;
        }
        worldmsg::Post("[" + name + "] " + worldmsg::Text(1500), 6);
    }
    // The lists hold their own object for the same item, separate from the one just created, so it
    // is matched by id and released here.
    for (int l = 0; l < m_spec.lists; ++l)
        for (LootEntry& row : m_lists[l].rows)
            if (row.item && row.item->GetId().id == record.id) {
                if (m_owner->hoveredItem == row.item.get()) m_owner->hoveredItem = nullptr;
                row.Clear();
            }
    for (int l = 0; l < m_spec.lists; ++l) {
        const Columns& c = m_spec.columns[l];
        for (int i = c.emptyFrom; i >= 0 && i <= c.emptyTo; ++i) SetText(i, "");
    }
    // Reloads the pages now shown. isBusy has to be down by this point, or RequestLists shows
    // result 2 and sends nothing.
    RequestLists(false);
}

bool CUIBootyListPage::OnControlClick(int index) {
    if (FrameClick(index)) return true;
    for (int l = 0; l < m_spec.lists; ++l) {
        if (m_spec.selection && index >= m_spec.rows[l] && index < m_spec.rows[l] + loot::kEntries) {
            m_selected[l] = index - m_spec.rows[l];
            // One row at most is selected across both lists, so choosing a row clears the other
            // list's choice.
            m_selected[1 - l] = -1;
            return true;
        }
        if (index == m_spec.prev[l]) {
            Click();
            PrevList(l);
            return true;
        }
        if (index == m_spec.next[l]) {
            Click();
            NextList(l);
            return true;
        }
    }
    if (m_spec.claimButton >= 0 && index == m_spec.claimButton) {
        Click();
        ClaimSelected();
        return true;
    }
    return false;
}

// Rows are matched by their distance from each list's first row control: with rows starting at 43,
// control 45 is row 2. An empty row sets no hovered item.
bool CUIBootyListPage::OnMouseMove() {
    m_owner->hoveredItem = nullptr;
    Drag();
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnMouseMove()) continue;
        for (int l = 0; l < m_spec.lists; ++l) {
            const int row = i - m_spec.rows[l];
            if (row >= 0 && row < loot::kEntries && m_lists[l].rows[row].item)
                m_owner->hoveredItem = m_lists[l].rows[row].item.get();
        }
    }
    return HitTest();
}

// A percentage of the item's attribute 3, with a separate rate for the second list, cut toward
// zero: a rate of 5 on a value of 1999 gives 99.95, returned as 99. An item without a script has a
// fee of 0.
int64_t CUIBootyListPage::Fee(const NuvorItem* item, bool secondList) {
    CItemScriptManager* scripts = GetItemScriptManager();
    const CItemScript* script = scripts && item ? scripts->Find(int(item->GetId().type)) : nullptr;
    if (!script) return 0;
    int value32 = 0;
    script->attributes.Find(3, &value32);
    const int64_t value = value32;
    CReservedDef* reserved = CReservedDef::GetInstance();
    const float rate = reserved ? reserved->GetFloat(CReservedDef::GetKeyIndex("KEY_BATTLEMODE"),
                                                     CReservedDef::GetSubKeyIndex(secondList ? "SKEY_BOOTY_COMMISSION_RATE_SERVER"
                                                                                             : "SKEY_BOOTY_COMMISSION_RATE"))
                                : -1.0f;
    return int64_t(std::trunc(double(rate) * 0.01 * double(value)));
}

// Rows without an item are skipped, texts included, so their boxes must already have been blanked
// by ClearList or OnGetItemResult.
void CUIBootyListPage::DrawLists() {
    for (int l = 0; l < m_spec.lists; ++l) {
        const Columns& c = m_spec.columns[l];
        for (int i = 0; i < loot::kEntries; ++i) {
            LootEntry& row = m_lists[l].rows[i];
            if (!row.item) continue;
            // Only the second list dims rows. On the person page dimState is 1 while that list is
            // claimed in state 2, so a dimmed row there cannot be claimed.
            DrawIcon(row.item.get(), GetControl(m_spec.rows[l] + i), l == 1 && int(row.state) == m_spec.dimState);
            if (c.time >= 0) SetText(c.time + i, loot::StampText(l == 0 ? row.firstStamp : row.secondStamp));
            for (const auto& text : c.texts)
                if (text[0] >= 0) SetText(text[0] + i, row.text[text[1]]);
            if (c.fee >= 0) {
                const int64_t fee = Fee(row.item.get(), l == 1);
                std::string shown;
                FontClass::FormatNumber(shown, fee);
                SetText(c.fee + i, shown, CMoneyExplain::GetAmountColor(uint64_t(fee), 13));
            }
        }
        char counter[32];
        std::snprintf(counter, sizeof(counter), "%d / %d", m_lists[l].page, m_lists[l].pageCount);
        SetText(m_spec.counter[l], counter);
    }
}

void CUIBootyListPage::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    DrawLists();
    for (CUIControlBase* control : m_controls) DrawControl(control);
    // The selected row's mark: its button's image child drawn once more.
    for (int l = 0; l < m_spec.lists; ++l)
        if (m_selected[l] >= 0)
            if (CUIControlBase* row = GetControl(m_spec.rows[l] + m_selected[l]))
                if (CUIControlBase* mark = row->GetChild(1)) mark->Show();
    if (m_owner->hoveredItem)
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            items->ShowItemInfo(m_owner->hoveredItem, false, false, false, false, -1, 0);
}

namespace {

using Tab = CUIBootyPage::Tab;
using Columns = CUIBootyListPage::Columns;

// Each pair is the first control of a text column and the entry text it shows; -1 for time or fee
// means no such column. With the person page's first list, row 2 puts its time in control 15, text
// 1 in 21, text 3 in 27 and the fee in 33. The pairs must not outnumber the text slots in Columns.
Columns Cols(int time, std::initializer_list<std::pair<int, int>> texts, int fee, int from, int to) {
    Columns c;
    c.time = time;
    int n = 0;
    for (const auto& t : texts) {
        c.texts[n][0] = t.first;
        c.texts[n][1] = t.second;
        ++n;
    }
    c.fee = fee;
    c.emptyFrom = from;
    c.emptyTo = to;
    return c;
}

}  // namespace

// Columns are blocks of six controls: row buttons 7 to 12, then times from 13, texts from 19 and
// 25, and fees from 31 to 36. Moving a control in the layout means changing these numbers too.
CUIBooty_Person::CUIBooty_Person(CUIBootyMgr* owner)
    : CUIBootyListPage(owner, Spec{"\\Bitmaps\\Interface4\\UI\\07_Booty_02.ui", 84, 1, 6,
                                   {{2, 0, false}, {3, 2, true}, {4, 3, false}, {81, 4, false}, {82, 5, false}, {83, 6, false}},
                                   2, {1, 2}, 5, {1, 2}, {7, 43}, {37, 39}, {38, 40}, {41, 42},
                                   {Cols(13, {{19, 1}, {25, 3}}, 31, 13, 36), Cols(49, {{55, 0}, {61, 2}}, 67, 49, 72)},
                                   1, true, "CUIBooty_Person : GetItem With RCRES_MAP_LOOTBOX_GETITEM"}) {}

// A view only: selection is off and the claim button is -1, so OnControlClick can neither select a
// row nor start a claim. There is no fee column either.
CUIBooty_Guild::CUIBooty_Guild(CUIBootyMgr* owner)
    : CUIBootyListPage(owner, Spec{"\\Bitmaps\\Interface4\\UI\\07_Booty_03.ui", 83, 1, 5,
                                   {{2, 0, false}, {3, 1, false}, {4, 3, false}, {80, 4, false}, {81, 5, false}, {82, 6, false}},
                                   2, {3, 4}, -1, {-1, -1}, {6, 42}, {36, 38}, {37, 39}, {40, 41},
                                   {Cols(12, {{18, 0}, {24, 1}, {30, 3}}, -1, 12, 29),
                                    Cols(48, {{54, 0}, {60, 2}, {66, 1}}, -1, 48, 71)},
                                   -1, false, nullptr}) {}

// One list only, so the second entry of each pair is a filler that the loops over lists do not
// reach.
CUIBooty_Auto::CUIBooty_Auto(CUIBootyMgr* owner)
    : CUIBootyListPage(owner, Spec{"\\Bitmaps\\Interface4\\UI\\07_Booty_06.ui", 33, 1, 8,
                                   {{2, 0, false}, {3, 1, false}, {4, 2, true}, {5, 3, false}, {6, 4, false}, {32, 6, false}},
                                   1, {6, 0}, 7, {4, -1}, {9, -1}, {29, -1}, {30, -1}, {31, -1},
                                   {Cols(15, {}, 21, 15, 26), Columns{}},
                                   -1, true, "CUIBooty_Auto : GetItem With RCRES_MAP_LOOTBOX_GETITEM"}) {}

// The first list is claimed in state 5 and the second in state 6; a second-list row in state 5 is
// drawn dimmed.
CUIBooty_Assassin::CUIBooty_Assassin(CUIBootyMgr* owner)
    : CUIBootyListPage(owner, Spec{"\\Bitmaps\\Interface4\\UI\\07_Booty_07.ui", 56, 1, 8,
                                   {{2, 0, false}, {3, 1, false}, {4, 2, true}, {5, 3, false}, {6, 4, false}, {32, 5, false}},
                                   2, {7, 8}, 7, {5, 6}, {9, 33}, {29, 53}, {30, 54}, {31, 55},
                                   {Cols(15, {}, 21, 15, 26), Cols(39, {}, 45, 39, 50)},
                                   5, true, "CUIBooty_Assassin : GetItem With RCRES_MAP_LOOTBOX_GETITEM"}) {}

// ---------------------------------------------------------------- help

CUIBooty_Help::CUIBooty_Help(CUIBootyMgr* owner)
    : CUIBootyPage(owner, "\\Bitmaps\\Interface4\\UI\\07_Booty_05.ui", 10, 1, 6,
                   {{2, 0, false}, {3, 1, false}, {4, 2, true}, {5, 3, false}, {8, 5, false}, {9, 6, false}}) {
    auto* list = LaidOut() ? dynamic_cast<CUIControlListBox*>(GetControl(7)) : nullptr;
    if (!list) return;
    std::vector<int> rows;
    // The order of the rows is the order shown: text 3747 stands between 3730 and 3731, making 19
    // rows in all.
    for (int t = 3717; t <= 3730; ++t) rows.push_back(t);
    rows.push_back(3747);
    for (int t = 3731; t <= 3734; ++t) rows.push_back(t);
    for (int t : rows) list->AddString(worldmsg::Text(t), 13, false, 15, 0, 0, 2);
    list->SetListRect(list->GetX(), list->GetY(), list->GetWidth(), list->GetHeight());
    list->SetScrollPos(0);
}

bool CUIBooty_Help::OnMouseMove() {
    Drag();
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

bool CUIBooty_Help::OnMouseWheel(int delta) {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(7));
    return list && list->OnMouseWheel(delta);
}

void CUIBooty_Help::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}
