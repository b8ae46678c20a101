/*
 * Builds inventory items from records or bare ids, places them in a player's slots, and turns item
 * result codes into chat lines and voices. An item is created when its type has a script; the add
 * and equip methods then hand it to the slot manager of the player, and a refusal deletes it
 * again, so a null result means nothing was kept. The script table and the two kind-name maps are
 * set up by the constructor and serve the later lookups. The local player, the text manager and
 * other singletons are reached through globals that may be absent, which is why so many steps test
 * for null first.
 */
#include "item/NuvorItemManager.h"

#include "EntityObject/MouseHandler.h"

#include "EntityObject/EntityClasses.h"
#include "EntityObject/PlayerEntity.h"
#include "utility/ScreenPort.h"
#include "app/state/ClientApplication.h"
#include "app/base/BugReport.h"
#include "item/EquipManager.h"
#include "item/ItemAttributes.h"
#include "effectengine/WeaponItemEffects.h"
#include "app/state/ContentsManager.h"
#include "item/ItemScriptManager.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "item/ItemScript.h"
#include "tables/ItemClassTables.h"
#include "tables/ItemFishingTable.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "tables/TextMgr.h"

#include <cstdio>

namespace {

constexpr int32_t kNoScriptReport = 355;
constexpr int32_t kCreateFailReport = 396;
constexpr int kItemErrorMessageType = 12;

struct KindName {
    int text;
    int kind;
};

// Game text -> item kind, in insertion order; the first row wins for a repeated text.
constexpr KindName kKindNames[] = {
    {3402, 1},     {3403, 2},     {3404, 4},     {3405, 3},     {3406, 5},     {3407, 9},   {3408, 10},  {3409, 11},
    {3410, 12},    {3411, 6},     {3412, 7},     {3466, 8},     {3951, 235},   {3952, 234}, {3414, 13},  {3415, 14},
    {3416, 16},    {3417, 15},    {3418, 17},    {3419, 18},    {3421, 19},    {3422, 21},  {3423, 20},  {3425, 23},
    {3426, 22},    {3497, 97},    {3429, 24},    {3430, 25},    {3431, 26},    {3432, 27},  {3494, 82},  {3495, 83},
    {3496, 84},    {3434, 29},    {3435, 30},    {3437, 34},    {3438, 39},    {3439, 40},  {3440, 41},  {3441, 42},
    {3442, 37},    {3443, 38},    {3468, 167},   {3444, 36},    {3445, 43},    {3446, 35},  {3447, 46},  {3448, 28},
    {8900001, 214}, {7000066, 215}, {3067, 213}, {3449, 33},    {3453, 54},    {3454, 55},  {3456, 66},  {3457, 67},
    {3458, 68},    {3498, 93},    {3397, 121},   {3398, 122},   {3399, 123},   {3396, 148}, {3395, 149}, {3390, 245},
    {3391, 246},   {3392, 247},   {3393, 248},   {3394, 249},   {3459, 53},    {3461, 69},  {3462, 70},  {3463, 71},
    {3499, 94},    {3464, 72},    {3467, 81},    {4501, 52},    {4502, 131},   {3053, 147}, {3054, 95},  {3054, 221},
    {3055, 120},   {3060, 160},   {3061, 171},   {3062, 172},   {3069, 173},   {3063, 174}, {3064, 175}, {3070, 176},
    {3071, 177},   {3072, 178},   {3073, 179},   {3074, 253},   {3075, 180},   {3076, 181}, {3077, 182}, {3065, 161},
    {3414, 228},   {3415, 229},   {3416, 231},   {3417, 230},   {3418, 232},   {3953, 236}, {3954, 242},
};
// Adding or removing a row must change this count too, so an accidental edit of the table stops
// the build.
static_assert(sizeof kKindNames / sizeof kKindNames[0] == 103);

// A code that has no row is different from a row with text 0: the first is shown as an undefined
// error, the second shows nothing.
struct ErrorRow {
    int code;
    int text;
};

// Item result code -> game text (text 0: a silent code).
constexpr ErrorRow kItemErrors[] = {
    {0, 0},       {92, 0},      {96, 0},       {104, 0},      {108, 0},      {109, 0},      {111, 0},
    {113, 0},     {114, 0},     {115, 0},      {116, 0},      {202, 0},      {232, 0},      {1, 1101},
    {2, 1101},    {3, 1101},    {21, 1101},    {22, 1101},    {25, 1101},    {4, 1102},     {5, 2106},
    {42, 2106},   {6, 2329},    {7, 1103},     {66, 1103},    {8, 705},      {9, 1104},     {10, 1105},
    {105, 1105},  {11, 2312},   {12, 1106},    {55, 1106},    {13, 706},     {14, 2321},    {15, 3502},
    {48, 3502},   {16, 3307},   {17, 3103},    {18, 707},     {19, 2319},    {20, 708},     {23, 709},
    {24, 710},    {30, 710},    {26, 711},     {27, 1013},    {28, 712},     {29, 713},     {31, 714},
    {32, 715},    {33, 716},    {34, 3520},    {36, 3504},    {49, 3504},    {38, 3505},    {39, 4514},
    {41, 2102},   {44, 3506},   {46, 3503},    {47, 3501},    {51, 3521},    {126, 3521},   {52, 3507},
    {68, 6530},   {85, 6530},   {186, 6530},   {69, 3509},    {70, 3510},    {71, 3511},    {72, 3513},
    {73, 3512},   {74, 3514},   {75, 1400013}, {78, 3517},    {80, 1899993}, {81, 3516},    {82, 2804},
    {83, 3515},   {90, 3515},   {84, 1400018}, {86, 2134},    {87, 1400001}, {88, 1400002}, {89, 1633},
    {91, 1400003}, {93, 1600024}, {94, 1600025}, {95, 5012},  {98, 3518},    {99, 3519},    {100, 108},
    {101, 1400025}, {209, 1400025}, {102, 1400024}, {103, 1400023}, {106, 1902014}, {107, 70394}, {110, 1902015},
    {112, 1902005}, {117, 1902002}, {118, 1902004}, {119, 1902013}, {120, 1902012}, {121, 1902011},
    {122, 1902009}, {123, 1902010}, {127, 70266}, {128, 70294}, {129, 70294}, {134, 5610}, {135, 5618},
    {143, 1400039}, {144, 1400040}, {152, 2310}, {154, 1702001}, {156, 4328}, {157, 4329}, {161, 4330},
    {185, 4330},  {162, 4320},  {163, 7769},   {164, 8011},   {170, 70443},  {171, 7768},   {172, 70444},
    {175, 4509},  {176, 4506},  {179, 70420},  {180, 70421},  {181, 70422},  {182, 70423},  {183, 70424},
    {184, 70425}, {187, 6544},  {188, 6546},   {189, 6545},   {255, 6545},   {263, 6545},   {190, 6547},
    {194, 6549},  {195, 3522},  {196, 70508},  {197, 70509},  {204, 6612},   {233, 1931042}, {249, 2006154},
    {256, 19496}, {261, 2314},  {262, 6800},
};

// Codes 7 and 66 share a voice just as they share text 1103. Null means the text appears without a
// voice.
const char* ItemErrorVoice(int code) {
    switch (code) {
    case 4: return "SystemVoice\\sys_voice27.wav";
    case 7:
    case 66: return "SystemVoice\\sys_voice23.wav";
    case 78: return "SystemVoice\\sys_voice20.wav";
    default: return nullptr;
    }
}

// The cast gives null for a null entity and for one that is not a player, so callers need a single
// test to cover both.
NuvorItemSlotManager* PlayerSlotsOf(EntityObjectClass* entity) {
    CPlayer* player = dynamic_cast<CPlayer*>(entity);
    return player ? player->GetItemSlotManager() : nullptr;
}

// Also false while there is no local player, so callers that refuse other players' items test
// g_pPlayerEntity separately before relying on this.
bool IsLocal(const EntityObjectClass* entity) {
    return g_pPlayerEntity && entity == static_cast<const EntityObjectClass*>(g_pPlayerEntity);
}

// These kinds must stay the same as the ones GetEquipSlotOfKind sends to slot 9, because
// GetEquipSlot spreads exactly this group over slots 9 to 12.
bool IsRingKind(int kind) { return kind == 19 || kind == 20 || kind == 21 || kind == 95 || kind == 221; }

// A null item yields -1, which matches no kind used in this code, so an empty slot can be compared
// without a test of its own.
int ItemKindOf(const NuvorItem* item) { return item ? item->GetAttribute(IAT_ITEM_TYPE) : -1; }

// Reports another player's bag record: the client only knows another player's equipment.
void ReportOtherClientItem(const EntityObjectClass* entity, uint32_t itemType, const char* subject) {
    // The local player is dereferenced below without a check; both callers have already made sure
    // that it exists.
    char body[512];
    const NuvorID2 other = entity ? NuvorID2(entity->GetTypeWord(), entity->GetId()) : NuvorID2();
    std::snprintf(body, sizeof body, "cur player Type:%x, Id:%x,  gClient Type:%x, Id:%x, ItemType:%x", other.type,
                  other.id, g_pPlayerEntity->GetTypeWord(), g_pPlayerEntity->GetId(), itemType);
    SendBugReport(kCreateFailReport, subject, body);
}

uint32_t OptionPair(const NuvorItem* item, int low, int high) {
    // Each half is cut to 16 bits before joining, so a negative low option cannot spread its sign
    // into the upper half. Low 1 and high 2 give 0x20001, which is 131073.
    return uint32_t(uint16_t(item->GetOption(low))) | uint32_t(uint16_t(item->GetOption(high))) << 16;
}

// Expiry from the timer attribute: minutes of use less the used seconds, or minutes from the start.
void SetExpiry(NuvorItem* item) {
    // Two different quantities end up in the expire time. Above kTimerNone it is the number of
    // seconds left: a remainder of 30 with 600 seconds used gives 1800 - 600 = 1200. Below it, it
    // is a moment on the start time's clock: start 1000 and timer 30 give 2800. A timer equal to
    // kTimerNone, zero or negative leaves the item's expiry untouched.
    const int timer = item->GetAttribute(IAT_TIMER_TYPE);
    if (timer > kTimerNone) {
        const int64_t used = OptionPair(item, kOptionUsedSecondsLow, kOptionUsedSecondsHigh);
        item->SetExpireTime(double(int64_t(timer % kTimerNone) * 60 - used));
    } else if (timer > 0 && timer < kTimerNone) {
        const int64_t start = OptionPair(item, kOptionStartTimeLow, kOptionStartTimeHigh);
        item->SetExpireTime(double(start + int64_t(timer) * 60));
    }
}

}  // namespace

