#pragma once
// An item the client knows of: in an equipment or bag slot, a bank, a shop, a trade or a reward
// window. Only the item manager creates items; the container that holds one owns it.
#include "item/NuvorItemBase.h"

#include <atomic>
#include <memory>
#include <string>

class CItemScript;
class NuvorItem;

// Per-item behaviour kept beside an item of some categories; lives and dies with the item.
class NuvorItemHelper {
public:
    virtual ~NuvorItemHelper() = default;
    // Stores the item it serves.
    virtual bool Attach(NuvorItem& item) {
        m_item = &item;
        return true;
    }

protected:
    NuvorItem* m_item = nullptr;
};

// The helper of etc items (category 0x2C). Kind-209 items carry a countdown record: the reuse time
// and use limit of their ItemEtcDetails entry and the server time of the last use (options 62/63).
// What the server answers to a counted item's use (0x1459, 132 bytes).
struct EtcUseAnswer {
    static constexpr int kSize = 132;
    int code = 0;
    NuvorID2 used, first, second;
    int32_t reward = 0;
    uint64_t experience = 0;
    uint8_t resultPage = 0;
    // The fields at their places; false for a short body.
    bool Read(const uint8_t* body, int size);
};

class EIHItemEtc : public NuvorItemHelper {
public:
    static constexpr int kCountdownKind = 209;
    static constexpr int kUnlimitedUses = 30000;
    static constexpr uint32_t kUseOpcode = 0x1459;
    static constexpr int kUseRequestSize = 30;

    bool Attach(NuvorItem& item) override;
    // A kind-209 item whose details entry was found.
    bool HasCountdown() const { return m_countdown; }
    uint32_t GetReuseTime() const { return m_reuseTime; }
    // The server time of the last use, as the item's options 62 (low half) and 63 (high half) keep it.
    uint32_t GetLastUseTime() const;
    int GetMaxUseCount() const { return m_maxUseCount; }
    bool IsUnlimited() const { return m_maxUseCount >= kUnlimitedUses; }
    // 0 when unlimited, else the use limit minus the uses so far (option 84).
    int GetRemainingUses() const;

    // Whether the item may be used now (always for other kinds); a used-up item says nothing, and
    // while the inventory's result panel shows a use the item says so (text 2001011).
    bool CanUse() const;
    // Finds the required items; with them a kind-75 box asks first and its OK sends the request,
    // without them the request goes at once. A missing required item is named and nothing is sent.
    void StartUse();
    // The answer: its error text, the rewards, the use counted (an answer with a result page is
    // counted when the inventory's result panel closes); false for an error.
    bool OnUseAnswer(const EtcUseAnswer& answer);
    // Counts a use on the required items of the answer; false when it names none or they are gone.
    bool CountRequiredItems(const EtcUseAnswer& answer);
    // The result panel (the box's opening window) closes: the use it held is counted, which ends it
    // (the in-use mark goes).
    static void FinishUse(NuvorItem* box);
    // One use more; at the maximum the item leaves through the slot manager's purge queue.
    void CountUse();
    // The 30-byte request of the use being prepared.
    void WriteUseRequest(uint8_t (&block)[kUseRequestSize]) const;
    // The chat text of an answer code ("Error Code: n" for unknown codes).
    static std::string UseErrorText(int code);
    bool NeedsFirst() const { return m_needsFirst; }
    bool NeedsSecond() const { return m_needsSecond; }

private:
    bool CountOn(NuvorItem* required);
    bool m_needsFirst = false;
    bool m_needsSecond = false;
    NuvorItem* m_firstItem = nullptr;
    NuvorItem* m_secondItem = nullptr;
    bool m_countdown = false;
    uint32_t m_reuseTime = 0;
    int m_maxUseCount = 0;
};

// The helper an item of that type gets (counted etc items), or none.
std::unique_ptr<NuvorItemHelper> CreateItemHelper(uint32_t type);

// The item type's high half: the item table the type belongs to.
constexpr uint32_t ItemCategory(uint32_t type) { return type >> 16; }
constexpr uint32_t kCategoryWeapon = 0x28;
constexpr uint32_t kCategoryArmor = 0x29;
constexpr uint32_t kCategoryShield = 0x38;
constexpr uint32_t kCategoryAccessory = 0x2A;
constexpr uint32_t kCategoryEtc = 0x2C;
constexpr uint32_t kCategoryCostume = 0x43;

// Attribute 78: 0 and 1,000,000 never expire; below, minutes from the start time in options 66/67;
// above, minutes of use with the used seconds in options 62/63.
constexpr int kTimerNone = 1000000;
constexpr int kOptionUsedSecondsLow = 62, kOptionUsedSecondsHigh = 63;
constexpr int kOptionStartTimeLow = 66, kOptionStartTimeHigh = 67;
constexpr int kOptionWeaponReinforce = 85, kOptionArmorReinforce = 86;
constexpr int kOptionUseCount = 84;

class NuvorItem : public NuvorItemBase {
public:
    // An item of id's type without server data: inven and slot -1.
    NuvorItem(const NuvorID2& id, CItemScript* script);
    // An item as a record describes it: inven and slot from record bytes 50 and 51.
    NuvorItem(const QR_ITEM& record, CItemScript* script);
    ~NuvorItem() override;

    // Field and attribute 12 / 13 together.
    void SetInven(int inven);
    void SetSlot(int slot);
    int GetInven() const { return inven; }
    int GetSlot() const { return slot; }

    void StampTime();
    void SetExpireTime(double seconds) { expireTime = seconds; }

    // The script manager's script for the item's type; the caller's line and file go into the report
    // when there is none.
    CItemScript* GetScript(int line, const char* sourceFile) const;
    using NuvorItemBase::GetScript;
    // The script's name; empty without a script.
    const char* GetName() const;
    // Attribute 9; a tag writes an item-log line. The local player's weight follows.
    void SetCurStack(int count, const char* tag);
    // The set number of the item's script (equipment, accessory and costume tables); 0 otherwise.
    int GetSetId() const;

    NuvorItemHelper* GetHelper() const { return helper.get(); }

    int inven = -1;
    int slot = -1;
    bool inUse = false;
    // Set on every pet item of the player while a pet is summoned.
    uint8_t petOut = 0;
    // When the pet was last put away (frame clock seconds): the pet items' use cooldown runs from
    // there. Long ago until a pet goes away, so no pet item is cooling when the game begins.
    double petPutAwayTime = -1.0e9;
    void StampPetPutAway();
    // The mount state an item carries: 0 not in use, 1 summoning, 2 riding. The mount item of a
    // riding player holds it, and the local player's inventory item the mount came from holds the
    // same while the mount is out.
    uint32_t GetUseState() const { return useState.load(); }
    void SetUseState(uint32_t state) { useState.exchange(state); }
    double stampTime = 0.0;
    double expireTime = 0.0;

private:
    std::unique_ptr<NuvorItemHelper> helper;
    std::atomic<uint32_t> useState{0};
};

// The reinforcement step of an item (option 85 for weapons, else 86) with the base word (6) and the
// step's word (6 + step) of its ItemReinforce record. Without a record or a step in 1..30: false,
// step 0, base -1, value 0.
bool GetItemReinforceStep(const NuvorItem* item, int& step, int& base, int& value);
