// Clips through FFmpeg: files of the kit's AVI writer give their streams, format blocks, frames by
// time as bottom-up 24-bit rows (also when asked backwards) and their sound as the PCM written.
#include "platform/Video.h"

#include "support/AviWriter.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

namespace {

// Despite the name only row 0 has the colour and the others are black, so a frame read upside down
// would show black where the colour is expected.
std::vector<uint8_t> Solid(int32_t w, int32_t h, uint32_t colour) {
    return kit::AviFrameRows(w, h, [&](int32_t, int32_t y) { return y == 0 ? colour : 0x000000u; });
}

TEST(VideoClip, FramesByTimeFormatsAndSoundComeAsWritten) {
    kit::TempDataRoot root;
    // Three frames at 10 per second last 100 ms each. The width of 5 gives rows of 15 bytes, which
    // are padded to 16, so a reader that ignored the padding would fail.
    kit::AviVideoStream video{5, 3, 1, 10, {Solid(5, 3, 0x112233), Solid(5, 3, 0x445566), Solid(5, 3, 0x778899)}};
    std::vector<int16_t> pcm;
    // The values run from -9000 to 18183, so they fit 16 bits and cover both signs. They are 800
    // stereo frames.
    for (int i = 0; i < 1600; ++i) pcm.push_back(int16_t(i * 17 - 9000));
    kit::AviAudioStream audio{2, 8000, pcm};
    const std::string path = root.WriteFile("c.avi", kit::AviFileBytes({video}, {audio}));
    std::string error;
    std::unique_ptr<plat::VideoClip> clip = plat::OpenVideoClip(path, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->StreamCount(plat::video::StreamKind::Video), 1);
    EXPECT_EQ(clip->StreamCount(plat::video::StreamKind::Audio), 1);
    std::vector<uint8_t> format;
    ASSERT_TRUE(clip->ReadFormat(plat::video::StreamKind::Video, 0, format));
    EXPECT_EQ(format, plat::video::BitmapHeader(5, 3));
    ASSERT_TRUE(clip->ReadFormat(plat::video::StreamKind::Audio, 0, format));
    // The size of a WAVEFORMATEX; the fields are read by offset, lowest byte first.
    ASSERT_EQ(format.size(), 18u);
    EXPECT_EQ(format[0] | format[1] << 8, 1);   // PCM
    EXPECT_EQ(format[2] | format[3] << 8, 2);   // channels
    EXPECT_EQ(format[4] | format[5] << 8, 8000);
    EXPECT_EQ(format[14] | format[15] << 8, 16);
    EXPECT_FALSE(clip->ReadFormat(plat::video::StreamKind::Video, 1, format));

    ASSERT_TRUE(clip->OpenFrames(0));
    EXPECT_EQ(clip->EndTimeMs(0), 300);
    // Frame 1 covers 100 to 199 ms, so its last millisecond must not round up to frame 2.
    EXPECT_EQ(clip->TimeToSample(0, 199), 1);
    // The top row is stored last: bytes blue, green, red.
    auto topPixel = [&](int64_t sample) {
        size_t size = 0;
        const uint8_t* frame = clip->GetFrame(0, sample, size);
        // A frame is a 40-byte header and three rows of 16 bytes. The failure value has bits above
        // the 24 of a colour, so it cannot match one.
        if (!frame || size != size_t(40 + 16 * 3)) return 0xFFFFFFFFu;
        const uint8_t* top = frame + 40 + 16 * 2;
        return uint32_t(top[2]) << 16 | uint32_t(top[1]) << 8 | top[0];
    };
    // The last frame is asked for first, so the next request must go back to the start of the
    // clip.
    EXPECT_EQ(topPixel(2), 0x778899u);
    EXPECT_EQ(topPixel(0), 0x112233u);
    EXPECT_EQ(topPixel(1), 0x445566u);
    size_t size = 0;
    // Frames count from 0, so 3 is just past the end.
    EXPECT_EQ(clip->GetFrame(0, 3, size), nullptr);
    EXPECT_TRUE(clip->CloseFrames(0));

    plat::SoundClip sound;
    ASSERT_TRUE(clip->DecodeAudio(sound, error)) << error;
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.sampleRate, 8000);
    EXPECT_EQ(sound.samples, pcm);
}

TEST(VideoClip, DamagedAndSoundlessFilesSayWhy) {
    kit::TempDataRoot root;
    std::string error;
    EXPECT_FALSE(plat::OpenVideoClip(root.WriteFile("junk.avi", std::string(300, '\x07')), error));
    EXPECT_FALSE(error.empty());
    kit::AviVideoStream video{4, 2, 1, 10, {Solid(4, 2, 0xFFFFFF)}};
    std::unique_ptr<plat::VideoClip> clip = plat::OpenVideoClip(root.WriteFile("v.avi", kit::AviFileBytes({video})), error);
    ASSERT_TRUE(clip) << error;
    plat::SoundClip sound;
    // A clip without sound opens normally, and only asking for its audio fails, with a reason.
    EXPECT_FALSE(clip->DecodeAudio(sound, error));
    EXPECT_EQ(error, "no audio stream");
}

}  // namespace
