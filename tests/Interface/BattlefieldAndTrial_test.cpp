// The per-frame steps the window manager drives before its windows: the honor battlefield's phases
// and the race trial's guidance.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/MersTrialMgr.h"
#include "Interface3/MainInterface/NotificationSentence.h"
#include "Interface3/PvpDungeon/UIPVPBattlefieldForHonorResult.h"
#include "Interface3/PvpDungeon/UIPVPBattlefieldForHonorStatus.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "Network/WorldStateMessages.h"
#include "app/state/ServerTime.h"
#include "platform/CalendarTime.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"
#include "support/LeBytes.h"
#include "support/QuestFiles.h"
#include "support/BugReportRecorder.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EngineReports.h"
#include "support/ClientProcess.h"
#include "support/EntityKit.h"
#include "support/EntityMessageBodies.h"
#include "support/ProtocolDispatch.h"
#include "support/TimeZoneKit.h"
#include "support/GameServerDouble.h"
#include "support/HonorBodies.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/TimerKit.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using kit::CellCentre;
using kit::RegionRoomCell;
using Frames = std::vector<std::pair<int, std::vector<uint8_t>>>;

Vector3 Cell(int tx, int tz, int cx, int cz) { return Vector3(CellCentre(tx, cx), 0.0f, CellCentre(tz, cz)); }

// The server clock at a time value (synchronised just now).
void ServerNow(int64_t t) { ASSERT_TRUE(kit::SetServerClock(t)); }

int64_t LocalDate(int year, int month, int day, int hour, int minute) {
    plat::LocalTime f{year, month, day, hour, minute, 0, 0, 0};
    int64_t t = 0;
    EXPECT_TRUE(plat::LocalCalendarToTime(f, t));
    return t;
}

void PutI32(std::vector<uint8_t>& bytes, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
}

class FrameSteps : public ::testing::Test {
protected:
    void SetUp() override {
        // Tile (4,5): the battle area's five rooms on cells (0..4, 0); tile (4,1): trial room 193.
        std::vector<kit::GridCell> cells;
        for (int zone = 1; zone <= 5; ++zone) cells.push_back({zone - 1, 0, RegionRoomCell(3, 1001 + zone)});
        root.WriteFile("world/region/4-5.rdf", kit::MakeRdfFile(cells));
        root.WriteFile("world/region/4-1.rdf", kit::MakeRdfFile({{0, 0, RegionRoomCell(3, 193)}}));
        CreateRegionMgr((root.Path() + "\\data").c_str(), (root.Path() + "\\world\\region").c_str());
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        texts.Texts().AddTextRecord(1950003, "left {0}", "", "", 0.0f);
        banner = new CNotificationSentence(&ui);
        status = new CUIPVPBattlefieldForHonorStatus(&ui);
        result = new CUIPVPBattlefieldForHonorResult(&ui);
        for (CUIBase* w : {static_cast<CUIBase*>(banner), static_cast<CUIBase*>(status), static_cast<CUIBase*>(result)})
            ui.AddWindow(w);
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x4036, 77).At(0, 0, 0).Insert(world.Scene()));
        g_pPlayerEntity = local;
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        g_ServerTime.Clear();
        PvPBattlefieldState::Clear();
        CMersTrialMgr::GetInstance().Reset();
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
        g_ServerTime.Clear();
        PvPBattlefieldState::Clear();
        CMersTrialMgr::GetInstance().Reset();
        DestroyRegionMgr();
    }
    Frames Sent(size_t count) {
        Frames out;
        for (const auto& f : kit::TakeSentFrames(core, server, count)) out.emplace_back(f.opcode, f.body);
        return out;
    }
    void StandIn(Vector3 at) { local->position = at; }
    // The quest file of the quests first..last (their ids alone), for a quest manager made after it.
    void WriteQuests(int first, int last) {
        kit::QuestFile file;
        for (int id = first; id <= last; ++id) {
            kit::QuestRecord quest;
            quest.questId = id;
            file.records.push_back(quest);
        }
        root.WriteFile("data/quest.bin", kit::MakeQuestFile(file));
    }
    // The server's list of completed quests: first..last.
    static void CompleteQuests(QuestSystemManager& quests, int first, int last) {
        kit::LeBytes done;
        for (int id = first; id <= last; ++id) done.I32(id).U8(1);
        const std::string bytes = done.Str();
        quests.OnCompletedQuestList(reinterpret_cast<const uint8_t*>(bytes.data()), last - first + 1);
    }
    static std::string BoxText(const CUIBase& window, int index) {
        auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index));
        return box ? box->GetText() : "<none>";
    }
    std::string Line(int caption) { return banner->GetLine(caption ? 2 : 0); }

    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::ChatTexts texts{1950000, 1950001, 1950002, 1950004, 1950005, 1950007, 3800, 3803, 3828, 3829, 3830, 3831};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    CUIMgr ui{false};
    kit::EntityWorld world;
    CPlayer* local = nullptr;
    CNotificationSentence* banner = nullptr;
    CUIPVPBattlefieldForHonorStatus* status = nullptr;
    CUIPVPBattlefieldForHonorResult* result = nullptr;
};

