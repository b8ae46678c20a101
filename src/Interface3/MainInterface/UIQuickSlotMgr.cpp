/*
 * Fills the slots of the bars with shortcut icons, draws them and turns mouse input into using,
 * moving and picking them up. The manager owns the bars and keeps the open ones in a list ordered
 * back to front: drawing runs forward through it, mouse input backward. A bar owns the icons in
 * its slots. A release over a slot picks a Drop method by what the mouse handler carries, and that
 * method passes a new or moved icon to SetSlotIcon. Bars call back into the manager to be placed,
 * snapped, shown and hidden, so the list of open bars can change while a bar handles a click.
 */
#include "Interface3/MainInterface/UIQuickSlotMgr.h"
#include "Interface3/Inventory/SmallExplain.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "app/state/DeveloperTrace.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/CursorManagerClass.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "utility/OptionConfig.h"
#include "Skill/SkillData.h"
#include "Skill/SkillSlotManager.h"
#include "app/state/ContentsManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// A skill's slot icon shows the skill's icon picture, pressed or not.
CSkillIcon* NewSkillIcon(SkillSlotEntry* skill, int x, int y, uint32_t typeWord, uint32_t id) {
    auto* icon = new CSkillIcon(nullptr, x, y, CUIQuickSlot::kIconSize, CUIQuickSlot::kIconSize, typeWord, id, skill);
    const CUITextureMgr* textures = CUITextureMgr::GetInstance();
    // Without a texture manager the icon is still built, with a null picture.
    const ResHandle picture = textures ? textures->GetSkillIconRef(skill->kind) : ResHandle::Null();
    icon->SetImages(picture, picture, ResHandle::Null());
    return icon;
}
CSkillIcon* NewSkillIcon(SkillSlotEntry* skill, int x, int y) {
    return NewSkillIcon(skill, x, y, skill->identity.type, skill->identity.id);
}

// The content switch under which a dragged bar sticks to other bars.
constexpr int kSnapContent = 195;
// DropItem turns away an item whose attribute 0 has this value and prints the text below in the
// chat.
constexpr int kRefusedItemKind = 81;
constexpr int kRefusedItemText = 1900071;

using contents::ContentOn;

void PlayUiSound(const char* name) {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name, false, 0.0f);
}

// The drop is done: the cursor carries nothing and shows the arrow again.
void EndDrop() {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->Clear();
    if (CursorManagerClass* cursor = CursorManagerClass::GetInstance()) cursor->SetCursorKind(1);
}

void SaveOptions() {
    if (COptionConfig* options = COptionConfig::GetInstance()) options->Save();
}

int ScreenWidth() {
    // Falls back to the interface's own width while the options are missing or hold a width of 0
    // or less.
    const COptionConfig* options = COptionConfig::GetInstance();
    return options && options->screenWidth > 0 ? options->screenWidth : CUIBase::GetScreenWidth();
}

NuvorItem* FindPlayerItem(uint32_t typeWord, int32_t id) {
    // Null without a player, without an item slot manager or when no such item is found. The
    // signed id is compared as unsigned, so -1 stands for 0xFFFFFFFF.
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    return slots ? slots->FindItem(NuvorID2(typeWord, uint32_t(id))) : nullptr;
}

}  // namespace

// --- CUIQuickSlot ------------------------------------------------------------------------------

CUIQuickSlot::CUIQuickSlot(CUIQuickSlotMgr* manager, int x, int y, int w, int h, int index, int orientation)
    : CUIBase(kWindowId, x, y, w, h), m_index(index), m_manager(manager) {
    // m_orientation starts at -1, so 0 or 1 differs from it and the layout gets loaded here.
    SetOrientation(orientation);
}

CUIQuickSlot::~CUIQuickSlot() {
    for (CIconBase*& icon : m_icons) {
        delete icon;
        icon = nullptr;
    }
}

