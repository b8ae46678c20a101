/*
 * Draws the icons that lie on the game screen and turns clicks on them into item use, basic
 * actions, skills or window toggles. CIconMgr is a list that owns its icons: it offers mouse
 * events to them in list order, and a press, release or double click stops at the first icon that
 * accepts it. An accepted release runs the Use of that icon's type, while Show draws the icons
 * through DrawIcon. A press stores the grab offset and the starting place, which later mouse moves
 * and RestorePressedIcon depend on. The carried icon is shared with CMouseHandler, so removing an
 * icon must also clear it there.
 */
#include "Interface/IconMgr.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/CursorManagerClass.h"
#include "EntityObject/MouseHandler.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Skill/SkillData.h"
#include "Skill/SkillSlot.h"
#include "Text/FontClass.h"
#include "action/BasicAction.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"

#include <cmath>

namespace {

constexpr int kIconLayer = 2;
constexpr int kCountFont = 0;
// Index of the item attribute that holds a full cooldown in milliseconds for category 46.
constexpr int kAttrCoolLength = 23;
constexpr uint32_t kIconWhite = 0xFFFFFFFFu;
constexpr int kGuildSkillContent = 102;

gfx::Texture* Resolve(const ResHandle& handle) { return CUITextureMgr::TextureOfHandle(handle); }

// Each channel is cut to its low 8 bits, so Argb(170, 100, 100, 100) gives 0xAA646464.
uint32_t Argb(int alpha, int r, int g, int b) {
    return uint32_t(alpha & 0xFF) << 24 | uint32_t(r & 0xFF) << 16 | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF);
}

// Callers pass the result of Resolve unchecked; a null texture simply draws nothing.
void Draw(gfx::Texture* texture, int x, int y, uint32_t colour) {
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (!render || !texture) return;
    if (colour == kIconWhite) {
        render->DrawTexture(texture, float(x), float(y), kIconLayer);
        return;
    }
    // A tinted or faded picture goes through the rectangle call, which needs the whole texture as
    // its source.
    const gfx::Rect whole{0, 0, int(texture->Width()), int(texture->Height())};
    render->DrawTextureRectColor(texture, whole, float(x), float(y), kIconLayer, colour, 0.0f, 1.0f);
}

// Null until there is a local player, so callers test the result each time instead of keeping it.
NuvorItemSlotManager* LocalSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

CUICoolingTimeImage* CoolingWindow() { return CUICoolingTimeImage::Find(); }

}  // namespace

// --- CIconBase ---------------------------------------------------------------------------------

CIconBase::CIconBase(CIconMgr* owner_, int x, int y, int w, int h, uint32_t k0, uint32_t k1)
    : owner(owner_ ? owner_ : CIconMgr::GetInstance()), key0(k0), key1(k1) {
    SetRect(x, y, w, h);
}

// Use runs while CIconMgr::OnLButtonUp is still walking its list, so an implementation must not
// remove icons from that list. A true answer ends the walk there.
bool CIconBase::OnLButtonUp() {
    if (!CUIControlButton::OnLButtonUp()) return false;
    Use();
    return true;
}

// Answers false when nothing was drawn, which makes DrawIcon leave out the overlays and the stack
// number too.
bool CIconBase::DrawPicture(bool hover) {
    ResHandle chosen = normalImage;
    if (m_pressed) {
        // Pressed wins over hover: a pressed icon with no pressed image keeps its normal one, even
        // under the cursor.
        if (!pressedImage.IsNull()) chosen = pressedImage;
    } else if (hover && Resolve(hoverImage)) {
        chosen = hoverImage;
    }
    gfx::Texture* picture = Resolve(chosen);
    if (!picture) return false;
    // Resetting both counters here makes the next blink start from the beginning and keeps
    // DrawOverlays at full strength.
    if (!blinking) {
        fadeIn = 0;
        alpha = 255;
        Draw(picture, m_x, m_y, kIconWhite);
        return true;
    }
    // First half of a blink: fadeIn climbs by kBlinkRise per drawn frame until the next step would
    // reach 255. It then stays at its last value, so this test keeps failing and control falls
    // through to the fading half. The speed therefore follows the frame rate.
    if (fadeIn + kBlinkRise < 255) {
        fadeIn += kBlinkRise;
        Draw(picture, m_x, m_y, Argb(fadeIn, 255, 255, 255));
        return true;
    }
    // Second half: alpha drops from 255 and is kept above 0. DrawOverlays reads the same member,
    // so overlays fade out with the picture but are at full strength while it rises.
    if (alpha - kBlinkFall > 0) {
        alpha -= kBlinkFall;
        Draw(picture, m_x, m_y, Argb(alpha, 255, 255, 255));
        return true;
    }
    // The one invisible frame of each blink.
    fadeIn = 0;
    alpha = 255;
    return false;
}