TEST(BattlefieldPhases, TheClockAndScheduleGiveThePhase) {
    PvPBattlefieldState::Clear();
    std::vector<uint8_t> schedule(60, 0);
    PutI32(schedule, 0, 1);
    PutI32(schedule, 4, 1);
    PutI32(schedule, 12, 600);  // entry
    PutI32(schedule, 20, 900);  // battle
    PutI32(schedule, 24, 60);   // result
    PvPBattlefieldState::OnSchedule(schedule.data());
    // Applied on the first frame with a server time; without one nothing moves.
    PvPBattlefieldState::Update();
    EXPECT_TRUE(PvPBattlefieldState::s_scheduleChanged);

    const int64_t sunday = LocalDate(2026, 12, 13, 10, 0);  // a Sunday
    ServerNow(sunday);
    PvPBattlefieldState::Update();
    EXPECT_FALSE(PvPBattlefieldState::s_scheduleChanged);
    // Start 00:00 on the same weekday: today's midnight although the hour has passed.
    const int64_t start = PvPBattlefieldState::s_startTime;
    EXPECT_EQ(start, LocalDate(2026, 12, 13, 0, 0));
    struct Case {
        int64_t at;
        int phase, remaining;
    } cases[] = {
        {-301, 1, 1}, {-300, 2, 300}, {-1, 2, 1}, {0, 3, 600}, {599, 3, 1},
        {600, 4, 900}, {1500, 5, 60}, {1560, 1, 0},
    };
    for (const Case& c : cases) {
        int remaining = -7;
        EXPECT_EQ(PvPBattlefieldState::ComputePhase(start + c.at, remaining), c.phase) << c.at;
        EXPECT_EQ(remaining, c.remaining) << c.at;
    }
    // Without an active schedule: phase 0 and the remaining time untouched.
    PutI32(schedule, 0, 0);
    PvPBattlefieldState::OnSchedule(schedule.data());
    int remaining = -7;
    EXPECT_EQ(PvPBattlefieldState::ComputePhase(start, remaining), 0);
    EXPECT_EQ(remaining, -7);
    g_ServerTime.Clear();
    PvPBattlefieldState::Clear();
}

