/*
 * Reads the binary entity tables into templates, filed per kind (the high half of the type word)
 * and then by type word, and answers lookups on them. Each loader gives LoadScripts a load call, a
 * skip rule and a fill; LoadRecords makes the walk and Insert files the result, the first template
 * of a type word winning. The constructor loads one group of tables and LoadBinFilesAfter the
 * other, once, so templates of the second group are not found before that call. Billboards, add-on
 * buildings and riding kind names have side tables of their own. Lookups return pointers to
 * objects the manager goes on owning.
 */
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/RidingKindNames.h"
#include "tables/EntityTableSchemas.h"
#include "tables/MonsterTableSchemas.h"
#include "tables/WorldTableSchemas.h"
#include "item/ItemNameTables.h"

namespace {

// Column reader of one record of a schema table. A column the layout does not have reads as 0.
struct Row {
    // Borrowed: a Row is made for one step of the walk and must not outlive the table.
    const CSchemaTable& table;
    int index;
    // Looks the column up by name on each call; a negative index means the layout does not have
    // it. A wrongly spelled name therefore shows up as zeros or empty text and not as a load
    // failure.
    int Field(const char* column) const { return table.Layout().FieldIndex(column); }
    int64_t Int64(const char* column) const {
        const int f = Field(column);
        return f < 0 ? 0 : table.GetInt(index, f);
    }
    // The narrow readers keep the low bits and do not clamp: 70000 read by Short gives 4464, 40000
    // gives -25536, and 300 read by Byte gives 44.
    int32_t Int(const char* column) const { return int32_t(Int64(column)); }
    int16_t Short(const char* column) const { return int16_t(Int64(column)); }
    uint8_t Byte(const char* column) const { return uint8_t(Int64(column)); }
    // Unsigned, so that a shift right by 16 yields the kind without sign bits. The column can be
    // named for tables that do not call it Type.
    uint32_t TypeWord(const char* column = "Type") const { return uint32_t(Int64(column)); }
    float Float(const char* column) const {
        const int f = Field(column);
        return f < 0 ? 0.0f : table.GetFloat(index, f);
    }
    // Copies the text, because the table is a local of its loader and is gone when the templates
    // are used.
    std::string Text(const char* column) const {
        const int f = Field(column);
        return f < 0 ? std::string() : std::string(table.GetText(index, f));
    }
    // In a table without this column each record counts as enabled, since the missing column reads
    // as 0.
    bool Disabled() const { return Int64("Disable") != 0; }
    // count little-endian 32-bit words from a record offset (blocks copied whole).
    void Words(uint32_t offset, int32_t* out, int count) const {
        // Works on the raw record and not on the layout, so the caller must give a block that lies
        // wholly inside it; nothing is checked here. Word i starts at offset + 4 * i: from offset
        // 364, word 2 is at byte 372.
        const uint8_t* record = table.GetRecord(index);
        for (int i = 0; i < count; ++i) out[i] = LoadLEI32(record + offset + 4u * uint32_t(i));
    }
};

// Sub-records have a layout of their own, apart from the table's. Unlike in Row, the column must
// exist: a negative index would turn into a huge one in the cast to size_t.
std::string SubText(const uint8_t* record, const char* column) {
    const TableLayout& layout = PlayerSubRecordLayout();
    return std::string(ReadFieldText(record, layout.fields[size_t(layout.FieldIndex(column))]));
}

// The same rule as in SubText: the column name has to be in the sub-record layout. The value is
// narrowed to 32 bits.
int32_t SubInt(const uint8_t* record, const char* column) {
    const TableLayout& layout = PlayerSubRecordLayout();
    return int32_t(ReadFieldInt(record, layout.fields[size_t(layout.FieldIndex(column))]));
}

// Ability, element, skill, script and AI columns; the AI values are named "AiPattern%d Value" in the
// siege guard table.
void ReadCombat(const Row& r, CombatValues& c, bool spacedAiValues) {
    c.AbilityType0 = r.Int("AbilityType0");
    c.AbilityType1 = r.Int("AbilityType1");
    c.AbilityValue0 = r.Int("AbilityValue0");
    c.AbilityValue1 = r.Int("AbilityValue1");
    c.BLAZINGLevel = r.Byte("BLAZINGLevel");
    c.FROZENLevel = r.Byte("FROZENLevel");
    c.DARKNESSLevel = r.Byte("DARKNESSLevel");
    c.DIVINELevel = r.Byte("DIVINELevel");
    for (int i = 0; i < 10; ++i) {
        // The column names are put together from the index, SkillKind0 to SkillKind9, and kind and
        // level of one skill share the index.
        c.SkillKind[i] = r.Short(("SkillKind" + std::to_string(i)).c_str());
        c.SkillLevel[i] = r.Byte(("SkillLevel" + std::to_string(i)).c_str());
    }
    c.UseScript = r.Int("UseScript");
    c.StunResist = r.Int("StunResist");
    c.AiPattern0 = r.Int("AiPattern0");
    c.AiPattern1 = r.Int("AiPattern1");
    // With the wrong flag the name would not be in the layout, and the value would read as 0
    // without any error.
    c.AiPatternValue0 = r.Int(spacedAiValues ? "AiPattern0 Value" : "AiPatternValue0");
    c.AiPatternValue1 = r.Int(spacedAiValues ? "AiPattern1 Value" : "AiPatternValue1");
}

// The type word and the two names, as most entity tables name them.
void ReadNames(const Row& r, CEntityScript& s) {
    // Fits tables with the columns Type and KoreanName. Tables that say HangulName or Korean Name
    // read their names themselves.
    s.TypeWord = r.TypeWord();
    s.Name = r.Text("Name");
    s.KoreanName = r.Text("KoreanName");
}

// Collision columns kept in 16 bits: the shape widened, the radii turned into floats.
void ReadShortCollision(const Row& r, CEntityScript& s) {
    // The radius comes from CollisionRadius here, not from Radius as in ReadObjectHeader. Both
    // radii pass through 16 bits, so a value above 32767 would turn negative before it becomes a
    // float.
    s.CollisionType = r.Short("CollisionType");
    s.Radius = float(r.Short("CollisionRadius"));
    s.ScenegraphRadius = float(r.Short("ScenegraphRadius"));
}

// The 300 bytes magic boxes, craft resources, magic doors and siege buildings begin with.
void ReadObjectHeader(const Row& r, CEntityScript& s) {
    ReadNames(r, s);
    s.FileName = r.Text("FileName");
    s.ModelLoad = r.Text("ModelLoad");
    // The choice hangs on the layout and not on the record: a table that has LodName keeps it even
    // where the text is empty.
    s.LodName = r.Field("LodName") >= 0 ? r.Text("LodName") : r.Text("LoadName");
    s.CollisionType = r.Int("CollisionType");
    s.Radius = r.Float("Radius");
    s.ScenegraphRadius = r.Float("ScenegraphRadius");
    s.ActorLodType = r.Int("ActorLodType");
    s.MoveType = r.Int("MoveType");
    s.ViewDistance = r.Float("ViewDistance");
    s.ActivateTime = r.Float("ACTIVATE_TIME");
    // The craft resource table misspells the column.
    s.DeactivateTime = r.Field("DEACTIVATE_TIME") >= 0 ? r.Float("DEACTIVATE_TIME") : r.Float("DEACTIATE_TIME");
}

// Sound, portal and trigger entities have no model: a fixed description and fixed radii.
void MakeInvisible(CEntityScript& s, const char* description) {
    // Sets these four fields and no others, so names and parameters read before it stay as they
    // are.
    s.FileName = description;
    s.CollisionType = 0;
    s.Radius = 50.0f;
    s.ScenegraphRadius = 500.0f;
}

// Which records a table loader passes over.
bool NoTypeWord(const Row& r) { return r.TypeWord() == 0; }
// The type word is not looked at here: an enabled record with type word 0 is filed under kind 0.
bool IsDisabled(const Row& r) { return r.Disabled(); }
// Players and NPCs are read with this rule, so neither a zero type word nor a Disable column keeps
// a record out.
bool TakeAll(const Row&) { return false; }

// The walk every table loader makes: the load call reads the table; each record the skip rule does
// not pass over fills a new entry, which keep files. False, with nothing kept, when the load fails.
template <class Entry, class Table, class Load, class SkipRule, class Fill, class Keep>
bool LoadRecords(Table& table, Load load, SkipRule skip, Fill fill, Keep keep) {
    // Nothing has been created yet at this point, so a failed load leaves the manager's maps as
    // they were.
    if (!load(table)) return false;
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        const Row r{table, i};
        // The rule is asked right before each record is filled, after the earlier ones were kept;
        // LoadBillboards relies on that to see which models it already has.
        if (skip(r)) continue;
        auto entry = std::make_unique<Entry>();
        fill(r, *entry);
        keep(std::move(entry));
    }
    return true;
}

}  // namespace

