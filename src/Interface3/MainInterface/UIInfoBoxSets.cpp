// The set boxes' lines: the parts of the described item's set (window 443) and the set's bonus
// stages (window 444), read from the composition manager's set table.
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Composition/CompositionWindowMgr.h"
#include "Interface3/Inventory/ItemExplain.h"
#include "Interface3/MainInterface/UIInfoBoxSetItem.h"
#include "Interface3/MainInterface/UIInfoBoxSetItemOption.h"
#include "item/ClientSetItemScript.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/ItemComposeTables.h"
#include "tables/TextMgr.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Colour numbers as AddString takes them; Show turns them into real colours through TextColour.
constexpr int kTitleColour = 15, kWornColour = 17, kNotWornColour = 20, kCountColour = 19;
constexpr int kEquipment = NuvorItemSlotManager::kEquipmentInven;
constexpr int kAccessorySlots[] = {9, 10, 11, 12};  // their parts are the set's eighth to eleventh

CUIMgr* Manager(CUIMgr* manager) { return manager ? manager : CUIMgr::GetInstance(); }

// The set's eleven part item ids in record order.
std::vector<int> PartsOf(const CSetItemAdvanceEntry& set) {
    // PartIndexOfSlot returns positions in this list and the accessory code counts from position
    // 7, so the order must change in all of them together.
    return {set.up, set.down, set.helmet, set.gloves, set.boots, set.weapon, set.shield,
            set.acc[0], set.acc[1], set.acc[2], set.acc[3]};
}

// Which of the eleven parts an equipment slot shows; -1 for a slot with no part.
int PartIndexOfSlot(int slot) {
    // Several equipment slots can stand for one part, since the set types use different slots: 1,
    // 14, 19 and 24 all give part 0. Accessory slots 9 to 12 give parts 7 to 10, and slots 7 and 8
    // share the first two of those.
    switch (slot) {
    case 1: case 14: case 19: case 24: return 0;
    case 2: return 1;
    case 0: case 18: case 23: case 28: return 2;
    case 3: case 22: case 27: return 3;
    case 4: case 20: case 25: return 4;
    case 5: case 21: case 26: return 5;
    case 6: return 6;
    case 7: case 9: return 7;
    case 8: case 10: return 8;
    case 11: return 9;
    case 12: return 10;
    default: return -1;
    }
}

// Null for an empty slot and also while there is no player.
const NuvorItem* EquippedItem(int slot) {
    const NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    return slots ? slots->GetItem(kEquipment, slot) : nullptr;
}

// Gives 0 for no item, the same value a set uses for a part it lacks, so callers check the part
// for 0 before comparing.
int ItemType(const NuvorItem* item) { return item ? int(item->GetId().type) : 0; }

std::string Text(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? text : "";
}

}  // namespace

// Each step may be missing, from the manager to the composition window and its script, and any gap
// ends in null, which the callers treat as no set.
const CSetItemAdvanceEntry* CUIInfoBoxSetItem::FindSet(CUIMgr* manager, int setId) {
    CUIMgr* ui = Manager(manager);
    auto* composition = ui ? dynamic_cast<CCompositionWindowMgr*>(ui->FindWindowById(CCompositionWindowMgr::kWindowId))
                           : nullptr;
    const CClientSetItemAdvanceScript* sets = composition ? composition->GetSetAdvanceScript() : nullptr;
    return sets ? sets->FindSet(setId) : nullptr;
}

void CUIInfoBoxSetItem::Deactivate() {
    // The option box reads this count, so one left from an earlier item would mark stages that are
    // not reached.
    m_wornParts = 0;
    CUIInfoBoxBase::Deactivate();
}

