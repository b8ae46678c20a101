#pragma once
// Window 32, laid out by "Bank.ui": the older bank, used while content switch 139 is off. Controls:
// 0 title bar, 1 close, 2-55 the cells of bank slots 0-53, 56 no action, 57 the bank money, 58
// withdraw money. Slots 54-107 may hold items from the server but are never drawn or picked up.
#include "Interface/UIBase.h"
#include "Interface3/Inventory/BankWindowCore.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <memory>

class CUIMgr;
class CMoneyExplain;

class CUINpcBanker : public CUIBase, public BankWindowCore, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kNpcBankerWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kControlCount = 59;
    static constexpr int kFirstCell = 2, kCells = 54, kMoneyText = 57, kWithdrawButton = 58;

    explicit CUINpcBanker(CUIMgr* manager);
    ~CUINpcBanker() override;
    CUIMgr* GetManager() const { return m_manager; }
    CUIBase* BankWindow() override { return this; }

    NuvorItem* GetSlotItem(int slot) const { return bankItems.GetItem(slot); }
    bool IsNpcInRange() const { return IsEntityInRange(npcKey); }
    bool CheckDepositItem(const NuvorItem* item) const { return RefuseDeposit(item, true); }
    // A release over bank slot n: 0 refused, 1 taken, 255 a request went out (or was tried).
    int DropOnSlot(int slot);
    void DrawItemOverlay(NuvorItem* item, int x, int y);

    // The answers.
    void SetSlotCount(int count) { bankItems.SetSlotCount(count); }
    void AddSlots() { bankItems.SetSlotCount(bankItems.GetSlotCount() + 6); }
    // Takes the item (owned from now on); an item not stored is deleted.
    void PutItem(NuvorItem* item, int slot, int errInfo) { bankItems.SetBankItem(item, slot, errInfo); }
    void AddItemToBank(uint32_t itemId, int slot);
    void SwapItems(int a, int b) { bankItems.SwapItems(a, b); }
    void ApplyMergeResult(int src, int srcCount, int dst, int dstCount) {
        bankItems.SetStackCounts(src, srcCount, dst, dstCount);
    }
    void ApplySplitResult(uint32_t newItemId, int src, int srcCount, int dst, int dstCount) {
        bankItems.SplitStack(newItemId, src, srcCount, dst, dstCount);
    }
    static void ShowBankError(unsigned code) { PostBankError(int(code), BankErrorTable::kNpcBanker); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override { return false; }
    bool OnRButtonUp() override { return false; }
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override { SetPosition(x, y); }
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }
    bool HitTest() override;
    void OnResolutionChanged() override { RescaleAndMove(); }
    void ResetPosition() override { ResetToLayout(); }

    int hoverMoney = 0;

private:
    bool LaidOut() const { return GetControlCount() == size_t(kControlCount); }

    CUIMgr* m_manager;
    std::unique_ptr<CMoneyExplain> m_moneyExplain;
    int m_dragX = 0, m_dragY = 0;
};
