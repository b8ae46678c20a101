#include "item/EquipManager.h"

#include "EngineLib/Src/actor/NuvorActorInstance.h"

#include <cctype>

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/PlayerEntity.h"
#include "item/NuvorItemSlotManager.h"
#include "app/DeveloperTrace.h"
#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"

#include <cstdio>

namespace {

// An actor instance as the mesh groups see it.
class InstanceMeshTarget : public EquipMeshTarget {
public:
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

constexpr const char* kRaceSexFileNames[] = {"km.ief", "kw.ief", "wm.ief", "ww.ief", "am.ief", "aw.ief",
                                         "nm.ief", "nw.ief", "zm.ief", "zw.ief", "em.ief", "ew.ief",
                                         "tm.ief", "tr.ief", "tn.ief", "dm.ief", "dw.ief"};
constexpr int kRaceSexCodes[] = {0x170180, 0x170100, 0x170280, 0x170200, 0x170480, 0x170400,
                                 0x170880, 0x170800, 0x171080, 0x171000, 0x172080, 0x172000,
                                 0x174020, 0x174040, 0x174060, 0x178080, 0x178000};
constexpr const char* kPetFileNames[] = {"p_cat.ief",   "p_bear.ief",  "p_rabbit.ief", "p_monkey.ief", "p_puma.ief",
                                     "p_dragon.ief", "p_hawk.ief",  "p_maid.ief",   "p_duck.ief",   "p_young.ief",
                                     "p_ting.ief",  "p_unicon.ief", "p_lion.ief",  "p_fox.ief",    "p_puma.ief",
                                     "p_ting.ief",  "p_bear.ief",  "p_hawk.ief",   "p_dragon.ief"};
constexpr int kPetKeys[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 13, 14, 15, 16, 17};
constexpr const char* kStatueFileNames[] = {"m_etc_ashukeln_A.ief", "m_etc_ashukeln_B.ief", "m_etc_ashukeln_C.ief",
                                        "m_etc_brine_A.ief",    "m_etc_brine_B.ief",    "m_etc_brine_C.ief",
                                        "m_etc_simeck_A.ief",   "m_etc_simeck_B.ief",   "m_etc_simeck_C.ief"};
static_assert(sizeof kRaceSexFileNames / sizeof *kRaceSexFileNames == CEquipManager::EquipItemManager::kRaceSexFiles);
static_assert(sizeof kRaceSexCodes / sizeof *kRaceSexCodes == CEquipManager::EquipItemManager::kRaceSexFiles);
static_assert(sizeof kPetFileNames / sizeof *kPetFileNames == CEquipManager::EquipItemManager::kPetFiles);
static_assert(sizeof kPetKeys / sizeof *kPetKeys == CEquipManager::EquipItemManager::kPetFiles);
static_assert(sizeof kStatueFileNames / sizeof *kStatueFileNames == CEquipManager::EquipItemManager::kStatueFiles);

constexpr const char* kIefFolder = "\\model\\player\\ief\\";

void ReportInvalidIndex() { NuvorException(10, "Invalid Index!", "no function info", "item/EquipDef", 0); }

// Whether the file is there, asked the way the loader will read it.
bool Probe(const std::string& path) {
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

int RaceSexCodeByIndex(int index) {
    if (index < 0 || index >= CEquipManager::EquipItemManager::kRaceSexFiles) {
        ReportInvalidIndex();
        return -1;
    }
    return kRaceSexCodes[index];
}

int PetTableKeyByIndex(int index) {
    if (index < 0 || index >= CEquipManager::EquipItemManager::kPetFiles) {
        ReportInvalidIndex();
        return -1;
    }
    return kPetKeys[index];
}

const char* CEquipManager::EquipItemManager::RaceSexFile(int index) {
    return index >= 0 && index < kRaceSexFiles ? kRaceSexFileNames[index] : nullptr;
}
const char* CEquipManager::EquipItemManager::PetFile(int index) {
    return index >= 0 && index < kPetFiles ? kPetFileNames[index] : nullptr;
}
const char* CEquipManager::EquipItemManager::StatueFile(int number) {
    return number >= 0 && number < kStatueFiles ? kStatueFileNames[number] : nullptr;
}

CEquipManager::EquipItemManager::~EquipItemManager() {
    raceSexTables.clear();
    modelTables.clear();
    petTables.clear();
    statueTables.clear();
    transformTable.Clear();
}

const EquipMeshTable* CEquipManager::EquipItemManager::Find(const TableMap& map, int key) {
    auto at = map.find(key);
    return at == map.end() ? nullptr : at->second.get();
}

void CEquipManager::EquipItemManager::LoadInto(TableMap& map, int key, const std::string& path) {
    if (!Probe(path)) return;
    auto table = std::make_unique<EquipMeshTable>();
    if (!table->Load(path)) return;
    map.emplace(key, std::move(table));
}

void CEquipManager::EquipItemManager::LoadAll(const std::string& folder) {
    for (int i = 0; i < kRaceSexFiles; ++i) LoadInto(raceSexTables, RaceSexCodeByIndex(i), folder + kRaceSexFileNames[i]);
    for (int i = 0; i < kPetFiles; ++i) LoadInto(petTables, PetTableKeyByIndex(i), folder + kPetFileNames[i]);
    for (int i = 0; i < kStatueFiles; ++i) LoadInto(statueTables, i, folder + kStatueFileNames[i]);
    // A missing transformation file leaves the table empty without a report.
    if (Probe(folder + "dd.ief")) transformTable.Load(folder + "dd.ief");
}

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

EquipPartGroup* CEquipManager::EquipItemManager::GetModelGroup(int templateType, int setNumber, int group) const {
    const EquipMeshTable* table = Find(modelTables, templateType);
    return table ? table->GetGroup(0, setNumber, group) : nullptr;
}

EquipPartGroup* CEquipManager::EquipItemManager::GetTransformGroup(int setNumber, int group, bool second) const {
    return transformTable.GetGroup(second ? 1 : 0, setNumber, group);
}

CEquipManager::CEquipManager() {
    if (!g_pNuvor3D) return;
    m_items.LoadAll(std::string(g_pNuvor3D->GetRootPath()) + kIefFolder);
    char line[128];
    std::snprintf(line, sizeof line, "equip mgr: %zu race tables, %zu pet tables, %zu statue tables, transform sets %zu",
                  m_items.GetRaceSexTableCount(), m_items.GetPetTableCount(), m_items.GetStatueTableCount(),
                  m_items.GetTransformTable().GetContainer(0).sets.size() +
                      m_items.GetTransformTable().GetContainer(1).sets.size());
    DeveloperTrace(line);
}

CEquipManager::~CEquipManager() = default;

void CEquipManager::ApplyEquipMesh(EntityObjectClass* entity, NuvorItem* on, NuvorItem* off, int slot, int) {
    auto* player = dynamic_cast<CPlayer*>(entity);
    if (!player || slot < 0 || slot >= 32) return;
    const uint32_t bit = 1u << slot;
    if (on) player->netState.shownMeshSlots |= bit;
    else if (off) player->netState.shownMeshSlots &= ~bit;
}

void CEquipManager::RefreshWeaponMeshes(EntityObjectClass* entity, NuvorActorInstance*) {
    auto* player = dynamic_cast<CPlayer*>(entity);
    NuvorItemSlotManager* slots = player ? player->GetItemSlotManager() : nullptr;
    if (!slots) return;
    for (int slot : {5, 6})
        if (NuvorItem* item = slots->GetItem(NuvorItemSlotManager::kEquipmentInven, slot)) ApplyEquipMesh(player, item, nullptr, slot, 0);
}

void CEquipManager::ReattachToInstance(EntityObjectClass* entity, NuvorActorInstance* instance) {
    auto* player = dynamic_cast<CPlayer*>(entity);
    NuvorItemSlotManager* slots = player ? player->GetItemSlotManager() : nullptr;
    if (!slots) return;
    for (int slot = 0; slot < NuvorItemSlotManager::kEquipmentSlots; ++slot) slots->ShowEquipmentSlot(player, instance, slot);
}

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
    if (previous == next) return false;
    InstanceMeshTarget target(*instance);
    if (previous) previous->Detach(target);
    if (next) next->Attach(target);
    return next != nullptr;
}
