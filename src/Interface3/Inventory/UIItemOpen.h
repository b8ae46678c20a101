#pragma once
// The item-open page of the inventory window: the cells the player chose to open, asked for in one
// request (0x145A, 17 bytes: the count, then up to sixteen cell numbers).
#include "Network/WorldMessageKit.h"

#include <cstdint>

class CUIItemOpen {
public:
    static constexpr uint32_t kOpenOpcode = 0x145A;
    static constexpr int kMaxCells = 16;
    bool ChooseCell(uint8_t cell) {
        for (int i = 0; i < m_count; ++i)
            if (m_cells[i] == cell) return false;
        if (m_count >= kMaxCells) return false;
        m_cells[m_count++] = cell;
        return true;
    }
    int GetChosenCount() const { return m_count; }
    // Nothing is asked while no cell is chosen or an earlier request waits.
    bool SendOpenRequest() {
        if (m_count == 0 || m_waiting) return false;
        worldmsg::Request request;
        request.U8(uint8_t(m_count)).Bytes(m_cells, kMaxCells);
        if (request.Send(kOpenOpcode) != 0) return false;
        m_waiting = true;
        return true;
    }
    // The answer ends the wait and empties the choice.
    void OnOpenAnswer() {
        m_waiting = false;
        m_count = 0;
        for (uint8_t& cell : m_cells) cell = 0;
    }

private:
    uint8_t m_cells[kMaxCells] = {};
    int m_count = 0;
    bool m_waiting = false;
};
