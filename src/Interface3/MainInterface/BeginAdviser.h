#pragma once
// Window 311, laid out by "Start_Help.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CBeginAdviser : public CUIBase {
public:
    static constexpr int kWindowId = 311;
    explicit CBeginAdviser(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Start_Help.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
