#pragma once
// Window 316.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIBankMgr : public CUIBase {
public:
    static constexpr int kWindowId = 316;
    explicit CUIBankMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
