#pragma once
// Window 240.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIBaccaratMgr : public CUIBase {
public:
    static constexpr int kWindowId = 240;
    explicit CUIBaccaratMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
