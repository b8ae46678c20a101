#pragma once
// Window 234.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"

#include <cstdint>
#include <vector>

class CUIMgr;

class CUISkillStatInitMgr : public CUIBase, public UIHeldItem, public UIRequestState, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 234;
    explicit CUISkillStatInitMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // The reset pages' records as the answers hand them (result byte included); the last error.
    std::vector<uint8_t> skillResetRecord, statResetRecord;
    int lastError = 0;

private:
    CUIMgr* m_manager;
};
