#pragma once
// Window 11: the six quick-slot bars of ten slots. Each bar (window 135, known only to the manager)
// holds one shortcut icon per slot: a window, a learned skill, a basic action or an inventory item.
// The number keys use the current bar; bars are shown, hidden, dragged and turned between a
// horizontal and a vertical layout, and the whole arrangement goes into the set file.
#include "Interface/IconMgr.h"
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <vector>

class CUIMgr;
class CUIQuickSlotMgr;
class NuvorItem;

class CUIQuickSlot : public CUIBase {
public:
    static constexpr int kWindowId = 135;
    static constexpr int kSlotCount = 10;
    static constexpr size_t kLayoutControls = 19;
    static constexpr int kIconSize = 32;
    static constexpr const char* kHorizontalLayout = "\\bitmaps\\interface4\\UI\\QuickSlot_Horizontal.ui";
    static constexpr const char* kVerticalLayout = "\\bitmaps\\interface4\\UI\\QuickSlot_Vertical.ui";

    CUIQuickSlot(CUIQuickSlotMgr* manager, int x, int y, int w, int h, int index, int orientation);
    ~CUIQuickSlot() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    void Show() override;
    void Activate() override;
    void SetPosition(int x, int y) override;

    // False when the layout could not be loaded (the manager is then made unopenable).
    bool SetOrientation(int orientation);
    void UseSlot(int slot);
    // The bar owns the icon from now on; the slot's earlier icon is deleted.
    void SetSlotIcon(int slot, CIconBase* icon);
    void RemoveIcon(int slot);
    // Takes the icon out of the slot without deleting it.
    CIconBase* TakeIcon(int slot);
    CIconBase* GetSlotIcon(int slot) const { return slot >= 0 && slot < kSlotCount ? m_icons[slot] : nullptr; }
    void RemoveItemIcons(const NuvorItem* item);
    void RemoveSkillIcons(uint16_t skillKind);

    // The slot whose cell lies under the point; -1 none.
    int SlotAt(int px, int py) const;
    void CellRect(int slot, int& x, int& y, int& w, int& h) const;

    int GetIndex() const { return m_index; }
    int GetOrientation() const { return m_orientation; }
    bool IsPlaced() const { return m_placed != 0; }
    void SetPlaced(bool placed) { m_placed = placed ? 1 : 0; }

private:
    bool DropWindowIcon(int slot);
    bool DropItem(int slot);
    bool DropSkill(int slot);
    bool DropAction(int slot);
    bool DropSlotIcon(int slot);
    void PlaceIcons();
    // The item under the pointer described in the information box.
    void ShowItemExplain(CIconBase* hovered) const;

    int m_index;
    int m_orientation = -1;
    uint8_t m_placed = 0;
    CUIQuickSlotMgr* m_manager;
    CIconBase* m_icons[kSlotCount] = {};
    int m_dragX = 0, m_dragY = 0;
    bool m_dragging = false;
    int m_pressedSlot = -1;
};

class CUIQuickSlotMgr : public CUIBase, public screens::ModelListener, public screens::ItemHolder {
public:
    static constexpr int kWindowId = screens::kQuickSlotWindow;
    static constexpr int kBarCount = 6;
    // Bars closer than this to a screen edge or to another bar stick to it.
    static constexpr int kSnapDistance = 10;

    CUIQuickSlotMgr(CUIMgr* manager, int x, int y, int width, int height);
    ~CUIQuickSlotMgr() override;
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    bool OnKeyDown(int vk, int flags) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    bool HitTest() override;
    // After a change of screen size: the manager's corner of the screen, the bars following it.
    void Relayout() { SetRect(GetScreenWidth() - 40, GetScreenHeight() - 40, 40, 395); }

    CUIQuickSlot* FindBar(int index) const;
    CIconBase* GetSlotIcon(int bar, int slot) const;
    // Builds the icon of an identity and puts it into the slot; what cannot be resolved (a window,
    // item or skill that is not there, an action out of range) leaves the slot unchanged.
    void SetSlotEntry(int bar, int slot, uint32_t typeWord, int32_t id);
    void ClearSlot(int bar, int slot);
    void ShowBar(int index);
    void HideBar(int index);
    bool IsBarShown(int index) const;
    CUIQuickSlot* GetCurrentBar() const { return m_current; }
    const std::vector<CUIQuickSlot*>& ShownBars() const { return m_shown; }
    void UseSlot(int slot);
    void SelectNextBar();
    void SelectPreviousBar();
    void GetDefaultBarPosition(int index, int& x, int& y) const;
    // Moves (x, y) so the bar sticks to a screen edge or another shown bar within the snap distance.
    void SnapBarPosition(int& x, int& y, int right, int bottom, int index) const;
    void RemoveItemIcons(const NuvorItem* item);
    // The slots showing the item show the other item (of the same type) instead.
    void ReplaceItem(const NuvorItem* item, const NuvorItem* other);
    // An item leaving the bags: its icons follow another item of its type, or go.
    bool LetGo(const NuvorItem* item) override;
    void RemoveSkillIcons(uint16_t skillKind);
    void OnModelChanged(int change) override {
        if (change == screens::kSkillIconsRemoved) RemoveSkillIcons(uint16_t(screens::KeptValue(kWindowId, change)));
    }
    // Made unopenable when a bar lost its layout.
    void MarkBroken() { SetOpenable(false); }

private:
    static int WrapIndex(int index) { return index < 0 ? kBarCount - 1 : index >= kBarCount ? 0 : index; }
    void RepositionBars();

    CUIMgr* m_manager;
    std::vector<CUIQuickSlot*> m_bars;
    std::vector<CUIQuickSlot*> m_shown;
    CUIQuickSlot* m_current = nullptr;
};
