#pragma once
// The static data of every item type: one item script per item type, built at start-up from the
// item tables of the data folder in a fixed order, with the side collections the item code asks
// for (recipe lists, etc-item details, reward, mall and starting items). Built on the main thread,
// never changed afterwards; scripts live as long as the manager.
#include "item/ItemScript.h"
#include "tables/ItemDataTables.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

enum class ItemTableKind : uint8_t;
class CSchemaTable;
struct TableLayout;

class CItemScriptManager {
public:
    using RawRecord = std::vector<uint8_t>;
    using RawRecordList = std::vector<RawRecord>;

    // Reads every item table from dataFolder (a backslash path); serviceCode picks the charm file.
    CItemScriptManager(const std::string& dataFolder, int serviceCode);
    ~CItemScriptManager();
    CItemScriptManager(const CItemScriptManager&) = delete;
    CItemScriptManager& operator=(const CItemScriptManager&) = delete;

    // The script of an item type; null when the type has none.
    CItemScript* Find(int itemType) const;
    // The first script, in ascending type order, whose display name equals name in its first 50
    // characters (case-sensitive); null when none.
    CItemScript* FindByDisplayName(std::string_view name) const;
    EtcItemDetails* GetEtcDetails(int etcItemId) const;
    // The raw ItemRecipe records of kind 1, 2, 3, 10 or 11; null for any other kind.
    const RawRecordList* GetRecipeList(int kind) const;
    bool HasItemType(int itemType) const { return m_itemTypeSet.count(itemType) != 0; }

    int GetDefaultAttackSpeed() const { return m_defaultAttackSpeed; }
    size_t GetScriptCount() const { return m_scripts.size(); }
    const std::map<int, CItemScript*>& GetScripts() const { return m_scripts; }
    // The scripts a later table's record of the same item type replaced, in load order.
    const std::vector<std::unique_ptr<CItemScript>>& GetReplacedScripts() const { return m_replacedScripts; }
    const std::vector<CItemScript*>* GetResetScripts(int kind) const;
    const std::map<int, CItemScript*>& GetFishScripts() const { return m_fishScripts; }
    const std::map<int, CItemScript*>& GetEtcKind108Scripts() const { return m_etcKind108Scripts; }
    const std::map<int, CItemScript*>& GetCostumeScripts() const { return m_costumeScripts; }
    const RawRecordList& GetRewardItems() const { return m_rewardItems; }
    const RawRecordList& GetMallItems() const { return m_mallItems; }
    const RawRecordList& GetBeginItems() const { return m_beginItems; }

    // The embedded item data managers and the lookups the upgrade windows ask through the manager.
    const CAchieveTitleData& GetAchieveTitleData() const { return m_achieveTitles; }
    const CMonsterWorldHonorDropMgr& GetHonorDrops() const { return m_honorDrops; }
    const CAttendanceTable& GetAttendanceTable() const { return m_attendance; }
    const CLuckyNumberTable& GetLuckyNumberTable() const { return m_luckyNumbers; }
    const CTranscendenceRecipeTable& GetTranscendenceRecipes() const { return m_transcendence; }
    const CStatusExchangeTable& GetStatusExchangeTable() const { return m_statExchange; }
    const uint8_t* FindSpiritWeaponGrowth(int itemDescription, int levelGap) const {
        return m_growth.Find(itemDescription, levelGap);
    }
    const uint8_t* FindWeaponTransition(int materialWeapon) const { return m_transition.Find(materialWeapon); }
    const uint8_t* FindWeaponEvolution(int spiritWeapon, uint32_t materialWeapon) const {
        return m_evolution.Find(spiritWeapon, materialWeapon);
    }
    bool HasWeaponEvolution(int spiritWeapon) const { return m_evolution.Has(spiritWeapon); }
    // The growth windows' questions of the three weapon tables.
    // The growth table's success rate for a material class and level gap; 0 when no row.
    int FindGrowthLimit(int materialClass, int levelGap) const;
    // The copy price of a plain weapon type; 0 when no row.
    int64_t FindCopyCost(int weaponType) const;
    bool IsEvolvable(int spiritWeapon) const { return HasWeaponEvolution(spiritWeapon); }
    // The evolution row of (weapon, material): false when none, else its needed reinforcement.
    bool FindEvolution(int spiritWeapon, uint32_t materialWeapon, int& needReinforce) const;

    // The charm table's file name for a service code.
    static const char* CharmFileName(int serviceCode);

private:
    // Reads one item table and makes a script of each enabled record. The table is dropped after.
    void LoadItemTable(const char* fileName, ItemTableKind kind, bool serviceVariant);
    void LoadEtcDetails(const char* fileName);
    void LoadRawList(const char* fileName, const TableLayout& layout, RawRecordList& list);
    // Reads fileName into table; the developer trace says how many records it held.
    bool ReadTable(CSchemaTable& table, const char* fileName, bool serviceVariant) const;
    void AddScript(CItemScript* script);

    std::string m_dataFolder;
    std::map<int, CItemScript*> m_scripts;
    std::map<int, std::vector<CItemScript*>> m_resetScriptsByKind;
    std::map<int, CItemScript*> m_fishScripts;
    std::map<int, CItemScript*> m_etcKind108Scripts;
    std::map<int, CItemScript*> m_costumeScripts;
    std::map<int, RawRecordList> m_recipeLists;  // kinds 1, 2, 3, 10, 11
    std::set<int> m_itemTypeSet;
    RawRecordList m_rewardItems;
    RawRecordList m_mallItems;
    int m_defaultAttackSpeed = 0;
    RawRecordList m_beginItems;
    std::map<int, std::unique_ptr<EtcItemDetails>> m_etcDetails;
    CAchieveTitleData m_achieveTitles;
    CMonsterWorldHonorDropMgr m_honorDrops;
    CSpiritWeaponGrowthTable m_growth;
    CWeaponTransitionTable m_transition;
    CWeaponEvolutionTable m_evolution;
    CAttendanceTable m_attendance;
    CLuckyNumberTable m_luckyNumbers;
    CTranscendenceRecipeTable m_transcendence;
    CStatusExchangeTable m_statExchange;
    // Scripts replaced by a later record of the same type: the side collections may still point at
    // them, so they live as long as the manager.
    std::vector<std::unique_ptr<CItemScript>> m_replacedScripts;
};
