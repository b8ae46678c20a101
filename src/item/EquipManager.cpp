/*
 * Loads the equipment mesh tables once, at construction, and afterwards exchanges mesh groups on
 * an actor instance when items, styles, poses or tools change. ApplyEquipMesh takes the manager's
 * lock and ApplyEquipMeshLocked picks a branch by slot. A character code selects a table;
 * container, set number and group then select the meshes. The manager does not remember which
 * groups an instance wears, so callers must pass the correct previous item or index, which comes
 * off before the new one goes on. The lock is recursive, so a thread that already holds it can
 * enter again.
 */
#include "item/EquipManager.h"

#include "EngineLib/Src/actor/NuvorActorInstance.h"

#include <cctype>

#include "Actor/NuvorActor.h"
#include "EngineLib/Src/actor/DefaultMeshNames.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/PlayerEntity.h"
#include "MiniGame/FishManager.h"
#include "app/state/ContentsManager.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/WeaponItemEffects.h"
#include "app/state/DeveloperTrace.h"
#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"

#include <cstdio>

namespace {

// An actor instance as the mesh groups see it.
class InstanceMeshTarget : public EquipMeshTarget {
public:
    // Holds a reference and no ownership, so the instance must outlive the adapter. The code below
    // creates one on the stack for a single attach or detach.
    explicit InstanceMeshTarget(NuvorActorInstance& instance) : m_instance(instance) {}
    bool AttachMesh(const std::string& name) override { return m_instance.AttachMesh(name); }
    bool DetachMesh(const std::string& name) override { return m_instance.DetachMesh(name); }
    bool ResetMesh(const std::string& name) override { return m_instance.ResetMesh(name); }
    bool ReplaceMaterial(const std::string& current, const std::string& wanted) override {
        return m_instance.ReplaceMaterial(current, wanted);
    }
    std::vector<std::string> GetMeshMaterialNames(const std::string& name) override {
        return m_instance.GetMeshMaterialNames(name);
    }

private:
    NuvorActorInstance& m_instance;
};

// Element i here belongs to element i of kRaceSexCodes. CodeLetters also takes the first two
// characters of these names as the race and sex letters, so a renamed file must keep that prefix.
constexpr const char* kRaceSexFileNames[] = {"km.ief", "kw.ief", "wm.ief", "ww.ief", "am.ief", "aw.ief",
                                         "nm.ief", "nw.ief", "zm.ief", "zw.ief", "em.ief", "ew.ief",
                                         "tm.ief", "tr.ief", "tn.ief", "dm.ief", "dw.ief"};
// These are the values GetOwnCode computes and the keys of raceSexTables. Reordering one array
// without the other would load a table under the wrong code.
constexpr int kRaceSexCodes[] = {0x170180, 0x170100, 0x170280, 0x170200, 0x170480, 0x170400,
                                 0x170880, 0x170800, 0x171080, 0x171000, 0x172080, 0x172000,
                                 0x174020, 0x174040, 0x174060, 0x178080, 0x178000};
// Some files appear twice under different keys, each loaded into its own table: p_puma.ief stands
// at positions 4 and 14, which carry keys 4 and 13.
constexpr const char* kPetFileNames[] = {"p_cat.ief",   "p_bear.ief",  "p_rabbit.ief", "p_monkey.ief", "p_puma.ief",
                                     "p_dragon.ief", "p_hawk.ief",  "p_maid.ief",   "p_duck.ief",   "p_young.ief",
                                     "p_ting.ief",  "p_unicon.ief", "p_lion.ief",  "p_fox.ief",    "p_puma.ief",
                                     "p_ting.ief",  "p_bear.ief",  "p_hawk.ief",   "p_dragon.ief"};
// The key is not the position from 13 onwards: position 13 (p_fox.ief) has key 18 and position 14
// has key 13. Lookups need the key, as PetTableKeyByIndex gives it.
constexpr int kPetKeys[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 13, 14, 15, 16, 17};
// The position in this list is itself the table key, and ChangeStatueStyle looks it up with the
// statue script's EquipLevel. Inserting a name in the middle would shift the later statues.
constexpr const char* kStatueFileNames[] = {"m_etc_ashukeln_A.ief", "m_etc_ashukeln_B.ief", "m_etc_ashukeln_C.ief",
                                        "m_etc_brine_A.ief",    "m_etc_brine_B.ief",    "m_etc_brine_C.ief",
                                        "m_etc_simeck_A.ief",   "m_etc_simeck_B.ief",   "m_etc_simeck_C.ief"};
// These checks catch a wrong length, not a wrong order, so the pairing of names with codes and
// keys still has to be kept by hand.
static_assert(sizeof kRaceSexFileNames / sizeof *kRaceSexFileNames == CEquipManager::EquipItemManager::kRaceSexFiles);
static_assert(sizeof kRaceSexCodes / sizeof *kRaceSexCodes == CEquipManager::EquipItemManager::kRaceSexFiles);
static_assert(sizeof kPetFileNames / sizeof *kPetFileNames == CEquipManager::EquipItemManager::kPetFiles);
static_assert(sizeof kPetKeys / sizeof *kPetKeys == CEquipManager::EquipItemManager::kPetFiles);
static_assert(sizeof kStatueFileNames / sizeof *kStatueFileNames == CEquipManager::EquipItemManager::kStatueFiles);

constexpr const char* kIefFolder = "\\model\\player\\ief\\";

void ReportInvalidIndex() { NuvorException(10, "Invalid Index!", "no function info", "item/EquipDef", 0); }

// Whether the file is there, asked the way the loader will read it.
bool Probe(const std::string& path) {
    // When the packed file system exists its answer is final, and a loose file on disk is not
    // tried. The handle is closed at once because only presence matters here.
    if (CTamFileSystem* tam = CTamFileSystem::GetInstance()) {
        TamFileHandle* handle = tam->Open(path.c_str());
        if (!handle) return false;
        tam->Close(handle);
        return true;
    }
    FILE* file = plat::OpenFile(path, "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

}  // namespace

// Out of range is reported and gives -1, which is not a key in the code list. Index 2 gives
// 0x170280.
int RaceSexCodeByIndex(int index) {
    if (index < 0 || index >= CEquipManager::EquipItemManager::kRaceSexFiles) {
        ReportInvalidIndex();
        return -1;
    }
    return kRaceSexCodes[index];
}

// The inverse of RaceSexCodeByIndex: 0x170280 gives 2. An unknown code gives -1 without a report,
// so it can serve as a plain test.
int GetCharacterTypeIndex(int raceCode) {
    for (int i = 0; i < CEquipManager::EquipItemManager::kRaceSexFiles; ++i)
        if (kRaceSexCodes[i] == raceCode) return i;
    return -1;
}

int PetTableKeyByIndex(int index) {
    if (index < 0 || index >= CEquipManager::EquipItemManager::kPetFiles) {
        ReportInvalidIndex();
        return -1;
    }
    return kPetKeys[index];
}

// Null outside the range and, unlike the code lookup by index, no report.
const char* CEquipManager::EquipItemManager::RaceSexFile(int index) {
    return index >= 0 && index < kRaceSexFiles ? kRaceSexFileNames[index] : nullptr;
}
const char* CEquipManager::EquipItemManager::PetFile(int index) {
    return index >= 0 && index < kPetFiles ? kPetFileNames[index] : nullptr;
}
const char* CEquipManager::EquipItemManager::StatueFile(int number) {
    return number >= 0 && number < kStatueFiles ? kStatueFileNames[number] : nullptr;
}

// Drops the last four characters whatever they are, which assumes a dot and a three-letter
// extension: "horse.qmf" becomes "horse.ief". A name of three characters or fewer is kept whole,
// so "abc" becomes "abc.ief".
std::string CEquipManager::EquipItemManager::VehicleFile(const std::string& modelFile) {
    return (modelFile.size() > 3 ? modelFile.substr(0, modelFile.size() - 4) : modelFile) + ".ief";
}

// Group pointers handed out by the Get functions point into these tables and end with them.
CEquipManager::EquipItemManager::~EquipItemManager() {
    raceSexTables.clear();
    modelTables.clear();
    petTables.clear();
    statueTables.clear();
    transformTable.Clear();
}

// A null result covers both a file that was absent and one that failed to parse, because LoadInto
// stores neither.
const EquipMeshTable* CEquipManager::EquipItemManager::Find(const TableMap& map, int key) {
    auto at = map.find(key);
    return at == map.end() ? nullptr : at->second.get();
}

// The table enters the map only after a full load, so an entry found later has been read to its
// end. A missing or damaged file is skipped and the remaining files still load.
void CEquipManager::EquipItemManager::LoadInto(TableMap& map, int key, const std::string& path) {
    if (!Probe(path)) return;
    auto table = std::make_unique<EquipMeshTable>();
    if (!table->Load(path)) return;
    map.emplace(key, std::move(table));
}

void CEquipManager::EquipItemManager::LoadAll(const std::string& folder) {
    // Vehicle file names come from the entity scripts, so EntityScriptManager has to exist and
    // know its vehicles before this runs. Without it the vehicle tables stay empty and the other
    // kinds load as usual.
    for (int i = 0; i < kRaceSexFiles; ++i) LoadInto(raceSexTables, RaceSexCodeByIndex(i), folder + kRaceSexFileNames[i]);
    if (EntityScriptManager* scripts = EntityScriptManager::GetInstance())
        for (int kind = 0; kind < kVehicleKinds; ++kind)
            if (const CVehicleAsItemScript* vehicle = scripts->FindVehicleScriptByRidingKind(kind))
                LoadInto(modelTables, int(vehicle->TypeWord), folder + VehicleFile(vehicle->FileName));
    for (int i = 0; i < kPetFiles; ++i) LoadInto(petTables, PetTableKeyByIndex(i), folder + kPetFileNames[i]);
    for (int i = 0; i < kStatueFiles; ++i) LoadInto(statueTables, i, folder + kStatueFileNames[i]);
    // A missing transformation file leaves the table empty without a report.
    if (Probe(folder + "dd.ief")) transformTable.Load(folder + "dd.ief");
}

// Takes the set number before the container, while EquipMeshTable::GetGroup takes the container
// first; swapped arguments would still compile. An unknown code, container, set or group gives
// null, and the caller decides whether that is worth a report.
EquipPartGroup* CEquipManager::EquipItemManager::GetPlayerGroup(int code, int setNumber, int container,
                                                                int group) const {
    const EquipMeshTable* table = Find(raceSexTables, code);
    return table ? table->GetGroup(container, setNumber, group) : nullptr;
}

EquipPartGroup* CEquipManager::EquipItemManager::GetPetGroup(int petKey, int setNumber, int container,
                                                             int group) const {
    const EquipMeshTable* table = Find(petTables, petKey);
    return table ? table->GetGroup(container, setNumber, group) : nullptr;
}

// Vehicle groups are read from container 0 only. The key is the vehicle script's TypeWord, the
// same value LoadAll stored the table under.
EquipPartGroup* CEquipManager::EquipItemManager::GetModelGroup(int templateType, int setNumber, int group) const {
    const EquipMeshTable* table = Find(modelTables, templateType);
    return table ? table->GetGroup(0, setNumber, group) : nullptr;
}

// One file serves both forms: container 0 holds the first and container 1 the second, with the
// same set numbers.
EquipPartGroup* CEquipManager::EquipItemManager::GetTransformGroup(int setNumber, int group, bool second) const {
    return transformTable.GetGroup(second ? 1 : 0, setNumber, group);
}

// ---------------------------------------------------------------- the manager

namespace {

constexpr const char* kEquipSource = "item/EquipDef";

void ReportEquip(const std::string& text) { NuvorException(10, text, "no function info", kEquipSource, 0); }

// The default body meshes of each character code, in registration order.
struct DefaultMeshRow {
    const char* code;
    std::vector<const char*> parts;
};
// The spellings differ between rows, such as SHOES_01 for AW and LEG01 for ZM and TM. They go
// unchanged into the mesh names, so making them uniform would register different names.
const DefaultMeshRow kDefaultMeshRows[] = {
    {"AM", {"HAIR01", "BODY01", "SHOES01", "HAND01", "FACE01", "LEGS01", "SKIRT01"}},
    {"AW", {"HAIR01", "BODY01", "SHOES_01", "HAND01", "FACE01", "LEGS01", "SKIRT01"}},
    {"KM", {"HAIR01", "BODY01", "HAND01", "SHOES01", "D01", "LEGS01", "SKIRT01", "A01", "FACE01"}},
    {"KW", {"HAIR01", "BODY01", "HAND01", "SHOES01", "D01", "LEGS01", "SKIRT01", "A01", "FACE01"}},
    {"WM", {"HAIR01", "BODY01", "A01", "SHOES01", "HAND01", "FACE01", "LEGS01", "SKIRT01"}},
    {"WW", {"HAIR01", "BODY01", "A01", "SHOES01", "HAND01", "FACE01", "LEGS01", "SKIRT01"}},
    {"NM", {"HAIR01", "BODY01", "SHOES01", "HAND01", "FACE01", "LEGS01"}},
    {"NW", {"HAIR01", "BODY01", "SHOES01", "HAND01", "FACE01", "LEGS01", "SKIRT01"}},
    {"DW", {"HAIR01", "BODY01", "SHOES01", "HAND01", "FACE01", "LEGS01", "SKIRT01", "PINNA01"}},
    {"DM", {"HAIR01", "BODY01", "SHOES01", "HAND01", "FACE01", "LEGS01", "SKIRT01", "PINNA01"}},
    {"EW", {"HAIR01", "BODY01", "SHOES01", "HAND01", "FACE01", "LEGS01", "SKIRT01", "A0", "A4"}},
    {"EM", {"HAIR01", "BODY01", "SHOES01", "HAND01", "FACE01", "LEGS01", "SKIRT01", "SHOULDER01"}},
    {"ZM", {"HAIR01", "BODY01", "SHOES01", "HAND01", "FACE01", "LEG01", "SKIRT01", "SHOULDER01"}},
    {"ZW", {"HAIR01", "BODY01", "SHOES01", "HAND01", "FACE01", "LEGS01", "SKIRT01"}},
    {"TM", {"HAIR01", "BODY01", "BODYDECO01", "SHOES01", "SHOESDECO01", "HAND01", "FACE01", "LEG01", "SKIRTS01",
            "WING01"}},
    {"TR", {"BODY01", "BODYDECO02", "BODYDECO03", "FACE01", "HAIR01", "HAND01", "LEGS01", "SHOES01", "SHOESDECO01",
            "SKIRT01", "WING01"}},
    {"TN", {"BODY01", "BODYDECO02", "FACE01", "HAIR01", "HAND01", "LEGS01", "LEGDECO01", "SHOES01", "WING01"}},
};

// The two-letter race and sex of a code, in upper case; empty for a code outside the 17.
std::string CodeLetters(int code) {
    // Code 0x170180 is element 0, "km.ief", and gives "KM".
    for (int i = 0; i < CEquipManager::EquipItemManager::kRaceSexFiles; ++i)
        if (kRaceSexCodes[i] == code) {
            std::string letters(kRaceSexFileNames[i], 2);
            for (char& c : letters) c = char(std::toupper(static_cast<unsigned char>(c)));
            return letters;
        }
    return {};
}

using contents::ContentOn;

// -1 for no item, so a comparison with a real kind number is false and callers need no null test
// first.
int KindOf(const NuvorItem* item) { return item ? item->GetAttribute(0) : -1; }

// A missing item or script reads as 0, which ArmourContainer maps to container 0.
int ScriptAttribute(const NuvorItem* item, int number) {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    return script ? script->GetAttribute(number) : 0;
}

// Callers add 1 to reach a set number, so level 0, or no script, means set 1.
int DecoLevel(const NuvorItem* item) {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    return script ? script->decoLevel : 0;
}

// The equipment-mesh levels an accessory or a costume script carries.
struct IefLevels {
    int level = 0, subLevel = 0, species = 0;
    uint8_t hairMaintain = 0;
};
// Species is filled only from an accessory and hairMaintain only from a costume. With another
// script, or none, the level stays 0; set number 0 does not exist, so the group lookup then gives
// null.
IefLevels LevelsOf(const NuvorItem* item) {
    IefLevels levels;
    const CItemScript* script = item ? item->GetScript() : nullptr;
    if (const auto* accessory = dynamic_cast<const CAccessoryScript*>(script)) {
        levels.level = accessory->iefEquipLevel;
        levels.subLevel = accessory->iefEquipSubLevel;
        levels.species = accessory->itemSpecies;
    } else if (const auto* costume = dynamic_cast<const CCostumeScript*>(script)) {
        levels.level = costume->iefEquipLevel;
        levels.subLevel = costume->iefEquipSubLevel;
        levels.hairMaintain = costume->hairMaintain;
    }
    return levels;
}

CPlayer* AsPlayer(EntityObjectClass* entity) { return dynamic_cast<CPlayer*>(entity); }

NuvorItemSlotManager* SlotsOf(EntityObjectClass* entity) {
    CPlayer* player = AsPlayer(entity);
    return player ? player->GetItemSlotManager() : nullptr;
}

// Null for an entity that is not a player, for a player without a slot manager and for whatever
// the slot manager reports as empty. Callers treat these cases alike.
NuvorItem* EquippedItem(EntityObjectClass* entity, int slot) {
    NuvorItemSlotManager* slots = SlotsOf(entity);
    return slots ? slots->GetItem(NuvorItemSlotManager::kEquipmentInven, slot) : nullptr;
}

bool HasDisplayOption(EntityObjectClass* entity, uint32_t bit) {
    CPlayer* player = AsPlayer(entity);
    return player && player->HasCharacterOption(bit);
}

bool AffectedBy16406Or16425(EntityObjectClass* entity) {
    auto* living = dynamic_cast<CBiotic*>(entity);
    return living && living->GetSkillSlots().IsAffectedBy16406Or16425();
}

NuvorActorInstance* CurrentInstance(EntityObjectClass* entity) {
    NuvorActorClass* actor = entity ? entity->GetActor() : nullptr;
    return actor ? actor->GetActorInstance() : nullptr;
}

bool ActorLoaded(EntityObjectClass* entity) {
    NuvorActorClass* actor = entity ? entity->GetActor() : nullptr;
    return actor && actor->IsLoaded();
}

// Group on or off the instance; false when there is no group.
bool Attach(const EquipPartGroup* group, NuvorActorInstance& instance) {
    // The result tells whether the tables had a group, not whether the instance accepted its
    // meshes, because Attach and Detach on the group return nothing.
    if (!group) return false;
    InstanceMeshTarget target(instance);
    group->Attach(target);
    return true;
}
bool Detach(const EquipPartGroup* group, NuvorActorInstance& instance) {
    if (!group) return false;
    InstanceMeshTarget target(instance);
    group->Detach(target);
    return true;
}
// For groups the tables are expected to have. Plain Attach and Detach serve the places where a
// missing group is simply passed over.
void AttachOrReport(const EquipPartGroup* group, NuvorActorInstance& instance) {
    if (!Attach(group, instance)) ReportEquip("Equip Fault!");
}
void DetachOrReport(const EquipPartGroup* group, NuvorActorInstance& instance) {
    if (!Detach(group, instance)) ReportEquip("Equip Fault!");
}

// The general style rule: nothing when both are missing or the same group, else old off, new on.
void ExchangeGroups(const EquipPartGroup* previous, const EquipPartGroup* next, NuvorActorInstance& instance) {
    // Equality also covers two null groups. Old goes off before new goes on because meshes are
    // found by name: if both groups share a mesh, the other order would take the new one off
    // again.
    if (previous == next) return;
    Detach(previous, instance);
    Attach(next, instance);
}

// Reads the low byte as signed: 255 becomes -1, 127 stays 127 and 128 becomes -128. The style
// functions take a negative result as no style.
int Signed8(int value) { return int(int8_t(uint8_t(value))); }

// Meshes are known to the model by their upper-case names.
std::string UpperMeshName(std::string name) {
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}
bool AttachNamed(NuvorActorInstance& instance, const std::string& name) { return instance.AttachMesh(UpperMeshName(name)); }
bool DetachNamed(NuvorActorInstance& instance, const std::string& name) { return instance.DetachMesh(UpperMeshName(name)); }

}  // namespace

const std::vector<std::string>& CEquipManager::DefaultMeshNames() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. AW's third part yields "C_AW_SHOES_01.QMF".
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const DefaultMeshRow& row : kDefaultMeshRows)
            for (const char* part : row.parts) all.push_back(std::string("C_") + row.code + "_" + part + ".QMF");
        return all;
    }();
    return names;
}

