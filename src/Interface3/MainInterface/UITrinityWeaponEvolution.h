#pragma once
// Window 552, laid out by "sw_evolution.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIStandardWindowBase.h"

class CUIMgr;

class CUITrinityWeaponEvolution : public CUIStandardWindowBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 552;
    explicit CUITrinityWeaponEvolution(CUIMgr* manager) : CUIStandardWindowBase(manager, kWindowId, "sw_evolution.ui") {}
    // Where the NPC that opened the window stands.
    void SetNpcPosition(float x, float y, float z) {
        npcPositionKnown = 1;
        npcX = x;
        npcY = y;
        npcZ = z;
    }
    uint8_t npcPositionKnown = 0;
    float npcX = 0.0f, npcY = 0.0f, npcZ = 0.0f;
};
