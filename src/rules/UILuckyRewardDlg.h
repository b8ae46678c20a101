/*
 * Loads its layout as soon as it is constructed and remembers the manager passed in, without
 * checking it or taking ownership.
 */
#pragma once
// Window 563, laid out by "LuckyNumber_Reward.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUILuckyRewardDlg : public CUIBase {
public:
    static constexpr int kWindowId = 563;
    explicit CUILuckyRewardDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("LuckyNumber_Reward.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
