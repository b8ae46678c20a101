/*
 * Turns incoming party messages into changes of the local player's party, values for the party
 * windows, text lines and voices, and packs the matching and loot requests going out.
 * RegisterPartyProtocols ties the opcodes to their packers and readers. Readers that use the body
 * check its length before they take a field, and they return 0 whether the message was applied or
 * dropped. The party object is looked up again through g_pPlayerEntity for each message that needs
 * it, so nothing here keeps a pointer to it.
 */
#include "Network/PartyMessages.h"
#include "utility/ScreenIds.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "utility/ScreenPort.h"
#include "Network/MessageBody.h"
#include "Network/MessengerMessages.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/ProtocolRegistration.h"
#include "Network/WorldMessageKit.h"
#include "Network/SharedPackers.h"
#include "Skill/PartyMgr.h"
#include "item/NuvorItem.h"
#include "item/QrItem.h"
#include "app/state/ClientApplication.h"
#include "tables/RegionMgr.h"
#include "tables/RegionTable.h"
#include "tables/TextMgr.h"

#include <cstring>

namespace {

constexpr const char* kVoiceLeft = "SystemVoice\\sys_voice35.wav";

// Falls back to an empty string when the text table or the entry is absent, so callers can build a
// std::string from the result without a null test.
const char* PartyText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? text : "";
}

void PostPartyLine(const std::string& text, short type) {
    screens::PostLine(text, type);
}

void Voice(const char* name) {
    if (ClientApplication* app = ClientApplication::Get()) app->PlaySystemVoice(name);
}

// The local player's party; null without a local player (such messages are ignored).
CPartyMgr* LocalParty() { return g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr; }

// Callers reduce the count modulo 100 first; both the extended list and the kill count notice end
// here.
void SetKillCount(int value) { screens::Deliver(screens::kPartyKillCountWindow, party::kKillCount, value); }

// Shared by both list forms. They agree up to byte 340, and the extended one adds the kill count
// behind that, so only the required size and the last steps differ.
int ApplyList(CProtocolData* packet, bool extended) {
    const MessageBody in(packet);
    const int32_t size = extended ? kPartyListExSize : kPartyListSize;
    if (MessageBodyTooShort(in, extended ? kPartyListExOpcode : kPartyListOpcode, size, "party list")) return 0;
    CPartyMgr* party = LocalParty();
    if (!party) return 0;
    std::vector<PartyMemberRecord> records;
    // The member records lie back to back from byte 0, and the word at 336 follows six of them (6
    // * 56 = 336). Unused places are still read and passed on, with whatever id they carry.
    for (int i = 0; i < CPartyMgr::kMaxMembers; ++i)
        records.push_back(ReadPartyMemberRecord(in.Bytes(i * kPartyMemberRecordSize)));
    if (!extended)
        if (RecipientNames* names = KeptRecipientNames()) {
            // The names are rebuilt from scratch, so members who have gone drop out. Records with
            // id 0 and the player's own record are passed over. g_pPlayerEntity needs no test
            // here, because LocalParty already returned a party through it.
            names->ClearFriends();
            for (const PartyMemberRecord& record : records)
                if (record.key.id != 0 && record.key.id != g_pPlayerEntity->GetCharacterId()) names->AddFriend(record.name);
        }
    party->RebuildFromList(records, in.I32(336), extended);
    // The remainder is taken while the value is still unsigned, so the result stays within 0 to
    // 99: 250 is shown as 50.
    if (extended) SetKillCount(int(in.U32(340) % 100));
    return 0;
}

void MatchingError(int code) {
    screens::Deliver(screens::kPartyMatchingWindow, party::kMatchingError, code);
}

}  // namespace

