#pragma once
// The town's services (Town.cpp, rules in CraftRules.h): the service NPCs, the crafts and their
// productions, composition, extraction and reinforcement, the achievements of first acts and the GM
// account's commands (Gm.cpp).
#include <cstdint>
#include <utility>
#include <vector>

namespace kit {
struct QrItemBytes;
}

namespace demo {

class Session;
class WorldStore;
struct Item;

// Makes the town's tables when the world has none yet; false with the store's error.
bool MakeTownTables(WorldStore& store);
// The town's NPCs appear to the player; its crafts and achievements are told to the client.
void EnterTown(Session& session);
// A request of the town's services: what it was, for the log; nullptr when the opcode is not one.
const char* HandleTownRequest(Session& session, uint16_t opcode, const std::vector<uint8_t>& body);
// The options an item carries beyond its type (its reinforcement level, its binding), for its item records.
std::vector<std::pair<uint8_t, int16_t>> ItemOptions(WorldStore& store, uint32_t itemId);
// An item record's options and equip level (attribute 5), from its type and id.
void DescribeItem(WorldStore& store, kit::QrItemBytes& record);
// The level a character needs to wear the item (as lowered; 0: any).
uint8_t EquipLevel(WorldStore& store, const Item& item);
// The town's shop (the supplier, standing near) sells count of the goods (at most a stack).
bool TownShopSells(Session& session, uint32_t npcType, uint32_t npcId, uint32_t goods, int count);
// Saves the character after an item was bought or worn: a type bound when bought (the practice
// blade), or a bindable item worn, is bound to the character in the same transaction.
enum class BindingStep { Bought, Worn };
void SaveBinding(Session& session, const Item& item, BindingStep step);
// A first act of the character (a wolf killed): its achievement's count.
void FirstWolfKilled(Session& session);
// The map login's achievement lists: the claimed ones, and those under way with their counts.
void AchievementLists(WorldStore& store, int32_t owner, std::vector<uint8_t>& completed, std::vector<uint8_t>& underWay);

}  // namespace demo
