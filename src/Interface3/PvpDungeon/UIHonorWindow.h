#pragma once
// Window 136.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIHonorWindow : public CUIBase {
public:
    static constexpr int kWindowId = 136;
    explicit CUIHonorWindow(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
