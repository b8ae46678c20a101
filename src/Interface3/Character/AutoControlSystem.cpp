/*
 * Runs the page on which the player assigns skills and items to timed slots, sets their intervals
 * and starts or stops the automatic use. A drop from the mouse goes through DropOnSlots to
 * RegisterSkill or RegisterItem, which fill m_icons and, for skills, m_skillIds; the check boxes
 * gather in m_options. Start marks the player active and sends what CollectSettings reads from
 * these members and the edit boxes. While m_running and the player's flag are both set, the
 * controls from kFirstSkillBox on are locked. Slot indexes 0 to 9 are skills, 10 and 11 are items.
 */
#include "Interface3/Character/AutoControlSystem.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/CursorManagerClass.h"
#include "Interface/EditControl.h"
#include "Interface/IconMgr.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/AutoBattleMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Network/Disposer.h"
#include "Skill/SkillData.h"
#include "Skill/SkillSlotManager.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"

#include <cerrno>
#include <cstdlib>

namespace {

constexpr int kAutoIconSize = 32;
constexpr int kItemIntervalEdits[2] = {CAutoControlSystem::kItem10IntervalEdit, CAutoControlSystem::kItem11IntervalEdit};
constexpr int kItemValueEdits[2] = {CAutoControlSystem::kItem10ValueEdit, CAutoControlSystem::kItem11ValueEdit};

bool AutoOptionBit(uint32_t options, int bit) { return (options >> bit) & 1u; }

// Item kinds the server can use on a timer: potions and food.
bool IsTimedItemKind(int kind) { return (kind >= 24 && kind <= 27) || (kind >= 82 && kind <= 84); }

}  // namespace

CAutoControlSystem::CAutoControlSystem(CAutoBattleMgr* owner) : CUIBase(kInnerWindowId), m_owner(owner) {
    LoadLayout("\\Bitmaps\\Interface4\\UI\\07_Auto1.ui");
    if (GetControlCount() != kControlCount) {
        // With another control count the fixed control numbers could point at the wrong controls,
        // so the page is barred from opening and gets no inputs.
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    // Edits 67 to 80 run through the skill intervals, the two item values and the two item
    // intervals. Values get length 3, the others 4, which has room for 7210.
    for (int edit = kFirstIntervalEdit; edit <= kItem11IntervalEdit; ++edit) {
        auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(edit));
        if (!box) continue;
        const int length = edit == kItem10ValueEdit || edit == kItem11ValueEdit ? 3 : 4;
        if (EditControlClass* input = box->CreateInput(1, box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight(), length)) {
            input->SetEnabled(true);
            input->SetText(edit == kItem11IntervalEdit ? "" : "0");
        }
    }
}

// The page owns its icons through raw pointers; SetIcon and this destructor are where they are
// deleted.
CAutoControlSystem::~CAutoControlSystem() {
    for (CIconBase*& icon : m_icons) {
        delete icon;
        icon = nullptr;
    }
}

// One flag alone does not lock: StopRunning drops only m_running, and that already frees the page.
bool CAutoControlSystem::Locked() const {
    return m_running && g_pPlayerEntity && g_pPlayerEntity->autoControlActive;
}

// Copies the box's present state into its bit instead of toggling, so a repeated call changes
// nothing. Bit 11, for example, is mask 0x800. Bits outside 0 to 31 are refused because such a
// shift is undefined.
void CAutoControlSystem::ApplyOptionCheck(int control, int bit) {
    const auto* box = dynamic_cast<const CUIControlCheckBox*>(GetControl(control));
    if (!box || bit < 0 || bit > 31) return;
    if (box->GetCheck()) m_options |= 1u << bit;
    else m_options &= ~(1u << bit);
}

int CAutoControlSystem::GetEditValue(int edit) const {
    const auto* box = dynamic_cast<const CUIControlEditBox*>(GetControl(edit));
    if (!box) return 0;
    char text[1024] = {};
    box->GetText(text);
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would spoil a good
    // number. Trailing text is ignored: "12ab" gives 12, and an empty edit gives 0.
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || v < 0 || v > INT32_MAX) return 0;
    return int(v);
}

void CAutoControlSystem::StepEditValue(int edit, bool up) {
    auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(edit));
    if (!box) return;
    char text[1024] = {};
    box->GetText(text);
    // Text that is no number counts as 0, so a step up from an empty edit gives 10. Values beyond
    // 100000 either way restart from 0 as well.
    long v = std::strtol(text, nullptr, 10);
    if (v < -100000 || v > 100000) v = 0;
    // Up stops at 7210; a value of 1..9 taken down goes below zero and is sent as 0.
    if (up && v <= kMaxInterval) v += kIntervalStep;
    else if (!up && v > 0) v -= kIntervalStep;
    m_text = std::to_string(v);
    box->SetText(m_text.c_str());
}

