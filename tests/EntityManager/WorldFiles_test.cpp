// The world's files (map preferences, ".map" headers, placement files), the game clock and weather,
// the light entity and the shadow volumes' quad.
#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorSky.h"
#include "EngineLib/Src/render/NuvorCloudLayer.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityManager/WorldServices.h"
#include "EntityObject/EntityClasses.h"
#include "app/GameClientManager.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "app/base/ConsoleVariables.h"
#include "platform/gfx/RecordingDevice.h"
#include "support/EngineTestKit.h"
#include "support/TestKit.h"
#include "support/WorldFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Records are spread over the cells of a slot, so the total has to be summed across them.
size_t RecordCountOf(const TileSlot& slot) {
    size_t n = 0;
    for (const PlacementCell& cell : slot.cells) n += cell.records.size();
    return n;
}

MapPrefClass LoadPref(const kit::TempDataRoot& root, const std::string& bytes) {
    MapPrefClass pref;
    pref.Load(root.WriteFile("base.prf", bytes));
    return pref;
}

TEST(MapPref, AHeaderlessFileReadsLayoutZeroFromItsFirstByte) {
    kit::TempDataRoot root;
    // Layout 0 straight from its byte table: colours as floats, 132 bytes.
    kit::LeBytes b(132);
    // With no header in front, these offsets count from the start of the file, and the missing
    // header is reported as version 0.
    b.At(0).F32(0.5f).F32(-1.0f).F32(0.25f);     // sunDirection
    // Colours are floats in this layout but whole numbers in the class. The fraction is cut, not
    // rounded: 200.9 gives 200.
    b.At(12).F32(200.9f).F32(100.0f).F32(50.0f);  // sunColor, truncated
    b.At(24).F32(30.0f).F32(40.0f).F32(50.0f);    // ambientColor
    b.At(64).F32(256.0f);                         // cellSize
    b.At(68).F32(3.0f);                           // pageRange
    b.At(84).F32(-100.0f).F32(9000.0f);           // minHeight, maxHeight
    const MapPrefClass pref = LoadPref(root, b);
    EXPECT_EQ(pref.GetVersion(), 0.0f);
    EXPECT_EQ(pref.sunDirection[1], -1.0f);
    EXPECT_EQ(pref.sunColor[0], 200);
    EXPECT_EQ(pref.ambientColor[2], 50);
    EXPECT_EQ(pref.cellSize, 256.0f);
    EXPECT_EQ(pref.pageRange, 3.0f);
    EXPECT_EQ(pref.minHeight, -100.0f);
    EXPECT_EQ(pref.maxHeight, 9000.0f);
}