// Loads the layout of the new orientation and puts the bar and its icons back in place. An
// orientation other than 0 or 1, or a layout with the wrong controls, marks the manager
// unopenable.
bool CUIQuickSlot::SetOrientation(int orientation) {
    if (orientation == m_orientation) return true;
    // Read before LoadUI, because the layout can bring its own position.
    const int keepX = m_x, keepY = m_y;
    m_orientation = orientation;
    if (orientation != 0 && orientation != 1) {
        if (m_manager) m_manager->MarkBroken();
        return false;
    }
    LoadUI(LayoutPath(orientation == 1 ? kVerticalLayout : kHorizontalLayout).c_str());
    // The count must match exactly, since the code addresses controls by fixed number: 0 the drag
    // handle, 1 hide, 2 to 11 the slot cells, 12 turn, 13 and 14 the previous and next bar, 16 the
    // bar number, 18 the part left out on the current bar.
    if (!IsLaidOut() || GetControlCount() != kLayoutControls) {
        char line[128];
        std::snprintf(line, sizeof line, "quick slots: %s gives %d controls, not %d",
                      LayoutPath(orientation == 1 ? kVerticalLayout : kHorizontalLayout).c_str(), int(GetControlCount()),
                      int(kLayoutControls));
        DeveloperTrace(line);
        if (m_manager) m_manager->MarkBroken();
        return false;
    }
    // A bar that was already placed stays where it was; a new one takes the position it has after
    // loading. Both ways go through SetPosition, which also moves the icons to the cells of the
    // new layout.
    if (m_placed) SetPosition(keepX, keepY);
    else SetPosition(m_x, m_y);
    return true;
}

void CUIQuickSlot::CellRect(int slot, int& x, int& y, int& w, int& h) const {
    // The cells are controls 2 to 11, so slot 0 is control 2 and slot 9 is control 11.
    if (const CUIControlBase* cell = GetControlCount() == kLayoutControls ? GetControl(2 + slot) : nullptr) {
        x = cell->GetX();
        y = cell->GetY();
        w = cell->GetWidth();
        h = cell->GetHeight();
        return;
    }
    // Without a layout the cells stand in one row or column.
    w = h = kIconSize;
    // For example slot 3 of a vertical bar at y 100 starts at 100 + 3 * 32 = 196, with x
    // unchanged.
    x = m_orientation == 1 ? m_x : m_x + slot * kIconSize;
    y = m_orientation == 1 ? m_y + slot * kIconSize : m_y;
}

int CUIQuickSlot::SlotAt(int px, int py) const {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        int x, y, w, h;
        CellRect(slot, x, y, w, h);
        // The right and lower edges are exclusive: a cell at x 100 of width 32 covers 100 to 131,
        // so a neighbour starting at 132 does not share a pixel with it.
        if (px >= x && px < x + w && py >= y && py < y + h) return slot;
    }
    return -1;
}

void CUIQuickSlot::PlaceIcons() {
    // Only the position follows the cell; the icon keeps the size it was built with.
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (CIconBase* icon = m_icons[slot]) {
            int x, y, w, h;
            CellRect(slot, x, y, w, h);
            icon->SetPosition(x, y);
        }
}

void CUIQuickSlot::SetPosition(int x, int y) {
    // The snap changes x and y before they are stored. PlaceIcons comes last because it reads the
    // positions of the cell controls.
    SnapToScreenEdges(x, y, m_width, m_height);
    m_x = x;
    m_y = y;
    UpdateChildPositions();
    PlaceIcons();
}

void CUIQuickSlot::Activate() {
    CUIBase::Activate();
    int x = m_x, y = m_y;
    // On the first opening this is a place beside another shown bar. m_placed is set only
    // afterwards, so from the next opening on the manager answers with the bar's own position.
    if (m_manager) m_manager->GetDefaultBarPosition(m_index, x, y);
    SetPosition(x, y);
    m_placed = 1;
}

// Takes ownership in every case: with a slot out of range the icon is deleted at once. A null icon
// empties the slot.
void CUIQuickSlot::SetSlotIcon(int slot, CIconBase* icon) {
    if (slot < 0 || slot >= kSlotCount) {
        delete icon;
        return;
    }
    // Setting the icon the slot already holds must not delete it.
    if (m_icons[slot] != icon) delete m_icons[slot];
    m_icons[slot] = icon;
    PlaceIcons();
}

void CUIQuickSlot::RemoveIcon(int slot) {
    if (slot < 0 || slot >= kSlotCount) return;
    delete m_icons[slot];
    m_icons[slot] = nullptr;
    // Forgets a running press, whichever slot it began on, so that the next mouse move does not
    // pick anything up.
    m_pressedSlot = -1;
}

CIconBase* CUIQuickSlot::TakeIcon(int slot) {
    if (slot < 0 || slot >= kSlotCount) return nullptr;
    CIconBase* icon = m_icons[slot];
    m_icons[slot] = nullptr;
    return icon;
}