// Ties the walk to Insert. Script is the class that is really created, and the finders that use
// dynamic_cast later depend on it. True means that the table was loaded, even if each record was
// skipped or dropped as a duplicate.
template <class Script, class Table, class Load, class SkipRule, class Fill>
bool EntityScriptManager::LoadScripts(Table& table, Load load, SkipRule skip, Fill fill) {
    return LoadRecords<Script>(table, load, skip, fill,
                               [this](std::unique_ptr<Script> script) { Insert(std::move(script)); });
}

// Takes the folder without a trailing backslash. A table that fails to load just leaves its
// templates out: the results are ignored here, except for the vehicles.
EntityScriptManager::EntityScriptManager(const std::string& folder) {
    // The animation vocabulary comes first: the player templates resolve their animation names by it.
    m_aniNames = std::make_unique<CAniNameTable>();
    // Makes the vocabulary reachable for code outside this class; the manager still owns it, and
    // the destructor takes it back.
    SetAniNameTable(m_aniNames.get());
    LoadEtc(folder + "\\etc.bin");
    LoadPlayers(folder + "\\Player.bin");
    LoadPets(folder + "\\PetAsItem.bin");
    // The riding kind names are registered only with a loaded vehicle table. Without one
    // GetRidingKindIndex answers 0 for each name.
    if (LoadVehicles(folder + "\\VehicleAsItem.bin"))
        for (int i = 0; i < kRidingKindCount; ++i) m_ridingKinds.emplace(RidingKindNames[i], i);
    LoadSounds(folder + "\\EtcSound.bin");
    LoadTriggers(folder + "\\Trigger.bin");
    LoadMagicDoors(folder + "\\MagicDoor.bin");
    LoadSiegeBuildings(folder + "\\SiegeBuilding.bin");
    LoadSiegeWeapons(folder + "\\SiegeWeapon.bin");
    LoadBillboards(folder + "\\BillboardLODData.bin");
    LoadTraps(folder + "\\Trap.bin");
}