PartyMemberRecord ReadPartyMemberRecord(const uint8_t* at) {
    // Puts the bytes together lowest first instead of casting the pointer, because fields such as
    // the life at offset 29 are not aligned.
    auto u32 = [&](int o) {
        return uint32_t(at[o]) | uint32_t(at[o + 1]) << 8 | uint32_t(at[o + 2]) << 16 | uint32_t(at[o + 3]) << 24;
    };
    PartyMemberRecord record;
    record.key = NuvorID2(u32(0), u32(4));
    const char* name = reinterpret_cast<const char*>(at + 8);
    // A name that fills all 20 bytes has no terminator; strnlen stops at the field's end and keeps
    // the read out of the bytes behind it.
    record.name.assign(name, strnlen(name, 20));
    record.life = int32_t(u32(29));
    record.maxLife = int32_t(u32(33));
    record.mana = int32_t(u32(37));
    record.maxMana = int32_t(u32(41));
    // The two bytes are joined as unsigned and then taken as signed: 0x2C, 0x01 gives 300, while
    // 0xFF, 0xFF gives -1.
    record.level = int16_t(uint16_t(at[45] | at[46] << 8));
    record.auraGrade = at[47];
    return record;
}

int Unflat_PartyList(CProtocolData* packet) { return ApplyList(packet, false); }
int Unflat_PartyListEx(CProtocolData* packet) { return ApplyList(packet, true); }

// 60 bytes: 4 not read, then a member record.
int Unflat_PartyMemberAdded(CProtocolData* packet) {
    const MessageBody in(packet);
    if (MessageBodyTooShort(in, kPartyMemberAddedOpcode, 60, "party member")) return 0;
    // Without a local party the record is not even parsed.
    if (CPartyMgr* party = LocalParty()) party->AddMemberWithJoinNotice(ReadPartyMemberRecord(in.Bytes(4)));
    return 0;
}

// The first byte is a result code. Anything but 0 means the leave was refused: the code is shown
// and the party stays as it was. Only 0 clears the party.
int Unflat_PartyLeave(CProtocolData* packet) {
    const MessageBody in(packet);
    CPartyMgr* party = LocalParty();
    if (!in.Has(0, 1) || !party) return 0;
    if (in.U8(0) != 0) {
        CPartyMgr::ShowPartyResult(in.U8(0));
        return 0;
    }
    PostPartyLine(PartyText(7007), 12);
    party->OnPartyLeft();
    Voice(kVoiceLeft);
    return 0;
}

// 9 bytes: 4 not read, the member's id, the put-out flag.
int Unflat_PartyMemberRemoved(CProtocolData* packet) {
    const MessageBody in(packet);
    CPartyMgr* party = LocalParty();
    if (!in.Has(0, 9) || !party) return 0;
    // The message carries no type word, so the key is made with type 0 and the member has to be
    // matched by id.
    party->OnMemberRemoved(NuvorID2(0, in.U32(4)), in.U8(8) != 0);
    return 0;
}

// Has the same effect on the party as a successful leave, but posts no text line itself and also
// closes the open box of kind 20. The body is ignored, so no length is checked.
int Unflat_PartyDisbanded(CProtocolData* packet) {
    (void)packet;
    CPartyMgr* party = LocalParty();
    if (!party) return 0;
    party->OnPartyLeft();
    Voice(kVoiceLeft);
    screens::CloseBoxOfKind(20);
    return 0;
}

int Unflat_PartyDistribution(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 1) || !g_pPlayerEntity) return 0;
    screens::Deliver(screens::kPartyWindow, party::kLootMode, int(in.U8(0)));
    return 0;
}

// 20 bytes: the party id word, the member's id, x, y, z.
int Unflat_PartyMemberPosition(CProtocolData* packet) {
    const MessageBody in(packet);
    CPartyMgr* party = LocalParty();
    if (!in.Has(0, 20) || !party) return 0;
    const float position[3] = {in.F32(8), in.F32(12), in.F32(16)};
    // The party id word goes along with the member's id, which leaves it to the party to decide
    // whether the position concerns it.
    party->UpdateMemberPosition(in.U32(0), in.U32(4), position);
    return 0;
}

