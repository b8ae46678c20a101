#pragma once
// Window 588, laid out by "Transcendence_Mall.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CUIMgr;

class CUITranscendenceMall : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 588;
    explicit CUITranscendenceMall(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Transcendence_Mall.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The server's answer record, kept whole for the window's result step.
    void TakeAnswer(const uint8_t* record, size_t size) {
        m_answer.assign(record, record + size);
    }
    const std::vector<uint8_t>& GetAnswer() const { return m_answer; }

private:
    std::vector<uint8_t> m_answer;
    CUIMgr* m_manager;
};