EntityScriptManager::~EntityScriptManager() {
    m_scripts.clear();
    m_billboards.clear();
    m_loadedAfter = false;
    // Withdrawn only if it is still this manager's table, so one installed by somebody else stays.
    // It has to happen here, because m_aniNames is destroyed right after this body and the global
    // pointer would dangle.
    if (GetAniNameTable() == m_aniNames.get()) SetAniNameTable(nullptr);
}

// Takes ownership. When the type word is filed already, the first template stays and the new one
// is destroyed on return.
void EntityScriptManager::Insert(std::unique_ptr<CEntityScript> script) {
    // Read before the move: afterwards the pointer may be empty.
    const uint32_t typeWord = script->TypeWord;
    // The high half picks the map and the whole word is the key in it: 0x00050012 goes into the
    // map of kind 5 under 0x00050012. operator[] creates the map of a kind on its first template.
    m_scripts[uint16_t(typeWord >> 16)].emplace(typeWord, std::move(script));
}

// The table lives for this call alone, and the fill copies whatever the template keeps. The other
// loaders work the same way.
bool EntityScriptManager::LoadEtc(const std::string& path) {
    CEtcEntityRecordTable table;
    return LoadScripts<CEntityScript>(
        table, [&](auto& t) { return t.LoadFile(path.c_str()); },
        [](const Row& r) { return r.TypeWord("Tyep") == 0; },  // the etc table misspells its type column
        [&](const Row& r, CEntityScript& s) {
            // Must name the same column as the skip rule. With the default name the word would
            // read as 0, and all templates but the first would be dropped as duplicates in kind 0.
            s.TypeWord = r.TypeWord("Tyep");
            s.Name = r.Text("Name");
            s.KoreanName = r.Text("HangulName");
            s.FileName = r.Text("FileName");
            s.CollisionType = r.Int("CollisionType");
            s.Radius = r.Float("Radius");
            s.ScenegraphRadius = r.Float("ScenegraphRadius");
            s.ActorLodType = r.Int("ActorLodType");
            s.MoveType = r.Int("MoveType");
            s.FaceFile = r.Text("FaceFile");
            s.ViewDistance = r.Float("ViewDistance");
            s.ModelLoad = r.Text("ModelLoad");
            s.LodName = r.Text("LodName");
            s.ActivateTime = r.Float("ACTIVATE_TIME");
            s.DeactivateTime = r.Float("DEACTIVATE_TIME");
            s.CollisionSvrLoad = r.Int("CollisionSvrLoad");
            s.Reflection = r.Int("Reflection");
        });
}

// Each record brings a list of sub-records, one per animation, which become the template's
// Animations. m_aniNames has to exist before this runs.
bool EntityScriptManager::LoadPlayers(const std::string& path) {
    CPlayerRecordTable table(PlayerEntityTableLayout());
    return LoadScripts<CPlayerScript>(
        table, [&](auto& t) { return t.LoadWithSubRecords(path.c_str()); }, TakeAll,
        [&](const Row& r, CPlayerScript& s) {
            s.TypeWord = r.TypeWord();
            s.Race = uint32_t(r.Int("Race"));
            s.Name = r.Text("Name");
            s.KoreanName = r.Text("KoreanName");
            s.FileName = r.Text("FileName");
            s.CollisionType = r.Int("CollisionType");
            s.Radius = r.Float("Radius");
            // Spelled with a capital G here and in the NPC table, unlike in the other tables.
            s.ScenegraphRadius = r.Float("SceneGraphRadius");
            s.ActorLodType = r.Int("ActorLodType");
            s.MoveType = r.Int("MoveType");
            s.FaceFile = r.Text("FaceFile");
            s.SoundDeath = r.Text("Sound Death");
            s.SoundIdle = r.Text("Sound Idle");
            s.SoundStruck = r.Text("Sound Struck");
            s.SoundUnderwater = r.Text("Sound Underwater");
            s.SoundWalkGrass = r.Text("Sound Walk Grass");
            s.SoundWalkStone = r.Text("Sound Walk Stone");
            s.SoundWalkSwamp = r.Text("Sound Walk Swamp");
            s.SoundWalkToil = r.Text("Sound Walk Toil");
            s.SoundWalkWater = r.Text("Sound Walk Water");
            s.SoundYellOnAttack = r.Text("Sound Yell on Attack");
            // Sub-records are addressed by the index of their player record, which is why the
            // Row's index is passed on.
            for (int k = 0; k < table.GetSubRecordCount(r.index); ++k) {
                const uint8_t* sub = table.GetSubRecord(r.index, k);
                auto entry = std::make_unique<CAniEntry>();
                // The file names an animation by text; the template keeps the id from the
                // vocabulary, so later lookups need no string.
                entry->AnimationId = m_aniNames->FindId(SubText(sub, "AniName"));
                entry->Variant = SubInt(sub, "SubKey");
                entry->Value1 = SubInt(sub, "SubValue1");
                entry->Value2 = SubInt(sub, "SubValue2");
                entry->Text = SubText(sub, "SubFile");
                entry->Code = SubText(sub, "SubCode");
                // Copied out first: the order in which call arguments are evaluated is not fixed,
                // so reading them from entry in the same call that moves it could hit an empty
                // pointer.
                const int32_t id = entry->AnimationId, variant = entry->Variant;
                s.Animations.Add(id, variant, std::move(entry));
            }
        });
}