NuvorItemManager::NuvorItemManager(const std::string& rootFolder, int serviceCode)
    : m_scripts(std::make_unique<CItemScriptManager>(rootFolder + "\\data", serviceCode)),
      m_classDamage(std::make_unique<CPlayerClassDamageTable>(rootFolder + "\\data")),
      m_fishing(std::make_unique<CItemFishingTable>()) {
    // The fishing table gets the script manager as an argument, so the load happens in the body,
    // after the scripts have been built.
    m_fishing->Load((rootFolder + "\\data").c_str(), m_scripts.get(), CItemFishingTable::kAll);
    BuildItemKindNames();
}

NuvorItemManager::~NuvorItemManager() = default;

// The caller owns the new item. A type without a script gives null and sends a report, so the
// result must be tested before use.
NuvorItem* NuvorItemManager::CreateItem(const QR_ITEM& record) {
    if (CItemScript* script = m_scripts ? m_scripts->Find(int(record.type)) : nullptr)
        return new NuvorItem(record, script);
    char body[512];
    const NuvorID2 id(record.type, record.id);
    std::snprintf(body, sizeof body, "CreateItem with qrItem  QR_item type:%x, id:%x,  NuvorID2 type:%x, id:%x ",
                  record.type, record.id, id.type, id.id);
    SendBugReport(kNoScriptReport, "item script null", body);
    return nullptr;
}

