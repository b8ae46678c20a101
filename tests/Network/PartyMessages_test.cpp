// The party messages and rules: member lists rebuild the local party, the invitation rules refuse in
// their order, and the requests leave with the bodies of their byte tables.
#include "Network/PartyMessages.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Guild/GuildDataManager.h"
#include "Network/InvitationProtocols.h"
#include "Network/ProtocolData.h"
#include "Network/ProtocolRegistration.h"
#include "Skill/PartyMgr.h"
#include "app/state/ContentsManager.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One 56-byte member record as the party list's table lays it out.
void Record(kit::LeBytes& b, uint32_t type, uint32_t id, const std::string& name, int32_t life = 100,
            int16_t level = 30) {
    b.U32(type).U32(id).Text(name, 21).I32(life).I32(200).I32(50).I32(60).U16(uint16_t(level)).U8(2).Zeros(8);
}

// A party list of six records (missing ones empty) and the exit index at 336; the 345-byte form adds
// the kill count and one byte.
std::vector<uint8_t> PartyList(const std::vector<std::pair<uint32_t, std::string>>& members, int32_t exit,
                               int extendedKills = -1) {
    kit::LeBytes b;
    for (size_t i = 0; i < 6; ++i) {
        if (i < members.size()) Record(b, 0x30100, members[i].first, members[i].second);
        else b.Zeros(56);
    }
    b.I32(exit);
    if (extendedKills >= 0) b.U32(uint32_t(extendedKills)).U8(0);
    return kit::BytesOf(b);
}

class PartyMessages : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        world.AddTemplate(0x30100);
        self = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 500).At(0, 0, 0).Insert(world.Scene()));
        self->name = "Me";
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = self;
        party = self->GetParty();
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override { g_pPlayerEntity = nullptr; }
    void Dispatch(uint32_t opcode, const std::vector<uint8_t>& body) {
        EXPECT_EQ(kit::DispatchBody(core, opcode, body), 0) << std::hex << opcode;
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (size_t i = m_seen; i < chat.History().size(); ++i) out.push_back(chat.History()[i].text);
        return out;
    }
    // Lines posted so far are left out of Lines from now on.
    void SkipLines() { m_seen = chat.History().size(); }
    size_t m_seen = 0;
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) { return kit::TakeSentFrames(core, server, count); }
    CPlayer* Other(uint32_t id, const char* name) {
        auto* other = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, id).At(10, 0, 0).Insert(world.Scene()));
        other->name = name;
        return other;
    }
    void Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }

    kit::TempDataRoot root;
    kit::ChatTexts texts{7002, 7003, 7004, 7005, 7006, 7007, 7008, 7012, 1047, 1050, 1051, 2308, 1043};
    CChatWindows chat;
    CContentsManager contents;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    CUIMgr ui{false};
    kit::EntityWorld world;
    CPlayer* self = nullptr;
    CPartyMgr* party = nullptr;
};

// 0x1703: the local player first from its own values, record 0 leader and party id, empty records
// and the own record skipped, the exit index from byte 336; each added member announced with 7002.
TEST_F(PartyMessages, APartyListRebuildsThePartyWithTheLocalPlayerFirst) {
    self->SetLife(77);
    Dispatch(kPartyListOpcode, PartyList({{600, "Lead"}, {0, ""}, {500, "Me"}, {601, "Ann"}}, 3));
    ASSERT_EQ(party->GetCount(), 3);
    EXPECT_EQ(party->GetMemberIdAt(0), self->key);
    EXPECT_EQ(party->GetMembers()[0]->life, 77);
    EXPECT_EQ(party->GetMemberIdAt(1), NuvorID2(0x30100, 600));
    EXPECT_EQ(party->GetMemberIdAt(2), NuvorID2(0x30100, 601));
    EXPECT_EQ(party->GetMembers()[2]->maxLife, 200);
    EXPECT_EQ(party->GetMembers()[2]->level, 30);
    EXPECT_EQ(party->GetMemberIdAt(3), NuvorID2());
    EXPECT_EQ(party->partyId, NuvorID2(0x30100, 600));
    EXPECT_EQ(party->leaderId, party->partyId);
    EXPECT_EQ(party->exitIndex, 3);
    EXPECT_TRUE(party->IsMember(601));
    EXPECT_TRUE(party->IsLeader(600));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"MeT7002", "LeadT7002", "AnnT7002"}));

    // Records 1-5 empty: the local player alone, led by record 0 (its own).
    Dispatch(kPartyListOpcode, PartyList({{500, "Me"}}, 0));
    EXPECT_EQ(party->GetCount(), 1);
    EXPECT_EQ(party->leaderId.id, 500u);
    EXPECT_TRUE(party->IsInParty());
    // A short list changes nothing.
    Dispatch(kPartyListOpcode, std::vector<uint8_t>(339, 0));
    EXPECT_EQ(party->GetCount(), 1);
}

