#pragma once
// Window 25.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIOneToOneChatMgr : public CUIBase {
public:
    static constexpr int kWindowId = 25;
    explicit CUIOneToOneChatMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
