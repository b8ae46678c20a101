/*
 * Checks that the protocol group table, the handlers registered in a CDisposer and the fuzz
 * targets on disk agree, and that the packers and unpackers shared between kinds keep their
 * limits. The fixture tests that need handlers fill a fresh core through RegisterAllProtocols,
 * then read its registry or dispatch raw bodies through it. The SharedPackers tests call the
 * functions directly on packets, with no registry. Some handlers reach their targets through
 * global state, so a test creates those objects before the call and resets the globals it changed.
 */
#include "EntityObject/PlayerEntity.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Guild/GuildDataManager.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/login_func.h"
#include "app/base/ConsoleVariables.h"
#include "support/BugReportRecorder.h"
#include "support/ChatKit.h"
#include "support/ProtocolDispatch.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>
#include <set>
#include <string>

namespace {

class Registration : public ::testing::Test {
protected:
    void SetUp() override {
        pool = std::make_unique<CProtocolDataPool>(8, 4);
        core = std::make_unique<CDisposer>(0, 20000);
    }
    // Members are destroyed in reverse order of declaration, so the core goes before the pool.
    std::unique_ptr<CProtocolDataPool> pool;
    std::unique_ptr<CDisposer> core;
};

// The group is the opcode's high byte: 0x2321 >> 8 counts under 0x23. A group with nothing
// registered has no entry here, not a zero.
std::map<uint8_t, int> CountByGroup(const CDisposer& core) {
    std::map<uint8_t, int> counts;
    for (const auto& [opcode, kind] : core.registry) ++counts[static_cast<uint8_t>(opcode >> 8)];
    return counts;
}

}  // namespace

TEST_F(Registration, GroupTableAddsUpToEveryKind) {
    int total = 0;
    std::set<uint8_t> seen;
    for (const ProtocolGroup& group : ProtocolGroups()) {
        total += group.kinds;
        // insert reports false in second for a byte already present. Without this check, a
        // repeated row could hide in the total if another row were short by the same amount.
        EXPECT_TRUE(seen.insert(group.highByte).second) << "group listed twice: " << int(group.highByte);
    }
    EXPECT_EQ(ProtocolGroups().size(), kProtocolGroupCount);
    EXPECT_EQ(total, kProtocolKindTotal);
}

// Each group's handlers are fuzzed through the registry by a target of their own, which the coverage
// script measures: a group added without one goes unfuzzed.
TEST_F(Registration, EveryGroupHasAMessageGroupFuzzTarget) {
    std::ifstream list(std::string(KAVEL_SOURCE_DIR) + "/fuzz/targets.txt");
    // Stops here, since an unreadable list would otherwise report each group as missing.
    ASSERT_TRUE(list) << "fuzz/targets.txt unreadable";
    std::set<std::string> listed;
    // A target's name is the text before the first colon; lines without a colon are skipped.
    for (std::string line; std::getline(list, line);)
        if (size_t colon = line.find(':'); colon != std::string::npos) listed.insert(line.substr(0, colon));
    for (const ProtocolGroup& group : ProtocolGroups()) {
        char name[32];
        // The byte is written as two lower-case hex digits, so group 0x01 needs fuzz_group_01 and
        // group 0xC0 needs fuzz_group_c0, both in the list and as the .cpp file's name.
        std::snprintf(name, sizeof name, "fuzz_group_%02x", unsigned(group.highByte));
        EXPECT_TRUE(listed.count(name)) << name << " is not in fuzz/targets.txt";
        EXPECT_TRUE(std::ifstream(std::string(KAVEL_SOURCE_DIR) + "/fuzz/" + name + ".cpp").good())
            << "fuzz/" << name << ".cpp is missing";
    }
}