TEST_F(FrameSteps, TheBattlefieldRunsItsPhasesFromTheWindowManager) {
    ASSERT_TRUE(kit::ConnectToDouble(core, server));
    const int64_t now = LocalDate(2026, 12, 16, 20, 0);
    plat::LocalTime f{};
    ASSERT_TRUE(plat::TimeToLocalCalendar(now, f));
    std::vector<uint8_t> schedule(60, 0);
    PutI32(schedule, 0, 1);
    PutI32(schedule, 4, f.weekday + 1);
    PutI32(schedule, 8, 2030);
    PutI32(schedule, 12, 400);  // entry
    PutI32(schedule, 20, 900);  // battle
    PutI32(schedule, 24, 60);   // result
    PutI32(schedule, 28, 300);  // warning 1: 600 s left
    PvPBattlefieldState::OnSchedule(schedule.data());
    const int64_t start = LocalDate(2026, 12, 16, 20, 30);

    ServerNow(start - 1800);
    ui.Update(0.0f);
    ui.Update(0.0f);
    EXPECT_EQ(PvPBattlefieldState::GetPhase(), 1);
    // The schedule is asked for once.
    EXPECT_EQ(Sent(1), (Frames{{kBattlefieldEntryStateOpcode, {0}}}));

    ServerNow(start - 300);
    ui.Update(0.0f);
    EXPECT_EQ(Line(0), "T1950000");

    // The team is assigned; the battle begins for the player once in the own base.
    PvPBattlefieldState::OnTeamAssigned(1);
    StandIn(Cell(4, 5, 0, 0));
    ServerNow(start);
    ui.Update(0.0f);
    EXPECT_TRUE(PvPBattlefieldState::IsInBattlefield());
    EXPECT_EQ(PvPBattlefieldState::GetZone(), 1);
    EXPECT_TRUE(ui.IsWindowOpen(530));
    EXPECT_EQ(Line(0), "T1950001");
    EXPECT_EQ(BoxText(*status, 1), "400");
    EXPECT_FALSE(PvPBattlefieldState::IsEnemyPlayer(77, true));  // the own id is listed with the own team
    EXPECT_TRUE(PvPBattlefieldState::IsEnemyPlayer(78, true));
    EXPECT_EQ(PvPBattlefieldState::GetPlayerRelation(78), 2);  // nobody is attacked before the battle
    // Team 1 walks toward the other side only up to its gate while the battle waits.
    const float near[3] = {1251200.0f, 0.0f, 0.0f}, east[3] = {1.0f, 0.0f, 0.0f}, west[3] = {-1.0f, 0.0f, 0.0f};
    float out[3] = {};
    EXPECT_TRUE(PvPBattlefieldState::ClampMoveTarget(near, east, out));
    EXPECT_EQ(out[0], 1251300.0f);
    EXPECT_FALSE(PvPBattlefieldState::ClampMoveTarget(near, west, out));
    // Past the own base the ground is closed to clicks meanwhile; entry is asked for only outside.
    const Vector3 middle = Cell(4, 5, 2, 0), base = Cell(4, 5, 0, 0);
    EXPECT_TRUE(PvPBattlefieldState::IsMoveTargetBlocked(middle.x, middle.z));
    EXPECT_FALSE(PvPBattlefieldState::IsMoveTargetBlocked(base.x, base.z));
    EXPECT_FALSE(PvPBattlefieldState::CanRequestEntry());
    EXPECT_TRUE(PvPBattlefieldState::IsNonBattlePhase());

    // The last 30 s: the announcement, then the countdown line each second.
    ServerNow(start + 370);
    ui.Update(0.0f);
    EXPECT_EQ(Line(0), "T1950002");
    EXPECT_EQ(Line(1), "left 30");
    // Idle for more than 300 s in the preparation: reported once.
    EXPECT_EQ(Sent(1), (Frames{{kBattlefieldStayOpcode, {1}}}));
    EXPECT_EQ(PvPBattlefieldState::s_idleSince, -1);
    ServerNow(start + 390);
    ui.Update(0.0f);
    ui.Update(0.0f);
    EXPECT_EQ(Line(1), "left 10");
    EXPECT_FALSE(server.WaitForFrames(1, 50));

    ServerNow(start + 400);
    ui.Update(0.0f);
    EXPECT_EQ(PvPBattlefieldState::GetPhase(), 4);
    EXPECT_EQ(Line(0), "T1950004");
    EXPECT_EQ(PvPBattlefieldState::GetPlayerRelation(78), 0);
    PvPBattlefieldState::OnPlayerTeam(78, 2);
    EXPECT_EQ(PvPBattlefieldState::GetPlayerRelation(78), 1);
    // Warning 1 is due when 600 s are left.
    ServerNow(start + 700);
    ui.Update(0.0f);
    EXPECT_EQ(Line(0), "T1950005");

    // The result ends the battle at once; its window comes 5 s into the result phase, once.
    std::vector<uint8_t> record(25, 0);
    record[0] = 2;
    PutI32(record, 1, 31);
    PutI32(record, 9, 44);
    PvPBattlefieldState::OnResult(record.data());
    ui.Update(0.0f);
    EXPECT_EQ(PvPBattlefieldState::GetPhase(), 5);
    EXPECT_EQ(Line(0), "T1950007");
    EXPECT_FALSE(ui.IsWindowOpen(531));
    ServerNow(start + 705);
    ui.Update(0.0f);
    ui.Update(0.0f);
    EXPECT_TRUE(ui.IsWindowOpen(531));
    EXPECT_FALSE(ui.IsWindowOpen(530));
    EXPECT_EQ(BoxText(*result, 2), "31");
    EXPECT_TRUE(result->IsRewardPending());
    EXPECT_FALSE(PvPBattlefieldState::s_resultPending);

    // Leaving the area ends the battle for the player.
    StandIn(Cell(4, 4, 0, 0));
    ui.Update(0.0f);
    ui.Update(0.0f);
    EXPECT_FALSE(PvPBattlefieldState::IsInBattlefield());
    EXPECT_EQ(PvPBattlefieldState::s_team, 0);
    EXPECT_FALSE(ui.IsWindowOpen(531));
    EXPECT_FALSE(PvPBattlefieldState::IsEnemyPlayer(78, true));
}

