#pragma once
// What the demo world keeps of each character: what the store saves and the session plays with.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace demo {

// Where an item lies (the inventory numbers of the item records).
enum Place : uint8_t { kEquipped = 0, kBag = 1, kBank = 100, kCostume = 101 };  // kCostume: the stylist keeps it
constexpr int kBagSlots = 40;
constexpr int kBankSlots = 54;
constexpr int kCostumeBankSlots = 54;
constexpr int kEquipSlots = 30;

struct Item {
    uint32_t id = 0;
    uint32_t type = 0;
    uint8_t place = kBag;
    uint8_t slot = 0;
    uint8_t stack = 1;
};

struct QuestState {
    int32_t id = 0;
    int32_t progress = 0;  // kills counted, or 1 once a go-to objective is reached
    bool done = false;     // rewarded
};

struct Character {
    int32_t id = 0;
    std::string account;
    std::string name;
    uint32_t type = 0;
    uint8_t style = 0, variant = 0;
    uint16_t level = 1;
    uint64_t experience = 0;
    int32_t statPoints = 0;
    int16_t skillPoints = 0;
    int64_t money = 0, bankMoney = 0;
    float x = 0, y = 0, z = 0;
    int32_t life = 0;
    std::vector<Item> items;
    std::map<int32_t, QuestState> quests;
    std::map<uint16_t, uint8_t> skills;  // kind, level

    Item* FindItem(uint32_t itemId) {
        for (Item& i : items)
            if (i.id == itemId) return &i;
        return nullptr;
    }
    Item* ItemAt(uint8_t place, uint8_t slot) {
        for (Item& i : items)
            if (i.place == place && i.slot == slot) return &i;
        return nullptr;
    }
    const Item* ItemAt(uint8_t place, uint8_t slot) const {
        for (const Item& i : items)
            if (i.place == place && i.slot == slot) return &i;
        return nullptr;
    }
    // The first free slot of a place; -1 when it is full.
    int FreeSlot(uint8_t place) const {
        const int count = place == kBank ? kBankSlots : place == kCostume ? kCostumeBankSlots : place == kBag ? kBagSlots : kEquipSlots;
        for (int s = 0; s < count; ++s) {
            bool used = false;
            for (const Item& i : items) used = used || (i.place == place && i.slot == s);
            if (!used) return s;
        }
        return -1;
    }
};

}  // namespace demo
