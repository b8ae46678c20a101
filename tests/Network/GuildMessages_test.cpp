// The guild messages on the guild model: lists, relations, alliances, wars, grades, charts, marks,
// and the requests and prompts the model sends and opens.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/UIFriendORGuildList.h"
#include "Guild/GuildDataManager.h"
#include "Guild/GuildWareHouse.h"
#include "Interface3/Guild/GuildWindowMgr2.h"
#include "Interface3/Guild/RankManager_2.h"
#include "Interface3/Guild/RankMemberListMgr.h"
#include "Interface3/Guild/RankMemberList_2.h"
#include "Interface3/Guild/GuildWindowMgr3.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarInfo.h"
#include "Interface3/Guild/UIGuildWarNpcMgr.h"
#include "Interface3/Guild/UIGuildWarNpcPages.h"
#include "Interface/UIControlItemListBox.h"
#include "Interface3/MainInterface/EntityInfoSpriteInWorldMgr.h"
#include "Interface3/MainInterface/RemainTimeMsgDlg.h"
#include "Interface3/MainInterface/UIGuildPointBuyDlg.h"
#include "Interface3/MainInterface/UIGuildSkillPointBuyDlg.h"
#include "Network/Disposer.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "support/ItemKit.h"
#include "support/TableKit.h"
#include "tables/DataTableSchemas.h"
#include "Network/GuildMessages.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "app/state/ContentsManager.h"
#include "support/BugReportRecorder.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"
#include "support/GuildBodies.h"
#include "support/ProtocolDispatch.h"
#include "support/ScreenPortRecorder.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "support/ClientProcess.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <iterator>

#include <algorithm>

namespace {

class GuildMessages : public ::testing::Test {
protected:
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        world.AddTemplate(0x30100);
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 100).At(0, 0, 0).Insert(world.Scene()));
        local->name = "Me";
        other = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 200).At(50, 0, 0).Insert(world.Scene()));
        other->name = "Other";
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = local;
        SetGameStarted(true);
    }
    void TearDown() override {
        SetGameStarted(false);
        g_pPlayerEntity = nullptr;
    }
    int Dispatch(uint32_t opcode, const std::vector<uint8_t>& body) {
        return kit::DispatchBody(core, opcode, body);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& l : chat.lines) out.push_back(l.text);
        return out;
    }
    void Connect() { ASSERT_TRUE(kit::ConnectToDouble(core, server)); }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        return kit::TakeSentFrames(core, server, count, count ? kit::kSentFramesWaitMs : 150);
    }
    // The player founded guild 100 ("Ours") and is its master.
    void OwnGuild() {
        local->SetGuildId(100);
        guild.guildId = 100;
        guild.SetGuildName("Ours");
    }
    void Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }
    // A window of the manager, as the window manager would have created it.
    template <class Window>
    Window* Add(Window* window) {
        ui.AddWindow(window);
        return window;
    }

    kit::TextInputRig rig;
    CContentsManager contents;
    kit::ChatTexts texts{60072, 12042, 7525, 7637, 7544, 7588, 7547, 7548, 7549, 7546, 7553, 60073, 60074, 12000, 12001, 7620, 7647,
                         7501, 7505, 61020, 60007, 7639, 7640, 12037, 12046, 12047, 12048, 7604, 7605, 7608, 943, 944,
                         945, 946, 947, 948, 949, 950, 951, 60056, 7504, 7511, 7633, 7584, 7582, 7752, 1903100,
                         1903101, 1903109, 2002201, 60010};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    CUIMsgBoxMgr boxes;
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    kit::GameServerDouble server;
    kit::BugReportRecorder reports;
    GuildDataManager guild;
    CPlayer* local = nullptr;
    CPlayer* other = nullptr;
};

TEST_F(GuildMessages, GuildListPagesBuildTheTableAndAFirstPageRebuildsIt) {
    kit::GuildListEntryBytes a{.id = 11, .name = "Alpha", .members = 12, .master = "Ann", .level = 3, .ally = 12,
                               .allyName = "Beta", .allyMembers = 7, .listNumber = 4, .openToChallenge = 1};
    kit::GuildListEntryBytes c{.id = 13, .name = "Gamma", .members = 5, .master = "Cid"};
    ASSERT_EQ(a.Bytes().size(), 73u);
    ASSERT_EQ(kit::GuildListBody(1, 2, {a}).size(), 3656u);
    Dispatch(0x1C20, kit::GuildListBody(1, 2, {a}));
    Dispatch(0x1C20, kit::GuildListBody(2, 2, {c}));
    ASSERT_NE(guild.FindGuild(11), nullptr);
    const GuildRecord& alpha = *guild.FindGuild(11);
    EXPECT_EQ(alpha.name, "Alpha");
    EXPECT_EQ(alpha.masterName, "Ann");
    EXPECT_EQ(alpha.memberCount, 12);
    EXPECT_EQ(alpha.level, 3);
    EXPECT_EQ(alpha.allyGuildId, 12);
    EXPECT_EQ(alpha.listNumber, 4);
    EXPECT_TRUE(alpha.openToChallenge);
    EXPECT_FALSE(alpha.openToAlliance);
    EXPECT_TRUE(alpha.listed);
    EXPECT_EQ(guild.FindGuild(12)->name, "Beta");
    EXPECT_EQ(guild.FindGuild(12)->memberCount, 7);
    EXPECT_FALSE(guild.FindGuild(12)->listed);
    EXPECT_NE(guild.FindGuild(13), nullptr);  // the second page adds to the first

    // A new first page starts from empty; an entry with ally 0 keeps the ally its record had.
    kit::GuildListEntryBytes again = a;
    again.ally = 0;
    Dispatch(0x1C20, kit::GuildListBody(1, 1, {again}));
    EXPECT_EQ(guild.FindGuild(13), nullptr);
    EXPECT_EQ(guild.FindGuild(12), nullptr);
    ASSERT_NE(guild.FindGuild(11), nullptr);
    guild.FindGuild(11)->allyGuildId = 55;
    Dispatch(0x1C20, kit::GuildListBody(2, 2, {again}));
    EXPECT_EQ(guild.FindGuild(11)->allyGuildId, 55);

    // A count above the list's 50, or beyond the body, reads what is there; a result drops it.
    std::vector<uint8_t> many = kit::GuildListBody(1, 1, {c}, 200);
    Dispatch(0x1C20, many);
    EXPECT_EQ(guild.Guilds().size(), 1u);
    many.resize(6 + 73 / 2);
    Dispatch(0x1C20, many);
    EXPECT_TRUE(guild.Guilds().empty());
    many = kit::GuildListBody(1, 1, {a});
    many[0] = 3;
    Dispatch(0x1C20, many);
    EXPECT_TRUE(guild.Guilds().empty());
    EXPECT_TRUE(Lines().empty());
}

