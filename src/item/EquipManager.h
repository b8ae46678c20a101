#pragma once
// The equipment manager: which meshes a character wears for each equipment slot, its style parts,
// pets' outfits, statue states, the alternate body, weapon variants, props in the hand, the fishing
// tool and a transformed actor's outfit. Reads every equipment mesh table (".ief") once when it is
// made; keeps no per-entity state (the entity keeps its style values and options, the actor
// instance what is attached).
#include "app/base/Singleton.h"
#include "item/EquipDef.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class EntityObjectClass;
class NuvorActorInstance;
class NuvorItem;
class CItemScript;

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
        const EquipMeshTable* GetModelTable(int templateType) const { return Find(modelTables, templateType); }
        const EquipMeshTable* GetPetTable(int key) const { return Find(petTables, key); }
        const EquipMeshTable* GetStatueTable(int number) const { return Find(statueTables, number); }
        const EquipMeshTable& GetTransformTable() const { return transformTable; }
        size_t GetRaceSexTableCount() const { return raceSexTables.size(); }
        size_t GetModelTableCount() const { return modelTables.size(); }
        size_t GetPetTableCount() const { return petTables.size(); }
        size_t GetStatueTableCount() const { return statueTables.size(); }

        static const char* RaceSexFile(int index);
        static const char* PetFile(int index);
        static const char* StatueFile(int number);
        // A vehicle model's table file: the model name without its four-character extension (a name
        // of three characters or less is kept whole), then ".ief".
        static std::string VehicleFile(const std::string& modelFile);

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

    static constexpr int kDefaultMeshCount = 139;

    // Reads the tables from the engine's data root (none without an engine) and registers the
    // default body meshes.
    CEquipManager();
    virtual ~CEquipManager();

    const EquipItemManager& GetItemManager() const { return m_items; }
    std::recursive_mutex& Lock() const { return m_lock; }

    // ---- codes and the small tables ----
    // The template's character-type code of the entity's look (its appearance type word first).
    static int GetTemplateCode(const EntityObjectClass* entity);
    // The code computed from a type word (weapon variants, fishing tool, alternate body).
    static int GetOwnCode(uint32_t typeWord);
    static int SlotToGroup(int slot);
    static int ArmourContainer(int value);
    // The 139 default body mesh names in registration order.
    static const std::vector<std::string>& DefaultMeshNames();

    // ---- equipment (static entries use the global manager; nothing without one) ----
    // Shows newItem in equipment slot `slot` on the instance and takes oldItem's meshes off; force
    // shows slot 14 and 28 items whatever the display options say.
    static int ApplyEquipMesh(EntityObjectClass* entity, NuvorActorInstance* instance, NuvorItem* newItem,
                              NuvorItem* oldItem, int slot, bool force);
    // The same on the entity's current actor instance; while its actor is still loading only the
    // shown slots are kept (the loaded actor is dressed as a whole, DressLoadedActor).
    static int ApplyEquipMeshOnActor(EntityObjectClass* entity, NuvorItem* newItem, NuvorItem* oldItem, int slot,
                                     bool force = false);
    // A player's actor has loaded: the alternate body or its equipment, and its style variant.
    static void DressLoadedActor(EntityObjectClass* entity);
    // The weapon mesh file of an item for an entity; empty when there is none.
    static std::string GetItemMeshName(EntityObjectClass* entity, const NuvorItem* item, int slot);
    // Every equipment mesh of the player onto the instance (its actor's own when none): what the
    // actor set-up and the end of a transformation or a vehicle do.
    static void ReattachToInstance(EntityObjectClass* entity, NuvorActorInstance* instance);

    // ---- style, pose and tool meshes ----
    void ChangeFirstStyleVariant(EntityObjectClass* entity, NuvorActorInstance* instance, int oldIndex, int newIndex);
    void ChangeStyleVariant(EntityObjectClass* entity, NuvorActorInstance* instance, int oldIndex, int newIndex);
    void ChangeStylePart5(EntityObjectClass* entity, NuvorActorInstance* instance, int oldIndex, int oldSub,
                          int newIndex, int newSub);
    void ChangePetStylePart5(int petKey, NuvorActorInstance* instance, int oldIndex, int oldSub, int newIndex,
                             int newSub);
    void ChangePetStyle(int petKey, NuvorActorInstance* instance, int oldNumber, int newNumber,
                        const CItemScript* petScript);
    // Turns a statue's look from set oldIndex + 1 to set newIndex + 1 (group 0 of container 0 of the
    // statue table its template names). The same index twice puts the group on again; a negative
    // index or one beyond the sets is no group. False without an instance, a template or a table,
    // or with no new group.
    bool ChangeStatueStyle(uint32_t typeWord, NuvorActorInstance* instance, int oldIndex, int newIndex) const;
    void ApplyAlternateBody(EntityObjectClass* entity, NuvorActorInstance* instance);
    void SwapWeaponVariant(EntityObjectClass* entity, NuvorActorInstance* instance, bool toVariant);
    // Weapons off and the pose prop of the social animation on (riding, emotes).
    static void HideWeaponMeshes(EntityObjectClass* entity, NuvorActorInstance* instance = nullptr);
    // Pose props off, weapons back on.
    static void RefreshWeaponMeshes(EntityObjectClass* entity, NuvorActorInstance* instance = nullptr);
    static void ShowFishingTool(EntityObjectClass* entity, NuvorActorInstance* instance = nullptr);
    static void HideFishingTool(EntityObjectClass* entity, NuvorActorInstance* instance = nullptr);
    // Runs under the caller's lock; the caller keeps the instance only on true.
    bool DressTransformedActor(uint32_t typeWord, NuvorActorInstance* instance, int index, bool second) const;
    static std::string GetFishingToolMeshName(uint32_t typeWord, const NuvorItem* tool);

private:
    void ChangeStyleGroup(EntityObjectClass* entity, NuvorActorInstance* instance, int oldIndex, int newIndex,
                          int subLevel);
    int ApplyEquipMeshLocked(EntityObjectClass* entity, NuvorActorInstance& instance, NuvorItem* newItem,
                             NuvorItem* oldItem, int slot, bool force);
    void ApplyArmour(int code, NuvorActorInstance& instance, NuvorItem* newItem, NuvorItem* oldItem, int group);
    void ApplyAccessory(int code, NuvorActorInstance& instance, NuvorItem* newItem, NuvorItem* oldItem);
    void ApplyHeadCostume(EntityObjectClass* entity, int code, NuvorActorInstance& instance, NuvorItem* newItem,
                          NuvorItem* oldItem);
    void ApplyCostume(EntityObjectClass* entity, int code, NuvorActorInstance& instance, NuvorItem* newItem,
                      NuvorItem* oldItem);
    void ApplyRidingArmour(NuvorActorInstance& instance, NuvorItem* item);
    void RegisterDefaultMeshes();

    EquipItemManager m_items;
    mutable std::recursive_mutex m_lock;
};

// The character-type code of race and sex file i (0-16); -1 and a report for any other index.
int RaceSexCodeByIndex(int index);
// The race-and-sex index 0..16 (KM, KW, WM, WW, AM, AW, NM, NW, ZM, ZW, EM, EW, TM, TR, TN, DM, DW) of a
// character-type code; -1 for any other code.
int GetCharacterTypeIndex(int raceCode);
// The pet table key of pet file i (0-18); -1 and a report for any other index.
int PetTableKeyByIndex(int index);