// Only the type and id are known here, so inventory, slot and options are left for the caller to
// set.
NuvorItem* NuvorItemManager::CreateItemFromID2(const NuvorID2& id) {
    if (CItemScript* script = m_scripts ? m_scripts->Find(int(id.type)) : nullptr) return new NuvorItem(id, script);
    char body[512];
    std::snprintf(body, sizeof body, "CreateItem Fail with NuvorID2 item type : %x ", id.type);
    SendBugReport(kCreateFailReport, "CreateItem Fail", body);
    return nullptr;
}

NuvorItem* NuvorItemManager::CreateItemFromEntityItem(const QR_NewEntityItem& record, EntityObjectClass*) {
    CItemScript* script = m_scripts ? m_scripts->Find(int(record.type)) : nullptr;
    if (!script) {
        char body[512];
        std::snprintf(body, sizeof body, "CreateItem Fail with qr_NewEntityItem  item type : %x ", record.type);
        SendBugReport(kCreateFailReport, "CreateItem Fail", body);
        return nullptr;
    }
    // The id constructor carries no place, so inventory and slot are copied from the record by
    // hand. The item is not in any slot manager yet and still belongs to the caller.
    NuvorItem* item = new NuvorItem(NuvorID2(record.type, record.id), script);
    item->SetInven(record.inventory);
    item->SetSlot(record.slot);
    return item;
}

