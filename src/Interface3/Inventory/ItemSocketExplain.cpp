/*
 * Runs two item explain windows, one that hangs a row of socket buttons under the item text and
 * one for costumes that shows booster counts per colour group. On activation both build their text
 * from a table of line steps, fit the window to it, and only then place the controls under the
 * list. Mouse moves repeat that placement and record what the cursor is over; Show reads the
 * record later to draw the matching hint. Both windows share the helpers that open the booster
 * window and that open the explain window once awaited socket data has arrived.
 */
#include "Interface3/Inventory/ItemSocketExplain.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIWindowStates.h"
#include "Interface3/Chat/ChatWindows.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "Network/CraftMessages.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace {

bool IsOneOf(int value, std::initializer_list<int> values) {
    for (int v : values)
        if (v == value) return true;
    return false;
}

void PlayClick() {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("click.wav", false, 0.0f);
}

// Visibility and enabling change together, so a control hidden here is disabled too. A null
// control is ignored, which lets callers pass GetControl results unchecked.
void ShowControl(CUIControlBase* control, bool on) {
    if (!control) return;
    control->SetVisible(on);
    control->SetEnabled(on);
}

// The colour group of a booster (0-4).
int BoosterGroup(const CItemScript* booster) {
    // A script that is not a CSocketScript, or whose grade is outside 0-4, falls into group 0. The
    // result can therefore index the group counters without a further range check.
    const auto* socket = dynamic_cast<const CSocketScript*>(booster);
    return socket && socket->socketGrade >= 0 && socket->socketGrade <= 4 ? socket->socketGrade : 0;
}

// Measures where the text ends from the number of lines, not from the height of the control. With
// y 100, 10 lines, font height 12 and spacing 4 the result is 100 + 10 * 16 = 260. The list must
// not be null.
int ListBottom(const CUIControlListBox* list) {
    return list->GetY() + list->GetCount() * (list->GetFontHeight() + list->GetLineSpacing());
}

}  // namespace

// The booster window stays while its request waits for the answer.
static bool BoosterWaiting(CUIBase* booster) {
    // A window that does not implement UIRequestState counts as not waiting, so the Deactivate
    // methods may close it.
    const auto* state = dynamic_cast<const UIRequestState*>(booster);
    return state && state->IsRequestPending();
}

// Shared by the booster buttons of both windows. An equipped item is refused with a chat message,
// and a non-zero lock reason is shown as an error; in both cases the item stays unmarked and no
// window is requested.
void OpenBoosterWindowFor(CUIMgr* manager, NuvorItem* item, int boosterWindow) {
    if (!item || !manager) return;
    if (item->inven == NuvorItemSlotManager::kEquipmentInven) {
        if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(NuvorItemManager::Text(6617), 6);
        return;
    }
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    // Without a player entity or slot manager the reason is 0, and the request goes ahead.
    if (const int reason = slots ? slots->GetItemLockReason() : 0) {
        NuvorItemManager::ShowError(reason);
        return;
    }
    // Set only after every refusal has been passed, so a refused click never leaves the item
    // marked as in use.
    item->inUse = true;
    manager->OpenWindowLater(boosterWindow);
}

// ---- window 367 ----

const CItemExplain::Step CItemSocketExplain::kSocketSteps[] = {
    &CItemSocketExplain::CollectGradeLine, &CItemSocketExplain::CodeLine,        &CItemSocketExplain::SocketCountLine,
    &CItemSocketExplain::BoundLine,        &CItemSocketExplain::KindLine,        &CItemSocketExplain::RangeLine,
    &CItemSocketExplain::RequiredStats,    &CItemSocketExplain::EquipLevelLine,  &CItemSocketExplain::UseLevelLine,
    &CItemSocketExplain::ClassLine,        &CItemSocketExplain::EmptyLine,       &CItemSocketExplain::RangeOptionLines,
    &CItemSocketExplain::GuildLevelLine,   &CItemSocketExplain::CategoryValueLines, &CItemSocketExplain::AttributeLines,
    &CItemSocketExplain::OptionLines,      &CItemSocketExplain::BoosterLines,    &CItemSocketExplain::EmptyLine,
    &CItemSocketExplain::DescriptionLine,  &CItemSocketExplain::PriceLine,       &CItemSocketExplain::CoolingLine,
    &CItemSocketExplain::NoticeLine,       &CItemSocketExplain::EmptyLine,       &CItemSocketExplain::ExplainFileLines,
};

