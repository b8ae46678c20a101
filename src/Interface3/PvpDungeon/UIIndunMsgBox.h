#pragma once
// Window 428.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIIndunMsgBox : public CUIBase {
public:
    static constexpr int kWindowId = 428;
    explicit CUIIndunMsgBox(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