TEST_F(GuildMessages, RelationsAnswerAndTheHostilityRule) {
    OwnGuild();
    EXPECT_FALSE(guild.IsHostileGuild(20));  // my guild has no record yet
    // Guild 20 (allied to 21) is at war with 100 and with 30; B = 21 is at war with 40 (allied to 41).
    const auto body = kit::GuildRelationsBody(20, {{100, 0}, {30, 31}}, 21, {{40, 41}});
    ASSERT_EQ(body.size(), 331u);
    guild.relationRequestPending = 1;
    Dispatch(0x1C25, body);
    EXPECT_EQ(guild.relationRequestPending, 0);
    EXPECT_EQ(guild.FindGuild(20)->hostileGuilds, (std::vector<int32_t>{100, 30}));
    EXPECT_EQ(guild.FindGuild(100)->hostileGuilds, (std::vector<int32_t>{20}));
    EXPECT_EQ(guild.FindGuild(20)->allyGuildId, 21);
    EXPECT_EQ(guild.FindGuild(30)->allyGuildId, 31);
    EXPECT_TRUE(guild.FindGuild(20)->relationsKnown);
    EXPECT_TRUE(guild.FindGuild(21)->relationsKnown);
    EXPECT_EQ(guild.FindGuild(40)->allyGuildId, 41);
    EXPECT_TRUE(guild.IsHostileGuild(20));   // at war with mine
    EXPECT_TRUE(guild.IsHostileGuild(21));   // the ally of a guild at war with mine
    EXPECT_FALSE(guild.IsHostileGuild(30));
    EXPECT_FALSE(guild.IsHostileGuild(0));
    // The player entities' attack rule asks the same.
    other->SetGuildId(21);
    EXPECT_TRUE(local->IsHostileTo(other));
    other->SetGuildId(30);
    EXPECT_FALSE(local->IsHostileTo(other));
    // My ally 50 is at war with 60: 60 and its ally 61 are hostile to me too.
    guild.LinkAlliance(100, 50);
    EXPECT_EQ(guild.allyGuildId, 50);
    guild.LinkHostile(50, 100, 60, 61);
    EXPECT_TRUE(guild.IsHostileGuild(60));
    EXPECT_TRUE(guild.IsHostileThroughAlly(100, 60));
    EXPECT_FALSE(guild.IsHostileThroughAlly(100, 20));
    guild.UnlinkHostile(50, 100, 60, 61);
    EXPECT_FALSE(guild.IsHostileGuild(60));

    // A guild without ally (B = 0) keeps its list and is known, but links no alliance.
    Dispatch(0x1C25, kit::GuildRelationsBody(70, {{71, 72}}, 0, {}));
    EXPECT_TRUE(guild.FindGuild(70)->relationsKnown);
    EXPECT_EQ(guild.FindGuild(70)->allyGuildId, 0);
    EXPECT_EQ(guild.FindGuild(71)->allyGuildId, 72);
    // Counts above 20 read 20 pairs.
    auto big = kit::GuildRelationsBody(80, {{81, 0}}, 0, {});
    big[5] = 250;
    Dispatch(0x1C25, big);
    EXPECT_EQ(guild.FindGuild(80)->hostileGuilds, (std::vector<int32_t>{81}));

    // A refused request frees the next one and says nothing (the player did not ask); nothing is stored.
    EXPECT_TRUE(Lines().empty());
    guild.relationRequestPending = 1;
    auto refused = kit::GuildRelationsBody(90, {{91, 0}}, 0, {});
    refused[0] = 10;
    Dispatch(0x1C25, refused);
    EXPECT_EQ(guild.relationRequestPending, 0);
    EXPECT_EQ(guild.FindGuild(90), nullptr);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(GuildMessages, DissolutionsAndAllianceEnds) {
    OwnGuild();
    guild.LinkAlliance(100, 50);
    guild.allyGuildName = "Friends";
    other->SetGuildId(50);
    other->SetGuildName("Friends");
    Dispatch(0x2109, kit::BytesOf(kit::LeBytes().I32(50)));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"FriendsT7525"}));
    EXPECT_EQ(guild.allyGuildId, 0);
    EXPECT_EQ(guild.FindGuild(50), nullptr);
    EXPECT_EQ(guild.FindGuild(100)->allyGuildId, 0);
    EXPECT_EQ(other->GetGuildId(), other->GetCharacterId());
    EXPECT_TRUE(other->GetGuildName().empty());
    chat.lines.clear();
    guild.allyGuildId = 51;  // an ally whose name never came
    Dispatch(0x2109, kit::BytesOf(kit::LeBytes().I32(51)));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T7637"}));

    // My own guild, dissolved while I am its master: 7544 and the reset to my own id.
    chat.lines.clear();
    guild.memberInfos.push_back(GuildMemberInfo{});
    Dispatch(0x2109, kit::BytesOf(kit::LeBytes().I32(100)));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T7544"}));
    EXPECT_TRUE(guild.memberInfos.empty());
    EXPECT_EQ(local->GetGuildId(), 0u);
    EXPECT_EQ(guild.guildId, 100);  // the player's own character id
    EXPECT_FALSE(guild.HasGuild());
    EXPECT_TRUE(guild.IsMyGuild(100));
    EXPECT_FALSE(guild.IsMyGuild(0));

    // The alliance-break answer: code 28 is text 99's; success prints the ally then 7525.
    chat.lines.clear();
    Dispatch(0x1C11, {28});
    Dispatch(0x1C10, {28, 0});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T12001", "T12000"}));
}

