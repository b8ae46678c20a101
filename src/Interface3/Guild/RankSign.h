#pragma once
// Window 80, laid out by "Guild_Paper.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CRankSign : public CUIBase {
public:
    static constexpr int kWindowId = 80;
    explicit CRankSign(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Guild_Paper.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
