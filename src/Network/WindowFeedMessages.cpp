/*
 * Turns incoming answers and notices into window updates, a question box, chat lines and small
 * changes to the local player's PvP lists. Each handler wraps the packet in a MessageBody, checks
 * its length before it reads a field, and returns 0 whether the message was used or dropped.
 * Larger feeds go to their window as raw bytes, while the player connection passes through the
 * shared FeedBoard, which is written before the window is told. The Send functions build the
 * matching requests, and RegisterWindowFeedProtocols ties the opcodes to the handlers.
 */
#include "Network/WindowFeedMessages.h"

#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/EntityClasses.h"
#include "Text/BitmapFont.h"
#include "tables/TextMgr.h"
#include "EntityObject/PlayerEntity.h"
#include "item/NuvorItemSlotManager.h"
#include "Network/EntityAppearMessages.h"
#include "Network/EntityStateMessages.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "app/state/ClientApplication.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using worldmsg::Post;
using worldmsg::Text;

// The length each handler demands before it reads. A handler that starts reading a later field
// needs its size raised with it: the question's 41 is the name's offset 20 plus its 21 bytes.
constexpr int32_t kMsg1216Size = 5, kTradeSearchSize = kOldTradeSearchAnswerSize, kMsg1218Size = 280, kQuestionSize = 41;
constexpr int32_t kListValueSize = 7, kMsg1311Size = 20, kMsg1312Size = 39, kMsg1313Size = 8, kMsg1314Size = 20;
constexpr int kCardGameWindow = 331;

// True means the body is too short and the caller must stop before it reads any field.
bool WindowFeedShort(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "Window Feed Error");
}



// A game text with a name as {0} and a number as {1}; the name alone without the text.
std::string NameAndNumber(int textNumber, const std::string& name, int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    char out[512];
    if (!texts || !texts->FormatText(textNumber, out, sizeof out, "%s,%d", name.c_str(), number)) return name;
    return out;
}

// The three assassin feeds go to window 375's own steps, whole and checked for length.
int KillPointFeed(CProtocolData* packet, uint32_t opcode, int32_t size, feed::Change step) {
    MessageBody body(packet);
    if (WindowFeedShort(body, opcode, size)) return 0;
    screens::Deliver(screens::kAssassinKillPointWindow, step, body.Bytes(0), size_t(size));
    return 0;
}

}  // namespace

// A code without a row falls back to text 1654 without a voice, so code 99 still posts a line.
// Code 12 finds text 402 and its voice file.
void ShowRecallResult(int code) {
    struct Row {
        int code, text;
        const char* voice;
    };
    static const Row rows[] = {{2, 1650, "SystemVoice\\sys_voice08.wav"},
                               {3, 1651, nullptr},
                               {4, 1652, nullptr},
                               {5, 1652, nullptr},
                               {75, 1652, nullptr},
                               {6, 1653, nullptr},
                               {7, 0, nullptr},
                               {8, 0, nullptr},
                               {9, 0, nullptr},
                               {10, 0, nullptr},
                               {11, 0, nullptr},
                               {14, 0, nullptr},
                               {12, 402, "SystemVoice\\sys_voice23.wav"},
                               {13, 403, "SystemVoice\\sys_voice09.wav"},
                               {21, 1905304, nullptr},
                               {25, 7768, nullptr},
                               {30, 700519, nullptr}};
    // The fallback is set first and a matching row replaces it. The loop runs on to the end, so
    // the last row would win if a code were listed twice.
    Row found{code, 1654, nullptr};
    for (const Row& row : rows)
        if (row.code == code) found = row;
    // Text 0 marks a silent code. The return also skips the voice, so a row that has a voice needs
    // a text number too.
    if (found.text == 0) return;
    const char* text = Text(found.text);
    if (text && *text) Post(text, 12);
    if (found.voice)
        if (ClientApplication* app = ClientApplication::Get()) app->PlaySystemVoice(found.voice);
}

// Built on the first call and kept until the program ends. It holds a single connection, so a new
// notice overwrites the one before.
FeedBoard& GetFeedBoard() {
    static FeedBoard board;
    return board;
}

int SendRecallAccept(int32_t requester) { return worldmsg::Request().U32(uint32_t(requester)).Send(kRecallAcceptOpcode); }

int Unflat_Msg1216(CProtocolData* packet) {
    MessageBody body(packet);
    if (WindowFeedShort(body, kMsg1216Opcode, kMsg1216Size)) return 0;
    // State 0 means online and 1 offline; a higher value is dropped and leaves the board as it
    // was.
    const int state = body.U8(4);
    if (state > 1) return 0;
    // The board is filled before the window is told, because the notice carries no data of its
    // own.
    GetFeedBoard().connection = {body.U32(0), state == 0};
    screens::TellWindow(screens::kHonorWindow, feed::kPlayerConnection);
    return 0;
}