// The slot picks which part is named, while the caller decides whether it is worn. Slots without a
// part, parts with id 0 and items without a script or name give no line.
void CUIInfoBoxSetItem::AddPartLine(const CSetItemAdvanceEntry& set, int slot, bool worn) {
    const int index = PartIndexOfSlot(slot);
    if (index < 0) return;
    const int part = PartsOf(set)[size_t(index)];
    if (part == 0) return;
    CItemScriptManager* scripts = GetItemScriptManager();
    const CItemScript* script = scripts ? scripts->Find(part) : nullptr;
    if (!script || script->displayName.empty()) return;
    // Counted after the checks above, so the total covers just the parts that have a line in the
    // box.
    if (worn) ++m_wornParts;
    AddString(script->displayName, worn ? kWornColour : kNotWornColour, false);
}

void CUIInfoBoxSetItem::FillSetParts(const NuvorItem* item, int setId, bool preview) {
    // Cleared before the early returns, so a fill that finds no set leaves a count of 0.
    m_wornParts = 0;
    if (!item) return;
    const CSetItemAdvanceEntry* set = FindSet(m_manager, setId);
    if (!set || set->name.empty()) return;
    AddString(set->name, kTitleColour, false);
    const std::vector<int> parts = PartsOf(*set);
    const int ownSlot = NuvorItemManager::GetEquipSlot(item);
    // A slot's part is worn when the slot holds a piece of this set (in preview: the described item's slot).
    auto wornInSlot = [&](int slot) {
        if (preview) return slot == ownSlot;
        const NuvorItem* worn = EquippedItem(slot);
        // Compares set ids, so a piece of the set counts even when its item id differs from the
        // one in the record.
        return worn && worn->GetSetId() == setId;
    };
    // A slot holds the given part (in preview: the described item is it).
    auto holds = [&](int slot, int part) { return part != 0 && ItemType(preview ? item : EquippedItem(slot)) == part; };
    // The set type decides which equipment slots carry the set, and with them the order of the
    // lines.
    switch (set->setType) {
    case 0: {
        for (int slot = 0; slot <= 6; ++slot) AddPartLine(*set, slot, wornInSlot(slot));
        // Each worn accessory marks the first still unmarked accessory part it is.
        bool marked[4] = {};
        // Marking one part per worn accessory keeps duplicates apart: if the first two accessory
        // parts have the same id, one such item worn marks the first and a second item marks the
        // second.
        for (int slot : kAccessorySlots) {
            const int type = ItemType(preview ? item : EquippedItem(slot));
            for (int a = 0; a < 4; ++a)
                if (!marked[a] && parts[size_t(7 + a)] != 0 && parts[size_t(7 + a)] == type) {
                    marked[a] = true;
                    break;
                }
        }
        for (int a = 0; a < 4; ++a) AddPartLine(*set, kAccessorySlots[a], marked[a]);
        break;
    }
    case 1:
        // Slot 28 stands for both of the first two parts here, so they are told apart by item id;
        // the set id alone would mark both. The 2 in the second call just picks part 1 for the
        // line.
        AddPartLine(*set, 28, holds(28, parts[2]));
        AddPartLine(*set, 2, holds(28, parts[1]));
        AddPartLine(*set, 14, wornInSlot(14));
        AddPartLine(*set, 7, wornInSlot(7));
        AddPartLine(*set, 8, wornInSlot(8));
        break;
    case 2:
        for (int slot = 23; slot <= 27; ++slot) AddPartLine(*set, slot, wornInSlot(slot));
        break;
    case 3:
        for (int slot = 18; slot <= 22; ++slot) AddPartLine(*set, slot, wornInSlot(slot));
        break;
    default:
        break;
    }
    // Runs after the part lines because AddPartLine builds up the count they show.
    if (CTextMgr* texts = CTextMgr::GetInstance()) {
        char line[256];
        if (texts->FormatText(kWornCountText, line, sizeof line, "%d,%d", m_wornParts, set->setItemNum))
            AddString(line, kCountColour, false);
    }
    // The lines may have pushed this box left to stay on the viewport, over the item box, so the
    // item box is moved to its left again.
    if (CUIBase* box = Manager(m_manager) ? Manager(m_manager)->FindWindowById(CUIInfoBox::kWindowId) : nullptr)
        box->SetPosition(m_x - 2 * kMargin - box->GetWidth(), m_y);
}

