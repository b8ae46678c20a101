#pragma once
// Window 312, laid out by "07_Guide.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIKavelGuideWindow : public CUIBase {
public:
    static constexpr int kWindowId = 312;
    explicit CUIKavelGuideWindow(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_Guide.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