// Takes part of its values from the table and part from constants; records without a type word are
// passed over.
bool EntityScriptManager::LoadPets(const std::string& path) {
    CPetAsItemRecordTable table;
    return LoadScripts<CPetAsItemScript>(
        table, [&](auto& t) { return t.LoadExistingFile(path.c_str()); }, NoTypeWord,
        [&](const Row& r, CPetAsItemScript& s) {
            ReadNames(r, s);
            s.FileName = r.Text("FileName");
            s.CollisionType = r.Int("CollisionType");
            s.MoveType = r.Int("MoveType");  // the table's ActorLodType is not taken: the default stays
            s.StandType = r.Int("StandType");
            // The table holds the pet's kind as a name in its reserved text. It is turned into a
            // code here, and FindPetScriptByAbility searches by that code.
            s.AbilityCode = PetKindByName(r.Text("ReservedText"));
            // Fixed radii for all pets; no radius column is read.
            s.Radius = 50.0f;
            s.ScenegraphRadius = 150.0f;
        });
}

bool EntityScriptManager::LoadVehicles(const std::string& path) {
    CVehicleAsItemRecordTable table;
    return LoadScripts<CVehicleAsItemScript>(
        table, [&](auto& t) { return t.LoadExistingFile(path.c_str()); }, NoTypeWord,
        [&](const Row& r, CVehicleAsItemScript& s) {
            s.TypeWord = r.TypeWord();
            s.Name = r.Text("Name");
            s.KoreanName = r.Text("HangulName");
            s.FileName = r.Text("FileName");
            // This is the value FindVehicleScriptByRidingKind compares with the index it is given.
            s.VehicleKind = r.Int("VehicleKind");
            // The columns count from 1 and the array from 0: AnimationType1 goes to slot 0,
            // AnimationType3 to slot 2.
            for (int k = 0; k < 3; ++k) s.AnimationType[k] = r.Int(("AnimationType" + std::to_string(k + 1)).c_str());
        });
}

// The column names of this table contain spaces, and the Korean name has one too, so ReadNames
// does not fit.
bool EntityScriptManager::LoadSounds(const std::string& path) {
    CEtcSoundRecordTable table;
    return LoadScripts<CSoundEntityScript>(
        table, [&](auto& t) { return t.LoadFileByRecord(path.c_str()); }, NoTypeWord,
        [&](const Row& r, CSoundEntityScript& s) {
            s.TypeWord = r.TypeWord();
            s.Name = r.Text("Name");
            s.KoreanName = r.Text("Korean Name");
            // The sound's path goes into SoundFile. FileName, which holds the model in other
            // templates, gets the fixed description from MakeInvisible below.
            s.SoundFile = r.Text("File Name");
            s.Volume = r.Float("Volume");
            s.MinDistance = r.Float("Min Distance");
            s.MaxDistance = r.Float("Max Distance");
            // The factors are read as signed 32-bit values and kept unsigned with the same bits:
            // -1 becomes 4294967295.
            s.RandFactor = uint32_t(r.Int("Rand Factor"));
            s.DelayTime = r.Float("Delay Time");
            s.ExtraFactor1 = uint32_t(r.Int("Extra Factor1"));
            s.ExtraFactor2 = uint32_t(r.Int("Extra Factor2"));
            s.ActivateTime = r.Float("Activate Time");
            s.DeactivateTime = r.Float("Deactivate Time");
            MakeInvisible(s, "This is a sound entity");
        });
}

bool EntityScriptManager::LoadTriggers(const std::string& path) {
    CTriggerRecordTable table;
    return LoadScripts<CTriggerScript>(
        table, [&](auto& t) { return t.LoadFileByRecord(path.c_str()); }, NoTypeWord,
        [&](const Row& r, CTriggerScript& s) {
            ReadNames(r, s);
            // Action and shape stand in the table as words and are turned into codes once, while
            // loading.
            s.TriggerType = TriggerActionByName(r.Text("TriggerType"));
            s.TriggerCaptureType = TriggerShapeByName(r.Text("TriggerCaptureType"));
            s.StringParam1 = r.Text("String Param1");
            s.StringParam2 = r.Text("String Param2");
            s.FloatParam1 = r.Float("Float Param1");
            s.FloatParam2 = r.Float("Float Param2");
            MakeInvisible(s, "This is a trigger entity");
        });
}

// Skips by the Disable column and shares the object header with magic boxes, craft resources and
// siege buildings.
bool EntityScriptManager::LoadMagicDoors(const std::string& path) {
    CMagicDoorRecordTable table;
    return LoadScripts<CMagicDoorScript>(
        table, [&](auto& t) { return t.LoadFile(path.c_str()); }, IsDisabled,
        [&](const Row& r, CMagicDoorScript& s) {
            ReadObjectHeader(r, s);
            s.Key = r.Int("Key");
        });
}