// On success the slot manager holds the item and the returned pointer is just for further use, so
// the caller must not delete it. On each failure the item is deleted here and null is returned.
NuvorItem* NuvorItemManager::CreateAndAddItem(const QR_ITEM& record, EntityObjectClass* entity, bool putOnMesh) {
    NuvorItem* item = CreateItem(record);
    if (!item) return nullptr;
    NuvorItemSlotManager* slots = PlayerSlotsOf(entity);
    // Inventory 0 is the equipment. With putOnMesh false an equipment record goes through the
    // other branch instead, where it is stored without being equipped and is accepted for the
    // local player only, once one exists.
    if (record.inventory == 0 && putOnMesh) {
        if (!slots || !slots->EquipItemLogged(record.slot, item, "CreateAndAddItem")) {
            delete item;
            return nullptr;
        }
        item->SetInven(0);
    } else {
        if (g_pPlayerEntity && !IsLocal(entity)) {
            ReportOtherClientItem(entity, record.type, "Other Client Item info QR_Item");
            delete item;
            return nullptr;
        }
        // A refused place would leave the item owned by no one.
        if (!slots || !slots->SetItem(record.inventory, record.slot, item, "CreateAndAddItem With QR_ITEM")) {
            char body[512];
            std::snprintf(body, sizeof body, "SetItem refused inven:%d, slot:%d, ItemType:%x, id:%x",
                          int(record.inventory), int(record.slot), record.type, record.id);
            SendBugReport(kCreateFailReport, "CreateAndAddItem SetItem Fail", body);
            delete item;
            return nullptr;
        }
        item->SetInven(record.inventory);
    }
    item->SetSlot(record.slot);
    if (item->GetOption(64) != 0 && g_pPlayerEntity) {
        if (NuvorItemSlotManager* local = g_pPlayerEntity->GetItemSlotManager()) {
            // Slots counted from 13 map straight to a bag number, so 14 gives 1 and 15 gives 2.
            // Slot 29 lies outside that run and is mapped by hand to 5, where the subtraction
            // would give 16.
            const int bag = record.slot == 29 ? 5 : int(record.slot) - 13;
            // The item's attribute and the slot manager's flag for the bag are cleared together so
            // that they keep agreeing; an attribute that is already 0 needs neither step.
            if (item->GetAttribute(IAT_NO_WEIGHT) != 0) {
                item->SetAttribute(IAT_NO_WEIGHT, 0);
                local->SetNoWeightFlag(bag, 0);
            }
            if (item->GetAttribute(IAT_NO_DROP) != 0) {
                item->SetAttribute(IAT_NO_DROP, 0);
                local->SetNoDropFlag(bag, 0);
            }
        }
    }
    // Reads the timer attribute and the option pairs, so it has to follow the creation that fills
    // them from the record.
    SetExpiry(item);
    // No null test is needed: both branches above return early when there is no slot manager.
    slots->UpdateWeight();
    return item;
}

