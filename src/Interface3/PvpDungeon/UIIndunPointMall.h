#pragma once
// Window 430, laid out by "EDungeon_mall.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIIndunPointMall : public CUIBase {
public:
    static constexpr int kWindowId = 430;
    explicit CUIIndunPointMall(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("EDungeon_mall.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