void CUIQuickSlot::UseSlot(int slot) {
    if (CIconBase* icon = GetSlotIcon(slot)) {
        icon->Use();
        return;
    }
    // An empty slot or one out of range does nothing but leave a trace line; slot and bar count
    // from 0 there.
    char line[64];
    std::snprintf(line, sizeof line, "quick slot %d of bar %d is empty\n", slot, m_index);
    DeveloperTrace(line);
}

void CUIQuickSlot::RemoveItemIcons(const NuvorItem* item) {
    // Type and id must both match, so the icon of another item of the same type stays.
    if (!item) return;
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (m_icons[slot] && m_icons[slot]->GetKey0() == item->GetId().type && m_icons[slot]->GetKey1() == item->GetId().id)
            RemoveIcon(slot);
}

void CUIQuickSlot::RemoveSkillIcons(uint16_t skillKind) {
    // 0x1F is 31, the skill kind SetSlotEntry reads from the upper half of the type word. Skill
    // kind 0x0123 gives 0x1F0123; the icon's second key is not compared.
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (m_icons[slot] && m_icons[slot]->GetKey0() == (0x1F0000u | skillKind)) RemoveIcon(slot);
}

bool CUIQuickSlot::OnLButtonDown() {
    if (!IsMouseInRect()) return false;
    // Set for a press anywhere inside the bar, even one that hits no icon or control and returns
    // false.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
    // The icons are asked before the controls because they lie on the cells, which are controls
    // themselves.
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (m_icons[slot] && m_icons[slot]->OnLButtonDown()) {
            m_pressedSlot = slot;
            return true;
        }
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (m_controls[i]->OnLButtonDown()) {
            // Control 0 is the drag handle. The cursor's distance from the bar's corner is kept:
            // with the bar at (200, 300) and the cursor at (210, 305) it is (10, 5), and a later
            // cursor x of 260 puts the bar at x 250. ShowBar brings the bar to the front and makes
            // it current.
            if (i == 0) {
                int x = 0, y = 0;
                CUIControlBase::CursorPos(x, y);
                m_dragX = x - m_x;
                m_dragY = y - m_y;
                m_dragging = true;
                if (m_manager) m_manager->ShowBar(m_index);
            }
            return true;
        }
    return false;
}

bool CUIQuickSlot::OnMouseMove() {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    if (m_dragging) {
        int x = cx - m_dragX, y = cy - m_dragY;
        // Sticking to other bars comes first; SetPosition then applies the screen edges, which
        // therefore have the last word.
        if (ContentOn(kSnapContent) && m_manager) m_manager->SnapBarPosition(x, y, x + m_width, y + m_height, m_index);
        SetPosition(x, y);
    }
    // A press on an icon turns into carrying it at the first mouse move. Once the mouse carries a
    // slot of this bar the pick is not repeated.
    if (m_pressedSlot >= 0 && GetSlotIcon(m_pressedSlot))
        if (CMouseHandler* mouse = CMouseHandler::GetInstance();
            mouse && !(mouse->IsKind(CMouseHandler::kQuickSlot) && mouse->GetQuickSlotEntry() == this))
            mouse->SetPickedQuickSlot(this, m_pressedSlot);
    for (CIconBase* icon : m_icons)
        if (icon) icon->OnMouseMove();
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    // The result tells whether the cursor is over the bar, not whether something moved.
    return HitTest();
}

bool CUIQuickSlot::DropWindowIcon(int slot) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    auto* carried = mouse ? dynamic_cast<CUIIcon*>(mouse->GetPickedIcon()) : nullptr;
    if (!carried) return false;
    // A copy with the same keys, window and pictures is made, because the bar deletes the icons it
    // holds and the carried one is not its own.
    auto* icon = new CUIIcon(nullptr, carried->GetX(), carried->GetY(), carried->GetWidth(), carried->GetHeight(),
                             carried->GetKey0(), carried->GetKey1(), carried->GetWindow());
    icon->SetImages(carried->normalImage, carried->pressedImage, carried->hoverImage);
    SetSlotIcon(slot, icon);
    EndDrop();
    return true;
}

bool CUIQuickSlot::DropItem(int slot) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItem* item = mouse ? mouse->GetPickedItem() : nullptr;
    if (!item) return false;
    // A refusal returns false, so OnLButtonUp goes on and takes the item off the cursor.
    if (item->GetAttribute(0) == kRefusedItemKind) {
        CTextMgr* texts = CTextMgr::GetInstance();
        if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(texts ? texts->GetText(kRefusedItemText) : "", 12);
        return false;
    }
    // The bar's corner is only a starting position; SetSlotIcon moves the icon to its cell.
    SetSlotIcon(slot, new CItemIcon(nullptr, m_x, m_y, kIconSize, kIconSize, item));
    EndDrop();
    return true;
}