TEST(MapPref, LayoutOneOffsetsAndTheBlocksEachVersionCarries) {
    kit::TempDataRoot root;
    // Version 1.0 from the byte table: offsets count from the end of the 20-byte header.
    kit::LeBytes b;
    // The header is a length of 12, twelve characters and the version as a float: 4 + 12 + 4 = 20
    // bytes. That makes h 20, so a field at layout offset 20 sits at file offset 40.
    b.I32(12).Bytes("ZADUZUDUVURO").F32(1.0f);
    const size_t h = b.Size();
    b.At(h + 20).F32(1500.0f).F32(25000.0f);   // hnear, hfar
    b.At(h + 60).F32(0.0f).F32(0.0f).F32(2.0f);  // light1Direction
    b.At(h + 72).I32(10).I32(20).I32(30);       // light1Color
    b.At(h + 144).I32(33);                      // specularPower
    b.At(h + 148).F32(512.0f).F32(4.0f);        // cellSize, pageRange
    // Strings have no fixed size: a 32-bit length, then that many characters without a terminator.
    // Anything after them has no fixed offset and must be read in sequence, and a length of 0
    // gives an empty string.
    b.At(h + 188).I32(1).Bytes("a").I32(2).Bytes("bb").I32(0);
    // Bytes a later block would hold: version 1.0 must not read them.
    b.I32(77).I32(77).I32(77).I32(77).I32(77).I32(77);
    const MapPrefClass one = LoadPref(root, b);
    EXPECT_EQ(one.GetVersion(), 1.0f);
    EXPECT_EQ(one.hnear, 1500.0f);
    EXPECT_EQ(one.hfar, 25000.0f);
    EXPECT_EQ(one.light1Color[2], 30);
    EXPECT_EQ(one.specularPower, 33);
    EXPECT_EQ(one.cellSize, 512.0f);
    EXPECT_EQ(one.text1, "a");
    EXPECT_EQ(one.text2, "bb");
    EXPECT_EQ(one.text3, "");
    // Had the reader gone on past the blocks of version 1.0, this would hold the 77 written behind
    // the strings.
    EXPECT_EQ(one.reserved11[0], 0);
    EXPECT_EQ(one.light2Direction[1], 0.0f);

    kit::PrefDesc desc;
    // A version between two known ones falls back to the lower one. 1.35 therefore has the 1.2 and
    // 1.3 blocks but not the 2.0 block, although the number is above 1.3.
    desc.version = 1.35f;
    const MapPrefClass between = LoadPref(root, kit::PrefFile(desc));
    EXPECT_EQ(between.skyName, "sky01");  // 1.3 block
    EXPECT_EQ(between.text5, "five");     // 1.2 block
    EXPECT_EQ(between.light2Direction[2], 0.0f) << "1.35 reads as 1.3: no second light";
    desc.version = 2.0f;
    const MapPrefClass two = LoadPref(root, kit::PrefFile(desc));
    EXPECT_EQ(two.light2Direction[2], -1.0f);
    EXPECT_EQ(two.renderValueC, 9);
    EXPECT_EQ(two.hemiGroundColor[2], 30);
}

TEST(MapPref, AFileCutShortKeepsWhatItDidNotReach) {
    kit::TempDataRoot root;
    kit::PrefDesc desc;
    MapPrefClass pref;
    // Set beforehand to show that the cut file really was read up to the 1.3 block: the name is
    // replaced, while renderValueC, which lies beyond the cut, keeps its initial 0.
    pref.skyName = "before";
    std::string bytes = kit::PrefFile(desc);
    bytes.resize(bytes.size() - 60);  // ends inside the 2.0 block
    pref.Load(root.WriteFile("cut.prf", bytes));
    EXPECT_EQ(pref.skyName, "sky01");
    EXPECT_EQ(pref.renderValueC, 0);
    // A missing file changes nothing.
    pref.Load(root.Path() + "/none.prf");
    EXPECT_EQ(pref.skyName, "sky01");
}

TEST(MapPref, ApplyKeepsAtMostTwoExtraLightsAndSetsTheFogFractions) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    NuvorLightList lights(engine.root.get());
    EnviornmentSystemClass environment;
    kit::TempDataRoot root;
    kit::PrefDesc desc;
    desc.version = 1.0f;  // no second light
    MapPrefClass one = LoadPref(root, kit::PrefFile(desc));
    one.Apply(false);
    EXPECT_EQ(lights.GetLightCount(), 1u);
    desc.version = 2.0f;
    MapPrefClass two = LoadPref(root, kit::PrefFile(desc));
    two.Apply(false);
    // Applied a second time on purpose. The preference's lights replace those of the earlier
    // calls, so the count stays at 2 and does not grow with each call.
    two.Apply(true);
    EXPECT_EQ(lights.GetLightCount(), 2u);
    // The fog distances are scaled by the camera's depth range. At a range of 81870 the factor is
    // 1 and fogStart equals hnear; at twice that range it is one half. The device must receive the
    // same scaled start as the environment holds.
    const float k = 81870.0f / (engine.Camera().GetFar() - engine.Camera().GetNear());
    EXPECT_FLOAT_EQ(environment.fogStart, k * desc.hnear);
    EXPECT_FLOAT_EQ(environment.fogEnd, k * desc.hfar);
    float r, g, bl, start, end, density;
    engine.Device().GetFog(r, g, bl, start, end, density);
    EXPECT_FLOAT_EQ(start, k * desc.hnear);
    EXPECT_FLOAT_EQ(engine.Device().GetCurrentMaterial().diffuse.r, 200.0f / 255.0f);
    EXPECT_FLOAT_EQ(engine.Device().shading.hemiSky[2], 153.0f / 255.0f);
    // Takes away the lights the preferences added, which here leaves the list empty.
    RemovePrefLights();
    EXPECT_EQ(lights.GetLightCount(), 0u);
}