void CIconBase::DrawOverlays() {
    for (int i = 0; i < 2; ++i) {
        if (!overlay[i] || !owner) continue;
        const ResHandle image = owner->GetOverlayImage(i);
        if (image.IsNull()) continue;
        Draw(Resolve(image), m_x, m_y, alpha >= 255 ? kIconWhite : Argb(alpha, 255, 255, 255));
    }
}

// The two keys are looked up as an item id, so an icon whose keys match no item in the slots gets
// no number. A stack of 1 is left unlabelled.
void CIconBase::DrawStackCount() {
    NuvorItemSlotManager* slots = LocalSlots();
    const NuvorItem* item = slots ? slots->FindItem(NuvorID2(key0, key1)) : nullptr;
    if (!item) return;
    const int stack = item->GetAttribute(IAT_CUR_STACK);
    if (stack <= 1) return;
    if (FontClass* fonts = FontClass::GetInstance())
        fonts->PutStringToRect(kCountFont, gfx::Rect{m_x + 2, m_y + 20, m_x + 30, m_y + 30}, 0, kIconWhite, kIconLayer,
                               "%d", stack);
}

void CIconBase::DrawIcon(bool hover) {
    if (!DrawPicture(hover)) return;
    DrawOverlays();
    DrawStackCount();
}

// --- CItemIcon ---------------------------------------------------------------------------------

CItemIcon::CItemIcon(CIconMgr* owner_, int x, int y, int w, int h, NuvorItem* item)
    : CIconBase(owner_, x, y, w, h, item ? item->GetId().type : 0, item ? item->GetId().id : 0), m_item(item) {
    // A null item leaves both keys 0 and no overlay.
    if (item && item->GetAttribute(IAT_ITEM_TYPE) == kOverlayKind) overlay[0] = true;
}

// Null once the item is gone. Going through this before each use matters because m_item is not
// told when the item is destroyed.
NuvorItem* CItemIcon::GetItem() const {
    NuvorItemSlotManager* slots = LocalSlots();
    if (!slots || !m_item) return nullptr;
    // The pointer may outlive its item: only the slots' own answer for the key is trusted.
    NuvorItem* found = slots->FindItem(NuvorID2(key0, key1));
    // m_item is compared, not dereferenced. If the key now belongs to another item object, the
    // icon counts as empty.
    return found == m_item ? found : nullptr;
}

void CItemIcon::Use() {
    if (NuvorItemSlotManager* slots = LocalSlots())
        if (NuvorItem* item = GetItem()) slots->UseItem(item);
    // The cursor is cleared even when the item no longer exists.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->Clear();
}

