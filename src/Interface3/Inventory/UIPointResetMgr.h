#pragma once
// Window 231.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"

#include <cstdint>
#include <vector>

class CUIMgr;

class CUIPointResetMgr : public CUIBase, public UIHeldItem, public UIRequestState, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 231;
    explicit CUIPointResetMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // The point reset information answer as it came (two values, then the item record).
    std::vector<uint8_t> resetInfo;

private:
    CUIMgr* m_manager;
};
