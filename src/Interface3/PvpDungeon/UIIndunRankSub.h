#pragma once
// Window 432, laid out by "edungeon_roulette_rank1.ui".
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CUIMgr;

class CUIIndunRankSub : public CUIBase {
public:
    static constexpr int kWindowId = 432;
    explicit CUIIndunRankSub(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_roulette_rank1.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The record of the last answer (0x2523).
    std::vector<uint8_t> record;

private:
    CUIMgr* m_manager;
};