CItemSocketExplain::CItemSocketExplain(CUIMgr* manager)
    : CItemExplain(manager, kWindowId, "08_Made_Explain_Window.ui", kControlCount, kList, -1, kIconPlace, kNameText,
                   kTitleBar, kCloseButton) {
    m_socketWindow = true;
    m_releaseLastFirst = true;
    if (!IsOpenable()) return;
    // The buttons start hidden and disabled; they serve as positions for drawing and as areas for
    // hit tests.
    for (int i = 0; i < 5; ++i) ShowControl(GetControl(kFirstSocket + i), false);
    // These two controls only lend their image ids. Show draws those images at the socket buttons,
    // as often as needed, so the controls themselves stay hidden.
    for (int picture : {kActivePicture, kClosedPicture})
        if (CUIControlBase* image = GetControl(picture)) image->SetVisible(false);
}

namespace {

// The sockets a right click asked for have come: the window opens on its item once they are known.
void OpenOnceSocketsKnown(CUIMgr* manager, const CItemExplain& window, int windowId, bool& awaiting) {
    // The flag is a reference to the window's own member, so clearing it below ends the wait.
    // While the item or its socket data is missing the flag stays set, and a later notification
    // tries again. If the window is already open, the wait ends without opening anything.
    if (!awaiting) return;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorItem* item = window.GetItem();
    if (!item || !items || !items->HasSocketInfo(item)) return;
    awaiting = false;
    if (manager && !manager->IsWindowOpen(windowId)) manager->OpenWindow(windowId, 0);
}

}  // namespace

void CItemSocketExplain::OnModelChanged(int change) {
    if (change == itemprocess::kSocketsArrived) OpenOnceSocketsKnown(m_manager, *this, kWindowId, m_awaitingSockets);
}

void CItemSocketExplain::Activate() {
    // Activation by any route cancels a pending wait, so socket data arriving later does not open
    // the window a second time.
    m_awaitingSockets = false;
    NuvorItem* item = nullptr;
    int oldHeight = 0;
    // BuildLines fills in the item and the old height; when it fails, sizing and placement are
    // skipped.
    if (!BuildLines(kSocketSteps, std::size(kSocketSteps), item, oldHeight)) return;
    // The fit has to come before the placement, because the socket row is positioned from the
    // list's place in the fitted window.
    FitToLines(oldHeight, false);
    PlaceSocketButtons();
}

void CItemSocketExplain::Deactivate() {
    // A booster window with a request still pending is left open; otherwise it is closed along
    // with this one.
    if (m_manager)
        if (CUIBase* booster = m_manager->FindWindowById(kBoosterWindow); booster && !BoosterWaiting(booster))
            m_manager->CloseWindowLater(kBoosterWindow);
    CItemExplain::Deactivate();
    for (int i = 0; i < 5; ++i) ShowControl(GetControl(kFirstSocket + i), false);
    // Show acts on these two fields, so a leftover value would bring up a hint for the previous
    // item when the window opens again.
    m_hoveredBooster = 0;
    m_hoveredSocket = -1;
}