NuvorItem* NuvorItemManager::CreateAndAddItem(const QR_NewEntityItem& record, EntityObjectClass* entity,
                                              bool putOnMesh) {
    (void)putOnMesh;
    // Unlike the QR_ITEM overload, this one lets the inventory number alone decide between
    // equipping and storing, and it sets no expiry.
    NuvorItem* item = CreateItemFromEntityItem(record, entity);
    if (!item) return nullptr;
    NuvorItemSlotManager* slots = PlayerSlotsOf(entity);
    bool placed = false;
    if (record.inventory != 0) {
        if (g_pPlayerEntity && !IsLocal(entity)) {
            ReportOtherClientItem(entity, record.type, "Other Client Item info QR_NewEntityItem");
            delete item;
            return nullptr;
        }
        placed = slots && slots->SetItem(record.inventory, record.slot, item, "CreateAndAddItem QR_NewEntity");
    } else {
        // The place is set before equipping, so the item already carries its slot while the slot
        // manager handles it.
        item->SetInven(0);
        item->SetSlot(record.slot);
        placed = slots && slots->EquipItemLogged(record.slot, item, "Create And AddItem with QR_NewEntityItem");
    }
    // Collects a missing slot manager and a refused place in one spot, so that the item is
    // released once, and the weight below is updated only for a placed item.
    if (!placed) {
        delete item;
        return nullptr;
    }
    item->SetInven(record.inventory);
    item->SetSlot(record.slot);
    slots->UpdateWeight();
    return item;
}

namespace {

constexpr int32_t kEquipCreateFailReport = 351;
// The armour slots that a slot 14 costume replaces. They hold kinds 13, 14, 16 and 17 and their
// alternatives, as GetEquipSlotOfKind assigns them.
constexpr int kCoveredSlots[] = {1, 2, 3, 4};
constexpr int kCostumeSlots[] = {7, 8, 14, 28};

// The costume display bit of a costume slot.
uint32_t CostumeShownBit(int slot) {
    switch (slot) {
    case 7: return 0x40;
    case 8: return 0x80;
    case 14: return 0x20;
    case 28: return 0x10;
    default: return 0;
    }
}

// Armour under a costume: what each covered and costume slot shows once the new item is worn there.
void DressUnderCostume(CPlayer* player, NuvorItemSlotManager* slots, NuvorItem* item, int slot) {
    auto current = [slots](int s) { return slots->GetItem(0, s); };
    // Stands in for the state after equipping: the new item at its own slot, the stored one
    // elsewhere.
    auto worn = [&](int s) { return s == slot ? item : current(s); };
    auto putOn = [player](NuvorItem* it, int s) {
        if (it) CEquipManager::ApplyEquipMeshOnActor(player, it, nullptr, s);
    };
    auto takeOff = [player](NuvorItem* it, int s) {
        if (it) CEquipManager::ApplyEquipMeshOnActor(player, nullptr, it, s);
    };
    const uint32_t word = player->characterOptions;
    // With no display bits set, costumes come off and armour goes on. A new item for slot 14 is
    // then not drawn at all, because costume slots are only taken off here.
    if (word == 0) {
        for (int s : kCostumeSlots) takeOff(current(s), s);
        for (int s : kCoveredSlots) putOn(worn(s), s);
        return;
    }
    // The slot 14 costume counts as worn if it is already there or is the item now arriving. For
    // word 0x60 and a new slot 14 item, slots 1 to 4 come off, 14 and 7 go on, and 8 and 28 are
    // taken off.
    if ((word & 0x20) != 0 && (current(14) || slot == 14)) {
        for (int s : kCoveredSlots) takeOff(current(s), s);
        for (int s : kCostumeSlots)
            if (NuvorItem* it = worn(s)) (word & CostumeShownBit(s)) != 0 ? putOn(it, s) : takeOff(it, s);
        return;
    }
    // No slot 14 costume is shown, so armour is visible and only the separate pieces follow their
    // own bits. Word 0x50 puts on slots 1 to 4, then 7 and 28, and takes 8 off. Slot 14 is missing
    // from the last loop because it was just removed.
    for (int s : kCostumeSlots) takeOff(current(s), s);
    for (int s : kCoveredSlots) putOn(worn(s), s);
    for (int s : {7, 8, 28})
        if (NuvorItem* it = worn(s)) (word & CostumeShownBit(s)) != 0 ? putOn(it, s) : takeOff(it, s);
}

}  // namespace

