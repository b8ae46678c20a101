#pragma once
// The NPC key a service window serves: the talk menu's actions store it when they open the window;
// the window's requests carry it. The null key when no NPC is served.
#include "Network/NuvorID.h"

class NpcServiceWindow {
public:
    virtual ~NpcServiceWindow() = default;
    virtual void SetNpc(const EntityKey& npc) { npcKey = npc; }
    const EntityKey& GetNpc() const { return npcKey; }

    EntityKey npcKey;
};