TEST(MapHeader, VersionsOneAndOneOneReadFromTheByteTable) {
    kit::TempDataRoot root;
    kit::LeBytes b;
    // The header opens with the version, then the two tile numbers. They are followed by five
    // length-prefixed strings, which version 1.0 has as well, and then by the part that 1.1 adds.
    b.F32(1.1f).I32(3).I32(2);
    for (const char* s : {"h1", "h2", "h3", "3-2.eti", "h5"}) b.I32(int32_t(std::strlen(s))).Bytes(s);
    // Six values are stored as floats and kept as whole numbers with the fraction cut: 255.9
    // becomes 255 and 6.5 becomes 6.
    b.F32(1.0f).F32(16.0f).F32(32.0f).F32(48.0f).F32(255.9f).F32(6.5f);
    b.I32(3).Bytes("\\pa").I32(3).Bytes("\\pb").F32(7.0f).F32(8.0f);
    WorldMapInfo info(root.Path());
    EngineMemoryFile file;
    ASSERT_TRUE(file.Open(root.WriteFile("h.map", b).c_str(), true));
    ASSERT_TRUE(info.ReadHeader(file));
    EXPECT_EQ(info.tileX, 3);
    EXPECT_EQ(info.strings[3], "3-2.eti");
    EXPECT_EQ(info.values[4], 255);
    EXPECT_EQ(info.values[5], 6);
    // The file stores the path without its root; the reader puts in front the root that was given
    // to the constructor.
    EXPECT_EQ(info.path2, root.Path() + "\\pb");
    EXPECT_EQ(info.value8, 8.0f);

    kit::MapHeaderDesc old;
    old.version = 1.0f;
    WorldMapInfo plain(root.Path());
    EngineMemoryFile file10;
    ASSERT_TRUE(file10.Open(root.WriteFile("o.map", kit::MapHeaderFile(old)).c_str(), true));
    ASSERT_TRUE(plain.ReadHeader(file10));
    // Without the 1.1 part the values stay 0 and the paths stay empty. An absent path must not
    // turn into the bare root, which would look like a name.
    EXPECT_EQ(plain.values[0], 0);
    EXPECT_TRUE(plain.path1.empty());
}