void CItemSocketExplain::PlaceSocketButtons() {
    const CUIControlListBox* list = GetList();
    if (!list) return;
    // The list where the re-centred window has it: the sockets hang under its last line.
    UpdateChildPositions();
    // y0 is in the same coordinates as the list, while SetOffset takes a distance from the
    // window's top, hence the subtraction of m_y. With a list bottom of 260 and m_y of 60, y0 is
    // 280, the sockets get offset 220 and the booster button 280 + 45 - 60 = 265.
    const int y0 = ListBottom(list) + 20;
    for (int i = 0; i < 5; ++i)
        if (CUIControlBase* button = GetControl(kFirstSocket + i)) button->SetOffset(button->GetOffsetX(), y0 - m_y);
    // For a direct item only the socket row is moved; the booster button keeps its position and
    // visibility.
    if (m_item.direct) return;
    NuvorItem* item = GetItem();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    CUIControlBase* booster = GetControl(kBoosterButton);
    if (!item || !items || !booster) return;
    const int kind = item->GetAttribute(0);
    booster->SetOffset(booster->GetOffsetX(), y0 + 45 - m_y);
    const bool noBooster = items->GetMaxSocketCount(kind, item->GetId().type) != 0 &&
                           !IsOneOf(kind, {22, 23, 85, 88, 96, 97, 109, 117}) && item->GetOption(75) == 0;
    booster->SetVisible(!noBooster);
    // Applies the offsets just set, so that drawing and hit tests use the new positions.
    UpdateChildPositions();
}

// Returns the id of the control whose image belongs on the socket, or 0 for no picture. An item
// type of -1 gives the closed picture; any other non-zero type gives the active picture, but only
// when its state is non-zero.
int CItemSocketExplain::SocketPicture(int socket) const {
    NuvorItem* item = GetItem();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    const SocketRecord* record = item && items ? items->GetSocketInfo(item) : nullptr;
    if (!record || socket < 0 || socket >= SocketRecord::kEntries) return 0;
    // Each place uses up one opened socket.
    if (socket >= items->GetSocketCount(item)) return 0;
    const SocketRecord::Entry& entry = record->entries[socket];
    if (entry.itemType == -1) return kClosedPicture;
    if (entry.itemType != 0 && entry.state != 0) return kActivePicture;
    return 0;
}

void CItemSocketExplain::Show() {
    CItemExplain::Show();
    NuvorItem* item = GetItem();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!item || !items) return;
    // Capped at 5 because there are five socket buttons: a maximum of 3 uses buttons 0 to 2, and a
    // maximum of 8 still stops at button 4.
    const int places = std::min(items->GetMaxSocketCount(item->GetAttribute(0), item->GetId().type), 5);
    for (int i = 0; i < places; ++i) {
        const int picture = SocketPicture(i);
        const auto* image = picture ? dynamic_cast<const CUIControlImage*>(GetControl(picture)) : nullptr;
        const CUIControlBase* button = GetControl(kFirstSocket + i);
        if (image && button) DrawImageById(image->GetImageId(), button->GetX(), button->GetY());
    }
    // A hovered booster takes precedence. The general socket hint appears only for an item with no
    // opened socket, and only over a place its kind could have.
    if (m_hoveredBooster != 0)
        items->ShowItemTypeInfo(uint32_t(m_hoveredBooster), true, 0, 0, nullptr, nullptr, 0, 0);
    else if (items->GetSocketCount(item) == 0 && places > 0 && m_hoveredSocket >= 0 && m_hoveredSocket < places)
        items->ShowSocketHint();
}

bool CItemSocketExplain::OnMouseMove() {
    const bool over = CItemExplain::OnMouseMove();
    // Placement runs before the hit tests below, so they compare the cursor with current button
    // positions.
    PlaceSocketButtons();
    m_hoveredBooster = 0;
    m_hoveredSocket = -1;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    // Places without an opened socket are hidden but still answer: they tell the item has no socket.
    for (int i = 0; i < 5; ++i) {
        const CUIControlBase* button = GetControl(kFirstSocket + i);
        if (!button || !button->HitTest(cx, cy)) continue;
        m_hoveredSocket = i;
        NuvorItem* item = GetItem();
        NuvorItemManager* items = NuvorItemManager::GetInstance();
        const SocketRecord* record = item && items ? items->GetSocketInfo(item) : nullptr;
        if (record && i < items->GetSocketCount(item)) {
            const SocketRecord::Entry& entry = record->entries[i];
            // Only a positive type with a non-zero state is stored, so a closed socket (-1) never
            // reaches the item info call in Show.
            if (entry.itemType > 0 && entry.state != 0) m_hoveredBooster = entry.itemType;
        }
        // The first button under the cursor decides, whether or not it holds a booster.
        break;
    }
    return over;
}

