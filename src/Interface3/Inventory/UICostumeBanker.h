#pragma once
// Window 547, laid out by "08_costumeinven.ui" (62 controls): 0 title bar, 1 close, 2-55 the cells,
// 56 and 57 the tabs of the two pages, 58 the mark of a running second page, 59 the mark of an
// expired one, 60 the second page's expiry, 61 the cover over an expired page. Cell c shows bank slot
// c - 2 on page 0 and c + 52 on page 1.
#include "Interface/UIBase.h"
#include "item/BankItemTable.h"
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Network/BankMessages.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CUIItemCountInput;
class CUIMgr;
class NuvorItem;

class CUICostumeBanker : public CUIBase,
                         public NpcServiceWindow,
                         public screens::ModelListener,
                         public screens::ItemTaker,
                         public screens::BankWindowState {
public:
    static constexpr int kWindowId = screens::kCostumeBankerWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kControlCount = 62;
    static constexpr int kFirstCell = 2, kCells = 54, kPageTab0 = 56, kPageTab1 = 57, kValidMark = 58,
                         kExpiredMark = 59, kExpiryText = 60, kExpiredCover = 61;
    static constexpr int kPageSlots = 54, kFullSlots = 108;

    explicit CUICostumeBanker(CUIMgr* manager);
    ~CUICostumeBanker() override;
    CUIMgr* GetManager() const { return m_manager; }

    // The list answer: the bank's size and its items (taken over by the table).
    void SetBankItem(NuvorItem* item, int slot, int info);
    // The deposit's answer: the item leaves the bags for the bank slot.
    void AddItemToBank(uint32_t itemId, int slot);
    // The timed-service list's rent of the second page: 0 none, 1 until expiryTime, 2 expired.
    void SetSecondPageState(bool hasSecondPage, uint32_t expiryTime, bool expired);
    void SetSlotCountAndSecondPage(bool hasSecondPage, uint32_t expiryTime, int slotCount, bool expired);
    // The extension items used from the bags (kinds 226 and 227); true when the request went out.
    bool UseSlotExpansionItem(NuvorItem* item);
    bool UseSecondPageItem(NuvorItem* item);
    bool TakeItem(int purpose, NuvorItem* item) override {
        return purpose == screens::kCostumeBankSecondPage ? UseSecondPageItem(item) : UseSlotExpansionItem(item);
    }
    // True = refused: only costume kinds go into this bank (text 14017 for the others).
    static bool CheckDeposit(const NuvorItem* item);
    // The first empty slot of a page; -1 full (14007), -2 no second page, -3 expired (14010).
    int FindFreeSlot(int page);
    // A release over cell index (0-53) or tab 56/57; true when handled.
    bool DropOnSlot(int index);
    // The split of the pending source slot's stack (Shift held at the drop), and its end.
    void OpenSplitInput();
    void CloseCountInput();
    const CUIItemCountInput* GetCountInput() const { return countInput.get(); }

    // The expired second page viewed: nothing is taken out of it.
    bool IsLockedView() const { return currentPage == 1 && secondPageState == 2; }
    BankItemTable& BankItems() override { return bankItems; }
    bool LockedView() const override { return IsLockedView(); }
    int GetSlotCount() const { return bankItems.GetSlotCount(); }
    // The bank slot a cell shows on the current page.
    int CellSlot(int cell) const { return cell + currentPage * kPageSlots; }
    bool LaidOut() const { return GetControlCount() == size_t(kControlCount); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override { return false; }
    bool OnRButtonUp() override { return false; }
    void Update(float seconds) override;
    void Show() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override { SetPosition(x, y); }
    void SetPosition(int x, int y) override { SnapMoveAndPlace(x, y); }
    bool HitTest() override;
    void OnResolutionChanged() override { RescaleAndMove(); }

private:
    // The split input answered with `count`: a merge into a stack of the same type or a split into an
    // empty slot. False while another item request is unanswered (the input stays for the next frame).
    bool SendSplitFromInput(int64_t count);

public:
    void ResetPosition() override { ResetToLayout(); }

    BankItemTable bankItems;
    bool requestPending = false;  // list active: asked for, or showing a received list
    int hoveredSlot = -1;
    int pendingSource = -1, pendingTarget = -1;
    int secondPageState = 0;  // 0 none, 1 until a date, 2 expired
    std::unique_ptr<CUIItemCountInput> countInput;  // the split's, while open
    int currentPage = 0;
    std::string expiryText;    // what text box 60 shows

    // What the 0x1D34 and 0x146F answers keep of the costume time entries: key, value, expired.
    struct CostumeTime {
        int32_t value = 0;
        bool expired = false;
    };
    std::map<uint32_t, CostumeTime> costumeTimes;
    // A costume timer answer kept on the bank board.
    void TakeCostumeTime(int change, const bankmsg::Board::CostumeTime& time);
    uint32_t shownTimeEntry = 0;
    int32_t shownTimeValue = 0;

private:
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
};
