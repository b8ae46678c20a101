#pragma once
// The town's shared steps (Town.cpp): item records, the NPC standing near, the bag items a request
// names, taking and giving items, and the one-transaction save. The town's services and the
// composition services (Composition.cpp) use them.
#include "World.h"

#include "support/ItemKit.h"
#include "support/LeBytes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct sqlite3;

namespace demo {

class Session;
class WorldStore;

// The item's record, with its options and equip level.
kit::QrItemBytes Record(WorldStore& store, const Item& i);
// The NPC of the type stands in the town near the player, and the request names it (when it does).
bool AtTownNpc(Session& s, uint32_t type, uint32_t namedType = 0, uint32_t namedId = 0);
// The bag item an item reference {type, id, inventory, slot} at the offset names; null when the
// reference does not match the bags.
Item* BagItem(Session& s, const kit::LeView& in, size_t at);
int CountInBags(const Character& c, uint32_t type);
// Takes the items of the ids out of the character's items.
void RemoveItems(Character& c, const std::vector<uint32_t>& ids);
void RemoveItem(Character& c, uint32_t id);
// Takes count of the type from the bags, slot by slot (as the client's window takes them).
void TakeFromBags(Character& c, uint32_t type, int count);
// A new bag item in the first free slot; false when the bags are full or no id is left.
bool PutInBags(Session& s, uint32_t type, uint8_t stack, Item& made);
// Saves the character with the further steps in one transaction; on failure the character in play
// goes back to before.
bool Commit(Session& s, const Character& before, const std::function<bool(sqlite3*)>& steps = nullptr);
// The used items and the fee go and one of each product comes into the bags (their records in made),
// saved in one transaction; false (nothing changed, made empty) when the bags are full or the save fails.
bool ComposeInOneStep(Session& s, const std::vector<uint32_t>& used, int64_t fee, const std::vector<uint32_t>& products,
                      std::vector<kit::QrItemBytes>& made);
// The item's {type, id, inventory, slot} with the stack left.
kit::ItemPartBytes PartOf(const Item& i, uint8_t stackLeft);

}  // namespace demo