int Unflat_TradeSearch(CProtocolData* packet) {
    MessageBody body(packet);
    if (WindowFeedShort(body, kTradeSearchOpcode, kTradeSearchSize)) return 0;
    // A nonzero value here drops the answer, and the trade search window hears nothing of it.
    if (body.I32(22) != 0) return 0;
    screens::Deliver(screens::kTradeSearchWindow, feed::kTradeSearchResult, body.Bytes(0), size_t(kTradeSearchSize));
    return 0;
}

int Unflat_Msg1218(CProtocolData* packet) {
    MessageBody body(packet);
    if (WindowFeedShort(body, kMsg1218Opcode, kMsg1218Size)) return 0;
    screens::Deliver(screens::kAutoBattleGuideWindow, feed::kServerBlock, body.Bytes(0), size_t(kMsg1218Size));
    return 0;
}

int Unflat_RecallQuestion(CProtocolData* packet) {
    MessageBody body(packet);
    if (WindowFeedShort(body, kRecallQuestionOpcode, kQuestionSize)) return 0;
    // A running card game keeps the question away.
    if (worldmsg::ContentOn(153) && screens::IsWindowOpen(kCardGameWindow)) return 0;
    // The requester's value is kept as both owners of the box, so it is still at hand after the
    // packet is gone, when the player accepts.
    const int32_t requester = body.I32(4);
    screens::Box box;
    box.kind = kRecallQuestionBoxKind;
    box.owner1 = box.owner2 = requester;
    // The name fills bytes 20 to 40, which is why the body must have 41.
    box.text = body.Text(20, 21) + Text(8601);
    box.cancel = true;
    screens::ShowBox(box);
    return 0;
}

int Unflat_RecallListValue(CProtocolData* packet) {
    MessageBody body(packet);
    if (WindowFeedShort(body, kRecallListValueOpcode, kListValueSize)) return 0;
    // Only result 0 changes anything; a refusal ends here without a chat line.
    if (body.U8(0) != 0 || !g_pPlayerEntity) return 0;
    CClientPvPSystem* pvp = g_pPlayerEntity->GetPvP();
    if (!pvp) return 0;
    // The bought charges land in the been-killed entry, which the honor page draws next frame.
    PvPKillEntry* charged = pvp->FindBeenKilledEntry(body.U32(1));
    // The stored count stops at 10, so an answer of 12 is kept as 10. The explicit uint8_t lets
    // std::min take the byte and the literal as one type.
    if (charged) charged->bytes[52] = std::min<uint8_t>(body.U8(6), 10);
    const KillEntry* entry = pvp->FindEntry(body.U32(1));
    // The kill list's name is preferred and the been-killed entry's is the second choice. With the
    // id in neither list no line is posted.
    if (entry) {
        // strnlen bounds the copy, so a name that fills its whole field without a terminator is
        // not read past its end.
        const std::string name(entry->Name(), strnlen(entry->Name(), KillEntry::kNameLength));
        Post(NameAndNumber(2006066, name, body.U8(6)), 6);
    } else if (charged) {
        Post(NameAndNumber(2006066, charged->Name(), body.U8(6)), 6);
    }
    return 0;
}

namespace {

// A recall mark set on the kill list's entry of the id: its two small values.
bool MarkRecallEntry(uint32_t id) {
    // False when there is no local player, no PvP system or no entry with this id. The callers
    // ignore the result and still post their success line.
    CClientPvPSystem* pvp = g_pPlayerEntity ? g_pPlayerEntity->GetPvP() : nullptr;
    KillEntry* entry = pvp ? pvp->FindEntry(id) : nullptr;
    if (!entry) return false;
    entry->SetSmall(1, 1);
    return true;
}

}  // namespace

int Unflat_RecallMark(CProtocolData* packet) {
    MessageBody body(packet);
    // Sent ahead of the length check and the result, so the window's wait ends even when the body
    // is short or the recall was refused.
    screens::TellWindow(screens::kPvPRecallRechargeWindow, feed::kRecallAnswered);
    if (WindowFeedShort(body, kRecallMarkOpcode, 5)) return 0;
    if (body.U8(0) != 0) {
        ShowRecallResult(body.U8(0));
        return 0;
    }
    MarkRecallEntry(body.U32(1));
    Post(Text(401), 12);
    // The refresh follows the marking, so the list is drawn again with the entry already changed.
    screens::TellWindow(screens::kPvPRecallRechargeWindow, feed::kRecallRefresh);
    return 0;
}

// The body holds the result, two 32-bit values at 1 and 5, and two bytes at 9 and 10; the second
// value is the id of the entry to mark.
int Unflat_RecallItem(CProtocolData* packet) {
    MessageBody body(packet);
    if (WindowFeedShort(body, kRecallItemOpcode, 15)) return 0;
    const int result = body.U8(0);
    if (result == 0) {
        MarkRecallEntry(body.U32(5));
        Post(Text(401), 12);
    } else {
        ShowRecallResult(result);
    }
    // Closed on success and refusal alike, since the pick has been answered either way.
    screens::CloseWindow(screens::kPvPRecallRechargeWindow);
    if (NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr)
        slots->PkRecallRechargeResult(result, body.U32(1), body.U32(5), body.U8(9), body.U8(10));
    return 0;
}

