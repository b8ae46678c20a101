// Feeds arbitrary 0x2311 answers and socket notices to the item manager's socket code. The first
// byte picks the input: 0 the answer through the message's reader, 1 a change notice, 2 a clear
// notice; the rest is the body. The stored record is then read back entry by entry.
#include "FuzzScratch.h"
#include "Network/ItemProcessProtocols.h"
#include "Network/ProtocolData.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

volatile uint64_t g_sink = 0;

NuvorItemManager& Items() {
    // A data folder with only the tables the item manager cannot start without, all empty: an empty
    // script table is enough for the socket records.
    static NuvorItemManager* items = [] {
        const std::string folder = fuzzkit::Scratch("fuzz-sockets");
        std::filesystem::create_directories(folder + "/data");
        for (const char* name : {"Achieve.bin", "SpecialTitle.bin", "ItemSpiritWeaponGrowth.bin", "ItemWeaponTransition.bin",
                                 "ItemWeaponEvolution.bin", "Attendance.bin", "LuckyNumber.bin",
                                 "transcendenceracipe.bin"})
            std::ofstream(folder + "/data/" + name);
        return new NuvorItemManager(folder, 0);
    }();
    return *items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    NuvorItemManager& items = Items();
    const uint8_t* body = data + 1;
    const size_t length = size - 1;
    switch (data[0] % 3) {
    case 0: {
        CProtocolData packet = CProtocolData::Wrap(int32_t(length), body);
        Unflat_ItemProcess(&packet);
        break;
    }
    case 1: items.ApplySocketChange(body, length); break;
    default: items.ClearSocketEntry(body, length); break;
    }
    uint64_t sum = 0;
    if (length >= 14) {
        const uint32_t id = uint32_t(body[9]) | uint32_t(body[10]) << 8 | uint32_t(body[11]) << 16 | uint32_t(body[12]) << 24;
        if (const SocketRecord* record = items.GetSocketInfoById(id)) {
            sum += record->count;
            for (const SocketRecord::Entry& e : record->entries) sum += uint64_t(e.itemType) + uint64_t(e.state) + e.index;
        }
    }
    g_sink = g_sink + sum;
    return 0;
}