CEquipManager::CEquipManager() {
    // The folder hangs off the renderer's root path, so without the renderer no table is loaded
    // and group lookups give null. The default mesh names are registered in either case.
    if (g_pNuvor3D) {
        m_items.LoadAll(std::string(g_pNuvor3D->GetRootPath()) + kIefFolder);
        char line[160];
        std::snprintf(line, sizeof line,
                      "equip mgr: %zu race tables, %zu pet tables, %zu statue tables, transform sets %zu, vehicle tables %zu",
                      m_items.GetRaceSexTableCount(), m_items.GetPetTableCount(), m_items.GetStatueTableCount(),
                      m_items.GetTransformTable().GetContainer(0).sets.size() +
                          m_items.GetTransformTable().GetContainer(1).sets.size(),
                      m_items.GetModelTableCount());
        DeveloperTrace(line);
    }
    RegisterDefaultMeshes();
}

CEquipManager::~CEquipManager() = default;

void CEquipManager::RegisterDefaultMeshes() {
    for (const std::string& name : DefaultMeshNames()) RegisterDefaultMeshName(name);
}

// Gives the code of the look being shown: a player's nonzero modelTypeWord takes the place of the
// entity's own type word. 0 means that no entity, script manager or script was found, and callers
// must stop there.
int CEquipManager::GetTemplateCode(const EntityObjectClass* entity) {
    if (!entity) return 0;
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    if (!scripts) return 0;
    const auto* player = dynamic_cast<const CPlayer*>(entity);
    const uint32_t look = player && player->modelTypeWord ? player->modelTypeWord : entity->GetTypeWord();
    const CEntityScript* script = scripts->FindScript(look);
    return script ? script->characterTypeCode() : 0;
}

