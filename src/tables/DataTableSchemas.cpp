#include "tables/DataTableSchemas.h"

const std::vector<const TableLayout*>& DataTableLayouts() {
    static const std::vector<const TableLayout*> all = [] {
        std::vector<const TableLayout*> v;
        for (const std::vector<const TableLayout*>* family :
             {&EquipItemTableLayouts(), &ItemTableLayouts(), &MonsterTableLayouts(), &EntityTableLayouts(),
              &EffectTableLayouts(), &MinimapTableLayouts(), &CraftingTableLayouts(), &CharacterTableLayouts(),
              &TradeTableLayouts()})
            v.insert(v.end(), family->begin(), family->end());
        return v;
    }();
    return all;
}