// Looks for the slot manager before creating anything, so an entity that is not a player costs no
// cleanup. On success the item stays in the equipment; on failure it is deleted.
NuvorItem* NuvorItemManager::CreateAndEquipItem(const NuvorID2& id, EntityObjectClass* entity, uint8_t reinforceStep,
                                                uint8_t option79, int requestedSlot) {
    auto* player = dynamic_cast<CPlayer*>(entity);
    NuvorItemSlotManager* slots = PlayerSlotsOf(entity);
    if (!slots) return nullptr;
    NuvorItem* item = CreateItemFromID2(id);
    if (!item) {
        char body[1024];
        std::snprintf(body, sizeof body, "type:%x, id:%x", id.type, id.id);
        SendBugReport(kEquipCreateFailReport, "create and equip nuvoritem id", body);
        return nullptr;
    }
    if (reinforceStep != 0) item->SetOption(kOptionWeaponReinforce, reinforceStep);
    if (option79 != 0) item->SetOption(79, option79);
    const int mainKind = ItemKindOf(slots->GetItem(0, 5));
    int slot = requestedSlot;
    // The second-hand rule wins over the requested slot: with content 59 on, a kind 1 item goes to
    // slot 6 when slot 5 holds kind 2, 3 or 4, even if 5 was asked for. Otherwise a request
    // outside the equipment range, such as -1, means the slot is chosen from the kind.
    if (ContentOn(59) && ItemKindOf(item) == 1 && mainKind >= 2 && mainKind <= 4) slot = 6;
    else if (slot < 0 || slot >= NuvorItemSlotManager::kEquipmentSlots) slot = GetEquipSlot(item);
    // The kind has no equipment slot, and no mesh has been touched yet, so deleting the item is
    // enough.
    if (slot < 0) {
        delete item;
        return nullptr;
    }
    item->SetInven(0);
    item->SetSlot(slot);
    // Slots 1 to 4 and 14 hide or reveal each other, so they are redrawn as a group. Other slots
    // only need their own mesh put on. The player pointer is valid in the group case because the
    // slot manager was found through the same cast.
    const bool costumed = slot == 14 || (slot >= 1 && slot <= 4);
    if (costumed) DressUnderCostume(player, slots, item, slot);
    else CEquipManager::ApplyEquipMeshOnActor(entity, item, nullptr, slot);
    if (!slots->EquipItemLogged(slot, item, "Create And Equip NuvorItem")) {
        // The meshes just put on name an item that is going.
        CEquipManager::ApplyEquipMeshOnActor(entity, nullptr, item, slot);
        delete item;
        return nullptr;
    }
    // Comes after the equip has succeeded, so the effect is refreshed with the new item in its
    // slot.
    if (auto* net = dynamic_cast<NetEntityClass2*>(entity)) UpdateElementalWeaponEffect(net, false);
    return item;
}

// Gives the one default slot of a kind, without looking at what is worn. A kind that cannot be
// equipped, including the -1 of a null item, gives -1.
int NuvorItemManager::GetEquipSlotOfKind(int kind) {
    if ((kind >= 1 && kind <= 12) || kind == 234 || kind == 235) return 5;
    // Ten kinds in a row map onto ten slots in a row: 135 gives 18 and 144 gives 27.
    if (kind >= 135 && kind <= 144) return kind - 117;
    switch (kind) {
    case 13: case 228: return 1;
    case 14: case 229: return 2;
    case 15: case 230: return 0;
    case 16: case 231: return 3;
    case 17: case 232: return 4;
    case 18: case 253: return 6;
    case 19: case 20: case 21: case 95: case 221: return 9;
    case 22: case 97: return 7;
    case 23: return 8;
    case 29: case 30: case 34: case 167: case 219: case 220: return 13;
    case 85: case 88: case 96: case 117: return 14;
    case 109: return 28;
    default: return -1;
    }
}

// For rings the local player's slots 9 to 12 are searched twice: first for an empty slot, then for
// a ring of the same kind to replace. With kinds 19, 20, 19 and 21 worn, a new kind 20 goes to
// slot 10. If neither search succeeds, slot 9 is used.
int NuvorItemManager::GetEquipSlot(const NuvorItem* item) {
    const int kind = ItemKindOf(item);
    if (!IsRingKind(kind) || !g_pPlayerEntity) return GetEquipSlotOfKind(kind);
    const NuvorItemSlotManager* slots = g_pPlayerEntity->GetItemSlotManager();
    if (!slots) return 9;
    for (int slot = 9; slot <= 12; ++slot)
        if (!slots->GetItem(0, slot)) return slot;
    for (int slot = 9; slot <= 12; ++slot)
        if (ItemKindOf(slots->GetItem(0, slot)) == kind) return slot;
    return 9;
}