// Besides the templates this fills m_addOnBuildings, which lists the type words of buildings per
// add-on type for GetAddOnBuildings.
bool EntityScriptManager::LoadSiegeBuildings(const std::string& path) {
    CSiegeBuildingRecordTable table;
    return LoadScripts<CSiegeBuildingScript>(
        table, [&](auto& t) { return t.LoadFile(path.c_str()); }, IsDisabled,
        [&](const Row& r, CSiegeBuildingScript& s) {
            ReadObjectHeader(r, s);
            s.Npc = r.Int("Npc");
            // A column name has to match the layout to the letter, whatever its spelling: an
            // unknown one gives PetKindByName's siblings, such as this lookup, an empty text to
            // work on.
            s.BuildingType = SiegeBuildingTypeByName(r.Text("BuilidingType"));
            // Kept signed in the template; the test below casts it back to unsigned to compare it
            // with kNoAddOn.
            s.AddOnBuildingType = int32_t(AddOnBuildingTypeByName(r.Text("AddOnBuildingType")));
            // Derived from the building type and not read from the table, so it has to follow the
            // line that sets BuildingType.
            s.BuildingClass = SiegeBuildingGroup(s.BuildingType);
            s.Life = r.Int("Life");
            s.Grade = r.Byte("Grade");
            // Listed before the insertion: a row dropped as a duplicate is still an add-on building.
            if (s.BuildingType == kAddOnBuildingType && uint32_t(s.AddOnBuildingType) != CSiegeBuildingScript::kNoAddOn)
                m_addOnBuildings[s.AddOnBuildingType].push_back(s.TypeWord);
        });
}

// Reads no radii, so those of a siege weapon keep the template's defaults.
bool EntityScriptManager::LoadSiegeWeapons(const std::string& path) {
    CSiegeWeaponRecordTable table;
    return LoadScripts<CSiegeWeaponScript>(
        table, [&](auto& t) { return t.LoadFile(path.c_str()); }, IsDisabled,
        [&](const Row& r, CSiegeWeaponScript& s) {
            ReadNames(r, s);
            s.FileName = r.Text("FileName");
            s.FaceFile = r.Text("FaceFile");
            s.CollisionType = r.Int("CollisionType");
            s.ActorLodType = r.Short("ActorLodType");
            s.MoveType = r.Short("MoveType");
            s.StandType = r.Short("StandType");
            s.AttackSpeed = r.Short("AttackSpeed");
            s.AttackRangeValue = r.Short("AttackRange");
        });
}

// Uses LoadRecords directly: the entries are no entity templates and are filed by model file name
// instead of type word, so Insert does not apply.
bool EntityScriptManager::LoadBillboards(const std::string& path) {
    CBillboardLodDataRecordTable table;
    return LoadRecords<CBillboardLodEntry>(
        table, [&](auto& t) { return t.LoadFileByRecord(path.c_str()); },
        [&](const Row& r) { return m_billboards.count(r.Text("ModelFile")) != 0; },  // the first entry of a model stays
        [](const Row& r, CBillboardLodEntry& e) {
            // Kept as a plain value; nothing in this class looks a billboard up by it.
            e.ID = r.TypeWord("ID");
            e.ModelFile = r.Text("ModelFile");
            e.Billboard = r.Text("Billboard");
            e.Width = r.Float("Width");
            e.Height = r.Float("Height");
            e.DistanceFromTerrain = r.Float("DistacneFromTerrain");
        },
        [&](std::unique_ptr<CBillboardLodEntry> e) {
            // The name is copied before the entry is moved. The entry needs its own ModelFile, and
            // the map needs the text as its key.
            std::string model = e->ModelFile;
            m_billboards.emplace(std::move(model), std::move(e));
        });
}

// Traps carry two skills and two abilities in fields of their own, not in a CombatValues block, so
// ReadCombat is not used.
bool EntityScriptManager::LoadTraps(const std::string& path) {
    CTrapRecordTable table;
    return LoadScripts<CTrapScript>(
        table, [&](auto& t) { return t.LoadFile(path.c_str()); }, IsDisabled,
        [&](const Row& r, CTrapScript& s) {
            ReadNames(r, s);
            s.FileName = r.Text("FileName");
            ReadShortCollision(r, s);
            s.AttackType = r.Short("AttackType");
            s.SightRange = r.Short("SightRange");
            s.AttackSpeed = r.Short("AttackSpeed");
            // The 16-bit value alone is stored; the float AttackRange is filled in by the monster
            // loader.
            s.AttackRangeValue = r.Short("AttackRange");
            s.Damage = r.Int("Damage");
            s.PhysicsDefence = r.Int("PhysicsDefence");
            s.MagicDefence = r.Int("MagicDefence");
            s.MaxLife = r.Int("MaxLife");
            s.AbilityType0 = r.Int("AbilityType0");
            s.AbilityType1 = r.Int("AbilityType1");
            s.AbilityValue0 = r.Int("AbilityValue0");
            s.AbilityValue1 = r.Int("AbilityValue1");
            s.SkillKind0 = r.Short("SkillKind0");
            s.SkillKind1 = r.Short("SkillKind1");
            s.SkillLevel0 = r.Byte("SkillLevel0");
            s.SkillLevel1 = r.Byte("SkillLevel1");
        });
}

// Loads the second group of tables, one time per manager. Returns 1 when each table was read and 0
// when at least one failed; m_lastFailure then names the last that did.
int EntityScriptManager::LoadBinFilesAfter(const std::string& folder) {
    // A repeated call also returns 0 but leaves m_lastFailure alone, so the result by itself does
    // not tell a failure from a second call.
    if (m_loadedAfter) return 0;
    int result = 1;
    // A failure does not stop the run. If Monster.bin and NPC.bin both fail, the other six tables
    // are still loaded, and m_lastFailure ends up as NPC.bin.
    auto load = [&](bool ok, const char* name) {
        if (ok) return;
        result = 0;
        m_lastFailure = name;
    };
    load(LoadMonsters(folder + "\\Monster.bin", false), "Monster.bin");
    // Comes after Monster.bin on purpose of order: both tables file into the same maps, and for a
    // type word found in both the template from Monster.bin stays.
    load(LoadMonsters(folder + "\\indunMonster.bin", true), "indunmonster.bin");
    load(LoadMagicBoxes(folder + "\\MagicBox.bin"), "MagicBox.bin");
    load(LoadCraftResources(folder + "\\CraftResource.bin"), "CraftResource.bin");
    load(LoadSiegeNpcGuards(folder + "\\SiegeNpcGuard.bin"), "SiegeNpcGuard.bin");
    load(LoadNpcs(folder + "\\NPC.bin"), "NPC.bin");
    load(LoadPortals(folder + "\\Portal.bin"), "Portal.bin");
    load(LoadStatues(folder + "\\Statue.bin"), "Statue.bin");
    // Set after failures too, so a table that could not be read is not tried again by a later
    // call.
    m_loadedAfter = true;
    return result;
}