bool CUIQuickSlot::DropSkill(int slot) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    SkillSlotEntry* skill = mouse ? mouse->GetPickedSkill() : nullptr;
    if (!skill) return false;
    // A guild skill goes onto a bar only from guild skill level 2 on.
    if (IsGuildKind(skill->kind)) {
        // The level stays 0 without guild data or when the guild has no entry for the skill, and
        // the drop is then refused.
        int guildLevel = 0;
        if (g_pGuildDataMgr) {
            const auto& levels = g_pGuildDataMgr->GetGuildSkills();
            if (auto at = levels.find(skill->kind); at != levels.end()) guildLevel = at->second;
        }
        if (guildLevel < 2) return false;
    }
    SetSlotIcon(slot, NewSkillIcon(skill, m_x, m_y));
    EndDrop();
    return true;
}

bool CUIQuickSlot::DropAction(int slot) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    // Without a mouse handler the action is -1, which fails the range test below.
    const int action = mouse ? mouse->GetPickedAction() : -1;
    if (action < 0 || action >= CActionIcon::kActionCount) return false;
    SetSlotIcon(slot, new CActionIcon(nullptr, m_x, m_y, kIconSize, kIconSize, action));
    EndDrop();
    return true;
}

bool CUIQuickSlot::DropSlotIcon(int slot) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse || !mouse->IsKind(CMouseHandler::kQuickSlot) || !m_manager) return false;
    auto* sourceBar = static_cast<CUIQuickSlot*>(mouse->GetQuickSlotEntry());
    const int sourceSlot = mouse->GetQuickSlotValue();
    // Only a bar of this manager is taken as the source.
    const bool known = sourceBar && m_manager->FindBar(sourceBar->GetIndex()) == sourceBar;
    CIconBase* source = known ? sourceBar->GetSlotIcon(sourceSlot) : nullptr;
    CIconBase* target = GetSlotIcon(slot);
    // Dropping an icon on its own slot, or from a slot that is empty by now, changes nothing but
    // still counts as a finished drop.
    if (source && !(sourceBar == this && sourceSlot == slot)) {
        // The bars swap the icons themselves, so nothing is rebuilt and nothing is lost.
        CIconBase* moved = sourceBar->TakeIcon(sourceSlot);
        // Both icons are taken out before either is set, since SetSlotIcon deletes what it finds
        // in the slot. With A in slot 2 and B in slot 5, dragging 2 onto 5 leaves A in 5 and B in
        // 2.
        CIconBase* former = TakeIcon(slot);
        SetSlotIcon(slot, moved);
        if (former) {
            sourceBar->SetSlotIcon(sourceSlot, former);
            sourceBar->m_pressedSlot = -1;
        } else {
            // TakeIcon has already emptied the source slot, so this deletes nothing and only
            // clears the source bar's press.
            sourceBar->RemoveIcon(sourceSlot);
        }
    }
    (void)target;
    EndDrop();
    return true;
}