// 9 bytes: 4 not read, the player's id, the mode.
int Unflat_PartyPlayerMode(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 9)) return 0;
    const uint8_t mode = in.U8(8);
    // The cast gives null for a found entity that is not a CPlayer, and the message is then
    // dropped just as for an unknown id.
    auto* player = g_pSceneGraph ? dynamic_cast<CPlayer*>(g_pSceneGraph->FindPlayerById(in.U32(4))) : nullptr;
    if (!player) return 0;
    // The mode is stored for whichever player was found, before the test for the local player, so
    // other players' parties are kept up to date without a text or voice.
    if (CPartyMgr* own = player->GetParty()) own->partyMode = mode;
    if (player != g_pPlayerEntity) return 0;
    const int texts[4] = {1606, 1607, 1608, 1611};
    const char* voices[3] = {"SystemVoice\\sys_voice28.wav", "SystemVoice\\sys_voice29.wav", "SystemVoice\\sys_voice30.wav"};
    // The two limits follow the array lengths: mode 3 has a text but no voice, and a mode of 4 or
    // more is stored silently. Adding a mode means extending the array and its limit together.
    if (mode <= 3) PostPartyLine(PartyText(texts[mode]), 6);
    if (mode <= 2) Voice(voices[mode]);
    return 0;
}

// 3 bytes: 1 not read, the count.
int Unflat_PartyKillCount(CProtocolData* packet) {
    const MessageBody in(packet);
    // The count starts at the odd offset 1 and is cut to two digits, so 123 is shown as 23.
    if (in.Has(0, 3)) SetKillCount(in.U16(1) % 100);
    return 0;
}

// Byte 0 is the result: 0 posts the confirmation line, any other value goes to the matching window
// as an error code.
int Unflat_PartyMatchingRegister(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 1)) return 0;
    if (in.U8(0) != 0) MatchingError(in.U8(0));
    else PostPartyLine(PartyText(61041), 12);
    return 0;
}

int Unflat_PartyMatchingList(CProtocolData* packet) {
    const MessageBody in(packet);
    // A short page keeps the entries that arrived whole.
    if (!in.Has(0, 1)) return 0;
    // A nonzero first byte is an error code and ends the message there. With 0 the window receives
    // the body from byte 0, so its entries start behind that result byte.
    if (in.U8(0) != 0) return MatchingError(in.U8(0)), 0;
    // Caps the size at the longest page; a body of 800 bytes is passed on as 728, one of 300 as
    // 300.
    const int32_t size = in.Size() < kPartyMatchingPageSize ? in.Size() : kPartyMatchingPageSize;
    screens::Deliver(screens::kPartyMatchingWindow, party::kMatchingList, in.Bytes(0), size_t(size));
    return 0;
}

// Registered for the withdraw opcode, as the answer to SendPartyMatchingWithdraw. Unlike the
// register answer it does nothing, not even post its line, while the matching window does not
// exist.
int Unflat_PartyMatchingSummon(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 1) || !screens::WindowExists(screens::kPartyMatchingWindow)) return 0;
    if (in.U8(0) != 0) MatchingError(in.U8(0));
    else PostPartyLine(PartyText(61083), 12);
    return 0;
}

int Unflat_PartyLootStake(CProtocolData* packet) {
    const MessageBody in(packet);
    // Only a failure is passed on; a result of 0 changes nothing here.
    if (in.Has(0, 1) && in.U8(0) != 0) screens::Deliver(screens::kPartyLootDivisionWindow, party::kLootError, int(in.U8(0)));
    return 0;
}

