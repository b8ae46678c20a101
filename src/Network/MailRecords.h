#pragma once
// The mail system's records on the wire (list pages, mail contents, the outgoing mail, the new-mail
// list), its result texts, the post NPC it was opened at and the small timer its windows share.
// Every record is read field by field at its fixed offsets; counts from the server are clamped to
// what the record holds.
#include "Network/NuvorID.h"
#include "item/QrItem.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace KavelUIHelper {

enum MailOpcode : uint32_t {
    kMailAlarmOpcode = 0x2601,
    kMailListOpcode = 0x2602,
    kMailSetFlagOpcode = 0x2603,
    kMailDeleteOpcode = 0x2604,
    kMailReturnOpcode = 0x2605,
    kMailReadOpcode = 0x2607,
    kMailTakeItemOpcode = 0x2608,
    kMailTakeMoneyOpcode = 0x2609,
    kMailSendOpcode = 0x260A,
    kMailCheckRecipientOpcode = 0x260B,
    kMailOpenBoxOpcode = 0x260C,
    kMailItemActionOpcode = 0x260D,
    kMailCloseOpcode = 0x260E,
};

// List types: bit 0x1000 picks a window's second sub-tab.
enum MailListType : int32_t {
    kMailReceived = 11, kMailReceivedSecond = 0x100B, kMailBox = 4, kMailBoxSecond = 0x1004,
};
constexpr int32_t kMailSecondTabBit = 0x1000;

// One row of a mail list (108 bytes).
struct MailRecord {
    static constexpr int kSize = 108;
    std::string title;   // 51-byte field
    std::string sender;  // 21-byte field
    int32_t kind = 0;
    int32_t mailId = 0;
    int32_t sentTime = 0;
    int32_t expiryTime = 0;
    int32_t itemCount = 0;
    NuvorID2 item;
    int64_t money = 0;

    static MailRecord Read(const uint8_t* at);
    bool HasAttachment() const { return itemCount > 0 || money != 0; }
};

// The whole answer to one list request (665 bytes), kept as its bytes.
class MailListPage {
public:
    static constexpr int kSize = 665;
    static constexpr int kMaxRecords = 6;

    MailListPage() { Clear(); }
    void Clear() { m_bytes.fill(0); }
    // Fewer bytes than the page leave the rest zero.
    void Assign(const uint8_t* bytes, int size);
    const uint8_t* Bytes() const { return m_bytes.data(); }

    uint8_t Result() const { return m_bytes[0]; }
    int32_t ListType() const;
    // The page's count of records, clamped to 0..6.
    int Count() const;
    int32_t Total() const;
    MailRecord Record(int index) const;

private:
    std::array<uint8_t, kSize> m_bytes;
};

// The answer to a read request (1550 bytes).
struct MailContent {
    static constexpr int kSize = 1550;
    static constexpr int kMaxItems = 8;
    uint8_t result = 0;
    int32_t mailId = 0;
    int32_t itemCount = 0;  // clamped to 0..8
    std::array<QR_ITEM, kMaxItems> items;
    int64_t money = 0;
    std::string sender;  // 21-byte field
    std::string body;    // 1024-byte field

    MailContent() { Clear(); }
    // The item records start empty: zero, with inventory and slot 255.
    void Clear();
    // False (content cleared) when fewer than kSize bytes are given.
    bool Read(const uint8_t* bytes, int size);
};

// One attached item of the outgoing mail.
struct MailAttachmentEntry {
    NuvorID2 item;
    uint8_t inventory = 0;
    uint8_t slot = 0;
};

// The block of the send request (681 bytes).
struct OutgoingMail {
    static constexpr int kSize = 681;
    static constexpr int kMaxAttachments = 8;
    uint32_t playerId = 0;
    std::string recipient;  // at most 20 characters go out
    std::string body;       // at most 200
    std::string title;      // at most 20
    int64_t money = 0;
    std::vector<MailAttachmentEntry> entries;  // at most 8

    std::array<uint8_t, kSize> Bytes() const;
};

// The new-mail list (130 bytes): the senders of waiting mails.
struct MailAlarmAnswer {
    static constexpr int kSize = 130;
    static constexpr int kMaxNames = 5;
    uint8_t result = 0;
    int32_t count = 0;  // as sent
    std::vector<std::string> senders;  // at most five

    bool Read(const uint8_t* bytes, int size);
};

// The text of a mail result code (0 when the code shows an empty line).
int MailErrorText(int code);
// Prints a mail result as a type 6 line.
void ShowMailError(int code);
// The recipient check's own mapping: 39 is text 7000087, any other non-zero code text 53.
void ShowRecipientError(int code);
// A type 6 line of a game text.
void PrintMailText(int textId);

// The mail windows' requests; each false when it could not go out.
// 0x2602, 16 bytes: the player's id, the page, the list kind, the post NPC's id.
bool SendMailList(uint32_t playerId, int32_t page, int32_t listType, uint32_t npcId);
// 8 bytes, the mail's id and the player's: 0x2603 the read flag set, 0x2604 deleted, 0x2605 sent back,
// 0x2607 opened.
bool SendMailSetFlag(int32_t mailId, uint32_t playerId);
bool SendMailDelete(int32_t mailId, uint32_t playerId);
bool SendMailReturn(int32_t mailId, uint32_t playerId);
bool SendMailRead(int32_t mailId, uint32_t playerId);
// 0x2608, 16 bytes: the player's id, the mail's, the attached item's type and id.
bool SendMailTakeItem(uint32_t playerId, int32_t mailId, uint32_t itemType, uint32_t itemId);
// 0x2609, 16 bytes: the player's id, the mail's, the money (64 bits).
bool SendMailTakeMoney(uint32_t playerId, int32_t mailId, int64_t money);
// 0x260A, the outgoing mail's 681 bytes.
bool SendMailOut(const OutgoingMail& mail);
// 0x260B, 21 bytes: the recipient's name, cut to 20.
bool SendMailRecipientCheck(const std::string& name);
// The local player's character id; false without a local player.
bool LocalPlayerId(uint32_t& id);
// The local player's money (0 without a player or status); the setter does nothing without them.
int64_t MailPlayerMoney();
void SetMailPlayerMoney(int64_t money);
// The new-mail list request (0x2601) for the local player.
void RequestMailAlarm();
// 0x260E: the mail windows were closed.
void SendMailClosed();

// The NPC whose mail service opened the mail system (the id goes with every list request).
const EntityKey& GetPostNpcKey();
void SetPostNpcKey(const EntityKey& key);

// A timer that runs out once elapsed passes its limit (elapsed / divisor with a divisor above 0).
struct IntervalTimer {
    float limit = 0.0f;
    float elapsed = 0.0f;
    float divisor = 0.0f;
    bool running = false;

    void Clear() { *this = IntervalTimer(); }
    void Init(float divisor_, float elapsed_, float limit_) {
        divisor = divisor_;
        elapsed = elapsed_;
        limit = limit_;
    }
    void Update(float seconds);
};

}  // namespace KavelUIHelper
