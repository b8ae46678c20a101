#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/PetParty/UIPartyBootyDivision.h"
#include "Network/Disposer.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/PartyMessages.h"
#include "Network/ProtocolData.h"
#include "item/NuvorItem.h"
#include "item/QrItem.h"
#include "support/ClientLink.h"
#include "support/BugReportRecorder.h"
#include "support/ChatKit.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The start request: kind 7, the character id, money 0, three empty item records (255 at their
// bytes 50 and 51), three zero state bytes; sent while pending too, and only with a player.
TEST(PartyBootyDivision, StartRequestIs199BytesWithEmptyItemRecords) {
    kit::TempDataRoot root;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    RegisterPartyProtocols(core);
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));
    CUIMgr ui{false};
    CUIPartyBootyDivision division(&ui);

    division.RequestStart();  // no player: nothing
    EXPECT_FALSE(division.requestPending);
    kit::EntityWorld world;
    std::unique_ptr<CPlayer> player(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 0x01020304).Build()));
    g_pPlayerEntity = player.get();
    division.RequestStart();
    EXPECT_TRUE(division.requestPending);
    division.RequestStart();
    g_pPlayerEntity = nullptr;

    kit::LeBytes golden;
    golden.U8(7).U32(0x01020304).U32(0).U32(0);
    for (int i = 0; i < 3; ++i) {
        for (int b = 0; b < 50; ++b) golden.U8(0);
        golden.U8(255).U8(255);
        for (int b = 52; b < 61; ++b) golden.U8(0);
    }
    golden.U8(0).U8(0).U8(0);
    const std::string bytes = golden.Str();
    ASSERT_EQ(bytes.size(), 199u);
    core.FlushSend();
    ASSERT_TRUE(server.WaitForFrames(2));
    for (const auto& frame : server.Received()) {
        EXPECT_EQ(frame.opcode, 0x1716);
        EXPECT_EQ(frame.body, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
}

TEST(PartyBootyDivision, ClearingStakesEmptiesEverySlotAndReleasesOnlyWhenAsked) {
    kit::BugReportRecorder reports;
    CUIMgr ui{false};
    CUIPartyBootyDivision division(&ui);
    QR_ITEM record;
    record.type = 0x00010005;
    NuvorItem first(record, nullptr), third(record, nullptr);
    for (bool release : {false, true}) {
        first.inUse = third.inUse = true;
        division.offeredItems = {&first, nullptr, &third};
        division.ReleaseOfferedItems(release);
        EXPECT_EQ(division.offeredItems[0], nullptr);
        EXPECT_EQ(division.offeredItems[2], nullptr);
        EXPECT_EQ(first.inUse, !release);
        EXPECT_EQ(third.inUse, !release);
    }
    // Without item scripts no sound plays; each missing script is reported with the window's tag.
    const auto sent = reports.Reports();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_NE(sent[0].body.find("Interface3/UIPartyBootydivision(989)"), std::string::npos);
    division.ReleaseOfferedItems(true);  // all empty: nothing touched
    EXPECT_EQ(reports.Reports().size(), 4u);
}

// A type-19 line reaches only the first of the sink's windows; any other line reaches each in order.
TEST(ChatBroadcast, TypeNineteenStopsAtTheFirstWindow) {
    kit::TextInputRig rig;  // the chat windows make their inputs on the headless main window
    CChatWindows sink;
    kit::RecordingChatWindow a{277}, b{278}, c{279};
    sink.BroadcastToWindows(19, "first only", 13, nullptr, nullptr, 0);
    EXPECT_EQ(a.lines.size(), 1u);
    EXPECT_TRUE(b.lines.empty());
    EXPECT_TRUE(c.lines.empty());
    sink.BroadcastToWindows(6, "all", 28, nullptr, nullptr, 0);
    for (const kit::RecordingChatWindow* w : {&a, &b, &c}) {
        ASSERT_FALSE(w->lines.empty());
        EXPECT_EQ(w->lines.back().text, "all");
        EXPECT_EQ(w->lines.back().style, 28);
        EXPECT_EQ(w->lines.back().linkCount, 0);
    }
    EXPECT_EQ(sink.Windows().front(), &a);
    EXPECT_EQ(sink.Windows().back(), &c);
}

}  // namespace
