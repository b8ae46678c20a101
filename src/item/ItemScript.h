#pragma once
// Item scripts: the static description of one item type (names, images, sounds, texts, equipment
// meshes per character type, default options and attribute values), made once per enabled record
// of the item tables and never changed afterwards. A few script classes answer some attribute
// numbers from their own fields.
#include "tables/LockedIndexMap.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CItemScript;
// The item script of an item type, null when none: the item data tables resolve their items through
// it (the item script manager's Find in the client).
using ItemScriptLookup = std::function<CItemScript*(int itemType)>;

class CItemScript {
public:
    CItemScript();
    virtual ~CItemScript();
    CItemScript(const CItemScript&) = delete;
    CItemScript& operator=(const CItemScript&) = delete;

    // The value kept under number; 0 when absent.
    virtual int GetAttribute(int number) const;
    virtual int GetOptionGroup() const { return 0; }

    // The default option value of kind; 0 when absent.
    int GetDefaultOption(int kind) const;
    // The pair kept under number; both 0 when absent.
    void GetAttributePair(int number, intptr_t* first, int* second) const;

    int type = 0;  // the item type, the script's key
    std::string name;
    std::string displayName;  // shown and copied into items
    std::string imageName, largeImage;
    std::string image2, largeImage2, image3, largeImage3;
    int attackAni = 0;
    std::map<int, std::string> equipMeshes;   // character-type code to mesh
    std::map<int, std::string> changeMeshes;  // character-type code to changed mesh
    int itemEntity = 0;
    std::string material1, material2;
    std::string equipSound, dropSound;
    std::string pickupSound = "item_pickup.wav";
    int decoLevel = 0;
    int enchantPrice[3] = {};
    int enchantRate[3] = {};
    std::string region;
    int maxLevel = 0, minLevel = 0;
    std::string explain;
    std::string explainFile;
    uint32_t buildingType = 0x80000000u;
    int optionRanges[6] = {};
    CLockedIndexMap attributes;  // attribute 10 (maximum stack) is 1 until a table sets it
    CLockedIndexMap options;     // default options: kind to value
    int stats[6] = {};           // strength, health, intelligence, dexterity, mentality, quickness
    int guildBankFee = 0;
    int16_t attributeTypes[6] = {};
    // The portrait picture of a head-gear or costume item: image number, image group and variant.
    int faceImage = 0, faceImageGroup = 0, faceImageVariant = 0;
};

// The n-th decimal digit of a socket mask from the units digit; n itself when n or the mask is 0 or below.
int SocketMaskDigit(int mask, int n);

class CWeaponScript : public CItemScript {
public:
    int GetAttribute(int number) const override;
    int GetOptionGroup() const override { return optionGroup; }
    int GetSocketMaskDigit(int n) const { return SocketMaskDigit(maxSocketMask, n); }
    int productGrade = 0, maxSocketMask = 0, setItemIndex = 0, spiritWeaponLevel = 0, evolution = 0;
    int64_t growthExp = 0;
    int growthWeapon = 0;
    int64_t materialExp = 0;
    int transcendenceType = 0, optionGroup = 0;
};

class CArmorScript : public CItemScript {
public:
    int GetAttribute(int number) const override;
    int GetOptionGroup() const override { return optionGroup; }
    int GetSocketMaskDigit(int n) const { return SocketMaskDigit(maxSocketMask, n); }
    int productGrade = 0, maxSocketMask = 0, setItemIndex = 0, transcendenceType = 0;
    bool trinityEnable = false;
    int optionGroup = 0;
};

class CShieldScript : public CItemScript {
public:
    int GetAttribute(int number) const override;
    int GetOptionGroup() const override { return optionGroup; }
    int GetSocketMaskDigit(int n) const { return SocketMaskDigit(maxSocketMask, n); }
    int productGrade = 0, maxSocketMask = 0, setItemIndex = 0, transcendenceType = 0, optionGroup = 0;
};

class CAccessoryScript : public CItemScript {
public:
    // Accessories without random options cannot be recycled.
    bool IsRecycleExcluded() const { return noRandomOption == 1; }
    int GetOptionGroup() const override { return optionGroup; }
    int description = 0, itemSpecies = 0, iefEquipLevel = 0, iefEquipSubLevel = 0, noRandomOption = 0,
        setItemIndex = 0, optionGroup = 0;
};

class CEtcScript : public CItemScript {
public:
    int changeType = 0;
};

class CRidingScript : public CItemScript {
public:
    int GetAttribute(int number) const override;
    uint8_t ignoreCritical = 0, dungeon = 0, safeZone = 0;
    int speed = 0, castingTime = 0, playerRace = 0;
    uint32_t ridingEntityType = 0;
};

class CCostumeScript : public CItemScript {
public:
    int socketCount = 0, danceType = 0, iefEquipLevel = 0, iefEquipSubLevel = 0;
    std::string effectType;
    uint8_t hairMaintain = 0;
    int setItemIndex = 0;
};

class CBuffScrollScript : public CItemScript {
public:
    int GetAttribute(int number) const override;
    // Attributes 81, 96, 97, 98 give the levels of skills 0 to 3; any other number 0.
    int GetSkillLevel(int number) const;
    uint16_t skillKind[4] = {};
    int skillLevel[4] = {};
};

class CSocketScript : public CItemScript {
public:
    // The attribute a kind-225 booster always grants (socket type 1 names it), 0 for none.
    int FixedAttribute() const { return socketType == 1 ? socketValueType : 0; }
    int costumeOptionType = 0, socketGrade = 0, socketDuration = 0, socketSuccessRate = 0, socketBrokenRate = 0,
        socketType = 0, socketValueType = 0, socketValue = 0;
};

// One entry of ItemEtcDetails.bin: what using an etc item gives.
class EtcItemDetails {
public:
    virtual ~EtcItemDetails() = default;
    int id = 0;
    std::string name;
    int etcItemId = 0;  // the key
    int64_t getExp = 0;
    int moneyType = 0, getMoney = 0, getItemCountMax = 0;
    std::vector<int> getItems, getItemCounts, getItemRates;  // 16 each
    int16_t useSkillKind = 0;
    uint8_t useSkillLevel = 0;
    std::string useSkillExplain;
    int16_t checkSkillKind = 0;
    uint8_t checkSkillLevel = 0;
    int runQuestId = 0, itemMaxUseCount = 0, itemReuseTime = 0, itemEtcKey1 = 0, itemEtcKey2 = 0;
};

// The riding kind of an internal item name (any case); 0 (the horse) for a name not listed.
int GetRidingKind(std::string_view name);

// The script of the money item.
constexpr int kMoneyItemType = 0x271388;
CItemScript* MakeMoneyScript();
