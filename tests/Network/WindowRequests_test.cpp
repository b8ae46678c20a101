// The typed requests windows send, byte for byte at the game-server double, for those whose bodies no
// window or message test already pins.
#include "Network/Disposer.h"
#include "Network/AppearanceRequests.h"
#include "Network/AreaWarShared.h"
#include "Network/CardGameRequests.h"
#include "Network/ChatProtocols.h"
#include "Network/CompositionRequests.h"
#include "Network/EntityRequests.h"
#include "Network/EventRewardMessages.h"
#include "Network/NetGameFunction.h"
#include "Network/QuestProgressMessages.h"
#include "Network/StatusHudProtocols.h"
#include "Network/TimedEventMessages.h"
#include "Network/HonorRewardRequests.h"
#include "Network/HonorSoldierRequests.h"
#include "Network/GmCommandMessages.h"
#include "Network/GuildRequests.h"
#include "Network/IndunRequests.h"
#include "Network/InvitationRequests.h"
#include "Network/ItemMessages.h"
#include "Network/ItemUseRequests.h"
#include "Network/MailRecords.h"
#include "Network/MessengerMessages.h"
#include "Network/MiniMapProtocols.h"
#include "Network/PartyMessages.h"
#include "Network/NpcServiceRequests.h"
#include "Network/ProtocolData.h"
#include "Network/ProtocolRegistration.h"
#include "Network/PvPActionMessages.h"
#include "Network/QuestRequests.h"
#include "Network/SkillRequests.h"
#include "Network/StoreRequests.h"
#include "Network/TalkNoticeMessages.h"
#include "Network/TradeRequests.h"
#include "Network/LoweringMessages.h"
#include "Network/WindowFeedMessages.h"
#include "Network/WorldStateMessages.h"
#include "Network/login_func.h"
#include "item/NuvorItem.h"
#include "support/ClientLink.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr auto RequestBody = kit::BodyOf;

// The senders are free functions that are given neither the core nor a link, so they find the core
// by themselves; a test only needs this fixture's members to be alive. What went out is then read
// at server, the far end of the connection, and not taken from the senders' word.
class WindowRequests : public ::testing::Test {
protected:
    void SetUp() override {
        // Each registrar in the shared list runs on this core before the link is up, so the
        // opcodes of all those request groups are known to it whatever test follows.
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        // A fatal failure in SetUp makes the framework skip the test body, so no test sends
        // without a connection.
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }

    // The order of these members counts: they are built from top to bottom and destroyed the other
    // way round, server first, then core, then pool. The pool thus exists for the whole life of
    // the core.
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
};