// Finds the cooldown's length and the time passed, both in milliseconds, and draws it over the
// finished icon. Start times are in seconds, hence the factor 1000: a start at 10.0 with now at
// 12.5 gives 2500 elapsed, so a total of 5000 is still drawn.
void CItemIcon::DrawIcon(bool hover) {
    CIconBase::DrawIcon(hover);
    NuvorItem* item = GetItem();
    CUICoolingTimeImage* cooling = CoolingWindow();
    NuvorItemSlotManager* slots = LocalSlots();
    if (!item || !cooling || !slots) return;
    const double now = GetPerformanceTime();
    const int type = item->GetAttribute(IAT_ITEM_TYPE);
    const uint32_t category = ItemCategory(key0);
    double total = 0.0, elapsed = 0.0;
    // The category tests come before the type tests, so an item of category 43 or 46 is settled
    // here whatever its type.
    if (category == 43) {
        total = double(int64_t(slots->GetCoolDownTime(type)));
        elapsed = (now - slots->GetCoolDownStart(type)) * 1000.0;
    } else if (category == 46) {
        total = item->GetAttribute(kAttrCoolLength);
        elapsed = (now - slots->lastTeleportScrollTime) * 1000.0;
    } else if (NuvorItemSlotManager::IsPetKind(type)) {
        // The length is kept per type in the slots, but the start comes from the item itself, so
        // two pets of one type can show different progress.
        total = double(int64_t(slots->GetCoolDownTime(type)));
        elapsed = (now - item->petPutAwayTime) * 1000.0;
    } else if (type == 114) {
        total = slots->GetCoolDownTime(114);
        elapsed = (now - slots->GetCoolDownStart(114)) * 1000.0;
    } else if (type == 86) {
        total = double(int64_t(slots->GetCoolDownTime(86)));
        elapsed = (now - slots->GetCoolDownStart(86)) * 1000.0;
    } else {
        return;
    }
    if (total > elapsed) cooling->DrawItemCooldown(float(total), float(elapsed), m_x, m_y);
}

// Works in seconds, unlike the drawing above: a start at 10.0 and a length of 5000 end at 15.0,
// and the strict comparison still answers false at exactly 15.0. With no item or no slots there is
// nothing to wait for, so the answer is true.
bool CItemIcon::IsCooldownOver() {
    NuvorItem* item = GetItem();
    NuvorItemSlotManager* slots = LocalSlots();
    if (!item || !slots) return true;
    const int type = item->GetAttribute(IAT_ITEM_TYPE);
    return slots->GetCoolDownStart(type) + slots->GetCoolDownTime(type) * 0.001 < GetPerformanceTime();
}

// --- CActionIcon -------------------------------------------------------------------------------

CActionIcon::CActionIcon(CIconMgr* owner_, int x, int y, int w, int h, int action)
    : CIconBase(owner_, x, y, w, h, kTypeWord, uint32_t(action)) {
    if (CBasicAction* actions = CBasicAction::GetInstance()) {
        // Images lie in pairs, normal then pressed: action 3 takes entries 6 and 7.
        const int entry = 2 * action;
        normalImage = actions->GetIconEntry(entry);
        pressedImage = actions->GetIconEntry(entry + 1);
    }
}

void CActionIcon::Use() {
    if (CBasicAction* actions = CBasicAction::GetInstance()) actions->DoAction(GetAction());
}

// Does not call the base version, so blinking, overlays and stack numbers do not apply to action
// icons.
void CActionIcon::DrawIcon(bool hover) {
    CBasicAction* actions = CBasicAction::GetInstance();
    // The info box is closed after every frame: a pointer resting on the icon opens it again.
    if (hover && actions) actions->ShowActionTooltip(GetAction());
    // Action 0 asks for its picture on each frame because it can change; other actions, or a
    // failed lookup, use the stored normal image and show no distance.
    gfx::Texture* current = GetAction() == 0 && actions ? Resolve(actions->GetActionIcon(0)) : nullptr;
    if (!current) {
        Draw(Resolve(normalImage), m_x, m_y, kIconWhite);
        return;
    }
    Draw(current, m_x, m_y, kIconWhite);
    TargetSelectClass* targets = g_pPlayerEntity ? g_pPlayerEntity->GetTargetSelect() : nullptr;
    const EntityKey target = targets ? targets->GetAttackTargetId() : EntityKey();
    const EntityObjectClass* entity = g_pSceneGraph && target.type != 0 ? g_pSceneGraph->FindEntity(target) : nullptr;
    if (!entity) return;
    // The player is not tested again: this relies on a default EntityKey having type 0, so that
    // without a player no entity is found.
    const Vector3& a = g_pPlayerEntity->position;
    const Vector3& b = entity->position;
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    // The distance is scaled by 0.01 and cut, not rounded: offsets of 300, 400 and 0 give 500
    // units and "5m", and 599 units still give "5m".
    const int metres = int(std::sqrt(dx * dx + dy * dy + dz * dz) * 0.01f);
    if (FontClass* fonts = FontClass::GetInstance())
        fonts->PutStringToRect(kCountFont, gfx::Rect{m_x + 2, m_y + 20, m_x + 30, m_y + 30}, 0, kDistanceColour,
                               kIconLayer, "%dm", metres);
}