// Works from the bits of the type word alone and ignores modelTypeWord, unlike GetTemplateCode.
// 0x30181 loses its low seven bits and its upper half and gives 0x170180. With bit 0x4000 set, the
// lowest two bits move up to bits 5 and 6, so 0x34002 gives 0x174040.
int CEquipManager::GetOwnCode(uint32_t t) {
    const uint32_t sex = (t & 0x4000) ? (t & 3) << 5 : 0;
    return int((t & ~0x7Fu & 0xFFFF) | sex | 0x170000);
}

// Groups follow the order named in EquipPartSet: upper body, lower body, glove, boots. Armour
// slots 1 to 4 give 0 to 3. Another slot that is not listed is reported and falls back to 0, so
// callers should not pass one to probe.
int CEquipManager::SlotToGroup(int slot) {
    switch (slot) {
    case 1: case 14: case 28: return 0;
    case 2: return 1;
    case 3: case 7: return 2;
    case 4: case 8: return 3;
    default: ReportEquip("Wrong SlotIndex!"); return 0;
    }
}

// Turns script attribute 1 into a container of the player's table, so 11 gives container 6. Values
// not listed share container 0, which also holds the bare body as its set 1.
int CEquipManager::ArmourContainer(int value) {
    switch (value) {
    case 3: return 1;
    case 4: return 2;
    case 11: return 6;
    case 17: return 11;
    case 21: return 15;
    default: return 0;
    }
}