// Table test: each row has a name, a call, the expected opcode and the expected body. A send
// counts as done when it gives 0; senders that answer true for success are wrapped with "? 0 : 1"
// so that the rows read alike. Neighbouring fields mostly get different values, which makes two
// swapped fields show up as a wrong body.
TEST_F(WindowRequests, EachRequestGoesOutWithItsOpcodeAndBody) {
    // Two item places with no value in common, so a request that mixed up coupon and pet would
    // give other bytes. Each goes out as type, id, inven and slot, 4 + 4 + 1 + 1 = 10 bytes; the
    // coupon request sends both, 20 bytes, followed by its two arguments 3 and 2.
    lowering::ItemPlace coupon, pet;
    coupon.type = 0x2C0005;
    coupon.id = 71;
    coupon.inven = 1;
    coupon.slot = 4;
    pet.type = 0x330001;
    pet.id = 72;
    pet.inven = 2;
    pet.slot = 9;
    // The wire order is affect, item, inventory, slot, mode. The affect takes two bytes, so the
    // body has 2 + 8 + 1 + 1 + 1 = 13 bytes, and an affect above 65535 would not fit.
    SkillEraseRequest erase;
    erase.affect = 4133;
    // Type first, then id. The id has four different bytes, so a wrong byte order cannot pass: it
    // leaves as 0D 0C 0B 0A.
    erase.item = NuvorID2(0x2C0001, 0x0A0B0C0D);
    erase.inventory = 2;
    erase.slot = 17;
    erase.mode = 1;
    // These two items serve many rows below. Where a body carries a whole item, its record is
    // type, id, inven and slot: scroll is 0x2C0009, 31, 1, 5 and bound is 0x280002, 32, 2, 6. An
    // optional item that is missing leaves its 10 bytes as zeros. Changing a number here changes
    // the expected bytes of all the rows that use the item.
    NuvorItem scroll(NuvorID2(0x2C0009, 31), nullptr), bound(NuvorID2(0x280002, 32), nullptr);
    // Inven and slot are not constructor arguments, so they have to be set before a row's call
    // reads the item. The discounted buy leans on them most: it names scroll without its type,
    // just by id, inven and slot (31, 1, 5).
    scroll.SetInven(1);
    scroll.SetSlot(5);
    // The NPC's cron exchange sends a shortened type for this item: 0x280002 goes out as 0x28, its
    // upper 16 bits, while id, inven and slot follow unchanged.
    bound.SetInven(2);
    bound.SetSlot(6);
    // The auto control's settings: item slot 10 and skill slots 0 and 9 active, option 14.
    AutoControlSettings autoControl;
    autoControl.active = 1;
    // Slot n is switched on by bit n + 1. Bits 1 and 10 turn on the skills with index 0 and 9; bit
    // 11 turns on slot 10, which is the item with index 0. In the body the bits do not travel as
    // one mask: each slot's record begins with its own byte, 1 or 0.
    autoControl.options = (1u << 11) | (1u << 1) | (1u << 10) | (1u << 14);
    autoControl.itemType[0] = 0x2C0011;
    autoControl.itemId[0] = 81;
    // The field holds up to 65535; a larger value is cut and not refused: 65541 would arrive as 5.
    autoControl.itemValue[0] = 0x12345;  // the low 16 bits go
    autoControl.itemInterval[0] = 30;
    autoControl.skillIds[0] = 4101;
    autoControl.skillInterval[0] = 20;
    autoControl.skillIds[9] = 4109;
    autoControl.skillInterval[9] = 7200;
    // The expected body in blocks: 8 leading bytes, two item records of 15, ten skill records of 7
    // and 97 closing zeros, 8 + 30 + 70 + 97 = 205 bytes.
    kit::LeBytes autoBytes;
    autoBytes.U8(1).U32(1).U8(0).U8(1).U8(0);
    // An item record is an on byte, type, id, a two-byte value and a four-byte interval: 1 + 4 + 4
    // + 2 + 4 = 15.
    autoBytes.U8(1).U32(0x2C0011).U32(81).U16(0x2345).U32(30);
    // The second item is off but keeps its place: its 15 bytes are sent as zeros, which puts the
    // first skill at offset 8 + 15 + 15 = 38.
    autoBytes.U8(0).Zeros(8).U16(0).U32(0);
    autoBytes.U8(1).U16(4101).U32(20);
    // Eight skills that are off, index 1 to 8, at 7 bytes each; these 56 zero bytes keep index 9
    // at its offset, 38 + 9 * 7 = 101.
    for (int i = 1; i < 9; ++i) autoBytes.U8(0).U16(0).U32(0);
    autoBytes.U8(1).U16(4109).U32(7200).Zeros(97);
    // One part of a file: index and last in a byte each, the time in two halves of four bytes with
    // the low one first, then 1000 bytes of data, 1 + 1 + 4 + 4 + 1000 = 1010.
    SetFileUploadPart upload;
    upload.index = 1;
    upload.last = 2;
    upload.timeLow = 0x01020304;
    upload.timeHigh = 0x05060708;
    // Only the first and the last data byte are set. The 998 zeros expected between them show that
    // the whole field is sent, from data[0] to data[999], and that the bytes nobody set go out as
    // zeros.
    upload.data[0] = 0xAA;
    upload.data[999] = 0xBB;
    // The field has 161 bytes, the last one a zero: of the 170 letters 160 are sent and ten
    // dropped. The row with the short answer "kavel" fills the rest of the same field with zeros.
    const std::string answer(170, 'q');  // more than the field holds: cut to it
    MapMemo memo;
    memo.x = 300;
    memo.y = 0x1FF;
    memo.map = 0x01020304;
    // 35 bytes of text for a field of 30. Adding and changing a memo cut it and do not refuse it.
    memo.text = "A memo longer than its thirty bytes";
    // Shared by the rows for adding and changing, which differ just in the opcode, 0x1E01 and
    // 0x1E04. The block is 2 + 2 + 4 + 30 + 1 = 39 bytes, the last a zero of its own, so the text
    // may use all 30. Deleting sends only the leading 8 bytes: x, y and the map.
    const auto memoBlock = kit::LeBytes().U16(300).U16(0x1FF).U32(0x01020304).Text("A memo longer than its thirty b", 30).U8(0);
    // Building the table sends nothing: bodies are computed here, while the calls are stored as
    // lambdas and run later. Several lambdas hold references to the objects above, so those must
    // stay alive until the table has been run. Rules that return across the rows: a player's name
    // has 21 bytes, at most 20 characters and a zero; a 64-bit amount goes low half first,
    // 0x123456789 as 0x23456789 and then 1. The party matching entry is cut before a character
    // that would be split: 39 letters and a two-byte character leave as the 39 letters.
    const std::vector<kit::SentRequestCase> cases = {
        {"party invitation reply", [] { return SendPartyInviteReply(1, 0x11223344, 500); }, 0x1702,
         RequestBody(kit::LeBytes().U8(1).U32(0x11223344).U32(500))},
        {"skill erase window", [&] { return SendSkillEraseRequest(erase); }, 0x160B,
         RequestBody(kit::LeBytes().U16(4133).U32(0x2C0001).U32(0x0A0B0C0D).U8(2).U8(17).U8(1))},
        {"mercenary reward claim", [] { return SendHonorCommissionClaim(77); }, 0x1A40, RequestBody(kit::LeBytes().U32(77))},
        {"war map clicked by the guild master", [] { return SendMapClick(300, 0x1FF); }, 0x2224,
         RequestBody(kit::LeBytes().U16(300).U16(0x1FF))},
        {"honor rewards to decide", [] { return SendHonorRewardDecideListRequest(500); }, 0x1469,
         RequestBody(kit::LeBytes().U32(500))},
        {"card money recharged on the web", [] { return SendCardWebRecharge(0x0102030405060708); }, 0x034A,
         RequestBody(kit::LeBytes().U64(0x0102030405060708))},
        {"card room made with a password", [] { return SendCardMakeRoom("Room", "pw", 2, 5000); }, 0x032D,
         RequestBody(kit::LeBytes().U64(5000).U8(1).U8(2).Text("pw", 6).U8(0).Text("Room", 50).U8(0))},
        {"card room made without one, its title cut at 50", [] { return SendCardMakeRoom(std::string(60, 'r'), "", 0, 1); },
         0x032D, RequestBody(kit::LeBytes().U64(1).U8(0).U8(0).Zeros(7).Text(std::string(50, 'r'), 50).U8(0))},
        {"pet style bought", [&] { return SendPetStyleBuy(900, pet, 3, 2); }, 0x0116,
         RequestBody(kit::LeBytes().U32(900).U32(0x330001).U32(72).U8(2).U8(9).U8(3).U8(2))},
        {"money exchange query at the banker", [] { return SendMoneyExchangeQuery(EntityKey(0x50001, 88)); }, 0x1824,
         RequestBody(kit::LeBytes().U32(0x50001).U32(88))},
        {"binding released by a scroll", [&] { return SendReleaseBelong(scroll, bound); }, 0x1458,
         RequestBody(kit::LeBytes().U32(0x2C0009).U32(31).U8(1).U8(5).U32(0x280002).U32(32).U8(2).U8(6))},
        {"status exchanged with a material", [&] { return SendStatusExchange(3, &scroll, 7); }, 0x1850,
         RequestBody(kit::LeBytes().U32(3).U32(0x2C0009).U32(31).U8(1).U8(5).U32(7))},
        {"status exchanged without one", [] { return SendStatusExchange(2, nullptr, 120); }, 0x1850,
         RequestBody(kit::LeBytes().U32(2).Zeros(10).U32(120))},
        {"consignment list of a kind", [] { return SendConsignList(202); }, 0x1D19, RequestBody(kit::LeBytes().U8(202))},
        {"consignment money taken", [] { return SendConsignMoneyTake(0x0000000100000002); }, 0x1D1E,
         RequestBody(kit::LeBytes().U64(0x0000000100000002))},
        {"achievement objective done", [] { return SendAchieveObjectiveDone(0x01020304, 3); }, 0x1A28,
         RequestBody(kit::LeBytes().U32(0x01020304).U8(3))},
        {"achievement taken on", [] { return SendAchieveAccept(4501); }, 0x1A24, RequestBody(kit::LeBytes().U32(4501))},
        {"achievement given up", [] { return SendAchieveDrop(4501); }, 0x1A25, RequestBody(kit::LeBytes().U32(4501))},
        {"quest offered to the party", [] { return SendPartyQuestShare(61, 2001); }, 0x171C,
         RequestBody(kit::LeBytes().U32(61).U32(2001))},
        {"party quest offer answered", [] { return SendPartyQuestShareReply(61, 2001, 1); }, 0x171D,
         RequestBody(kit::LeBytes().U32(61).U32(2001).U8(1))},
        {"guild mark asked for", [] { return SendGuildMarkRequest(905); }, 0x1C16, RequestBody(kit::LeBytes().U32(905))},
        {"guild points bought beyond 32 bits", [] { return SendGuildPointBuy(2, 0x0000000500000007); }, 0x212B,
         RequestBody(kit::LeBytes().U8(2).U64(0x0000000500000007))},
        {"magic box closed", [] { return SendMagicBoxClose(EntityKey(0x310007D1, 0x2345)); }, 0x140F,
         RequestBody(kit::LeBytes().U32(0x310007D1).U32(0x2345))},
        {"magic box emptied", [] { return SendMagicBoxTakeAll(0x2345); }, 0x1412, RequestBody(kit::LeBytes().U32(0x2345))},
        {"experience recovery offered at the NPC", [] { return SendExpRecoveryOffer(); }, 0x182C, RequestBody(kit::LeBytes().U8(0))},
        {"area war NPC asked", [] { return SendAreaWarNpcRequest(); }, 0x222C, RequestBody(kit::LeBytes().U8(0))},
        {"dungeon ranks of the menu entry", [] { return SendIndunRankRequest(2); }, 0x2521, RequestBody(kit::LeBytes().U8(2))},
        {"dungeon entered from the menu", [] { return SendIndunEntry(2, 3); }, 0x2501, RequestBody(kit::LeBytes().U8(2).U8(3))},
        // The NPC menu's services and the area war NPC's windows.
        {"extended bank opened", [] { return SendBankOpen(EntityKey(0x50007, 3), true); }, 0x1D2B,
         RequestBody(kit::LeBytes().U32(0x50007).U32(3).U8(0))},
        {"class changed at the NPC", [] { return SendClassChange(EntityKey(0x50007, 3), 41, 0x1000C); }, 0x180B,
         RequestBody(kit::LeBytes().U32(0x50007).U32(3).U32(41).U32(0x1000C))},
        {"paid NPC service", [] { return SendPaidNpcService(4, 603); }, 0x1847, RequestBody(kit::LeBytes().U8(4).U32(603))},
        {"area war application of two areas", [] { return areawar::RequestApply(0x0105) ? 0 : 1; }, 0x2202,
         RequestBody(kit::LeBytes().U16(0x0105).Zeros(4))},
        {"area war NPC's rates changed", [] { return areawar::RequestRateChange(EntityKey(0x50009, 12), 7, 9) ? 0 : 1; },
         0x2212, RequestBody(kit::LeBytes().U32(0x50009).U32(12).U8(0).U8(7).U8(9))},
        {"area war alliance searched, the name cut to 17 bytes",
         [] { return areawar::RequestAllianceSearch("KavelwrightsOfTheNorth") ? 0 : 1; }, 0x2237,
         RequestBody(kit::LeBytes().Text("KavelwrightsOfThe", 18))},
        {"area war alliance accepted", [] { return areawar::ReplyAlliance(true, 0x01020304) ? 0 : 1; }, 0x2207,
         RequestBody(kit::LeBytes().U8(1).U32(0x01020304))},
        {"observer leaves", [] { return areawar::RequestObserveLeave() ? 0 : 1; }, 0x222D, RequestBody(kit::LeBytes().Zeros(12))},
        {"loot stake started: three empty records",
         [] {
             // Just the kind and the character are set. The three empty records of the body come
             // from what the request type and its sender put there by themselves, so a changed
             // default shows up in this row.
             LootStakeRequest start;
             start.kind = 7;
             start.characterId = 4444;
             return SendLootStake(start);
         },
         0x1716,
         [] {
             // A kind byte, the character id and eight zero bytes come before the records: 1 + 4 +
             // 8 = 13 bytes.
             kit::LeBytes body;
             body.U8(7).U32(4444).U64(0);
             // An empty record is not all zeros: of its 61 bytes the two at offsets 50 and 51 are
             // 255. A sender that cleared its records with plain zeros would produce a different
             // body. The exchange with nothing placed expects the same record five times.
             for (int i = 0; i < 3; ++i) body.Zeros(50).U8(255).U8(255).Zeros(9);
             // Three more zeros end the body at 13 + 3 * 61 + 3 = 199 bytes. This lambda is called
             // on the spot, unlike the one that sends: the row stores its result.
             return RequestBody(body.Zeros(3));
         }()},
        {"character created", [] { return SendCharCreate("Kavelwright", 213044, 3, 11, 2); }, 0xA001,
         RequestBody(kit::LeBytes().Text("Kavelwright", 21).U32(213044).U8(3).U8(11).U32(2))},
        {"character deleted", [] { return SendCharDelete(4444); }, 0xA002, RequestBody(kit::LeBytes().U32(4444))},
        {"character's second state checked", [] { return SendCharCheckState(2, 4444); }, 0xA006,
         RequestBody(kit::LeBytes().U32(4444))},
        {"character's first state set", [] { return SendCharSetState(1, 4444); }, 0xA003, RequestBody(kit::LeBytes().U32(4444))},
        {"character renamed", [] { return SendCharRename(4444, "Newname"); }, 0xE007,
         RequestBody(kit::LeBytes().U32(4444).Text("Newname", 21))},
        {"war NPC's guilds asked for", [] { return SendGuildWarGuildsRequest(); }, 0x1C20, {}},
        {"war NPC's applications asked for", [] { return SendGuildWarListRequest(1); }, 0x1C21, RequestBody(kit::LeBytes().U8(1))},
        {"war NPC's alliance situation asked for", [] { return SendGuildWarSituationRequest(1); }, 0x1C22,
         RequestBody(kit::LeBytes().U8(1))},
        {"honor recalls bought", [] { return SendHonorRecallCharge(4242, 3); }, 0x1306,
         RequestBody(kit::LeBytes().U32(0).U32(4242).U8(3))},
        {"recall list asked for", [] { return SendHonorKillListRequest(0); }, 0x1A30, RequestBody(kit::LeBytes().U8(0))},
        {"recall picked at the NPC", [] { return SendRecallListAnswer(0x51, 7007); }, 0x1306,
         RequestBody(kit::LeBytes().U32(0x51).U32(7007).U8(1))},
        {"recall picked by the item", [] { return SendRecallItemPick(NuvorID2(0x2C0009, 44), 1, 17, 7007); }, 0x130E,
         RequestBody(kit::LeBytes().U32(0x2C0009).U32(44).U8(1).U8(17).U32(7007))},
        {"battlefield mall good bought", [] { return SendBattlefieldMallBuy(NuvorID2(0x2C0007, 12)); }, 0x280A,
         RequestBody(kit::LeBytes().U32(0x2C0007).U32(12).U8(1))},
        {"dungeon point shop good bought", [] { return SendIndunPointShopBuy(0x2C0008, 13, 149); }, 0x251C,
         RequestBody(kit::LeBytes().Zeros(8).U32(0x2C0008).U32(13).U8(149).U8(1))},
        {"dungeon ranking comment, padded", [] { return SendIndunRankComment(7, "gg"); }, 0x2524,
         RequestBody(kit::LeBytes().U32(7).Text("gg", 41))},
        {"dungeon ranking comment cut at 40", [] { return SendIndunRankComment(7, std::string(50, 'c')); }, 0x2524,
         RequestBody(kit::LeBytes().U32(7).Text(std::string(40, 'c'), 40).U8(0))},
        {"guild compensation asked for", [] { return SendGuildCompensationRequest(1); }, 0x212D,
         RequestBody(kit::LeBytes().U8(1))},
        {"compensation dungeon accepted", [] { return SendGuildCompensationAccept(4); }, 0x212E,
         RequestBody(kit::LeBytes().U8(4))},
        {"guild warehouse page asked for", [] { return SendGuildWarehouseOpen(77, 152) ? 0 : 1; }, 0x1D20,
         RequestBody(kit::LeBytes().U32(77).U8(152))},
        {"transcendence mall purchase",
         [] {
             // Three of the body's fields are given here: first, second and itemType. The 7, the
             // four zero bytes and the final 1 are not set in this row, so they are filled in by
             // the request type or the sender. The body is 4 + 4 + 1 + 4 + 4 + 1 = 18 bytes.
             TranscendenceMallBuyRequest buy;
             buy.first = 0x50002;
             buy.second = 9;
             buy.itemType = 0x2C0101;
             // True means sent here, so the answer is turned into the table's 0 for success.
             return SendTranscendenceMallBuy(buy) ? 0 : 1;
         },
         0x151B, RequestBody(kit::LeBytes().U32(0x50002).U32(9).U8(7).U32(0x2C0101).U32(0).U8(1))},
        {"fantasy exchange of an item", [&] { return SendFantasyExchange(scroll) ? 0 : 1; }, 0x151A,
         RequestBody(kit::LeBytes().U32(0x2C0009).U32(31).U8(1).U8(5))},
        {"cron exchange at the NPC", [&] { return SendCronChange(EntityKey(0x50003, 14), bound); }, 0x1439,
         RequestBody(kit::LeBytes().U32(0x50003).U32(14).U32(0x28).U32(32).U8(2).U8(6))},
        {"game master's black points", [] { return SendGmBlackPoint("Target", 0x209, -2); }, 0x1B23,
         RequestBody(kit::LeBytes().Text("Target", 21).U8(9).U32(0xFFFFFFFE))},
        {"social action toward the target", [] { return SendSocialAction(EntityKey(0x10001, 5), 21); }, 0x1A0E,
         RequestBody(kit::LeBytes().U32(0x10001).U32(5).U32(21))},
        {"pet style by coupon", [&] { return SendPetStyleCoupon(coupon, pet, 3, 2); }, 0x011F,
         RequestBody(kit::LeBytes().U32(0x2C0005).U32(71).U8(1).U8(4).U32(0x330001).U32(72).U8(2).U8(9).U8(3).U8(2))},
        {"gate greeted", [] { return SendGateHello(); }, 0x2001, {}},
        {"auto control's settings", [&] { return SendAutoControlSettings(autoControl); }, 0x1A1B, RequestBody(autoBytes)},
        {"title worn", [] { return SendSetTitle(31); }, 0x1A2A, RequestBody(kit::LeBytes().U32(31))},
        {"title taken off", [] { return SendSetTitle(-1); }, 0x1A2A, RequestBody(kit::LeBytes().U32(0xFFFFFFFF))},
        {"stat points put on a stat", [] { return SendStatPointsUse(3, 0x0102); }, 0x1844,
         RequestBody(kit::LeBytes().U32(3).U16(0x0102))},
        {"player accused by the check scroll", [&] { return SendAutoCheckAccuse(scroll, 0x0A0B0C0D); }, 0x141E,
         RequestBody(kit::LeBytes().U32(0x2C0009).U32(31).U8(1).U8(5).U32(0x0A0B0C0D))},
        {"player reported to the auto check", [] { return SendAutoCheckReport(606); }, 0x182B,
         RequestBody(kit::LeBytes().U32(606))},
        {"image challenge answered", [] { return SendAutoSystemAnswer(17, 4444, "kavel"); }, 0x1420,
         RequestBody(kit::LeBytes().U32(17).U32(4444).Text("kavel", 161))},
        {"image challenge answer cut to its field", [&] { return SendAutoSystemAnswer(17, 4444, answer); }, 0x1420,
         RequestBody(kit::LeBytes().U32(17).U32(4444).Text(std::string(160, 'q'), 161))},
        {"game master reports a player", [] { return SendGmReportPlayer(std::string(24, 'n')); }, 0x1B25,
         RequestBody(kit::LeBytes().Text(std::string(20, 'n'), 21))},
        {"service periods asked for", [] { return SendServicePeriodRequest(1); }, 0x1D34, RequestBody(kit::LeBytes().U8(1))},
        {"daily request", [] { return SendDailyRequest(0); }, 0x1849, RequestBody(kit::LeBytes().U8(0))},
        {"set file part uploaded", [&] { return SendSetFileUploadPart(upload); }, 0x1A2F,
         RequestBody(kit::LeBytes().U8(1).U8(2).U32(0x01020304).U32(0x05060708).U8(0xAA).Zeros(998).U8(0xBB))},
        {"guild money transfer", [] { return SendGuildMoneyTransfer(0x123456789LL) ? 0 : 1; }, 0x2124,
         RequestBody(kit::LeBytes().U32(0x23456789).U32(1))},
        {"guild member expelled", [] { return SendGuildExpel(0xA1B2C3D4); }, 0x1C07, RequestBody(kit::LeBytes().U32(0xA1B2C3D4))},
        {"guild member looked up", [] { return SendGuildFindMember("Rowan"); }, 0x1C0D, RequestBody(kit::LeBytes().Text("Rowan", 21))},
        {"guild member looked up, a long name cut to 20", [] { return SendGuildFindMember("ABCDEFGHIJKLMNOPQRSTUVWXY"); },
         0x1C0D, RequestBody(kit::LeBytes().Text("ABCDEFGHIJKLMNOPQRST", 21))},
        {"guild dissolved", [] { return SendGuildDissolve(); }, 0x1C02, {}},
        {"allied guild's record", [] { return SendGuildInfoRequest(1); }, 0x1C03, RequestBody(kit::LeBytes().U8(1))},
        {"guild invitation by name", [] { return SendGuildInviteName("Ivo"); }, 0x1C08, RequestBody(kit::LeBytes().Text("Ivo", 21))},
        {"guild invitation by name, the second", [] { return SendGuildInviteName2("Ivo"); }, 0x1C1C,
         RequestBody(kit::LeBytes().Text("Ivo", 21))},
        {"member's grade up", [] { return SendGuildChangeGrade(0x11); }, 0x1C09, RequestBody(kit::LeBytes().U32(0x11))},
        {"member's grade down", [] { return SendGuildChangeGrade2(0x12); }, 0x1C0A, RequestBody(kit::LeBytes().U32(0x12))},
        {"guild notice, cut to 100", [] { return SendGuildNotice(std::string(120, 'n')); }, 0x1C0B,
         RequestBody(kit::LeBytes().Text(std::string(100, 'n'), 101))},
        {"alliance notice", [] { return SendGuildAllyNotice("Allies"); }, 0x1C0C, RequestBody(kit::LeBytes().Text("Allies", 101))},
        {"member list in pages", [] { return SendGuildMemberList(); }, 0x1C17, {}},
        {"member list", [] { return SendGuildMemberList2(); }, 0x1C26, {}},
        {"other member list", [] { return SendGuildOtherMemberList(0x100); }, 0x1C1D, RequestBody(kit::LeBytes().U32(0x100))},
        {"formation's rank block", [] { return SendGuildRankInfo(0x200); }, 0x1C18, RequestBody(kit::LeBytes().U32(0x200))},
        {"formation's member by name", [] { return SendGuildRankFind("Rowan"); }, 0x1C19, RequestBody(kit::LeBytes().Text("Rowan", 21))},
        {"guild manager's notice", [] { return SendGuildMessageNotice("Hello"); }, 0x2116, RequestBody(kit::LeBytes().Text("Hello", 101))},
        {"guild broadcast", [] { return SendGuildBroadcast("Gather", 3, 200); }, 0x2117,
         RequestBody(kit::LeBytes().Text("Gather", 101).U8(3).U8(200))},
        {"rank entry added", [] { return SendGuildRankAdd("Kay", 45, 7, "Top"); }, 0x2118,
         RequestBody(kit::LeBytes().Text("Kay", 21).U8(45).U8(7).Text("Top", 101))},
        {"rank entry deleted", [] { return SendGuildRankDelete("Kay"); }, 0x2119, RequestBody(kit::LeBytes().Text("Kay", 21))},
        {"rank entries", [] { return SendGuildRankEntriesRequest(); }, 0x211A, RequestBody(kit::LeBytes().U8(0))},
        {"bulletin", [] { return SendGuildBulletin("Board"); }, 0x211B, RequestBody(kit::LeBytes().Text("Board", 101))},
        {"donation of two items",
         [] {
             // Each entry is type, id, inven and slot. On the wire the count 2 leads, then come
             // the two records of 10 bytes and 100 zeros, room for ten more: 1 + 20 + 100 = 121
             // bytes. The count byte tells the used records from the empty ones.
             const GuildDonatedItem items[] = {{0x280001, 9, 1, 4}, {0x2C0002, 10, 2, 5}};
             return SendGuildDonation(items);
         },
         0x211C,
         RequestBody(kit::LeBytes().U8(2).U32(0x280001).U32(9).U8(1).U8(4).U32(0x2C0002).U32(10).U8(2).U8(5).Zeros(100))},
        {"donation log cleared", [] { return SendGuildDonationLogClear(); }, 0x211D, RequestBody(kit::LeBytes().U8(0))},
        {"donation log", [] { return SendGuildDonationLogRequest(); }, 0x211E, RequestBody(kit::LeBytes().U8(0))},
        {"bulletin cleared", [] { return SendGuildBulletinClear(); }, 0x211F, RequestBody(kit::LeBytes().U8(0))},
        {"guild rate", [] { return SendGuildRate(-5); }, 0x2120, RequestBody(kit::LeBytes().I32(-5))},
        {"guild member's authority", [] { return SendGuildSetAuthority(0x01020304, 0x2D); }, 0x1C0E,
         RequestBody(kit::LeBytes().U32(0x01020304).U8(0x2D))},
        {"friend list", [] { return messenger::SendFriendListRequest(); }, 0x1001, RequestBody(kit::LeBytes().U8(0))},
        {"friend added by name (the party's player search)", [] { return messenger::SendAddFriendByName("ABCDEFGHIJKLMNOPQRSTUV"); },
         0x1002, RequestBody(kit::LeBytes().Text("ABCDEFGHIJKLMNOPQRST", 21))},
        {"friend added by id", [] { return messenger::SendAddFriendById(0x55667788); }, 0x1003,
         RequestBody(kit::LeBytes().U32(0x55667788))},
        {"friend deleted", [] { return messenger::SendDeleteFriend(77); }, 0x1005, RequestBody(kit::LeBytes().U32(77))},
        {"player blocked by name", [] { return messenger::SendBlockByName("Bram"); }, 0x1006, RequestBody(kit::LeBytes().Text("Bram", 21))},
        {"player blocked by id", [] { return messenger::SendBlockById(0x0A0B0C0D); }, 0x1007, RequestBody(kit::LeBytes().U32(0x0A0B0C0D))},
        {"player unblocked", [] { return messenger::SendUnblock(9); }, 0x1008, RequestBody(kit::LeBytes().U32(9))},
        {"blocked player's memo, cut to 40", [] { return messenger::SendBlockMemo(12, std::string(45, 'm')); }, 0x1009,
         RequestBody(kit::LeBytes().U32(12).Text(std::string(40, 'm'), 41))},
        {"player search option asked", [] { return messenger::SendSearchOptionRequest(); }, 0x100A, RequestBody(kit::LeBytes().U8(0))},
        {"player search option set", [] { return messenger::SendSearchOptionSet(true); }, 0x100B, RequestBody(kit::LeBytes().U8(1))},
        {"player search", [] { return messenger::SendPlayerSearch("Ann", -1, "hello"); }, 0x100C,
         RequestBody(kit::LeBytes().Text("Ann", 21).I32(-1).Text("hello", 31))},
        {"talk asked by name", [] { return SendTalkOpen("Partner"); }, 0x1F16, RequestBody(kit::LeBytes().Text("Partner", 21))},
        {"talk accepted", [] { return SendTalkReply(true, 0x31323334); }, 0x1F18, RequestBody(kit::LeBytes().U8(1).U32(0x31323334))},
        {"talk refused", [] { return SendTalkReply(false, 5); }, 0x1F18, RequestBody(kit::LeBytes().U8(0).U32(5))},
        {"talk line", [] { return SendTalkLine(0x31323334, "hi there"); }, 0x1F19,
         RequestBody(kit::LeBytes().U32(0x31323334).U16(8).Bytes("hi there"))},
        {"talk closed", [] { return SendTalkClose(5); }, 0x1F1A, RequestBody(kit::LeBytes().U32(5))},
        {"party matching entry, cut before a split character",
         [] { return SendPartyMatchingRegister(std::string(39, 'a') + "\xC3\xA9"); }, 0x170F,
         RequestBody(kit::LeBytes().Text(std::string(39, 'a'), 41))},
        {"party matching page", [] { return SendPartyMatchingList(4, 0x0102); }, 0x1710, RequestBody(kit::LeBytes().U8(4).U16(0x0102))},
        {"party matching withdrawn", [] { return SendPartyMatchingWithdraw(); }, 0x1713, RequestBody(kit::LeBytes().U8(0))},
        {"chat line of the server-wide channel", [] { return SendChatLine(17, 0x77, "hey", "", nullptr) ? 0 : 1; }, 0x1F1D,
         RequestBody(kit::LeBytes().U32(0x77).U16(3).Bytes("hey"))},
        {"map memo added", [&] { return SendMemoAdd(memo); }, 0x1E01, RequestBody(memoBlock)},
        {"map memo changed", [&] { return SendMemoChange(memo); }, 0x1E04, RequestBody(memoBlock)},
        {"map memo deleted: its place and map", [&] { return SendMemoDelete(memo); }, 0x1E02,
         RequestBody(kit::LeBytes().U16(300).U16(0x1FF).U32(0x01020304))},
        {"map memo list", [] { return SendMemoListRequest(0xCAFE); }, 0x1E03, RequestBody(kit::LeBytes().U32(0xCAFE))},
        // The lucky number windows' one-byte requests.
        {"lucky number row picked", [] { return SendLuckyNumberPick(4); }, 0x184B, RequestBody(kit::LeBytes().U8(4))},
        {"lucky reward list asked for", [] { return SendLuckyRewardRequest(); }, 0x184C, RequestBody(kit::LeBytes().U8(0))},
        {"lucky reward claimed", [] { return SendLuckyRewardClaim(); }, 0x184D, RequestBody(kit::LeBytes().U8(0))},
        // The mail windows' requests.
        {"mail list page", [] { return KavelUIHelper::SendMailList(500, 2, 0x11, 0x50003) ? 0 : 1; }, 0x2602,
         RequestBody(kit::LeBytes().U32(500).U32(2).U32(0x11).U32(0x50003))},
        {"mail opened", [] { return KavelUIHelper::SendMailRead(77, 500) ? 0 : 1; }, 0x2607,
         RequestBody(kit::LeBytes().U32(77).U32(500))},
        {"mail deleted", [] { return KavelUIHelper::SendMailDelete(77, 500) ? 0 : 1; }, 0x2604,
         RequestBody(kit::LeBytes().U32(77).U32(500))},
        {"mail sent back", [] { return KavelUIHelper::SendMailReturn(77, 500) ? 0 : 1; }, 0x2605,
         RequestBody(kit::LeBytes().U32(77).U32(500))},
        {"mail marked read", [] { return KavelUIHelper::SendMailSetFlag(77, 500) ? 0 : 1; }, 0x2603,
         RequestBody(kit::LeBytes().U32(77).U32(500))},
        {"mail's item taken", [] { return KavelUIHelper::SendMailTakeItem(500, 77, 0x280002, 32) ? 0 : 1; }, 0x2608,
         RequestBody(kit::LeBytes().U32(500).U32(77).U32(0x280002).U32(32))},
        {"mail's money above 32 bits taken", [] { return KavelUIHelper::SendMailTakeMoney(500, 77, 0x123456789LL) ? 0 : 1; },
         0x2609, RequestBody(kit::LeBytes().U32(500).U32(77).U32(0x23456789).U32(1))},
        {"mail recipient checked, a long name cut to 20",
         [] { return KavelUIHelper::SendMailRecipientCheck("ABCDEFGHIJKLMNOPQRSTUVWXY") ? 0 : 1; }, 0x260B,
         RequestBody(kit::LeBytes().Text("ABCDEFGHIJKLMNOPQRST", 21))},
        // The stall, the trade search and the face-to-face trade.
        {"visited stall's good bought", [] { return SendStallBuy(0x1234, 7, 0x280010, 0x55); }, 0x1D09,
         RequestBody(kit::LeBytes().U32(0x1234).U8(7).U32(0x280010).U32(0x55))},
        {"trade search, the text cut at 28", [] { return SendTradeSearch(std::string(30, 's')); }, 0x1D0D,
         RequestBody(kit::LeBytes().Text(std::string(28, 's'), 28).Zeros(23))},
        {"trade search of a short text", [] { return SendTradeSearch("Axe"); }, 0x1D0D,
         RequestBody(kit::LeBytes().Text("Axe", 28).Zeros(23))},
        {"trade asked of a player", [] { return SendTradeRequest(500, 600); }, 0x1901,
         RequestBody(kit::LeBytes().U32(500).U32(600))},
        {"trade accepted", [] { return SendTradeAnswer(1, 600, 500); }, 0x1902,
         RequestBody(kit::LeBytes().U8(1).U32(600).U32(500))},
        {"trade money above 32 bits", [] { return SendTradeMoney(0x123456789); }, 0x1904,
         RequestBody(kit::LeBytes().U32(0x23456789).U32(1))},
        {"trade cancelled", [] { return SendTradeCancel(); }, 0x1906, {}},
        {"trade confirmed", [] { return SendTradeConfirm(); }, 0x1907, {}},
        // The lowerings: the level (its amount negated), the rank and the three stats, the item's.
        {"equip level lowered",
         [] {
             // Here the NPC is named by type and id, while the stat lowering in the next row sends
             // the NPC's id alone.
             lowering::LevelDownRequest request;
             request.npcType = 0x50004;
             request.npcId = 21;
             request.target = {0x280002, 32, 2, 6};
             // A positive count of levels; the sender negates it into two bytes, so 3 leaves as
             // 0xFFFD, which is 65536 - 3. A caller that negated it beforehand would undo this,
             // and the server would get 3.
             request.amount = 3;
             return lowering::SendLevelDown(request);
         },
         0x1403, RequestBody(kit::LeBytes().U32(0x50004).U32(21).U32(0x280002).U32(32).U8(2).U8(6).U16(0xFFFD))},
        {"dexterity lowered with a booster",
         [] {
             // The body is 4 + 10 + 1 + 10 = 25 bytes: NPC id, target, level in one byte, booster.
             lowering::DownEnchantRequest request;
             request.npcId = 21;
             request.target = {0x280002, 32, 2, 6};
             request.level = 4;
             request.booster = {0x2C0009, 31, 1, 5};
             // The kind, 2, is not in the body: it picks the opcode, here 0x1406. A wrong kind
             // within the range would therefore reach the server as a different request; kinds
             // outside it are refused, as 4 and -1 are in the last test.
             return lowering::SendDownEnchant(2, request);
         },
         0x1406, RequestBody(kit::LeBytes().U32(21).U32(0x280002).U32(32).U8(2).U8(6).U8(4).U32(0x2C0009).U32(31).U8(1).U8(5))},
        {"lowering item used on an item",
         [] { return lowering::SendDownEnchantItem({0x2C0009, 31, 1, 5}, {0x280002, 32, 2, 6}); }, 0x1441,
         RequestBody(kit::LeBytes().U32(0x2C0009).U32(31).U8(1).U8(5).U32(0x280002).U32(32).U8(2).U8(6))},
        // The point resets: by an item (the skills' with its mode byte) and by composition.
        {"stat points reset by an item", [] { return SendPointResetUse(0x1417, NuvorID2(0x2C0009, 31), 1, 5, true); },
         0x1417, RequestBody(kit::LeBytes().U32(0x2C0009).U32(31).U8(1).U8(5))},
        {"skill points reset in the second mode",
         [] { return SendPointResetUse(0x1418, NuvorID2(0x2C0009, 31), 1, 5, true); }, 0x1418,
         RequestBody(kit::LeBytes().U32(0x2C0009).U32(31).U8(1).U8(5).U8(1))},
        {"point reset composition of two materials",
         [&] { return SendPointResetComposition(EntityKey(0x50005, 9), true, scroll, bound, -7); }, 0x1416,
         RequestBody(kit::LeBytes().U32(0x50005).U32(9).U8(1).U32(0x2C0009).U32(31).U8(1).U8(5).U32(0x280002).U32(32).U8(2).U8(6).U32(0xFFFFFFF9))},
        // The item windows of an NPC or an item pair.
        {"dungeon ticket used at the NPC", [&] { return SendTicketUse(scroll, EntityKey(0x50006, 44)); }, 0x1414,
         RequestBody(kit::LeBytes().U32(0x2C0009).U32(31).U8(1).U8(5).U32(0x50006).U32(44))},
        {"safe reinforce by ticket", [&] { return SendSafeReinforce(bound, scroll, 8); }, 0x1472,
         RequestBody(kit::LeBytes().U32(0x280002).U32(32).U8(2).U8(6).U32(0x2C0009).U32(31).U8(1).U8(5).U8(8))},
        {"accessory changed", [&] { return SendChangeAccessory(scroll, bound); }, 0x2324,
         RequestBody(kit::LeBytes().U32(0).U32(0x2C0009).U32(31).U8(1).U8(5).U32(0x280002).U32(32).U8(2).U8(6))},
        {"discounted buy in the second mode",
         [&] { return SendDiscountBuy(EntityKey(0x50007, 3), NuvorID2(0x280010, 0), 4, 11, 20, scroll, true); }, 0x1514,
         RequestBody(kit::LeBytes().U32(0x50007).U32(3).U32(0x280010).U32(0).U8(4).U8(11).U8(20).U32(31).U8(1).U8(5).U8(1))},
        // The spirit weapons, the reuse windows, the exchange page, the consignment buy, the remote stall buy.
        {"spirit weapon fed", [&] { return SendSpiritWeaponFeed(scroll, bound); }, 0x3007,
         RequestBody(kit::LeBytes().U32(0x2C0009).U32(31).U8(1).U8(5).U32(0x280002).U32(32).U8(2).U8(6))},
        {"spirit weapon evolved", [&] { return SendSpiritWeaponEvolve(scroll, bound); }, 0x3003,
         RequestBody(kit::LeBytes().U32(0x2C0009).U32(31).U8(1).U8(5).U32(0x280002).U32(32).U8(2).U8(6))},
        {"spirit weapon copied without a third item", [&] { return SendSpiritWeaponCopy(bound, scroll, nullptr); }, 0x3004,
         RequestBody(kit::LeBytes().U32(0x280002).U32(32).U8(2).U8(6).U32(0x2C0009).U32(31).U8(1).U8(5).Zeros(10))},
        {"items recycled", [&] { return SendReuseRecycle({&scroll, &bound}); }, 0x1467,
         RequestBody(kit::LeBytes().U8(2).U32(0x2C0009).U32(31).U8(1).U8(5).U32(0x280002).U32(32).U8(2).U8(6).Zeros(80))},
        {"reuse combination with one bonus item", [&] { return SendReuseCombination(7, scroll, bound, nullptr, {&scroll}); },
         0x146C,
         RequestBody(kit::LeBytes().U32(7).U32(0x2C0009).U32(31).U8(1).U8(5).U32(0x280002).U32(32).U8(2).U8(6).Zeros(10).U8(1)
                         .U32(0x2C0009).U32(31).U8(1).U8(5).Zeros(50))},
        {"exchange page asked", [] { return SendExchangePage(3); }, 0x1450, RequestBody(kit::LeBytes().U8(3))},
        {"exchange with nothing placed: five empty records", [] { return SendExchangeItems({nullptr}); }, 0x1451,
         [] {
             // No item is placed: the list holds a single null pointer, and the body still has its
             // full length, 2 bytes and five records, 2 + 5 * 61 = 307.
             kit::LeBytes body;
             body.U8(0).U8(0);
             for (int i = 0; i < 5; ++i) body.Zeros(50).U8(0xFF).U8(0xFF).Zeros(9);
             return RequestBody(body);
         }()},
        {"consignment offer bought without a coupon",
         [] { return SendConsignBuy(NuvorID2(0x280010, 0x66), 900, 0x100000000, nullptr); }, 0x1D1C,
         RequestBody(kit::LeBytes().U32(0x280010).U32(0x66).U32(900).U32(0).U32(1).Zeros(10))},
        {"consignment offer bought with a coupon", [&] { return SendConsignBuy(NuvorID2(0x280010, 0x66), 900, 5, &scroll); },
         0x1D1C, RequestBody(kit::LeBytes().U32(0x280010).U32(0x66).U32(900).U32(5).U32(0).U32(0x2C0009).U32(31).U8(1).U8(5))},
        {"remote stall buy by ticket",
         [] { return SendRemoteStallBuy({"Seller", NuvorID2(0x2C0010, 12), 1, 3}); }, 0x144A,
         RequestBody(kit::LeBytes().Text("Seller", 21).U32(0x2C0010).U32(12).U8(1).U8(3))},
    };
    // Now the stored calls run, through the fixture's core and against its server. This has to
    // stay in the same scope as the table, because scroll, bound, memo and the others are held by
    // reference. Covering one more request takes just one more row above.
    kit::ExpectSentRequests(core, server, cases);
}