constexpr int kPetEffectGroup = 51;

// The body is two 8-byte keys, the pet's owner and the target, then the damage at 16, which makes
// 20 bytes.
int Unflat_PetDamageNotice(CProtocolData* packet) {
    MessageBody body(packet);
    if (WindowFeedShort(body, kPetDamageNoticeOpcode, 20)) return 0;
    const EntityKey owner = worldmsg::KeyAt(body, 0), target = worldmsg::KeyAt(body, 8);
    const int32_t damage = body.I32(16);
    if (damage <= 0) return 0;
    // The damage number is shown before the local player is looked at, so strikes between others
    // show it too. The chat line and the effect below are for the local player's own fights.
    if (BitmapFont* font = BitmapFont::GetInstance()) font->AddStrikeInfo(target, std::to_string(damage), 7, 0.0f, 0);
    CPlayer* local = g_pPlayerEntity;
    if (!local) return 0;
    // The local player's pet struck, or the local player was struck by another player's pet.
    CPlayer* petOwner = local->key == owner ? local : local->key == target ? worldmsg::FindPlayer(owner.id) : nullptr;
    ItemPetEntity* pet = petOwner ? petOwner->itemPet : nullptr;
    if (!pet) return 0;
    Post(NameAndNumber(local->key == owner ? 1601 : 1602, pet->GetName(), damage), 9);
    // The pet's strike effect: its entry in the pet group is the pet template's sub-type.
    pet->StartCatalogEffect(kPetEffectGroup, int(pet->key.SubType()));
    return 0;
}

int Unflat_Msg1311(CProtocolData* packet) {
    return KillPointFeed(packet, kMsg1311Opcode, kMsg1311Size, feed::kOwnPoints);
}
int Unflat_Msg1312(CProtocolData* packet) {
    return KillPointFeed(packet, kMsg1312Opcode, kMsg1312Size, feed::kKillList);
}
int Unflat_Msg1313(CProtocolData* packet) {
    return KillPointFeed(packet, kMsg1313Opcode, kMsg1313Size, feed::kKillNotice);
}

// Window 400 is not part of this client yet: the feed is checked and dropped.
int Unflat_Msg1314(CProtocolData* packet) {
    MessageBody body(packet);
    (void)WindowFeedShort(body, kMsg1314Opcode, kMsg1314Size);
    return 0;
}

// A null pack handler marks a kind this client does not send through this table. Where an opcode
// serves both as request and answer, such as the recall item's, both handlers are given. The two
// recall question opcodes share one handler.
void RegisterWindowFeedProtocols(CDisposer& core) {
    constexpr uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, kMsg1216Opcode, nullptr, Unflat_Msg1216, link0);
    RegisterProtocolKind(core, kTradeSearchOpcode, Flat_Bytes25, Unflat_TradeSearch, link0);
    RegisterProtocolKind(core, kMsg1218Opcode, Flat_Bytes40, Unflat_Msg1218, link0);
    RegisterProtocolKind(core, kRecallQuestionOpcode, nullptr, Unflat_RecallQuestion, link0);
    RegisterProtocolKind(core, kRecallQuestion2Opcode, nullptr, Unflat_RecallQuestion, link0);
    RegisterProtocolKind(core, kRecallListValueOpcode, Flat_Bytes9, Unflat_RecallListValue, link0);
    RegisterProtocolKind(core, kRecallMarkOpcode, nullptr, Unflat_RecallMark, link0);
    RegisterProtocolKind(core, kRecallItemOpcode, Flat_Bytes14, Unflat_RecallItem, link0);
    RegisterProtocolKind(core, kPetDamageNoticeOpcode, nullptr, Unflat_PetDamageNotice, link0);
    RegisterProtocolKind(core, kMsg1311Opcode, nullptr, Unflat_Msg1311, link0);
    RegisterProtocolKind(core, kMsg1312Opcode, nullptr, Unflat_Msg1312, link0);
    RegisterProtocolKind(core, kMsg1313Opcode, nullptr, Unflat_Msg1313, link0);
    RegisterProtocolKind(core, kMsg1314Opcode, nullptr, Unflat_Msg1314, link0);
}

// The request uses the opcode whose answer Unflat_RecallListValue reads, but its layout differs: 4
// + 4 + 1 bytes, with no result byte in front.
int SendRecallListAnswer(uint32_t value, uint32_t requester) {
    return worldmsg::Request().U32(value).U32(requester).U8(1).Send(kRecallListValueOpcode);
}

// The field order is the wire order: 4 + 4 + 1 + 1 + 4 makes the 14 bytes the pack handler is
// registered for.
int SendRecallItemPick(const NuvorID2& item, uint8_t container, uint8_t slot, uint32_t target) {
    return worldmsg::Request().U32(item.type).U32(item.id).U8(container).U8(slot).U32(target).Send(kRecallItemOpcode);
}
