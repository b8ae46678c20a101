// The fishing game: its messages written from the message table against the game-server double, the
// zone, the cast body, the bobber search over stand-in terrain, the gauge and hook, the roulette's
// stops and the three windows' layouts.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "MiniGame/FishManager.h"
#include "Interface3/MiniGame/UIFishing.h"
#include "Interface3/MiniGame/UIFishingHelp.h"
#include "Interface3/MiniGame/UIFishingRoulette.h"
#include "Network/Disposer.h"
#include "Network/FishingMessages.h"
#include "Network/SharedPackers.h"
#include "app/state/ContentsManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/Random.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SoundFiles.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "support/WorldFiles.h"
#include "tables/RegionMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace fishing_test {

using Bytes = std::vector<uint8_t>;
// Turns a body built field by field into the vector that Dispatch takes, so a test can write
// Of(LeBytes().U8(0).I32(10)) for a result byte followed by a little-endian integer.
Bytes Of(const kit::LeBytes& b) { return Bytes(b.Str().begin(), b.Str().end()); }

constexpr uint32_t kLocal = 0x101, kOther = 0x202;
// The entity builder takes the leading 3 and the low half (0x0280) apart, so SetUp masks this
// value. The notices carry the whole number, which is why the other player is built with 0x180 and
// named as 0x30180.
constexpr uint32_t kManType = 0x30280;  // type index 2
// The centre of cell 10, 10 in region 6-0. SetUp marks exactly that cell as a room, so these two
// lines and the region file have to change together.
const float kPondX = kit::CellCentre(6, 10), kPondZ = kit::CellCentre(0, 10);

// Terrain stand-in: dry land (10 above the water) up to x = shore, deep water (50 below) beyond.
class Pond : public CFishManager::Ground {
public:
    bool Loaded() const override { return loaded; }
    bool Height(float x, float, float& height) const override {
        // The comparison is strict: a point exactly on the shore already counts as deep water.
        height = x < shore ? 10.0f : -50.0f;
        return true;
    }
    bool WaterLevel(float, float, float& level) const override {
        // The interface makes this method const, hence the mutable counter. It lets a test prove
        // how many places a search tried before giving up.
        ++probes;
        level = 0.0f;
        return true;
    }
    bool loaded = true;
    float shore = 0.0f;
    mutable int probes = 0;  // water tests
};

// The fishing window's layout: 13 controls as the window reads them (track 200 high at y 20).
std::string FishingLayout(size_t count = CUIFishing::kControls) {
    kit::UiLayoutFile file;
    file.width = 300;
    file.height = 260;
    const int kRects[13][4] = {{0, 0, 300, 16},  {280, 0, 16, 16},  {0, 0, 1, 1},     {20, 20, 32, 32}, {20, 80, 40, 20},
                               {20, 110, 40, 20}, {100, 40, 20, 30}, {100, 40, 20, 30}, {100, 20, 20, 10}, {100, 20, 20, 10},
                               {100, 20, 20, 200}, {130, 20, 10, 200}, {20, 140, 40, 20}};
    for (size_t i = 0; i < count; ++i) {
        const auto& r = kRects[i % 13];
        // Index 10, the 200 high track, gets type 6; indices 6 to 9 and 11 get type 1; the rest
        // get type 0. The window finds its controls by index, so the order of the rectangles
        // matters as much as their sizes.
        const int type = i == 10 ? 6 : (i >= 6 && i <= 9) || i == 11 ? 1 : 0;
        file.controls.push_back(kit::LayoutControl(type, r[0], r[1], r[2], r[3]));
    }
    return file.Bytes();
}

// Builds a layout where just the number and types of the controls matter. They stand in a row 40
// apart and 36 wide, so none overlap; a control of type 3, the list box, gets a 200 by 100 area
// below the row instead.
std::string PlainLayout(const std::vector<int>& types) {
    kit::UiLayoutFile file;
    for (size_t i = 0; i < types.size(); ++i) {
        kit::UiControlRecord c = kit::LayoutControl(types[i], 40 * int(i), 0, 36, 20);
        if (types[i] == 3) c = kit::LayoutControl(3, 0, 30, 200, 100);
        file.controls.push_back(c);
    }
    return file.Bytes();
}