// One fill serves both monster tables. They differ in the record table class and in the name of
// the group column.
bool EntityScriptManager::LoadMonsters(const std::string& path, bool indun) {
    // Both arms are written as a pointer to the base class, since the conditional needs one common
    // type; the walk below then works on CSchemaTable.
    std::unique_ptr<CSchemaTable> table = indun ? std::unique_ptr<CSchemaTable>(new CIndunMonsterRecordTable)
                                                : std::unique_ptr<CSchemaTable>(new CMonsterRecordTable);
    // A table that is not read whole gives no templates at all.
    return LoadScripts<CMonsterScript>(
        *table, [&](auto& t) { return t.LoadServiceFileByRecord(path.c_str()); }, IsDisabled,
        [&](const Row& r, CMonsterScript& s) {
            ReadNames(r, s);
            // The group column is the one name that differs between the two tables; the other
            // table's name would read as 0.
            s.MonsterGroup = r.Short(indun ? "IndunMonsterGroup" : "MonsterGroup");
            s.FileName = r.Text("FileName");
            s.FaceFile = r.Text("FaceFile");
            ReadShortCollision(r, s);
            s.ActorLodType = r.Short("ActorLodType");
            s.MoveType = r.Short("MoveType");
            s.StandType = r.Short("StandType");
            s.Grade = r.Short("Grade");
            s.Level = r.Short("Level");
            s.AttackShape = r.Short("AttackShape");
            s.AttackType = r.Short("AttackType");
            s.BattleType = r.Short("BattleType");
            s.MoveSpeed = r.Short("MoveSpeed");
            s.SightRange = r.Short("SightRange");
            s.AttackSpeed = r.Short("AttackSpeed");
            s.AttackRangeValue = r.Short("AttackRange");
            // The same range a second time, as a float, taken from the value already narrowed to
            // 16 bits.
            s.AttackRange = float(s.AttackRangeValue);
            s.Strength = r.Int("Strength");
            s.Dexterity = r.Int("Dexterity");
            s.Health = r.Int("Health");
            s.Intelligence = r.Int("Intelligence");
            s.Mentality = r.Int("Mentality");
            s.Quickness = r.Int("Quickness");
            s.CriticalRate = r.Short("CriticalRate");  // the low half of the 32-bit column
            // Money keeps its full 64 bits here, while the siege guards' amounts are read as
            // 32-bit values.
            s.MoneyMin = r.Int64("MoneyMin");
            s.MoneyMax = r.Int64("MoneyMax");
            ReadCombat(r, s.Combat, false);
            // The drop block is copied by position instead of by column name. Offset 364 is used
            // for both monster tables, so a change to either record layout has to keep the block
            // there.
            r.Words(364, s.Drops, CMonsterScript::kDropWords);
        });
}

// Shares the object header and adds three monster choices, a trap-like skill level and damage, and
// a drop block.
bool EntityScriptManager::LoadMagicBoxes(const std::string& path) {
    CMagicBoxRecordTable table;
    return LoadScripts<CMagicBoxScript>(
        table, [&](auto& t) { return t.LoadServiceFile(path.c_str()); }, IsDisabled,
        [&](const Row& r, CMagicBoxScript& s) {
            ReadObjectHeader(r, s);
            // The three columns of one choice share the index: SelectRate1, Monster1 and
            // MonsterRate1 all go to slot 1.
            for (int k = 0; k < 3; ++k) {
                s.SelectRate[k] = r.Int(("SelectRate" + std::to_string(k)).c_str());
                s.Monster[k] = r.Int(("Monster" + std::to_string(k)).c_str());
                s.MonsterRate[k] = r.Int(("MonsterRate" + std::to_string(k)).c_str());
            }
            s.Level = r.Int("Level");
            s.Key = r.Int("Key");
            s.SkillLevle = r.Byte("SkillLevle");
            s.Damage = r.Int("Damage");
            // Copied by position, as with the monsters, but this record has its block at byte 352.
            r.Words(352, s.Drops, CMagicBoxScript::kDropWords);
            s.MagicBoxType = r.Int("MagicBoxType");
        });
}

bool EntityScriptManager::LoadCraftResources(const std::string& path) {
    CCraftResourceRecordTable table;
    return LoadScripts<CCraftResourceScript>(
        table, [&](auto& t) { return t.LoadServiceFile(path.c_str()); }, IsDisabled,
        [&](const Row& r, CCraftResourceScript& s) {
            ReadObjectHeader(r, s);
            s.Grade = r.Int("Grade");
            s.NeedSkill = r.Int("NeedSkill");
            s.Damage = r.Int("Damage");
            // Item and rate belong together by index: ResourceItemRate3 is the rate of
            // ResourceItem3.
            for (int k = 0; k < 6; ++k) {
                s.ResourceItem[k] = r.Int(("ResourceItem" + std::to_string(k)).c_str());
                s.ResourceItemRate[k] = r.Int(("ResourceItemRate" + std::to_string(k)).c_str());
            }
            s.ProficiencyMin = r.Int("ProficiencyMin");
            s.ProficiencyMax = r.Int("ProficiencyMax");
            s.ProficiencyRate = r.Int("ProficiencyRate");
            s.CraftSpeed = r.Int("CraftSpeed");
        });
}