TEST_F(GuildMessages, WarAmountsGradesAndChartMoves) {
    OwnGuild();
    guild.GetOrCreateGuild(100);
    Dispatch(0x1C12, kit::BytesOf(kit::LeBytes().U8(72).U64(1230000)));
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[1], "T60073 1,230,000 T60074");
    EXPECT_EQ(guild.FindGuild(100)->memberCount, 123);
    chat.lines.clear();
    Dispatch(0x1C12, kit::BytesOf(kit::LeBytes().U8(0).U64(0)));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T7553"}));

    // A grade notice for me sets my grade; 0 leaves it.
    Dispatch(0x1C15, {4});
    EXPECT_EQ(local->guildLevel, 4);
    Dispatch(0x1C15, {0});
    EXPECT_EQ(local->guildLevel, 4);

    // The member table, then a chart move to level 0, index 0: grade 1, authority 4, text 7647.
    kit::LeBytes table;
    table.U8(2).U8(1).Bytes(kit::MemberInfoBytes(0x30100, 100, "Me", 5, 0xFF, 1, 1));
    table.Bytes(kit::MemberInfoBytes(0x30100, 300, "Mate", 3, 0x24, 2, 1));
    Dispatch(0x2104, kit::BytesOf(table));
    ASSERT_EQ(guild.memberInfos.size(), 2u);
    EXPECT_EQ(local->guildAuthority, 0xFF);
    const GuildMemberInfo* mate = guild.FindMemberInfo(300);
    ASSERT_NE(mate, nullptr);
    EXPECT_TRUE(mate->isGrade3 && !mate->isGrade1 && !mate->isGrade5);
    EXPECT_TRUE(mate->authority1 && mate->authority2 && !mate->authority3 && !mate->authority4 && !mate->authority5);
    chat.lines.clear();
    Dispatch(0x2112, kit::BytesOf(kit::LeBytes().U32(300).U8(0).I16(0).U16(0)));
    mate = guild.FindMemberInfo(300);
    EXPECT_EQ(mate->grade, 1);
    EXPECT_TRUE(mate->isGrade1);
    EXPECT_EQ(mate->authorityBits, 4);
    EXPECT_EQ(mate->formationLevel, 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T7647"}));
    Dispatch(0x2112, kit::BytesOf(kit::LeBytes().U32(999).U8(1).I16(1).U16(0)));  // not a member: nothing
    EXPECT_EQ(guild.memberInfos.size(), 2u);
}

TEST_F(GuildMessages, RequestsAreTheirHandWrittenBodies) {
    Connect();
    OwnGuild();
    GuildRecord* target = guild.GetOrCreateGuild(7);
    target->openToChallenge = true;
    guild.RequestChallenge(7, 1.0);
    guild.RequestChallenge(7, 100.0);
    guild.RequestGuildRate(9);
    guild.RequestGuildRate(-3);
    auto frames = Sent(4);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].opcode, 0x1C12);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(frames[1].body, (std::vector<uint8_t>{7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100}));
    EXPECT_EQ(frames[2].opcode, 0x1C1F);
    EXPECT_EQ(frames[2].body, (std::vector<uint8_t>{5}));
    EXPECT_EQ(frames[3].body, (std::vector<uint8_t>{0}));

    // Refusals before anything goes out: 0.5 and 100.5 (119), the ally first (104), a member (11).
    guild.RequestChallenge(7, 0.5);
    guild.RequestChallenge(7, 100.5);
    guild.allyGuildId = 7;
    guild.RequestChallenge(7, 0.5);
    guild.allyGuildId = 0;
    guild.guildId = 99;
    guild.RequestChallenge(7, 50);
    guild.RequestAlliance(7);  // not the master: nothing at all
    ASSERT_EQ(Lines().size(), 4u);
    EXPECT_EQ(Lines()[0], "T12046 1 T12047 100 T12048");
    EXPECT_EQ(Lines()[2], "T12037");
    EXPECT_EQ(Lines()[3], "T7605");
    // The master cannot leave his guild; nor can a player whose guild id is 0.
    guild.guildId = 100;
    EXPECT_FALSE(guild.ConfirmLeaveGuild());
    guild.guildId = 0;
    EXPECT_FALSE(guild.ConfirmLeaveGuild());
    EXPECT_EQ(Lines().back(), "T60007");
    EXPECT_TRUE(Sent(0).empty());

    // Relations are asked once per unknown guild, never while an answer is pending.
    guild.RequestRelations(40);
    guild.RequestRelations(41);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1C25);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{40, 0, 0, 0}));
    Dispatch(0x1C25, kit::GuildRelationsBody(40, {}, 0, {}));
    guild.RequestRelations(40);  // known now
    guild.RequestRelations(0);
    EXPECT_TRUE(Sent(0).empty());
    guild.RequestRelations(41);
    EXPECT_EQ(Sent(1).size(), 1u);
}

