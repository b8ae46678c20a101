#pragma once
// Window 1, laid out by "iteminventory_mgr_extend.ui" (a frame without controls): the player's item
// inventory. It owns the ten bodies, shows the one that fits the slot count of the shown inventory
// and turns whatever the cursor releases over it into an item request of the player's item slot
// manager. It has no result entry: the slot manager applies every item answer and the window draws
// the inventories from it every frame.
#include "utility/ScreenPort.h"
#include "Interface/UIBase.h"
#include "Interface3/Inventory/UIItemOpen.h"
#include "utility/ScreenIds.h"
#include "Network/ItemMessages.h"

#include <memory>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CIconBase;
class CInven;
class CMoneyExplain;
class CUIControlBase;
class CUIItemCountInput;
class CUIMgr;
class CUIMsgBox;
class CUINewGuildSendMoney;
class NuvorItem;
class NuvorItemSlotManager;

class CItemInventory : public CUIBase,
                       public screens::ModelListener,
                       public screens::WindowQuestions,
                       public screens::ItemHolder {
public:
    static constexpr int kWindowId = screens::kItemInventoryWindow;
    static constexpr int kBodyCount = 10;
    static constexpr int kNone = 255;
    // Message boxes during which the window takes no press or release.
    static constexpr int kBlockingBoxKinds[4] = {61, 62, 56, 65};
    static constexpr int64_t kMaxMoneyDrop = 2000000000;

    CItemInventory(CUIMgr* manager, int x, int y, int width, int height);
    ~CItemInventory() override;
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    bool HitTest() override;
    void OnKillFocus() override { SetHoverItem(kNone, kNone); }

    // Shows an open inventory: the slot manager's current inventory and the body of its slot count
    // (another count keeps the body). The cursor drops what it carries. Always -1.
    int SelectInventory(int inventory);
    // The bag the item model asks to be shown (NuvorItemSlotManager::wantedBagInven).
    void OnModelChanged(int change) override;
    // The counted item use the model kept: an answer with a result page opens the result panel (the
    // box's item opening window) with the inventory, and the panel holds the use until it closes.
    void TakeCountedUse(const ItemBoard::CountedUse& use);
    // Whether the result panel of a counted use shows (the model refuses another use meanwhile).
    bool ShowsUseResult() const;
    int AnswerModel(int question) const override {
        return question == screens::kAskUseResultShowing && ShowsUseResult();
    }
    // A deleted item is no longer the result panel's box.
    bool LetGo(const NuvorItem* item) override;
    CInven* GetCurrentBody() const { return m_current; }
    CInven* GetBody(int index) const { return index >= 0 && index < kBodyCount ? m_bodies[size_t(index)] : nullptr; }

    // Pick state of the window's own cell pick-ups and stack splits.
    void ClearPickState();
    void SetPickSource(NuvorItem* item, int inventory, int slot);
    void SetPickTarget(NuvorItem* item, int inventory, int slot);
    void SetDropCell(int inventory, int slot);
    void SetHoverItem(int inventory, int slot) {
        m_hoverInventory = inventory;
        m_hoverSlot = slot;
    }
    NuvorItem* GetPickItem() const { return m_pickItem; }
    int GetPickInventory() const { return m_pickInventory; }
    int GetPickSlot() const { return m_pickSlot; }
    NuvorItem* GetTargetItem() const { return m_targetItem; }
    int GetTargetInventory() const { return m_targetInventory; }
    int GetTargetSlot() const { return m_targetSlot; }
    int GetDropCellInventory() const { return m_dropInventory; }
    int GetDropCellSlot() const { return m_dropSlot; }
    int GetHoverInventory() const { return m_hoverInventory; }
    int GetHoverSlot() const { return m_hoverSlot; }

    // Drops of what the cursor carries (true when taken).
    bool DropOnCell(int inventory, int slot);
    bool DropRewardOnCell();
    // After the body's answer: an item carried from another container (a bank, a stall, the
    // consignment storage, a magic box, the guild warehouse, the event, mall, exchange or dungeon
    // inventories, a placed object) is asked into the bags, row by row in order. True when a row
    // ends the release as taken.
    bool TakeCarriedFromContainer();
    bool DropOnTab(int bagInventory, int equipSlot);
    // Expiry tests of timed items; a refusal shows its text.
    bool IsItemExpired(const NuvorItem* item);
    bool IsEquippedBagUsable(int equipSlot);

    // Requests for the carried item through the slot manager.
    void RequestMoveCarried(int inventory, int slot);
    void RequestSwapCarried(int slot);
    void RequestEquipCarried(int equipSlot);
    void RequestUnequip(int equipSlot, int inventory, int slot);
    void RequestSplit(int count);
    void RequestMerge(int count);

    // The count input: splitting a stack (item mode) or dropping money (money mode).
    void OpenCountInput();
    CUIItemCountInput* GetCountInput() const { return m_countInput; }
    bool IsMoneyMode() const { return m_moneyMode; }
    void ShowCountError(int code);
    void DropMoney(int64_t amount);
    void DropItemOnGround(NuvorItem* item, int inventory, int slot, int count);
    // A bag item released over the world: a box asks first (kind 65), and the item waits on its
    // answer (OK drops the whole stack, Cancel keeps it).
    void AskDropOnGround(NuvorItem* item);
    bool StartMoneyDrop();

    // Windows open that keep items off the ground (text 61501 says so).
    bool GroundDropRefused();
    // Confirmation of destroying an item released over the trash can.
    void AskDestroyItem(NuvorItem* item);
    // Confirmation of deleting a window shortcut icon released over the trash can.
    void AskDeleteIcon(CIconBase* icon);
    // The name of a shortcut icon's window in that confirmation; empty for windows without one.
    static std::string ShortcutWindowName(int windowId);
    // The destroy confirmation's line: the item's name made into the line's format (each "%" kept
    // through the two formatting passes), then the question.
    static std::string DestroyConfirmText(const std::string& name, const std::string& question);
    void CancelConfirm();
    CUIMsgBox* GetConfirmBox() const { return m_confirmBox; }
    // The player's money in words at the cursor while the cursor is over this window.
    void ShowMoneyTip();
    // The guild money transfer window, opened with its lower right corner at (x, y).
    bool OpenSendMoneyWindow(int x, int y);
    // The answer of the transfer: an error code and the player's new money.
    void SendMoneyResult(int error, int64_t money);
    CUINewGuildSendMoney* GetSendMoneyWindow() const { return m_sendMoney; }

    // One item of the player's inventories at its 32 x 32 cell.
    void DrawItemCell(NuvorItem* item, int x, int y);
    void DrawKindCooldown(NuvorItem* item, int x, int y);
    void DrawSharedCooldown(NuvorItem* item, int x, int y);
    void DrawGroupCooldown(NuvorItem* item, int x, int y);
    // Kind 209: the sweep of the countdown record, then its remaining uses.
    void DrawCountdown(NuvorItem* item, int x, int y);
    void DrawCountdownCooldown(NuvorItem* item, int x, int y);
    void DrawCountdownUses(NuvorItem* item, int x, int y);
    void DrawItemUseCooldown(NuvorItem* item, int x, int y);
    void DrawServerKindCooldown(NuvorItem* item, int x, int y);
    static void DrawKind162Mark(NuvorItem* item, int x, int y);
    void DrawStackCount(NuvorItem* item, int x, int y);
    // A count written where the stack count goes.
    static void DrawCellCount(int count, int x, int y);
    // The sweep (length, elapsed) in milliseconds of a long cooldown shown on the overlay's longest
    // sweep at the same proportion; false when nothing is to be drawn.
    static bool ScaleLongSweep(double lengthSeconds, double elapsedSeconds, float& length, float& elapsed);

    // The player's item slot manager; null without a player.
    static NuvorItemSlotManager* Slots();

private:
    bool BlockingBoxOpen() const;
    // The answer of the private children that come before the body; -1 when none answered.
    int ChildPrecedence(bool withCountInput, bool (CUIBase::*handler)());
    bool SendMoneyWindowActive() const;
    // Shift and the force-attack key on a carried inventory item while the NPC shop is open: sell it.
    void SellCarriedToShop();
    // Shift on a carried item that is not the window's own pick: its name as a link in the main chat
    // line; false when the line has no room for it.
    bool LinkCarriedIntoChat();

public:
    // The item's name as a link at the end of the main chat line; false when the line has no room
    // for it (160 characters, three links). True, doing nothing, without a main chat input.
    static bool LinkItemIntoChat(CUIMgr* manager, const NuvorItem& item);

private:
    void HandleCountInput(bool& frameGoesOn);
    void HandleConfirmResult();
    void ReleaseBusyMarks();

    CUIMgr* m_manager;
    CInven* m_current = nullptr;
    std::array<CInven*, kBodyCount> m_bodies{};
    int m_hoverInventory = kNone, m_hoverSlot = kNone;
    CUIItemCountInput* m_countInput = nullptr;
    bool m_moneyMode = false;
    NuvorItem* m_pickItem = nullptr;
    int m_pickInventory = -1, m_pickSlot = -1;
    uint32_t m_pickItemId = 0;
    NuvorItem* m_targetItem = nullptr;
    int m_targetInventory = -1, m_targetSlot = -1;
    uint32_t m_targetItemId = 0;
    int m_dropInventory = -1, m_dropSlot = -1;
    CUIMsgBox* m_confirmBox = nullptr;
    uint32_t m_destroyItemId = 0;
    CIconBase* m_iconToDelete = nullptr;
    CMoneyExplain* m_moneyExplain = nullptr;
    CUINewGuildSendMoney* m_sendMoney = nullptr;

public:
    // The ground-drop box's OK: the carried item goes out of the bags (0x1502) unless a trade,
    // consignment, bank or mail window is open; the drop target is reset.
    void MoveItemTo(NuvorItem* item, int container, int slot, int count);
    // The item opening window of an opened box with count entries (1-16): created, set up beside
    // this window and activated; it lives until it raises its done flag. Null when refused.
    CUIItemOpen* OpenItemOpenWindow(int count);
    CUIItemOpen* GetItemOpenWindow() const { return m_itemOpen.get(); }

private:
    // Deletes the item opening window once it asked to be closed.
    void RetireItemOpenWindow();
    std::unique_ptr<CUIItemOpen> m_itemOpen;
    bool m_itemOpenDone = false;
};
