#pragma once
// The item manager: the one item factory of the client and the owner of the item data that belongs
// to no single item (the item scripts, the item-kind names). Made once per run when the gate frame
// loads the data tables; callers test that it exists.
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CItemScriptManager;
class CPlayerClassDamageTable;
class CItemFishingTable;
class EntityObjectClass;
class NuvorItem;
class NuvorItemBase;
struct QR_ITEM;

// What another player wears, as an entity-appear message lists it (10 bytes: u32 type, u32 id,
// u8 inventory, u8 slot).
struct QR_NewEntityItem {
    static constexpr size_t kSize = 10;
    uint32_t type = 0;
    uint32_t id = 0;
    uint8_t inventory = 0;
    uint8_t slot = 0;
};

class NuvorItemManager : public Singleton<NuvorItemManager> {
public:
    // Builds the item scripts from rootFolder + "\data" and the service code, the class damage and
    // fishing tables of the same folder, then the kind names.
    NuvorItemManager(const std::string& rootFolder, int serviceCode);
    virtual ~NuvorItemManager();

    CItemScriptManager* GetItemScriptManager() const { return m_scripts.get(); }
    // The per-class weapon and defence values, and the fishing baits and rewards.
    const CPlayerClassDamageTable* GetClassDamageTable() const { return m_classDamage.get(); }
    const CItemFishingTable* GetFishingTable() const { return m_fishing.get(); }

    // New items, owned by the caller until placed; null (and a report) without a script.
    NuvorItem* CreateItem(const QR_ITEM& record);
    NuvorItem* CreateItemFromID2(const NuvorID2& id);
    NuvorItem* CreateItemFromEntityItem(const QR_NewEntityItem& record, EntityObjectClass* entity);
    // Create and place in the entity's slots (equipment for inventory 0). Another player's records
    // for a bag are refused. The item's expiry follows its timer attribute.
    NuvorItem* CreateAndAddItem(const QR_ITEM& record, EntityObjectClass* entity, bool putOnMesh);
    NuvorItem* CreateAndAddItem(const QR_NewEntityItem& record, EntityObjectClass* entity, bool putOnMesh);

    // The equipment slot of an item's kind; -1 for none. Rings go to the first free ring slot.
    static int GetEquipSlot(const NuvorItem* item);
    static int GetEquipSlotOfKind(int kind);
    static bool IsMeleeWeapon(const NuvorItem* item);
    static bool IsRangeWeapon(const NuvorItem* item);
    static bool IsMagicWeapon(const NuvorItem* item);
    static bool IsNonMeleeWeapon(const NuvorItem* item);

    // Kind names: game texts both ways; the first row wins for a repeated text.
    void BuildItemKindNames();
    int FindItemKindByName(const std::string& name) const;
    std::string GetItemKindText(int kind) const;

    // Shows an item's description in the info box window (id 87): opens the window and records the
    // item type the box describes. The flags are the info box's display switches.
    void ShowItemInfo(const NuvorItemBase* item, int first, int second, int third, int fourth, int slot, int last);
    int GetInfoItemType() const { return m_infoItemType; }

    // The game text of a number, the empty text without text tables; a line to the chat windows.
    static const char* Text(int number);
    static void PostLine(const std::string& text, short type);
    // ShowItemError through the item manager when it exists.
    static void ShowError(int code);
    // Posts the chat line of an item result code (message type 12) and its system voice.
    void ShowItemError(int code);
    // Posts the text of a blocked-operation code as message type 12 (20: the player trade window is
    // open, 37); nothing for another code.
    void ShowBlockedText(int code);
    // The game text of an item result code; 0 for a silent code, -1 for a code without a row.
    static int ItemErrorText(int code);
    // 15 when the item would take the local player to three times its weight limit; else 0 with a
    // free bag slot of the entity, 4 without.
    int CheckCarryRoom(EntityObjectClass* entity, const NuvorItem* item);

    bool npcTradeMode = false;
    int64_t storePrice = -1;

private:
    std::unique_ptr<CItemScriptManager> m_scripts;
    std::unique_ptr<CPlayerClassDamageTable> m_classDamage;
    std::unique_ptr<CItemFishingTable> m_fishing;
    std::map<std::string, int> m_kindByName;
    std::map<int, std::string> m_nameByKind;
    int m_infoItemType = 0;
};

// The item script manager of the item manager; null while either does not exist.
CItemScriptManager* GetItemScriptManager();