TEST(MapHeader, WaterSettingsComeFromTheHeaderAndDoNotOutliveIt) {
    kit::TempDataRoot root;
    kit::LeBytes b;
    b.F32(1.1f).I32(6).I32(0);
    for (int i = 0; i < 5; ++i) b.I32(0);
    // Flag, red, green, blue, alpha, level, the two pictures, values A and B.
    b.F32(2.0f).F32(16.0f).F32(32.0f).F32(48.0f).F32(200.7f).F32(4700.25f);
    b.I32(3).Bytes("\\wa").I32(0).F32(7.5f).F32(-8.0f);
    WorldMapInfo info(root.Path());
    EngineMemoryFile file;
    ASSERT_TRUE(file.Open(root.WriteFile("w.map", b).c_str(), true));
    ASSERT_TRUE(info.ReadHeader(file));
    MapSettings water;
    info.FillWaterSettings(water);
    EXPECT_EQ(water.hasWater, 1);
    // The colour is packed as alpha, red, green, blue from the top byte down: 200.7 is cut to 200
    // = 0xC8, followed by 16 = 0x10, 32 = 0x20 and 48 = 0x30.
    EXPECT_EQ(water.waterColor, 0xC8102030u);
    EXPECT_FLOAT_EQ(water.waterLevel, 4700.25f);
    EXPECT_EQ(water.waterTexture1, root.Path() + "\\wa");
    EXPECT_EQ(water.waterTexture2, "");  // the file names none
    EXPECT_FLOAT_EQ(water.waterValueA, 7.5f);
    EXPECT_FLOAT_EQ(water.waterValueB, -8.0f);

    // The same reader on a tile whose header is older than 1.1: no water is left over.
    kit::MapHeaderDesc old;
    old.version = 1.0f;
    EngineMemoryFile file10;
    ASSERT_TRUE(file10.Open(root.WriteFile("o.map", kit::MapHeaderFile(old)).c_str(), true));
    // The same info object is used again, so ReadHeader has to reset the water fields itself when
    // the older header does not supply them.
    ASSERT_TRUE(info.ReadHeader(file10));
    MapSettings dry;
    // Preset to 1 so that the check fails if FillWaterSettings merely skips a dry tile and leaves
    // the caller's old value standing.
    dry.hasWater = 1;
    info.FillWaterSettings(dry);
    EXPECT_EQ(dry.hasWater, 0);
    EXPECT_EQ(dry.waterLevel, 0.0f);
    EXPECT_EQ(dry.waterColor, 0u);
    EXPECT_EQ(dry.waterTexture1, "");
}

// ---------------------------------------------------------------- clock and weather

struct Clock : ::testing::Test {
    kit::RecordingEngine engine;
    NuvorSky* sky = nullptr;
    void SetUp() override {
        ASSERT_TRUE(engine.Start());
        // The sky is attached to the engine root before a test creates its environment, because
        // the clock and the weather act on it. The fixture keeps a plain pointer for reading the
        // results.
        sky = new NuvorSky(engine.root.get());
        engine.root->AttachSky(sky);
    }
};

TEST_F(Clock, OneGameMinutePerTickStepAndTheDayTurnsAtMidnight) {
    EnviornmentSystemClass env;
    env.fixedDaylight = false;
    // One minute before midnight on day 7, so a single step has to carry through minute, hour and
    // day at once, with the day going from 7 back to 1 and not on to 8.
    env.SetTime(23, 59, 7);
    env.Tick(0.5f);
    EXPECT_EQ(env.minute, 59);
    env.Tick(5.0f);  // one minute at most, and the accumulator empties
    EXPECT_EQ(env.hour, 0);
    EXPECT_EQ(env.minute, 0);
    EXPECT_EQ(env.day, 1);
    EXPECT_EQ(env.tickAccumulator, 0.0f);
    env.SetTime(10, 30, 0);
    // Minutes count as a fraction of the hour: 10 + 30 / 60 = 10.5.
    EXPECT_NEAR(env.GetHourOfDay(), 10.5f, 0.001f);
}

TEST_F(Clock, FixedDaylightPinsTenOClockAndTheSun) {
    EnviornmentSystemClass env;
    env.SetFixedDaylight(true);
    // While daylight is fixed, the time passed in is ignored and 10:00 is set instead. The
    // expected sun angle is in radians and equals 330 degrees.
    env.SetTime(18, 45, 3);
    EXPECT_EQ(env.hour, 10);
    EXPECT_EQ(env.minute, 0);
    EXPECT_FLOAT_EQ(sky->GetSunAngle(), 5.7595863f);
    EXPECT_TRUE(engine.Device().daylight);
    EXPECT_FALSE(engine.Device().IsSunDown());
    env.SetFixedDaylight(false);
    EXPECT_FALSE(engine.Device().daylight);
    // Ending the fixed mode does not bring back an earlier time by itself; the clock has to be set
    // again, and now 18:45 is accepted.
    env.SetTime(18, 45, 3);
    EXPECT_EQ(env.hour, 18);
}

