#pragma once
// Window 433, laid out by "edungeon_rank.ui".
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CUIMgr;

class CUIIndunRankAlert : public CUIBase {
public:
    static constexpr int kWindowId = 433;
    explicit CUIIndunRankAlert(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_rank.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The record of the last answer (0x2525).
    std::vector<uint8_t> record;

private:
    CUIMgr* m_manager;
};
