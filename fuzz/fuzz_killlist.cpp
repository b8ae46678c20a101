// Drives one PvP kill list with arbitrary entries and operations: adds of raw 78-byte entries (ids
// often repeated or 0), field updates, lookups, removals and clears, checking the list's bounds.
#include "tables/PvPKillList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CPvPKillLists lists;
    lists.Clear();
    size_t pos = 0;
    while (pos < size) {
        const uint8_t op = data[pos++];
        PvPKillEntry entry;
        const size_t take = size - pos < size_t(PvPKillEntry::kSize) ? size - pos : size_t(PvPKillEntry::kSize);
        std::memcpy(entry.bytes, data + pos, take);
        // Small ids so that repeats and refusals happen often.
        entry.Put(4, entry.Id() % 64);
        CPvPKillList& list = lists.ListFor(entry.Selector());
        switch (op % 6) {
            case 0: {
                const bool had = entry.Id() != 0 && list.FindEntry(int32_t(entry.Id())) != nullptr;
                const int result = list.Add(&entry);
                if (entry.Id() == 0 && result != CPvPKillList::kInvalidId) std::abort();
                if (had && result != CPvPKillList::kListed) std::abort();
                pos += take;
                break;
            }
            case 1:
                list.Update(NuvorID2(entry.TypeWord(), entry.Id()), reinterpret_cast<const char*>(entry.bytes + 8),
                            reinterpret_cast<const char*>(entry.bytes + 29), entry.Value58(), entry.Flag52(),
                            entry.Flags54());
                pos += take;
                break;
            case 2: list.RemoveFirst(); break;
            case 3: list.GetAt(int(int8_t(op)) / 4); break;
            case 4: lists.AddMany(&entry, 1), pos += take; break;
            default:
                if (op == 0xFF) lists.Clear();
                break;
        }
        if (list.Count() > CPvPKillList::kCapacity) std::abort();
        if (list.GetAt(list.Count()) != nullptr) std::abort();
    }
    return 0;
}