// Lines the chat refuses before anything goes out: a type without a request, a text above 160 bytes, a
// whisper without its addressee or with one above 20 characters.
TEST_F(WindowRequests, ChatLinesThatSendNothing) {
    // The arguments start with the channel type, an id, the text and the addressee. The text is a
    // plain "x", so type 6 is what gets this line refused.
    EXPECT_FALSE(SendChatLine(6, 1, "x", "", nullptr));
    // Type 17 is one that does go out, as the table's row with "hey" shows, so the length alone,
    // one byte above the limit, stops this line. It is refused whole and not cut, unlike the memo
    // or the guild notice.
    EXPECT_FALSE(SendChatLine(17, 1, std::string(161, 'x'), "", nullptr));
    EXPECT_FALSE(SendChatLine(5, 1, "x", "", nullptr));
    // 21 letters, one more than a name may have. The addressee is not cut to 20 as in the guild
    // and mail look-ups: a shortened name could be another player's, and the whisper would go
    // there.
    EXPECT_FALSE(SendChatLine(5, 1, "x", std::string(21, 'n'), nullptr));
    // The false answers alone would not show that nothing went out, so the double is asked too;
    // zero frames are expected from all four calls together.
    EXPECT_TRUE(kit::TakeSentFrames(core, server, 0, 150).empty());
}