// An empty string means there is no mesh to show and is an ordinary result. The changed look is
// searched in changeMeshes by the code of the entity's own type word, the normal look in
// equipMeshes by the code of the model shown.
std::string CEquipManager::GetItemMeshName(EntityObjectClass* entity, const NuvorItem* item, int slot) {
    if (!item || !entity) return {};
    const CItemScript* script = item->GetScript();
    if (!script) return {};
    const int kind = KindOf(item);
    auto* living = dynamic_cast<CBiotic*>(entity);
    // Two cases use the changed mesh: a kind 8 item while skill 16388 or 16470 affects its holder,
    // and a kind 1 item in slot 6 while content 59 is on. Because the state is read now, an item's
    // name can differ between attaching and detaching it.
    const bool changed = (kind == 8 && living &&
                          (living->GetSkillSlots().IsAffected(16388) || living->GetSkillSlots().IsAffected(16470))) ||
                         (ContentOn(59) && kind == 1 && slot == 6);
    if (changed) {
        auto at = script->changeMeshes.find(GetOwnCode(entity->GetTypeWord()));
        return at == script->changeMeshes.end() ? std::string() : at->second;
    }
    const int code = GetTemplateCode(entity);
    if (!code) return {};
    auto at = script->equipMeshes.find(code);
    return at == script->equipMeshes.end() ? std::string() : at->second;
}

// Static entry point for showing an item change. Pass both items for an exchange, or null for the
// side that is empty. The result is 0 on all paths, so it does not tell whether a mesh changed.
int CEquipManager::ApplyEquipMesh(EntityObjectClass* entity, NuvorActorInstance* instance, NuvorItem* newItem,
                                  NuvorItem* oldItem, int slot, bool force) {
    // Which slots show a mesh, kept on the player for the option broadcasts.
    if (CPlayer* player = AsPlayer(entity); player && slot >= 0 && slot < 32) {
        // Slot 5 is bit 0x20. The bit follows the item even when the mesh cannot be shown now,
        // because this runs before the checks on the manager and the instance. An exchange leaves
        // the bit set.
        if (newItem) player->netState.shownMeshSlots |= 1u << slot;
        else if (oldItem) player->netState.shownMeshSlots &= ~(1u << slot);
    }
    CEquipManager* manager = GetInstance();
    if (!manager || !entity) return 0;
    if (!instance) {
        ReportEquip("Inst is Null!");
        return 0;
    }
    // Armour under a shown costume is not displayed.
    if (slot >= 1 && slot <= 4 && EquippedItem(entity, 14) && HasDisplayOption(entity, 32)) return 0;
    // Held across the whole exchange, so that another thread using this lock cannot act between
    // taking the old meshes off and putting the new ones on.
    std::lock_guard<std::recursive_mutex> lock(manager->m_lock);
    return manager->ApplyEquipMeshLocked(entity, *instance, newItem, oldItem, slot, force);
}

// Expects the lock to be held and entity to be non-null. The order of the branches matters: the
// kind 53 test comes after slots 1 to 8 but before 28 and 14, so in those two slots the item's
// kind decides first.
int CEquipManager::ApplyEquipMeshLocked(EntityObjectClass* entity, NuvorActorInstance& instance, NuvorItem* newItem,
                                        NuvorItem* oldItem, int slot, bool force) {
    const bool switch212 = ContentOn(212);
    if (slot >= 1 && slot <= 4) {
        const int own = GetOwnCode(entity->GetTypeWord());
        CPlayer* player = AsPlayer(entity);
        // These two figures wear the alternate body from container 10, put on by
        // ApplyAlternateBody at game master level. An armour exchange would work against the base
        // body, which they are not wearing.
        if (player && CPlayer::IsGameMasterLevel(player->authorityLevel) && (own == 0x170180 || own == 0x170200))
            return 0;
        const int code = GetTemplateCode(entity);
        if (!code) return ReportEquip("Invalid Player!"), 0;
        ApplyArmour(code, instance, newItem, oldItem, SlotToGroup(slot));
        return 0;
    }
    if (slot == 5 || slot == 6) {
        // The old item is handled first so that two weapons sharing a mesh name still end with
        // that mesh attached.
        if (oldItem) {
            // Kind 253 in slot 6 has no mesh handled here, just an effect. For other items the
            // effect goes only once the mesh has really come off.
            if (slot == 6 && KindOf(oldItem) == 253) {
                if (switch212) RemoveWeaponItemEffect(entity, oldItem, slot);
            } else {
                const std::string name = GetItemMeshName(entity, oldItem, slot);
                if (!name.empty() && DetachNamed(instance, name) && switch212) RemoveWeaponItemEffect(entity, oldItem, slot);
            }
        }
        if (newItem) {
            // While this state lasts a weapon may be shown but its effect may not. For an item
            // with a mesh the effect is actively removed below, which also ends one that was
            // already running.
            const bool suppressed = AffectedBy16406Or16425(entity);
            if (slot == 6 && KindOf(newItem) == 253) {
                if (!suppressed) StartWeaponItemEffect(entity, newItem, 6);
            } else {
                const std::string name = GetItemMeshName(entity, newItem, slot);
                // Effects hang on the mesh, so an empty name or a refused attach starts none.
                const bool attached = !name.empty() && AttachNamed(instance, name);
                // Which weapon mesh the figure took (or why none): the look of an equip is seen in the trace.
                char line[200];
                std::snprintf(line, sizeof line, "equip mesh: slot %d item 0x%X %s %s", slot, unsigned(newItem->GetId().type),
                              name.empty() ? "(none for this figure)" : name.c_str(), attached ? "attached" : "not attached");
                DeveloperTrace(line);
                if (attached && switch212) {
                    if (suppressed) RemoveWeaponItemEffect(entity, newItem, slot);
                    else StartWeaponItemEffect(entity, newItem, slot);
                }
            }
        }
        return 0;
    }
    if (slot == 7 || slot == 8) {
        // With the display option off the new accessory is dropped but the old one still comes
        // off, so the call also works for hiding. Slot 7 is governed by bit 64 and slot 8 by bit
        // 128.
        if (!HasDisplayOption(entity, slot == 7 ? 64 : 128)) newItem = nullptr;
        const int code = GetTemplateCode(entity);
        if (!code) return ReportEquip("Invalid Player!"), 0;
        ApplyAccessory(code, instance, newItem, oldItem);
        return 0;
    }
    if (newItem && KindOf(newItem) == 53) {
        ApplyRidingArmour(instance, newItem);
        return 0;
    }
    if (slot == 28) {
        // force shows the item regardless of display option 16. Otherwise a hidden item is treated
        // as none, and the old one is still removed.
        if (!force && !HasDisplayOption(entity, 16)) newItem = nullptr;
        const int code = GetTemplateCode(entity);
        if (!code) return ReportEquip("Invalid Player!"), 0;
        ApplyHeadCostume(entity, code, instance, newItem, oldItem);
        return 0;
    }
    if (slot == 14) {
        if (!NuvorItemManager::GetInstance() || !GetItemScriptManager()) return 0;
        CPlayer* player = AsPlayer(entity);
        const bool shown = force || HasDisplayOption(entity, 32);
        // The effect is keyed by the low 16 bits of the item type, so type 0x120034 uses key 0x34.
        // The comparison below uses the whole type, and replacing a costume by one of the same
        // type leaves its effect running.
        auto effectKey = [](const NuvorItem* item) { return int(item->GetId().type & 0xFFFF); };
        if (player) {
            if (newItem && oldItem && newItem->GetId().type != oldItem->GetId().type) {
                player->StopCostumeEffect(effectKey(oldItem), 107);
                player->StartCostumeEffect(effectKey(newItem), 107);
            } else if (newItem && !oldItem) {
                player->StartCostumeEffect(effectKey(newItem), 107);
            } else if (!newItem && oldItem) {
                player->StopCostumeEffect(effectKey(oldItem), 107);
            }
        }
        const int code = GetTemplateCode(entity);
        if (!code) return ReportEquip("Invalid Player!"), 0;
        if (shown) {
            ApplyCostume(entity, code, instance, newItem, oldItem);
        } else {
            // The block above may just have started the new costume's effect, so this stop has to
            // come after it. A negative costumeEffect is taken as no effect running.
            if (player && player->costumeEffect >= 0) player->StopCostumeEffect(player->costumeEffect, 107);
            // Passing no new item takes the old costume off and brings the armour or the bare body
            // back into view.
            ApplyCostume(entity, code, instance, nullptr, oldItem);
        }
        return 0;
    }
    return 0;
}

