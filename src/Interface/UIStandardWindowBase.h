#pragma once
// The base of the windows in which the player puts items into cells and then applies an operation
// to them. The window drags by its first control and pairs its request with the server's answer
// through the apply state; an accepted answer plays the progress window (239) before the result
// is applied. The cells borrow their items: the window never owns one.
#include "Interface/UIBase.h"
#include "utility/ScreenPort.h"

#include <map>
#include <string>

class CUIMgr;
class CUIControlBase;
class CUIControlButton;
class NuvorItem;

class CUIStandardWindowBase : public CUIBase, public screens::ItemTaker {
public:
    enum ApplyState : int { kIdle = 0, kRequested = 1, kAbandoned = 2, kApplying = 3 };
    static constexpr int kProgressWindowId = 239;
    // Game texts of refused drops.
    static constexpr int kTextEquipped = 3964;
    static constexpr int kTextInUse = 3965;
    static constexpr int kTextToolMode = 1990001;

    struct Slot {
        CUIControlButton* control = nullptr;
        NuvorItem* item = nullptr;
        bool marksInUse = false;
        bool acceptsDrops = false;
    };

    // Loads layoutName from the interface folder, applies its anchor and places the window.
    CUIStandardWindowBase(CUIMgr* manager, int windowId, const std::string& layoutName);
    ~CUIStandardWindowBase() override;

    virtual void SetSlotItem(int slotIndex, NuvorItem* item);
    // An item used from the bags goes into the first slot.
    bool TakeItem(int, NuvorItem* item) override {
        SetSlotItem(0, item);
        return true;
    }
    virtual void CloseSelf();
    // -1 refuse silently, a game text id to refuse with that text, 0 accept.
    virtual int CheckItem(int slotIndex, NuvorItem* item);
    virtual void _ApplyResult(bool applied);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    void OnResolutionChanged() override;
    void ResetPosition() override;

    // A new empty cell; nothing when the index exists.
    void AddSlot(int slotIndex, CUIControlBase* control, bool marksInUse, bool acceptsDrops);
    NuvorItem* GetSlotItem(int slotIndex) const;
    void ReleaseSlotItems();
    // Every window's cells that borrow the item forget it (it is being deleted: only the pointer is
    // compared).
    static void ForgetItemInCells(const NuvorItem* item);
    void BeginDrag();
    void SetControlShown(int controlIndex, bool shown);
    void PlaceCentredHigh();
    // The answer to the derived window's request.
    void OnApplyAnswer(bool accepted, bool success);
    void ShowOperationResult(bool success, NuvorItem* item, int textId);

    int GetApplyState() const { return m_applyState; }
    void SetApplyState(int state) { m_applyState = state; }
    void SetSkipProgress(bool skip) { m_skipProgress = skip; }
    CUIMgr* GetManager() const { return m_manager; }
    const std::map<int, Slot>& Slots() const { return m_slots; }

protected:
    CUIBase* FindManagedWindow(int id) const;

    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    bool m_skipProgress = false;
    int m_applyState = kIdle;
    std::map<int, Slot> m_slots;
};

// The result window of an item operation: the item it produced in cell 0 and its name in text box 3.
class CUIItemOperationResult : public CUIStandardWindowBase, public screens::ItemHolder {
public:
    CUIItemOperationResult(CUIMgr* manager, int windowId, const std::string& layoutName);
    bool OnLButtonUp() override;
    void SetResultItem(NuvorItem* item);
    bool IsShowingItem(const NuvorItem* item) const;
    // The item shown leaves the bags: the window shows nothing.
    bool LetGo(const NuvorItem* item) override {
        if (!IsShowingItem(item)) return false;
        SetResultItem(nullptr);
        return true;
    }
};
