#pragma once
// Window 82, laid out by "Time.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUICoolingTimeImage : public CUIBase {
public:
    static constexpr int kWindowId = 82;
    explicit CUICoolingTimeImage(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Time.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