TEST_F(Registration, RegisteredSetMatchesTheLandedGroups) {
    RegisterAllProtocols(*core);
    std::map<uint8_t, int> counts = CountByGroup(*core);
    std::set<uint8_t> known;
    for (const ProtocolGroup& group : ProtocolGroups()) {
        known.insert(group.highByte);
        // A landed group must be complete, and one not landed must be short of its count, so
        // registering a group's last kind without marking it landed fails too. Indexing counts
        // adds a zero for a group with no kinds; such entries belong to known groups and so pass
        // the check after the loop.
        if (group.landed)
            EXPECT_EQ(counts[group.highByte], group.kinds) << "group " << std::hex << int(group.highByte);
        else
            EXPECT_LT(counts[group.highByte], group.kinds) << "group " << std::hex << int(group.highByte);
    }
    // Catches the reverse case: a registered opcode whose high byte the table does not list.
    for (const auto& [highByte, count] : counts) EXPECT_TRUE(known.count(highByte)) << std::hex << int(highByte);

    std::set<uint32_t> link3;
    for (const auto& [opcode, kind] : core->registry) {
        EXPECT_EQ(kind->heaped, 1);
        EXPECT_EQ(kind->reliable, 1);
        EXPECT_EQ(kind->option, 1);
        EXPECT_EQ(kind->sizeLimit, 1024);
        EXPECT_FLOAT_EQ(kind->timeLimit, 3600.0f);
        EXPECT_TRUE(kind->pack || kind->unpack) << std::hex << opcode;
        // Flags are compared whole, so a kind carrying a link flag plus another bit fails. Should
        // 0x1808 gain the link 3 flag, it would land in this set and break the comparison below.
        if (kind->flags == kProtoFlagLink3) link3.insert(opcode);
        else if (opcode == 0x1808) EXPECT_EQ(kind->flags, 0u);
        else EXPECT_EQ(kind->flags, kProtoFlagLink0) << std::hex << opcode;
    }
    // Two opcodes plus the eleven from 0xC003 to 0xC00D make the 13 that the next test counts.
    std::set<uint32_t> expectedLink3 = {0x0001, 0x0002};
    for (uint32_t op = 0xC003; op <= 0xC00D; ++op) expectedLink3.insert(op);
    EXPECT_EQ(link3, expectedLink3);
}

TEST_F(Registration, EveryKindOnceAllGroupsHaveLanded) {
    // The exact totals below hold only when no group is still partial.
    if (!AllProtocolGroupsLanded()) GTEST_SKIP() << "not every message group is registered yet";
    RegisterAllProtocols(*core);
    EXPECT_EQ(core->GetProtocolCount(), size_t(kProtocolKindTotal));
    int link3 = 0;
    // The comparison binds tighter than +=, so each match adds 1.
    for (const auto& [opcode, kind] : core->registry) link3 += kind->flags == kProtoFlagLink3;
    EXPECT_EQ(link3, 13);
    ASSERT_NE(core->FindProtocol(0x1808), nullptr);
    EXPECT_EQ(core->FindProtocol(0x1808)->priority, 1);
    // The side-container move has its packer so that it can be sent.
    ASSERT_NE(core->FindProtocol(0x1517), nullptr);
    EXPECT_NE(core->FindProtocol(0x1517)->pack, nullptr);
    EXPECT_EQ(core->FindProtocol(0x1A1C), nullptr);
}

