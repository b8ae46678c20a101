#pragma once
// Window 41, laid out by "Treasure.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIMagicBox : public CUIBase {
public:
    static constexpr int kWindowId = 41;
    explicit CUIMagicBox(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Treasure.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