// --- CSkillIcon --------------------------------------------------------------------------------

CSkillIcon::CSkillIcon(CIconMgr* owner_, int x, int y, int w, int h, uint32_t k0, uint32_t k1, SkillSlotEntry* entry)
    : CIconBase(owner_, x, y, w, h, k0, k1), m_entry(entry) {}

void CSkillIcon::Use() {
    if (!m_entry || !g_pPlayerEntity) return;
    const int id = m_entry->kind;
    // The portal skill only toggles its window and never reaches the skill slots.
    if (id == kPortalSkill) {
        if (CUIMgr* ui = CUIMgr::GetInstance()) ui->ToggleWindow(kPortalWindow);
        return;
    }
    CSkillSlotManager& skills = g_pPlayerEntity->GetSkillSlots();
    CContentsManager* contents = CContentsManager::GetInstance();
    // Both id ranges include their ends. An id inside them goes to UseGuildSkill only while the
    // content is enabled; otherwise it takes the same path as an ordinary skill.
    const bool guild = (id >= 36865 && id <= 36939) || (id >= 41093 && id <= 41155);
    if (guild && contents && contents->IsContentEnabled(kGuildSkillContent)) skills.UseGuildSkill(uint16_t(id));
    else skills.CanUseSkill(uint16_t(id));
}

void CSkillIcon::DrawIcon(bool hover) {
    if (!m_entry) return;
    const uint32_t grey = Argb(170, 100, 100, 100);
    CPlayer* player = g_pPlayerEntity;
    CSkillSlotManager* skills = player ? &player->GetSkillSlots() : nullptr;
    // The skill being channelled is drawn grey and nothing more: the early return also skips its
    // explanation and cooldown.
    if (skills && skills->GetCurrentChannel() == m_entry) {
        Draw(Resolve(normalImage), m_x, m_y, grey);
        return;
    }
    // Idle icons are grey while casting and white otherwise. Pressed or hovered ones use the
    // pressed image, or the normal image at alpha 100 when there is none.
    if (!m_pressed && !hover)
        Draw(Resolve(normalImage), m_x, m_y, m_entry->state == kSkillCasting ? grey : kIconWhite);
    else if (!pressedImage.IsNull())
        Draw(Resolve(pressedImage), m_x, m_y, kIconWhite);
    else
        Draw(Resolve(normalImage), m_x, m_y, Argb(100, 255, 255, 255));
    if (hover && skills) skills->ShowSkillExplain(m_entry->kind, m_entry);
    CUICoolingTimeImage* cooling = CoolingWindow();
    if (!cooling) return;
    // A skill can wait on another skill's cooldown. In that case the other skill's entry is drawn,
    // and if the player has no such entry, no cooldown appears.
    const SkillSlotEntry* governing = m_entry;
    if (skills) {
        const uint16_t other = uint16_t(skills->GetCooldownSkillId(m_entry->kind));
        if (other != m_entry->kind) governing = skills->GetSkill(other);
    }
    if (governing) cooling->DrawSlotCooldown(*governing, m_x, m_y);
}

// --- CUIIcon -----------------------------------------------------------------------------------

CUIIcon::CUIIcon(CIconMgr* owner_, int x, int y, int w, int h, uint32_t k0, uint32_t k1, CUIBase* window)
    : CIconBase(owner_, x, y, w, h, k0, k1), m_window(window) {}