// Decided by exclusion, so a null item and anything that is not a weapon also count as melee. Test
// for a weapon first where that matters.
bool NuvorItemManager::IsMeleeWeapon(const NuvorItem* item) { return !IsNonMeleeWeapon(item); }
bool NuvorItemManager::IsRangeWeapon(const NuvorItem* item) {
    const int kind = ItemKindOf(item);
    return kind == 11 || kind == 12;
}
bool NuvorItemManager::IsMagicWeapon(const NuvorItem* item) {
    const int kind = ItemKindOf(item);
    return kind == 9 || kind == 10 || kind == 235;
}
bool NuvorItemManager::IsNonMeleeWeapon(const NuvorItem* item) { return IsRangeWeapon(item) || IsMagicWeapon(item); }

// The texts have to be loaded before this runs, since a missing text is stored as an empty name.
// Repeated texts work in one direction each: 3414 is listed for 13 and 228, so its name finds 13,
// while both kinds find the name.
void NuvorItemManager::BuildItemKindNames() {
    CTextMgr* texts = CTextMgr::GetInstance();
    for (const KindName& row : kKindNames) {
        const char* text = texts ? texts->GetText(row.text) : nullptr;
        const std::string name = text ? text : "";
        m_kindByName.emplace(name, row.kind);
        m_nameByKind.emplace(row.kind, name);
    }
}

// 0 means unknown; no row of the table uses 0 as a kind.
int NuvorItemManager::FindItemKindByName(const std::string& name) const {
    auto at = m_kindByName.find(name);
    return at == m_kindByName.end() ? 0 : at->second;
}

std::string NuvorItemManager::GetItemKindText(int kind) const {
    auto at = m_nameByKind.find(kind);
    return at == m_nameByKind.end() ? std::string() : at->second;
}

// Accepts the same kinds as IsRangeWeapon, but works on the base type and therefore reads the
// attribute by number and does its own null test.
bool NuvorItemManager::IsRangedWeapon(const NuvorItemBase* item) {
    if (!item) return false;
    const int kind = item->GetAttribute(0);
    return kind == 11 || kind == 12;
}

// Has three outcomes: a positive text number, 0 for a code to be passed over in silence, and -1
// for a code the table does not know.
int NuvorItemManager::ItemErrorText(int code) {
    for (const ErrorRow& row : kItemErrors)
        if (row.code == code) return row.text;
    return -1;
}

// An unknown code is shown with its raw number and no voice. For a known code the voice is started
// before the empty-text check, so it is heard even when the text itself cannot be found.
void NuvorItemManager::ShowItemError(int code) {
    const int textNumber = ItemErrorText(code);
    if (textNumber == 0) return;
    std::string text;
    if (textNumber < 0) {
        char line[64];
        std::snprintf(line, sizeof line, "Not Defined Error[EITEM] : %d\n", code);
        text = line;
    } else {
        if (CTextMgr* texts = CTextMgr::GetInstance())
            if (const char* t = texts->GetText(textNumber)) text = t;
        if (const char* voice = ItemErrorVoice(code))
            if (ClientApplication* app = ClientApplication::Get()) app->PlaySystemVoice(voice);
    }
    if (text.empty()) return;
    screens::PostLine(text.c_str(), kItemErrorMessageType);
}

// Never returns null, so the result can go straight into a std::string.
const char* NuvorItemManager::Text(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? text : "";
}

void NuvorItemManager::PostLine(const std::string& text, short type) {
    screens::PostLine(text, type);
}

void NuvorItemManager::ShowError(int code) {
    if (NuvorItemManager* items = GetInstance()) items->ShowItemError(code);
}

