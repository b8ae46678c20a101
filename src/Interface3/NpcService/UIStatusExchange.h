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

private:
    CUIMgr* m_manager;
};
