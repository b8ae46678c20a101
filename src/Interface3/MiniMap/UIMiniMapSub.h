#pragma once
// Window 21.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIMiniMapSub : public CUIBase {
public:
    static constexpr int kWindowId = 21;
    explicit CUIMiniMapSub(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
