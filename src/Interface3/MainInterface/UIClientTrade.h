#pragma once
// Window 35, laid out by "ClientTrade.ui".
#include "Interface/UIBase.h"
#include "Network/NuvorID.h"

class CUIMgr;

constexpr uint32_t kTradeRequestOpcode = 0x1901;
constexpr uint32_t kTradeAnswerOpcode = 0x1902;
constexpr uint32_t kTradeCancelOpcode = 0x1906;

class CUIClientTrade : public CUIBase {
public:
    static constexpr int kWindowId = 35;
    explicit CUIClientTrade(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("ClientTrade.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

    // Another player asks the local player to trade: the question box while the asker is in the
    // scene, else the request is cancelled.
    void OnTradeRequest(const NuvorID2& requester, const NuvorID2& target);
    // The question's answer (1 accept, 0 refuse): 0x1902 {answer, requester id, own id}.
    void AnswerRequest(int answer);
    void SendCancel();
    // Invites another player: 0x1901 {own player id, invited player id}.
    bool AskTrade(const NuvorID2& invited);

    NuvorID2 myKey;
    NuvorID2 requesterKey;

private:
    CUIMgr* m_manager;
};