// Armour and bare body replace each other within one group: equipping takes the body part off and
// unequipping puts it back. Missing groups are reported here, since a hole in the figure would
// show.
void CEquipManager::ApplyArmour(int code, NuvorActorInstance& instance, NuvorItem* newItem, NuvorItem* oldItem,
                                int group) {
    auto armourGroup = [&](const NuvorItem* item) {
        // The decoration level chooses the set and attribute 1 the container: level 2 with
        // attribute 11 is set 3 of container 6.
        return m_items.GetPlayerGroup(code, DecoLevel(item) + 1, ArmourContainer(ScriptAttribute(item, 1)), group);
    };
    // Set 1 of container 0 is the bare body. Level 0 armour from container 0 is the same group,
    // and taking it off and putting it on again leaves it shown.
    EquipPartGroup* base = m_items.GetPlayerGroup(code, 1, 0, group);
    if (newItem && oldItem) {
        // Two different items can share a look. Both values that select the group are equal then,
        // so the instance is left alone.
        if (DecoLevel(newItem) == DecoLevel(oldItem) && ScriptAttribute(newItem, 1) == ScriptAttribute(oldItem, 1))
            return;
        DetachOrReport(armourGroup(oldItem), instance);
        AttachOrReport(armourGroup(newItem), instance);
    } else if (oldItem) {
        DetachOrReport(armourGroup(oldItem), instance);
        AttachOrReport(base, instance);
    } else if (newItem) {
        DetachOrReport(base, instance);
        AttachOrReport(armourGroup(newItem), instance);
    }
}

void CEquipManager::ApplyAccessory(int code, NuvorActorInstance& instance, NuvorItem* newItem, NuvorItem* oldItem) {
    auto accessoryGroup = [&](const NuvorItem* item) {
        const IefLevels levels = LevelsOf(item);
        // Species is the container and the sub-level is used directly as the group, without the
        // minus 1 that head and part costumes need. Level 2, species 5, sub-level 1 is container
        // 5, set 2, group 1.
        return m_items.GetPlayerGroup(code, levels.level, levels.species, levels.subLevel);
    };
    if (oldItem) DetachOrReport(accessoryGroup(oldItem), instance);
    if (newItem) AttachOrReport(accessoryGroup(newItem), instance);
}

// Exchanges the head costume together with the player's style variant, which makes way unless the
// costume's hairMaintain is set. When one costume follows another, the old one gives the variant
// back and the new one takes it off again, so the two may differ in that flag. Missing groups pass
// without a report.
void CEquipManager::ApplyHeadCostume(EntityObjectClass* entity, int code, NuvorActorInstance& instance,
                                     NuvorItem* newItem, NuvorItem* oldItem) {
    CPlayer* player = AsPlayer(entity);
    // styleVariant counts from 0 and sets from 1, so variant 3 is set 4 of container 4. Something
    // that is not a player uses set 1.
    EquipPartGroup* variant = m_items.GetPlayerGroup(code, (player ? player->styleVariant : 0) + 1, 4, 1);
    auto headGroup = [&](const NuvorItem* item) {
        const IefLevels levels = LevelsOf(item);
        // Sub-levels count from 1 here: 1 is group 0. A sub-level of 0 asks for group -1 and gets
        // null, which Attach and Detach ignore.
        return m_items.GetPlayerGroup(code, levels.level, ScriptAttribute(item, 79), levels.subLevel - 1);
    };
    if (oldItem) {
        if (!LevelsOf(oldItem).hairMaintain) Attach(variant, instance);
        Detach(headGroup(oldItem), instance);
    }
    if (newItem) {
        if (!LevelsOf(newItem).hairMaintain) Detach(variant, instance);
        Attach(headGroup(newItem), instance);
    }
}

