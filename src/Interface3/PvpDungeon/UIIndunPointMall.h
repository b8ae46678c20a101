#pragma once
// Window 430, laid out by "EDungeon_mall.ui".
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CUIMgr;

class CUIIndunPointMall : public CUIBase {
public:
    static constexpr int kWindowId = 430;
    explicit CUIIndunPointMall(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("EDungeon_mall.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The point shop's offer: the item's record and its two values (cleared by Clear).
    std::vector<uint8_t> itemRecord;
    uint32_t valueA = 0, valueB = 0;
    void Clear() {
        itemRecord.clear();
        valueA = valueB = 0;
    }

private:
    CUIMgr* m_manager;
};
