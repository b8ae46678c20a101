#pragma once
// Window 12, laid out by "MiniMap.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIMiniMap : public CUIBase {
public:
    static constexpr int kWindowId = 12;
    explicit CUIMiniMap(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("MiniMap.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
