#pragma once
// Window 50.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIPetMgr : public CUIBase {
public:
    static constexpr int kWindowId = 50;
    explicit CUIPetMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
