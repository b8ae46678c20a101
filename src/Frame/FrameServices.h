#pragma once
// Frame-layer services of start-up: the message router, the network command manager and the
// frame layer's state record.
#include "EntityObject/MsgRoute.h"
#include "EntityObject/NetCommandManager.h"
#include "app/base/Singleton.h"

// A 20-byte state record of the frame layer.
class FrameStateRecord : public Singleton<FrameStateRecord> {
public:
    FrameStateRecord() = default;
    virtual ~FrameStateRecord() = default;
    int values[4] = {};
    float distance = 600.0f;
};
