#pragma once
// The equipment manager: which meshes a character wears for each equipment slot. Reads every
// equipment mesh table (".ief") once when it is made.
#include "app/base/Singleton.h"
#include "item/EquipDef.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

class CEquipManager : public Singleton<CEquipManager> {
public:
    // The tables of every look: race and sex, vehicles, pets, statues and the transformation.
    class EquipItemManager {
    public:
        static constexpr int kRaceSexFiles = 17, kVehicleKinds = 20, kPetFiles = 19, kStatueFiles = 9;

        EquipItemManager() = default;
        virtual ~EquipItemManager();
        EquipItemManager(const EquipItemManager&) = delete;
        EquipItemManager& operator=(const EquipItemManager&) = delete;

        // Reads every file of folder (the data root + "\model\player\ief\"); missing files are skipped.
        void LoadAll(const std::string& folder);

        EquipPartGroup* GetPlayerGroup(int code, int setNumber, int container, int group) const;
        EquipPartGroup* GetPetGroup(int petKey, int setNumber, int container, int group) const;
        EquipPartGroup* GetModelGroup(int templateType, int setNumber, int group) const;
        EquipPartGroup* GetTransformGroup(int setNumber, int group, bool second) const;
        const EquipMeshTable* GetRaceSexTable(int code) const { return Find(raceSexTables, code); }
        const EquipMeshTable* GetPetTable(int key) const { return Find(petTables, key); }
        const EquipMeshTable* GetStatueTable(int number) const { return Find(statueTables, number); }
        const EquipMeshTable& GetTransformTable() const { return transformTable; }
        size_t GetRaceSexTableCount() const { return raceSexTables.size(); }
        size_t GetPetTableCount() const { return petTables.size(); }
        size_t GetStatueTableCount() const { return statueTables.size(); }

        static const char* RaceSexFile(int index);
        static const char* PetFile(int index);
        static const char* StatueFile(int number);

    private:
        using TableMap = std::map<int, std::unique_ptr<EquipMeshTable>>;
        static const EquipMeshTable* Find(const TableMap& map, int key);
        // Probe, load and enter under key unless the key has a table already.
        static void LoadInto(TableMap& map, int key, const std::string& path);

        TableMap raceSexTables;
        TableMap modelTables;
        TableMap petTables;
        TableMap statueTables;
        EquipMeshTable transformTable;
    };

    // Reads the tables from the engine's data root (none without an engine).
    CEquipManager();
    virtual ~CEquipManager();

    const EquipItemManager& GetItemManager() const { return m_items; }
    std::recursive_mutex& Lock() const { return m_lock; }

    // Puts the mesh of `on` on for the equipment slot, or takes the mesh of `off` off; a player
    // keeps which slots show their meshes.
    static void ApplyEquipMesh(class EntityObjectClass* entity, class NuvorItem* on, class NuvorItem* off, int slot,
                               int flag);
    // The weapon meshes (equipment slots 5 and 6) go onto the instance (a vehicle's, or the
    // player's own when none).
    static void RefreshWeaponMeshes(class EntityObjectClass* entity, class NuvorActorInstance* instance);
    // Every equipment mesh of the player back onto the instance (its actor's own when none).
    static void ReattachToInstance(class EntityObjectClass* entity, class NuvorActorInstance* instance);

    // Turns a statue's look from set oldIndex + 1 to set newIndex + 1 (group 0 of container 0 of the
    // statue table its template names): the old group's meshes come off, the new group's go on with
    // their materials. The same index twice puts the group on again; a negative index or one beyond
    // the sets is no group. False without an instance, a template or a table, or with no new group.
    bool ChangeStatueStyle(uint32_t typeWord, class NuvorActorInstance* instance, int oldIndex, int newIndex) const;

private:
    EquipItemManager m_items;
    mutable std::recursive_mutex m_lock;
};

// The character-type code of race and sex file i (0-16); -1 and a report for any other index.
int RaceSexCodeByIndex(int index);
// The pet table key of pet file i (0-18); -1 and a report for any other index.
int PetTableKeyByIndex(int index);
