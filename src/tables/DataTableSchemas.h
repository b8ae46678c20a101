#pragma once
// The layouts of the game data tables that the item, entity, effect, crafting, character and trade
// managers read, gathered for the tools and the layout checks.
#include "tables/CharacterTableSchemas.h"
#include "tables/CraftingTableSchemas.h"
#include "tables/EffectTableSchemas.h"
#include "tables/EntityTableSchemas.h"
#include "tables/EquipItemTableSchemas.h"
#include "tables/ItemTableSchemas.h"
#include "tables/MinimapTableSchemas.h"
#include "tables/MonsterTableSchemas.h"
#include "tables/TradeTableSchemas.h"

// Every layout of the files above, family by family.
const std::vector<const TableLayout*>& DataTableLayouts();
