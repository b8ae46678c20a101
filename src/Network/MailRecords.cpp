#include "Network/MailRecords.h"

#include "EntityObject/PlayerEntity.h"
#include "tables/TextMgr.h"
#include "utility/ScreenPort.h"
#include "Network/Disposer.h"

#include <algorithm>
#include <cstring>

namespace KavelUIHelper {

namespace {

uint32_t MailLe32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

int64_t MailLe64(const uint8_t* at) { return int64_t(uint64_t(MailLe32(at)) | uint64_t(MailLe32(at + 4)) << 32); }

void MailPut32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

void MailPut64(uint8_t* at, int64_t value) {
    MailPut32(at, uint32_t(uint64_t(value)));
    MailPut32(at + 4, uint32_t(uint64_t(value) >> 32));
}

// A zero-terminated text within its field.
std::string MailField(const uint8_t* at, size_t width) {
    const char* text = reinterpret_cast<const char*>(at);
    return std::string(text, strnlen(text, width - 1));
}

// At most `chars` bytes of the text; the field stays zero-terminated.
void MailCopyText(uint8_t* at, size_t width, const std::string& text, size_t chars) {
    std::memcpy(at, text.data(), std::min({text.size(), chars, width - 1}));
}

EntityKey g_postNpcKey;

bool SendMailRequest(uint32_t opcode, const void* block) {
    CDisposer* core = CDisposer::GetInstance();
    return core && core->SendProtocol(opcode, block, NuvorID2()) == 0;
}

// Two 32-bit ids as the 8-byte block of the single-mail requests.
bool SendMailIdRequest(uint32_t opcode, int32_t first, uint32_t second) {
    uint8_t block[8];
    MailPut32(block, uint32_t(first));
    MailPut32(block + 4, second);
    return SendMailRequest(opcode, block);
}

}  // namespace

MailRecord MailRecord::Read(const uint8_t* at) {
    MailRecord r;
    r.title = MailField(at, 51);
    r.sender = MailField(at + 51, 21);
    r.kind = int32_t(MailLe32(at + 72));
    r.mailId = int32_t(MailLe32(at + 76));
    r.sentTime = int32_t(MailLe32(at + 80));
    r.expiryTime = int32_t(MailLe32(at + 84));
    r.itemCount = int32_t(MailLe32(at + 88));
    r.item = NuvorID2(MailLe32(at + 92), MailLe32(at + 96));
    r.money = MailLe64(at + 100);
    return r;
}

void MailListPage::Assign(const uint8_t* bytes, int size) {
    Clear();
    if (bytes && size > 0) std::memcpy(m_bytes.data(), bytes, size_t(std::min(size, kSize)));
}

int32_t MailListPage::ListType() const { return int32_t(MailLe32(&m_bytes[1])); }

int MailListPage::Count() const { return std::clamp(int32_t(MailLe32(&m_bytes[9])), 0, kMaxRecords); }

int32_t MailListPage::Total() const { return int32_t(MailLe32(&m_bytes[13])); }

MailRecord MailListPage::Record(int index) const {
    if (index < 0 || index >= kMaxRecords) return MailRecord();
    return MailRecord::Read(&m_bytes[size_t(17 + index * MailRecord::kSize)]);
}

void MailContent::Clear() {
    result = 0;
    mailId = 0;
    itemCount = 0;
    for (QR_ITEM& item : items) {
        item = QR_ITEM();
        item.inventory = 255;
        item.slot = 255;
    }
    money = 0;
    sender.clear();
    body.clear();
}

bool MailContent::Read(const uint8_t* bytes, int size) {
    Clear();
    if (!bytes || size < kSize) return false;
    result = bytes[0];
    mailId = int32_t(MailLe32(bytes + 1));
    itemCount = std::clamp(int32_t(MailLe32(bytes + 5)), 0, kMaxItems);
    for (int i = 0; i < kMaxItems; ++i) QR_ITEM::Read(bytes + 9 + i * QR_ITEM::kSize, QR_ITEM::kSize, items[size_t(i)]);
    money = MailLe64(bytes + 497);
    sender = MailField(bytes + 505, 21);
    body = MailField(bytes + 526, 1024);
    return true;
}

std::array<uint8_t, OutgoingMail::kSize> OutgoingMail::Bytes() const {
    std::array<uint8_t, kSize> out{};
    MailPut32(&out[0], playerId);
    MailCopyText(&out[4], 21, recipient, 20);
    MailCopyText(&out[25], 513, body, 200);
    MailCopyText(&out[538], 51, title, 20);
    MailPut64(&out[589], money);
    const size_t count = std::min(entries.size(), size_t(kMaxAttachments));
    MailPut32(&out[597], uint32_t(count));
    for (size_t i = 0; i < count; ++i) {
        uint8_t* at = &out[601 + i * 10];
        MailPut32(at, entries[i].item.type);
        MailPut32(at + 4, entries[i].item.id);
        at[8] = entries[i].inventory;
        at[9] = entries[i].slot;
    }
    return out;
}

bool MailAlarmAnswer::Read(const uint8_t* bytes, int size) {
    senders.clear();
    count = 0;
    if (!bytes || size < kSize) return false;
    result = bytes[0];
    count = int32_t(MailLe32(bytes + 1));
    for (int i = 0; i < std::min(count, int32_t(kMaxNames)); ++i) senders.push_back(MailField(bytes + 5 + i * 25, 25));
    return true;
}

int MailErrorText(int code) {
    switch (code) {
        case 1: return 2318;
        case 2: return 2030;
        case 3: return 7000048;
        case 4: return 7000049;
        case 7: return 6517;
        case 8: return 2309;
        case 9: case 15: return 3702;
        case 10: return 4330;
        case 11: return 1600024;
        case 12: return 7000050;
        case 13: return 2500;
        case 16: return 2310;
        case 20: return 7000081;
        case 21: return 7000047;
        case 23: return 150013;
        case 25: return 3701;
        case 32: return 7000075;
        case 33: return 7000076;
        case 34: return 7000077;
        case 35: return 7000078;
        case 36: return 7000080;
        case 37: return 7000079;
        case 38: return 7000086;
        default: return 0;
    }
}

void ShowMailError(int code) {
    const int text = MailErrorText(code);
    screens::PostLine(text ? texts::Text(text) : "", 6);
}

void ShowRecipientError(int code) {
    if (code == 0) return;
    PrintMailText(code == 39 ? 7000087 : 53);
}

void PrintMailText(int textId) { screens::PostLine(texts::Text(textId), 6); }

bool SendMailList(uint32_t playerId, int32_t page, int32_t listType, uint32_t npcId) {
    uint8_t block[16];
    MailPut32(block, playerId);
    MailPut32(block + 4, uint32_t(page));
    MailPut32(block + 8, uint32_t(listType));
    MailPut32(block + 12, npcId);
    return SendMailRequest(kMailListOpcode, block);
}

bool SendMailSetFlag(int32_t mailId, uint32_t playerId) { return SendMailIdRequest(kMailSetFlagOpcode, mailId, playerId); }
bool SendMailDelete(int32_t mailId, uint32_t playerId) { return SendMailIdRequest(kMailDeleteOpcode, mailId, playerId); }
bool SendMailReturn(int32_t mailId, uint32_t playerId) { return SendMailIdRequest(kMailReturnOpcode, mailId, playerId); }
bool SendMailRead(int32_t mailId, uint32_t playerId) { return SendMailIdRequest(kMailReadOpcode, mailId, playerId); }

bool SendMailTakeItem(uint32_t playerId, int32_t mailId, uint32_t itemType, uint32_t itemId) {
    uint8_t block[16];
    MailPut32(block, playerId);
    MailPut32(block + 4, uint32_t(mailId));
    MailPut32(block + 8, itemType);
    MailPut32(block + 12, itemId);
    return SendMailRequest(kMailTakeItemOpcode, block);
}

bool SendMailTakeMoney(uint32_t playerId, int32_t mailId, int64_t money) {
    uint8_t block[16];
    MailPut32(block, playerId);
    MailPut32(block + 4, uint32_t(mailId));
    MailPut64(block + 8, money);
    return SendMailRequest(kMailTakeMoneyOpcode, block);
}

bool SendMailOut(const OutgoingMail& mail) {
    const auto bytes = mail.Bytes();
    return SendMailRequest(kMailSendOpcode, bytes.data());
}

bool SendMailRecipientCheck(const std::string& name) {
    uint8_t block[21] = {};
    std::copy_n(name.begin(), std::min<size_t>(name.size(), 20), block);
    return SendMailRequest(kMailCheckRecipientOpcode, block);
}

bool LocalPlayerId(uint32_t& id) {
    if (!g_pPlayerEntity) return false;
    id = g_pPlayerEntity->GetCharacterId();
    return true;
}

int64_t MailPlayerMoney() {
    CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    return status ? status->money : 0;
}

void SetMailPlayerMoney(int64_t money) {
    if (CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr) status->money = money;
}

void RequestMailAlarm() {
    uint32_t id = 0;
    if (!LocalPlayerId(id)) return;
    uint8_t block[4];
    MailPut32(block, id);
    SendMailRequest(kMailAlarmOpcode, block);
}

void SendMailClosed() {
    const uint8_t block[1] = {0};
    SendMailRequest(kMailCloseOpcode, block);
}

const EntityKey& GetPostNpcKey() { return g_postNpcKey; }
void SetPostNpcKey(const EntityKey& key) { g_postNpcKey = key; }

void IntervalTimer::Update(float seconds) {
    if (!running) return;
    elapsed += seconds;
    const bool out = divisor > 0.0f ? elapsed / divisor > limit : elapsed >= limit;
    if (!out) return;
    running = false;
    elapsed = 0.0f;
}

}  // namespace KavelUIHelper