TEST_F(Clock, RefusedWeatherChangesNothingAndTransitionsRunTenPercentASecond) {
    EnviornmentSystemClass env;
    CContentsManager* contents = CContentsManager::GetInstance();
    EXPECT_FALSE(env.SetWeather(0));  // current
    EXPECT_FALSE(env.SetWeather(2));
    // Weather 3 depends on content 101. Where that is enabled the call may succeed, so the refusal
    // is checked only when the manager is absent or the content is off.
    if (!contents || !contents->IsContentEnabled(101)) EXPECT_FALSE(env.SetWeather(3));
    EXPECT_EQ(env.weatherType, 0);
    EXPECT_EQ(env.transitionFlags, 0);
    ASSERT_TRUE(env.SetWeather(1));
    EXPECT_EQ(env.transitionFlags, 2);
    // Progress is in percent at 10 per second, so 2.5 seconds give 25. The 10 seconds that follow
    // would lead to 125, which ends the transition and clears its flag.
    env.UpdateWeather(2.5f);
    EXPECT_FLOAT_EQ(env.transitionProgress, 25.0f);
    EXPECT_FLOAT_EQ(sky->GetCloudProgress(), 25.0f);
    env.UpdateWeather(10.0f);
    EXPECT_EQ(env.transitionFlags, 0);
    EXPECT_TRUE(sky->AreCloudsOn());
}

// Five minutes of steady weather change it off the live service (three minutes) but not on it
// (twenty minutes).
TEST_F(Clock, TheWeatherWaitsTwentyMinutesOnTheLiveServiceAndThreeElsewhere) {
    // Puts the global flag back even if a check leaves the test early, so that later tests do not
    // run as the live service.
    struct LiveBack {
        ~LiveBack() { g_LiveService = false; }
    } back;
    for (const bool live : {true, false}) {
        g_LiveService = live;
        EnviornmentSystemClass env;
        env.SetFixedDaylight(true);
        // Sets the last change 300 seconds into the past. That is above the 180 seconds that apply
        // elsewhere and below the 1200 of the live service, so the two passes must differ.
        env.weatherMark = float(FrameClockNow()) - 5.0f * 60.0f;
        env.UpdateWeather(0.1f);
        EXPECT_EQ(env.transitionFlags != 0, !live) << live;
    }
}

TEST_F(Clock, BothTransitionsEndingTogetherLeaveTheFinalFog) {
    EnviornmentSystemClass env;
    env.SetFogFractions(0.2f, 0.9f);
    // The type is set directly because SetWeather may refuse 3. The point is the state being left,
    // not how it was reached.
    env.weatherType = 3;
    sky->FadeClouds(true, 100.0f);  // clouds off: 3 -> 0 runs both transitions
    ASSERT_TRUE(env.SetWeather(0));
    // The flags are bits, and 3 means that 1 and 2 are both running. Either can be set alone, as
    // the value 2 for the change from 0 to 1 shows.
    EXPECT_EQ(env.transitionFlags, 3);
    // 9 seconds bring both transitions to 90 percent and the next second to 100, so they end
    // within the same update. The final fog must then hold, whichever of the two is handled last.
    env.UpdateWeather(9.0f);
    env.UpdateWeather(1.0f);
    EXPECT_EQ(env.transitionFlags, 0);
    // 100 - 100 percent: the preference fog itself.
    EXPECT_FLOAT_EQ(env.fogStartShift, 0.0f);
    NuvorCloudLayer* clouds = engine.root->GetMainRender()->GetCloudLayer();
    ASSERT_NE(clouds, nullptr);
    EXPECT_FLOAT_EQ(clouds->weatherAmount, 0.0f);
}

