#pragma once
// The mail messages (opcode group 0x26): the new-mail list, the list pages, reading, taking,
// deleting and submitting mails, the recipient check, sending and opening the mailbox.
#include "Network/Disposer.h"

void RegisterMailProtocols(CDisposer& core);
