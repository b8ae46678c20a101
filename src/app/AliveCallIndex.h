#pragma once
// The alive-call index that the game frame owns: seeded from the server and advanced for each
// alive call, whose request carries it.
#include <cstdint>

class AliveCallIndex {
public:
    using Callback = void (*)();

    AliveCallIndex() = default;
    virtual ~AliveCallIndex() = default;

    Callback callback = nullptr;  // stored by the game frame with the seed
    uint32_t index = 0;
};
