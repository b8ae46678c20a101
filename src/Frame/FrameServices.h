#pragma once
// Frame-layer services of start-up: the message router, the network command manager and the
// frame layer's state record.
#include "app/base/Singleton.h"

class MsgRoute : public Singleton<MsgRoute> {
public:
    MsgRoute() = default;
    virtual ~MsgRoute() = default;
};

class CNetCommandManager : public Singleton<CNetCommandManager> {
public:
    CNetCommandManager() = default;
    virtual ~CNetCommandManager() = default;
};

// A 20-byte state record of the frame layer.
class FrameStateRecord : public Singleton<FrameStateRecord> {
public:
    FrameStateRecord() = default;
    virtual ~FrameStateRecord() = default;
    int values[4] = {};
    float distance = 600.0f;
};
