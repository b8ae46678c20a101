#pragma once
// Window 321, laid out by "07_Pass_Pass.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIBank_SecretNumAdjustment : public CUIBase {
public:
    static constexpr int kWindowId = 321;
    explicit CUIBank_SecretNumAdjustment(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_Pass_Pass.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
