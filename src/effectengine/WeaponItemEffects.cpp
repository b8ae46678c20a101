/*
 * Chooses catalogue rows for the items in a character's hands and starts or stops them on the
 * entity's effect list. A row is found by item kind and subtype; the subtype comes from the weapon
 * type table, the enchant value, the guarder value or the active elemental skill. Some subtypes
 * come in a main-hand and a second-hand version, and the dual form or content switch 59 decides
 * which one applies. Stopping looks up the same rows again, so the subtype ranges in the stop
 * loops must cover whatever the choosing functions can return.
 */
#include "effectengine/WeaponItemEffects.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/NetEntity2.h"
#include "app/state/ContentsManager.h"
#include "effectengine/CommandEffects.h"
#include "effectengine/EffectSystem.h"
#include "effectengine/GameEffectTable.h"
#include "effectengine/WeaponEffectTypeTable.h"
#include "item/NuvorItem.h"
#include "tables/ReservedDef.h"

namespace {

constexpr int kMainHand = 5, kSecondHand = 6;
constexpr int kNoWeapon = 13, kZen = 8, kDagger = 1, kGuarder = 253;
constexpr int kEnchantGroup = 17, kFirstEnchantKey = 27, kLastEnchantKey = 38;
constexpr int kElementalSkills[] = {19073, 19074, 19075, 19076};

using contents::ContentOn;

bool IsPlayerWithRace(const NetEntityClass2* e, uint32_t bit) { return e && e->IsPlayer() && (e->key.type & bit); }

bool UnderDualForm(const NetEntityClass2* e) {
    return IsPlayerWithRace(e, 0x8000) && (e->skillSlots.HasAffect(16388) || e->skillSlots.HasAffect(16470));
}

int Kind(const NuvorItem* item) { return item ? item->GetAttribute(0) : -1; }

GameEffectInfo ItemRow(int kind, int subtype) {
    GameEffectInfo info;
    // The preset -1 means no row, so without a catalogue both Start and StopGroup do nothing.
    info.id = -1;
    if (CGameEffectTable* table = CGameEffectTable::GetInstance()) table->GetItemEffect(kind, subtype, info);
    return info;
}

// The answer tells whether there was a row to start; callers use it to decide whether the main
// hand is already served.
bool Start(NetEntityClass2* entity, const GameEffectInfo& info) {
    if (info.id < 0) return false;
    StartEffectOn(entity, info);
    return true;
}

void StopGroup(NetEntityClass2* entity, int kind, int subtype) {
    const GameEffectInfo info = ItemRow(kind, subtype);
    // The group is the row id in the upper 16 bits: row 12 is stopped as 786432.
    if (info.id >= 0 && entity->GetEffectList()) StopEntityEffect(entity->GetEffectList(), info.id << 16, 1);
}

// The second-hand (DIVIDE) column: a ZEN weapon in the dual form, or a dagger in slot 6 with
// content switch 59.
bool UsesSecondHandColumn(const NetEntityClass2* entity, const NuvorItem* item, int slot) {
    const int kind = Kind(item);
    if (kind == kZen && UnderDualForm(entity)) return true;
    return ContentOn(59) && kind == kDagger && slot == kSecondHand;
}

// The item's own type subtype, else its enchant subtype when it carries an enchant value.
int WeaponSubtype(const NetEntityClass2* entity, const NuvorItem* item, int slot) {
    if (!item) return 0;
    // The type table wins over the enchant value, so an item listed there shows its subtype even
    // without any enchant.
    if (const int typed = GetWeaponEffectTypeSubtype(entity, item, slot); typed != 0) return typed;
    if (item->GetOption(85) <= 0 && item->GetOption(79) <= 0) return 0;
    return GetWeaponEnchantSubtype(entity, item, slot);
}

// A guard item's subtype at its guarder value; 0 without a value or a table entry.
int GuarderSubtype(const NuvorItem* item) {
    const int value = GetGuarderOptionValue(item);
    if (value <= 0) return 0;
    // The guarder value serves as the level of the guard table. It is above 0 here, so the
    // unsigned cast cannot wrap.
    const int code = GetWeaponEffectTypeTable().GetGuardEffectSubType(int(item->GetId().type), unsigned(value));
    return code < 0 ? 0 : code;
}


// The skill's row of its main-hand or second-hand (DIVIDE) column, whatever the form; 0 for other skills.
int ElementalColumn(int skill, bool secondHand) {
    // Skill 19075 has index 2 and gives 32 for the main hand, 33 for the second. The four skills
    // fill 28 to 35, the range the elemental stop loops run over, so the order and length of the
    // skill array matter.
    for (int i = 0; i < 4; ++i)
        if (skill == kElementalSkills[i]) return 28 + 2 * i + (secondHand ? 1 : 0);
    return 0;
}

int ElementalSkillOf(const NetEntityClass2* entity) {
    // If several of these affects are active, the first in array order is taken.
    for (int skill : kElementalSkills)
        if (entity->skillSlots.HasAffect(skill)) return skill;
    return 0;
}

}  // namespace

