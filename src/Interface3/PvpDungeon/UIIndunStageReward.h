#pragma once
// Window 421, laid out by "edungeon_sclear1.ui".
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIMgr;

class CUIIndunStageReward : public CUIBase {
public:
    static constexpr int kWindowId = 421;
    explicit CUIIndunStageReward(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_sclear1.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The stage reward answer: its two values and the whole block.
    uint32_t valueA = 0, valueB = 0;
    std::vector<uint8_t> block;

private:
    CUIMgr* m_manager;
};