// A costume of kind 109 covers one group and trades places with the style variant. Other costumes
// cover all four groups and trade places with the armour or the bare body. The old costume is
// undone completely before the new one goes on, so a change between the two sorts needs no case of
// its own.
void CEquipManager::ApplyCostume(EntityObjectClass* entity, int code, NuvorActorInstance& instance,
                                 NuvorItem* newItem, NuvorItem* oldItem) {
    CPlayer* player = AsPlayer(entity);
    EquipPartGroup* variant = m_items.GetPlayerGroup(code, (player ? player->styleVariant : 0) + 1, 4, 1);
    auto isPart = [](const NuvorItem* item) { return KindOf(item) == 109; };
    auto keepsVariant = [](const NuvorItem* item) { return ScriptAttribute(item, 17) == 2; };
    auto fullGroup = [&](const NuvorItem* item, int k) {
        // The item's attribute 79 names the container and 0 stands for container 7. A full costume
        // ignores the sub-level, because the loop over slots supplies the group.
        const int container = item->GetAttribute(79) ? item->GetAttribute(79) : 7;
        return m_items.GetPlayerGroup(code, LevelsOf(item).level, container, SlotToGroup(k));
    };
    auto partGroup = [&](const NuvorItem* item) {
        const IefLevels levels = LevelsOf(item);
        return m_items.GetPlayerGroup(code, levels.level, ScriptAttribute(item, 79), levels.subLevel - 1);
    };
    auto armourGroup = [&](const NuvorItem* item, int k) {
        return m_items.GetPlayerGroup(code, DecoLevel(item) + 1, ArmourContainer(ScriptAttribute(item, 1)),
                                      SlotToGroup(k));
    };
    if (oldItem) {
        if (!isPart(oldItem)) {
            // The four costume groups come off in a loop of their own before anything returns. In
            // a single loop, a later detach could remove a mesh of the same name that had just
            // been put back.
            for (int k = 1; k <= 4; ++k) Detach(fullGroup(oldItem, k), instance);
            for (int k = 1; k <= 4; ++k) {
                // The armour is read from the equipment slots as they are now, because
                // ApplyEquipMesh does not display armour changes made under a shown costume. An
                // empty slot gets the bare body part back.
                if (NuvorItem* armour = EquippedItem(entity, k)) AttachOrReport(armourGroup(armour, k), instance);
                else AttachOrReport(m_items.GetPlayerGroup(code, 1, 0, SlotToGroup(k)), instance);
            }
        } else {
            if (!keepsVariant(oldItem)) Attach(variant, instance);
            Detach(partGroup(oldItem), instance);
        }
    }
    if (newItem) {
        if (!isPart(newItem)) {
            for (int k = 1; k <= 4; ++k) {
                // Detach fails here only when the tables have no group for that armour, not when
                // its meshes were off the instance. The bare body is taken off as well, whether or
                // not armour is worn.
                if (NuvorItem* armour = EquippedItem(entity, k); armour && !Detach(armourGroup(armour, k), instance)) {
                    char text[64];
                    if (oldItem) std::snprintf(text, sizeof text, "Equip Fault!");
                    else std::snprintf(text, sizeof text, "Equip Fault! ItemID : %d", int(armour->GetId().id));
                    ReportEquip(text);
                }
                DetachOrReport(m_items.GetPlayerGroup(code, 1, 0, SlotToGroup(k)), instance);
            }
            for (int k = 1; k <= 4; ++k) Attach(fullGroup(newItem, k), instance);
        } else {
            if (!keepsVariant(newItem)) Detach(variant, instance);
            Attach(partGroup(newItem), instance);
        }
    }
}

// No previous item is known for a mount, so the whole range of sets is cleared and one is put on.
// With three sets and decoLevel 1, groups 0 and 1 of sets 1 to 3 come off and those of set 2 go
// on.
void CEquipManager::ApplyRidingArmour(NuvorActorInstance& instance, NuvorItem* item) {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    // A negative level would lead to a set number below 1, and the mount would end up with its
    // sets removed and nothing attached.
    if (!script || !scripts || script->decoLevel < 0) return;
    // The item's script name gives the riding kind, that kind gives the vehicle script, and its
    // TypeWord is the key to the vehicle tables.
    const CVehicleAsItemScript* vehicle = scripts->FindVehicleScriptByRidingKind(GetRidingKind(script->name));
    if (!vehicle) return;
    const int type = int(vehicle->TypeWord);
    const EquipMeshTable* table = m_items.GetModelTable(type);
    const int sets = table ? int(table->GetContainer(0).sets.size()) : 0;
    for (int n = 1; n <= sets; ++n)
        for (int group : {SlotToGroup(1), SlotToGroup(2)}) Detach(m_items.GetModelGroup(type, n, group), instance);
    for (int group : {SlotToGroup(1), SlotToGroup(2)})
        Attach(m_items.GetModelGroup(type, script->decoLevel + 1, group), instance);
}

int CEquipManager::ApplyEquipMeshOnActor(EntityObjectClass* entity, NuvorItem* newItem, NuvorItem* oldItem, int slot,
                                         bool force) {
    // Meshes cannot go onto a model that is still loading, so just the slot mask is kept up to
    // date. DressLoadedActor puts the equipment on from the slots later. An entity with no actor
    // goes on to ApplyEquipMesh, which reports the missing instance.
    if (entity && entity->GetActor() && !ActorLoaded(entity)) {
        if (CPlayer* player = AsPlayer(entity); player && slot >= 0 && slot < 32) {
            if (newItem) player->netState.shownMeshSlots |= 1u << slot;
            else if (oldItem) player->netState.shownMeshSlots &= ~(1u << slot);
        }
        return 0;
    }
    return ApplyEquipMesh(entity, CurrentInstance(entity), newItem, oldItem, slot, force);
}

// Meant for an actor whose model has just loaded and still wears its bare body. The alternate body
// comes first because it replaces that body, then the equipment slots are shown, then the style
// variant. No lock is held across the three steps; the mesh functions called here take it
// themselves.
void CEquipManager::DressLoadedActor(EntityObjectClass* entity) {
    CEquipManager* manager = GetInstance();
    CPlayer* player = AsPlayer(entity);
    NuvorActorInstance* instance = CurrentInstance(entity);
    if (!manager || !player || !instance) return;
    const int own = GetOwnCode(entity->GetTypeWord());
    if (CPlayer::IsGameMasterLevel(player->authorityLevel) && (own == 0x170180 || own == 0x170200))
        manager->ApplyAlternateBody(entity, instance);
    ReattachToInstance(entity, instance);
    // The tables' first variant is what a bare model wears.
    if (player->styleVariant != 0) manager->ChangeStyleVariant(entity, instance, 0, player->styleVariant);
}

// Walks the equipment slots from 0 upwards and lets the slot manager show each one. A null
// instance means the entity's current one. Nothing is taken off beforehand.
void CEquipManager::ReattachToInstance(EntityObjectClass* entity, NuvorActorInstance* instance) {
    NuvorItemSlotManager* slots = SlotsOf(entity);
    if (!slots) return;
    if (!instance) instance = CurrentInstance(entity);
    if (!instance) return;
    for (int slot = 0; slot < NuvorItemSlotManager::kEquipmentSlots; ++slot) slots->ShowEquipmentSlot(entity, instance, slot);
}

// ---------------------------------------------------------------- style, pose and tool meshes

// Base (sub-level 0) and variant (sub-level 1) styles live in container 4 of the player's tables.
void CEquipManager::ChangeStyleGroup(EntityObjectClass* entity, NuvorActorInstance* instance, int oldIndex,
                                     int newIndex, int subLevel) {
    if (!instance || oldIndex == newIndex) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const int code = GetTemplateCode(entity);
    if (!code) return ReportEquip("Invalid Player!");
    // Narrowing happens after the equality test above, so 255 and -1 pass that test as different
    // but both end as no style.
    oldIndex = Signed8(oldIndex);
    newIndex = Signed8(newIndex);
    const EquipPartGroup* previous = oldIndex >= 0 ? m_items.GetPlayerGroup(code, oldIndex + 1, 4, subLevel) : nullptr;
    const EquipPartGroup* next = newIndex >= 0 ? m_items.GetPlayerGroup(code, newIndex + 1, 4, subLevel) : nullptr;
    // Both groups must exist here. A change from or to a missing style leaves the instance as it
    // is, whereas ChangeStylePart5 accepts one missing side.
    if (!previous || !next || previous == next) return;
    ExchangeGroups(previous, next, *instance);
}

void CEquipManager::ChangeFirstStyleVariant(EntityObjectClass* entity, NuvorActorInstance* instance, int oldIndex,
                                    int newIndex) {
    ChangeStyleGroup(entity, instance, oldIndex, newIndex, 0);
}

void CEquipManager::ChangeStyleVariant(EntityObjectClass* entity, NuvorActorInstance* instance, int oldIndex,
                                       int newIndex) {
    ChangeStyleGroup(entity, instance, oldIndex, newIndex, 1);
}