TEST(RandomHelpers, EqualBoundsDrawNothing) {
    EXPECT_EQ(RandomIntRange(4, 4), 4);
    EXPECT_EQ(RandomIntSpan(-3, -3), -3);
    EXPECT_EQ(RandomFloatSpan(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 50; ++i) {
        // The second argument is not an upper bound. The result starts at the first argument and
        // reaches up by the distance between the two: 10 + |5 - 10| = 15, and for the floats below
        // 1 + |-1 - 1| = 3.
        const int v = RandomIntSpan(10, 5);
        EXPECT_GE(v, 10);
        EXPECT_LE(v, 15);
        const float f = RandomFloatSpan(1.0f, -1.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 3.0f);
    }
}

// ---------------------------------------------------------------- light entity and shadow volumes

TEST(LightEntity, MovesOnlyBeyondTheToleranceAndReturnsWithANewLight) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    NuvorLightList lights(engine.root.get());
    {
        // The entity lives in an inner block so that the count after it shows that its destruction
        // also removes its light from the list.
        CLightEntity entity;
        entity.position = Vector3(100.0f, 5.0f, 100.0f);
        entity.SetLight(0.0f, 255.0f, 255.0f, 255.0f);
        ASSERT_NE(entity.light, nullptr);
        EXPECT_EQ(lights.GetLightCount(), 1u);
        // A shift of 0.00005 is below the tolerance of about 0.0001, so Render leaves the light
        // where it was. The later move by a whole unit is passed on.
        entity.position.x += 0.00005f;
        entity.Render(false, false, 0, false);
        EXPECT_FLOAT_EQ(entity.light->GetPosition().x, 100.0f);
        entity.position.x = 101.0f;
        entity.Render(false, false, 0, false);
        EXPECT_FLOAT_EQ(entity.light->GetPosition().x, 101.0f);
        entity.OnHidden();
        EXPECT_EQ(entity.light, nullptr);
        EXPECT_EQ(lights.GetLightCount(), 0u);
        // The position changes while there is no light to follow it. OnVisible must create the new
        // light at the entity's present position, not at the one it had when it was hidden.
        entity.position = Vector3(7.0f, 8.0f, 9.0f);
        entity.OnVisible();
        ASSERT_NE(entity.light, nullptr);
        EXPECT_FLOAT_EQ(entity.light->GetPosition().z, 9.0f);
    }
    EXPECT_EQ(lights.GetLightCount(), 0u);
    EXPECT_TRUE(Vector3NearlyEqual(Vector3(1, 1, 1), Vector3(1.00009f, 1, 1)));
    EXPECT_FALSE(Vector3NearlyEqual(Vector3(1, 1, 1), Vector3(1.0002f, 1, 1)));
    // Any comparison with NaN is false, so two NaN positions count as different. An entity with
    // such a position would be treated as moved each time.
    EXPECT_FALSE(Vector3NearlyEqual(Vector3(NAN, 1, 1), Vector3(NAN, 1, 1)));
}

TEST(ShadowVolumeRenderer, TheScreenQuadCoversTheBackBuffer) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    ASSERT_EQ(engine.Device().GetBackBufferWidth(), 1024);
    {
        CShadowVolumeRenderer volumes(engine.root.get());
        gfx::VertexBuffer* quad = volumes.GetQuad();
        ASSERT_NE(quad, nullptr);
        // Four vertices of 20 bytes: four floats for the position, 16 bytes, and 4 bytes of
        // colour. The third vertex therefore starts at byte 40.
        ASSERT_EQ(quad->Length(), 80u);
        const uint8_t* v = quad->Data() + 2 * 20;  // the third vertex
        float xyzw[4];
        std::memcpy(xyzw, v, 16);
        // The third vertex is the corner at the full width and height of the back buffer. It is
        // given in pixels with w = 1, so it needs no further transformation.
        EXPECT_EQ(xyzw[0], 1024.0f);
        EXPECT_EQ(xyzw[1], 768.0f);
        EXPECT_EQ(xyzw[2], 0.0f);
        EXPECT_EQ(xyzw[3], 1.0f);
        // Puts the colour together byte by byte, lowest first, so the check does not depend on the
        // byte order of the machine. The top byte is 0x64 = 100 and the other three are 4.
        EXPECT_EQ(uint32_t(v[16]) | uint32_t(v[17]) << 8 | uint32_t(v[18]) << 16 | uint32_t(v[19]) << 24, 0x64040404u);
        EXPECT_EQ(CShadowVolumeRenderer::GetInstance(), &volumes);
    }
    // The destructor has to clear the instance pointer, or it would go on pointing to an object
    // that no longer exists.
    EXPECT_EQ(CShadowVolumeRenderer::GetInstance(), nullptr);
}

}  // namespace

