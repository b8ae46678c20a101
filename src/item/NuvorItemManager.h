#pragma once
// The item manager: the one item factory of the client and the owner of the item data that belongs
// to no single item (the item scripts, the item-kind names). Made once per run when the gate frame
// loads the data tables; callers test that it exists.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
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
namespace gfx { class Texture; }
class CItemScript;
namespace screens { struct InfoText; }
struct QR_ITEM;

// The sockets of one item as the server last described them: the count and five entries, each
// {index, socketed item type (0 empty, -1 broken), state (0 nothing set)}.
struct SocketRecord {
    static constexpr int kEntries = 5;
    static constexpr size_t kSize = 50;        // 4 + 1 + 5 x 9
    static constexpr size_t kAnswerSize = 59;  // the 0x2311 answer body
    struct Entry {
        uint8_t index = 0;
        int32_t itemType = 0;
        int32_t state = 0;
    };
    uint32_t itemId = 0;
    uint8_t count = 0;
    Entry entries[kEntries];
};

// The 0x2311 answer body, read field by field.
struct SocketAnswer {
    uint8_t result = 0;
    uint32_t ownerValue = 0;  // not used by the client
    uint32_t itemType = 0;
    uint32_t itemId = 0;
    uint8_t count = 0;
    SocketRecord::Entry entries[SocketRecord::kEntries];
    // False when fewer than 59 bytes were given.
    bool Read(const uint8_t* bytes, size_t length);
};

