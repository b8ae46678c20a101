#pragma once
// One game server of a server list: the web list's ten fields (the account link's list answer
// fills the same record).
#include <cstdint>
#include <string>

class CServerItem {
public:
    static constexpr int32_t kBusyLoad = 60;
    static constexpr int32_t kClosedLoad = 99;

    virtual ~CServerItem() = default;

    bool IsOpen() const { return state > 0; }
    bool IsBusy() const { return load > kBusyLoad; }
    bool IsClosed() const { return state <= 0 || load > kClosedLoad; }

    std::string name;
    std::string address;  // the gate's host
    uint16_t port = 0;    // the gate's TCP port
    int32_t serverNo = 0;
    int32_t worldNo = 0;  // differs from serverNo for a world hosted on another server
    int32_t state = 0;    // above 0 open, 0 closed, -1 unavailable
    int32_t load = 0;     // percent
    int32_t extra = 0;
    int32_t kind = 0;     // picks the kind text; 1 shows the first list marker
    std::string description;
    uint16_t furtherWord = 0;
};
