// The race clip player: clips written by the kit's AVI writer are read through FFmpeg, fetched by
// play time, turned top row first and converted into the 1024 x 1024 texture; the graph back end
// renders on its own thread through the renderer.
#include "Sheet3/AviTexturePlayer.h"

#include "EngineLib/Src/render/NuvorTexture2.h"
#include "Sheet3/PlayerCreateSheet.h"
#include "support/AviWriter.h"
#include "support/EngineTestKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// A colour that differs per pixel in every channel, so that a shifted byte shows.
uint32_t Pattern(int32_t x, int32_t y) {
    // Each channel is cut to eight bits, so the values wrap: at x = 320, y = 0 red is 2240 & 0xFF
    // = 0xC0, green 320 & 0xFF = 0x40 and blue 971 & 0xFF = 0xCB.
    return uint32_t((x * 7 + y) & 0xFF) << 16 | uint32_t((x + 40 * y) & 0xFF) << 8 | uint32_t((x * 3 + 11) & 0xFF);
}

// Puts the four bytes together lowest first, so a texel stored as blue, green, red, alpha reads as
// 0xAARRGGBB and compares directly with a 0xRRGGBB colour once the alpha is added. Rows are found
// by the level's pitch, which need not be width times 4. Nothing checks x and y against the level.
uint32_t Texel(const gfx::Texture* texture, int x, int y) {
    const std::vector<uint8_t>& bytes = texture->LevelData(0);
    const size_t at = size_t(y) * texture->LevelPitch(0) + size_t(x) * 4;
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

// All frames are alike, so a test on such a clip can tell streams apart but not frames. With the
// default rate of 10 a frame lasts 100 ms.
kit::AviVideoStream Solid(int32_t w, int32_t h, uint32_t colour, int frames, uint32_t rate = 10) {
    kit::AviVideoStream v{w, h, 1, rate, {}};
    for (int i = 0; i < frames; ++i) v.frames.push_back(kit::AviFrameRows(w, h, [&](int32_t, int32_t) { return colour; }));
    return v;
}

// Tests either write a real AVI with Clip or replace the opener with Script. The scripted clock
// moves only when a test advances it, so play times in the file player's tests are exact.
struct PlayerTest : ::testing::Test {
    kit::TempDataRoot root;
    kit::RecordingEngine engine;
    kit::ScriptedClock clock;
    void SetUp() override { ASSERT_TRUE(engine.Start()); }
    // The opener is shared by the whole process. Left in place, a scripted clip would also answer
    // the next test's Open calls, which expect files from the temporary folder.
    void TearDown() override { plat::SetVideoClipOpener(nullptr); }
    std::string Clip(const std::string& name, const std::vector<kit::AviVideoStream>& video,
                     const std::vector<kit::AviAudioStream>& audio = {}) {
        return root.WriteFile(name, kit::AviFileBytes(video, audio));
    }
    // Every clip opened from now on is this scripted one.
    void Script(plat::ScriptedVideoClip::Script script) {
        // The script is captured by value, so the opener stays usable after the caller's script
        // has gone. Every Open gets a fresh clip, and the path is ignored, which is why names such
        // as "clip.avi" need no file.
        plat::SetVideoClipOpener([script](const std::string&, std::string&) {
            return std::make_unique<plat::ScriptedVideoClip>(script);
        });
    }
};

// The width is chosen to leave a remainder: 322 = 80 groups of four pixels + 2, so both the
// grouped and the single-pixel conversion are exercised. The row padding is exercised too.
TEST_F(PlayerTest, A322PixelClipLandsTopRowFirstInGoldenTexels) {
    const int32_t w = 322, h = 5;
    kit::AviVideoStream video{w, h, 1, 10, {kit::AviFrameRows(w, h, Pattern)}};
    CAviTexturePlayer player(engine.root.get(), 1, 0);
    ASSERT_TRUE(player.Open(Clip("p.avi", {video}).c_str()));
    // 322 pixels of 3 bytes are 966 bytes, rounded up to a multiple of four: 968.
    EXPECT_EQ(player.GetRowLength(), 968);
    EXPECT_EQ(player.GetVideoWidth(), w);
    EXPECT_EQ(player.GetVideoHeight(), h);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.GetTextureFormat(), 22u);
    EXPECT_TRUE(player.IsDynamicTexture());
    // Update only fetches the frame for the current play time and leaves it pending;
    // CopyFrameToTexture then converts it and clears the pending mark.
    EXPECT_EQ(player.Update(0), 1);
    ASSERT_TRUE(player.CopyFrameToTexture());
    EXPECT_FALSE(player.HasPendingFrame());
    const gfx::Texture* texture = player.GetTexture()->GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 1024u);
    EXPECT_EQ(player.GetTexture()->GetWidth(), 1024);
    // Golden rows: the first group, the last group (pixels 316..319), the two single pixels.
    for (int y = 0; y < h; ++y)
        for (int x : {0, 1, 2, 3, 316, 317, 318, 319, 320, 321})
            EXPECT_EQ(Texel(texture, x, y), 0xFF000000u | Pattern(x, y)) << x << "," << y;
    // Worked by hand: the first pixel, the first single pixel and the last pixel of the bottom row.
    EXPECT_EQ(Texel(texture, 0, 0), 0xFF00000Bu);
    EXPECT_EQ(Texel(texture, 320, 0), 0xFFC040CBu);
    // Red is (2247 + 4) & 0xFF = 0xCB, green (321 + 160) & 0xFF = 0xE1, blue (963 + 11) & 0xFF =
    // 0xCE.
    EXPECT_EQ(Texel(texture, 321, 4), 0xFFCBE1CEu);
    // Nothing past the row's pixels or below the clip's rows.
    EXPECT_EQ(Texel(texture, 322, 0), 0u);
    EXPECT_EQ(Texel(texture, 0, h), 0u);
}