// Takes ownership of icon and deletes the one in the slot first, so the pointer already held there
// must not be passed in again. Null empties the slot; the matching m_skillIds entry is left to the
// caller.
void CAutoControlSystem::SetIcon(int slot, CIconBase* icon) {
    delete m_icons[size_t(slot)];
    m_icons[size_t(slot)] = icon;
    if (icon) PlaceIcon(slot);
}

void CAutoControlSystem::PlaceIcon(int slot) {
    CIconBase* icon = m_icons[size_t(slot)];
    // Skill slots lie in one run of controls, item slots in another: slot 3 maps to control 60,
    // slot 11 to control 82.
    const int control = slot < kSkillSlots ? kFirstSkillSlot + slot : kItem10Slot + (slot - kFirstItemSlot);
    const CUIControlBase* place = GetControl(control);
    if (icon && place) icon->SetPosition(place->GetX(), place->GetY());
}

// Clears the id along with the icon because CollectSettings sends m_skillIds, not the icon; an id
// left behind would still go to the server.
void CAutoControlSystem::RemoveSkillSlot(int slot) {
    if (slot < 0 || slot >= kSkillSlots) return;
    SetIcon(slot, nullptr);
    m_dragSkillSlot = -1;
    m_skillIds[size_t(slot)] = 0;
}

// There is no id array to clear here: the item's keys are read from its icon when the settings are
// collected.
void CAutoControlSystem::RemoveItemSlot(int slot) {
    if (slot < kFirstItemSlot || slot >= kSlotCount) return;
    SetIcon(slot, nullptr);
    m_dragItemSlot = -1;
}

void CAutoControlSystem::OnSkillRemoved(const SkillSlotEntry* skill) {
    if (skill) OnSkillRemoved(skill->identity);
}

void CAutoControlSystem::OnSkillRemoved(const NuvorID2& identity) {
    // No early exit after a match, since RegisterSkill allows one skill in several slots.
    for (int slot = 0; slot < kSkillSlots; ++slot) {
        const CIconBase* icon = m_icons[size_t(slot)];
        if (!icon || icon->GetKey0() != identity.type || icon->GetKey1() != identity.id) continue;
        SetIcon(slot, nullptr);
        m_skillIds[size_t(slot)] = 0;
    }
}

bool CAutoControlSystem::RegisterSkill(int slot, SkillSlotEntry* skill) {
    if (!skill || slot < 0 || slot >= kSkillSlots) return false;
    // A guild skill serves only from guild skill level 2 on.
    if (IsGuildKind(skill->kind) && (!g_pGuildDataMgr || g_pGuildDataMgr->GetGuildSkillLevel(skill->kind) < 2)) return false;
    // Nothing is written before the checks have passed, so a refused skill leaves the slot's old
    // id and icon as they were.
    m_skillIds[size_t(slot)] = skill->kind;
    // The identity goes in as the icon's two keys, which OnSkillRemoved compares later.
    auto* icon = new CSkillIcon(nullptr, 0, 0, kAutoIconSize, kAutoIconSize, skill->identity.type, skill->identity.id, skill);
    const CUITextureMgr* textures = CUITextureMgr::GetInstance();
    const ResHandle picture = textures ? textures->GetSkillIconRef(skill->kind) : ResHandle::Null();
    icon->SetImages(picture, picture, ResHandle::Null());
    SetIcon(slot, icon);
    return true;
}

bool CAutoControlSystem::RegisterItem(int slot, NuvorItem* item) {
    if (!item || slot < kFirstItemSlot || slot >= kSlotCount) return false;
    const int kind = item->GetAttribute(IAT_ITEM_TYPE);
    // This kind is refused with a chat line, other unsuitable kinds silently; in both cases the
    // slot keeps its icon.
    if (kind == kRefusedItemKind) {
        hud::ChatLine(hud::GameText(kRefusedItemText), 12);
        return false;
    }
    if (!IsTimedItemKind(kind)) return false;
    auto* icon = new CItemIcon(nullptr, 0, 0, kAutoIconSize, kAutoIconSize, item);
    const NuvorItemManager* items = NuvorItemManager::GetInstance();
    const ResHandle picture = items ? items->GetItemIconRef(item) : ResHandle::Null();
    icon->SetImages(picture, picture, ResHandle::Null());
    SetIcon(slot, icon);
    return true;
}

