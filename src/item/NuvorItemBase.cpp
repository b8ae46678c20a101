/*
 * Stores what one item instance has of its own and merges it with the script shared by its type. A
 * value set on the instance wins; otherwise the script answers, raised by a reinforcement bonus
 * where the item has one. The stack weight is built on these lookups and cached under the version
 * numbers of its sources, so changing an attribute or option makes the cached value stale without
 * an explicit reset. Packing an item for the server reads through the same lookups, so script
 * values can end up in the record.
 */
#include "item/NuvorItemBase.h"

#include "app/base/BugReport.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/QrItem.h"
#include "tables/ReinforceMgr.h"

#include <cstdio>
#include <cstring>
#include <map>

namespace {
constexpr int32_t kMissingScriptReport = 0x21;
}

NuvorItemBase::NuvorItemBase(const NuvorID2& id, CItemScript* script) : m_script(script), m_id(id) {
    // 255 stands for no place here, whereas the place fields use -1.
    m_attributes.Set(kAttributeInventory, 255);
    m_attributes.Set(kAttributeSlot, 255);
    m_attributes.Set(IAT_CUR_STACK, 1);
    if (!m_script) return;
    for (int kind = kFirstOptionKind; kind <= kLastOptionKind; ++kind) {
        const int value = m_script->GetDefaultOption(kind);
        // Zero and negative defaults are not stored, so FindOption does not find them and
        // GetOption answers 0.
        if (value > 0) m_options.Set(kind, value);
    }
    CopyName();
}

NuvorItemBase::NuvorItemBase(const QR_ITEM& record, CItemScript* script)
    : m_script(script), m_id(record.type, record.id) {
    m_attributes.Set(kAttributeInventory, record.inventory);
    m_attributes.Set(kAttributeSlot, record.slot);
    m_attributes.Set(IAT_CUR_STACK, record.stack);
    m_attributes.Set(11, record.attribute11);
    m_attributes.Set(IAT_EQUIP_LEVEL, record.attribute5);
    m_attributes.Set(6, record.attribute6);
    m_attributes.Set(7, record.attribute7);
    m_attributes.Set(8, record.attribute8);
    // Kind 0 marks an unused entry; kinds outside the option range are not the item's.
    for (const QR_ITEM::Option& option : record.options)
        if (option.kind >= kFirstOptionKind && option.kind <= kLastOptionKind) m_options.Set(option.kind, option.value);
    if (m_script) CopyName();
}

NuvorItemBase::~NuvorItemBase() { m_script = nullptr; }

void NuvorItemBase::CopyName() {
    // Longer names are cut to 49 characters and stay terminated. Both constructors check the
    // script before calling, as it is used here unchecked.
    std::snprintf(m_name, sizeof m_name, "%s", m_script->displayName.c_str());
}

void NuvorItemBase::ReportMissingScript(const char* call) const {
    char body[256];
    std::snprintf(body, sizeof body, "%s itembase item type:%d, id:%d  script is NULL\n", call, int(m_id.type),
                  int(m_id.id));
    SendBugReport(kMissingScriptReport, "item script is NULL", body);
}

int NuvorItemBase::GetAttribute(int number) const {
    int value = 0;
    // An instance value is returned as it is; the reinforcement bonus below applies to script
    // values only.
    if (m_attributes.Find(number, &value)) return value;
    if (!m_script) {
        char call[48];
        std::snprintf(call, sizeof call, "GetAttribute(%d)", number);
        ReportMissingScript(call);
        return 0;
    }
    value = m_script->GetAttribute(number);
    int level = 0;
    // With a script value of 200, a table bonus of 15 and a product grade of 30, 15 * 30 / 100 is
    // 4, so the result is 204. The 64-bit bonus keeps the product from overflowing an int. Without
    // a table the bonus is 0.
    if (m_options.Find(kOptionProductReinforce, &level) && level != 0) {
        const ProductReinforceMgr* table = ProductReinforceMgr::GetInstance();
        const int64_t bonus = table ? table->GetReinforceValue(number, level) : 0;
        // Truncating toward zero, as the bonus is a percentage of the product grade.
        value = int(value + bonus * m_script->GetAttribute(IAT_PRODUCT_GRADE) / 100);
    }
    return value;
}

int64_t NuvorItemBase::GetStackWeight() const {
    // Without a script every question reports it, as GetAttribute does.
    if (!m_script) return int64_t(GetAttribute(IAT_CUR_STACK)) * GetAttribute(IAT_WEIGHT);
    // The versions are read before the values. If an attribute changes in between, the weight is
    // stored under the older stamp and the next call works it out again.
    const uint64_t stamp = uint64_t(m_attributes.Version()) << 32 | m_options.Version();
    const uint32_t scriptStamp = m_script->attributes.Version();
    if (m_weightStamp.load(std::memory_order_acquire) == stamp &&
        m_weightScriptStamp.load(std::memory_order_relaxed) == scriptStamp)
        return m_stackWeight.load(std::memory_order_relaxed);
    const int64_t weight = int64_t(GetAttribute(IAT_CUR_STACK)) * GetAttribute(IAT_WEIGHT);
    // A reinforced item's weight also depends on the reinforcement table: worked out each time.
    int level = 0;
    if (m_options.Find(kOptionProductReinforce, &level) && level != 0) return weight;
    m_stackWeight.store(weight, std::memory_order_relaxed);
    m_weightScriptStamp.store(scriptStamp, std::memory_order_relaxed);
    // Stored last with release order: a reader whose acquire load sees this stamp also sees the
    // weight and script version written before it.
    m_weightStamp.store(stamp, std::memory_order_release);
    return weight;
}

int NuvorItemBase::GetItemEntityType() const {
    if (!m_script) {
        ReportMissingScript("GetItemEntityType()");
        return 0;
    }
    return m_script->itemEntity;
}

int NuvorItemBase::GetOption(int kind) const {
    int value = 0;
    // A missing option leaves the 0 in place. Use FindOption where absent and zero must be told
    // apart.
    m_options.Find(kind, &value);
    return value;
}

void NuvorItemBase::GetItemQR(QR_ITEM& out) const {
    if (!m_script) {
        ReportMissingScript("GetItemQR()");
        return;
    }
    // The lock is recursive, so code called while it is held may take it again on the same thread.
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // Filled as a local and copied out at the end, so out is never half written.
    QR_ITEM record;
    record.type = m_id.type;
    record.id = m_id.id;
    // The casts narrow to the record's field widths: the byte fields hold 0 to 255, so the 255 of
    // an item without a place survives.
    record.inventory = uint8_t(GetAttribute(kAttributeInventory));
    record.slot = uint8_t(GetAttribute(kAttributeSlot));
    record.stack = uint8_t(GetAttribute(IAT_CUR_STACK));
    record.attribute11 = uint8_t(GetAttribute(11));
    record.attribute5 = uint8_t(GetAttribute(IAT_EQUIP_LEVEL));
    record.attribute6 = int16_t(GetAttribute(6));
    record.attribute7 = int16_t(GetAttribute(7));
    record.attribute8 = int16_t(GetAttribute(8));
    std::map<int, int> options;
    m_options.CopyTo(options);
    int filled = 0;
    // The map is sorted by kind, so when there are more options than entries the lowest kinds are
    // kept. Zero values take no entry.
    for (auto at = options.lower_bound(kFirstOptionKind);
         at != options.end() && at->first <= kLastOptionKind && filled < QR_ITEM::kOptionCount; ++at) {
        if (at->second == 0) continue;
        record.options[filled].kind = uint8_t(at->first);
        record.options[filled].value = int16_t(at->second);
        ++filled;
    }
    out = record;
}
