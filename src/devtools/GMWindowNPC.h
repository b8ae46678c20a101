#pragma once
// Window 386, laid out by "08_GMWindowNPC.ui": summons monsters and resource boxes, clears NPCs and
// opens the NPC-teleport page.
#include "devtools/GMWindowFrame.h"

#include <cstdint>

class CGMWindowNPC : public CGMWindowFrame {
public:
    static constexpr int kWindowId = 386;
    explicit CGMWindowNPC(CUIMgr* manager);
    int32_t GetSummonCount() const { return m_summonCount; }

private:
    void SetBoxPrompt(int index, const char* title, const char* box);
    int32_t m_summonCount = 1;
};