// 0x1715 posts 7012 for the local player and once more for a different leader; the kill count
// goes to window 84 modulo 100.
TEST_F(PartyMessages, TheSecondListFormAnnouncesTheLeaderAndTheLocalPlayerOnly) {
    Dispatch(kPartyListExOpcode, PartyList({{500, "Me"}, {601, "Ann"}}, -1, 130));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T7012"}));
    EXPECT_EQ(party->GetCount(), 2);
    SkipLines();
    Dispatch(kPartyListExOpcode, PartyList({{600, "Lead"}, {601, "Ann"}}, -1, 0));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T7012", "T7012"}));
    EXPECT_EQ(party->GetCount(), 3);
}

// Members leave and join; a removed-member notice for the local player ends the party; leaving
// sends 0x1705 flag 0 and ends the party at once; kicking and handing over send and keep it.
TEST_F(PartyMessages, LeavingKickingAndHandingOverSendTheirBodies) {
    Dispatch(kPartyListOpcode, PartyList({{500, "Me"}, {601, "Ann"}}, 0));
    kit::LeBytes joined;
    joined.U32(0);
    Record(joined, 0x30100, 602, "Bo");
    Dispatch(0x1704, kit::BytesOf(joined));
    EXPECT_EQ(party->GetCount(), 3);
    Dispatch(0x1706, kit::BytesOf(kit::LeBytes().U32(0).U32(602).U8(1)));
    EXPECT_EQ(party->GetCount(), 2);
    EXPECT_EQ(Lines().back(), "BoT7004");

    party->KickMember(NuvorID2(0x30100, 601));
    party->HandOverLeader(NuvorID2(0x30100, 601));
    party->distributionMode = 2;
    party->SendDistribution();
    EXPECT_TRUE(party->IsInParty());
    party->LeaveParty(self->key);
    EXPECT_FALSE(party->IsInParty());
    EXPECT_EQ(party->GetCount(), 0);
    EXPECT_EQ(party->exitIndex, -1);
    const auto frames = Sent(4);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].opcode, 0x1705);
    EXPECT_EQ(frames[0].body, kit::BytesOf(kit::LeBytes().U32(500).U32(601).U8(1)));
    EXPECT_EQ(frames[1].opcode, 0x1714);
    EXPECT_EQ(frames[1].body, kit::BytesOf(kit::LeBytes().U32(500).U32(601)));
    EXPECT_EQ(frames[2].opcode, 0x1708);
    EXPECT_EQ(frames[2].body, std::vector<uint8_t>{2});
    EXPECT_EQ(frames[3].opcode, 0x1705);
    EXPECT_EQ(frames[3].body, kit::BytesOf(kit::LeBytes().U32(500).U32(500).U8(0)));
    // Out of a party nothing is sent.
    party->LeaveParty(self->key);
    EXPECT_TRUE(Sent(0).empty());

    // The removed-member notice naming the local player ends the party with 7006 alone.
    Dispatch(kPartyListOpcode, PartyList({{601, "Ann"}}, 0));
    SkipLines();
    Dispatch(0x1706, kit::BytesOf(kit::LeBytes().U32(0).U32(500).U8(0)));
    EXPECT_FALSE(party->IsInParty());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T7006"}));
    // The answer to a leave: result 0 ends with 7007 then 7005; a code shows its text.
    Dispatch(0x1705, {0});
    Dispatch(0x1705, {6});
    Dispatch(0x1705, {99});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T7006", "T7007", "T7005", "T1043", "T1050"}));
}