// Ends a press or drag, then tries in turn: dropping what the mouse carries, clicking an icon, and
// the bar's buttons. The first that succeeds ends the search.
bool CUIQuickSlot::OnLButtonUp() {
    // Cleared before the test of the rectangle, so that a release outside the bar ends the drag as
    // well.
    m_pressedSlot = -1;
    m_dragging = false;
    if (!IsMouseInRect()) return false;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    const int slot = SlotAt(cx, cy);
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (slot >= 0 && mouse) {
        bool dropped = false;
        switch (mouse->GetKind()) {
            case CMouseHandler::kWindowIcon: dropped = DropWindowIcon(slot); break;
            case CMouseHandler::kItem: dropped = DropItem(slot); break;
            case CMouseHandler::kSkill: dropped = DropSkill(slot); break;
            case CMouseHandler::kAction: dropped = DropAction(slot); break;
            case CMouseHandler::kQuickSlot: dropped = DropSlotIcon(slot); break;
            default: break;
        }
        // Returning here keeps the release from also reaching the icon that was just put down.
        if (dropped) {
            PlayUiSound("pickup.wav");
            SaveOptions();
            return true;
        }
    }
    // Reached when no drop succeeded, for example between the cells or after a refusal. This
    // releases a carried item only, not the other kinds.
    if (mouse && mouse->GetPickedItem()) mouse->SetPickedItem(nullptr);
    for (CIconBase* icon : m_icons)
        if (icon && icon->OnLButtonUp()) {
            PlayUiSound("click.wav");
            return true;
        }
    const auto released = [this](size_t index) {
        CUIControlBase* control = GetControl(int(index));
        return control && control->OnLButtonUp();
    };
    if (m_manager && GetControlCount() == kLayoutControls) {
        // The previous and next buttons go round through WrapIndex: bar 0 leads back to bar 5 and
        // bar 5 on to bar 0. A neighbour that is already open just comes to the front and becomes
        // current.
        if (released(13)) {
            PlayUiSound("click.wav");
            m_manager->ShowBar(m_index - 1);
        } else if (released(14)) {
            m_manager->ShowBar(m_index + 1);
            PlayUiSound("click.wav");
        } else if (released(12)) {
            PlayUiSound("click.wav");
            SetOrientation(m_orientation == 0 ? 1 : 0);
        } else if (released(1)) {
            PlayUiSound("click.wav");
            m_manager->HideBar(m_index);
        } else if (released(0)) {
            m_manager->ShowBar(m_index);
        }
    }
    // A release inside the bar counts as taken even when nothing was hit, so the bars behind it do
    // not see it.
    return true;
}

bool CUIQuickSlot::OnRButtonDown() {
    if (!IsMouseInRect()) return false;
    for (CIconBase* icon : m_icons)
        if (icon && icon->OnRButtonDown()) return true;
    return false;
}

bool CUIQuickSlot::OnRButtonUp() {
    if (!IsMouseInRect()) return false;
    for (CIconBase* icon : m_icons)
        if (icon && icon->OnRButtonUp()) {
            PlayUiSound("click.wav");
            // 0x200000 is kind 32, a window shortcut, with a lower half of 0. The second key is
            // the menu number; it is set on the menu window, if that is found, before the window
            // opens.
            if (icon->GetKey0() == 0x200000u)
                if (CUIMgr* ui = CUIMgr::GetInstance()) {
                    if (auto* menu = dynamic_cast<CMenuExplain*>(ui->FindWindowById(CMenuExplain::kWindowId)))
                        menu->SetMenu(int(icon->GetKey1()), nullptr);
                    ui->OpenWindow(CMenuExplain::kWindowId, int(icon->GetKey1()));
                }
            break;
        }
    return true;
}

// Draws the images first, then the icons, then the controls over them, and the item description
// last.
void CUIQuickSlot::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    CIconBase* hovered = nullptr;
    for (CIconBase* icon : m_icons)
        if (icon) {
            const bool over = icon->GetX() <= cx && cx < icon->GetX() + icon->GetWidth() && icon->GetY() <= cy &&
                              cy < icon->GetY() + icon->GetHeight();
            if (over) hovered = icon;
            icon->DrawIcon(over);
        }
    // Control 16 shows the bar's number counted from 1, so bars 0 to 5 read 1 to 6.
    if (auto* number = dynamic_cast<CUIControlTextBox*>(GetControlCount() == kLayoutControls ? GetControl(16) : nullptr)) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", m_index + 1);
        number->SetText(text);
    }
    const bool current = m_manager && m_manager->GetCurrentBar() == this;
    // Control 18 is drawn on the other bars but not on the current one, which is how they can be
    // told apart.
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (i != 18 || !current) DrawControl(m_controls[i]);
    ShowItemExplain(hovered);
}

void CUIQuickSlot::ShowItemExplain(CIconBase* hovered) const {
    // Skills and actions describe themselves as they draw; an item is described here, while no
    // window lies over the bars.
    auto* itemIcon = dynamic_cast<CItemIcon*>(hovered);
    NuvorItem* item = itemIcon ? itemIcon->GetItem() : nullptr;
    CUIMgr* ui = CUIMgr::GetInstance();
    const CUIBase* under = item && ui ? ui->GetWindowUnderCursor() : nullptr;
    // under is also null when the hovered icon is no item, so this one test covers that case too.
    // The window compared is the manager's, not the bar's.
    if (!under || under->GetId() != CUIQuickSlotMgr::kWindowId) return;
    if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemInfo(item, true, true, false, false, -1, 0);
}

// --- CUIQuickSlotMgr ---------------------------------------------------------------------------

