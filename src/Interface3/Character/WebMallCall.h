#pragma once
// Window 415.
#include "Interface/UIBase.h"

class CUIMgr;

class CWebMallCall : public CUIBase {
public:
    static constexpr int kWindowId = 415;
    explicit CWebMallCall(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