void CUIIcon::Use() {
    // A null window is normal for an icon made from a dropped item, action or skill; clicking it
    // does nothing.
    if (!m_window) return;
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->ToggleWindow(m_window->GetId());
}

// --- CIconMgr ----------------------------------------------------------------------------------

CIconMgr::~CIconMgr() {
    for (CIconBase* icon : *this) delete icon;
    clear();
}

// The list takes ownership, so the icon must come from new and be added once; a pointer listed
// twice would be deleted twice.
void CIconMgr::AddIcon(CIconBase* icon) {
    if (icon) push_back(icon);
}

void CIconMgr::Erase(iterator at) {
    // The pointer is copied first because the iterator is no longer valid after erase. References
    // to the icon are dropped before the delete.
    CIconBase* icon = *at;
    erase(at);
    if (m_press.icon == icon) m_press.icon = nullptr;
    // The cursor may still be carrying it from a drag.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance())
        if (mouse->GetPickedScreenIcon() == icon) mouse->Clear();
    delete icon;
    // Selection and press are dropped whichever icon is removed, so removing one icon also ends a
    // drag of another.
    m_selected = nullptr;
    m_pressed = nullptr;
}

void CIconMgr::RemoveIcon(CIconBase* icon) {
    for (auto it = begin(); it != end(); ++it)
        if (*it == icon) {
            // Erase invalidates the iterator, so the loop must be left at once.
            Erase(it);
            return;
        }
}

// Removes the first match only; other icons with the same key stay.
void CIconMgr::RemoveIconByKey(uint32_t key1) {
    for (auto it = begin(); it != end(); ++it)
        if ((*it)->GetKey1() == key1) {
            Erase(it);
            return;
        }
}

bool CIconMgr::HasIconWithKey(uint32_t key1) const {
    for (const CIconBase* icon : *this)
        if (icon->GetKey1() == key1) return true;
    return false;
}

void CIconMgr::SetBlinkByKey(uint32_t key1, bool on) {
    for (CIconBase* icon : *this)
        if (icon->GetKey1() == key1) {
            icon->blinking = on;
            return;
        }
}

void CIconMgr::InitOverlayImage(int index, int uiImageId) {
    if (index != 0 && index != 1) return;
    CUITextureMgr* images = CUITextureMgr::GetInstance();
    // Without a texture manager a null handle is stored, which DrawOverlays skips.
    m_overlay[index] = images ? images->GetImageRef(uiImageId) : ResHandle();
}

bool CIconMgr::OnLButtonDown() {
    for (CIconBase* icon : *this) {
        if (!icon->OnLButtonDown()) continue;
        m_pressed = icon;
        m_press.icon = icon;
        // Kept after the release as well, so RestorePressedIcon can still undo a finished drag.
        m_press.x = icon->GetX();
        m_press.y = icon->GetY();
        icon->moved = false;
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        // The grab offset keeps the icon from jumping to the cursor: pressed at x 110 on an icon
        // at 100 it is 10, so a cursor at 150 puts the icon at 140.
        m_dragX = x - icon->GetX();
        m_dragY = y - icon->GetY();
        if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
        return true;
    }
    return false;
}

// Always answers false, even while dragging.
bool CIconMgr::OnMouseMove() {
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    for (CIconBase* icon : *this) {
        // Docked icons are placed by Show on each frame, so they are neither dragged nor told of
        // the move.
        if (IsDocked(icon)) continue;
        if (m_pressed == icon) {
            icon->moved = true;
            icon->SetPosition(x - m_dragX, y - m_dragY);
            // Registering the icon as picked makes Show skip it; the cursor carries its picture
            // instead.
            if (CMouseHandler* mouse = CMouseHandler::GetInstance())
                if (mouse->GetPickedScreenIcon() != icon) mouse->SetPickedScreenIcon(icon);
            if (CursorManagerClass* cursor = CursorManagerClass::GetInstance())
                cursor->SetCursorTexture(icon->normalImage);
        }
        icon->OnMouseMove();
    }
    return false;
}

