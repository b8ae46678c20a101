#pragma once
// Window 571, laid out by "safereinforce.ui".
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CUIMgr;

class CUISafeReinforceDlg : public CUIBase, public UIHeldItem {
public:
    static constexpr int kWindowId = 571;
    explicit CUISafeReinforceDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("safereinforce.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // A 0x1472 answer no ticket window sent: kept for the window's own apply step.
    void OnReinforceAnswer(const uint8_t* answer, size_t size) { lastAnswer.assign(answer, answer + size); }
    std::vector<uint8_t> lastAnswer;

private:
    CUIMgr* m_manager;
};