TEST_F(GuildMessages, PromptsOpenTheirBoxes) {
    // An invitation from a player out of sight: text 7501 (its voice is sys_voice08) and no box.
    Dispatch(0x210D, kit::BytesOf(kit::LeBytes().U8(0).U32(999)));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T7501"}));
    EXPECT_EQ(boxes.FindBoxByKind(GuildDataManager::kBoxInvitation), nullptr);
    // From the player beside me: a box of kind 40 keeping his key.
    Dispatch(0x210D, kit::BytesOf(kit::LeBytes().U8(0).U32(200)));
    CUIMsgBox* box = boxes.FindBoxByKind(GuildDataManager::kBoxInvitation);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(uint32_t(box->GetOwnerValue2()), 200u);
    Dispatch(0x210D, kit::BytesOf(kit::LeBytes().U8(198).U32(200)));  // 198 says nothing
    EXPECT_EQ(Lines().size(), 1u);
    // Its OK sends the accept byte and the inviter.
    Connect();
    box->OnResult(1);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x210E);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{1, 200, 0, 0, 0}));
}

TEST_F(GuildMessages, MarksBecomeTexturesOnlyFromTheirOneShape) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    const std::string good = kit::MarkTarga(0xFF336699);
    ASSERT_EQ(good.size(), 1068u);
    Dispatch(0x1C16, kit::GuildMarkBody(5, good));
    GuildMarkEntry* entry = guild.guildMarks.Find(5);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->texture, nullptr);
    NuvorTexture2* first = entry->texture.get();
    Dispatch(0x1C16, kit::GuildMarkBody(5, kit::MarkTarga(0xFF000000)));
    EXPECT_EQ(guild.guildMarks.Find(5)->texture.get(), first);  // a second image is ignored
    // Not the one shape: run-length, 24-bit, 32 x 32, cut short. The entry stays empty, tried again later.
    std::string rle = good, deep = good, wide = good;
    rle[2] = 10;
    deep[16] = 24;
    wide[12] = 32;
    for (const std::string& bad : {rle, deep, wide, good.substr(0, 600)}) {
        Dispatch(0x1C16, kit::GuildMarkBody(6, bad));
        ASSERT_NE(guild.guildMarks.Find(6), nullptr);
        EXPECT_EQ(guild.guildMarks.Find(6)->texture, nullptr);
    }
    Dispatch(0x1C16, kit::GuildMarkBody(6, good));
    EXPECT_NE(guild.guildMarks.Find(6)->texture, nullptr);
    Dispatch(0x1C16, kit::GuildMarkBody(0, good));
    EXPECT_EQ(guild.guildMarks.Size(), 2u);
    EXPECT_FALSE(guild.guildMarks.AddEmpty(6));
}

TEST_F(GuildMessages, WarehouseMoneyNoticePrintsTheLineOfItsKindAndKeepsTheBalance) {
    ASSERT_NE(guild.GetWareHouse(), nullptr);  // made with the model
    struct Case {
        uint8_t kind;
        int64_t amount;
        const char* line;
    };
    for (const Case& c : {Case{6, 500, "T950 500 T951"}, Case{12, 500, "500 T951"}, Case{16, -700, "T948 700 T949"},
                          Case{17, -300, "T947 300 T949"}, Case{26, 5, nullptr}, Case{27, 5, nullptr},
                          Case{3, 5, "T946 9000 T945"}}) {
        chat.lines.clear();
        guild.GetWareHouse()->money = 0;
        Dispatch(0x1C1E, kit::BytesOf(kit::LeBytes().U8(c.kind).U64(uint64_t(c.amount)).U64(9000)));
        EXPECT_EQ(Lines(), c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{}) << int(c.kind);
        EXPECT_EQ(guild.GetWareHouse()->money, 9000u);
    }
}

TEST_F(GuildMessages, ASecondJoinRequestWaitsForTheFirstAnswer) {
    Connect();
    ASSERT_TRUE(guild.PromptJoinRequest(other->key.type, 200));
    CUIMsgBox* box = boxes.FindBoxByKind(GuildDataManager::kBoxJoinRequest);
    ASSERT_NE(box, nullptr);
    box->OnResult(1);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1C04);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{200, 0, 0, 0, 100, 0, 0, 0}));  // the asked player, then me
    chat.lines.clear();
    EXPECT_FALSE(guild.PromptJoinRequest(other->key.type, 200));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T60056"}));
    // The answer (refused) ends the wait.
    Dispatch(0x1C05, kit::BytesOf(kit::LeBytes().U8(0).U8(0).U32(200).U32(0)));
    EXPECT_TRUE(guild.PromptJoinRequest(other->key.type, 200));
}

TEST_F(GuildMessages, ChartPlacesOutsideTheTenRowsAreRefused) {
    Dispatch(0x2104, kit::BytesOf(kit::LeBytes().U8(1).U8(1).Bytes(kit::MemberInfoBytes(0x30100, 300, "Mate", 3, 0x24, 2, 1))));
    ASSERT_NE(guild.FindMemberInfo(300), nullptr);
    for (const auto& [level, index] : std::vector<std::pair<int, int>>{{11, 1}, {3, 5}, {2, 0}, {0, 1}, {1, -1}, {255, 1}}) {
        Dispatch(0x2112, kit::BytesOf(kit::LeBytes().U32(300).U8(uint8_t(level)).I16(int16_t(index)).U16(0)));
        const GuildMemberInfo* mate = guild.FindMemberInfo(300);
        EXPECT_EQ(mate->formationLevel, 2) << level << "," << index;
        EXPECT_EQ(mate->formationSlot, 1);
        EXPECT_EQ(mate->grade, 3);
    }
    EXPECT_EQ(reports.Reports().size(), 6u);
    // The last place of the tenth row is a place.
    Dispatch(0x2112, kit::BytesOf(kit::LeBytes().U32(300).U8(10).I16(512).U16(0)));
    EXPECT_EQ(guild.FindMemberInfo(300)->formationLevel, 10);
    EXPECT_EQ(guild.FindMemberInfo(300)->formationSlot, 512);
    EXPECT_EQ(reports.Reports().size(), 6u);
}