bool CIconMgr::OnLButtonUp() {
    // Cleared before any icon is asked, so the drag ends wherever the button is released.
    m_pressed = nullptr;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    for (CIconBase* icon : *this) {
        if (!icon->OnLButtonUp()) continue;
        if (mouse) mouse->interfaceTookClick = 1;
        // A release on an icon selects it, and a second release on the same icon deselects it and
        // clears its moved mark.
        if (icon == m_selected) {
            icon->moved = false;
            m_selected = nullptr;
        } else {
            m_selected = icon;
        }
        return true;
    }
    if (!mouse) return false;
    // No icon took the release, so this may be the end of a drag; a picked control that is not an
    // icon is left alone.
    auto* carried = dynamic_cast<CIconBase*>(mouse->GetPickedIcon());
    if (!carried) return false;
    CUIMgr* ui = CUIMgr::GetInstance();
    if (!ui || !ui->GetWindowUnderCursor()) {
        // Dropped on the open screen: a window icon of the same target stays there.
        auto* asWindow = dynamic_cast<CUIIcon*>(carried);
        // The copy is a CUIIcon whatever was carried. Only a carried CUIIcon passes on a window;
        // the copy of another kind keeps its keys and pictures but opens nothing.
        auto* icon = new CUIIcon(this, carried->GetX(), carried->GetY(), carried->GetWidth(), carried->GetHeight(),
                                 carried->GetKey0(), carried->GetKey1(), asWindow ? asWindow->GetWindow() : nullptr);
        AddIcon(icon);
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        icon->SetPosition(x, y);
        icon->normalImage = carried->normalImage;
        icon->pressedImage = carried->pressedImage;
        mouse->Clear();
        if (CursorManagerClass* cursor = CursorManagerClass::GetInstance()) cursor->SetCursorKind(1);
    } else {
        // Released over a window: the carry ends and no icon is made here.
        mouse->Clear();
    }
    return false;
}

bool CIconMgr::OnLButtonDblClk() {
    for (CIconBase* icon : *this)
        if (icon->OnLButtonDblClk()) {
            icon->Use();
            return true;
        }
    return false;
}

bool CIconMgr::OnRButtonDblClk() {
    for (CIconBase* icon : *this)
        if (icon->OnRButtonDblClk()) return true;
    return false;
}

void CIconMgr::RestorePressedIcon() {
    if (!m_press.icon) return;
    // The stored pointer is looked for in the list before use, so an icon that is no longer there
    // is not touched.
    for (CIconBase* icon : *this)
        if (icon == m_press.icon) icon->SetPosition(m_press.x, m_press.y);
    m_press.icon = nullptr;
}

void CIconMgr::Show() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    const CUIControlBase* dragged = mouse ? mouse->GetPickedScreenIcon() : nullptr;
    CUIMgr* ui = CUIMgr::GetInstance();
    const CUIBase* miniMap = ui ? ui->FindWindowById(kMiniMapWindow) : nullptr;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    for (CIconBase* icon : *this) {
        if (icon == dragged) continue;
        if (IsDocked(icon)) {
            // Docked icons hang below the mini map's right edge. With the map at 800, 0 and 200 by
            // 200, both get x 968, with y 232 for kDockedKeyA and 265 for the other. Without a map
            // they sit at x 0.
            const int below = icon->GetKey1() == kDockedKeyA ? 32 : 65;
            if (miniMap)
                icon->SetPosition(miniMap->GetX() + miniMap->GetWidth() - 32, miniMap->GetY() + miniMap->GetHeight() + below);
            else
                icon->SetPosition(0, below);
        }
        // Tested after docking, so it uses this frame's position. Right and bottom edges are
        // excluded: an icon at x 100 with width 32 covers 100 to 131.
        const bool hover = icon->GetX() <= cx && cx < icon->GetX() + icon->GetWidth() && icon->GetY() <= cy &&
                           cy < icon->GetY() + icon->GetHeight();
        icon->DrawIcon(hover);
    }
}