// The index picks the set and the sub-index the group, both within container 5: index 2 with
// sub-index 1 is set 3, group 1. Bit 0x80 in either value means there is no part, so 0xFF can
// stand for none.
void CEquipManager::ChangeStylePart5(EntityObjectClass* entity, NuvorActorInstance* instance, int oldIndex,
                                     int oldSub, int newIndex, int newSub) {
    if (!ContentOn(46) || !instance) return;
    if (oldIndex == newIndex && oldSub == newSub) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Asked again now that the lock is held, so a switch turned off while this thread waited is
    // respected.
    if (!ContentOn(46)) return;
    const int code = GetTemplateCode(entity);
    if (!code) return;
    const bool oldMissing = (oldIndex & 0x80) || (oldSub & 0x80);
    // The signed test on newSub is the same check as bit 0x80, written differently.
    const bool newMissing = Signed8(newSub) < 0 || (newIndex & 0x80);
    const EquipPartGroup* previous =
        oldMissing ? nullptr : m_items.GetPlayerGroup(code, (oldIndex & 0xFF) + 1, 5, oldSub & 0xFF);
    const EquipPartGroup* next = newMissing ? nullptr : m_items.GetPlayerGroup(code, (newIndex & 0xFF) + 1, 5, newSub & 0xFF);
    // One side may be null: the part is then just put on or just taken off.
    ExchangeGroups(previous, next, *instance);
}

// The pet counterpart of ChangeStylePart5. petKey is a key from kPetKeys, not a position in the
// file list. Equal indexes are not tested up front, because ExchangeGroups already does nothing
// for the same group.
void CEquipManager::ChangePetStylePart5(int petKey, NuvorActorInstance* instance, int oldIndex, int oldSub,
                                        int newIndex, int newSub) {
    if (!ContentOn(47) || !instance) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const bool oldMissing = (oldIndex & 0x80) || (oldSub & 0x80);
    const bool newMissing = Signed8(newSub) < 0 || (newIndex & 0x80);
    const EquipPartGroup* previous =
        oldMissing ? nullptr : m_items.GetPetGroup(petKey, (oldIndex & 0xFF) + 1, 5, oldSub & 0xFF);
    const EquipPartGroup* next = newMissing ? nullptr : m_items.GetPetGroup(petKey, (newIndex & 0xFF) + 1, 5, newSub & 0xFF);
    ExchangeGroups(previous, next, *instance);
}

void CEquipManager::ChangePetStyle(int petKey, NuvorActorInstance* instance, int oldNumber, int newNumber,
                                   const CItemScript* petScript) {
    if (!instance || oldNumber == newNumber || !petScript) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Below 2 the numbers passed in decide. They are set numbers already, counted from 1 with 0 or
    // less for none, so no 1 is added as in the style functions.
    if (petScript->GetAttribute(27) < 2) {
        Detach(oldNumber > 0 ? m_items.GetPetGroup(petKey, oldNumber, 0, 0) : nullptr, *instance);
        Attach(newNumber > 0 ? m_items.GetPetGroup(petKey, newNumber, 0, 0) : nullptr, *instance);
        return;
    }
    // From 2 upwards the pet script's attribute 37 names the set, and newNumber matters only in
    // that it differs from oldNumber. Nothing is detached on this path.
    const int n = petScript->GetAttribute(37);
    if (n >= 1) Attach(m_items.GetPetGroup(petKey, n, 0, 0), *instance);
}

// Returns true only if a new group went on. Taking a style off with a negative newIndex detaches
// the old group and still returns false, as does an unknown statue.
bool CEquipManager::ChangeStatueStyle(uint32_t typeWord, NuvorActorInstance* instance, int oldIndex,
                                      int newIndex) const {
    if (!instance) return false;
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const auto* statue = scripts ? dynamic_cast<const CStatueScript*>(scripts->FindScript(typeWord)) : nullptr;
    if (!statue) return false;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const EquipMeshTable* table = m_items.GetStatueTable(int(statue->EquipLevel));
    if (!table) return false;
    // The same index again: the group goes on again, nothing comes off.
    if (oldIndex == newIndex) oldIndex = -1;
    const EquipPartGroup* previous = oldIndex >= 0 ? table->GetGroup(0, oldIndex + 1, 0) : nullptr;
    const EquipPartGroup* next = newIndex >= 0 ? table->GetGroup(0, newIndex + 1, 0) : nullptr;
    // After the adjustment above this is true only when both groups are missing, or when the
    // lookups lead to the same group.
    if (previous == next) return false;
    InstanceMeshTarget target(*instance);
    if (previous) previous->Detach(target);
    if (next) next->Attach(target);
    return next != nullptr;
}

// Swaps each of the four bare body parts, set 1 of container 0, for its counterpart in set 1 of
// container 10. It assumes the bare body is on, so it belongs before the equipment is shown.
void CEquipManager::ApplyAlternateBody(EntityObjectClass* entity, NuvorActorInstance* instance) {
    if (!instance) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const int code = GetTemplateCode(entity);
    if (!code) return ReportEquip("Invalid Player!");
    for (int k = 1; k <= 4; ++k) {
        DetachOrReport(m_items.GetPlayerGroup(code, 1, 0, SlotToGroup(k)), *instance);
        AttachOrReport(m_items.GetPlayerGroup(code, 1, 10, SlotToGroup(k)), *instance);
    }
}

// Switches a kind 8 main weapon between its normal and its changed mesh. While riding, or in state
// 0x70001, the meshes are left alone and just the animation set is refreshed. With an empty main
// hand or another kind of weapon nothing happens.
void CEquipManager::SwapWeaponVariant(EntityObjectClass* entity, NuvorActorInstance* instance, bool toVariant) {
    CPlayer* player = AsPlayer(entity);
    if (!player || !instance) return;
    NuvorItemSlotManager* slots = player->GetItemSlotManager();
    if ((slots && !slots->IsNotRiding()) || player->GetState() == 0x70001) {
        player->UpdateWeaponAnimationSet();
        return;
    }
    NuvorItem* main = EquippedItem(entity, 5);
    if (!main) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const CItemScript* script = main->GetScript();
    if (KindOf(main) != 8 || !script) return;
    const int own = GetOwnCode(entity->GetTypeWord());
    auto name = [own](const std::map<int, std::string>& meshes) {
        auto at = meshes.find(own);
        return at == meshes.end() ? std::string() : at->second;
    };
    const std::string plain = name(script->equipMeshes), variant = name(script->changeMeshes);
    // Takes off the opposite of what is wanted: going to the variant removes the plain mesh, going
    // back removes the variant.
    DetachNamed(*instance, toVariant ? plain : variant);
    AttachNamed(*instance, toVariant ? variant : plain);
    // Comes after the exchange, so the animation set is chosen when the meshes have already
    // changed.
    player->UpdateWeaponAnimationSet();
}

