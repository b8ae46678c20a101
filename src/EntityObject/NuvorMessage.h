#pragma once
// One entity message and the one pool its records come from.
#include "EngineLib/Src/actor/PoolTemplate.h"
#include "Network/NuvorID.h"

#include <cstdint>

struct NuvorMessage {
    int32_t type = 0;
    EntityKey sender;
    EntityKey receiver;
    uint8_t delivered = 0;  // set just before the receiver gets it; a message is delivered once
    float time = 0.0f;      // frame-clock seconds at which it is due
    StateId payload;        // for kind 513 the requested state
};

// Records are taken for every send and given back once delivered or dropped.
class MsgPool : public PoolTemplateClass<NuvorMessage> {
public:
    explicit MsgPool(uint32_t count) : PoolTemplateClass<NuvorMessage>(count) {}
    NuvorMessage* Take() { return Alloc(); }
    void GiveBack(NuvorMessage* message) { Free(message); }
};

// The program's pool: 200 records, refilled by 200.
MsgPool& GetMsgPool();