TEST_F(PlayerTest, StreamsAreCountedAndAudioOnlyFilesAreRefused) {
    kit::AviAudioStream tone{1, 8000, std::vector<int16_t>(800, 1000)};
    {
        CAviTexturePlayer player(engine.root.get(), 1, 0);
        EXPECT_FALSE(player.Open(Clip("audio.avi", {}, {tone}).c_str()));
    }
    // Seven video streams: five are taken, stream 0 plays.
    std::vector<kit::AviVideoStream> seven;
    // Stream 0 alone has the colour 0x102030, so one texel is enough to show which stream was
    // played.
    for (uint32_t i = 0; i < 7; ++i) seven.push_back(Solid(8, 4, i == 0 ? 0x102030 : 0xA0A0A0 + i, 1));
    CAviTexturePlayer player(engine.root.get(), 1, 0);
    ASSERT_TRUE(player.Open(Clip("seven.avi", seven, {tone}).c_str()));
    EXPECT_EQ(player.GetFile().GetVideoStreamCount(), 5);
    EXPECT_EQ(player.GetFile().GetAudioStreamCount(), 1);
    // Index 5 is the first one past the five streams taken, although the file itself holds seven.
    EXPECT_EQ(player.GetFile().GetVideoFormat(5), nullptr);
    ASSERT_EQ(player.Update(0), 1);
    ASSERT_TRUE(player.CopyFrameToTexture());
    EXPECT_EQ(Texel(player.GetTexture()->GetTexture(), 7, 3), 0xFF102030u);
    // A missing file and a file of other bytes do not open.
    CAviTexturePlayer missing(engine.root.get(), 1, 0);
    EXPECT_FALSE(missing.Open((root.Path() + "/none.avi").c_str()));
    CAviTexturePlayer junk(engine.root.get(), 1, 0);
    EXPECT_FALSE(junk.Open(root.WriteFile("junk.avi", std::string(600, 'x')).c_str()));
}