// Window 18: the member pages, the grade change, the member lookup, the rank page and the information.
TEST_F(GuildMessages, TheGuildWindowShowsTheAnswersOfItsPages) {
    auto* window = Add(new CGuildWindowMgr2(&ui));
    Connect();
    auto member = [](uint32_t id, const char* name, int16_t level, uint8_t grade, bool online) {
        return kit::LeBytes().U32(0x30100).U32(id).Text(name, 21).I16(level).U8(7).U8(grade).U8(online ? 1 : 0).Str();
    };
    kit::LeBytes list;
    list.U8(0).I16(3).I16(2).U8(3).Bytes(member(100, "Me", 40, 5, true)).Bytes(member(300, "Ann", 33, 3, true));
    list.Bytes(member(301, "Bob", 20, 1, false)).Zeros(34 * 97);
    ASSERT_EQ(list.Str().size(), 3406u);
    Dispatch(0x1C26, kit::BytesOf(list));
    // The member list page refreshes from the model (its rows are the guild windows' tests).
    ASSERT_EQ(guild.rankMemberList.size(), 3u);
    EXPECT_EQ(window->GetMemberListPage()->GuildList()->ListTotal(), 3);
    EXPECT_EQ(window->GetMemberListPage()->GuildList()->ListCount(), 2);
    EXPECT_EQ(local->guildLevel, 5);  // my own row gives me my grade
    Dispatch(0x1C09, kit::BytesOf(kit::LeBytes().U8(0).U32(300).U8(1).U8(0)));
    EXPECT_EQ(guild.rankMemberList.begin()->grade, 5);
    EXPECT_EQ(std::next(guild.rankMemberList.begin())->grade, 1);

    // A failed member lookup (the tab's own test is the guild windows') shows its result.
    chat.lines.clear();
    Dispatch(0x1C0D, kit::BytesOf(kit::LeBytes().U8(15).U32(300).U8(0x24).U8(0)));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T7608"}));

    // The formation answers reach the formation page; 0x1C18 ends a refresh's wait whatever its result.
    window->formationRequestPending = 1;
    chat.lines.clear();
    Dispatch(0x1C18, kit::BytesOf(kit::LeBytes().U8(56).Zeros(482)));
    EXPECT_EQ(window->formationRequestPending, 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T60010"}));
    auto rank = [](uint32_t id, const char* name) { return kit::LeBytes().U32(id).Text(name, 21).U8(4).U8(1).U8(9).I16(50).Str(); };
    kit::LeBytes block;
    block.U8(0).Bytes(rank(100, "Me")).Zeros(30).U8(4).U8(10);
    for (int i = 0; i < 14; ++i) block.Bytes(rank(400 + i, "R"));
    ASSERT_EQ(block.Str().size(), 483u);
    Dispatch(0x1C18, kit::BytesOf(block));
    const CRankManager_2& page = *window->GetFormationPage();
    ASSERT_EQ(page.OwnChain().size(), 15u);
    EXPECT_EQ(page.OwnChain().front()->characterId, 400u);
    EXPECT_EQ(page.OwnChain().back()->characterId, 413u);
    EXPECT_EQ(page.OwnChain().back()->listValue1, 50);
    Dispatch(0x1C19, kit::BytesOf(block));
    EXPECT_EQ(page.OwnChain().back()->listValue1, 0);  // a look-up by name gives no levels

    // The information block of my guild.
    kit::LeBytes info;
    info.U8(0).U8(0).I32(100).Text("Ours", 18).Text("Me", 21).I32(12).Text("Hello", 101).Text("Friends", 18);
    ASSERT_EQ(info.Str().size(), 168u);
    Dispatch(0x1C03, kit::BytesOf(info));
    EXPECT_EQ(guild.guildName, "Ours");
    EXPECT_EQ(guild.guildMessage, "Hello");
    EXPECT_EQ(guild.allyGuildName, "Friends");
}

// The guild-war window, the war information window and the mail recipient list follow the answers.
TEST_F(GuildMessages, WarWindowsAndTheRecipientListFollowTheAnswers) {
    kit::TempDataRoot root;
    ASSERT_TRUE(kit::WriteWindowLayouts(root));
    auto* war = Add(new CUIGuildWarNpcMgr(&ui));
    const auto rows = [](CUIGuildWarNpcPage* page) {
        std::vector<std::string> out;
        CUIControlItemListBox* list = page->List();
        for (int i = 0; list && i < list->GetRowCount(); ++i) out.push_back(list->GetItem(i)->GetCell(0)->text);
        return out;
    };
    auto* info = Add(new CUIAreaOccupyGuildWarInfo(&ui, 100, 100, 212, 179));
    auto* names = Add(new KavelUIHelper::CUIFriendORGuildList(488, "post_list.ui"));
    kit::GuildListEntryBytes a{.id = 11, .name = "Alpha", .master = "Ann", .ally = 12, .allyName = "Beta"};
    kit::GuildListEntryBytes c{.id = 13, .name = "Gamma", .master = "Cid"};
    Dispatch(0x1C20, kit::GuildListBody(1, 2, {a}));
    EXPECT_TRUE(rows(war->GuildsInfoPage()).empty());  // not the last page yet
    Dispatch(0x1C20, kit::GuildListBody(2, 2, {c}));
    EXPECT_EQ(rows(war->GuildsInfoPage()), (std::vector<std::string>{"Alpha (0)", "Gamma (0)"}));  // the ally 12 is not listed
    kit::LeBytes warList;
    warList.U8(0).U8(1).U8(1).Bytes(c.Bytes().substr(0, 70)).U8(0).U8(2).U8(5).I32(77).Zeros(77 * 9);
    ASSERT_EQ(warList.Str().size(), 773u);
    Dispatch(0x1C21, kit::BytesOf(warList));
    EXPECT_EQ(rows(war->ApplicationPage()), (std::vector<std::string>{"Gamma (0)"}));  // flag 1: the sent ones
    EXPECT_TRUE(rows(war->RejectPage()).empty());
    EXPECT_EQ(guild.FindGuild(13)->warState, 2);

    // A guild summary renames the war information's row of that guild.
    areawar::GuildPoints points;
    points.count = 1;
    points.entries[0].guildId = 13;
    info->ShowGuildPoints(points);
    kit::LeBytes summary;
    summary.U8(0).I32(13).I32(11).Text("Gamma II", 18).Text("Cid", 21).I16(8).U16(0);
    ASSERT_EQ(summary.Str().size(), 52u);
    guild.ApplyGuildSummary(reinterpret_cast<const uint8_t*>(summary.Str().data()));
    EXPECT_EQ(guild.FindGuild(13)->masterName, "Cid");
    EXPECT_EQ(info->GetRowGuild(0), 13u);

    // The member table gives the recipient list my guild's names, a newcomer is added, dissolving empties it.
    kit::LeBytes table;
    table.U8(2).U8(1).Bytes(kit::MemberInfoBytes(0x30100, 100, "Me", 5, 0xFF)).Bytes(kit::MemberInfoBytes(0x30100, 300, "Mate", 1, 4));
    Dispatch(0x2104, kit::BytesOf(table));
    EXPECT_EQ(names->GuildNames(), (std::vector<std::string>{"Mate"}));
    Dispatch(0x2106, kit::BytesOf(kit::LeBytes().U32(301).U32(0x30100).Text("Newbie", 21).U8(10).Zeros(3).I32(100).Text("Ours", 18)));
    EXPECT_EQ(names->GuildNames(), (std::vector<std::string>{"Mate", "Newbie"}));
    Dispatch(0x2109, kit::BytesOf(kit::LeBytes().I32(100)));
    EXPECT_TRUE(names->GuildNames().empty());
}

// The point purchases and the remaining time.
TEST_F(GuildMessages, PointPurchasesAndTheRemainingTime) {
    OwnGuild();
    // Point purchases: mode 2 to window 441 (points), mode 0 and 1 to window 440 (skill points).
    auto* points = Add(new CUIGuildPointBuyDlg(&ui));
    auto* skill = Add(new CUIGuildSkillPointBuyDlg(&ui));
    points->pending = skill->pending = 1;
    Dispatch(0x212B, kit::BytesOf(kit::LeBytes().U8(0).U8(2).I32(5000).I32(0)));
    EXPECT_EQ(guild.GetGuildPoints(), 5000);
    EXPECT_EQ(points->pending, 0);
    EXPECT_EQ(skill->pending, 1);
    Dispatch(0x212B, kit::BytesOf(kit::LeBytes().U8(0).U8(0).I32(6).I32(0)));
    EXPECT_EQ(skill->skillPoints, 6);
    guild.SetGuildSkillPoints(6);
    chat.lines.clear();
    Dispatch(0x212B, kit::BytesOf(kit::LeBytes().U8(0).U8(1).I32(0).I32(0)));
    EXPECT_EQ(guild.GetGuildSkillPoints(), 7);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T2002201"}));
    Dispatch(0x212B, kit::BytesOf(kit::LeBytes().U8(0).U8(3).I32(9).I32(0)));  // another mode: nobody
    EXPECT_EQ(skill->skillPoints, 6);

    // The remaining time opens window 468 counting the seconds.
    auto* remain = Add(new CRemainTimeMsgDlg(&ui));
    Dispatch(0x212F, {30});
    EXPECT_TRUE(remain->IsCounting());
    EXPECT_EQ(remain->GetTotal(), 30.0f);
    EXPECT_NE(std::find(ui.OpenWindows().begin(), ui.OpenWindows().end(), remain), ui.OpenWindows().end());
}

// The message manager's lists are kept for window 287 as {result, count, entries}, the count held to
// the list's most and to the whole entries that came; without the window nothing is kept or told.
TEST_F(GuildMessages, ManagerListsAreKeptWithTheirCountHeldToWhatCame) {
    kit::ScreenPortRecorder port;
    struct Case {
        uint32_t opcode;
        int change, entrySize;
        std::vector<uint8_t> head;  // result, then the count byte when it came
        int entriesSent;
        int extraBytes;  // a cut entry after the whole ones
        uint8_t keptResult;
        int keptCount;
    };
    const Case cases[] = {
        {0x211A, guildmsg::kRankEntriesListed, 131, {0, 2}, 2, 0, 0, 2},
        {0x211A, guildmsg::kRankEntriesListed, 131, {0, 5}, 1, 50, 0, 1},
        {0x211A, guildmsg::kRankEntriesListed, 131, {0, 200}, 12, 0, 0, 10},
        {0x211A, guildmsg::kRankEntriesListed, 131, {7}, 0, 0, 7, 0},
        {0x211A, guildmsg::kRankEntriesListed, 131, {0}, 0, 0, 0, 0},
        {0x211C, guildmsg::kDonationAnswered, 10, {0, 11}, 11, 0, 0, 10},
        {0x211E, guildmsg::kDonationLogListed, 42, {0, 3}, 2, 41, 0, 2},
    };
    port.existing.insert(screens::kGuildWindow);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.opcode << std::dec << " count " << (c.head.size() > 1 ? c.head[1] : -1));
        std::vector<uint8_t> body = c.head;
        for (int i = 0; i < c.entriesSent * c.entrySize + c.extraBytes; ++i) body.push_back(uint8_t(i % 251 + 1));
        port.changes.clear();
        Dispatch(c.opcode, body);
        ASSERT_EQ(port.changes, (std::vector<std::pair<int, int>>{{screens::kGuildWindow, c.change}}));
        const auto kept = screens::KeptAnswer(screens::kGuildWindow, c.change);
        ASSERT_EQ(kept.size(), 2u + size_t(c.keptCount * c.entrySize));
        EXPECT_EQ(kept[0], c.keptResult);
        EXPECT_EQ(kept[1], c.keptCount);
        EXPECT_TRUE(std::equal(kept.begin() + 2, kept.end(), body.begin() + 2));
    }
    port.existing.clear();
    port.changes.clear();
    Dispatch(0x2120, kit::BytesOf(kit::LeBytes().U8(0).I32(40)));
    EXPECT_TRUE(port.changes.empty());
    // The rate: its value, or 0xFF for a success that lost it.
    port.existing.insert(screens::kGuildWindow);
    Dispatch(0x2120, kit::BytesOf(kit::LeBytes().U8(0).I32(40)));
    EXPECT_EQ(std::vector<uint8_t>(screens::KeptAnswer(screens::kGuildWindow, guildmsg::kRateAnswered).begin(),
                                   screens::KeptAnswer(screens::kGuildWindow, guildmsg::kRateAnswered).end()),
              (std::vector<uint8_t>{0, 40, 0, 0, 0}));
    Dispatch(0x2120, {0, 1});
    EXPECT_EQ(screens::KeptAnswer(screens::kGuildWindow, guildmsg::kRateAnswered)[0], 0xFF);
}