// Joins a real network core to a server double. Requests travel over that connection and are read
// back with Sent, while answers are handed straight to the core with Dispatch, so a test decides
// exactly when each answer arrives. The manager, the windows and the entities reach each other
// through globals, which SetUp fills and TearDown clears.
class Fishing : public ::testing::Test {
protected:
    void SetUp() override {
        // The region file must exist before the manager below is created on its folder; without it
        // no place would count as the fishing room.
        root.WriteFile("world/region/6-0.rdf", kit::MakeRdfFile({{10, 10, kit::RegionRoomCell(1, 141)}}));
        regions = CreateRegionMgr(nullptr, (root.Path() + "\\world\\region").c_str());
        const std::string layouts = "bitmaps/interface4/ui/";
        root.WriteFile(layouts + "fishing.ui", FishingLayout());
        root.WriteFile(layouts + "fishing_select.ui", PlainLayout({1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1}));
        root.WriteFile(layouts + "fishing_help.ui", PlainLayout({0, 0, 3}));
        for (const char* name : {"fish_in.wav", "fish_amb.wav", "v_start.wav", "bait.wav", "point_in.wav"})
            folders.Interface(std::string("FishingGame/") + name);
        sound.Start();
        contents.SetServiceTag(ServiceTagTable[TAG_9_9_9_9]);
        // Content 56 is the fishing switch; value 1 turns it on for this service tag, and a test
        // registers 0 to turn it off again.
        contents.RegisterContent(56, 1, TAG_9_9_9_9, -1);
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, kManType & 0xFFFF, kLocal).At(kPondX, 0, kPondZ).Insert(world.Scene()));
        other = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x180, kOther).At(kPondX, 0, kPondZ + 50).Insert(world.Scene()));
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = local;
        fishing = local->GetFishing();
        // The player stands on dry land with the water's edge 50 ahead along +x, so a cast
        // succeeds only after he has been turned that way.
        pond.shore = kPondX + 50.0f;
        CFishManager::SetGround(&pond);
        RegisterFishingProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        window = new CUIFishing(&ui);
        ui.AddWindow(window);
        roulette = new CUIFishingRoulette(&ui);
        ui.AddWindow(roulette);
        SetGameStarted(true);
    }
    // Runs before the fixture's members are destroyed, so the globals let go of the pond, the
    // scene and the player while these still exist. The windows were made with new and are taken
    // out of the UI manager before they are deleted.
    void TearDown() override {
        SetGameStarted(false);
        // The casts give both list elements one type; a braced list of two different pointer types
        // could not be deduced.
        for (CUIBase* w : {static_cast<CUIBase*>(window), static_cast<CUIBase*>(roulette)}) {
            ui.RemoveWindow(w);
            delete w;
        }
        CFishManager::SetGround(nullptr);
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
        DestroyRegionMgr();
    }
    int Dispatch(uint32_t opcode, const Bytes& body) { return kit::DispatchBody(core, opcode, body); }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) { return kit::TakeSentFrames(core, server, count); }
    // Flushes first so that a queued frame really leaves, then waits 100 ms for it to reach the
    // double. Without the wait a frame still on its way would pass for silence.
    bool NothingSent() {
        core.FlushSend();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const bool none = server.TakeReceived().empty();
        return none;
    }
    std::string LastLine() const { return chat.lines.empty() ? "" : chat.lines.back().text; }
    // Names are compared as the sound rig records them: lower case with a backslash, although the
    // files are laid down as "FishingGame/...".
    size_t PlayedCount(const std::string& name) {
        const auto played = sound.Played();
        return size_t(std::count(played.begin(), played.end(), name));
    }
    void MoveTo(float x, float z) {
        local->position.x = x;
        local->position.z = z;
    }

    // Members are built in this order and destroyed in reverse. The root comes first because the
    // sound folders and the sound rig are constructed from it.
    kit::TempDataRoot root;
    kit::SoundFolderBuilder folders{root};
    kit::SoundRig sound{root};
    kit::TextInputRig rig;
    CContentsManager contents;
    // The text table holds just these numbers, and each reads as "T" plus its number, so a test
    // can tell from the chat line which text was chosen.
    kit::ChatTexts texts{{1900202, 1900205, 1900206, 1900208, 1900211, 1900212, 1900213, 1900214, 1900222, 2320}};
    CUIMgr ui{false};
    kit::RecordingChatWindow chat;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    kit::EntityWorld world;
    CRegionMgr* regions = nullptr;
    Pond pond;
    CPlayer* local = nullptr;
    CPlayer* other = nullptr;
    CFishManager* fishing = nullptr;
    CUIFishing* window = nullptr;
    CUIFishingRoulette* roulette = nullptr;
};

