#pragma once
// Window 529, laid out by "BattlePVP_position.ui".
#include "Interface/UIBase.h"

#include <cstdint>

class CUIMgr;

class CUIPVPBattlefieldForHonorEntrance : public CUIBase {
public:
    static constexpr int kWindowId = 529;
    explicit CUIPVPBattlefieldForHonorEntrance(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("BattlePVP_position.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

    // Asks to enter the battlefield (0x2801, ten zero bytes); the answer clears the window.
    void RequestEnter();
    // The answer came: the entry state and the pending request are forgotten.
    void Clear();
    // The server's 3-byte entry state (0x280C).
    void SetEntryState(const uint8_t* bytes);
    const uint8_t* GetEntryState() const { return m_entryState; }
    bool IsRequestPending() const { return m_requestPending; }

private:
    uint8_t m_entryState[3] = {};
    bool m_requestPending = false;
    CUIMgr* m_manager;
};