// The invitation rules in their order: a target in assassin mode gives 1051 even in a full party;
// a full party gives 1047; a member who does not lead gets nothing at all; the bodies of 0x1701,
// 0x170C and 0x1711.
TEST_F(PartyMessages, InvitationRulesRunInOrderAndSendTheirBodies) {
    CPlayer* other = Other(700, "Zed");
    other->conditionWord |= CPlayer::kAssassinMode;
    Dispatch(kPartyListOpcode, PartyList({{500, "Me"}, {601, "A"}, {602, "B"}, {603, "C"}, {604, "D"}, {605, "E"}}, 0));
    ASSERT_EQ(party->GetCount(), 6);
    SkipLines();
    party->InviteTarget(other);
    other->conditionWord = 0;
    party->InviteTarget(other);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T1051", "T1047"}));

    // Not the leader: silent for all three kinds.
    Dispatch(kPartyListOpcode, PartyList({{601, "A"}, {500, "Me"}}, 0));
    SkipLines();
    party->InviteTarget(other);
    party->InviteByName("Zed");
    party->InviteByMatching(700, "Zed", 1);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(Sent(0).empty());

    // Alone: each goes out and is confirmed with the name and 7008.
    party->ClearParty();
    party->InviteTarget(other);
    party->InviteByName("Zed");
    party->InviteByName(std::string(21, 'x'));  // over 20 bytes: refused before anything is sent
    party->InviteByMatching(700, "Zed", 5);
    party->InviteByMatching(700, "Zed", 0);
    const auto frames = Sent(4);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].opcode, 0x1701);
    EXPECT_EQ(frames[0].body, kit::BytesOf(kit::LeBytes().U32(500).U32(700)));
    kit::LeBytes byName;
    byName.U32(500).Text("Zed", 21);
    EXPECT_EQ(frames[1].opcode, 0x170C);
    EXPECT_EQ(frames[1].body, kit::BytesOf(byName));
    EXPECT_EQ(frames[2].opcode, 0x1711);
    EXPECT_EQ(frames[2].body, kit::BytesOf(kit::LeBytes().U8(1).U32(500).U32(700)));
    EXPECT_EQ(frames[3].body, kit::BytesOf(kit::LeBytes().U8(0).U32(500).U32(700)));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"ZedT7008", "ZedT7008", "ZedT7008", "ZedT7008"}));
}

// Result codes: the table's texts, 1050 for any other; handlers without a local player do nothing.
TEST_F(PartyMessages, ResultCodesAndMessagesWithoutALocalPlayer) {
    const char* voice = nullptr;
    EXPECT_EQ(CPartyMgr::PartyResultText(4, &voice), 1047);
    EXPECT_STREQ(voice, "SystemVoice\\sys_voice24.wav");
    EXPECT_EQ(CPartyMgr::PartyResultText(74, &voice), 3832);
    EXPECT_EQ(voice, nullptr);
    for (int code : {0, 1, 19, 20, 22, 75, 255}) EXPECT_EQ(CPartyMgr::PartyResultText(code, nullptr), 1050) << code;

    g_pPlayerEntity = nullptr;
    Dispatch(kPartyListOpcode, PartyList({{600, "Lead"}, {601, "Ann"}}, 0));
    Dispatch(0x1705, {6});
    Dispatch(0x1706, kit::BytesOf(kit::LeBytes().U32(0).U32(601).U8(0)));
    Dispatch(0x1707, kit::BytesOf(kit::LeBytes().U32(0)));
    EXPECT_EQ(party->GetCount(), 0);
    EXPECT_TRUE(Lines().empty());
}

// 0x170A stores a member's position only for the own party's id word.
TEST_F(PartyMessages, PositionsFollowTheOwnPartyOnly) {
    Dispatch(kPartyListOpcode, PartyList({{500, "Me"}, {601, "Ann"}}, 0));
    Dispatch(0x170A, kit::BytesOf(kit::LeBytes().U32(500).U32(601).F32(1).F32(2).F32(3)));
    Dispatch(0x170A, kit::BytesOf(kit::LeBytes().U32(999).U32(601).F32(9).F32(9).F32(9)));
    const CPartyMember* ann = party->FindMember(601);
    ASSERT_NE(ann, nullptr);
    EXPECT_FLOAT_EQ(ann->position[0], 1.0f);
    EXPECT_FLOAT_EQ(ann->position[2], 3.0f);
}

}  // namespace
