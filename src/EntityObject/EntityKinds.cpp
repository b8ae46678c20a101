/*
 * Answers questions about entity kinds and race bits from fixed tables. GetEntityKindInfo searches
 * the rows for a kind, and IsInteractiveNetKind reads its flag from the row found. The other kind
 * tests compare numbers themselves and do not consult the table, so a new kind may have to be
 * entered in several places.
 */
#include "EntityObject/EntityKinds.h"

namespace {

struct KindRow {
    int kind;
    EntityKindInfo info;
};

constexpr EntityKindInfo kOther = {"\\model\\etc", 0x00, 160, false};

constexpr KindRow kRows[] = {
    {3, {"\\model\\player", 0x34, 20, true}},
    {4, {"\\model\\monster", 0x34, 30, true}},
    {5, {"\\model\\npc", 0x34, 40, true}},
    {6, {"\\model\\building", 0x22, 80, false}},
    {7, {"\\model\\tree", 0x22, 140, false}},
    {8, {"\\model\\etc", 0x22, 100, false}},
    {9, {"\\model\\grass", 0x22, 110, false}},
    {10, {"\\model\\natureobject", 0x22, 150, false}},
    {11, {"\\model\\item", 0x34, 130, true}},
    {12, {"\\model\\effect", 0x02, 160, false}},
    {13, {"\\model\\etc", 0x02, 160, false}},
    {16, {"\\model\\etc", 0x04, 160, false}},
    {17, {"\\model\\etc", 0x00, 160, false}},
    {19, {"\\model\\bush", 0x22, 10, false}},
    {20, {"\\model\\dynagrass", 0x24, 10, false}},
    {21, {"\\model\\dynatree", 0x24, 10, false}},
    {22, {"\\model\\aniclientobject", 0x24, 60, false}},
    {27, {"\\model\\monster", 0x34, 30, true}},
    {28, {"\\model\\etc", 0x02, 160, false}},
    {29, {"\\model\\etc", 0x02, 160, false}},
    {30, {"\\model\\etc", 0x02, 160, false}},
    {49, {"\\model\\item", 0x34, 160, true}},
    {50, {"\\model\\buildingsiege", 0x22, 70, false}},
    {51, {"\\model\\npc", 0x34, 40, true}},
    {62, {"\\model\\monster", 0x24, 30, true}},
    {65, {"\\model\\monster", 0x34, 160, false}},
    {71, {"\\model\\monster", 0x34, 30, true}},
    {76, {"\\model\\item", 0x34, 160, true}},
};

}  // namespace

// The reference points into constant data and stays valid for the whole run. A kind without a row,
// such as 14, gets kOther, so callers need no check for a missing kind.
const EntityKindInfo& GetEntityKindInfo(int kind) {
    for (const KindRow& row : kRows)
        if (row.kind == kind) return row.info;
    return kOther;
}

bool IsInteractiveNetKind(const EntityKey& key) { return GetEntityKindInfo(key.Kind()).interactive; }

bool IsMonsterOrTrapKind(const EntityKey& key) {
    return key.Kind() == EntityKinds::kMonster || key.Kind() == EntityKinds::kTrap;
}

bool IsPetKind(const EntityKey& key) { return key.Kind() == EntityKinds::kPet; }

// This list is separate from the table's interactive flag and differs from it at kind 62, which is
// interactive there but false here.
bool IsServerCharacterKind(int kind) {
    switch (kind) {
        case 3: case 4: case 5: case 11: case 27: case 49: case 51: case 71: case 76: return true;
        default: return false;
    }
}

int ClassCodeToRace(uint32_t classCode) {
    // Only bits 8 to 15 count, and exactly one must be set; the result is that bit's number less
    // 8. 0x30106 masks to 0x0100 and gives 0, 0x0800 gives 3, and 0x0300 or 0 gives 100, which
    // lies outside the race numbers 0 to 7.
    switch (classCode & 0xFF00) {
        case 0x0100: return 0;
        case 0x0200: return 1;
        case 0x0400: return 2;
        case 0x0800: return 3;
        case 0x1000: return 4;
        case 0x2000: return 5;
        case 0x4000: return 6;
        case 0x8000: return 7;
        default: return 100;
    }
}
