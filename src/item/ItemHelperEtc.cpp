// Counted etc items (kind 209): used a limited number of times, perhaps together with up to two
// other items, one request per use, and the rewards the server answers with.
#include "item/NuvorItem.h"

#include "EntityObject/PlayerEntity.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "app/state/ServerTime.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cinttypes>
#include <cstdio>

namespace {

// Kind and window number of the confirmation box that StartUse opens when a use also consumes
// other items.
constexpr int kCountedBoxKind = 75, kCountedBoxWindow = 277;

const char* EtcText(int number) { return NuvorItemManager::Text(number); }
void EtcPost(const std::string& line, short type) { NuvorItemManager::PostLine(line, type); }

// The slots belong to the local player, so this is null until a player entity exists. Callers test
// the result before using it.
NuvorItemSlotManager* EtcLocalSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// Null when there is no script manager, or when the manager has no details for the type; callers
// treat both alike.
const EtcItemDetails* EtcDetailsOf(uint32_t type) {
    CItemScriptManager* scripts = GetItemScriptManager();
    return scripts ? scripts->GetEtcDetails(int(type)) : nullptr;
}

std::string ScriptNameOf(uint32_t type) {
    CItemScriptManager* scripts = GetItemScriptManager();
    const CItemScript* script = scripts ? scripts->Find(int(type)) : nullptr;
    return script ? script->name : std::string();
}

// Writes exactly ten bytes: type and id as little-endian 32-bit numbers, then inventory and slot
// as one byte each. A type of 0x000B0010 is written as 10 00 0B 00. A place of -1 becomes 255 in
// its byte. The item must not be null.
void WriteItemPlace(uint8_t* at, const NuvorItem* item) {
    const uint32_t type = item->GetId().type, id = item->GetId().id;
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(type >> (8 * i)), at[4 + i] = uint8_t(id >> (8 * i));
    at[8] = uint8_t(item->GetInven());
    at[9] = uint8_t(item->GetSlot());
}

// Each byte is widened to uint32_t before its shift; otherwise a top byte of 0x80 or more would be
// shifted into the sign bit of an int.
uint32_t LeU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

// The category comes from the item type. Types outside the etc category get a null pointer,
// meaning they have no helper.
std::unique_ptr<NuvorItemHelper> CreateItemHelper(uint32_t type) {
    if (ItemCategory(type) == kCategoryEtc) return std::make_unique<EIHItemEtc>();
    return nullptr;
}

// Fields are read at fixed offsets from a packed body. The ids stand ten bytes apart, at 1, 11 and
// 21, but only the eight bytes of type and id are taken, so the two bytes after each are skipped.
// A null or short body returns false before any field is changed.
bool EtcUseAnswer::Read(const uint8_t* body, int size) {
    if (!body || size < kSize) return false;
    code = body[0];
    used = NuvorID2(LeU32(body + 1), LeU32(body + 5));
    first = NuvorID2(LeU32(body + 11), LeU32(body + 15));
    second = NuvorID2(LeU32(body + 21), LeU32(body + 25));
    reward = int32_t(LeU32(body + 31));
    // Assembled from two little-endian halves, low half first. OnUseAnswer later tests the high
    // half for its sign.
    experience = uint64_t(LeU32(body + 35)) | uint64_t(LeU32(body + 39)) << 32;
    resultPage = body[51];
    return true;
}

// Only items of kCountdownKind are limited. Without an item, or for another kind, the answer is
// yes and neither the count nor the window is consulted.
bool EIHItemEtc::CanUse() const {
    if (!m_item || m_item->GetAttribute(0) != kCountdownKind) return true;
    if (m_item->GetOption(kOptionUseCount) >= m_maxUseCount) return false;
    // A use whose result the inventory still shows is not counted yet.
    if (screens::AskWindow(screens::kItemInventoryWindow, screens::kAskUseResultShowing)) {
        EtcPost(EtcText(2001011), 6);
        return false;
    }
    return true;
}

// The block has three ten-byte places: the used item at 0, the first required item at 10 and the
// second at 20. It is zeroed first, so a place that isn't needed goes out as zeros and not as
// leftover stack bytes. The needs flags and item pointers must be set beforehand, as StartUse
// does.
void EIHItemEtc::WriteUseRequest(uint8_t (&block)[kUseRequestSize]) const {
    for (uint8_t& b : block) b = 0;
    if (!m_item) return;
    WriteItemPlace(block, m_item);
    if (m_needsFirst && m_firstItem) WriteItemPlace(block + 10, m_firstItem);
    if (m_needsSecond && m_secondItem) WriteItemPlace(block + 20, m_secondItem);
}

// Finds the required items, builds the request, then either sends it at once or hands it to a
// confirmation box. A failed lookup posts a message and sends nothing.
void EIHItemEtc::StartUse() {
    // Cleared first, because the helper outlives a single use and a previous use's items must not
    // enter this request.
    m_needsFirst = m_needsSecond = false;
    m_firstItem = m_secondItem = nullptr;
    if (!m_item) return;
    const EtcItemDetails* details = EtcDetailsOf(m_item->GetId().type);
    NuvorItemSlotManager* slots = EtcLocalSlots();
    if (!details || !slots) return;
    auto missing = [&](int type) {
        EtcPost(ScriptNameOf(uint32_t(type)) + EtcText(9000015) + m_item->GetName() + EtcText(9000016), 6);
    };
    // The second key is looked at only when the first is set, so a script with just a second key
    // counts as needing nothing.
    if (details->itemEtcKey1 != 0) {
        m_firstItem = slots->FindIdleItemByType(uint32_t(details->itemEtcKey1));
        if (!m_firstItem) return missing(details->itemEtcKey1);
        // Set after the item was found, so a true flag here always goes with a non-null pointer.
        // WriteUseRequest and the name list below rely on that.
        m_needsFirst = true;
        if (details->itemEtcKey2 != 0) {
            m_secondItem = slots->FindIdleItemByType(uint32_t(details->itemEtcKey2));
            if (!m_secondItem) return missing(details->itemEtcKey2);
            m_needsSecond = true;
        }
    }
    uint8_t block[kUseRequestSize];
    WriteUseRequest(block);
    if (!m_needsFirst) {
        // Marks the item busy until the answer: a refusal clears the mark in OnUseAnswer, a
        // counted use clears it in CountUse. The confirmation path below does not set it.
        m_item->inUse = true;
        worldmsg::Request().Bytes(block, sizeof block).Send(kUseOpcode);
        return;
    }
    std::string names = ScriptNameOf(m_firstItem->GetId().type);
    if (m_needsSecond) names += "," + ScriptNameOf(m_secondItem->GetId().type);
    const CPlayer* player = g_pPlayerEntity;
    if (!player) return;
    screens::Box box;
    box.windowId = kCountedBoxWindow;
    box.kind = kCountedBoxKind;
    box.owner1 = int(player->key.type);
    box.owner2 = int(player->key.id);
    box.text = names;
    box.cancel = true;
    box.moreLines = {names + EtcText(9000017)};
    // The request is copied into the box as raw bytes, because the local block ends with this
    // method while the box stays open.
    box.userData.assign(block, block + kUseRequestSize);
    box.place = screens::BoxPlace::AboveCentre;
    screens::ShowBox(box);
}

// Codes with no row are shown as a number. 227 and 228 share one text, and code 10, for example,
// gives text 2001003.
std::string EIHItemEtc::UseErrorText(int code) {
    static const struct {
        int code, text;
    } kTexts[] = {{4, 1102},     {10, 2001003}, {25, 2001001},  {41, 2333},    {58, 1101},     {88, 2001012},
                  {206, 2307},   {208, 2001002}, {227, 9000016}, {228, 9000016}, {-9999, 2001011}};
    for (const auto& entry : kTexts)
        if (entry.code == code) return EtcText(entry.text);
    return "Error Code: " + std::to_string(code);
}

// The order matters: a refusal returns first with nothing counted, then an exhausted item leaves
// its slot, then money and experience are booked, and the use is counted last. The return value
// tells whether the use succeeded.
bool EIHItemEtc::OnUseAnswer(const EtcUseAnswer& answer) {
    if (!m_item) return false;
    if (answer.code != 0) {
        EtcPost(UseErrorText(answer.code), 6);
        m_item->inUse = false;
        return false;
    }
    // The use that reaches the maximum takes the item out of its slot at once; CountUse queues it.
    NuvorItemSlotManager* slots = EtcLocalSlots();
    // The count has not been raised yet, hence the + 1: with a maximum of 5 and a stored count of
    // 4, this answer is the fifth and last use. The item object must survive here, because
    // CountUse still writes to it and queues it.
    if (m_item->GetAttribute(0) == kCountdownKind && !IsUnlimited() &&
        m_item->GetOption(kOptionUseCount) + 1 == m_maxUseCount && slots) {
        m_item->inUse = false;
        slots->ClearSlotItem(m_item, __LINE__, __FILE__, "Counted item used up");
        m_item->SetInven(-1);
        m_item->SetSlot(-1);
    }
    if (answer.resultPage == 0) EtcPost(EtcText(2001010), 6);
    CPlayer* player = g_pPlayerEntity;
    CharacterStatusRecord* status = player ? player->GetStatus() : nullptr;
    const EtcItemDetails* details = EtcDetailsOf(answer.used.type);
    if (answer.reward > 0 && status && details) {
        // The script's money type selects the balance: 3 adds to money, 149 to secondMoney. With
        // another type neither balance changes and no line is posted.
        if (details->moneyType == 3) {
            status->money += answer.reward;
            std::string amount;
            FontClass::FormatNumber(amount, answer.reward);
            EtcPost(amount + " " + EtcText(2001007), 12);
        } else if (details->moneyType == 149) {
            status->secondMoney += answer.reward;
            char line[256];
            std::snprintf(line, sizeof line, "%d %s", int(answer.reward), EtcText(2001013));
            EtcPost(line, 12);
        }
    }
    // Reading the high half as signed rejects totals with the top bit set, so a negative 64-bit
    // amount isn't added as a huge gain. Zero is skipped to avoid an empty message.
    if (int32_t(answer.experience >> 32) >= 0 && answer.experience != 0 && player && status) {
        const uint64_t total = uint64_t(status->experience) + answer.experience;
        // SetExperience takes the new total as low and high halves, not the amount gained.
        player->SetExperience(uint32_t(total), uint32_t(total >> 32));
        char line[256];
        std::snprintf(line, sizeof line, "%" PRIu64 " %s", answer.experience, EtcText(2001008));
        EtcPost(line, 12);
    }
    // A result page is counted when the inventory's result panel closes.
    if (answer.resultPage == 0) CountUse();
    return true;
}

// Closes a use for boxes of either sort: one with a counted helper goes through CountUse, which
// also releases it, while another is simply released.
void EIHItemEtc::FinishUse(NuvorItem* box) {
    if (!box) return;
    if (auto* counted = dynamic_cast<EIHItemEtc*>(box->GetHelper())) counted->CountUse();
    else box->inUse = false;
}

// Releases the item for further use, then records the time and raises the count for the countdown
// kind. Reaching the maximum queues the item for purging.
void EIHItemEtc::CountUse() {
    if (!m_item) return;
    m_item->inUse = false;
    if (m_item->GetAttribute(0) != kCountdownKind) return;
    const int64_t now = g_ServerTime.Now();
    // Options hold 16 bits here, so the low 32 bits of the time are split in two: 0x12345678 is
    // stored as 0x5678 and 0x1234. Readers must join the halves in the same order.
    m_item->SetOption(kOptionUsedSecondsLow, int(now & 0xFFFF));
    m_item->SetOption(kOptionUsedSecondsHigh, int((now >> 16) & 0xFFFF));
    if (IsUnlimited()) {
        // An unlimited item keeps its count at 1 as a mark of having been used, and it is never
        // queued for purging here.
        m_item->SetOption(kOptionUseCount, 1);
        return;
    }
    const int uses = m_item->GetOption(kOptionUseCount) + 1;
    m_item->SetOption(kOptionUseCount, uses);
    if (uses < m_maxUseCount) return;
    if (NuvorItemSlotManager* slots = EtcLocalSlots()) slots->QueueForPurge(m_item);
    EtcPost(EtcText(2001009), 12);
}

// Counts one use on a required item, measured against this helper's own maximum. False means that
// nothing was found to count or that the item is unlimited, in which case the mark goes on the
// main item instead.
bool EIHItemEtc::CountOn(NuvorItem* required) {
    if (!required) return false;
    if (IsUnlimited()) {
        if (m_item) m_item->SetOption(kOptionUseCount, 1);
        return false;
    }
    const int uses = required->GetOption(kOptionUseCount) + 1;
    required->SetOption(kOptionUseCount, uses);
    if (uses == m_maxUseCount) {
        if (NuvorItemSlotManager* slots = EtcLocalSlots()) slots->QueueForPurge(required);
        EtcPost(std::string(required->GetName()) + " " + EtcText(9000014), 12);
    }
    return true;
}

// Counts the first item before it looks up the second, so a false result can still follow a
// counted first item. The needs flags come from the last StartUse.
bool EIHItemEtc::CountRequiredItems(const EtcUseAnswer& answer) {
    NuvorItemSlotManager* slots = EtcLocalSlots();
    if (answer.first.IsNull() || !m_needsFirst || !slots) return false;
    if (!CountOn(slots->FindItem(answer.first))) return false;
    if (m_needsSecond && !answer.second.IsNull() && !CountOn(slots->FindItem(answer.second))) return false;
    return true;
}