// The guild line over a player asks for the guild's mark once; its colour follows the relation.
TEST_F(GuildMessages, TheGuildLineAsksForItsMarkOnceAndTakesTheRelationsColour) {
    Connect();
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    engine.Camera().SetLookAt(0.0f, 300.0f, -2000.0f, 0.0f, 100.0f, 0.0f);
    auto* labels = Add(new CEntityInfoSpriteInWorldMgr(&ui));
    for (CPlayer* p : {local, other}) {
        p->actor = std::make_unique<kit::LoadedActor>(p);
        p->actor->cachedHeadHeight = 150.0f;
    }
    other->SetGuildId(700);
    other->SetGuildName("Helpers");
    labels->DrawEntityInfo(local, true);  // no guild: no line
    labels->DrawEntityInfo(other, true);
    labels->DrawEntityInfo(other, true);
    labels->Update(0.1f);
    labels->DrawEntityInfo(other, true);  // the next frame: the entry exists, nothing more is asked
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1C16);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0xBC, 0x02, 0x00, 0x00}));
    EXPECT_TRUE(Sent(0).empty());

    OwnGuild();
    guild.LinkAlliance(100, 50);
    guild.LinkHostile(100, 50, 60, 0);
    EXPECT_EQ(CEntityInfoSpriteInWorldMgr::GuildLineColour(50), 0xFFF0FF00u);   // the ally
    EXPECT_EQ(CEntityInfoSpriteInWorldMgr::GuildLineColour(60), 0xFFF8A269u);   // at war with mine
    EXPECT_EQ(CEntityInfoSpriteInWorldMgr::GuildLineColour(700), 0xFF00FF00u);  // anyone else
    EXPECT_EQ(CEntityInfoSpriteInWorldMgr::GuildLineColour(100), 0xFF00FF00u);  // my own
}

