#pragma once
// Window 51, laid out by "Pet_Revive_2.ui": a dead pet's item is placed and revived, for money when
// an NPC's talk menu opened the window (its key in npcKey), with a revival item when that item's
// use opened it (item mode). Controls: 0 title, 1 revive, 2 and 4 close, 3 pet slot.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIControlTextBox;
class CUIMgr;
class NuvorItem;

class CNpcPetRevivalTrade : public CUIBase, public NpcServiceWindow, public screens::ItemTaker {
public:
    static constexpr int kWindowId = screens::kPetRevivalWindow;
    static constexpr size_t kControls = 5;
    enum Control { kTitle = 0, kRevive = 1, kClose = 2, kPetSlot = 3, kClose2 = 4 };
    // Reserved-key group and sub-keys of the prices for pet levels 1, 2 and 3.
    static constexpr int kPriceGroup = 12, kPriceSubkey1 = 18;
    // "{0} pays: no money is taken." in place of the prices in item mode.
    static constexpr int kItemPaysText = 5105;

    explicit CNpcPetRevivalTrade(CUIMgr* manager);
    ~CNpcPetRevivalTrade() override;
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override { return PressAndStartDrag(dragX, dragY); }
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override { return false; }
    bool OnRButtonUp() override { return false; }
    void Show() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }
    void OnResolutionChanged() override { RescaleAndMove(); }
    void ResetPosition() override { ResetToLayout(); }

    // Item mode: the revival item's use hands the item over (marked in use); ownsPending: the use
    // set the slot manager's pending-request flag, which the close buttons then clear.
    void EnterItemMode(NuvorItem* item, bool ownsPending);
    // A revival item used from the bags: the window revives with it, the request its own.
    bool TakeItem(int, NuvorItem* item) override {
        EnterItemMode(item, true);
        return true;
    }
    // The price of a pet level (1..3) from the reserved data; 0 for any other level, -1 when absent.
    static int PriceOfLevel(int level);
    // The money check of the money mode: the pet's level is option 41 + 1.
    static int64_t PriceOfPet(const NuvorItem& pet);
    // A drop of the carried item on the window; the seven checks in their order.
    bool TakeDrop();

    int dragX = 0, dragY = 0;
    NuvorItem* petItem = nullptr;
    bool hover = false;
    NuvorItem* revivalItem = nullptr;
    bool itemMode = false;
    bool ownsPending = false;

private:
    void SetPriceTexts();
    void SetItemPaysText();
    CUIControlTextBox* PriceBox(int level);
    void Revive();
    void CloseByButton();

    CUIMgr* m_manager;
};
