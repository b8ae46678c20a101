#include "Network/MailMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "Network/MailRecords.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "item/NuvorItemSlotManager.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <utility>

namespace {

namespace mailui = KavelUIHelper;

bool MailBodyShort(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "mail answer");
}

// 130 bytes: the senders of waiting mails.
int Unflat_MailAlarm(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MailBodyShort(body, mailui::kMailAlarmOpcode, mailui::MailAlarmAnswer::kSize)) return 0;
    mailui::MailAlarmAnswer answer;
    answer.Read(body.Bytes(0), body.Size());
    if (answer.result != 0) {
        mailui::ShowMailError(answer.result);
        return 0;
    }
    MailBoard::Alarm& kept = GetMailBoard().alarm;
    kept.answer = std::move(answer);
    ++kept.serial;
    return 0;
}

// 665 bytes: one page of a mail list.
int Unflat_MailList(CProtocolData* packet) {
    const MessageBody body(packet);
    if (!MailBodyShort(body, mailui::kMailListOpcode, mailui::MailListPage::kSize)) {
        mailui::MailListPage page;
        page.Assign(body.Bytes(0), body.Size());
        if (page.Result() == 22) {
            mailui::PrintMailText((page.ListType() & mailui::kMailSecondTabBit) ? 7000042 : 7000043);
        } else if (page.Result() != 0) {
            mailui::ShowMailError(page.Result());
        } else if (screens::WindowExists(screens::kReceiveMailWindow) && screens::WindowExists(screens::kMailBoxWindow)) {
            switch (page.ListType()) {
                case mailui::kMailReceived: case mailui::kMailReceivedSecond:
                    screens::Deliver(screens::kReceiveMailWindow, mail::kListPage, body.Bytes(0), size_t(body.Size()));
                    break;
                case mailui::kMailBox: case mailui::kMailBoxSecond:
                    screens::Deliver(screens::kMailBoxWindow, mail::kListPage, body.Bytes(0), size_t(body.Size()));
                    break;
                default: break;
            }
        }
    }
    screens::TellWindow(screens::kReceiveMailWindow, mail::kListAnswered);
    return 0;
}

// 1 byte: the submit of one checked mail.
int Unflat_MailSetFlag(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MailBodyShort(body, mailui::kMailSetFlagOpcode, 1)) return 0;
    screens::Deliver(screens::kReceiveMailWindow, mail::kSubmitAnswer, body.U8(0));
    return 0;
}

int Unflat_MailDelete(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MailBodyShort(body, mailui::kMailDeleteOpcode, 1)) return 0;
    if (body.U8(0) != 0) {
        mailui::PrintMailText(7000041);
        return 0;
    }
    if (screens::IsWindowOpen(screens::kReceiveMailWindow)) screens::TellWindow(screens::kReceiveMailWindow, mail::kListChanged);
    if (screens::IsWindowOpen(screens::kMailBoxWindow)) screens::TellWindow(screens::kMailBoxWindow, mail::kListChanged);
    mailui::PrintMailText(7000040);
    return 0;
}

int Unflat_MailReturn(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MailBodyShort(body, mailui::kMailReturnOpcode, 1)) return 0;
    screens::Deliver(screens::kReadMailWindow, mail::kSubmitAnswer, body.U8(0));
    return 0;
}

// 1550 bytes: one mail with its items.
int Unflat_MailRead(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MailBodyShort(body, mailui::kMailReadOpcode, mailui::MailContent::kSize)) return 0;
    mailui::MailContent content;
    content.Read(body.Bytes(0), body.Size());
    if (content.result != 0) {
        mailui::ShowMailError(content.result);
        return 0;
    }
    if (!screens::Deliver(screens::kReceiveMailWindow, mail::kMailRead, body.Bytes(0), size_t(body.Size())))
        screens::Deliver(screens::kReadMailWindow, mail::kMailRead, body.Bytes(0), size_t(body.Size()));
    return 0;
}