// The entrance's schedule line: the start's weekday, hour and two-digit minute before the start,
// the entry and battle texts after it.
TEST_F(FrameSteps, TheScheduleLineNamesTheStartAndThePhase) {
    kit::ScopedTimeZone zone("Europe/Berlin");
    texts.Texts().AddTextRecord(1950015, "{date} {hh}:{mm}", "", "", 0.0f);
    for (int n : {1931003, 1950016, 1950017}) texts.Texts().AddTextRecord(n, "T" + std::to_string(n), "", "", 0.0f);
    const int64_t monday = LocalDate(2026, 3, 30, 10, 0);  // the week daylight saving began
    std::vector<uint8_t> schedule(60, 0);
    PutI32(schedule, 0, 1);
    PutI32(schedule, 4, 4);     // Wednesday
    PutI32(schedule, 8, 2105);  // 21:05
    PutI32(schedule, 12, 300);
    PutI32(schedule, 20, 600);
    PutI32(schedule, 24, 60);
    PvPBattlefieldState::OnSchedule(schedule.data());
    ServerNow(monday);
    ui.Update(0.0f);
    EXPECT_EQ(PvPBattlefieldState::s_startTime, LocalDate(2026, 4, 1, 21, 5));
    std::string line;
    PvPBattlefieldState::GetScheduleText(line);
    EXPECT_EQ(line, "T1931003 21:05");
    PutI32(schedule, 8, 907);
    PvPBattlefieldState::OnSchedule(schedule.data());
    ui.Update(0.0f);
    PvPBattlefieldState::GetScheduleText(line);
    EXPECT_EQ(line, "T1931003 9:07");
    ServerNow(LocalDate(2026, 4, 1, 9, 7));
    ui.Update(0.0f);
    PvPBattlefieldState::GetScheduleText(line);
    EXPECT_EQ(line, "T1950016");
    ServerNow(LocalDate(2026, 4, 1, 9, 13));
    ui.Update(0.0f);
    PvPBattlefieldState::GetScheduleText(line);
    EXPECT_EQ(line, "T1950017");
}

// Whoever appears inside the battle area is asked for with 0x2807; outside nobody is.
TEST_F(FrameSteps, APlayerAppearingInTheBattleAreaIsAskedForItsTeam) {
    ASSERT_TRUE(kit::ConnectToDouble(core, server));
    kit::PlayerAppearBytes appear;
    appear.id = 600;
    const Vector3 outside = Cell(4, 4, 0, 0), inside = Cell(4, 5, 2, 0);
    appear.x = outside.x, appear.z = outside.z;
    ASSERT_EQ(kit::DispatchBody(core, 0x1209, appear.Bytes()), 0);
    appear.id = 601;
    appear.x = inside.x, appear.z = inside.z;
    ASSERT_EQ(kit::DispatchBody(core, 0x1209, appear.Bytes()), 0);
    EXPECT_EQ(Sent(1), (Frames{{0x2807, {0x59, 0x02, 0x00, 0x00}}}));
    // The answer files the team.
    ASSERT_EQ(kit::DispatchBody(core, 0x2807, {0x59, 0x02, 0x00, 0x00, 2}), 0);
    EXPECT_TRUE(PvPBattlefieldState::HasPlayerTeam(601));
}

