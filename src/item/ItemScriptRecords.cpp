/*
 * Turns one record of a loaded item table into a new script object of the class that fits the
 * table's kind. The reader indexes the table's column names once, then looks values up by name, so
 * the same fill steps serve tables with different layouts. Common fields are filled first, then
 * the numbered attributes, then the fields of the kind, because the last step reads the name set
 * by the first. The lists near the top hold most of what differs between kinds. The reader keeps
 * references into the table and its layout, so both must outlive it; etc-item details are built
 * separately.
 */
#include "item/ItemScriptRecords.h"

#include "EntityManager/EntityScriptManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemNameTables.h"

#include <cstdio>

namespace {

// One attribute a table fills: from a column, or a fixed value when column is null.
struct AttributeColumn {
    // The key under which FillAttributes stores the value in the script's attribute set. Other
    // code asks for the same numbers, so renumbering a row here breaks its readers; attribute 20,
    // for one, is what the defence bonuses in ItemSockets.cpp read.
    int number;
    const char* column;
    // Read only when column is null: the row {10, nullptr, 1} gives every script of that table
    // attribute 10 with the value 1.
    int fixed = 0;
    bool lowByte = false;  // only the column's low byte
};

using AttributeList = std::vector<AttributeColumn>;

// The five base rows come first and the rows of the kind follow, and FillAttributes sets them in
// that order. A table whose base columns have other names, or that fills attribute 1 from
// elsewhere, needs a list written out in full instead.
AttributeList WithBase(std::initializer_list<AttributeColumn> more) {
    AttributeList list = {{0, "ItemType"}, {1, "Description"}, {2, "Weight"}, {3, "Price"}, {4, "SellPrice"}};
    list.insert(list.end(), more);
    return list;
}

// Each list is a function-level static, built on the first call and returned by reference, so
// asking again for every record of a table costs no rebuilding.
const AttributeList& AttributesOf(ItemTableKind kind) {
    // Attributes 164 and 165 have no column in the weapon table, so their rows put a fixed 0 into
    // each weapon script.
    static const AttributeList weapon = WithBase({{5, "EquipLevel"}, {14, "Damage"}, {15, "AttackSpeed"},
                                                  {16, "AttackRange"}, {17, "Miss"}, {18, "Critical"},
                                                  {146, "Durability"}, {147, "Repair", 0, true},
                                                  {148, "RepairPrice"}, {164, nullptr, 0}, {165, nullptr, 0}});
    static const AttributeList armor = WithBase({{5, "EquipLevel"}, {19, "BlockRate"}, {20, "Defence"},
                                                 {146, "Durability"}, {147, "Repair"}, {148, "RepairPrice"}});
    // The same columns as armour, but Repair is cut to its low byte here, as it is for weapons and
    // costumes, while armour and accessories take the whole value. That is why the two lists are
    // not shared.
    static const AttributeList shield = WithBase({{5, "EquipLevel"}, {19, "BlockRate"}, {20, "Defence"},
                                                  {146, "Durability"}, {147, "Repair", 0, true}, {148, "RepairPrice"}});
    // Not built on WithBase, because attribute 1 comes from CostumeSocketCount here. The
    // Description column of an accessory goes to the script's own description field in FillKind.
    static const AttributeList accessory = {{0, "ItemType"}, {1, "CostumeSocketCount"}, {2, "Weight"},
                                            {3, "Price"}, {4, "SellPrice"}, {5, "EquipLevel"},
                                            {146, "Durability"}, {147, "Repair"}, {148, "RepairPrice"}};
    static const AttributeList potion =
        WithBase({{27, "UseLevel"}, {46, "UseMaxLevel"}, {21, "Life"}, {22, "Mana"}, {23, "CoolTime"},
                  {24, "CureLevel"}, {25, "CureRate"}, {10, "MaxStack"}});
    static const AttributeList stacked = WithBase({{10, "MaxStack"}});
    static const AttributeList scroll = WithBase({{10, "MaxStack"}, {88, "Job"}});
    // Attribute 10 is filled from MaxStack in the stackable tables. The mount list fixes it at 1
    // instead of reading a column, and the pet and fish lists do the same.
    static const AttributeList riding = WithBase({{10, nullptr, 1}, {5, "EquipLevel"}, {78, "TimerValue"}});
    // Built by a lambda run once, because the twelve experience rows are easier to generate than
    // to write out.
    static const AttributeList pet = [] {
        AttributeList list = {{0, "ItemType"}, {1, "Description"}, {27, "Level"}, {2, "Weight"}, {3, "Price"},
                              {4, "SellPrice"}, {10, nullptr, 1}, {40, "FeedCount1"}, {41, "FeedCount2"},
                              {37, "Level1"}, {38, "Level2"}, {39, "Level3"}, {172, "Lv1Model"},
                              {173, "Lv2Model"}, {174, "Lv3Model"}, {42, "HungryTime"},
                              {43, "MaxHungryCount"}, {48, "MaxWeightRate1"}, {49, "MaxWeightRate2"},
                              {50, "MaxWeightRate3"}};
        // The first index is the level and the second the experience value, both counted from 0:
        // expColumns[1][2] is Level2_ExpValue3.
        static const char* const expColumns[3][4] = {
            {"Level1_ExpValue1", "Level1_ExpValue2", "Level1_ExpValue3", "Level1_ExpValue4"},
            {"Level2_ExpValue1", "Level2_ExpValue2", "Level2_ExpValue3", "Level2_ExpValue4"},
            {"Level3_ExpValue1", "Level3_ExpValue2", "Level3_ExpValue3", "Level3_ExpValue4"}};
        // The attribute numbers run over the levels first, then over the values: value 1 takes 90
        // to 92, value 2 takes 93 to 95, value 3 takes 110 to 112 and value 4 takes 113 to 115.
        // For k = 2 the rows are 91, 94, 111 and 114, holding Level2_ExpValue1 to
        // Level2_ExpValue4.
        for (int k = 1; k <= 3; ++k) {
            list.push_back({89 + k, expColumns[k - 1][0]});
            list.push_back({92 + k, expColumns[k - 1][1]});
            list.push_back({109 + k, expColumns[k - 1][2]});
            list.push_back({112 + k, expColumns[k - 1][3]});
        }
        list.push_back({78, "TimerValue"});
        list.push_back({118, "Restoration"});
        return list;
    }();
    // Shared by the fish and random box tables, so a row added here reaches the scripts of both.
    static const AttributeList fish = {{0, "ItemType"}, {1, "Description"}, {10, nullptr, 1}, {58, "RewardGrade"},
                                       {2, "Weight"},   {3, "Price"},       {4, "SellPrice"}};
    static const AttributeList costume = WithBase({{10, "MaxStack"}, {146, "Durability"},
                                                   {147, "Repair", 0, true}, {148, "RepairPrice"},
                                                   {79, "ItemSpecies"}});
    // The columns of this table carry type prefixes such as nPrice, so the base rows cannot be
    // reused and each is spelled out with its prefixed name.
    static const AttributeList buffScroll = {{0, "nItemType"},  {1, "nDescription"}, {3, "nPrice"},
                                             {4, "nSellPrice"}, {2, "nWeight"},      {5, "nEquipLevel"},
                                             {85, "bAttitudeOn"}, {10, "nMaxStack"}};
    static const AttributeList charm = WithBase({{10, "MaxStack"}, {88, "SubType"}});
    // Numbers 79 and 88 mean different things from table to table: 79 is ItemSpecies for costumes
    // and LeanLevel here, 88 is Job for scrolls, SubType for charms and CraftSkill here. Code that
    // reads them has to know the kind of item first.
    static const AttributeList recipe = WithBase({{10, "MaxStack"}, {79, "LeanLevel"}, {88, "CraftSkill"}});
    switch (kind) {
        case ItemTableKind::Weapon: return weapon;
        case ItemTableKind::Armor: return armor;
        case ItemTableKind::Shield: return shield;
        case ItemTableKind::Accessory: return accessory;
        case ItemTableKind::Potion: return potion;
        case ItemTableKind::Scroll: return scroll;
        case ItemTableKind::Riding: return riding;
        case ItemTableKind::Pet: return pet;
        case ItemTableKind::Fish:
        case ItemTableKind::RandomBox: return fish;
        case ItemTableKind::Costume: return costume;
        case ItemTableKind::BuffScroll: return buffScroll;
        case ItemTableKind::Charm: return charm;
        case ItemTableKind::Recipe: return recipe;
        // These kinds need the base rows and MaxStack only. They are listed instead of being left
        // to a default, so the switch names every kind; whatever breaks out of it gets the stacked
        // list.
        case ItemTableKind::Etc:
        case ItemTableKind::Option:
        case ItemTableKind::Quest:
        case ItemTableKind::Siege:
        case ItemTableKind::Reset:
        case ItemTableKind::Socket: break;
    }
    return stacked;
}

struct MeshColumn {
    const char* column;
    // The key of the mesh in the script's mesh maps. No code appears twice within one list, so no
    // column overwrites the mesh of another.
    int code;  // character-type code
};

// For the races with a man and a woman column, the man's code is the woman's plus 0x80, as in
// 0x170180 and 0x170100. That makes a quick check when a row is added.
const std::vector<MeshColumn> kWeaponMeshes = {
    {"HUMAN_MAN_EQUIP_MESH", 0x170180},   {"ELF_MAN_EQUIP_MESH", 0x170280},     {"HALFELF_MAN_EQUIP_MESH", 0x170480},
    {"DAN_MAN_EQUIP_MESH", 0x170880},     {"GIANT_MAN_EQUIP_MESH", 0x171080},   {"DARKELF_MAN_EQUIP_MESH", 0x172080},
    {"DEKAN_MAN_EQUIP_MESH", 0x178080},   {"HUMAN_WOMAN_EQUIP_MESH", 0x170100}, {"ELF_WOMAN_EQUIP_MESH", 0x170200},
    {"HALFELF_WOMAN_EQUIP_MESH", 0x170400}, {"DAN_WOMAN_EQUIP_MESH", 0x170800}, {"GIANT_WOMAN_EQUIP_MESH", 0x171000},
    {"DARKELF_WOMAN_EQUIP_MESH", 0x172000}, {"RUMIR_EQUIP_MESH", 0x174040},    {"NOIR_EQUIP_MESH", 0x174060},
    {"DEKAN_WOMAN_EQUIP_MESH", 0x178000}};
// The codes are those of kWeaponMeshes, so one code finds both the normal and the changed mesh of
// a weapon. The column names are lookup keys and have to match the table layout letter for letter,
// odd spellings included.
const std::vector<MeshColumn> kWeaponChangeMeshes = {{"DEKAN_MAN_EQUIP_MESH_CHANGE", 0x178080},
                                                     {"DEKAN_WOMAN_EQUIP_MESH_CHNAGE", 0x178000},
                                                     {"HUMAN_MAN_EQUIP_MESH_CHANGE", 0x170180},
                                                     {"HUMAN_WOMAN_EQUIP_MESH_CHNAGE", 0x170100}};
// The 17 mesh columns of armour and shield records, in record order; the armour skips the seventh.
const std::vector<MeshColumn> kBodyMeshes = {
    {"HUMAN_MAN_EQUIP_MESH", 0x170180},    {"ELF_MAN_EQUIP_MESH", 0x170280},
    {"HALFELF_MAN_EQUIP_MESH", 0x170480},  {"DAN_MAN_EQUIP_MESH", 0x170880},
    {"GIANT_MAN_EQUIP_MESH", 0x171080},    {"DARKELF_MAN_EQUIP_MESH", 0x172080},
    {"TRINITY_EQUIP_MESH", 0x174020},      {"TRINITY_RUMIR_EQUIP_MESH", 0x174040},
    {"DEKAN_MAN_EQUIP_MESH", 0x178080},    {"HUMAN_WOMAN_EQUIP_MESH", 0x170100},
    {"ELF_WOMAN_EQUIP_MESH", 0x170200},    {"HALFELF_WOMAN_EQUIP_MESH", 0x170400},
    {"DAN_WOMAN_EQUIP_MESH", 0x170800},    {"GIANT_WOMAN_EQUIP_MESH", 0x171000},
    {"DARKELF_WOMAN_EQUIP_MESH", 0x172000}, {"TRINITY_NOIR_EQUIP_MESH", 0x174060},
    {"DEKAN_WOMAN_EQUIP_MESH", 0x178000}};
// A position in kBodyMeshes, not a character-type code: it points at the TRINITY_EQUIP_MESH row.
// If a row is inserted or moved before that one, this number has to change with it.
constexpr size_t kArmorSkippedMesh = 6;

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// Does all the work that depends only on the layout, so that reading a record later needs just
// hash lookups and two ready lists of field pairs.
ItemTableReader::ItemTableReader(ItemTableKind kind, const CSchemaTable& table) : m_kind(kind), m_table(table) {
    const TableLayout& layout = table.Layout();
    // The keys are views of the names stored in the layout, not copies, so the layout must stay in
    // place while the reader is used. If a name occurred twice, emplace would keep the first
    // field.
    for (size_t i = 0; i < layout.fields.size(); ++i) m_columns.emplace(layout.fields[i].name, int(i));
    // Pairs of "<Type>N" and "<Value>N" columns with the same N, in the order of the type columns.
    auto pairs = [&](std::string_view typePrefix, std::string_view valuePrefix, std::vector<std::pair<int, int>>& out) {
        for (size_t i = 0; i < layout.fields.size(); ++i) {
            const std::string& name = layout.fields[i].name;
            if (!StartsWith(name, typePrefix)) continue;
            // The rest of the type column's name is carried over to the value column:
            // AttributeType3 leaves "3" and looks for AttributeValue3. A type column without such
            // a partner gives no pair.
            const std::string value = std::string(valuePrefix) + name.substr(typePrefix.size());
            auto at = m_columns.find(value);
            if (at != m_columns.end()) out.emplace_back(int(i), at->second);
        }
    };
    // The two groups stay apart because FillAttributes writes one into the attributes of the
    // script and the other into its options. Columns such as Option1Type do not start with
    // OptionType and are read as option ranges in FillCommon.
    pairs("AttributeType", "AttributeValue", m_attributePairs);
    pairs("OptionType", "OptionValue", m_optionPairs);
}

// A missing column yields 0 instead of an error. The fill steps rely on this: they ask every table
// for fields that only some of them have.
int64_t ItemTableReader::Int(int index, std::string_view column) const {
    auto at = m_columns.find(column);
    return at == m_columns.end() ? 0 : m_table.GetInt(index, at->second);
}

std::string ItemTableReader::Text(int index, std::string_view column) const {
    auto at = m_columns.find(column);
    return at == m_columns.end() ? std::string() : std::string(m_table.GetText(index, at->second));
}

// The choice goes by which column exists, not by its value: when the first existing column holds
// 0, that 0 is returned and the later names are not tried.
int64_t ItemTableReader::IntOf(int index, std::initializer_list<std::string_view> columns) const {
    for (std::string_view column : columns)
        if (HasColumn(column)) return Int(index, column);
    return 0;
}

std::string ItemTableReader::TextOf(int index, std::initializer_list<std::string_view> columns) const {
    for (std::string_view column : columns)
        if (HasColumn(column)) return Text(index, column);
    return {};
}

// The class made here must be the one FillKind casts to for the same kind, since those
// static_casts are not checked at run time. A kind that gets its own script class needs a case in
// both switches.
CItemScript* ItemTableReader::NewScript() const {
    switch (m_kind) {
        case ItemTableKind::Weapon: return new CWeaponScript;
        case ItemTableKind::Armor: return new CArmorScript;
        case ItemTableKind::Shield: return new CShieldScript;
        case ItemTableKind::Accessory: return new CAccessoryScript;
        case ItemTableKind::Etc: return new CEtcScript;
        case ItemTableKind::Riding: return new CRidingScript;
        case ItemTableKind::Costume: return new CCostumeScript;
        case ItemTableKind::BuffScroll: return new CBuffScrollScript;
        case ItemTableKind::Socket: return new CSocketScript;
        default: return new CItemScript;
    }
}

// Returns null when the table has no record at index. IsDisabled is not asked here, so skipping
// disabled records is left to the caller.
CItemScript* ItemTableReader::MakeScript(int index) const {
    if (!m_table.GetRecord(index)) return nullptr;
    CItemScript* script = NewScript();
    FillCommon(*script, index);
    FillAttributes(*script, index);
    // Has to come after FillCommon: the mount case works out its riding kind from the name that
    // FillCommon has just stored.
    FillKind(*script, index);
    return script;
}

void ItemTableReader::FillCommon(CItemScript& s, int index) const {
    // Buff scrolls name their columns differently and are handled in two ways: the two names are
    // chosen by this flag, while most other fields list both spellings and take the one the table
    // has.
    const bool buffScroll = m_kind == ItemTableKind::BuffScroll;
    s.type = int(IntOf(index, {"ID", "Id", "nID"}));
    s.name = Text(index, buffScroll ? "szEnglishName" : "Name");
    s.displayName = Text(index, buffScroll ? "szKoreanName" : "KoreanName");
    s.imageName = TextOf(index, {"ImageName", "szImageName"});
    // Mount and buff-scroll records carry a large image that their scripts do not take.
    if (m_kind != ItemTableKind::Riding && !buffScroll)
        s.largeImage = TextOf(index, {"ItemLargeImage", "szItemLargeImage"});
    s.image2 = Text(index, "ImageName2");
    s.largeImage2 = Text(index, "ItemLargeImage2");
    s.image3 = Text(index, "ImageName3");
    s.largeImage3 = Text(index, "ItemLargeImage3");
    s.attackAni = int(Int(index, "AttackAni"));
    s.itemEntity = int(IntOf(index, {"ItemEntity", "nItemEntity"}));
    s.equipSound = TextOf(index, {"EquipSound", "szEquipSound"});
    // The option table's drop sound is left out on purpose of the kind check, so an option script
    // keeps the default value of dropSound.
    if (m_kind != ItemTableKind::Option) s.dropSound = TextOf(index, {"DropSound", "szDropSound"});
    s.decoLevel = int(IntOf(index, {"DecoLevel", "nDecoLevel"}));
    static const char* const prices[3] = {"LevelEnchantPrice0", "LevelEnchantPrice1", "LevelEnchantPrice2"};
    static const char* const rates[3] = {"LevelEnchantRate0", "LevelEnchantRate1", "LevelEnchantRate2"};
    for (int i = 0; i < 3; ++i) {
        s.enchantPrice[i] = int(Int(index, prices[i]));
        s.enchantRate[i] = int(Int(index, rates[i]));
    }
    s.region = Text(index, "Region");
    // A table with neither LevelMax nor UseMinLevel leaves both limits at the script's defaults.
    // The second test asks for UseMinLevel, since testing UseMaxLevel would let potions in.
    if (HasColumn("LevelMax")) {
        s.maxLevel = int(Int(index, "LevelMax"));
        s.minLevel = int(Int(index, "LevelMin"));
    } else if (HasColumn("UseMinLevel")) {  // charms and buff scrolls; a potion's "UseMaxLevel" is an attribute
        s.maxLevel = int(Int(index, "UseMaxLevel"));
        s.minLevel = int(Int(index, "UseMinLevel"));
    }
    s.explain = TextOf(index, {"ItemExplain", "szItemExplain", "Explain"});
    s.explainFile = TextOf(index, {"ExplainFileName", "szExplainFileName"});
    static const char* const ranges[6] = {"Option1Type", "Option1MinRate", "Option1MaxRate",
                                          "Option2Type", "Option2MinRate", "Option2MaxRate"};
    // The six values lie in a row as type, minimum and maximum of option 1, then the same of
    // option 2, so optionRanges[4] is Option2MinRate.
    for (int i = 0; i < 6; ++i) s.optionRanges[i] = int(Int(index, ranges[i]));
    // The stat columns are read for reset items alone; scripts of the other kinds keep their
    // default stats.
    if (m_kind == ItemTableKind::Reset) {
        static const char* const stats[6] = {"Strength",  "Health",    "Intelligence",
                                             "Dexterity", "Mentality", "Quickness"};
        for (int i = 0; i < 6; ++i) s.stats[i] = int(Int(index, stats[i]));
    }
    s.guildBankFee = int(Int(index, "GuildBankFee"));
}

// Sets the fixed list of the kind first and the record's own type and value pairs after it, so a
// pair that names a number from the list is applied last.
void ItemTableReader::FillAttributes(CItemScript& s, int index) const {
    for (const AttributeColumn& a : AttributesOf(m_kind)) {
        int value = a.column ? int(Int(index, a.column)) : a.fixed;
        // Drops everything above the lowest eight bits: a column value of 257 is stored as 1, and
        // 256 as 0.
        if (a.lowByte) value &= 0xFF;
        s.attributes.Set(a.number, value);
    }
    size_t slot = 0;
    for (const auto& [typeField, valueField] : m_attributePairs) {
        const int type = int(m_table.GetInt(index, typeField));
        // The first six types are kept in column order, zeros included, so an empty pair still
        // uses up its slot. GetTradeRestriction scans this array, and its limits of 4 or 6 entries
        // count these column positions.
        if (slot < 6) s.attributeTypes[slot++] = int16_t(type & 0xFFFF);
        // A type of 0 or below marks an unused pair. Its value is not stored, which keeps an empty
        // pair from touching attribute 0, the item type.
        if (type > 0) s.attributes.Set(type, int(m_table.GetInt(index, valueField)));
    }
    for (const auto& [typeField, valueField] : m_optionPairs) {
        const int type = int(m_table.GetInt(index, typeField));
        if (type > 0) s.options.Set(type, int(m_table.GetInt(index, valueField)));
    }
}

// Each case relies on NewScript having made the matching class. Kinds without a case here have
// nothing beyond the common fields and attributes.
void ItemTableReader::FillKind(CItemScript& s, int index) const {
    // Every column that is not skipped gets a map entry, even if the table lacks it: the text is
    // then empty. Finding a code in the map therefore does not prove that a mesh is named.
    auto meshes = [&](const std::vector<MeshColumn>& columns, std::map<int, std::string>& out, size_t skip) {
        for (size_t k = 0; k < columns.size(); ++k)
            if (k != skip) out[columns[k].code] = Text(index, columns[k].column);
    };
    // Generic, so that weapon, armour and shield scripts can share it: it works on any class with
    // these five members. Accessories carry only some of them and fill those in their own case.
    auto equip = [&](auto& e) {
        e.productGrade = int(Int(index, "ProductGrade"));
        e.maxSocketMask = int(Int(index, "MaxSocketMask"));
        e.setItemIndex = int(Int(index, "SetItemIndex"));
        e.transcendenceType = int(Int(index, "TranscendenceType"));
        e.optionGroup = int(Int(index, "OptionGroup"));
    };
    switch (m_kind) {
        case ItemTableKind::Weapon: {
            auto& w = static_cast<CWeaponScript&>(s);
            equip(w);
            w.spiritWeaponLevel = int(Int(index, "Sprit_Weapon_Level"));
            w.evolution = int(Int(index, "Evolution"));
            // Growth_Exp and Material_Exp are taken at the full 64 bits that Int returns, while
            // most other numbers are narrowed to int.
            w.growthExp = Int(index, "Growth_Exp");
            w.growthWeapon = int(Int(index, "Growth_Weapon"));
            w.materialExp = Int(index, "Material_Exp");
            // SIZE_MAX is past any position in the list, so it skips nothing.
            meshes(kWeaponMeshes, w.equipMeshes, SIZE_MAX);
            meshes(kWeaponChangeMeshes, w.changeMeshes, SIZE_MAX);
            break;
        }
        case ItemTableKind::Armor: {
            auto& a = static_cast<CArmorScript&>(s);
            equip(a);
            a.trinityEnable = Int(index, "TrinityEnable") == 1;
            meshes(kBodyMeshes, a.equipMeshes, kArmorSkippedMesh);
            a.material1 = Text(index, "MATERIAL1");
            a.material2 = Text(index, "MATERIAL2");
            break;
        }
        case ItemTableKind::Shield: {
            auto& sh = static_cast<CShieldScript&>(s);
            equip(sh);
            meshes(kBodyMeshes, sh.equipMeshes, SIZE_MAX);
            sh.material1 = Text(index, "MATERIAL1");
            sh.material2 = Text(index, "MATERIAL2");
            break;
        }
        case ItemTableKind::Accessory: {
            auto& a = static_cast<CAccessoryScript&>(s);
            a.description = int(Int(index, "Description"));
            a.itemSpecies = int(Int(index, "ItemSpecies"));
            a.iefEquipLevel = int(Int(index, "IEF_EquipLevel"));
            a.iefEquipSubLevel = int(Int(index, "IEF_EquipSubLevel"));
            a.noRandomOption = int(Int(index, "NoRandomOption"));
            a.setItemIndex = int(Int(index, "SetItemIndex"));
            a.optionGroup = int(Int(index, "OptionGroup"));
            break;
        }
        case ItemTableKind::Etc: static_cast<CEtcScript&>(s).changeType = int(Int(index, "ChangeType")); break;
        // The riding entity type is looked up while the script is being made, so the entity
        // templates have to be loaded before the mount table; otherwise ridingEntityType keeps its
        // default.
        case ItemTableKind::Riding: {
            auto& r = static_cast<CRidingScript&>(s);
            r.ignoreCritical = Int(index, "IgnoreCritical") != 0;
            r.dungeon = Int(index, "Dungeon") != 0;
            r.safeZone = Int(index, "SafeZone") != 0;
            r.speed = int(Int(index, "Speed"));
            r.castingTime = int(Int(index, "CastingTime"));
            r.playerRace = int(Int(index, "PlayerRace"));
            // The vehicle that carries a mount of this kind; none before the entity templates exist.
            if (EntityScriptManager* entities = EntityScriptManager::GetInstance())
                if (CVehicleAsItemScript* vehicle = entities->FindVehicleScriptByRidingKind(GetRidingKind(r.name)))
                    r.ridingEntityType = vehicle->TypeWord;
            break;
        }
        case ItemTableKind::Costume: {
            auto& c = static_cast<CCostumeScript&>(s);
            c.socketCount = int(Int(index, "SocketCount"));
            c.danceType = int(Int(index, "DanceType"));
            c.iefEquipLevel = int(Int(index, "IEF_EquipLevel"));
            c.iefEquipSubLevel = int(Int(index, "IEF_EquipSubLevel"));
            c.effectType = Text(index, "EffectType");
            c.hairMaintain = uint8_t(Int(index, "bHairMaintain"));
            c.setItemIndex = int(Int(index, "SetItemIndex"));
            break;
        }
        case ItemTableKind::BuffScroll: {
            auto& b = static_cast<CBuffScrollScript&>(s);
            static const char* const kinds[4] = {"SkillKind0", "SkillKind1", "SkillKind2", "SkillKind3"};
            static const char* const levels[4] = {"SkillLevel0", "SkillLevel1", "SkillLevel2", "SkillLevel3"};
            for (int i = 0; i < 4; ++i) {
                b.skillKind[i] = uint16_t(Int(index, kinds[i]));
                b.skillLevel[i] = int(Int(index, levels[i]));
            }
            break;
        }
        case ItemTableKind::Socket: {
            auto& so = static_cast<CSocketScript&>(s);
            so.costumeOptionType = int(Int(index, "CostumeOptionType"));
            so.socketGrade = int(Int(index, "SocketGrade"));
            so.socketDuration = int(Int(index, "SocketDuration"));
            so.socketSuccessRate = int(Int(index, "SocketSuccessRate"));
            so.socketBrokenRate = int(Int(index, "SocketBrokenRate"));
            so.socketType = int(Int(index, "SocketType"));
            // A stone of type 1 grants an attribute and one of type 2 an option, and the value is
            // taken from the first column pair of that group only. With any other type, or a table
            // without such pairs, socketValueType and socketValue keep their defaults.
            const auto& from = so.socketType == 1 ? m_attributePairs : m_optionPairs;
            if ((so.socketType == 1 || so.socketType == 2) && !from.empty()) {
                so.socketValueType = int(m_table.GetInt(index, from.front().first));
                so.socketValue = int(m_table.GetInt(index, from.front().second));
            }
            break;
        }
        case ItemTableKind::Siege:
            // The table holds the building type as text, so it is turned into its number here,
            // once, while loading.
            s.buildingType = ItemAddOnTypeByName(Text(index, "Addon Building Type"));
            break;
        default: break;
    }
}

// Returns null when there is no record at index. The columns are looked up directly in this
// table's layout, not through an ItemTableReader, so the names below have to follow that layout.
EtcItemDetails* MakeEtcItemDetails(const CSchemaTable& table, int index) {
    if (!table.GetRecord(index)) return nullptr;
    const TableLayout& layout = table.Layout();
    auto field = [&](const char* column) { return layout.FieldIndex(column); };
    auto number = [&](const char* column) { return table.GetInt(index, field(column)); };
    auto* d = new EtcItemDetails;
    d->id = int(number("ID"));
    d->name = std::string(table.GetText(index, field("EtcItemName")));
    d->etcItemId = int(number("EtcItemID"));
    d->getExp = number("GetExp");
    d->moneyType = int(number("MoneyType"));
    d->getMoney = int(number("GetMoney"));
    d->getItemCountMax = int(number("GetItemCountMax"));
    // Reused for each numbered column name. The longest, GetItemCount16, takes 15 bytes with its
    // terminator.
    char column[32];
    // The three lists always get 16 entries each, empty ones included, so the same position in all
    // three describes one reward: position 4 holds GetItem5, GetItemCount5 and GetItemRate5.
    for (int i = 1; i <= 16; ++i) {
        std::snprintf(column, sizeof column, "GetItem%d", i);
        d->getItems.push_back(int(number(column)));
        std::snprintf(column, sizeof column, "GetItemCount%d", i);
        d->getItemCounts.push_back(int(number(column)));
        std::snprintf(column, sizeof column, "GetItemRate%d", i);
        d->getItemRates.push_back(int(number(column)));
    }
    // The skill kinds are narrowed to 16 bits and the skill levels to 8, so a level above 255 in
    // the table would wrap.
    d->useSkillKind = int16_t(number("UseSkillKind"));
    d->useSkillLevel = uint8_t(number("UseSkillLevel"));
    d->useSkillExplain = std::string(table.GetText(index, field("UseSkillExplain")));
    d->checkSkillKind = int16_t(number("CheckSkillKind"));
    d->checkSkillLevel = uint8_t(number("CheckSkillLevel"));
    d->runQuestId = int(number("RunQuestID"));
    d->itemMaxUseCount = int(number("ItemMaxUseCount"));
    d->itemReuseTime = int(number("ItemReuseTime"));
    d->itemEtcKey1 = int(number("ItemEtcKey1"));
    d->itemEtcKey2 = int(number("ItemEtcKey2"));
    return d;
}
