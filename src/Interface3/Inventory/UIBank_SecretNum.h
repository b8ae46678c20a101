#pragma once
// Window 322, laid out by "07_Pass.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIBank_SecretNum : public CUIBase {
public:
    static constexpr int kWindowId = 322;
    explicit CUIBank_SecretNum(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_Pass.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