// Puts the weapons away, for instance for a social animation, and RefreshWeaponMeshes brings them
// back. A null instance means the current one. An actor that is not loaded is left alone.
void CEquipManager::HideWeaponMeshes(EntityObjectClass* entity, NuvorActorInstance* instance) {
    CEquipManager* manager = GetInstance();
    if (!manager || !entity || !ActorLoaded(entity)) return;
    if (!instance) instance = CurrentInstance(entity);
    if (!instance) return;
    std::lock_guard<std::recursive_mutex> lock(manager->m_lock);
    const bool switch212 = ContentOn(212);
    auto effectsOff = [&] {
        SetWeaponEffectsVisible(entity, false);
        if (switch212) StopWeaponItemEffects(entity);
    };
    if (NuvorItem* main = EquippedItem(entity, 5)) {
        const std::string name = GetItemMeshName(entity, main, 5);
        // Effects are switched off only when a mesh really came off, so a second call does not
        // repeat it for a weapon already gone.
        if (!name.empty() && DetachNamed(*instance, name)) effectsOff();
    }
    if (NuvorItem* off = EquippedItem(entity, 6)) {
        if (KindOf(off) == 18) {
            const std::string name = GetItemMeshName(entity, off, 6);
            if (!name.empty() && DetachNamed(*instance, name)) effectsOff();
        } else if (KindOf(off) == 253) {
            effectsOff();
        }
    }
    CPlayer* player = AsPlayer(entity);
    const int social = player ? player->GetSocialAnimation() : 0;
    // Two social animations bring a prop: 611 uses set 1 and 612 set 4 of container 9, both in
    // group 3. For other animations prop is 0 and nothing is attached.
    const int prop = social == 611 ? 1 : social == 612 ? 4 : 0;
    const int code = GetTemplateCode(entity);
    if (prop && code) Attach(manager->m_items.GetPlayerGroup(code, prop, 9, 3), *instance);
}

void CEquipManager::RefreshWeaponMeshes(EntityObjectClass* entity, NuvorActorInstance* instance) {
    CEquipManager* manager = GetInstance();
    if (!manager || !entity || !ActorLoaded(entity)) return;
    if (!instance) instance = CurrentInstance(entity);
    if (!instance) return;
    std::lock_guard<std::recursive_mutex> lock(manager->m_lock);
    const bool switch212 = ContentOn(212);
    // Both possible props are taken off without asking which animation ran, because the animation
    // may have changed since the prop went on. Sets 1 and 4 must match the ones HideWeaponMeshes
    // uses.
    if (const int code = GetTemplateCode(entity))
        for (int prop : {1, 4}) Detach(manager->m_items.GetPlayerGroup(code, prop, 9, 3), *instance);
    if (NuvorItem* main = EquippedItem(entity, 5)) {
        const std::string name = GetItemMeshName(entity, main, 5);
        // If the mesh does not go back on, the effects stay hidden too.
        if (!name.empty() && AttachNamed(*instance, name)) {
            SetWeaponEffectsVisible(entity, true);
            if (switch212) {
                if (AffectedBy16406Or16425(entity)) RemoveWeaponItemEffect(entity, main, 5);
                else UpdateWeaponItemEffect(entity);
            }
        }
    }
    if (NuvorItem* off = EquippedItem(entity, 6)) {
        if (KindOf(off) == 18) {
            const std::string name = GetItemMeshName(entity, off, 6);
            if (!name.empty() && AttachNamed(*instance, name)) {
                SetWeaponEffectsVisible(entity, true);
                if (switch212) UpdateWeaponItemEffect(entity);
            }
        } else if (KindOf(off) == 253) {
            SetWeaponEffectsVisible(entity, true);
            if (!AffectedBy16406Or16425(entity) && switch212) UpdateWeaponItemEffect(entity);
        }
    }
}

namespace {
// The main-hand weapon and an off-hand kind-18 item make way for the fishing tool and come back
// after it; only the main hand's weapon carries effects.
void ShowHandsForFishing(EntityObjectClass* entity, NuvorActorInstance& instance, bool shown) {
    // True only when there is a name and the instance accepted the change, so the effects below
    // follow a real change of mesh. The direction comes from shown.
    const auto swap = [&](const std::string& name) {
        return !name.empty() && (shown ? AttachNamed(instance, name) : DetachNamed(instance, name));
    };
    if (NuvorItem* main = EquippedItem(entity, 5); main && swap(CEquipManager::GetItemMeshName(entity, main, 5))) {
        SetWeaponEffectsVisible(entity, shown);
        if (ContentOn(212)) {
            if (shown) UpdateWeaponItemEffect(entity);
            else StopWeaponItemEffects(entity);
        }
    }
    // The off hand changes its mesh without touching effects, so the result of swap is not used.
    if (NuvorItem* off = EquippedItem(entity, 6); off && KindOf(off) == 18)
        swap(CEquipManager::GetItemMeshName(entity, off, 6));
}
}  // namespace

// toolShown makes a repeated call do nothing. Without it the hands would be cleared again. The
// weapons go first and the tool follows, under one lock.
void CEquipManager::ShowFishingTool(EntityObjectClass* entity, NuvorActorInstance* instance) {
    CEquipManager* manager = GetInstance();
    CPlayer* player = AsPlayer(entity);
    CFishManager* fishing = player ? player->GetFishing() : nullptr;
    if (!manager || !player || !ActorLoaded(entity) || !fishing || fishing->toolShown) return;
    if (!instance) instance = CurrentInstance(entity);
    if (!instance) return;
    std::lock_guard<std::recursive_mutex> lock(manager->m_lock);
    ShowHandsForFishing(entity, *instance, false);
    const std::string tool = GetFishingToolMeshName(entity->GetTypeWord(), fishing->toolItem);
    if (!tool.empty()) {
        AttachNamed(*instance, tool);
        fishing->toolShown = true;
    }
}

// Undoes ShowFishingTool in reverse order and does nothing unless the tool is shown: tool off,
// flag cleared, weapons back.
void CEquipManager::HideFishingTool(EntityObjectClass* entity, NuvorActorInstance* instance) {
    CEquipManager* manager = GetInstance();
    CPlayer* player = AsPlayer(entity);
    CFishManager* fishing = player ? player->GetFishing() : nullptr;
    if (!manager || !player || !ActorLoaded(entity) || !fishing || !fishing->toolShown) return;
    if (!instance) instance = CurrentInstance(entity);
    if (!instance) return;
    std::lock_guard<std::recursive_mutex> lock(manager->m_lock);
    // The name is worked out again and not remembered, so toolItem has to stay the same between
    // showing and hiding. Another level would give another name and leave the old tool attached.
    DetachNamed(*instance, GetFishingToolMeshName(entity->GetTypeWord(), fishing->toolItem));
    fishing->toolShown = false;
    ShowHandsForFishing(entity, *instance, true);
}

// Accepts a type word whose upper half is 3 and which has bit 0x8000 set, such as 0x38001, and an
// index from 0 to 6 for sets 1 to 7.
bool CEquipManager::DressTransformedActor(uint32_t typeWord, NuvorActorInstance* instance, int index,
                                          bool second) const {
    if (!instance || (typeWord >> 16) != 3 || !(typeWord & 0x8000) || index < 0 || index > 6) return false;
    // Puts on groups 0 and 2 of the set. If group 0 is missing nothing changes; if group 2 is
    // missing the result is false although group 0 is already on.
    if (!Attach(m_items.GetTransformGroup(index + 1, 0, second), *instance)) return false;
    return Attach(m_items.GetTransformGroup(index + 1, 2, second), *instance);
}

// Level 3 for code 0x170180 gives "I_FISHTOOL_03_KM.qmf". No tool, or a level outside 1 to 6, uses
// "01". The lower-case extension does not matter, because AttachNamed and DetachNamed turn the
// whole name to upper case.
std::string CEquipManager::GetFishingToolMeshName(uint32_t typeWord, const NuvorItem* tool) {
    int level = 0;
    if (tool) level = LevelsOf(tool).level;
    char middle[8];
    if (level >= 1 && level <= 6) std::snprintf(middle, sizeof middle, "0%d_", level);
    else std::snprintf(middle, sizeof middle, "01_");
    return std::string("I_FISHTOOL_") + middle + CodeLetters(GetOwnCode(typeWord)) + ".qmf";
}