TEST_F(FrameSteps, TheTrialGuidesThroughItsQuestsInsideTheArea) {
    CMersTrialMgr& trial = CMersTrialMgr::GetInstance();
    // Without bit 0x4000 the trial never starts.
    trial.Start(0x30035);
    EXPECT_EQ(trial.GetState(), CMersTrialMgr::kIdle);

    kit::BugReportRecorder bugs;
    WriteQuests(2089, 2119);
    QuestSystemManager quests(root.Path());
    CompleteQuests(quests, 2105, 2111);

    // A second-class character that has done its chain: the welcome, then a reminder every 20 s.
    trial.Start(CMersTrialMgr::kSecondClass);
    EXPECT_EQ(trial.GetState(), CMersTrialMgr::kStarted);
    EXPECT_EQ(trial.GetQuestId(16), 2105);
    EXPECT_EQ(trial.GetQuestId(29), 2119);
    // The trial file may move quests: int keys only, comments removed.
    root.WriteFile("data/merstrial.txt", "// ids\nint TT0002 = 3002; /* int TT0003 = 9; */ str RT0002 = \"7\";\n"
                                         "int NT0008 = 4008; float NT0001 = 5;\n");
    trial.ReadQuestIds(root.Path() + "\\data\\merstrial.txt");
    EXPECT_EQ(trial.GetQuestId(1), 3002);
    EXPECT_EQ(trial.GetQuestId(2), 2091);
    EXPECT_EQ(trial.GetQuestId(16), 2105);
    EXPECT_EQ(trial.GetQuestId(29), 4008);
    EXPECT_EQ(trial.GetQuestId(15), 2112);
    trial.Start(CMersTrialMgr::kSecondClass);
    trial.Update(1000);  // outside the area: waits
    EXPECT_EQ(trial.GetState(), CMersTrialMgr::kStarted);
    StandIn(Cell(4, 1, 0, 0));
    trial.Update(1000);
    EXPECT_EQ(trial.GetState(), CMersTrialMgr::kRunning);
    EXPECT_EQ(trial.GetCurrentStep(), CMersTrialMgr::kNothing);
    EXPECT_EQ(Line(1), "T3831");
    trial.Update(21000);
    EXPECT_EQ(Line(1), "T3831");
    trial.Update(21001);
    EXPECT_EQ(Line(1), "T3829");

    // A first-class character with nothing taken: the delayed notices come once each, and the
    // guide's greeting while the guide stands near.
    kit::EntityBuilder(5, 0x9CBC, 900).At(local->position.x + 1000, 0, local->position.z).Insert(world.Scene());
    g_pSceneGraph = &world.Scene();
    trial.Start(CMersTrialMgr::kFirstClass);
    trial.Update(50000);
    EXPECT_EQ(trial.GetCurrentStep(), 0);
    EXPECT_TRUE(trial.HasNotice(2));
    trial.Update(50500);
    EXPECT_TRUE(trial.HasNotice(0));
    EXPECT_EQ(Line(1), "T3831");
    trial.Update(51500);
    EXPECT_EQ(Line(1), "T3800");
    // The quest taken: its guidance.
    uint8_t progress[58] = {};
    progress[0] = uint8_t(2089 & 0xFF);
    progress[1] = uint8_t(2089 >> 8);
    quests.RestoreAcceptedQuest(progress);
    trial.Update(51600);
    EXPECT_EQ(Line(1), "T3803");
    EXPECT_EQ(trial.GetCurrentStep(), 0);
    // Mid-trial below level 115 the town return is refused with text 3828; from level 115 only the
    // second and third classes leave, the first gets text 3830.
    CChatWindows chat;
    EXPECT_FALSE(trial.CanLeaveByTownPortal(114, CMersTrialMgr::kFirstClass));
    ASSERT_FALSE(chat.History().empty());
    EXPECT_EQ(chat.History().back().text, "T3828");
    EXPECT_EQ(chat.History().back().type, 6);
    EXPECT_TRUE(trial.CanLeaveByTownPortal(120, CMersTrialMgr::kSecondClass));
    EXPECT_FALSE(trial.CanLeaveByTownPortal(120, CMersTrialMgr::kFirstClass));
    EXPECT_EQ(chat.History().back().text, "T3830");

    // Leaving the area ends the trial; the window manager steps it every frame.
    trial.Start(CMersTrialMgr::kFirstClass);
    ui.Update(0.0f);
    EXPECT_EQ(trial.GetState(), CMersTrialMgr::kRunning);
    StandIn(Cell(4, 4, 0, 0));
    ui.Update(0.0f);
    EXPECT_EQ(trial.GetState(), CMersTrialMgr::kIdle);
}

// On the sixth step, in progress, the quest's dialog state gives its notice: the accept step one,
// the restored talk another.
TEST_F(FrameSteps, TheTrialsSixthStepFollowsItsQuestsDialogState) {
    WriteQuests(2089, 2101);
    QuestSystemManager quests(root.Path());
    CompleteQuests(quests, 2089, 2094);
    uint8_t progress[58] = {};
    progress[0] = uint8_t(2095 & 0xFF);
    progress[1] = uint8_t(2095 >> 8);
    quests.RestoreAcceptedQuest(progress);
    QuestSystem* quest = quests.FindAcceptedQuest(2095);
    ASSERT_NE(quest, nullptr);

    quest->SetState(QuestSystem::kAccepted);
    CMersTrialMgr& trial = CMersTrialMgr::GetInstance();
    StandIn(Cell(4, 1, 0, 0));
    trial.Start(CMersTrialMgr::kFirstClass);
    trial.Update(1000);
    ASSERT_EQ(trial.GetCurrentStep(), 6);
    trial.Update(1100);
    EXPECT_FALSE(trial.HasNotice(7));
    EXPECT_FALSE(trial.HasNotice(8));
    quest->SetState(QuestSystem::kRestored);
    trial.Update(1200);
    EXPECT_TRUE(trial.HasNotice(8));
    EXPECT_FALSE(trial.HasNotice(7));
    quest->SetState(QuestSystem::kAcceptStep);
    trial.Update(1300);
    EXPECT_TRUE(trial.HasNotice(7));
}

}  // namespace
