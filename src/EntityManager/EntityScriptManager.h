#pragma once
// The entity template database: one template per entity type word, built from the entity tables of
// the data folder. The high 16 bits of a type word are its kind.
#include "EntityManager/EntityScripts.h"
#include "app/base/Singleton.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class EntityScriptManager : public Singleton<EntityScriptManager> {
public:
    static constexpr uint16_t kPetKind = 62;
    static constexpr uint16_t kVehicleKind = 79;
    static constexpr uint16_t kPortalKind = 29;
    static constexpr uint16_t kMonsterKind = 4;
    static constexpr int32_t kAddOnBuildingType = 15;
    using KindMap = std::map<uint32_t, std::unique_ptr<CEntityScript>>;

    // Loads the start-up tables from folder; a table that cannot be read adds nothing.
    explicit EntityScriptManager(const std::string& folder);
    virtual ~EntityScriptManager();

    // Null when the kind or the type word has no template.
    CEntityScript* FindScript(uint32_t typeWord) const;
    const KindMap* GetScriptsOfKind(uint16_t kind) const;
    CVehicleAsItemScript* FindVehicleScriptByRidingKind(int index) const;
    // The first item pet, in type-word order, whose ability code is code.
    CPetAsItemScript* FindPetScriptByAbility(int32_t code) const;
    const CBillboardLodEntry* FindBillboardLod(const std::string& modelFile) const;
    // Every billboard model name, byte-wise ascending.
    void GetBillboardModelNames(std::vector<std::string>& names) const;
    // The siege buildings of an add-on type in load order; false when the type has none.
    bool GetAddOnBuildings(int32_t addOnType, std::vector<uint32_t>& typeWords) const;
    // 0 (the first name's index) for a name that is not known.
    int GetRidingKindIndex(const std::string& name) const;
    size_t GetScriptCount() const;
    size_t GetKindCount() const { return m_scripts.size(); }

    // The tables with service variants, read once the service is chosen (when the gate frame is
    // built): 1 when each was read whole, else 0 with the failed table's name kept. Once a run.
    int LoadBinFilesAfter(const std::string& folder);
    const std::string& GetLastFailure() const { return m_lastFailure; }
    bool IsLoadedAfter() const { return m_loadedAfter; }

    // Files a template; the first template of a type word stays (a later one is freed at once).
    void Insert(std::unique_ptr<CEntityScript> script);

private:
    // One table's walk: the load call, the rule of the records passed over and the fill of a new
    // template from a record; each filled template is inserted. False when the load fails.
    template <class Script, class Table, class Load, class SkipRule, class Fill>
    bool LoadScripts(Table& table, Load load, SkipRule skip, Fill fill);

    // Each answers whether its table's load succeeded; a failed table adds nothing.
    bool LoadEtc(const std::string& path);
    bool LoadPlayers(const std::string& path);
    bool LoadPets(const std::string& path);
    bool LoadVehicles(const std::string& path);
    bool LoadSounds(const std::string& path);
    bool LoadTriggers(const std::string& path);
    bool LoadMagicDoors(const std::string& path);
    bool LoadSiegeBuildings(const std::string& path);
    bool LoadSiegeWeapons(const std::string& path);
    bool LoadBillboards(const std::string& path);
    bool LoadTraps(const std::string& path);
    bool LoadMonsters(const std::string& path, bool indun);
    bool LoadMagicBoxes(const std::string& path);
    bool LoadCraftResources(const std::string& path);
    bool LoadSiegeNpcGuards(const std::string& path);
    bool LoadNpcs(const std::string& path);
    bool LoadPortals(const std::string& path);
    bool LoadStatues(const std::string& path);

    std::unique_ptr<CAniNameTable> m_aniNames;
    std::map<uint16_t, KindMap> m_scripts;
    std::map<std::string, int32_t> m_ridingKinds;
    std::map<int32_t, std::vector<uint32_t>> m_addOnBuildings;
    std::map<std::string, std::unique_ptr<CBillboardLodEntry>> m_billboards;
    std::string m_lastFailure;
    bool m_loadedAfter = false;
};
