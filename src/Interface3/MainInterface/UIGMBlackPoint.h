#pragma once
// Window 274, laid out by "Gm_Score.ui".
#include "Interface/UIBase.h"

#include <cstdint>

class CUIMgr;

class CUIGMBlackPoint : public CUIBase {
public:
    static constexpr int kWindowId = 274;
    explicit CUIGMBlackPoint(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Gm_Score.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The black-point value the server answered for the character asked about.
    void SetBlackPoint(uint32_t value) { m_blackPoint = value; }
    uint32_t GetBlackPoint() const { return m_blackPoint; }

private:
    CUIMgr* m_manager;
    uint32_t m_blackPoint = 0;
};
