/*
 * Shows the contents of a box standing in the world and lets the player take items from it.
 * SetContents builds the items from the server's answer and remembers the box's key, which later
 * requests and the distance test in Update rely on. Clicks refer to visible rows, and VisibleItem
 * turns these into places by adding the scroll position. Taking an item just sends a request or
 * hands it to the mouse; the list changes when OnModelChanged reports the item as taken. Closing
 * tells the server first and then empties everything.
 */
#include "Interface3/MainInterface/UIMagicBox.h"
#include "Network/ItemUseMessages.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/CursorManagerClass.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/ItemUseRequests.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"

#include <algorithm>
#include <cmath>

namespace {

// Puts the value together byte by byte, so the record needs no alignment: 34 12 00 00 gives
// 0x1234.
uint32_t BoxReadLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PlayBoxItemSound(const NuvorItem* item) {
    if (const CItemScript* script = item ? item->GetScript() : nullptr) hud::PlayUiSound(script->pickupSound.c_str());
}

}  // namespace

CUIMagicBox::CUIMagicBox(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Treasure.ui");
    // The handlers repeat this test before they use controls by index.
    if (!LaidOut()) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

CUIMagicBox::~CUIMagicBox() { Clear(); }

CUIMgr* CUIMagicBox::Manager() const { return m_manager ? m_manager : CUIMgr::GetInstance(); }

// Deletes the items, which this window owns, and forgets the box, so a later Deactivate has no key
// to send.
void CUIMagicBox::Clear() {
    for (NuvorItem*& item : m_items) {
        delete item;
        item = nullptr;
    }
    m_count = 0;
    m_box = EntityKey{};
}

// The old items go first in every case. A missing or too short record therefore leaves an empty
// list, while the key of the box stays as it was.
void CUIMagicBox::SetContents(const uint8_t* record, int size) {
    for (NuvorItem*& item : m_items) {
        delete item;
        item = nullptr;
    }
    m_count = 0;
    if (!record || size < kRecordsAt) return;
    m_box = EntityKey(BoxReadLe32(record + kIdentityAt), BoxReadLe32(record + kIdentityAt + 4));
    // The count is cut to the records the answer carries and to the six places.
    const int carried = std::max(0, (size - kRecordsAt) / int(QR_ITEM::kSize));
    // With a stated count of 5 but bytes for three whole records and a part of a fourth, the
    // division gives 3 and the partial record is not read.
    const int count = std::min({int(record[kCountAt]), kAnswerRecords, carried});
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    for (int i = 0; i < count && m_count < kPlaces; ++i) {
        QR_ITEM entry;
        // An unreadable record ends the list; the items made so far are kept.
        if (!QR_ITEM::Read(record + kRecordsAt + i * int(QR_ITEM::kSize), QR_ITEM::kSize, entry)) break;
        // Empty entries and items that could not be created use up no place, since m_count moves
        // on just for a stored item. The list thus fills from place 0 without gaps.
        if (entry.type == 0) continue;
        if (NuvorItem* item = items ? items->CreateItem(entry) : nullptr) m_items[size_t(m_count++)] = item;
    }
    if (auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScroll))) {
        bar->SetRange(0, kPlaces, kVisible, 0);
        bar->SetBarRect(bar->GetX(), bar->GetY(), bar->GetWidth(), bar->GetHeight());
    }
}

// The emptied place is not closed up, so the remaining items keep the place numbers that the
// scroll position and the mouse's source slot refer to. An unknown serial changes nothing.
void CUIMagicBox::RemoveItem(uint32_t serial) {
    for (NuvorItem*& item : m_items) {
        if (!item || item->GetId().type != serial) continue;
        delete item;
        item = nullptr;
        m_count = std::max(0, m_count - 1);
        return;
    }
}

int CUIMagicBox::GetScrollPosition() const {
    auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScroll));
    // The upper limit keeps the last visible row on the last place: kPlaces - kVisible plus
    // kVisible - 1 is kPlaces - 1. Without a scroll bar the list stands at the top.
    return bar ? std::clamp(bar->GetPos(), 0, kPlaces - kVisible) : 0;
}

NuvorItem* CUIMagicBox::VisibleItem(int visible) const {
    if (visible < 0 || visible >= kVisible) return nullptr;
    return GetItem(GetScrollPosition() + visible);
}

void CUIMagicBox::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

void CUIMagicBox::Activate() { CUIBase::Activate(); }

// The close message needs m_box, so it has to go out before Clear wipes the key. It is skipped
// when the box has already left the scene.
void CUIMagicBox::Deactivate() {
    // The server keeps the box open for the player until it hears the window closed.
    if (!m_box.IsNull() && g_pSceneGraph && g_pSceneGraph->FindEntity(m_box)) SendMagicBoxClose(m_box);
    CUIBase::Deactivate();
    Clear();
}

void CUIMagicBox::Update(float seconds) {
    (void)seconds;
    if (!IsActive()) return;
    const EntityObjectClass* box = g_pSceneGraph && !m_box.IsNull() ? g_pSceneGraph->FindEntity(m_box) : nullptr;
    // A box that is gone from the scene counts as out of reach. Without a player entity, its
    // presence alone decides.
    bool away = box == nullptr;
    if (box && g_pPlayerEntity) {
        const Vector3& a = g_pPlayerEntity->position;
        const Vector3& b = box->position;
        const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
        // The distance includes the height difference: offsets of 3, 0 and 4 give 5. Exactly
        // kReach is still near enough.
        away = std::sqrt(dx * dx + dy * dy + dz * dz) > double(kReach);
    }
    if (away)
        if (CUIMgr* ui = Manager()) ui->CloseWindowLater(kWindowId);
}

