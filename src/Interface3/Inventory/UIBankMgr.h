#pragma once
// Window 316, the bank with content switch 139: it owns the client copy of the bank and three page
// windows (18, 36 and 54 cells; ids 317-319, never registered with the window manager). Page 300
// shows slots 0-53 on the 54-cell page; page 301 shows slots 54 up to the slot count on the page of
// its size (72: 18 cells, 90: 36, 108: 54).
#include "Interface/UIBase.h"
#include "Interface3/Inventory/BankWindowCore.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <memory>

class CUIMgr;
class CUIBankMgr;
class CIconMgr;

// One page of the bank: N cells. Controls: 0 title bar, 1 close, 2..N+1 cells, N+2 no action, N+3
// the bank money, N+4 withdraw money, N+5 and N+6 the tabs of pages 300 and 301, N+7..N+9 the tab
// labels for 54, 36 and 18 cells.
class CUIBankPage : public CUIBase {
public:
    CUIBankPage(CUIBankMgr* owner, int windowId, int cells, const char* layout, const char* layout194);
    int Cells() const { return m_cells; }
    bool LaidOut() const { return GetControlCount() == size_t(m_cells + 10); }
    // The bank slot a cell control stands for on the current bank page.
    int SlotOfCell(int control) const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void SetPosition(int x, int y) override { SnapMoveAndPlace(x, y); }

    int hoveredSlot = -1;

private:
    bool DropOnCell(int slot);
    bool DropOnTab(int page);

    CUIBankMgr* m_owner;
    int m_cells;
};

class CUIBank_18Slot : public CUIBankPage {
public:
    static constexpr int kWindowId = 317;
    explicit CUIBank_18Slot(CUIBankMgr* owner) : CUIBankPage(owner, kWindowId, 18, "07_Bank_18.ui", "08_Bank_18.ui") {}
};
class CUIBank_36Slot : public CUIBankPage {
public:
    static constexpr int kWindowId = 318;
    explicit CUIBank_36Slot(CUIBankMgr* owner) : CUIBankPage(owner, kWindowId, 36, "07_Bank_36.ui", "08_Bank_36.ui") {}
};
class CUIBank_54Slot : public CUIBankPage {
public:
    static constexpr int kWindowId = 319;
    explicit CUIBank_54Slot(CUIBankMgr* owner) : CUIBankPage(owner, kWindowId, 54, "07_Bank_54.ui", "08_Bank_54.ui") {}
};

class CUIBankMgr : public CUIBase, public BankWindowCore, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kBankManagerWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kFirstPage = 300, kSecondPage = 301;

    explicit CUIBankMgr(CUIMgr* manager);
    ~CUIBankMgr() override;
    CUIMgr* GetManager() const { return m_manager; }
    CUIBase* BankWindow() override { return this; }

    // The answers (slot arguments outside 0-107 are ignored).
    void SetBankItem(NuvorItem* item, int slot, int info);
    void AddItemToBank(uint32_t itemId, int slot);
    void MoveItem(int from, int to) { bankItems.MoveItem(from, to); }
    void SwapItems(int a, int b) { bankItems.SwapItems(a, b); }
    void SetStackCounts(int from, int fromCount, int to, int toCount) {
        bankItems.SetStackCounts(from, fromCount, to, toCount);
    }
    void SplitStack(uint32_t newItemId, int from, int fromCount, int to, int toCount) {
        bankItems.SplitStack(newItemId, from, fromCount, to, toCount);
    }
    int RemoveItem(const NuvorItem* item) { return bankItems.RemoveItem(item); }
    NuvorItem* GetItem(int slot) const {
        return slot < bankItems.GetSlotCount() ? bankItems.GetItem(slot) : nullptr;
    }
    void ClearItems() { bankItems.Clear(); }
    void SetSlotCount(int count) { bankItems.SetSlotCount(count); }
    void SelectPage();
    void ResetPendingMove() { splitSource = splitDest = pendingContainer = pendingPage = -1; }
    bool IsBankerInRange() const { return IsEntityInRange(npcKey); }
    bool CheckDeposit(const NuvorItem* item) const { return RefuseDeposit(item, false); }
    void DragTo();
    void DrawItemMark(NuvorItem* item, int x, int y);
    static void ShowBankError(int code) { PostBankError(code, BankErrorTable::kBankManager); }
    static void ShowBankErrorMessage(int code) { PostBankError(code, BankErrorTable::kBankMessage); }

    CUIBankPage* CurrentPage() const { return m_current; }
    CUIBankPage* Page(int cells) const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool HitTest() override;

    int currentBankPage = kFirstPage;
    // The second limit the extended and remote lists store beside the size.
    int bankLimit = 0;
    int pendingContainer = -1, pendingPage = -1;
    int dragX = 0, dragY = 0;
    NuvorItem* remoteBankItem = nullptr;

private:
    CUIMgr* m_manager;
    std::unique_ptr<CUIBankPage> m_pages[3];  // 18, 36, 54 cells
    CUIBankPage* m_current = nullptr;
};
