#pragma once
// Window 313.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIMeetPlace : public CUIBase {
public:
    static constexpr int kWindowId = 313;
    explicit CUIMeetPlace(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
