/*
 * Checks that building an exception composes a fixed description and sends it as an engine report
 * at once, without being thrown, and that the engine log registers itself as the single instance
 * for as long as it lives.
 */
#include "EngineLib/Src/render/NuvorException.h"
#include "support/EngineReports.h"

#include <gtest/gtest.h>

namespace {
const std::string kHead =
    "An exception has been thrown!\r\n\r\n-----------------------------------\nDetails:\n"
    "-----------------------------------\r\nError #: ";
}

TEST(NuvorException, BuildingOneSendsTheFixedReportText) {
    kit::EngineReportRecorder reports;
    NuvorException full(4, "bad.qtx is 0 Byte", "Invalid File", "EngineLib\\a.cpp", 722);
    NuvorException shortForm(9, "open failed", "load!");
    // A line of 0 drops the file and line part even though a file was given, so the text ends like
    // that of the short form.
    NuvorException zeroLine(10, "x", "f", "file.cpp", 0);
    EXPECT_EQ(full.GetFullDescription(), kHead +
                                             "4\r\nFunction: Invalid File\r\nDescription: bad.qtx is 0 Byte. "
                                             "\r\nFile: EngineLib\\a.cpp\r\nLine: 722");
    EXPECT_EQ(shortForm.GetFullDescription(), kHead + "9\r\nFunction: load!\r\nDescription: open failed. ");
    EXPECT_EQ(zeroLine.GetFullDescription(), kHead + "10\r\nFunction: f\r\nDescription: x. ");

    NuvorException copy(full);
    // Copying must not report again, since an exception may be copied on its way to a handler.
    ASSERT_EQ(reports.Reports().size(), 3u);  // the copy sent nothing
    EXPECT_EQ(reports.Reports()[0].subject, "Resource Failed!");
    EXPECT_EQ(reports.Reports()[0].key, 0);
    EXPECT_EQ(reports.Reports()[0].body, full.GetFullDescription());
    EXPECT_EQ(copy.GetFullDescription(), full.GetFullDescription());
}

TEST(NuvorEngineLog, IsASingletonWhoseLinesGoNowhere) {
    EXPECT_EQ(NuvorEngineLog::GetInstance(), nullptr);
    {
        NuvorEngineLog log;
        EXPECT_EQ(NuvorEngineLog::GetInstance(), &log);
        // The call just has to return.
        log.Log("resource %s  creation failed \n", "a.qmf");
    }
    EXPECT_EQ(NuvorEngineLog::GetInstance(), nullptr);
}