// The 0x2311 request's argument block: sent as type, id and the local character id.
struct SocketInfoRequest {
    uint32_t ownerValue = 0;
    uint32_t itemType = 0;
    uint32_t itemId = 0;
};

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
    // Another player's equipment change: the item, with its reinforcement step and option 79 (0 leaves
    // either unset), worn in the slot the server names (-1: the slot of its kind) and dressed under the
    // player's costume display word.
    NuvorItem* CreateAndEquipItem(const NuvorID2& id, EntityObjectClass* entity, uint8_t reinforceStep,
                                  uint8_t option79, int requestedSlot = -1);

    // The equipment slot of an item's kind; -1 for none. Rings go to the first free ring slot.
    static int GetEquipSlot(const NuvorItem* item);
    static int GetEquipSlotOfKind(int kind);
    static bool IsMeleeWeapon(const NuvorItem* item);
    static bool IsRangeWeapon(const NuvorItem* item);
    static bool IsMagicWeapon(const NuvorItem* item);
    static bool IsNonMeleeWeapon(const NuvorItem* item);

    // The icon picture of an item: "\bitmaps\item\" + the script's icon name, loaded on first use;
    // a pet item (content switch 4) shows its level's picture or its special one (option 47), and its
    // main icon where the table gives that picture no file. A main icon that does not load is reported
    // once and the quick-item picture drawn; interface image 61954 for an item with no icon name or no
    // picture at all; null without an item or script.
    gfx::Texture* GetItemIconTexture(const NuvorItemBase* item);
    // The resource handle of that picture (the null handle where none loads). A window that shows an
    // item's icon for a while keeps this, never the texture: the resource manager may free an icon's
    // texture and make it again.
    ResHandle GetItemIconHandle(const NuvorItemBase* item);
    // A pet item's special picture for its level (the second, fourth or sixth icon name); null
    // without one.
    gfx::Texture* GetSpecialPetIcon(const NuvorItemBase* item);
    ResHandle SpecialPetIconHandle(const NuvorItemBase* item);
    // The handle of that pet picture; the null handle without one.
    ResHandle LoadPetPicture(const CItemScript& script, int number) const;
    // The resource handle of the item's picture (the null handle without a script, an icon name or an
    // engine); the carried item's cursor is made from it. A pet's is its level's picture.
    ResHandle GetItemIconRef(const NuvorItemBase* item) const;
    static constexpr int kMissingIconImage = 61954;
    // The icon of an item type from its script alone; null without a script or an icon name (the
    // default icon is not drawn for a bare type).
    gfx::Texture* GetIconTextureByType(uint32_t type);

    // Kind names: game texts both ways; the first row wins for a repeated text.
    void BuildItemKindNames();
    int FindItemKindByName(const std::string& name) const;
    std::string GetItemKindText(int kind) const;

    // The description of an item in the information box (window 87), opened at the cursor: the
    // sections in their fixed order. Nothing without an item or a local player.
    void ShowItemInfo(const NuvorItem* item, bool buyMode, bool showPrice, bool showSecondPrice, bool feedPreview,
                      int timeMode, int currency);
    static size_t ItemInfoSectionCount();
    // The description of an item type from its script alone (recipes, stones, boosters).
    void ShowItemTypeInfo(uint32_t type, bool full, uint32_t materialType1, uint32_t materialType2,
                          const NuvorItem* item1, const NuvorItem* item2, uint32_t resultType, int64_t startTime);
    // The socketed costume part of a record whose stone carries the key.
    void ShowCostumeSocketInfo(const SocketRecord* record, int key);
    // The item's name and time limit.
    void ShowItemTimeBox(const NuvorItem* item);
    // Game text 6613 for an empty socket.
    void ShowSocketHint();
    static std::string GetGradeName(int grade);
    int GetInfoItemType() const { return m_infoItemType; }

    // The game text of a number, the empty text without text tables; a line to the chat windows.
    static const char* Text(int number);
    static void PostLine(const std::string& text, short type);
    // ShowItemError through the item manager when it exists.
    static void ShowError(int code);
    // Plays the equip sound of the item type's script once.
    static void PlayItemSound(uint32_t itemType);
    // Posts the chat line of an item result code (message type 12) and its system voice.
    void ShowItemError(int code);
    // Posts the text of a blocked-operation code as message type 12 (20: the player trade window is
    // open, 37); nothing for another code.
    void ShowBlockedText(int code);
    // The message of an item-use refusal (5: text 103, 6: text 9901, 7: text 1900020), type 12;
    // a value of 0 or more follows the text.
    void ShowItemUseError(int code, int value);
    // The experience an experience item of that type gives (its etc details); null when unknown.
    const int64_t* FindExpItemValue(uint32_t type) const;
    // The game text of an item result code; 0 for a silent code, -1 for a code without a row.
    static int ItemErrorText(int code);
    // A bow or a crossbow (item kinds 11 and 12).
    static bool IsRangedWeapon(const NuvorItemBase* item);
    // 15 when the item would take the local player to three times its weight limit; else 0 with a
    // free bag slot of the entity, 4 without.
    int CheckCarryRoom(EntityObjectClass* entity, const NuvorItem* item);

    // The result text of an item-processing answer as a chat line (an empty line for codes without one).
    void ShowItemProcessError(int code);
    static int ItemProcessErrorText(int code);

    // Sockets: counts from the item scripts, the records the server sends (0x2311) and the notices
    // of the socket windows. Server values are checked: a count above 5 counts as 5 and an entry
    // index of 5 or more is dropped.
    static bool IsSocketEquipKind(int kind);
    int GetMaxSocketCount(int kind, uint32_t type) const;
    int GetSocketCount(const NuvorItem* item) const;
    // The ID of the first enabled transcendence recipe whose material is the item type; false when
    // there is none.
    bool FindTranscendenceRecipe(uint32_t itemType, int32_t& recipeId) const;
    // Sends 0x2311 and takes its request lock; false when it did not go out.
    bool RequestSocketInfo(const NuvorItem* item, uint32_t ownerValue);
    void StoreSocketInfo(const SocketAnswer& answer);
    // The 0x2311 answer: result 0 stores the sockets, else the processing error; the lock is freed.
    void OnSocketAnswer(const SocketAnswer& answer);
    const SocketRecord* GetSocketInfo(const NuvorItem* item) const;
    // A deleted item's record goes with it.
    void RemoveSocketInfo(const NuvorItem* item);
    // Leaving the world: the records kept per item (sockets and their owners) go.
    void ClearItemTable() {
        m_sockets.clear();
        m_socketOwners.clear();
    }
    const SocketRecord* GetSocketInfoById(uint32_t itemId) const;
    bool HasSocketInfo(const NuvorItem* item) const;
    uint32_t GetSocketOwnerType(uint32_t itemId) const;
    // Notices as the socket windows pass them on (bytes of the message body); short notices do nothing.
    void ApplySocketChange(const uint8_t* notice, size_t length);
    void ClearSocketEntry(const uint8_t* notice, size_t length);
    void ClearSocketEntry(const NuvorItem* item, int index);
    uint32_t GetSocketedItemType(const NuvorItem* item, int index) const;
    bool IsSocketBroken(const NuvorItem* item, int index) const;
    bool IsSocketGroupTaken(const NuvorItem* item, const NuvorItem* stone, int exceptIndex) const;

    // Item rules.
    bool GetTradeRestriction(const NuvorItem* item) const;
    // The item the cursor carries may not leave the player (option 76 bit 1 or a trade
    // restriction): text 6507 and true.
    bool CheckHeldItemTradeLock() const;
    static bool CanDivideItem(const NuvorItem* item);
    static int CountOptions(const NuvorItemBase* item);
    int GetShieldDefenceBonus(uint32_t playerType, const NuvorItem* item) const;
    int GetShieldMagicDefenceBonus(uint32_t playerType, const NuvorItem* item) const;
    int GetEquipDefenceBonus(uint32_t playerType) const;
    int GetEquipMagicDefenceBonus(uint32_t playerType) const;

    // Information-box helpers.
    void ShowSetItemInfo(const NuvorItem* item, int a, int b);
    void ShowSetItemOptionInfo(const NuvorItem* item, int a);
    int AddScriptAttributeLine(const CItemScript* script, screens::InfoText* box, int attribute);
    int AddItemAttributeLine(const NuvorItemBase* item, screens::InfoText* box, int attribute, int style);
    void ShowTextInfoBox(const std::string& text);

    bool npcTradeMode = false;
    int64_t storePrice = -1;

    // Which page of the NPC shop the goods containers show: 0 the first, 1 the second.
    void SetShopPageFlag(int flag) { m_shopPageFlag = flag; }
    int GetShopPageFlag() const { return m_shopPageFlag; }

private:
    int m_shopPageFlag = 0;
    void AddTypeSections(screens::InfoText& box, const CItemScript& script, uint32_t materialType1, uint32_t materialType2,
                         const NuvorItem* item1, const NuvorItem* item2, uint32_t resultType, int64_t startTime);

    std::unique_ptr<CItemScriptManager> m_scripts;
    std::unique_ptr<CPlayerClassDamageTable> m_classDamage;
    std::unique_ptr<CItemFishingTable> m_fishing;
    std::map<std::string, int> m_kindByName;
    std::map<int, std::string> m_nameByKind;
    int m_infoItemType = 0;
    std::map<uint32_t, SocketRecord> m_sockets;
    // The icons' resource handles, not their device textures: the resource manager releases an icon
    // no one holds (a purge, a trim over the budget) and makes a new device texture for it when the
    // handle is next drawn.
    std::map<uint32_t, ResHandle> m_icons;  // by item type
    mutable std::map<std::pair<uint32_t, int>, ResHandle> m_petIcons;  // by (type, icon number 1-5); null: none
    std::map<uint32_t, uint32_t> m_socketOwners;
};

// The item script manager of the item manager; null while either does not exist.
CItemScriptManager* GetItemScriptManager();
