#pragma once
// Window 32, laid out by "Bank.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUINpcBanker : public CUIBase {
public:
    static constexpr int kWindowId = 32;
    explicit CUINpcBanker(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Bank.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