TEST_F(PlayerTest, PastTheEndThereIsNoFrameUnlessTheLoopByteRewinds) {
    // Two frames of 100 ms: the end time is 200 ms.
    const std::string path = Clip("two.avi", {Solid(4, 2, 0x00FF00, 2)});
    CAviTexturePlayer once(engine.root.get(), 1, 0);
    ASSERT_TRUE(once.Open(path.c_str()));
    EXPECT_EQ(once.GetFile().GetEndTime(0), 200);
    size_t size = 0;
    EXPECT_NE(once.GetFile().GetFrame(0, 150, size), nullptr);
    // The frame comes as one block: a 40-byte bitmap header, then 2 rows of 4 * 3 = 12 bytes,
    // which need no padding.
    EXPECT_EQ(size, size_t(40 + 12 * 2));
    EXPECT_EQ(once.GetFile().GetFrame(0, 201, size), nullptr);
    EXPECT_EQ(once.GetFile().GetFrame(7, 0, size), nullptr);
    clock.AdvanceMs(150);
    EXPECT_EQ(once.Update(0), 1);
    EXPECT_EQ(once.GetPlayPosition(), 150);
    clock.AdvanceMs(100);
    // 250 ms after opening is past the end at 200. The frame fetched at 150 ms was never copied,
    // and this step drops it, so there is nothing left to copy.
    EXPECT_EQ(once.Update(0), 0);
    EXPECT_FALSE(once.HasPendingFrame());
    EXPECT_FALSE(once.CopyFrameToTexture());

    CAviTexturePlayer looping(engine.root.get(), 1, 1);
    ASSERT_TRUE(looping.Open(path.c_str()));
    // Play time counts from Open, not from the clock's zero: the clock already stood at 250 ms
    // when this player opened its clip.
    clock.AdvanceMs(250);
    EXPECT_EQ(looping.Update(0), 1);
    EXPECT_EQ(looping.GetPlayPosition(), 0);
    // The old clock reading stays: the next step counts the 260 ms since the opening again, which
    // is past the end once more, and rewinds again.
    clock.AdvanceMs(10);
    EXPECT_EQ(looping.Update(0), 1);
    EXPECT_EQ(looping.GetPlayPosition(), 0);
    // A step that rewinds returns 1 yet leaves no frame, so a result of 1 alone does not promise
    // that CopyFrameToTexture has something to write.
    EXPECT_FALSE(looping.HasPendingFrame());
}

TEST_F(PlayerTest, DrawScaleFillsTheViewportForSmallClips) {
    struct Case {
        int32_t w, h;
        float scale;
    };
    // The scale is the smaller of 1024 / width and 768 / height, and a clip is never shrunk. For
    // 320 x 400 the ratios are 3.2 and 1.92, so 1.92 is used; 100 x 900 is already higher than 768
    // and stays at 1.
    for (const Case& c : {Case{640, 480, 1.6f}, Case{320, 400, 1.92f}, Case{1024, 768, 1.0f}, Case{100, 900, 1.0f}}) {
        plat::ScriptedVideoClip::Script script;
        script.width = c.w;
        script.height = c.h;
        Script(script);
        CAviTexturePlayer player(engine.root.get(), 1, 0);
        EXPECT_FLOAT_EQ(player.GetDrawScale(), 1.0f);
        ASSERT_TRUE(player.Open("clip.avi"));
        EXPECT_FLOAT_EQ(player.GetDrawScale(), c.scale) << c.w << "x" << c.h;
    }
}