// ---- the warehouse's page requests ----

TEST_F(GuildMessages, WarehousePageRequestsAreCheckedAndSentByteForByte) {
    EXPECT_EQ(CGuildWareHouse::ToPageCode(0), 151);
    EXPECT_EQ(CGuildWareHouse::ToPageCode(8), 159);
    EXPECT_EQ(CGuildWareHouse::ToPageCode(9), 170);
    EXPECT_EQ(CGuildWareHouse::ToPageCode(11), 172);
    EXPECT_EQ(CGuildWareHouse::ToPageCode(12), 255);
    EXPECT_EQ(CGuildWareHouse::ToPage(160), 255);
    EXPECT_EQ(CGuildWareHouse::WireCodeToPage(172), 11);
    EXPECT_EQ(CGuildWareHouse::PageToWireCode(3), 154);
    Connect();
    guild.EnsureWarehouse();
    CGuildWareHouse& house = *guild.GetWareHouse();
    auto put = [&](uint32_t id, int page, int slot, int stack, int maximum) {
        auto* item = new NuvorItem(NuvorID2(0x280010, id), nullptr);
        item->SetAttribute(IAT_CUR_STACK, stack);
        item->SetAttribute(IAT_MAX_STACK, maximum);
        EXPECT_TRUE(house.SetSlotItem(page, slot, item));
        item->SetInven(page);
        item->SetSlot(slot);
        return item;
    };
    put(7, 3, 0, 5, 10);
    put(8, 3, 1, 2, 10);
    guild.ShowGuildResult(101);
    const auto refused101 = Lines();
    chat.lines.clear();

    // Across the page classes: refused with 101 before anything is sent; an empty source silently.
    EXPECT_FALSE(house.RequestMove(900, 7, 3, 0, 10, 0));
    EXPECT_EQ(Lines(), refused101);
    EXPECT_FALSE(house.RequestMove(900, 7, 3, 5, 4, 0));
    EXPECT_TRUE(Sent(0).empty());

    // A full page answers slot 30 for "any slot".
    for (int s = 0; s < CGuildWareHouse::kSlots; ++s) put(100 + s, 5, s, 1, 1);
    EXPECT_EQ(house.FindFirstEmptySlot(5), 30);
    EXPECT_EQ(house.FindFirstEmptySlot(3), 2);
    ASSERT_TRUE(house.RequestMove(900, 7, 3, 0, 5, 255));
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1D25);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(900).U32(7).U8(154).U8(0).U8(156).U8(30)));

    ASSERT_TRUE(house.RequestSplit(900, 7, 3, 0, 4, 255, 2));
    EXPECT_FALSE(house.RequestSplit(900, 7, 3, 0, 4, 1, 0));  // a count of 0: result 90
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1D26);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(900).U32(7).U8(154).U8(0).U8(155).U8(0).U8(2)));

    // A merge of more than the source holds, or of nothing, sends nothing; part of the stack goes.
    EXPECT_FALSE(house.RequestMerge(900, 7, 3, 0, 8, 3, 1, 6));
    EXPECT_FALSE(house.RequestMerge(900, 7, 3, 0, 8, 3, 1, 0));
    ASSERT_TRUE(house.RequestMerge(900, 7, 3, 0, 8, 3, 1, 2));
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1D27);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(900).U32(7).U8(154).U8(0).U32(8).U8(154).U8(1).U8(2)));

    ASSERT_TRUE(house.RequestExchange(900, 7, 3, 0, 8, 3, 1));
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1D28);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(900).U32(7).U8(154).U8(0).U32(8).U8(154).U8(1)));

    // Without the right to the warehouse (a guild value not the player's own): 110.
    local->SetGuildId(555);
    chat.lines.clear();
    EXPECT_FALSE(house.RequestMove(900, 7, 3, 0, 3, 9));
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(Sent(0).empty());
}