CUIQuickSlotMgr::CUIQuickSlotMgr(CUIMgr* manager, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
    // The bars must exist before ShowBar, which looks them up here. The size of 10 is a
    // placeholder until the layout is loaded.
    for (int index = 0; index < kBarCount; ++index) m_bars.push_back(new CUIQuickSlot(this, 10, 10, 10, 10, index, 0));
    ShowBar(0);
    RepositionBars();
}

CUIQuickSlotMgr::~CUIQuickSlotMgr() {
    // m_shown points to the same bars and owns none of them, so they are deleted through m_bars
    // alone.
    for (CUIQuickSlot* bar : m_bars) delete bar;
    m_bars.clear();
    m_shown.clear();
}

CUIQuickSlot* CUIQuickSlotMgr::FindBar(int index) const {
    for (CUIQuickSlot* bar : m_bars)
        if (bar->GetIndex() == index) return bar;
    return nullptr;
}

CIconBase* CUIQuickSlotMgr::GetSlotIcon(int bar, int slot) const {
    const CUIQuickSlot* found = FindBar(bar);
    return found ? found->GetSlotIcon(slot) : nullptr;
}

// Each early return comes before SetSlotIcon, which is why an identity that cannot be resolved
// leaves the old icon in place.
void CUIQuickSlotMgr::SetSlotEntry(int bar, int slot, uint32_t typeWord, int32_t id) {
    CUIQuickSlot* target = FindBar(bar);
    if (!target || slot < 0 || slot >= CUIQuickSlot::kSlotCount) return;
    const int size = CUIQuickSlot::kIconSize;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    CIconBase* icon = nullptr;
    // The upper half of the type word is the kind: 0x1F0123 gives 31, a skill, and its lower half
    // 0x0123 is the skill to look up. Kind 32 is a window with id as its number. Other words are
    // tried as an item first and then as an action.
    const int kind = int(typeWord >> 16);
    if (kind == 32) {
        CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
        CUIBase* window = ui ? ui->FindWindowById(id) : nullptr;
        if (!window) return;
        icon = new CUIIcon(nullptr, x, y, size, size, typeWord, uint32_t(id), window);
    } else if (kind == 31) {
        SkillSlotEntry* skill = g_pPlayerEntity ? g_pPlayerEntity->GetSkillSlots().GetSkill(uint16_t(typeWord & 0xFFFF)) : nullptr;
        if (!skill) return;
        icon = NewSkillIcon(skill, x, y, typeWord, uint32_t(id));
    } else if (NuvorItem* item = FindPlayerItem(typeWord, id)) {
        icon = new CItemIcon(nullptr, x, y, size, size, item);
    } else if (typeWord == CActionIcon::kTypeWord && id >= 0 && id < CActionIcon::kActionCount) {
        icon = new CActionIcon(nullptr, x, y, size, size, id);
    } else {
        return;
    }
    target->SetSlotIcon(slot, icon);
}

void CUIQuickSlotMgr::ClearSlot(int bar, int slot) {
    if (CUIQuickSlot* found = FindBar(bar)) found->RemoveIcon(slot);
}

bool CUIQuickSlotMgr::IsBarShown(int index) const {
    return std::any_of(m_shown.begin(), m_shown.end(), [index](const CUIQuickSlot* bar) { return bar->GetIndex() == index; });
}

void CUIQuickSlotMgr::ShowBar(int index) {
    // An index one step past either end wraps, so -1 opens bar 5 and 6 opens bar 0.
    CUIQuickSlot* bar = FindBar(WrapIndex(index));
    if (!bar) return;
    const auto at = std::find(m_shown.begin(), m_shown.end(), bar);
    // A bar already open is only moved to the end of the list, which is the front. A new one is
    // activated before it joins the list, so the search for a neighbour to stand beside cannot
    // find the bar itself.
    if (at != m_shown.end()) m_shown.erase(at);
    else bar->Activate();
    m_shown.push_back(bar);
    m_current = bar;
}

void CUIQuickSlotMgr::HideBar(int index) {
    index = WrapIndex(index);
    // The last open bar is never taken off the list; the whole window closes instead. The list
    // therefore always holds at least one bar, and that bar is there again when the window
    // reopens.
    if (m_shown.size() == 1) {
        CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
        if (ui) ui->CloseWindow(kWindowId);
        return;
    }
    CUIQuickSlot* bar = FindBar(index);
    const auto at = std::find(m_shown.begin(), m_shown.end(), bar);
    if (!bar || at == m_shown.end()) return;
    bar->Deactivate();
    m_shown.erase(at);
    if (m_current == bar) {
        m_current = nullptr;
        // The next open bar upward becomes current, going round at the end. With 0, 2 and 5 open,
        // hiding 5 tries (5 + 1) % 6 = 0 and selects bar 0.
        for (int step = 1; step <= kBarCount && !m_current; ++step) {
            CUIQuickSlot* next = FindBar((index + step) % kBarCount);
            if (next && IsBarShown(next->GetIndex())) m_current = next;
        }
    }
    RepositionBars();
}