void CItemSocketExplain::OnControlReleased(int control) {
    if (control != kBoosterButton) return;
    PlayClick();
    OpenBoosterWindowFor(m_manager, GetItem(), kBoosterWindow);
}

// ---- window 545 ----

const CItemExplain::Step CCostumeItemSocketExplain::kCostumeSteps[] = {
    &CCostumeItemSocketExplain::CollectGradeLine, &CCostumeItemSocketExplain::CodeLine,
    &CCostumeItemSocketExplain::SocketCountLine,  &CCostumeItemSocketExplain::BoundLine,
    &CCostumeItemSocketExplain::KindLine,         &CCostumeItemSocketExplain::RangeLine,
    &CCostumeItemSocketExplain::RequiredStats,    &CCostumeItemSocketExplain::EquipLevelLine,
    &CCostumeItemSocketExplain::UseLevelLine,     &CCostumeItemSocketExplain::ClassLine,
    &CCostumeItemSocketExplain::EmptyLine,        &CCostumeItemSocketExplain::RangeOptionLines,
    &CCostumeItemSocketExplain::GuildLevelLine,   &CCostumeItemSocketExplain::ScriptAttributeLines,
    &CCostumeItemSocketExplain::OptionLines,
    &CCostumeItemSocketExplain::BoosterLines,     &CCostumeItemSocketExplain::EmptyLine,
    &CCostumeItemSocketExplain::DescriptionLine,  &CCostumeItemSocketExplain::PriceLine,
    &CCostumeItemSocketExplain::CoolingLine,      &CCostumeItemSocketExplain::EmptyLine,
    &CCostumeItemSocketExplain::ExplainFileLines,
};

CCostumeItemSocketExplain::CCostumeItemSocketExplain(CUIMgr* manager)
    : CItemExplain(manager, kWindowId, "08_made_explain_window_cu.ui", kControlCount, kList, -1, kIconPlace, kNameText,
                   kTitleBar, kCloseButton) {
    m_socketWindow = true;
    m_releaseLastFirst = true;
    m_costumeWindow = true;
}

void CCostumeItemSocketExplain::Activate() {
    m_awaitingSockets = false;
    NuvorItem* item = nullptr;
    int oldHeight = 0;
    // This table differs from the other window's in two ways: ScriptAttributeLines stands in place
    // of CategoryValueLines and AttributeLines, and there is no NoticeLine.
    if (!BuildLines(kCostumeSteps, std::size(kCostumeSteps), item, oldHeight)) return;
    FitToLines(oldHeight, false);
    PlaceSocketControls();
    UpdateBoosterGroupImages(item);
}

void CCostumeItemSocketExplain::Deactivate() {
    if (m_manager)
        if (CUIBase* booster = m_manager->FindWindowById(kBoosterWindow); booster && !BoosterWaiting(booster))
            m_manager->CloseWindowLater(kBoosterWindow);
    CItemExplain::Deactivate();
    for (int i = 0; i < 20; ++i) ShowControl(GetControl(kFirstCountImage + i), false);
    m_hoveredGroup = 0;
}

