#pragma once
// Window 544, laid out by "fantasy_exchage.ui".
#include "Interface/UIBase.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CUIMgr;

class CUIFantasyItemExchange : public CUIBase {
public:
    static constexpr int kWindowId = 544;
    CUIFantasyItemExchange() : CUIBase(kWindowId) { LoadLayout("fantasy_exchage.ui"); }
    bool IsExchangeRequested() const { return m_exchangeRequested; }
    void SetExchangeRequested(bool on) { m_exchangeRequested = on; }
    // The server's answer record, kept whole for the window's result step.
    void TakeAnswer(const uint8_t* record, size_t size) {
        m_answer.assign(record, record + size);
        m_exchangeRequested = false;
    }
    const std::vector<uint8_t>& GetAnswer() const { return m_answer; }

private:
    std::vector<uint8_t> m_answer;
    bool m_exchangeRequested = false;
};
