#pragma once
// Window 569, laid out by "revivestone.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUITranscendenceStoneDlg : public CUIBase {
public:
    static constexpr int kWindowId = 569;
    explicit CUITranscendenceStoneDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("revivestone.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
