// The guild messages on the guild model: lists, relations, alliances, wars, grades, charts, marks,
// and the requests and prompts the model sends and opens.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Guild/GuildDataManager.h"
#include "Network/Disposer.h"
#include "Network/GuildMessages.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "app/ContentsManager.h"
#include "support/BugReportRecorder.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"
#include "support/GuildBodies.h"
#include "support/ProtocolDispatch.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::vector<uint8_t> V(const kit::LeBytes& b) { return std::vector<uint8_t>(b.Str().begin(), b.Str().end()); }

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
        core.FlushSend();
        server.WaitForFrames(count, count ? 2000 : 150);
        auto frames = server.Received();
        server.ClearReceived();
        return frames;
    }
    // The player founded guild 100 ("Ours") and is its master.
    void OwnGuild() {
        local->SetGuildId(100);
        guild.guildId = 100;
        guild.SetGuildName("Ours");
    }
    void Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }

    kit::TextInputRig rig;
    CContentsManager contents;
    kit::ChatTexts texts{7525, 7637, 7544, 7588, 7547, 7548, 7549, 7546, 7553, 60073, 60074, 12000, 12001, 7620, 7647,
                         7501, 7505, 61020, 60007, 7639, 7640, 12037, 12046, 12047, 12048, 7605, 7608, 943, 944};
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
}

TEST_F(GuildMessages, DissolutionsAndAllianceEnds) {
    OwnGuild();
    guild.LinkAlliance(100, 50);
    guild.allyGuildName = "Friends";
    other->SetGuildId(50);
    other->SetGuildName("Friends");
    Dispatch(0x2109, V(kit::LeBytes().I32(50)));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"FriendsT7525"}));
    EXPECT_EQ(guild.allyGuildId, 0);
    EXPECT_EQ(guild.FindGuild(50), nullptr);
    EXPECT_EQ(guild.FindGuild(100)->allyGuildId, 0);
    EXPECT_EQ(other->GetGuildId(), other->GetCharacterId());
    EXPECT_TRUE(other->GetGuildName().empty());
    chat.lines.clear();
    guild.allyGuildId = 51;  // an ally whose name never came
    Dispatch(0x2109, V(kit::LeBytes().I32(51)));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T7637"}));

    // My own guild, dissolved while I am its master: 7544 and the reset to my own id.
    chat.lines.clear();
    guild.memberInfos.push_back(GuildMemberInfo{});
    Dispatch(0x2109, V(kit::LeBytes().I32(100)));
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
    Dispatch(0x1C12, V(kit::LeBytes().U8(72).U64(1230000)));
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[1], "T60073 1,230,000 T60074");
    EXPECT_EQ(guild.FindGuild(100)->memberCount, 123);
    chat.lines.clear();
    Dispatch(0x1C12, V(kit::LeBytes().U8(0).U64(0)));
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
    Dispatch(0x2104, V(table));
    ASSERT_EQ(guild.memberInfos.size(), 2u);
    EXPECT_EQ(local->guildAuthority, 0xFF);
    const GuildMemberInfo* mate = guild.FindMemberInfo(300);
    ASSERT_NE(mate, nullptr);
    EXPECT_TRUE(mate->isGrade3 && !mate->isGrade1 && !mate->isGrade5);
    EXPECT_TRUE(mate->authority1 && mate->authority2 && !mate->authority3 && !mate->authority4 && !mate->authority5);
    chat.lines.clear();
    Dispatch(0x2112, V(kit::LeBytes().U32(300).U8(0).I16(0).U16(0)));
    mate = guild.FindMemberInfo(300);
    EXPECT_EQ(mate->grade, 1);
    EXPECT_TRUE(mate->isGrade1);
    EXPECT_EQ(mate->authorityBits, 4);
    EXPECT_EQ(mate->formationLevel, 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T7647"}));
    Dispatch(0x2112, V(kit::LeBytes().U32(999).U8(1).I16(1).U16(0)));  // not a member: nothing
    EXPECT_EQ(guild.memberInfos.size(), 2u);
}

TEST_F(GuildMessages, RequestsAreTheirHandWrittenBodies) {
    Connect();
    OwnGuild();
    GuildRecord* target = guild.GetOrCreateGuild(7);
    target->openToChallenge = true;
    guild.RequestChallenge(7, 1.0);
    guild.RequestChallenge(7, 100.0);
    guild.RequestGradeSetting(9);
    guild.RequestGradeSetting(-3);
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
    Dispatch(0x210D, V(kit::LeBytes().U8(0).U32(999)));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T7501"}));
    EXPECT_EQ(boxes.FindBoxByKind(GuildDataManager::kBoxInvitation), nullptr);
    // From the player beside me: a box of kind 40 keeping his key.
    Dispatch(0x210D, V(kit::LeBytes().U8(0).U32(200)));
    CUIMsgBox* box = boxes.FindBoxByKind(GuildDataManager::kBoxInvitation);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(uint32_t(box->GetOwnerValue2()), 200u);
    Dispatch(0x210D, V(kit::LeBytes().U8(198).U32(200)));  // 198 says nothing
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

}  // namespace
