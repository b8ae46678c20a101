#pragma once
// Window 431, laid out by "edungeon_roulette_rank.ui".
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CUIMgr;

class CUIIndunRank : public CUIBase {
public:
    static constexpr int kWindowId = 431;
    explicit CUIIndunRank(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_roulette_rank.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The ranking record of the last answer (0x2521).
    std::vector<uint8_t> record;

private:
    CUIMgr* m_manager;
};