TEST_F(Fishing, WalkingInRegistersWithTheServerAndLeavingIsRepeatedWhileStillInside) {
    MoveTo(kPondX - 5000, kPondZ);
    fishing->CheckZone();
    EXPECT_TRUE(NothingSent());
    MoveTo(kPondX, kPondZ);
    fishing->CheckZone();
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, RCM_FISHING_ENTER);
    EXPECT_EQ(f[0].body, Bytes{0});
    // Registration takes effect with the server's answer: code 0 sets zoneEntered and starts the
    // two sounds, each once.
    ASSERT_EQ(Dispatch(RCM_FISHING_ENTER, {0}), 0);
    EXPECT_EQ(fishing->zoneEntered, 1);
    EXPECT_EQ(fishing->inZone, 1);
    EXPECT_EQ(PlayedCount("fishinggame\\fish_in.wav"), 1u);
    EXPECT_EQ(PlayedCount("fishinggame\\fish_amb.wav"), 1u);
    // A check while registered and still inside must stay silent, otherwise every check would send
    // another request.
    fishing->CheckZone();
    EXPECT_TRUE(NothingSent());

    // Out of the room: the leave goes out; answered while back inside, it goes out again.
    MoveTo(kPondX - 5000, kPondZ);
    fishing->CheckZone();
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, RCM_FISHING_ZONE);
    MoveTo(kPondX, kPondZ);
    ASSERT_EQ(Dispatch(RCM_FISHING_ZONE, {0}), 0);
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, RCM_FISHING_ZONE);
    EXPECT_EQ(fishing->zoneEntered, 1);
    MoveTo(kPondX - 5000, kPondZ);
    // This answer finds the player outside, so zoneEntered is cleared and the repeating ends. The
    // earlier answer found him inside and left it at 1.
    ASSERT_EQ(Dispatch(RCM_FISHING_ZONE, {0}), 0);
    EXPECT_EQ(fishing->zoneEntered, 0);
    EXPECT_TRUE(NothingSent());
}

TEST_F(Fishing, AnswersAreSizeCheckedAndNeedTheFishingSwitch) {
    // The sizes follow from the fields: a cast answer is a result byte and three 32-bit offsets (1
    // + 12 = 13), a notice a result byte, a type and an id (1 + 8 = 9), a bite two bytes and a
    // 32-bit time (2 + 4 = 6).
    const std::vector<std::pair<uint32_t, int32_t>> sizes = {
        {RCM_FISHING_ENTER, 1},  {RCM_FISHING_ZONE, 1},         {RCM_FISHING_CAST, 13}, {RCM_FISHING_CAST_NOTICE, 9},
        {RCM_FISHING_CATCH, 62}, {RCM_FISHING_CATCH_NOTICE, 9}, {RCM_FISHING_STOP, 1},  {RCM_FISHING_STOP_NOTICE, 9},
        {RCM_FISHING_BITE, 6}};
    for (auto [opcode, size] : sizes) {
        EXPECT_EQ(Dispatch(opcode, Bytes(size_t(size - 1), 0)), 1) << std::hex << opcode;
        // The fill of ones makes the first byte a failure code, so the body is accepted for its
        // size without registering the player. The check of zoneEntered further down relies on
        // that.
        EXPECT_EQ(Dispatch(opcode, Bytes(size_t(size), 1)), 0) << std::hex << opcode;
    }
    // Result codes 8 and 27 have no text of their own; 1 has.
    const std::vector<std::pair<int, std::string>> results = {
        {8, "Undefined Error Message!!"}, {27, "Undefined Error Message!!"}, {1, "T2320"}};
    for (const auto& [code, line] : results) {
        ASSERT_EQ(Dispatch(RCM_FISHING_STOP, {uint8_t(code)}), 0);
        EXPECT_EQ(LastLine(), line) << code;
    }
    // With the switch off nothing is taken.
    contents.RegisterContent(56, 0, TAG_9_9_9_9, -1);
    ASSERT_EQ(Dispatch(RCM_FISHING_ENTER, {0}), 0);
    EXPECT_EQ(fishing->zoneEntered, 0);
    // One byte is too short for a bite, which needs 6, yet the result is 0: the switch is looked
    // at before the size.
    EXPECT_EQ(Dispatch(RCM_FISHING_BITE, {0}), 0);
}