TEST_F(PlayerTest, FramesAreBoundedByTheDecodersBufferAndCutToTheTexture) {
    // A frame shorter than its header's image size: only the rows it holds are read.
    plat::ScriptedVideoClip::Script shortFrame;
    shortFrame.width = 8;
    shortFrame.height = 6;
    // A row is 8 * 3 = 24 bytes, so the buffer holds two of the six rows the header announces.
    // They land in texture rows 0 and 1, and row 2 keeps its zeros.
    shortFrame.frames = {std::vector<uint8_t>(size_t(24 * 2), 0x40)};
    Script(shortFrame);
    {
        CAviTexturePlayer player(engine.root.get(), 1, 0);
        ASSERT_TRUE(player.Open("short.avi"));
        ASSERT_EQ(player.Update(0), 1);
        ASSERT_TRUE(player.CopyFrameToTexture());
        EXPECT_EQ(Texel(player.GetTexture()->GetTexture(), 7, 1), 0xFF404040u);
        EXPECT_EQ(Texel(player.GetTexture()->GetTexture(), 0, 2), 0u);
    }
    // 2000 x 1500: only the texture's 1024 x 1024 texels are written.
    plat::ScriptedVideoClip::Script large;
    large.width = 2000;
    large.height = 1500;
    // Blue fills just the top left 1024 x 1024 pixels. If the cut were taken from another part of
    // the clip, red would show at one of the two corners tested below.
    large.frames = {kit::AviFrameRows(2000, 1500, [](int32_t x, int32_t y) { return x < 1024 && y < 1024 ? 0x0000FFu : 0xFF0000u; })};
    Script(large);
    CAviTexturePlayer player(engine.root.get(), 1, 0);
    ASSERT_TRUE(player.Open("large.avi"));
    ASSERT_EQ(player.Update(0), 1);
    ASSERT_TRUE(player.CopyFrameToTexture());
    const gfx::Texture* texture = player.GetTexture()->GetTexture();
    EXPECT_EQ(texture->LevelData(0).size(), size_t(1024 * 1024 * 4));
    EXPECT_EQ(Texel(texture, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(Texel(texture, 1023, 1023), 0xFF0000FFu);
}

TEST_F(PlayerTest, AFrameThatCannotBeWrittenStaysPending) {
    const std::string path = Clip("one.avi", {Solid(4, 2, 0x123456, 1)});
    CAviTexturePlayer player(engine.root.get(), 1, 0);
    ASSERT_TRUE(player.Open(path.c_str()));
    ASSERT_EQ(player.Update(0), 1);
    gfx::Texture* texture = player.GetTexture()->GetTexture();
    gfx::LockedRect held{};
    // While the test holds this lock the player cannot lock the level itself, so its copy fails.
    // The frame must survive that, because the second copy below succeeds without another Update.
    ASSERT_EQ(texture->LockRect(0, held, 0), gfx::result::Ok);
    EXPECT_FALSE(player.CopyFrameToTexture());
    EXPECT_TRUE(player.HasPendingFrame());
    texture->UnlockRect(0);
    EXPECT_TRUE(player.CopyFrameToTexture());
    EXPECT_EQ(Texel(texture, 3, 1), 0xFF123456u);
}

TEST_F(PlayerTest, TheRendererChecksTypesInOrderAndSizesItsTexture) {
    CAviTexturePlayer player(engine.root.get(), 0, 0);
    // Starts at a value other than success, so the 0 expected below must have been written by the
    // constructor. The pointer is optional: the second renderer gets null.
    int32_t result = -1;
    CTextureAviRenderer renderer(&player, engine.root.get(), nullptr, &result);
    EXPECT_EQ(result, 0);
    plat::MediaType good;
    good.majorType = plat::video::kMajorVideo;
    good.subType = plat::video::kSubtypeRgb24;
    good.formatType = plat::video::kFormatVideoInfo;
    good.format.assign(plat::video::kVideoInfoHeaderOffset, 0);
    // A negative height marks rows stored top first. The player must report its absolute value,
    // 480.
    const std::vector<uint8_t> header = plat::video::BitmapHeader(640, -480);
    good.format.insert(good.format.end(), header.begin(), header.end());
    plat::MediaType rgb32 = good, otherFormat = good, audio = good;
    rgb32.subType = plat::video::kSubtypeRgb32;
    otherFormat.formatType = plat::video::kFormatWaveFormatEx;
    otherFormat.majorType = plat::video::kMajorAudio;
    audio.majorType = plat::video::kMajorAudio;
    EXPECT_EQ(renderer.CheckMediaType(nullptr), int32_t(0x80004003u));
    // This type has both a wrong format and a wrong major type, yet it gets the format's code. The
    // audio type, wrong only in its major type, gets the other one, so the format is tested first.
    EXPECT_EQ(renderer.CheckMediaType(&otherFormat), int32_t(0x80070057u));
    EXPECT_EQ(renderer.CheckMediaType(&rgb32), int32_t(0x80004005u));
    EXPECT_EQ(renderer.CheckMediaType(&audio), int32_t(0x80004005u));
    EXPECT_EQ(renderer.CheckMediaType(&good), 0);
    EXPECT_EQ(renderer.DoRenderSample(nullptr), int32_t(0x80004003u));

    // Without the power-of-two need the texture takes the video's size.
    ASSERT_EQ(renderer.SetMediaType(&good), 0);
    EXPECT_EQ(player.GetVideoHeight(), 480);
    EXPECT_EQ(player.GetTexture()->GetTexture()->Width(), 640u);
    kit::RecordingEngine pow2;
    // With this capability bit set the device wants power-of-two sizes, so each side is rounded up
    // by itself: 640 to 1024 and 480 to 512.
    ASSERT_TRUE(pow2.Start([](gfx::RecordingDevice& d) { d.caps.textureCaps |= 0x2; }));
    CAviTexturePlayer small(pow2.root.get(), 0, 0);
    CTextureAviRenderer sized(&small, pow2.root.get(), nullptr, nullptr);
    ASSERT_EQ(sized.SetMediaType(&good), 0);
    EXPECT_EQ(small.GetTexture()->GetTexture()->Width(), 1024u);
    EXPECT_EQ(small.GetTexture()->GetTexture()->Height(), 512u);
}

TEST(AviConversion, SixteenBitTexelsFollowTheFormula) {
    // Pixels (blue, green, red): white, pure red, a mix whose low bits drop.
    const uint8_t rows[] = {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0x17, 0x88, 0x3F, 0};
    uint8_t texels[6] = {};
    // Three pixels take 9 bytes, padded to a row length of 12; the 16-bit result takes 3 * 2 = 6
    // bytes.
    ConvertRowsToA1R5G5B5(rows, 12, 1, 3, texels, 6);
    // Each channel loses its low three bits and the top bit is always set. The mix gives 7 << 10,
    // 17 << 5 and 2, together 0x9E22.
    const uint16_t expected[] = {0xFFFF, 0x8000 | 31 << 10, uint16_t(0x8000 | (0x3F >> 3) << 10 | (0x88 >> 3) << 5 | (0x17 >> 3))};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(uint16_t(texels[2 * i] | texels[2 * i + 1] << 8), expected[i]) << i;
}

TEST_F(PlayerTest, TheGraphRendersOnItsThreadAndReportsTheEnd) {
    plat::ScriptedVideoClip::Script script;
    script.width = 4;
    script.height = 2;
    script.frameMs = 20;
    // Bottom row red, top row blue: the graph keeps the sample's row order.
    script.frames = {kit::AviFrameRows(4, 2, [](int32_t, int32_t y) { return y == 0 ? 0x0000FFu : 0xFF0000u; })};
    Script(script);
    // Polls up to 400 times with 5 ms between, about two seconds at least, then returns a last
    // test of the condition, so a graph that never gets there fails the test instead of hanging
    // it.
    auto waitFor = [](auto done) {
        for (int i = 0; i < 400 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done();
    };
    {
        CAviTexturePlayer player(engine.root.get(), 0, 0);
        EXPECT_FALSE(player.IsPlaying());
        ASSERT_TRUE(player.Open("graph.avi"));
        ASSERT_TRUE(waitFor([&] { return player.IsPlaying(); }));
        {
            // The graph writes the texture from its own thread, so texels may be read only under
            // this lock. The block ends before the next wait, which lets that thread go on.
            std::lock_guard<std::recursive_mutex> hold(player.GetFrameLock());
            // The clip's bottom row is at texture row 0 here, whereas the file player turns the
            // rows.
            EXPECT_EQ(Texel(player.GetTexture()->GetTexture(), 0, 0), 0xFFFF0000u);
            EXPECT_EQ(Texel(player.GetTexture()->GetTexture(), 3, 1), 0xFF0000FFu);
        }
        EXPECT_TRUE(waitFor([&] {
            player.Update(0);
            return !player.IsPlaying();
        }));
    }
    // For the graph, looping is asked for through Update's argument: this player is constructed
    // just like the one above that ran to its end.
    CAviTexturePlayer looping(engine.root.get(), 0, 0);
    ASSERT_TRUE(looping.Open("graph.avi"));
    ASSERT_TRUE(waitFor([&] { return looping.IsPlaying(); }));
    // At least 150 ms pass here, several times the single 20 ms frame, so the clip can still be
    // playing only if it was started again.
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(looping.Update(1), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(looping.IsPlaying());
    // A clip that cannot be opened fails the graph.
    plat::SetVideoClipOpener(nullptr);
    CAviTexturePlayer missing(engine.root.get(), 0, 0);
    EXPECT_FALSE(missing.Open((root.Path() + "/none.avi").c_str()));
    // With the graph, Update returns 1 even after a failed Open, so its result does not tell
    // whether a clip is there.
    EXPECT_EQ(missing.Update(0), 1);
}

TEST(CreationVideo, ClipNamesAreTheKindsCodes) {
    // The expected ending is 11 characters long. A shorter path would make the unsigned size() -
    // 11 below wrap round, and substr would throw.
    EXPECT_TRUE(PlayerCreateSheet::VideoPath(0x30180).size() > 11);
    const std::string path = PlayerCreateSheet::VideoPath(0x30180);
    EXPECT_EQ(path.substr(path.size() - 11), "\\avi\\Hm.avi");
    EXPECT_EQ(PlayerCreateSheet::VideoPath(0x30181), "");
}

}  // namespace