void CCostumeItemSocketExplain::PlaceSocketControls() {
    const CUIControlListBox* list = GetList();
    if (!list) return;
    UpdateChildPositions();
    // Uses the list control's full height here, not its line count. With a bottom of 300 and m_y
    // of 50 the panel gets offset 255, the count images 259 and the booster button 332.
    const int bottom = list->GetY() + list->GetHeight();
    if (CUIControlBase* panel = GetControl(kPanel)) panel->SetOffset(panel->GetOffsetX(), bottom + 5 - m_y);
    for (int i = 0; i < 20; ++i)
        if (CUIControlBase* image = GetControl(kFirstCountImage + i)) image->SetOffset(image->GetOffsetX(), bottom + 9 - m_y);
    // A direct item is treated as no item, which leaves the booster button untouched while the
    // panel and images still move.
    NuvorItem* item = m_item.direct ? nullptr : GetItem();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (CUIControlBase* booster = GetControl(kBoosterButton); booster && item && items) {
        booster->SetOffset(booster->GetOffsetX(), bottom + 9 + 73 - m_y);
        const int kind = item->GetAttribute(0);
        booster->SetVisible(items->GetMaxSocketCount(kind, item->GetId().type) != 0 && IsOneOf(kind, {85, 88, 96, 109, 117}));
    }
    UpdateChildPositions();
}

// Counts the active boosters of the first four entries by colour group, then shows one image out
// of five for each of groups 1 to 4. Three boosters of group 2 show image (2 - 1) * 5 + 3 = 8 and
// hide 5, 6, 7 and 9. Without an item or record all counts are 0, so each group shows its first
// image. Group 0 is counted but has no images.
void CCostumeItemSocketExplain::UpdateBoosterGroupImages(const NuvorItem* item) {
    m_groupCounts.fill(0);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    const SocketRecord* record = item && items ? items->GetSocketInfo(item) : nullptr;
    CItemScriptManager* scripts = items ? items->GetItemScriptManager() : nullptr;
    if (record && scripts)
        for (int i = 0; i < 4; ++i) {
            const SocketRecord::Entry& entry = record->entries[i];
            const CItemScript* booster = entry.itemType > 0 ? scripts->Find(entry.itemType) : nullptr;
            if (booster && entry.state != 0) ++m_groupCounts[size_t(BoosterGroup(booster))];
        }
    for (int group = 1; group <= 4; ++group)
        for (int k = 0; k < 5; ++k)
            ShowControl(GetControl(kFirstCountImage + (group - 1) * 5 + k), k == std::min(m_groupCounts[size_t(group)], 4));
}

bool CCostumeItemSocketExplain::OnMouseMove() {
    const bool over = CItemExplain::OnMouseMove();
    PlaceSocketControls();
    m_hoveredGroup = 0;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    // The first image of each group stands for no booster and names none.
    for (int group = 1; group <= 4 && m_hoveredGroup == 0; ++group)
        for (int k = 1; k < 5; ++k) {
            const CUIControlBase* image = GetControl(kFirstCountImage + (group - 1) * 5 + k);
            // The images of a group can share a place, so visibility is checked to make sure only
            // the one on display answers.
            if (image && image->IsVisible() && image->HitTest(cx, cy)) {
                m_hoveredGroup = group;
                break;
            }
        }
    return over;
}

void CCostumeItemSocketExplain::Show() {
    CItemExplain::Show();
    NuvorItem* item = GetItem();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // Drawn after the base window, using the group that the last mouse move recorded.
    if (m_hoveredGroup != 0 && item && items) items->ShowCostumeSocketInfo(items->GetSocketInfo(item), m_hoveredGroup);
}

void CCostumeItemSocketExplain::OnControlReleased(int control) {
    if (control != kBoosterButton) return;
    PlayClick();
    OpenBoosterWindowFor(m_manager, GetItem(), kBoosterWindow);
}

void CCostumeItemSocketExplain::OnModelChanged(int change) {
    // The craft board's costume supplies the counts here, not the item this window explains.
    if (change == craft::kSocketImages) UpdateBoosterGroupImages(GetCraftBoard().socketCostume);
    if (change == itemprocess::kSocketsArrived) OpenOnceSocketsKnown(m_manager, *this, kWindowId, m_awaitingSockets);
}