// Has to run after FillSetParts, whose count decides which stages are marked. Nothing is added
// unless the set, its name and the item explanation window are all there.
void CUIInfoBoxSetItemOption::FillSetOptions(const NuvorItem* item, int setId) {
    CUIMgr* ui = Manager(m_manager);
    if (!item || !ui) return;
    const CSetItemAdvanceEntry* set = CUIInfoBoxSetItem::FindSet(m_manager, setId);
    if (!set || !ui->FindWindowById(CItemExplain::kWindowId) || set->name.empty()) return;
    AddString(Text(kTitleText), kTitleColour, false);
    auto* partsBox = dynamic_cast<CUIInfoBoxSetItem*>(ui->FindWindowById(CUIInfoBoxSetItem::kWindowId));
    const int worn = partsBox ? partsBox->GetWornParts() : 0;
    const std::string label = Text(kStageText);
    // Stage s (s worn parts) holds the bonuses of step s - 2.
    for (int stage = 2; stage <= set->setItemNum && stage - 2 < CSetItemAdvanceEntry::kSteps; ++stage) {
        std::vector<std::string> bonuses;
        for (int b = 0; b < CSetItemAdvanceEntry::kBonuses; ++b) {
            // The record keeps all steps in one flat array, kBonuses entries for each: stage 2
            // starts at 0 and stage 3 at kBonuses.
            const size_t at = size_t((stage - 2) * CSetItemAdvanceEntry::kBonuses + b);
            // A value of 0 means the place holds no bonus.
            if (set->attributeValues[at] == 0) continue;
            const int code = CSetItemAdvanceScriptManager::AttributeTypeFromName(set->attributeNames[at].c_str());
            std::string text;
            // Filled by the formatter but not used for the line; the colour chosen below from the
            // worn count applies to the whole stage.
            int colour = kTitleColour;
            CChatWindows::FormatAttributeText(text, code, set->attributeValues[at], &colour, 0);
            if (!text.empty()) bonuses.push_back(text);
        }
        const int colour = worn >= stage ? kWornColour : kNotWornColour;
        const size_t k = bonuses.size();
        auto t = [&](size_t i) { return bonuses[i].c_str(); };
        char first[256], second[256];
        // Stays empty for up to three bonuses, and AddString ignores an empty text, so such a
        // stage takes one line.
        second[0] = '\0';
        switch (k) {
        // Moves on to the next stage, so a stage without bonuses leaves no line.
        case 0: continue;
        case 1: std::snprintf(first, sizeof first, "%d %s  %s", stage, label.c_str(), t(0)); break;
        case 2: std::snprintf(first, sizeof first, "%d %s  %s,  %s", stage, label.c_str(), t(0), t(1)); break;
        case 3: std::snprintf(first, sizeof first, "%d %s  %s,  %s,  %s", stage, label.c_str(), t(0), t(1), t(2)); break;
        // Four bonuses split two and two, five split three and two. The second line has no stage
        // number, as it continues the first.
        case 4:
            std::snprintf(first, sizeof first, "%d %s  %s,  %s", stage, label.c_str(), t(0), t(1));
            std::snprintf(second, sizeof second, "%s,  %s", t(2), t(3));
            break;
        default:
            std::snprintf(first, sizeof first, "%d %s  %s,  %s,  %s", stage, label.c_str(), t(0), t(1), t(2));
            std::snprintf(second, sizeof second, "%s,  %s", t(3), t(4));
            break;
        }
        // Neither line wraps, so the box grows to the widest stage.
        AddString(first, colour, false);
        AddString(second, colour, false);
    }
    // The set box's SetPosition moves the item box as well, so this one call lines up all three
    // boxes from right to left.
    if (partsBox) partsBox->SetPosition(m_x - 2 * kMargin - partsBox->GetWidth(), m_y);
}
