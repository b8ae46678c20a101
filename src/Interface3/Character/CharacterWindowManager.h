#pragma once
// Window 339.
#include "Interface/UIBase.h"

class CUIMgr;

class CCharacterWindowManager : public CUIBase {
public:
    static constexpr int kWindowId = 339;
    explicit CCharacterWindowManager(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
