#pragma once
// Window 587, laid out by "StatusExchange.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CUIMgr;

class CUIStatusExchange : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 587;
    explicit CUIStatusExchange(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("StatusExchange.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    std::vector<uint8_t> exchangeAnswer;  // the last accepted exchange, kept whole
    bool exchangePending = false;
    uint32_t exchangeItemId = 0;          // the item the exchange holds busy

    // The confirmation box's steps: the prepared 18-byte request goes out (0x1850), the page state
    // (0, 1, 2) switches, the held item is let go.
    static constexpr int kRequestSize = 18;
    uint8_t exchangeRequest[kRequestSize] = {};
    int mode = 0;
    bool applied = false, waiting = false;
    bool SendExchange();
    void SetMode(int value) { mode = value; }
    void ReleaseItem();

private:
    CUIMgr* m_manager;
};