int Unflat_PartyLootList(CProtocolData* packet) {
    const MessageBody in(packet);
    if (MessageBodyTooShort(in, kPartyLootListOpcode, kPartyLootListSize, "loot division")) return 0;
    // Passes the size that arrived, not kPartyLootListSize, which is only the minimum; the quest
    // share readers below pass their fixed sizes instead.
    screens::Deliver(screens::kPartyLootDivisionWindow, party::kLootDivision, in.Bytes(0), size_t(in.Size()));
    return 0;
}

// 16 bytes: the member's id and the position the leader summons to.
int Unflat_PartySummonRequest(CProtocolData* packet) {
    const MessageBody in(packet);
    CPartyMgr* party = LocalParty();
    if (!in.Has(0, 16) || !party) return 0;
    // Regions are looked up on the ground plane, so the height at offset 8 is left out. Without a
    // region manager both ids stay 0.
    const float x = in.F32(4), z = in.F32(12);
    int region = 0, room = 0;
    if (CRegionMgr* regions = CRegionMgr::GetInstance()) {
        region = regions->GetRegionId(x, z);
        room = regions->GetRoomId(x, z);
    }
    const CRegionTable* table = GetRegionTable();
    const std::string place = table ? table->GetPlaceName(region, room) : std::string();
    // The member may be unknown here; the invitation is then still shown, with an empty name.
    const CPartyMember* member = party->FindMember(in.U32(0));
    screens::Invitation ask;
    ask.value1 = int(in.U32(0));
    ask.name = member ? member->GetName() : std::string();
    ask.text = place.c_str();
    // Copies all 16 bytes as four words: the member's id and then x, y, z as raw float bits, not
    // rounded numbers. A coordinate of 1.0 is carried as 0x3F800000, so whoever uses the words
    // must treat them as bits.
    for (int i = 0; i < 4; ++i) ask.summon[i] = in.I32(i * 4);
    screens::ShowInvitation(screens::InvitationBox::PartySummon, ask);
    return 0;
}

// A quest share offer or its error (13 bytes) and a member's answer (9 bytes) go to window 458.
int Unflat_PartyQuestShare(CProtocolData* packet) {
    const MessageBody in(packet);
    if (MessageBodyTooShort(in, kPartyQuestShareOpcode, kPartyQuestShareSize, "party quest share")) return 0;
    screens::Deliver(screens::kQuestInfosWindow, party::kQuestShareOffer, in.Bytes(0), size_t(kPartyQuestShareSize));
    return 0;
}

int Unflat_PartyQuestShareReply(CProtocolData* packet) {
    const MessageBody in(packet);
    if (MessageBodyTooShort(in, kPartyQuestShareReplyOpcode, kPartyQuestShareReplySize, "party quest share reply"))
        return 0;
    screens::Deliver(screens::kQuestInfosWindow, party::kQuestShareAnswer, in.Bytes(0),
                     size_t(kPartyQuestShareReplySize));
    return 0;
}