void CUIMagicBox::Show() {
    if (!LaidOut()) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    // Names are blanked first, so a row that has lost its item or was scrolled onto an empty place
    // does not keep the old text.
    for (int i = 0; i < kVisible; ++i)
        if (auto* name = dynamic_cast<CUIControlTextBox*>(GetControl(kFirstName + i))) name->SetText("");
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    for (int i = 0; i < kVisible; ++i) {
        NuvorItem* item = VisibleItem(i);
        CUIControlBase* place = GetControl(kFirstPlace + i);
        if (!item || !place) continue;
        if (gfx::Texture* icon = items && batcher ? items->GetItemIconTexture(item) : nullptr)
            batcher->DrawTexture(icon, float(place->GetX()), float(place->GetY()), 2);
        if (auto* name = dynamic_cast<CUIControlTextBox*>(GetControl(kFirstName + i))) name->SetText(item->GetName());
    }
    // The controls come last, so the names set above appear in this same frame.
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

// Goes through all controls without stopping at the first hit and returns false even when one took
// the press.
bool CUIMagicBox::OnLButtonDown() {
    if (!LaidOut()) return false;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonDown()) continue;
        const int index = int(i);
        if (index == kDrag) {
            int cx = 0, cy = 0;
            CUIControlBase::CursorPos(cx, cy);
            // Keeps the cursor's distance from the window corner: a window at 100 grabbed at 130
            // stores 30, which OnMouseMove subtracts again.
            m_dragX = cx - m_x;
            m_dragY = cy - m_y;
        } else if (index >= kFirstPlace && index < kFirstPlace + kVisible) {
            NuvorItem* item = VisibleItem(index - kFirstPlace);
            CMouseHandler* mouse = CMouseHandler::GetInstance();
            if (item && mouse) {
                PlayBoxItemSound(item);
                // The mouse gets a pointer to the item, but the item stays in m_items and is still
                // deleted by this window.
                mouse->SetPickedObject(item, CMouseHandler::kMagicBoxItem);
                // The slot is the place in the box, not the visible row, so later scrolling does
                // not change its meaning.
                mouse->SetSourceSlot(GetScrollPosition() + index - kFirstPlace);
                mouse->SetSourceNpcId({m_box.type, m_box.id});
                NuvorItemManager* items = NuvorItemManager::GetInstance();
                CursorManagerClass* cursor = CursorManagerClass::GetInstance();
                if (items && cursor)
                    if (const ResHandle icon = items->GetItemIconRef(item); !icon.IsNull()) cursor->SetCursorTexture(icon);
            }
        }
    }
    return false;
}

bool CUIMagicBox::OnMouseMove() {
    if (!LaidOut()) return false;
    auto* handle = dynamic_cast<CUIControlButton*>(GetControl(kDrag));
    if (handle && handle->IsPressed()) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        x -= m_dragX;
        y -= m_dragY;
        // Snapping adjusts x and y, so it has to come before the rectangle is set.
        SnapToScreenEdges(x, y, m_width, m_height);
        SetRect(x, y, m_width, m_height);
        UpdateChildPositions();
    }
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

bool CUIMagicBox::OnLButtonDblClk() {
    if (!LaidOut()) return false;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    for (size_t i = 0; i < m_controls.size(); ++i) {
        CUIControlBase* control = m_controls[i];
        // A visible control under the cursor counts as double-clicked even if it does not take the
        // event itself. The first match ends the search, whether or not it is an item place.
        if (!control->OnLButtonDblClk() && !(control->IsVisible() && control->HitTest(cx, cy))) continue;
        const int index = int(i);
        if (index >= kFirstPlace && index < kFirstPlace + kVisible)
            if (NuvorItem* item = VisibleItem(index - kFirstPlace)) {
                // An item without a script gets an error message and no request is sent.
                if (!item->GetScript()) {
                    NuvorItemManager::ShowError(3);
                } else {
                    PlayBoxItemSound(item);
                    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
                    // Sends the box id with the item's serial; the item stays listed until the
                    // taken message reaches RemoveItem.
                    if (slots) slots->RequestOpenMagicBox(m_box.id, item->GetId().type);
                }
            }
        return true;
    }
    return false;
}

bool CUIMagicBox::OnLButtonUp() {
    if (!LaidOut()) return false;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        hud::PlayUiSound("click.wav");
        const int index = int(i);
        if (index == kClose) {
            if (CUIMgr* ui = Manager()) ui->CloseWindow(kWindowId);
        } else if (index == kTakeAll && !m_box.IsNull()) {
            SendMagicBoxTakeAll(m_box.id);
        }
        return true;
    }
    return false;
}

// Moves the list one call per wheel step, up for 1 and down for -1. It returns false even after
// scrolling.
bool CUIMagicBox::OnMouseWheel(int delta) {
    if (!LaidOut() || (delta != 1 && delta != -1)) return false;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    // Over the drag handle or the take-all button the wheel does not scroll.
    for (int index : {int(kDrag), int(kTakeAll)})
        if (GetControl(index)->HitTest(cx, cy)) return false;
    if (auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScroll))) {
        if (delta == 1)
            bar->ScrollUp();
        else
            bar->ScrollDown();
    }
    return false;
}

void CUIMagicBox::OnModelChanged(int change) {
    if (change == screens::kMagicBoxItemTaken) {
        // The kept value is the serial of the item that was taken.
        RemoveItem(uint32_t(screens::KeptValue(kWindowId, change)));
        return;
    }
    if (change != itemuse::kMagicBoxContents) return;
    const std::span<const uint8_t> kept = screens::KeptAnswer(kWindowId, change);
    // SetContents turns the kept bytes into items during the call, so the span is not held
    // afterwards.
    SetContents(kept.data(), int(kept.size()));
}