CAutoControlSystem::Settings CAutoControlSystem::CollectSettings() const {
    Settings s;
    s.active = g_pPlayerEntity ? g_pPlayerEntity->autoControlActive : 0;
    s.options = m_options;
    for (int k = 0; k < 2; ++k) {
        // An empty slot goes as eight zero bytes.
        if (const CIconBase* icon = m_icons[size_t(kFirstItemSlot + k)]) {
            s.itemType[k] = icon->GetKey0();
            s.itemId[k] = icon->GetKey1();
        }
        s.itemValue[k] = GetEditValue(kItemValueEdits[k]);
        s.itemInterval[k] = GetEditValue(kItemIntervalEdits[k]);
    }
    for (int i = 0; i < kSkillSlots; ++i) {
        s.skillIds[i] = m_skillIds[size_t(i)];
        s.skillInterval[i] = GetEditValue(kFirstIntervalEdit + i);
    }
    return s;
}

void CAutoControlSystem::SendSettings() {
    SendAutoControlSettings(CollectSettings());
}

void CAutoControlSystem::Start() {
    if (CPlayer* player = g_pPlayerEntity) {
        player->autoControlOption13 = AutoOptionBit(m_options, 13);
        player->autoControlOption14 = AutoOptionBit(m_options, 14);
        player->autoControlOption15 = AutoOptionBit(m_options, 15);
        // Set before SendSettings, because CollectSettings copies this flag into the request.
        player->autoControlActive = 1;
    }
    m_running = true;
    SendSettings();
    hud::ChatLine(hud::GameText(kStartedText), 12);
}

void CAutoControlSystem::Stop() {
    // The server is told nothing: the stop is the client's own.
    if (CPlayer* player = g_pPlayerEntity) player->autoControlActive = 0;
    m_running = false;
    hud::ChatLine(hud::GameText(kStoppedText), 12);
}

bool CAutoControlSystem::OnLButtonDown() {
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    // Filled slots are tried before the controls. A press on one only notes the slot; OnMouseMove
    // does the pick-up, so a click without movement picks up nothing.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!m_icons[size_t(slot)]) continue;
        const int control = slot < kSkillSlots ? kFirstSkillSlot + slot : kItem10Slot + (slot - kFirstItemSlot);
        const CUIControlBase* place = GetControl(control);
        if (!place || !place->HitTest(x, y)) continue;
        if (slot < kSkillSlots) m_dragSkillSlot = slot;
        else m_dragItemSlot = slot;
        return true;
    }
    m_dragSkillSlot = m_dragItemSlot = -1;
    const bool locked = Locked();
    for (size_t i = 0; i < m_controls.size(); ++i) {
        // Controls are tried in index order, so title, start, stop and the two close buttons (0 to
        // 4) still work while locked.
        if (locked && int(i) >= kFirstSkillBox) return false;
        if (!m_controls[i]->OnLButtonDown()) continue;
        if (i == size_t(kTitle)) {
            // The grab point inside the window: a press at 110, 60 with the window at 100, 50
            // keeps 10, 10.
            m_dragX = x - m_x;
            m_dragY = y - m_y;
        }
        return true;
    }
    return false;
}

bool CAutoControlSystem::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) {
        if (m_owner) m_owner->SetPosition(x, y);
        else SetPosition(x, y);
    }
    // Gives the slot being dragged, skill before item, or -1. The icon test below matters because
    // a slot can be emptied during a drag, as OnSkillRemoved does without resetting the drag
    // index.
    const int carried = IsDraggingSkill() ? m_dragSkillSlot
                        : m_dragItemSlot >= kFirstItemSlot && m_dragItemSlot < kSlotCount ? m_dragItemSlot
                                                                                           : -1;
    if (carried >= 0 && m_icons[size_t(carried)]) {
        // The slot's icon goes onto the cursor; dropped on the world it empties the slot.
        if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetPickedAutoEntry(carried);
        if (CursorManagerClass* cursor = CursorManagerClass::GetInstance())
            cursor->SetCursorTexture(m_icons[size_t(carried)]->normalImage);
    }
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

// Puts what the mouse carries into the slot under the cursor and returns true only when it was
// accepted. A refused drop does not reach Clear, so the skill or item stays picked.
bool CAutoControlSystem::DropOnSlots() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse) return false;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const int control = slot < kSkillSlots ? kFirstSkillSlot + slot : kItem10Slot + (slot - kFirstItemSlot);
        const CUIControlBase* place = GetControl(control);
        if (!place || !place->HitTest(x, y)) continue;
        hud::PlayUiSound("pickup.wav");
        if (slot < kSkillSlots) {
            SkillSlotEntry* skill = mouse->GetPickedSkill();
            if (!skill) continue;
            if (!RegisterSkill(slot, skill)) return false;
        } else {
            NuvorItem* item = mouse->GetPickedItem();
            if (!item) continue;
            if (item->GetAttribute(IAT_ITEM_TYPE) == kRefusedItemKind) {
                // Called only for its chat line: RegisterItem refuses this kind as well, and
                // returning here ends the search.
                RegisterItem(slot, item);
                return false;
            }
            if (!RegisterItem(slot, item)) continue;
        }
        mouse->Clear();
        if (CursorManagerClass* cursor = CursorManagerClass::GetInstance()) cursor->SetCursorKind(1);
        return true;
    }
    return false;
}

