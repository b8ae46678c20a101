#pragma once
// The mail messages (opcode group 0x26): the new-mail list, the list pages, reading, taking,
// deleting and submitting mails, the recipient check, sending and opening the mailbox.
#include "Network/Disposer.h"
#include "Network/MailRecords.h"
#include "Network/NuvorID.h"

#include <cstdint>

void RegisterMailProtocols(CDisposer& core);

// What the mail answers tell the mail windows (the answer kept whole for the window where said): the
// received mails (481), the mailbox (482), the send window (483) and the read window (484).
namespace mail {
enum Change : int {
    kListPage = 600,      // kept whole: a list page of the window's tab
    kListAnswered,        // the list's wait ends
    kSubmitAnswer,        // the value: the submit's result
    kListChanged,         // a mail was deleted: the list is asked again
    kMailRead,            // kept whole: one mail with its items
    kItemTaken,           // the board's taken item
    kItemRequestCleared,  // the read window's item request ends
    kMoneyTaken,          // the board's taken money
    kSent,                // the value: the send's result
    kRecipientChecked,    // the value: the check's result
    kSubmitCleared,       // the read window's submit request ends
};
}  // namespace mail

struct MailBoard {
    struct ItemTaken {
        uint8_t result = 0;
        int32_t mailId = 0;
        NuvorID2 item;
        uint8_t inventory = 0, slot = 0;
    } itemTaken;
    struct MoneyTaken {
        uint8_t result = 0;
        int64_t amount = 0;
    } moneyTaken;
    // The last good new-mail answer and how many came so far: the newest alarm list takes each once.
    struct Alarm {
        uint32_t serial = 0;
        KavelUIHelper::MailAlarmAnswer answer;
    } alarm;
};
MailBoard& GetMailBoard();