void CUIQuickSlotMgr::SelectNextBar() {
    if (!m_current) return;
    // The last step returns to the current bar itself, so with a single open bar it stays current.
    // With 1 and 4 open and 4 current, 5 and 0 are passed over and 1 is chosen.
    for (int step = 1; step <= kBarCount; ++step)
        if (IsBarShown((m_current->GetIndex() + step) % kBarCount)) {
            m_current = FindBar((m_current->GetIndex() + step) % kBarCount);
            return;
        }
}

void CUIQuickSlotMgr::SelectPreviousBar() {
    if (!m_current) return;
    for (int step = 1; step <= kBarCount; ++step) {
        // Adding two rounds keeps the number positive before the remainder: from bar 0 one step
        // back is (0 - 1 + 12) % 6 = 5.
        const int index = (m_current->GetIndex() - step + kBarCount * 2) % kBarCount;
        if (IsBarShown(index)) {
            m_current = FindBar(index);
            return;
        }
    }
}

void CUIQuickSlotMgr::UseSlot(int slot) {
    if (m_current) m_current->UseSlot(slot);
}

// A placed bar, or one without an open neighbour, keeps its own position. Otherwise it goes beside
// the nearest open bar counting down from its index, with wrap-around.
void CUIQuickSlotMgr::GetDefaultBarPosition(int index, int& x, int& y) const {
    const CUIQuickSlot* bar = FindBar(index);
    if (!bar) {
        x = m_x;
        y = m_y;
        return;
    }
    x = bar->GetX();
    y = bar->GetY();
    if (bar->IsPlaced()) return;
    const CUIQuickSlot* previous = nullptr;
    for (int step = 1; step <= kBarCount && !previous; ++step) {
        const int at = (index - step + kBarCount * 2) % kBarCount;
        if (IsBarShown(at)) previous = FindBar(at);
    }
    if (!previous) return;
    if (previous->GetOrientation() != 1) {
        // Beside a horizontal bar the new one goes above it. With the neighbour at y 500 and a
        // height of 40 that is 460; with the neighbour at y 30 it would be -10, so the new bar
        // goes below instead.
        const int above = previous->GetY() - bar->GetHeight();
        x = previous->GetX();
        y = above > 0 ? above : previous->GetY() + previous->GetHeight();
    } else {
        const int right = previous->GetX() + previous->GetWidth();
        // Beside a vertical bar it goes to the right while that starts on the screen, else to the
        // left. On a width of 1024 a neighbour at x 1000, 40 wide, gives 1040 and so the left
        // side.
        x = right < ScreenWidth() ? right : previous->GetX() - bar->GetWidth();
        y = previous->GetY();
    }
}

void CUIQuickSlotMgr::SnapBarPosition(int& x, int& y, int right, int bottom, int index) const {
    const CUIQuickSlot* nearestX = nullptr;
    const CUIQuickSlot* nearestY = nullptr;
    // Finds the bar whose left edge is nearest to the dragged bar's right edge, and the one whose
    // top is nearest to its bottom. The two may be different bars; on a tie the one further to the
    // front wins.
    for (const CUIQuickSlot* bar : m_shown) {
        if (bar->GetIndex() == index) continue;
        if (!nearestX || std::abs(bar->GetX() - right) <= std::abs(nearestX->GetX() - right)) nearestX = bar;
        if (!nearestY || std::abs(bar->GetY() - bottom) <= std::abs(nearestY->GetY() - bottom)) nearestY = bar;
    }
    if (nearestX) {
        const int xs = nearestX->GetX();
        // The limits are exclusive: with a left edge at 400, a right edge from 391 to 409 sticks.
        // At 393 the bar moves by 400 - 393 = 7.
        if (xs - kSnapDistance < right && right < xs + kSnapDistance) x += xs - right;
    }
    if (nearestY) {
        const int ys = nearestY->GetY();
        if (ys - kSnapDistance < bottom && bottom < ys + kSnapDistance) y += ys - bottom;
    }
}

