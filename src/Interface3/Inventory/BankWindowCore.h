#pragma once
// What the two bank windows share: the bank manager (316, with its pages) and the older NPC banker
// (32) keep the same item table, money, banker key, count inputs and request flags, and send the
// same four requests for the moves inside the bank.
#include "item/BankItemTable.h"
#include "Interface3/Inventory/BankWindowMoney.h"
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Network/BankMessages.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <memory>

class CUIBase;
class CUIItemCountInput;
class NuvorItem;
class NuvorItemSlotManager;

class BankWindowCore : public NpcServiceWindow, public BankWindowMoney, public screens::BankWindowState {
public:
    static constexpr float kBankerRange = 1000.0f;

    BankWindowCore();
    ~BankWindowCore() override;

    // The window that draws and owns the inputs.
    virtual CUIBase* BankWindow() = 0;

    // The banker (the key) exists and stands within 1000 units of the player.
    static bool IsEntityInRange(const EntityKey& key);
    // The deposit refusals both windows share (true = refused): kinds 43, 44, 45 and 110, item
    // classes 5, 9, 10, 12, 14 and 20 (text 2124), the held item's trade lock; the banker also refuses
    // a trade restriction.
    static bool RefuseDeposit(const NuvorItem* item, bool withTradeRestriction);

    // The bank requests; 0 when the network core took them. A count above 255 is refused here: the
    // wire has one byte for it.
    int SendMove(uint32_t itemId, int from, int to) const;
    int SendSplit(uint32_t itemId, int from, int to, int64_t count) const;
    int SendMerge(uint32_t itemId, int from, int to, int64_t count) const;
    int SendSwap(int from, int to) const;

    void OpenMoneyInput(int mode);
    // The withdraw button: the withdrawal's count input, or with nothing in the bank a line that says
    // so and how money goes in (the input would only end in text 2120 whatever was typed).
    static constexpr int kEmptyBankText = 2121;
    void OpenWithdrawInput();
    // The split of the pending source slot's stack.
    void OpenSplitInput();
    void CloseSplitInput();
    void CloseInputs();
    // The money input's OK: the amount goes to the bank as a deposit (mode 1) or a withdrawal.
    void SendMoneyFromInput();
    // A split input answered OK with `count`: a merge into a stack of the source's type or a split
    // into an empty target, when the request flags allow one. False while a request is unanswered
    // (the input stays open and is asked again next frame).
    bool SendSplitFromInput(int64_t count);
    // A press or a release goes to the open input first. kBlocked: an input stands open and the window's
    // own controls get nothing. A release with the money tool on the cursor opens the deposit input.
    enum class InputClick { kTaken, kBlocked, kFree };
    InputClick PressInputs();
    InputClick ReleaseInputs();
    // The money input's and the split input's per-frame step; false when the window's own step must
    // wait for the split input this frame.
    bool UpdateInputs(float seconds);

    // The answers the model kept for the bank window of the service (the bank lists, the money).
    void TakeBankAnswer(int change);

    // What the item slots read and tell of the bank.
    BankItemTable& BankItems() override { return bankItems; }
    bool BankShown() const override;
    int64_t BankMoney() const override { return bankMoney[0]; }
    void EndDeposit() override { itemRequestPending = false; }
    bool OpenRemote(NuvorItem* item) override;

    // The bank item requests in flight: the slot manager's flag, and the manager's own.
    bool RequestBusy() const;
    void MarkRequestSent();

    // The drop of a carried bank item (kind 11) on bank slot `target`: the split input with Shift, else
    // the move, merge or swap request.
    enum class BankDrop { kIgnored, kTaken, kRefused };
    BankDrop DropBankItem(int target, bool shiftHeld);
    // Shift on the game keyboard.
    static bool ShiftHeld();

    BankItemTable bankItems;
    bool requestPending = false;      // the bank's contents were asked for
    bool itemRequestPending = false;  // a move inside the bank (or a deposit) awaits its answer
    bool remote = false;              // opened by a remote bank item: no distance rule
    int moneyMode = 0;
    int splitSource = -1, splitDest = -1;
    int hoverSlot = -1;
    std::unique_ptr<CUIItemCountInput> moneyInput, splitInput;

protected:
    // Whether the window keeps its own request flag beside the slot manager's (the bank manager).
    bool m_ownRequestFlag = false;
};

// A move answer kept on the bank board, applied to a bank's items.
void ApplyBankMove(BankItemTable& items, const bankmsg::Board::Move& move);
// A bank cell pressed: an item with a script goes onto the cursor as `mouseKind` from its own slot,
// with the banker's key, its pickup sound and its icon. False when nothing was picked up.
bool PickUpBankItem(NuvorItem* item, int mouseKind, const EntityKey& banker);
// The stack kinds that never split or merge by hand (29, 30, 219, 220).
bool IsBankBundleKind(int kind);
// The count input of a stack split over a bank window: at the cursor, 32 x 32, its prompt the item's
// name and text 4004, active.
std::unique_ptr<CUIItemCountInput> OpenStackSplitInput(CUIBase* owner, const NuvorItem& item);
NuvorItemSlotManager* LocalItemSlots();
// The bank window of the service: the bank manager (316) with content switch 139, else the NPC
// banker (32); null when it does not exist. Every caller chooses through this.
BankWindowCore* CurrentBankWindow();
bool CurrentBankIsManager();
// The money boxes' OK: the bank window's NPC with its money-in (third) or money-out (second) amount.
// 1 without the bank window; else the send's result.
int SendCurrentBankMoney(bool moneyIn);
