#pragma once
// Window 322, laid out by "07_Pass.ui": the PIN entry before the bank, the guild warehouse or the PIN
// change window opens. Its controls: 0 cancel, 1 the PIN's edit box, 2 OK.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>

class CUIMgr;

class CUIBank_SecretNum : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 322;
    enum Control { kCancel = 0, kPinEdit = 1, kOk = 2, kControlCount = 3 };
    // The PIN's banker must stay within this distance, else the window closes.
    static constexpr float kBankerRange = 1000.0f;
    static constexpr int kMaxPinBytes = 40;

    explicit CUIBank_SecretNum(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    // Given an NPC it learns which PIN it guards: 0 the guild warehouse (function code 7), 1 the bank
    // (code 1), -1 any other NPC.
    void SetNpc(const EntityKey& npc) override;
    int GetNpcKind() const { return npcKind; }
    // The PIN status answer: received, and whether the bank and the guild-warehouse PINs are set.
    bool statusReceived = false;
    bool bankPinSet = false;
    bool guildWarehousePinSet = false;
    int pendingAction = 0;  // what the PIN opens once entered: 1 bank, 2 bank PIN, 3 guild warehouse, 4 its PIN
    int npcKind = -1;
    // The change window's mode: 1 changes the bank PIN (first mark), 0 the guild warehouse's.
    int mode = 1;
    uint8_t checkBox = 0;
    // A remote bank item waits for the PIN: the bank opens through that item instead of an NPC.
    bool remoteItemPending = false;
    int32_t remoteItem[2] = {};
    uint8_t remoteItemPlace[2] = {};
    // The PIN's failures (answer 36) counted; the third closes the window.
    int failures = 0;
    int lastError = 0;

    // Sends the typed PIN as its digest with the window's purpose; the PIN is wiped either way.
    int SubmitPin(std::string& pin);
    // OK pressed: the edit box's text (at most 40 bytes) goes out as the PIN; the box is emptied so
    // that the typed PIN is not kept. 0 when sent.
    int SubmitTypedPin();
    // The error display: the code's text in the chat, remembered for the window.
    void ShowPinError(int code);
    // The banker exists and stands within 1000 units of the player. A remote bank item has no
    // banker: that road is never out of range.
    bool IsBankerInRange() const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Deactivate() override;

private:
    void ClearEdit();

    CUIMgr* m_manager;
};
