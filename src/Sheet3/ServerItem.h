#pragma once
// One server of a server list, as the account link describes it.
#include <cstdint>
#include <string>

class CServerItem {
public:
    static constexpr int32_t kBusyLoad = 60;
    static constexpr int32_t kClosedLoad = 99;

    virtual ~CServerItem() = default;

    bool IsBusy() const { return load > kBusyLoad; }
    bool IsClosed() const { return open == 0 || load > kClosedLoad; }

    std::string name;
    std::string address;
    uint16_t port = 0;
    uint8_t serverIdA = 0;
    uint8_t serverIdB = 0;
    uint8_t open = 0;
    int32_t load = 0;
    int32_t kind = 0;  // 1 shows the first list marker, others the second
    uint8_t furtherByte = 0;
    std::string text;
    uint16_t furtherWord = 0;
};