// Much like the monster loader, but no radii are read, so they keep the template's defaults.
bool EntityScriptManager::LoadSiegeNpcGuards(const std::string& path) {
    CSiegeNpcGuardRecordTable table;
    return LoadScripts<CSiegeNpcGuardScript>(
        table, [&](auto& t) { return t.LoadServiceFile(path.c_str()); }, IsDisabled,
        [&](const Row& r, CSiegeNpcGuardScript& s) {
            ReadNames(r, s);
            s.JobName = r.Text("JobName");
            s.FileName = r.Text("FileName");
            s.FaceFile = r.Text("FaceFile");
            s.CollisionType = r.Int("CollisionType");
            s.ActorLodType = r.Short("ActorLodType");
            s.MoveType = r.Short("MoveType");
            s.StandType = r.Short("StandType");
            s.Level = r.Short("Level");
            s.AttackType = r.Short("AttackType");
            s.MoveSpeed = r.Short("MoveSpeed");
            s.SightRange = r.Short("SightRange");
            s.AttackSpeed = r.Short("AttackSpeed");
            s.AttackRangeValue = r.Short("AttackRange");
            s.Strength = r.Int("Strength");
            s.Dexterity = r.Int("Dexterity");
            s.Health = r.Int("Health");
            s.Intelligence = r.Int("Intelligence");
            s.Mentality = r.Int("Mentality");
            s.Quickness = r.Int("Quickness");
            s.CriticalRate = r.Short("CriticalRate");
            // Read through Int, so an amount beyond 32 bits would lose its high part.
            s.MoneyMin = r.Int("MoneyMin");
            s.MoneyMax = r.Int("MoneyMax");
            // True selects the AI value columns with a space in their names, which this table
            // uses.
            ReadCombat(r, s.Combat, true);
            s.DropItem = r.Int("DropItem");
            s.RateItem = r.Int("RateItem");
            s.PKMode = r.Int("PKMode");
            s.NonPKMode = r.Int("NonPKMode");
            s.Normal = r.Int("Normal");
            s.Offender = r.Int("Offender");
            s.Murderer = r.Int("Murderer");
            s.Enemy = r.Int("Enemy");
            s.HostileNeutral = r.Int("HostileNeutral");
            s.NpcGuardType = r.Short("NpcGuardType");
        });
}

// Takes each record, and reads the radii straight as floats instead of through ReadShortCollision.
bool EntityScriptManager::LoadNpcs(const std::string& path) {
    CNpcRecordTable table;
    return LoadScripts<CNpcScript>(
        table, [&](auto& t) { return t.LoadServiceFileByRecord(path.c_str()); }, TakeAll,
        [&](const Row& r, CNpcScript& s) {
            s.TypeWord = r.TypeWord();
            s.Name = r.Text("Name");
            s.KoreanName = r.Text("KoreanName");
            s.FileName = r.Text("FileName");
            s.CollisionType = r.Int("CollisionType");
            s.Radius = r.Float("CollisionRadius");
            s.ScenegraphRadius = r.Float("SceneGraphRadius");
            s.ActorLodType = r.Int("ActorLodType");
            s.MoveType = r.Int("MoveType");
            s.Job = r.Int("Job");
            s.JobName = r.Text("JobName");
            s.Race = uint32_t(r.Int("Race"));
            s.MapView = r.Byte("MapView");
            s.IsMaster = r.Byte("IsMaster");
            s.RegionName = r.Text("RegionName");
            s.ScriptFile = r.Text("ScriptFile");
            s.ScriptFile2 = r.Text("ScriptFile2");
            s.ScriptFile3 = r.Text("ScriptFile3");
            // Slot 0 is the main portrait from the column without a number; PortraitEx_1 to
            // PortraitEx_3 fill slots 1 to 3, so the array needs four places.
            s.Portraits[0] = r.Text("Portrait");
            for (int k = 1; k <= 3; ++k) s.Portraits[k] = r.Text(("PortraitEx_" + std::to_string(k)).c_str());
            s.QuestUiFileName = r.Text("QuestUiFileName");
        });
}

// Portals have no model, so the table gives names and flags, and MakeInvisible supplies the
// description and the radii.
bool EntityScriptManager::LoadPortals(const std::string& path) {
    CPortalRecordTable table;
    return LoadScripts<CPortalScript>(
        table, [&](auto& t) { return t.LoadServiceFileByRecord(path.c_str()); }, NoTypeWord,
        [&](const Row& r, CPortalScript& s) {
            s.TypeWord = r.TypeWord();
            s.ReservedText = r.Text("Reserved Text");
            s.Name = r.Text("Name");
            s.KoreanName = r.Text("Korean Name");
            // The flags are cut to one byte: a column value of 256 would read as 0.
            s.IsNeutrality = r.Byte("IsNeutrality");
            s.IsStartPos = r.Byte("IsStartPos");
            s.IsSaveBind = r.Byte("IsSaveBind");
            s.IsShowTotalPortal = r.Byte("IsShowTotalPortal");
            s.RaceGottenPortal = r.Int("RaceGottenPortal");
            MakeInvisible(s, "This is a portal entity");
        });
}