int ElementalSubtypeForSkill(int skill, const NetEntityClass2* entity, bool secondHand) {
    return ElementalColumn(skill, secondHand && UnderDualForm(entity));
}

int GetWeaponEnchantSubtype(const NetEntityClass2* entity, const NuvorItem* item, int slot) {
    // Eleven entries for the keys 28 to 38. Each second-hand subtype is its normal one plus 11,
    // and both tables stay within 157 to 178, the range StopAllWeaponItemEffects clears.
    static const int kNormal[] = {163, 164, 165, 160, 161, 162, 157, 158, 159, 166, 167};
    static const int kDivide[] = {174, 175, 176, 171, 172, 173, 168, 169, 170, 177, 178};
    if (!item) return 0;
    int value = item->GetOption(85);
    if (value <= 0) value = item->GetOption(79);
    CReservedDef* reserved = CReservedDef::GetInstance();
    int found = 0;
    for (int key = kFirstEnchantKey; key <= kLastEnchantKey; ++key) {
        const int threshold = reserved ? reserved->GetInt(kEnchantGroup, key) : -1;
        // The first threshold above the value wins, so the thresholds have to rise with the key.
        // Without the reserved table every threshold is -1 and the result is 0 for any value.
        if (threshold > value) {
            found = key;
            break;
        }
    }
    // If key 27 held 50 and key 28 held 54, a value of 52 would find key 28, index 0 and subtype
    // 163, while 49 would stop at key 27 and give 0.
    if (found == 0 || found == kFirstEnchantKey) return 0;
    const int index = found - 28;
    return UsesSecondHandColumn(entity, item, slot < 0 ? item->GetSlot() : slot) ? kDivide[index] : kNormal[index];
}

int ItemSubtype(const NetEntityClass2* entity, const NuvorItem* item, int slot) {
    if (!item) return 0;
    return Kind(item) == kGuarder ? GuarderSubtype(item) : WeaponSubtype(entity, item, slot);
}

int GetGuarderOptionValue(const NuvorItem* item) {
    if (!item) return 0;
    const int guarderClass = item->GetAttribute(1);
    if (guarderClass == 11 || guarderClass == 21) return item->GetOption(86);
    if (guarderClass == 17) return item->GetOption(79);
    return 0;
}

int GetWeaponEffectTypeSubtype(const NetEntityClass2* entity, const NuvorItem* item, int slot) {
    if (!item) return 0;
    const int code = GetWeaponEffectTypeTable().GetWeaponEffectSubType(int(item->GetId().type));
    if (code < 0) return 0;
    // The second-hand version of a listed subtype is the code right after it, so the codes of such
    // pairs must be adjacent.
    return UsesSecondHandColumn(entity, item, slot < 0 ? item->GetSlot() : slot) ? code + 1 : code;
}

void PlayWeaponItemEffect(NetEntityClass2* entity, const NuvorItem* item, int slot) {
    if (!entity || !item) return;
    Start(entity, ItemRow(Kind(item), ItemSubtype(entity, item, slot)));
}