bool CAutoControlSystem::OnLButtonUp() {
    // A slot icon let go over the window stays in its slot: the next move does not pick it up again.
    m_dragSkillSlot = m_dragItemSlot = -1;
    const bool locked = Locked();
    for (size_t i = 0; i < m_controls.size(); ++i) {
        // Reached only if none of the first five controls took the release. Leaving here also
        // keeps DropOnSlots from changing a slot while locked.
        if (locked && int(i) >= kFirstSkillBox) {
            hud::ChatLine(hud::GameText(kLockedText), 12);
            return false;
        }
        if (!m_controls[i]->OnLButtonUp()) continue;
        OnButton(int(i));
        return true;
    }
    return DropOnSlots();
}

void CAutoControlSystem::OnButton(int control) {
    CUIMgr* ui = CUIMgr::GetInstance();
    if (control != kStop) hud::PlayUiSound("click.wav");
    if (control == kClose || control == kClose2) {
        if (ui) ui->CloseWindow(CAutoBattleMgr::kWindowId);
        return;
    }
    if (control == kStart) return Start();
    if (control == kStop) return Stop();
    // Skill boxes 5 to 14 set bits 1 to 10; the items follow with 11 and 12, the further options
    // with 13 to 15.
    if (control >= kFirstSkillBox && control < kFirstSkillBox + kSkillSlots) return ApplyOptionCheck(control, 1 + control - kFirstSkillBox);
    if (control >= kFirstStepButton && control <= kLastStepButton) {
        // Buttons come in pairs, up then down: control 20 has offset 5, so it belongs to pair 2,
        // is odd, and takes edit 69 one step down.
        const int pair = (control - kFirstStepButton) / 2;
        return StepEditValue(kFirstIntervalEdit + pair, (control - kFirstStepButton) % 2 == 0);
    }
    switch (control) {
        case kOption13Box: return ApplyOptionCheck(control, 13);
        case kOption14Box: return ApplyOptionCheck(control, 14);
        case kOption15Box: return ApplyOptionCheck(control, 15);
        case kItem10Box: return ApplyOptionCheck(control, 11);
        case kItem11Box: return ApplyOptionCheck(control, 12);
        case kItem10Plus: return StepEditValue(kItem10IntervalEdit, true);
        case kItem10Minus: return StepEditValue(kItem10IntervalEdit, false);
        case kItem11Plus: return StepEditValue(kItem11IntervalEdit, true);
        case kItem11Minus: return StepEditValue(kItem11IntervalEdit, false);
        default: return;
    }
}

void CAutoControlSystem::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    const CIconBase* hovered = nullptr;
    for (CIconBase* icon : m_icons) {
        if (!icon) continue;
        icon->DrawIcon(icon->IsMouseOver());
        if (icon->IsEnabled() && icon->HitTest(x, y)) hovered = icon;
    }
    CSkillSlotManager* skills = g_pPlayerEntity ? &g_pPlayerEntity->GetSkillSlots() : nullptr;
    for (int i = 0; i < kSkillSlots; ++i) {
        auto* name = dynamic_cast<CUIControlTextBox*>(GetControl(kFirstNameBox + i));
        if (!name) continue;
        const uint16_t kind = m_skillIds[size_t(i)];
        if (!kind) {
            name->SetText("");
            continue;
        }
        // A skill no longer learned leaves its name as it was.
        if (!skills || !skills->GetSkill(kind)) continue;
        if (const SkillData* data = FindSkillData(kind)) name->SetText(data->name);
    }
    if (hovered && skills && (hovered->GetKey0() >> 16) == 31) {
        const auto* skillIcon = dynamic_cast<const CSkillIcon*>(hovered);
        const SkillSlotEntry* entry = skillIcon ? skillIcon->GetEntry() : nullptr;
        if (entry && skills->GetSkill(entry->kind) == entry) {
            if (IsGuildKind(entry->kind)) skills->ShowGuildSkillExplain(entry->kind);
            else skills->ShowSkillExplain(entry->kind, entry);
        }
    }
    // Controls are drawn after the label texts are set, so a name written above shows in the same
    // frame.
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

void CAutoControlSystem::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
    // Icons are not child controls: they copy their slot control's position, so they are placed
    // after UpdateChildPositions.
    for (int slot = 0; slot < kSlotCount; ++slot) PlaceIcon(slot);
}