// The account link's login and authentication go out on link 3, whole and zero-padded.
TEST_F(WindowRequests, TheAccountRequestsGoOutOnTheAccountLink) {
    // A second double just for the account link. The fixture's own server stays connected, so the
    // two destinations can be told apart.
    kit::GameServerDouble account;
    // The link at index 3 is exchanged, and the test sets up the replacement through the returned
    // pointer. It does not delete it.
    CServerPacketManager* link = core.ReplaceLink(3);
    link->address.SetAddress(account.HostPort().c_str());
    ASSERT_TRUE(link->Connect(account.Port()));
    ASSERT_TRUE(account.WaitForClient());
    // Login body: 21 bytes for the account, 51 for the password, 3 for "EN" and 16 zeros, 91 in
    // all.
    EXPECT_EQ(SendAccountLogin("kavelwright", "hunter2", "EN"), 0);
    // The authentication starts with the same three widths, 21, 51 and 3, then has 31 bytes for
    // "1,2,3,4", the byte 1, 16 zeros and a four-byte 0: 127 bytes.
    EXPECT_EQ(SendAccountAuth("kavelwright", "second", "EN", "1,2,3,4", 1), 0);
    // Frames are read from account and not from server: a request sent on the wrong link would be
    // missing here, and the count of two would fail.
    const auto frames = kit::TakeSentFrames(core, account, 2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].opcode, 0xC004u);
    EXPECT_EQ(frames[0].body, RequestBody(kit::LeBytes().Text("kavelwright", 21).Text("hunter2", 51).Text("EN", 3).Zeros(16)));
    EXPECT_EQ(frames[1].opcode, 0xC005u);
    EXPECT_EQ(frames[1].body, RequestBody(kit::LeBytes()
                                              .Text("kavelwright", 21)
                                              .Text("second", 51)
                                              .Text("EN", 3)
                                              .Text("1,2,3,4", 31)
                                              .U8(1)
                                              .Zeros(16)
                                              .U32(0)));
}