// The kinds whose bodies the client reads and does not use: a whole body is dropped, a short one
// refused, and a server repeating a short one raises one report for its kind.
TEST_F(Registration, UnusedBodiesAreCheckedAndAShortOneIsReportedOnceForItsKind) {
    RegisterAllProtocols(*core);
    kit::BugReportRecorder reports;
    const struct {
        uint32_t opcode;
        int32_t size;
    } kUnused[] = {{0x0117, 15}, {0x2229, 10},  {0x222E, 603}, {0x2230, 2502}, {0x2232, 40},
                   {0x2233, 223}, {0x2234, 247}, {0x2236, 12},  {0x2321, 73}};
    for (const auto& kind : kUnused) {
        SCOPED_TRACE(kind.opcode);
        EXPECT_EQ(kit::DispatchBody(*core, kind.opcode, std::vector<uint8_t>(size_t(kind.size), 0xAB)), 0);
        // One byte under the full size tests the exact boundary: 14 bytes for 0x0117, whose body
        // is 15.
        const std::vector<uint8_t> shortBody(size_t(kind.size - 1), 0xAB);
        EXPECT_EQ(kit::DispatchBody(*core, kind.opcode, shortBody), 1);
        EXPECT_EQ(kit::DispatchBody(*core, kind.opcode, shortBody), 1);
    }
    // Nine kinds were each refused twice, which makes 18 refusals but 9 reports.
    EXPECT_EQ(reports.Reports().size(), std::size(kUnused));
    // The empty kinds and the records of the shared one- and nine-byte readers never fail.
    for (uint32_t opcode : {0x141Fu, 0x2312u, 0x222Bu, 0x222Fu, 0x2235u})
        EXPECT_EQ(kit::DispatchBody(*core, opcode, {}), 0) << std::hex << opcode;
    EXPECT_EQ(reports.Reports().size(), std::size(kUnused));

    // Their requests: none for the notices, the bodies' sizes for the rest.
    const struct {
        uint32_t opcode;
        FlatFunc pack;
    } kRequests[] = {{0x0117, nullptr},     {0x141F, nullptr},     {0x2229, nullptr},     {0x2236, nullptr},
                     {0x222B, Flat_Bytes1}, {0x222F, Flat_Bytes13}, {0x2235, Flat_Bytes1}, {0x2312, Flat_Empty},
                     {0x2321, Flat_Bytes11}};
    for (const auto& kind : kRequests) {
        ASSERT_NE(core->FindProtocol(kind.opcode), nullptr) << std::hex << kind.opcode;
        // Compares the function itself, so a different packer of the same size would fail as well.
        EXPECT_EQ(core->FindProtocol(kind.opcode)->pack, kind.pack) << std::hex << kind.opcode;
    }
}

// Two features registering one kind with their own handlers leave the second one dead.
TEST_F(Registration, NoKindIsClaimedByTwoFeatures) {
    RegisterAllProtocols(*core);
    std::string shadowed;
    // Room for the longest case: a space, 0x, eight digits and the terminator take 12 characters.
    char hex[16];
    for (uint32_t opcode : core->shadowedKinds) {
        std::snprintf(hex, sizeof hex, " 0x%04X", opcode);
        shadowed += hex;
    }
    EXPECT_TRUE(shadowed.empty()) << "registered again with other handlers:" << shadowed;
}

TEST_F(Registration, LocalModeRegistersNothingAndRegisteringTwiceKeepsTheFirst) {
    {
        // The inner block ends the life of this variable manager, and LOCALMODE with it, before
        // the registrations below, which must take effect.
        CVariableManagerClass variables;
        variables.SetVariable("LOCALMODE", "1");
        RegisterAllProtocols(*core);
        EXPECT_EQ(core->GetProtocolCount(), 0u);
    }
    RegisterAllProtocols();  // through the global core
    size_t count = core->GetProtocolCount();
    EXPECT_GT(count, 0u);
    // The kind is already registered, so the call returns 1 and the null handlers do not replace
    // the first ones.
    EXPECT_EQ(RegisterProtocolKind(*core, RCM_GATE_HELLO, nullptr, nullptr, kProtoFlagLink0), 1);
    EXPECT_EQ(core->FindProtocol(RCM_GATE_HELLO)->unpack, &Unflat_GateHello);
    RegisterAllProtocols(*core);
    EXPECT_EQ(core->GetProtocolCount(), count);
}

TEST(SharedPackers, BytesFamilyCopiesTheBlockPrefix) {
    CProtocolData packet(CProtocolDataPool::kPacketCapacity);
    // On a little-endian machine the block's bytes are 02 01 00 00, which is the order expected in
    // the packet.
    const uint32_t word = 0x00000102;
    EXPECT_EQ(Flat_Bytes4(&packet, &word), 0);
    ASSERT_EQ(packet.length, 4);
    EXPECT_EQ(packet.data[0], 0x02);
    EXPECT_EQ(packet.data[1], 0x01);
    EXPECT_EQ(packet.data[2], 0x00);
    EXPECT_EQ(Flat_Empty(&packet, &word), 0);
    EXPECT_EQ(packet.length, 4);
    EXPECT_EQ(Flat_Bytes4(&packet, nullptr), 1);

    // As long as the largest block used here, so each smaller packer just reads a prefix of it.
    std::vector<uint8_t> big(7842, 0xAB);
    CProtocolData fresh(CProtocolDataPool::kPacketCapacity);
    EXPECT_EQ(Flat_Bytes7842(&fresh, big.data()), 1);  // cannot fit: a failure, nothing written
    EXPECT_EQ(fresh.length, 0);
    EXPECT_EQ(Flat_Bytes1010(&fresh, big.data()), 0);
    EXPECT_EQ(fresh.length, 1010);
    // 1010 + 18 = 1028 is refused and leaves the length alone, while the 14 bytes further down
    // bring it to exactly 1024 and are accepted.
    EXPECT_EQ(Flat_Bytes18(&fresh, big.data()), 1);  // does not fit: a failure, as the strict member
    EXPECT_EQ(fresh.length, 1010);
    EXPECT_EQ(Flat_Bytes18Strict(&fresh, big.data()), 1);
    EXPECT_EQ(Flat_Bytes14(&fresh, big.data()), 0);
    EXPECT_EQ(fresh.length, 1024);
}

