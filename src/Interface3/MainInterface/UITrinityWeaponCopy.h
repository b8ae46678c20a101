#pragma once
// Window 551, laid out by "sw_transition.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIStandardWindowBase.h"

class CUIMgr;

class CUITrinityWeaponCopy : public CUIStandardWindowBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 551;
    explicit CUITrinityWeaponCopy(CUIMgr* manager) : CUIStandardWindowBase(manager, kWindowId, "sw_transition.ui") {}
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
