#pragma once
// The NPC key a service window serves: the talk menu's actions store it when they open the window;
// the window's requests carry it. The null key when no NPC is served.
#include "Network/NuvorID.h"

#include <cstdint>

class NpcServiceWindow {
public:
    virtual ~NpcServiceWindow() = default;
    virtual void SetNpc(const EntityKey& npc) { npcKey = npc; }
    const EntityKey& GetNpc() const { return npcKey; }
    // The served NPC is gone from the scene or stands farther than reach (straight 3-D distance)
    // from the local player; true without a local player too.
    bool NpcGoneOrFar(float reach = 1000.0f) const;

    EntityKey npcKey;
};

// A service window that also keeps where its NPC stands (the weapon evolution and copy windows).
class NpcPositionWindow : public NpcServiceWindow {
public:
    void SetNpcPosition(float x, float y, float z) {
        npcPositionKnown = 1;
        npcX = x;
        npcY = y;
        npcZ = z;
    }
    uint8_t npcPositionKnown = 0;
    float npcX = 0.0f, npcY = 0.0f, npcZ = 0.0f;
};