// 15 bytes: result, mail id, the item's identity and where it landed.
int Unflat_MailTakeItem(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MailBodyShort(body, mailui::kMailTakeItemOpcode, 15)) return 0;
    GetMailBoard().itemTaken = {body.U8(0), body.I32(1), NuvorID2(body.U32(5), body.U32(9)), body.U8(13), body.U8(14)};
    if (!screens::TellWindow(screens::kReceiveMailWindow, mail::kItemTaken))
        screens::TellWindow(screens::kReadMailWindow, mail::kItemRequestCleared);
    return 0;
}

// 9 bytes: result, the money taken.
int Unflat_MailTakeMoney(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MailBodyShort(body, mailui::kMailTakeMoneyOpcode, 9)) return 0;
    const uint8_t result = body.U8(0);
    GetMailBoard().moneyTaken = {result, int64_t(body.U64(1))};
    if (!screens::TellWindow(screens::kReceiveMailWindow, mail::kMoneyTaken) && result != 0)
        mailui::ShowMailError(result);
    return result != 0 ? 1 : 0;
}

int Unflat_MailSend(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MailBodyShort(body, mailui::kMailSendOpcode, 1)) return 0;
    if (!screens::Deliver(screens::kSendMailWindow, mail::kSent, body.U8(0)) && body.U8(0) != 0)
        mailui::ShowMailError(body.U8(0));
    return 0;
}

int Unflat_MailCheckRecipient(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MailBodyShort(body, mailui::kMailCheckRecipientOpcode, 1)) return 0;
    if (!screens::Deliver(screens::kSendMailWindow, mail::kRecipientChecked, body.U8(0))) {
        mailui::ShowRecipientError(body.U8(0));
        screens::TellWindow(screens::kReadMailWindow, mail::kSubmitCleared);
    }
    return 0;
}

int Unflat_MailOpenBox(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MailBodyShort(body, mailui::kMailOpenBoxOpcode, 1)) return 0;
    if (body.U8(0) != 0) {
        mailui::ShowMailError(body.U8(0));
        return 0;
    }
    screens::OpenWindow(screens::kReceiveMailWindow);
    return 0;
}

int Unflat_MailItemAction(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MailBodyShort(body, mailui::kMailItemActionOpcode, 1)) return 0;
    if (body.U8(0) != 0) {
        mailui::ShowMailError(body.U8(0));
        return 0;
    }
    if (NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr)
        slots->MailItemUsed();
    return 0;
}

}  // namespace

MailBoard& GetMailBoard() {
    static MailBoard board;
    return board;
}

void RegisterMailProtocols(CDisposer& core) {
    constexpr uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, mailui::kMailAlarmOpcode, Flat_Bytes4, Unflat_MailAlarm, link0);
    RegisterProtocolKind(core, mailui::kMailListOpcode, Flat_Bytes16, Unflat_MailList, link0);
    RegisterProtocolKind(core, mailui::kMailSetFlagOpcode, Flat_Bytes8, Unflat_MailSetFlag, link0);
    RegisterProtocolKind(core, mailui::kMailDeleteOpcode, Flat_Bytes8, Unflat_MailDelete, link0);
    RegisterProtocolKind(core, mailui::kMailReturnOpcode, Flat_Bytes8, Unflat_MailReturn, link0);
    RegisterProtocolKind(core, mailui::kMailReadOpcode, Flat_Bytes8, Unflat_MailRead, link0);
    RegisterProtocolKind(core, mailui::kMailTakeItemOpcode, Flat_Bytes16, Unflat_MailTakeItem, link0);
    RegisterProtocolKind(core, mailui::kMailTakeMoneyOpcode, Flat_Bytes16, Unflat_MailTakeMoney, link0);
    RegisterProtocolKind(core, mailui::kMailSendOpcode, Flat_Bytes681, Unflat_MailSend, link0);
    RegisterProtocolKind(core, mailui::kMailCheckRecipientOpcode, Flat_Bytes21, Unflat_MailCheckRecipient, link0);
    RegisterProtocolKind(core, mailui::kMailOpenBoxOpcode, Flat_Bytes8, Unflat_MailOpenBox, link0);
    RegisterProtocolKind(core, mailui::kMailItemActionOpcode, Flat_Bytes14, Unflat_MailItemAction, link0);
    RegisterProtocolKind(core, mailui::kMailCloseOpcode, Flat_Bytes1, Flat_Empty, link0);
}