// A lowering kind or a point reset opcode outside the requests' own sends nothing.
TEST_F(WindowRequests, RequestsOutsideTheirKindsSendNothing) {
    // Left at its defaults: what gets the calls refused is the kind, not the contents of the
    // request.
    lowering::DownEnchantRequest request;
    // std::function gives lambdas with different captures one type. The third row uses 0x1416, an
    // opcode that is in use, but for the reset by composition. The item form goes out under 0x1417
    // and 0x1418, as the table shows, and must not put its differently shaped body under this one.
    const std::vector<std::pair<const char*, std::function<int()>>> cases = {
        {"lowering kind 4", [&] { return lowering::SendDownEnchant(4, request); }},
        {"lowering kind -1", [&] { return lowering::SendDownEnchant(-1, request); }},
        {"point reset by the composition's opcode", [] { return SendPointResetUse(0x1416, NuvorID2(1, 2), 0, 0, false); }},
    };
    for (const auto& [name, send] : cases) {
        // Adds the row's name to a failure, since all three rows share the check below.
        SCOPED_TRACE(name);
        EXPECT_EQ(send(), 1);
    }
    // Whatever might still wait in the core is pushed out first. Without it the empty list could
    // just mean that a wrongly made frame had not left yet.
    core.FlushSend();
    EXPECT_TRUE(server.Received().empty());
}

}  // namespace