void StopWeaponItemEffect(NetEntityClass2* entity, const NuvorItem* item, int slot) {
    if (!entity || !item) return;
    const int kind = Kind(item);
    const bool weapon = (kind >= 1 && kind <= 12) || (kind >= 233 && kind <= 235);
    if (!weapon && kind != kGuarder) return;
    // The subtype is worked out from the present state of item and entity. Call this before the
    // item's options, its slot or the dual form change, or another row than the running one is
    // looked up.
    const int subtype = ItemSubtype(entity, item, slot);
    if (subtype != 0) StopGroup(entity, kind, subtype);
}

int UpdateWeaponItemEffect(NetEntityClass2* entity) {
    if (!entity) return -1;
    const NuvorItem* main = entity->GetEquippedItem(kMainHand);
    const NuvorItem* second = entity->GetEquippedItem(kSecondHand);
    const int k1 = Kind(main), k2 = Kind(second);
    const GameEffectInfo i1 = ItemRow(k1, WeaponSubtype(entity, main, -1));
    // The second hand may hold a guard item, so it goes through ItemSubtype, which tells guard
    // items from weapons.
    const GameEffectInfo i2 = ItemRow(k2, ItemSubtype(entity, second, -1));
    bool mainStarted = false;
    if (ContentOn(59)) {
        if (k1 == 2 || k1 == 3 || k1 == 4) mainStarted = Start(entity, i1);
        // A second-hand dagger ends the choice here. Main kind 2 with a dagger starts both rows,
        // but main kind 8 with a dagger starts only the dagger's.
        if (k2 == kDagger) {
            Start(entity, i2);
            return -1;
        }
    }
    // Skipped when the branch above has already started the main row, which would otherwise start
    // twice.
    if (!mainStarted) Start(entity, i1);
    if (k2 == kGuarder) Start(entity, i2);
    return -1;
}

void StopAllWeaponItemEffects(NetEntityClass2* entity) {
    if (!entity) return;
    const bool ownWeapons = IsPlayerWithRace(entity, 0x4000);
    const int first = ownWeapons ? 233 : 1, last = ownWeapons ? 235 : 12;
    for (int kind = first; kind <= last; ++kind) {
        for (int subtype = 157; subtype <= 178; ++subtype) StopGroup(entity, kind, subtype);
        // 246 and 247 lie outside the enchant range above and need their own calls.
        StopGroup(entity, kind, 246);
        StopGroup(entity, kind, 247);
    }
    // The guard table may name the fifth guarder family too (up to 292).
    for (int subtype = 248; subtype <= 292; ++subtype) StopGroup(entity, kGuarder, subtype);
}

int UpdateElementalWeaponEffect(NetEntityClass2* entity, bool keepZenColumn) {
    if (!entity || IsPlayerWithRace(entity, 0x4000)) return -1;
    const int skill = ElementalSkillOf(entity);
    // Without a buff the method leaves before the stop loops, so rows already running stay.
    // ShowElementalEffectWithoutWeapon stops them first.
    if (skill == 0) return -1;
    // All kinds and columns are stopped, because the running row may belong to a weapon or form
    // the entity no longer has.
    for (int kind = 1; kind <= kNoWeapon; ++kind)
        for (int subtype = 28; subtype <= 35; ++subtype) StopGroup(entity, kind, subtype);
    const NuvorItem* main = entity->GetEquippedItem(kMainHand);
    const NuvorItem* second = entity->GetEquippedItem(kSecondHand);
    const int k1 = Kind(main), k2 = Kind(second);
    const int mainSubtype = ElementalColumn(skill, false);
    const GameEffectInfo i1 = ItemRow(k1, mainSubtype);
    const GameEffectInfo i2 = ItemRow(k2, ElementalColumn(skill, true));
    if (ContentOn(59)) {
        bool started = false;
        if (k1 == 2 || k1 == 3 || k1 == 4) started = Start(entity, i1);
        if (k2 == kDagger) {
            Start(entity, i2);
            return -1;
        }
        // A main weapon of kind 2 to 4 is finished here; starting it again below would repeat its
        // row.
        if (started) return -1;
    }
    if (!main) {
        Start(entity, ItemRow(kNoWeapon, mainSubtype));
        return -1;
    }
    // For skill 19074 a ZEN weapon in the dual form takes subtype 31 instead of 30; keepZenColumn
    // holds it at 30.
    const int subtype = k1 == kZen && !keepZenColumn ? ElementalSubtypeForSkill(skill, entity, true) : mainSubtype;
    Start(entity, ItemRow(k1, subtype));
    return -1;
}