TEST_F(Fishing, TheCastSendsTheHandWrittenBodyAndTheGaugeHooksOnce) {
    ASSERT_TRUE(window->IsOpenable());
    // Without a bait: its text and nothing sent.
    window->PressCast();
    EXPECT_EQ(LastLine(), "T1900212");
    EXPECT_TRUE(NothingSent());

    local->angles.y = float(M_PI / 2);  // facing the water
    NuvorItem bait(NuvorID2(0x2C0107, 0x55), nullptr), rod(NuvorID2(0x2C0200, 0x66), nullptr);
    bait.SetInven(1);
    bait.SetSlot(7);
    fishing->bait = &bait;
    fishing->toolItem = &rod;
    window->PressCast();
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, RCM_FISHING_CAST);
    // 26 bytes: the bait's two id halves, the rod's two, the bait's bag 1 and slot 7 as single
    // bytes, then 10 and 200 as 32-bit values. 200 equals the track's height in the layout, so
    // changing those rectangles can change this body.
    const Bytes cast = {0x07, 0x01, 0x2C, 0x00, 0x55, 0, 0, 0, 0x00, 0x02, 0x2C, 0x00, 0x66, 0, 0, 0,
                        0x01, 0x07, 10, 0, 0, 0, 200, 0, 0, 0};
    EXPECT_EQ(f[0].body, cast);
    EXPECT_EQ(local->GetItemSlotManager()->request.requestPending, 1);

    // The answer sets the gauge up; a negative offset is refused with code 25's text.
    ASSERT_EQ(Dispatch(RCM_FISHING_CAST, Of(kit::LeBytes().U8(0).I32(-1).I32(20).I32(30))), 0);
    EXPECT_EQ(window->gaugeSetUp, 0);
    EXPECT_EQ(LastLine(), "T1900213");
    ASSERT_EQ(Dispatch(RCM_FISHING_CAST, Of(kit::LeBytes().U8(0).I32(10).I32(20).I32(30))), 0);
    EXPECT_EQ(window->gaugeSetUp, 1);
    EXPECT_EQ(fishing->fishing, 1);
    // Offsets count down from the track's top: with the layout's track at y 20, an offset of 10
    // puts the line at 30.
    EXPECT_EQ(window->GetControl(CUIFishing::kLineA)->GetY(), window->GetControl(CUIFishing::kTrack)->GetY() + 10);

    // A bite while the line is not out changes nothing; while it is, the gauge plays.
    ASSERT_EQ(Dispatch(RCM_FISHING_BITE, Of(kit::LeBytes().U8(0).U8(1).I32(15))), 0);
    EXPECT_EQ(window->playing, 0);
    // Setting the state by hand stands in for the animation reaching the wait, since no frames run
    // here.
    local->currentState = StateId(CFishManager::kStateWait);
    ASSERT_EQ(Dispatch(RCM_FISHING_BITE, Of(kit::LeBytes().U8(0).U8(1).I32(15))), 0);
    EXPECT_EQ(window->playing, 1);
    EXPECT_EQ(window->gaugeSeconds, 15);

    ASSERT_TRUE(window->Hook());
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, RCM_FISHING_CATCH);
    EXPECT_EQ(f[0].body, Bytes({10, 0, 0, 0}));
    // A second hook sends nothing; the hook button then stops the game (0x0312).
    EXPECT_FALSE(window->Hook());
    EXPECT_TRUE(NothingSent());
    window->PressHookButton();
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, RCM_FISHING_STOP);
    // The manager holds plain pointers to two items local to this test, and the player outlives
    // them, so they are dropped before the items go out of scope.
    fishing->bait = nullptr;
    fishing->toolItem = nullptr;
}

TEST_F(Fishing, ABiteThatComesWhileTheCastStillPlaysIsTakenWhenTheLineGoesOut) {
    local->angles.y = float(M_PI / 2);
    NuvorItem bait(NuvorID2(0x2C0107, 0x55), nullptr), rod(NuvorID2(0x2C0200, 0x66), nullptr);
    fishing->bait = &bait;
    fishing->toolItem = &rod;
    window->PressCast();
    ASSERT_EQ(Sent(1).size(), 1u);
    ASSERT_EQ(Dispatch(RCM_FISHING_CAST, Of(kit::LeBytes().U8(0).I32(10).I32(20).I32(30))), 0);
    ASSERT_EQ(fishing->fishing, 1);

    // A slow frame holds the cast's animation past the server's bite: the gauge waits for the line.
    local->currentState = StateId(CFishManager::kStateCast);
    ASSERT_EQ(Dispatch(RCM_FISHING_BITE, Of(kit::LeBytes().U8(0).U8(1).I32(12))), 0);
    EXPECT_EQ(window->playing, 0);
    local->currentState = StateId(CFishManager::kStateWait);
    // Assigning currentState does not run the state's entry code, so it is called here; that call
    // is what picks up the held bite and its 12 seconds.
    fishing->OnStateBegin(CFishManager::kStateWait);
    EXPECT_EQ(window->playing, 1);
    EXPECT_EQ(window->gaugeSeconds, 12);

    // A stop forgets a held bite: the next line out starts no gauge.
    window->playing = 0;
    local->currentState = StateId(CFishManager::kStateCast);
    ASSERT_EQ(Dispatch(RCM_FISHING_BITE, Of(kit::LeBytes().U8(0).U8(1).I32(9))), 0);
    fishing->Stop();
    local->currentState = StateId(CFishManager::kStateWait);
    fishing->OnStateBegin(CFishManager::kStateWait);
    EXPECT_EQ(window->playing, 0);
    fishing->bait = nullptr;
    fishing->toolItem = nullptr;
}

