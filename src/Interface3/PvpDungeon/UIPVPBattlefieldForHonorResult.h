#pragma once
// Window 531, laid out by "battlepvp_result.ui".
#include "Interface/UIBase.h"

#include <cstdint>
#include <cstring>

class CUIMgr;

class CUIPVPBattlefieldForHonorResult : public CUIBase {
public:
    static constexpr int kWindowId = 531;
    explicit CUIPVPBattlefieldForHonorResult(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("battlepvp_result.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    static constexpr int kResultSize = 25;
    // The battle's 25-byte result record: the winner byte, then six 32-bit values.
    void SetResult(const uint8_t* record) { std::memcpy(m_result, record, kResultSize); }
    const uint8_t* GetResult() const { return m_result; }

private:
    CUIMgr* m_manager;
    uint8_t m_result[kResultSize] = {};
};
