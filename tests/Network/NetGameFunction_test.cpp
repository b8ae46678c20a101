#include "Network/NetGameFunction.h"
#include "Network/ProtocolData.h"
#include "Sheet3/LoadingSheet.h"
#include "app/LoginSteps.h"
#include "support/BugReportRecorder.h"
#include "support/EngineReports.h"
#include "support/MapLoginBodies.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int Call(int (*handler)(CProtocolData*), const std::vector<uint8_t>& body) {
    CProtocolData packet = CProtocolData::Wrap(static_cast<int32_t>(body.size()), body.data());
    return handler(&packet);
}

TEST(AliveCallAnswer, CountsDownAndReportsAWrongSize) {
    kit::BugReportRecorder reports;
    AliveCallCounter = 2;
    EXPECT_EQ(Call(Unflat_AliveCall, {0, 0, 0, 0, 8, 0, 0, 0}), 0);
    EXPECT_EQ(AliveCallCounter, 1);
    EXPECT_TRUE(reports.Reports().empty());
    EXPECT_EQ(Call(Unflat_AliveCall, {0, 0, 0, 0, 9, 0, 0, 0}), 0);
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].key, 33);
    EXPECT_EQ(reports.Reports()[0].subject, "recv RCM_MAP_ALIVE_CALL");
    EXPECT_EQ(reports.Reports()[0].body, "Packet Size (8 : 9)  FlagCount 0 ");
    AliveCallCounter = 0;
}

// Without the loading sheet a step answer cannot be applied: reported, and the client stops.
TEST(MapLoginAnswers, WithoutTheLoadingSheetTheLoginStops) {
    kit::BugReportRecorder reports;
    kit::EngineReportRecorder engine;
    ASSERT_EQ(CLoadingSheet::Find(), nullptr);
    ApplicationStopFlag = false;
    const kit::MapLoginScene scene;
    EXPECT_EQ(Call(Unflat_GetGuild, kit::MapLoginAnswer(0xD109, scene)), 1);
    EXPECT_TRUE(ApplicationStopFlag);
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].subject, "recv RCM_MAP_GETGUILD");
    EXPECT_EQ(reports.Reports()[0].body, "loading sheet must valid!");
    // The character answer runs the map-login answer first, whose subject it reports.
    EXPECT_EQ(Call(Unflat_GetCharacter, kit::MapLoginAnswer(0xD101, scene)), 1);
    EXPECT_EQ(reports.Reports()[1].subject, "error RCM_MAP_LOGIN");
    ApplicationStopFlag = false;
}

}  // namespace
