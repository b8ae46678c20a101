#pragma once
// Window 302, laid out by "money_exchange_4.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIKavelBaduki : public CUIBase {
public:
    static constexpr int kWindowId = 302;
    explicit CUIKavelBaduki(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("money_exchange_4.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
