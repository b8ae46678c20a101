#pragma once
// Bodies of the mail messages (group 0x26), laid out from their byte tables: the answers a server
// sends (the new-mail list, list pages, a read mail, the take answers) and the requests a client
// sends (the send block, the list, read, take, delete and addressee requests). One builder a message.
#include "support/ItemKit.h"
#include "support/LeBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// 0x2601 (130 bytes): result, count, five 25-byte sender names.
inline std::vector<uint8_t> MailAlarmBody(uint8_t result, const std::vector<std::string>& senders, int declared = -1) {
    LeBytes b(130);
    b.At(0).U8(result).I32(declared >= 0 ? declared : int32_t(senders.size()));
    for (size_t i = 0; i < senders.size() && i < 5; ++i) b.At(5 + 25 * i).Text(senders[i], 24);
    return BytesOf(b);
}

// One mail row of a list page (108 bytes).
struct MailRecordBytes {
    std::string title, sender;
    uint32_t flags = 0, key = 0, sent = 0, expiry = 0;
    int32_t itemCount = 0;
    uint32_t itemType = 0, itemId = 0;
    int64_t money = 0;
    std::string Bytes() const {
        return LeBytes(108).At(0).Text(title, 51).Text(sender, 21).U32(flags).U32(key).U32(sent).U32(expiry)
            .I32(itemCount).U32(itemType).U32(itemId).I64(money).Str();
    }
};

// 0x2602 (665 bytes): result, list kind, kept word, page count, total, six rows.
inline std::vector<uint8_t> MailListBody(uint8_t result, uint32_t kind, const std::vector<MailRecordBytes>& rows,
                                         int32_t total) {
    LeBytes b(665);
    b.At(0).U8(result).U32(kind).U32(0).I32(int32_t(rows.size())).I32(total);
    for (size_t i = 0; i < rows.size() && i < 6; ++i) b.At(17 + 108 * i).Bytes(rows[i].Bytes());
    return BytesOf(b);
}

// 0x2607 (1,550 bytes): result, mail key, item count, eight item records, money, then the body the
// read window shows: the sender's name (21 bytes) and the text (1,024 bytes).
inline std::vector<uint8_t> MailReadBody(uint8_t result, uint32_t key, const std::vector<QrItemBytes>& items,
                                         int64_t money, const std::string& sender, const std::string& text) {
    LeBytes b(1550);
    b.At(0).U8(result).U32(key).I32(int32_t(items.size()));
    for (size_t i = 0; i < 8; ++i) {
        QrItemBytes empty;
        empty.inventory = empty.slot = 255;
        empty.stack = 0;
        b.At(9 + 61 * i).Bytes(i < items.size() ? items[i].Bytes() : empty.Bytes());
    }
    b.At(497).I64(money).Text(sender, 21).Text(text, 1024);
    return BytesOf(b);
}

// 0x2608 (15 bytes): result, mail key, the item's type and id, where it landed.
inline std::vector<uint8_t> MailTakeItemBody(uint8_t result, uint32_t key, uint32_t type, uint32_t id, uint8_t inventory,
                                             uint8_t slot) {
    return BytesOf(LeBytes().U8(result).U32(key).U32(type).U32(id).U8(inventory).U8(slot));
}

// 0x2609 (9 bytes): result, the money taken.
inline std::vector<uint8_t> MailTakeMoneyBody(uint8_t result, int64_t money) {
    return BytesOf(LeBytes().U8(result).I64(money));
}

// ---- requests ----

// 0x260A (681 bytes): the send block.
struct SendMailBlockBytes {
    struct Entry {
        uint32_t type = 0, id = 0;
        uint8_t inventory = 1, slot = 0;
    };
    uint32_t own = 0;
    std::string recipient, body, title;
    uint64_t money = 0;
    std::vector<Entry> entries;
    int declared = -1;  // the count field when not entries.size()
    std::vector<uint8_t> Bytes() const {
        LeBytes b(681);
        b.At(0).U32(own).Text(recipient, 21).Text(body, 513).Text(title, 51).U64(money);
        b.U32(uint32_t(declared >= 0 ? declared : int(entries.size())));
        for (size_t i = 0; i < entries.size() && i < 8; ++i)
            b.At(601 + 10 * i).U32(entries[i].type).U32(entries[i].id).U8(entries[i].inventory).U8(entries[i].slot);
        return BytesOf(b);
    }
};

// 0x2603, 0x2604, 0x2605, 0x2607 (8 bytes): mail key, own id.
inline std::vector<uint8_t> MailKeyRequest(uint32_t key, uint32_t own) { return BytesOf(LeBytes().U32(key).U32(own)); }

// 0x2602 (16 bytes): own id, page, list kind, the NPC the mail service was opened at.
inline std::vector<uint8_t> MailListRequest(uint32_t own, int32_t page, uint32_t kind, uint32_t npc) {
    return BytesOf(LeBytes().U32(own).I32(page).U32(kind).U32(npc));
}

// 0x2608 (16 bytes): own id, mail key, the item's type and id.
inline std::vector<uint8_t> MailTakeItemRequest(uint32_t own, uint32_t key, uint32_t type, uint32_t id) {
    return BytesOf(LeBytes().U32(own).U32(key).U32(type).U32(id));
}

// 0x2609 (16 bytes): own id, mail key, the money.
inline std::vector<uint8_t> MailTakeMoneyRequest(uint32_t own, uint32_t key, int64_t money) {
    return BytesOf(LeBytes().U32(own).U32(key).I64(money));
}

// 0x260B (21 bytes): the addressee's name.
inline std::vector<uint8_t> MailAddresseeRequest(const std::string& name) { return BytesOf(LeBytes().Text(name, 21)); }

}  // namespace kit