TEST_F(Fishing, OtherPlayersNoticesMoveTheirOwnModelOnly) {
    ASSERT_EQ(Dispatch(RCM_FISHING_CAST_NOTICE, Of(kit::LeBytes().U8(0).U32(0x30180).U32(kOther))), 0);
    EXPECT_EQ(other->GetFishing()->fishing, 1);
    EXPECT_EQ(fishing->fishing, 0);
    // An unknown player or a failed notice does nothing.
    ASSERT_EQ(Dispatch(RCM_FISHING_STOP_NOTICE, Of(kit::LeBytes().U8(0).U32(0x30180).U32(0x999))), 0);
    ASSERT_EQ(Dispatch(RCM_FISHING_STOP_NOTICE, Of(kit::LeBytes().U8(3).U32(0x30180).U32(kOther))), 0);
    // Still 1 after two stop notices, one for an id nobody has and one with result code 3. The
    // third, with code 0 and the right id, is the one that counts.
    EXPECT_EQ(other->GetFishing()->fishing, 1);
    ASSERT_EQ(Dispatch(RCM_FISHING_STOP_NOTICE, Of(kit::LeBytes().U8(0).U32(0x30180).U32(kOther))), 0);
    EXPECT_EQ(other->GetFishing()->fishing, 0);
}

TEST_F(Fishing, TheBobberLandsInDeepWater350To550Ahead) {
    local->angles.y = float(M_PI / 2);  // facing +x, toward the water
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        plat::SeedRandom(seed);
        // Cleared before each round so that every seed starts as a fresh cast.
        fishing->fishing = 0;
        ASSERT_TRUE(fishing->CanCast()) << seed;
        // The first probe (1 ahead) is dry: the bobber lies beyond a later probe point, the deviation
        // adding at most 2 x 30.
        const float ahead = fishing->bobber.x - local->position.x;
        // With the shore 50 ahead, the probe at 101 is the first over water: 101 + 350 - 60 = 391
        // is the nearest spot allowed. The upper bound takes the last probe at 401: 401 + 550 + 60
        // = 1011.
        EXPECT_GE(ahead, 101.0f + 350.0f - 60.0f) << seed;
        EXPECT_LE(ahead, 401.0f + 550.0f + 60.0f) << seed;
        EXPECT_FLOAT_EQ(fishing->bobber.y, 0.0f);
    }
    // All dry: five probes, then refused.
    pond.shore = kPondX + 100000.0f;
    // The twenty casts above have already counted water tests, so the counter restarts before the
    // failing search is measured.
    pond.probes = 0;
    EXPECT_FALSE(fishing->FindBobberSpot());
    EXPECT_EQ(pond.probes, CFishManager::kProbes);
    // No world loaded: code 23's text.
    pond.loaded = false;
    EXPECT_FALSE(fishing->FindBobberSpot());
    EXPECT_EQ(LastLine(), "T1900211");
}

