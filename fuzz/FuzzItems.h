#pragma once
// The item data a fuzz target's item manager starts from: the tables it cannot start without (empty)
// and item tables holding one enabled record of each given script type, written into folder/data
// from their text form by the tables' own importer.
#include "Network/ItemPetMessages.h"
#include "Network/ProtocolRegistration.h"
#include "tables/TableSchemas.h"
#include "tables/TableText.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fuzzkit {

// The pet service answers the item message target drives besides the item messages (revival for
// money and with an item, rebirth count-up, fusion): the target and its seeds register them alike.
inline void RegisterPetServiceAnswers(CDisposer& core) {
    RegisterProtocolKind(core, kItemPetReviveOpcode, nullptr, UnFlat_ITEMPET_Revive, kProtoFlagLink0);
    RegisterProtocolKind(core, kItemPetReviveByItemOpcode, nullptr, UnFlat_ITEMPET_ReviveByItem, kProtoFlagLink0);
    RegisterProtocolKind(core, kItemPetRebirthCountOpcode, nullptr, UnFlat_ITEMPET_RebirthCount, kProtoFlagLink0);
    RegisterProtocolKind(core, kItemPetCombinationOpcode, nullptr, UnFlat_ITEMPET_Combination, kProtoFlagLink0);
}

using ItemTableTypes = std::vector<std::pair<const char*, std::vector<uint32_t>>>;
// Records with their item kind (the ItemType column) as well, for the kinds a handler tells apart.
using ItemTableKinds = std::vector<std::pair<const char*, std::vector<std::pair<uint32_t, int>>>>;

inline void WriteItemData(const std::string& folder, const ItemTableKinds& tables, bool withKinds = true) {
    std::filesystem::create_directories(folder + "/data");
    for (const char* name : {"Achieve.bin", "SpecialTitle.bin", "ItemSpiritWeaponGrowth.bin", "ItemWeaponTransition.bin",
                             "ItemWeaponEvolution.bin", "Attendance.bin", "LuckyNumber.bin", "transcendenceracipe.bin"})
        std::ofstream(folder + "/data/" + name);
    for (const auto& [name, rows] : tables) {
        const TableLayout* layout = FindTableLayout(name);
        if (!layout) continue;
        std::string text = withKinds ? "Disable\tID\tItemType\n" : "Disable\tID\n";
        for (const auto& [type, kind] : rows)
            text += "0\t" + std::to_string(type) + (withKinds ? "\t" + std::to_string(kind) : std::string()) + "\n";
        std::vector<uint8_t> bytes;
        std::string error;
        if (!ImportTableText(*layout, text, bytes, error)) continue;
        std::ofstream(folder + "/data/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
}

inline void WriteItemData(const std::string& folder, const ItemTableTypes& tables) {
    ItemTableKinds rows;
    for (const auto& [name, types] : tables) {
        rows.push_back({name, {}});
        for (uint32_t type : types) rows.back().second.push_back({type, 0});
    }
    WriteItemData(folder, rows, false);
}

}  // namespace fuzzkit