void RegisterPartyProtocols(CDisposer& core) {
    // Each row is opcode, packer, reader. A null packer marks a message that is only received, a
    // null reader one that is only sent. The packer's byte count has to match what the send
    // function writes: 41 for the register block, 3 for a list page, 199 for the loot stake.
    static const ProtocolKindRow kKinds[] = {
        {kPartyListOpcode, nullptr, Unflat_PartyList},
        {kPartyMemberAddedOpcode, nullptr, Unflat_PartyMemberAdded},
        {CPartyMgr::kLeaveOpcode, Flat_Bytes9, Unflat_PartyLeave},
        {kPartyMemberRemovedOpcode, nullptr, Unflat_PartyMemberRemoved},
        {kPartyDisbandedOpcode, nullptr, Unflat_PartyDisbanded},
        {CPartyMgr::kDistributionOpcode, Flat_Bytes1, nullptr},
        {kPartyDistributionModeOpcode, nullptr, Unflat_PartyDistribution},
        {kPartyMemberPositionOpcode, nullptr, Unflat_PartyMemberPosition},
        {kPartyPlayerModeOpcode, nullptr, Unflat_PartyPlayerMode},
        {kPartyKillCountOpcode, nullptr, Unflat_PartyKillCount},
        {kPartyMatchingRegisterOpcode, Flat_Bytes41, Unflat_PartyMatchingRegister},
        {kPartyMatchingListOpcode, Flat_Bytes3, Unflat_PartyMatchingList},
        {kPartyMatchingWithdrawOpcode, Flat_Bytes1, Unflat_PartyMatchingSummon},
        {CPartyMgr::kLeaderOpcode, Flat_Bytes8, nullptr},
        {kPartyListExOpcode, nullptr, Unflat_PartyListEx},
        {kBootyDivisionOpcode, Flat_Bytes199, Unflat_PartyLootStake},
        {kPartyLootListOpcode, nullptr, Unflat_PartyLootList},
        {kPartyMenuActionOpcode, Flat_Bytes4, nullptr},
        {kPartySummonRequestOpcode, nullptr, Unflat_PartySummonRequest},
        {kPartySummonNoticeOpcode, Flat_Empty, nullptr},
        {kPartyQuestShareOpcode, Flat_Bytes8, Unflat_PartyQuestShare},
        {kPartyQuestShareReplyOpcode, Flat_Bytes9, Unflat_PartyQuestShareReply},
    };
    // kFindPlayerOpcode (0x1002) is the friend request by name: the messenger registers it with its answer.
    RegisterProtocolKinds(core, kKinds, kProtoFlagLink0);
}

void PartyMatchingRegisterBlock(const std::string& text, uint8_t (&block)[kPartyMatchingBlockSize]) {
    std::memset(block, 0, sizeof block);
    // At most 40 of the 41 bytes are used, so the block always ends in a zero. For 39 ASCII
    // letters and a three-byte character, n starts at 40, finds a continuation byte there and
    // steps back to 39, which drops the whole character.
    size_t n = text.size() < kPartyMatchingTextMax ? text.size() : kPartyMatchingTextMax;
    // Never half a multi-byte character: step back over continuation bytes of a cut one.
    if (n < text.size())
        while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(block, text.data(), n);
}

int SendPartyMatchingRegister(const std::string& text) {
    uint8_t block[kPartyMatchingBlockSize];
    PartyMatchingRegisterBlock(text, block);
    return worldmsg::Request().Bytes(block, sizeof block).Send(kPartyMatchingRegisterOpcode);
}

int SendPartyMatchingList(uint8_t band, int16_t page) {
    // The cast keeps the page's bit pattern, so a negative page travels as the same two bytes, -1
    // as 0xFFFF.
    return worldmsg::Request().U8(band).U16(uint16_t(page)).Send(kPartyMatchingListOpcode);
}

int SendPartyMatchingWithdraw() { return worldmsg::Request().U8(0).Send(kPartyMatchingWithdrawOpcode); }

// wallnet: the loot division's request.
int SendLootStake(const LootStakeRequest& request) {
    // The order of the calls is the wire layout. The fields before the items take 1 + 4 + 8 bytes
    // and those after them 3, which leaves 61 bytes for each of the three records in the 199.
    worldmsg::Request body;
    body.U8(request.kind).U32(request.characterId).U64(uint64_t(request.stake));
    for (const NuvorItem* item : request.items) {
        // A fresh record for each slot keeps one item's data out of the next. Empty slots are
        // written too, marked by 255 in both fields, because skipping one would shift everything
        // behind it.
        QR_ITEM record;
        if (item) {
            item->GetItemQR(record);
        } else {
            record.inventory = 255;
            record.slot = 255;
        }
        uint8_t bytes[QR_ITEM::kSize];
        record.Write(bytes);
        body.Bytes(bytes, sizeof bytes);
    }
    return body.U8(request.confirmed ? 1 : 0).U8(request.choice).U8(request.chosen ? 1 : 0).Send(kBootyDivisionOpcode);
}
