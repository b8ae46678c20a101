#pragma once
// Window 322, laid out by "07_Pass.ui": the PIN entry before the bank, the guild warehouse or the PIN
// change window opens. Its controls: 0 cancel, 1 the PIN's edit box, 2 OK. It is also the client's
// record of which PINs are set (the PIN status answer). The PIN travels only as its MD5 digest.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <string>

class CUIMgr;
class NuvorItem;

class CUIBank_SecretNum : public CUIBase, public NpcServiceWindow, public screens::ModelListener, public screens::ItemTaker {
public:
    static constexpr int kWindowId = screens::kBankPinWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    enum Control { kCancel = 0, kPinEdit = 1, kOk = 2, kControlCount = 3 };
    // What a correct PIN opens.
    enum Purpose { kOpenBank = 1, kChangeBankPin = 2, kOpenWarehouse = 3, kChangeWarehousePin = 4 };
    // The PIN kinds on the wire.
    static constexpr int kWarehousePin = 0, kBankPin = 1;
    static constexpr float kBankerRange = 1000.0f;
    static constexpr int kMaxPinBytes = 40;
    static constexpr int kWrongPinCode = 36, kMaxWrongPins = 3;

    explicit CUIBank_SecretNum(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    // Stores the banker and learns which PIN it guards from its template: a warehouse keeper (function
    // 7) the guild warehouse's, a banker (1) the bank's; any other NPC leaves the kind as it was.
    void SetBanker(uint32_t kindWord, uint32_t id);
    // The PIN status answer.
    void SetPinFlags(bool bank, bool warehouse) {
        bankPinSet = bank;
        warehousePinSet = warehouse;
    }
    // The banker exists and stands within 1000 units of the player.
    bool IsBankerInRange() const;
    // The remote bank item asks for the PIN: no banker, the bank's PIN, and the item kept for the
    // bank request the correct PIN sends. The window then opens with parameter 1.
    void SetRemoteItem(NuvorItem* item);
    // The remote bank item handed over: taken (and the window opened with parameter 1) only while
    // the bank's PIN is set.
    bool TakeItem(int purpose, NuvorItem* item) override;
    bool IsRemote() const;
    // The PIN answer's code in the chat (type 6): its text, then "[code]".
    void ShowPinError(int code);
    // OK pressed: the edit box's text (at most 40 bytes) goes out as its digest; 0 when sent.
    int SubmitTypedPin();
    // The PIN answers (bankpin::GetAnswer()): an accepted PIN opens what it guards.
    void OnPinChecked(int result);
    void OnPinChanged(int result, bool set);

    bool OnLButtonUp() override;
    bool OnLButtonDown() override { return AnyControlLButtonDown(); }
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override { ShowImagesAndControls(); }
    void Deactivate() override;

    bool bankPinSet = false;
    bool warehousePinSet = false;
    int purpose = 0;
    int pinKind = -1;
    int wrongPinCount = 0;
    bool pinStatusKnown = false;
    NuvorItem* remoteBankItem = nullptr;

private:
    void ClearEdit();

    CUIMgr* m_manager;
};