void NuvorItemManager::PlayItemSound(uint32_t itemType) {
    // The leading :: picks the free function, which finds the manager through the instance;
    // without it the class member of the same name would be chosen.
    CItemScriptManager* scripts = ::GetItemScriptManager();
    const CItemScript* script = scripts ? scripts->Find(int(itemType)) : nullptr;
    if (!script || script->equipSound.empty()) return;
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(script->equipSound.c_str(), false, 0.0f);
}

void NuvorItemManager::ShowBlockedText(int code) {
    // These codes are read differently from those in kItemErrors: 20 means text 2314 here but 708
    // there. Codes other than 20 and 37 show nothing.
    const int number = code == 20 ? 2314 : code == 37 ? 9905 : 0;
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = number && texts ? texts->GetText(number) : nullptr;
    if (text && *text)
        screens::PostLine(text, kItemErrorMessageType);
}

void NuvorItemManager::ShowItemUseError(int code, int value) {
    const int number = code == 5 ? 103 : code == 6 ? 9901 : code == 7 ? 1900020 : 0;
    if (!number) {
        // The refusals the server cannot explain in a text of their own name the use that failed (the
        // pet food or the second consumable answer); a first-tier player's code 1 too.
        const bool flaggedPlayer = g_pPlayerEntity && (g_pPlayerEntity->GetTypeWord() >> 16) == 3 &&
                                   (g_pPlayerEntity->GetTypeWord() & 0x400) != 0;
        if ((code >= 2 && code <= 4) || (code == 1 && flaggedPlayer)) {
            char line[32];
            std::snprintf(line, sizeof line, "ProcessUseErr %d\n", value);
            PostLine(line, kItemErrorMessageType);
        }
        // The server's use codes with their texts and voices (20 has none here: 3305).
        NuvorItemSlotManager::ShowUseResult(code == 20 ? 0 : code);
        return;
    }
    std::string text = Text(number);
    // A negative value means there is nothing to add. Code 6 with value 3 shows text 9901 followed
    // by a space and 3.
    if (value >= 0) text += " " + std::to_string(value);
    PostLine(text, kItemErrorMessageType);
}

const int64_t* NuvorItemManager::FindExpItemValue(uint32_t type) const {
    const CItemScriptManager* scripts = GetItemScriptManager();
    const EtcItemDetails* details = scripts ? scripts->GetEtcDetails(int(type)) : nullptr;
    // Points into the script's details rather than at a copy, so it must not be kept longer than
    // the script manager. Null means the type has no such details.
    return details ? &details->getExp : nullptr;
}

// Returns 0 when the item fits, 15 when it is too heavy and 4 when no bag slot is free or the
// entity has no slot manager. The last two can be passed to ShowItemError, which has texts for
// both.
int NuvorItemManager::CheckCarryRoom(EntityObjectClass* entity, const NuvorItem* item) {
    if (g_pPlayerEntity) {
        if (const NuvorItemSlotManager* local = g_pPlayerEntity->GetItemSlotManager()) {
            const int64_t weight = int64_t(item ? item->GetAttribute(IAT_WEIGHT) : 0) + local->totalWeight;
            // Without a known limit nothing more can be carried.
            const int64_t limit = local->GetWeightLimit();
            // The load is compared as a whole percentage of the limit, and 300 is already too
            // much. With a limit of 1000, a total of 2999 gives 299 and passes, while 3000 gives
            // 300 and is refused. Testing the limit first also avoids dividing by zero.
            if (limit <= 0 || weight * 100 / limit >= 300) return 15;
        }
    }
    const NuvorItemSlotManager* slots = PlayerSlotsOf(entity);
    return slots && slots->HasEmptyBagSlot() ? 0 : 4;
}

// Null until the item manager exists, so callers test the result.
CItemScriptManager* GetItemScriptManager() {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    return items ? items->GetItemScriptManager() : nullptr;
}

// True means the held item is locked and the player has been told; false covers both an empty hand
// and a tradable item.
bool NuvorItemManager::CheckHeldItemTradeLock() const {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    const NuvorItem* item = mouse ? mouse->GetPickedItem() : nullptr;
    if (!item) return false;
    // Either lock is enough: bit 2 of option 76 on this one item, or a restriction reported by
    // GetTradeRestriction.
    if ((item->GetOption(76) & 2) == 0 && !GetTradeRestriction(item)) return false;
    PostLine(Text(6507), 12);
    return true;
}