void CUIQuickSlotMgr::RemoveItemIcons(const NuvorItem* item) {
    // Goes through all bars, hidden ones included, so that no icon of a lost item turns up when a
    // bar is opened later.
    for (CUIQuickSlot* bar : m_bars) bar->RemoveItemIcons(item);
}

void CUIQuickSlotMgr::ReplaceItem(const NuvorItem* item, const NuvorItem* other) {
    if (!item || !other) return;
    // SetSlotEntry looks the other item up among the player's items by its identity; if it is not
    // found there, the slot keeps its old icon.
    for (int bar = 0; bar < kBarCount; ++bar)
        for (int slot = 0; slot < CUIQuickSlot::kSlotCount; ++slot) {
            const CIconBase* icon = GetSlotIcon(bar, slot);
            if (icon && icon->GetKey0() == item->GetId().type && icon->GetKey1() == item->GetId().id)
                SetSlotEntry(bar, slot, other->GetId().type, int32_t(other->GetId().id));
        }
}

void CUIQuickSlotMgr::RemoveSkillIcons(uint16_t skillKind) {
    for (CUIQuickSlot* bar : m_bars) bar->RemoveSkillIcons(skillKind);
}

void CUIQuickSlotMgr::RepositionBars() {
    // Setting a bar to its own position looks idle but applies the screen edges again, for hidden
    // bars too.
    for (CUIQuickSlot* bar : m_bars) bar->SetPosition(bar->GetX(), bar->GetY());
}

bool CUIQuickSlotMgr::OnLButtonDown() {
    // Walks a copy, because a bar can call ShowBar from here and so reorder m_shown. Going
    // backward asks the bar drawn on top first.
    const std::vector<CUIQuickSlot*> shown = m_shown;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if ((*it)->OnLButtonDown()) return true;
    return false;
}

bool CUIQuickSlotMgr::OnLButtonUp() {
    // A copy here too: the hide button erases from m_shown during the walk.
    const std::vector<CUIQuickSlot*> shown = m_shown;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if ((*it)->OnLButtonUp()) return true;
    return false;
}

bool CUIQuickSlotMgr::OnMouseMove() {
    bool any = false;
    const std::vector<CUIQuickSlot*> shown = m_shown;
    // The call stands before the || so that each open bar gets the move, also after one has
    // answered true.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) any = (*it)->OnMouseMove() || any;
    return any;
}

bool CUIQuickSlotMgr::OnRButtonDown() {
    for (auto it = m_shown.rbegin(); it != m_shown.rend(); ++it)
        if ((*it)->OnRButtonDown()) return true;
    return false;
}

bool CUIQuickSlotMgr::OnRButtonUp() {
    for (auto it = m_shown.rbegin(); it != m_shown.rend(); ++it)
        if ((*it)->OnRButtonUp()) return true;
    return false;
}

bool CUIQuickSlotMgr::OnKeyDown(int vk, int flags) {
    (void)vk;
    (void)flags;
    return false;
}

void CUIQuickSlotMgr::Show() {
    // The bar at the end of the list is drawn last and so lies on top.
    for (CUIQuickSlot* bar : m_shown) bar->Show();
}

void CUIQuickSlotMgr::Activate() {
    CUIBase::Activate();
    // Bars placed earlier come back where they were, apart from the snap to the screen edges.
    for (CUIQuickSlot* bar : m_shown) bar->Activate();
}

void CUIQuickSlotMgr::Deactivate() {
    CUIBase::Deactivate();
    // The bars stay in m_shown, so the same set opens again with the window.
    for (CUIQuickSlot* bar : m_shown) bar->Deactivate();
}

void CUIQuickSlotMgr::SetRect(int x, int y, int width, int height) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    // The new rectangle is the manager's own; the bars do not move along with it but are only
    // fitted to the screen edges again.
    RepositionBars();
}

bool CUIQuickSlotMgr::HitTest() {
    // The manager's own rectangle does not count, so a point between the bars is not a hit.
    return std::any_of(m_shown.begin(), m_shown.end(), [](CUIQuickSlot* bar) { return bar->HitTest(); });
}

bool CUIQuickSlotMgr::LetGo(const NuvorItem* item) {
    const NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    // Without a player or another item of the type, the icons are removed. The answer is true
    // either way.
    if (const NuvorItem* other = slots ? slots->FindOtherItemOfSameType(item) : nullptr)
        ReplaceItem(item, other);
    else
        RemoveItemIcons(item);
    return true;
}