TEST_F(Fishing, RodOffsetsByCharacterTypeAndTheHookInterval) {
    fishing->SetRodOffset();
    EXPECT_FLOAT_EQ(fishing->rodOffset.x, -2.0f);
    EXPECT_FLOAT_EQ(fishing->rodOffset.y, 50.0f);
    EXPECT_FLOAT_EQ(fishing->rodOffset.z, 60.0f);
    // Starts from nines so that a call which returned true without writing the offset would be
    // noticed.
    Vector3 offset(9, 9, 9);
    for (int index = 8; index <= 14; ++index) {
        ASSERT_TRUE(FishingRodOffset(index, offset));
        EXPECT_FLOAT_EQ(offset.x + offset.y + offset.z, 0.0f) << index;
    }
    EXPECT_FALSE(FishingRodOffset(-1, offset));
    EXPECT_FALSE(FishingRodOffset(17, offset));

    fishing->RaiseHookInterval(10);
    fishing->RaiseHookInterval(10);
    // Raises compound: 0.15 becomes 0.165 and then 0.1815, not 0.18. The reset returns to the base
    // value whatever was raised before.
    EXPECT_FLOAT_EQ(fishing->hookInterval, 0.15f * 1.1f * 1.1f);
    fishing->ResetHookInterval();
    EXPECT_FLOAT_EQ(fishing->hookInterval, 0.15f);
}

TEST(FishingRoulette, PlacesStopsAndSteps) {
    // Several kinds share one place, for example 1 and 12 both stop on 1, and 18 and 253 both on
    // 7.
    const std::vector<std::pair<int, int>> kinds = {{1, 1},  {12, 1}, {13, 3}, {18, 7}, {253, 7}, {24, 5},
                                                    {84, 5}, {32, 4}, {46, 0}, {52, 2}, {19, 6},  {0, 6}};
    for (auto [kind, place] : kinds) EXPECT_EQ(CUIFishingRoulette::TargetPlace(kind), place) << kind;
    // Mode 2 climbs 5, 6, 0, 1 (no 7); mode 1 climbs 6, 7, 0.
    auto walk = [](int from, int mode, int direction, int steps) {
        // Feeds each place back in as the next start, so the list holds the starting place plus
        // one entry per step.
        std::vector<int> out{from};
        for (int i = 0; i < steps; ++i) out.push_back(CUIFishingRoulette::NextPlace(out.back(), mode, direction));
        return out;
    };
    EXPECT_EQ(walk(5, 2, 0, 3), (std::vector<int>{5, 6, 0, 1}));
    EXPECT_EQ(walk(6, 1, 1, 2), (std::vector<int>{6, 7, 0}));
    // Direction 0 runs downward in mode 1, wrapping from 0 to 7, whereas in mode 2 above the same
    // direction climbs.
    EXPECT_EQ(walk(0, 1, 0, 1), (std::vector<int>{0, 7}));
    EXPECT_EQ(CUIFishingRoulette::StopPlace(7, 2), 7);
    EXPECT_EQ(CUIFishingRoulette::StopPlace(0, 1), 0);
    EXPECT_EQ(CUIFishingRoulette::StopPlace(4, 3), 4);
}

// Place 7 is not among the steps of mode 2, which goes from 6 to 0, so stepping alone would never
// land there. The test starts the spin by setting the fields directly and checks that the final
// stop still reaches the target.
TEST_F(Fishing, ARouletteInModeTwoAimedAtSevenStopsOnSeven) {
    roulette->running = 1;
    roulette->spinning = 1;
    roulette->stopMode = 2;
    roulette->target = 7;
    roulette->stopPlace = CUIFishingRoulette::StopPlace(7, 2);
    roulette->turnsAtStart = roulette->extraTurns = 2;
    // At 0.02 s a frame the limit allows 40 seconds of spinning, so a wheel that never stops fails
    // the assertion below instead of hanging the test.
    for (int frame = 0; frame < 2000 && !roulette->stopped; ++frame) roulette->Update(0.02f);
    ASSERT_EQ(roulette->stopped, 1);
    EXPECT_EQ(roulette->place, 7);
}

TEST_F(Fishing, WindowsNeedTheirExactLayouts) {
    EXPECT_TRUE(roulette->IsOpenable());
    CUIFishingHelp help(&ui);
    ASSERT_TRUE(help.IsOpenable());
    auto* list = dynamic_cast<CUIControlListBox*>(help.GetControl(CUIFishingHelp::kList));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 11);
    // The files are replaced after the first windows were checked, so only windows made from here
    // on meet the wrong layouts. One has a control too few (12 of 13), the other one too many (4
    // instead of 3): both directions must be refused.
    root.WriteFile("bitmaps/interface4/ui/fishing.ui", FishingLayout(12));
    root.WriteFile("bitmaps/interface4/ui/fishing_help.ui", PlainLayout({0, 0, 3, 0}));
    EXPECT_FALSE(CUIFishing(&ui).IsOpenable());
    EXPECT_FALSE(CUIFishingHelp(&ui).IsOpenable());
}

}  // namespace fishing_test