namespace {

// Damaged files: cut records end the read, absurd lengths are refused, nothing is read past the end.
TEST(WorldFilesHostile, CutAndDamagedFilesEndTheReadSafely) {
    kit::TempDataRoot root;
    ClientWorldClass world(nullptr, nullptr);
    kit::PlacementDesc record;
    record.typeWord = 6u << 16;
    record.number = 4;
    std::string placements = kit::PlacementFile(true, 1.0f, {record, record});
    // One byte less makes the second record incomplete, so at most the first can be stored. That
    // is where the limit of 1 in the loop comes from.
    placements.resize(placements.size() - 1);  // the second record cut short
    kit::LeBytes hugeString;
    // Read as a string length, 0x7FFFFFFF is far more than the file holds. The reader has to
    // compare a length with the bytes that remain before it uses it.
    hugeString.I32(0x7FFFFFFF).F32(1.0f);
    const std::string cases[] = {placements, std::string(3, '\xff'), hugeString.Str(),
                                 kit::PrefFile(kit::PrefDesc{}).substr(0, 150), std::string(200, '\x7f')};
    // Every input goes through all three readers, whichever format it was made from, so each of
    // them also meets bytes meant for another.
    for (const std::string& bytes : cases) {
        const std::string path = root.WriteFile("x.bin", bytes);
        // One file object per reader: reading moves the position, and each reader has to begin at
        // the first byte.
        EngineMemoryFile a, b, c;
        ASSERT_TRUE(a.Open(path.c_str(), true));
        TileSlot slot;
        // Without terrain the world has no cell size: records keep ids of tile (0, 0).
        world.ReadPlacements(a, slot, 0.0f, 0.0f, 0.0f, 16384);
        EXPECT_LE(RecordCountOf(slot), 1u);
        ASSERT_TRUE(b.Open(path.c_str(), true));
        MapPrefClass pref;
        // Nothing is compared after this read or the header read below. Coming to an end without a
        // crash is the whole expectation, as damaged input may leave some fields filled.
        pref.LoadFrom(b);
        ASSERT_TRUE(c.Open(path.c_str(), true));
        WorldMapInfo info("/r");
        (void)info.ReadHeader(c);
    }
}

}  // namespace

namespace {

TEST(WorldDeviceState, ClipPlaneAndManagedEvictionAreKeptByTheDevice) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    gfx::RenderDevice& d = *engine.Device().GetD3DDevice();
    const float plane[4] = {0.0f, 1.0f, 0.0f, -250.0f};
    EXPECT_EQ(d.SetClipPlane(0, plane), gfx::result::Ok);
    // Plane 6 is refused with an error code, and the plane stored at index 0 has to be unaffected
    // by it.
    EXPECT_EQ(d.SetClipPlane(6, plane), gfx::result::InvalidCall);
    // Storing a plane and switching it on are separate steps: the render state enables it, and
    // both values must be readable from the device afterwards.
    d.SetRenderState(gfx::rs::ClipPlaneEnable, 1);
    EXPECT_EQ(d.GetClipPlane(0)[3], -250.0f);
    EXPECT_EQ(d.GetRenderState(gfx::rs::ClipPlaneEnable), 1u);
    // Compared with a count taken just before, so evictions made while the engine started do not
    // matter.
    const uint32_t before = d.EvictionCount();
    engine.Device().EvictManagedResources();
    EXPECT_EQ(d.EvictionCount(), before + 1);
}

}  // namespace