// Close to the monster loader, with points in place of money and without a drop block.
bool EntityScriptManager::LoadStatues(const std::string& path) {
    CStatueRecordTable table;
    return LoadScripts<CStatueScript>(
        table, [&](auto& t) { return t.LoadServiceFileByRecord(path.c_str()); }, IsDisabled,
        [&](const Row& r, CStatueScript& s) {
            ReadNames(r, s);
            s.MonsterGroup = r.Short("MonsterGroup");
            s.FileName = r.Text("FileName");
            s.EquipLevel = r.Short("EquipLevel");
            ReadShortCollision(r, s);
            s.ActorLodType = r.Short("ActorLodType");
            s.MoveType = r.Short("MoveType");
            s.StandType = r.Short("StandType");
            s.Point = r.Int("Point");
            s.Level = r.Short("Level");
            s.AttackShape = r.Short("AttackShape");
            s.AttackType = r.Short("AttackType");
            s.BattleType = r.Short("BattleType");
            s.MoveSpeed = r.Short("MoveSpeed");
            s.SightRange = r.Short("SightRange");
            s.AttackSpeed = r.Short("AttackSpeed");
            s.AttackRangeValue = r.Short("AttackRange");
            // The attributes pass through 16 bits here, where the monster loader reads 32: 40000
            // would become -25536.
            s.Strength = r.Short("Strength");
            s.Dexterity = r.Short("Dexterity");
            s.Health = r.Short("Health");
            s.Intelligence = r.Short("Intelligence");
            s.Mentality = r.Short("Mentality");
            s.Quickness = r.Short("Quickness");
            s.CriticalRate = r.Short("CriticalRate");
            // False, as for the monsters: the AI value columns have no space in their names.
            ReadCombat(r, s.Combat, false);
            s.MinuteGetPoint = r.Int("MinuteGetPoint");
        });
}

// Two steps, first the kind and then the whole word; null when either is unknown. The template
// stays with the manager and must not be deleted by the caller.
CEntityScript* EntityScriptManager::FindScript(uint32_t typeWord) const {
    auto kind = m_scripts.find(uint16_t(typeWord >> 16));
    if (kind == m_scripts.end()) return nullptr;
    auto it = kind->second.find(typeWord);
    return it == kind->second.end() ? nullptr : it->second.get();
}

// Null, not an empty map, for a kind without templates. The pointer leads to the live map, so
// templates loaded later appear in it.
const EntityScriptManager::KindMap* EntityScriptManager::GetScriptsOfKind(uint16_t kind) const {
    auto it = m_scripts.find(kind);
    return it == m_scripts.end() ? nullptr : &it->second;
}

// Walks the vehicles and returns the first match in the map's order, or null when no vehicle has
// the index or none were loaded.
CVehicleAsItemScript* EntityScriptManager::FindVehicleScriptByRidingKind(int index) const {
    if (const KindMap* vehicles = GetScriptsOfKind(kVehicleKind))
        for (const auto& [typeWord, script] : *vehicles) {
            // Templates are filed by type word whatever table they come from, so one of another
            // class may stand under this kind; the cast passes over it.
            auto* vehicle = dynamic_cast<CVehicleAsItemScript*>(script.get());
            if (vehicle && vehicle->VehicleKind == index) return vehicle;
        }
    return nullptr;
}

// The code is the one LoadPets made from the reserved text. When several pets share it, the first
// in the map's order is returned.
CPetAsItemScript* EntityScriptManager::FindPetScriptByAbility(int32_t code) const {
    if (const KindMap* pets = GetScriptsOfKind(kPetKind))
        for (const auto& [typeWord, script] : *pets) {
            auto* pet = dynamic_cast<CPetAsItemScript*>(script.get());
            if (pet && pet->AbilityCode == code) return pet;
        }
    return nullptr;
}

// Null for a model without a billboard. If the table lists a model twice, the entry of its first
// record is the one found.
const CBillboardLodEntry* EntityScriptManager::FindBillboardLod(const std::string& modelFile) const {
    auto it = m_billboards.find(modelFile);
    return it == m_billboards.end() ? nullptr : it->second.get();
}

// Replaces the contents of names rather than adding to them.
void EntityScriptManager::GetBillboardModelNames(std::vector<std::string>& names) const {
    names.clear();
    for (const auto& [name, entry] : m_billboards) names.push_back(name);
}

// Hands out a copy in table order. For an unknown type it returns false and leaves the list empty,
// so old contents do not survive either way.
bool EntityScriptManager::GetAddOnBuildings(int32_t addOnType, std::vector<uint32_t>& typeWords) const {
    typeWords.clear();
    auto it = m_addOnBuildings.find(addOnType);
    if (it == m_addOnBuildings.end()) return false;
    typeWords = it->second;
    return true;
}

// 0 is the answer for an unknown name and also the index of the first riding kind, so the result
// alone does not show whether the name was found.
int EntityScriptManager::GetRidingKindIndex(const std::string& name) const {
    auto it = m_ridingKinds.find(name);
    return it == m_ridingKinds.end() ? 0 : it->second;
}

// Sums the maps of all kinds on each call. Billboard entries are not included, nor are records
// dropped as duplicates.
size_t EntityScriptManager::GetScriptCount() const {
    size_t n = 0;
    for (const auto& [kind, map] : m_scripts) n += map.size();
    return n;
}