TEST(SharedPackers, SharedUnpackersNeverFailAndApplyOnlyWhatTheyShould) {
    // Too short for the four- and nine-byte skips, which must still return 0.
    const uint8_t shortBody[1] = {7};
    for (UnflatFunc f : {&Unflat_Skip1, &Unflat_Skip4, &Unflat_Skip9}) {
        CProtocolData body = CProtocolData::Wrap(1, shortBody);
        EXPECT_EQ(f(&body), 0);
    }

    // The unpackers are not handed these objects, yet their effects show up in them, so both must
    // exist before the calls.
    CChatWindows chat;
    GuildDataManager guild;
    kit::ChatTexts texts{7638};  // result 5's text: an empty one would leave no line
    // The same two bytes as code5 in the other order: 00 05 adds no chat line, 05 00 is result 5.
    const uint8_t noCode[2] = {0x00, 0x05};
    auto call = [](UnflatFunc f, const uint8_t* bytes, int32_t n) {
        CProtocolData body = CProtocolData::Wrap(n, bytes);
        return f(&body);
    };
    EXPECT_EQ(call(Unflat_GuildResult, noCode, 2), 0);
    EXPECT_TRUE(chat.History().empty());
    const uint8_t code5[2] = {0x05, 0x00};
    EXPECT_EQ(call(Unflat_GuildResult, code5, 2), 0);
    ASSERT_EQ(chat.History().size(), 1u);
    EXPECT_EQ(chat.History()[0].type, 12);
    EXPECT_EQ(GuildDataManager::LookupGuildResult(5).textId, 7638);
    EXPECT_EQ(GuildDataManager::LookupGuildResult(95).secondTextId, 5000040);
    EXPECT_EQ(GuildDataManager::LookupGuildResult(157).textId, 61033);
    EXPECT_EQ(GuildDataManager::LookupGuildResult(114).textId, 0);

    // A guild name is applied only once the game has started.
    CPlayerEntity player;
    player.SetCharacterId(77);
    g_pPlayerEntity = &player;
    // Four little-endian bytes give the guild id 77, then 18 bytes hold the name, zero-filled
    // after "Owls". The id equals the player's character id, which is what makes this player the
    // founder.
    uint8_t named[22] = {77, 0, 0, 0, 'O', 'w', 'l', 's'};
    SetGameStarted(false);
    // Ignoring the message still counts as handling it, so the result is 0 here too.
    EXPECT_EQ(call(Unflat_GuildNamed, named, 22), 0);
    EXPECT_EQ(guild.GetGuildName(), "");
    SetGameStarted(true);
    EXPECT_EQ(call(Unflat_GuildNamed, named, 22), 0);
    EXPECT_EQ(guild.GetOwnGuildId(), 77u);
    EXPECT_EQ(guild.GetGuildName(), "Owls");
    EXPECT_EQ(player.GetGuildId(), 77u);  // the player founded it
    EXPECT_EQ(player.GetGuildName(), "Owls");
    EXPECT_TRUE(guild.HasGuild());
    SetGameStarted(false);
    // The global points at a local object and must be cleared before that object goes away. The
    // checks since it was set are EXPECTs, which carry on after a failure; an ASSERT there would
    // return early and skip this.
    g_pPlayerEntity = nullptr;
}