TEST_F(GuildMessages, WarehouseAnswersMoveSplitMergeAndExchangeItems) {
    kit::TempDataRoot root;
    kit::WriteRequiredItemData(root);
    const TableLayout& layout = ItemWeaponTableLayout();
    kit::RecordFileBuilder weapons(layout);
    kit::AddItemRecord(weapons, layout, 0x280010, "Potion", 24);
    weapons.WriteTo(root, "data/ItemWeapon.bin");
    NuvorItemManager items(root.Path(), 0);
    guild.EnsureWarehouse();
    CGuildWareHouse& house = *guild.GetWareHouse();
    auto put = [&](uint32_t id, int page, int slot, int stack) {
        auto* item = new NuvorItem(NuvorID2(0x280010, id), nullptr);
        item->SetAttribute(IAT_CUR_STACK, stack);
        EXPECT_TRUE(house.SetSlotItem(page, slot, item));
        return item;
    };
    NuvorItem* a = put(7, 0, 0, 5);
    NuvorItem* b = put(8, 0, 1, 3);
    NuvorItem* c = put(9, 0, 2, 1);
    // Move: a taken target keeps the item where it was; a free one takes it.
    Dispatch(0x1D25, kit::BytesOf(kit::LeBytes().U8(0).U32(7).U8(151).U8(1)));
    EXPECT_EQ(house.GetSlotItem(0, 0), a);
    Dispatch(0x1D25, kit::BytesOf(kit::LeBytes().U8(0).U32(7).U8(152).U8(4)));
    EXPECT_EQ(house.GetSlotItem(0, 0), nullptr);
    EXPECT_EQ(house.GetSlotItem(1, 4), a);
    // A refusal changes nothing; a slot past the page is never taken.
    Dispatch(0x1D25, kit::BytesOf(kit::LeBytes().U8(101).U32(7).U8(151).U8(0)));
    Dispatch(0x1D25, kit::BytesOf(kit::LeBytes().U8(0).U32(7).U8(151).U8(30)));
    EXPECT_EQ(house.GetSlotItem(1, 4), a);
    // Split: the source keeps what is left, the new item lands with its stack.
    Dispatch(0x1D26, kit::BytesOf(kit::LeBytes(15).At(0).U8(0).U32(8).At(7).U8(1).U32(77).U8(2).U8(151).U8(5)));
    EXPECT_EQ(b->GetAttribute(IAT_CUR_STACK), 1);
    auto* split = static_cast<NuvorItem*>(house.GetSlotItem(0, 5));
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->GetId(), NuvorID2(0x280010, 77));
    EXPECT_EQ(split->GetAttribute(IAT_CUR_STACK), 2);
    // Merge: a source left with nothing goes, the target takes its stack.
    Dispatch(0x1D27, kit::BytesOf(kit::LeBytes(15).At(0).U8(0).U32(77).At(7).U8(0).U32(8).At(14).U8(3)));
    EXPECT_EQ(house.GetSlotItem(0, 5), nullptr);
    EXPECT_EQ(b->GetAttribute(IAT_CUR_STACK), 3);
    // Exchange: the two trade places.
    Dispatch(0x1D28, kit::BytesOf(kit::LeBytes().U8(0).U32(8).U8(151).U8(2).U32(9).U8(151).U8(1)));
    EXPECT_EQ(house.GetSlotItem(0, 2), b);
    EXPECT_EQ(house.GetSlotItem(0, 1), c);
    // Short answers are refused.
    EXPECT_EQ(Dispatch(0x1D28, kit::BytesOf(kit::LeBytes().U8(0).U32(8))), 1);
}

TEST_F(GuildMessages, WarehousePageAnswersAreCutToAPageAndUnknownPagesRefused) {
    guild.EnsureWarehouse();
    CGuildWareHouse& house = *guild.GetWareHouse();
    auto* kept = new NuvorItem(NuvorID2(0x280010, 5), nullptr);
    ASSERT_TRUE(house.SetSlotItem(0, 0, kept));
    // Page 255: nothing emptied, no money taken.
    kit::LeBytes refused(11 + 61);
    refused.At(0).U8(0).U32(1234).U32(0).U8(160).U8(1);
    Dispatch(0x1D20, kit::BytesOf(refused));
    EXPECT_EQ(house.GetSlotItem(0, 0), kept);
    EXPECT_EQ(house.money, 0u);
}

}  // namespace
