#pragma once
// Window 322, laid out by "07_Pass.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>

class CUIMgr;

class CUIBank_SecretNum : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 322;
    explicit CUIBank_SecretNum(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_Pass.ui");
    }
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
    // The error display: the code's text in the chat, remembered for the window.
    void ShowPinError(int code);

private:
    CUIMgr* m_manager;
};