namespace {

void StopElementalRows(NetEntityClass2* entity) {
    for (int kind = 1; kind <= kNoWeapon; ++kind)
        for (int subtype = 28; subtype <= 35; ++subtype) StopGroup(entity, kind, subtype);
}

void StartOrStopRow(NetEntityClass2* entity, const GameEffectInfo& info, bool start) {
    if (start) {
        Start(entity, info);
    } else if (info.id >= 0 && entity->GetEffectList()) {
        StopEntityEffect(entity->GetEffectList(), info.id << 16, 1);
    }
}

}  // namespace

int ShowElementalEffectWithoutWeapon(NetEntityClass2* entity, bool refresh) {
    if (!entity || IsPlayerWithRace(entity, 0x4000)) return -1;
    if (refresh) {
        // The result of the update is not used, so this path answers 1 whether or not a buff was
        // found.
        UpdateElementalWeaponEffect(entity, false);
        return 1;
    }
    StopElementalRows(entity);
    const int skill = ElementalSkillOf(entity);
    if (skill == 0) return -1;
    Start(entity, ItemRow(kNoWeapon, ElementalColumn(skill, false)));
    return 1;
}

bool ApplyElementalSkillEvent(const ElementalSkillEvent& event) {
    auto* entity = g_pSceneGraph ? dynamic_cast<NetEntityClass2*>(g_pSceneGraph->FindEntity(event.entity)) : nullptr;
    if (!entity || !entity->IsPlayer() || (event.mode != 1 && event.mode != 4)) return true;
    const bool start = event.mode == 4;
    // The subtype follows the skill in the event, not the entity's active affects, so a stop does
    // not depend on the affect still being there.
    const int mainSubtype = ElementalColumn(event.skill, false);
    const NuvorItem* main = entity->GetEquippedItem(kMainHand);
    if (!main) {
        StartOrStopRow(entity, ItemRow(kNoWeapon, mainSubtype), start);
        // This runs for the start and the end of the buff alike.
        if (ContentOn(212)) StopAllWeaponItemEffects(entity);
        return true;
    }
    const NuvorItem* second = entity->GetEquippedItem(kSecondHand);
    // In the changed form (state 0xD0002) the hands show the no-weapon rows.
    const bool changedForm = entity->GetState() == 0xD0002;
    // Kind 13 matches neither the ZEN nor the dagger tests below, so in the changed form the
    // switch 59 branch starts nothing and the last step uses the main-hand column.
    const int k1 = changedForm ? kNoWeapon : Kind(main);
    const int k2 = second ? (changedForm ? kNoWeapon : Kind(second)) : -1;
    const GameEffectInfo i1 = ItemRow(k1, mainSubtype);
    const GameEffectInfo i2 = ItemRow(k2, ElementalColumn(event.skill, true));
    if (start && ContentOn(59)) {
        bool mainStarted = false;
        if (k1 == 2 || k1 == 3 || k1 == 4) mainStarted = Start(entity, i1);
        if (k2 == kDagger) {
            Start(entity, i2);
            return true;
        }
        if (mainStarted) return true;
    } else if (!start) {
        // An ending buff stops the main-hand column of the main weapon and the second-hand column
        // of the other. The last step then also covers the second-hand column a ZEN weapon shows
        // in the dual form.
        StartOrStopRow(entity, i1, false);
        StartOrStopRow(entity, i2, false);
    }
    StartOrStopRow(entity, ItemRow(k1, ElementalSubtypeForSkill(event.skill, entity, k1 == kZen)), start);
    return true;
}
