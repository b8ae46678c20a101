#pragma once
// Window 432, laid out by "edungeon_roulette_rank1.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIIndunRankSub : public CUIBase {
public:
    static constexpr int kWindowId = 432;
    explicit CUIIndunRankSub(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_roulette_rank1.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
