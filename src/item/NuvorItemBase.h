#pragma once
// The core of every item instance: identity, the script of its item type, the per-instance
// attribute values the server sends (hiding the script's), the options and the display name.
// Every attribute question for an item goes through GetAttribute.
#include "Network/NuvorID.h"
#include "tables/LockedIndexMap.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

class CItemScript;
struct QR_ITEM;

class NuvorItemBase {
public:
    static constexpr int kNameSize = 50;  // 49 characters and the terminator

    // A new item of id's type: stack 1, in no inventory or slot, the script's positive default
    // options and its display name (script may be null: no options, empty name).
    NuvorItemBase(const NuvorID2& id, CItemScript* script);
    // An item as the server describes it; the script's default options are not copied.
    NuvorItemBase(const QR_ITEM& record, CItemScript* script);
    virtual ~NuvorItemBase();
    NuvorItemBase(const NuvorItemBase&) = delete;
    NuvorItemBase& operator=(const NuvorItemBase&) = delete;

    // The instance value when set (as it stands); else the script's value plus the
    // product-reinforcement bonus of option 79. Without a script: a bug report and 0.
    int GetAttribute(int number) const;
    // The stack size times the weight, as the weight sums add it up. Kept with the versions of the
    // values it came from, so a container sums its items without taking their locks while nothing
    // changed.
    int64_t GetStackWeight() const;
    // The script's "ItemEntity"; without a script a bug report and 0.
    int GetItemEntityType() const;
    // Packs the item into out under the item's lock; without a script a bug report and out unchanged.
    void GetItemQR(QR_ITEM& out) const;

    void SetAttribute(int number, int value) { m_attributes.Set(number, value); }
    int GetOption(int kind) const;
    bool FindOption(int kind, int* value) const { return m_options.Find(kind, value); }
    void SetOption(int kind, int value) { m_options.Set(kind, value); }
    void RemoveOption(int kind) { m_options.Erase(kind); }
    // Every option (number to value), in ascending option number.
    void CopyOptions(std::map<int, int>& out) const { m_options.CopyTo(out); }

    CItemScript* GetScript() const { return m_script; }
    const NuvorID2& GetId() const { return m_id; }
    // Where the item lies: the inventory and the slot in it (-1 while in none).
    int GetInven() const { return m_inven; }
    int GetSlot() const { return m_slot; }
    void SetPlace(int inven, int slot) {
        m_inven = inven;
        m_slot = slot;
    }
    const char* GetName() const { return m_name; }

private:
    void CopyName();
    void ReportMissingScript(const char* call) const;

    CItemScript* m_script;  // owned by the item script manager
    NuvorID2 m_id;
    int m_inven = -1;
    int m_slot = -1;
    CLockedIndexMap m_attributes;
    CLockedIndexMap m_options;
    char m_name[kNameSize] = {};
    mutable std::recursive_mutex m_lock;
    // GetStackWeight's value and the attribute and option versions it was worked out at.
    mutable std::atomic<uint64_t> m_weightStamp{~uint64_t(0)};
    mutable std::atomic<uint32_t> m_weightScriptStamp{0};
    mutable std::atomic<int64_t> m_stackWeight{0};
};
