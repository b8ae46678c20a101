#pragma once
// Window 342, laid out by "08_UIEffect.ui".
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CUIMgr;
class NetEntityClass2;

class CUIRobber : public CUIBase {
public:
    static constexpr int kWindowId = 342;
    explicit CUIRobber(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_UIEffect.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The robber answers' values, kept whole: the summary and the detail page.
    std::vector<uint8_t> summary;
    std::vector<uint8_t> detail;
    void Reset() {
        summary.clear();
        detail.clear();
    }
    // The robber's mark: a marked entity takes the robber state 0x120016, an unmarked one stands.
    static void MarkEntity(NetEntityClass2* entity, bool on);

private:
    CUIMgr* m_manager;
};
