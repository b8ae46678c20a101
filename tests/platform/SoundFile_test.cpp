/*
 * Encodes short tones, writes them to a temporary folder and reads them back through the stream
 * decoder. Frame counts, rewinding and the state left by a failed open are checked, not the sound
 * itself.
 */
#include "platform/SoundFile.h"

#include "support/SoundFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every frame of the stream, read in steps of 256.
size_t ReadAll(plat::StreamDecoder& decoder) {
    // Read counts frames, not samples, so 256 frames need room for 512 values in stereo.
    std::vector<int16_t> pcm(256 * 2);
    size_t total = 0;
    // A short read is just added up; only 0 ends the loop.
    for (size_t got; (got = decoder.Read(pcm.data(), 256)) > 0;) total += got;
    return total;
}

TEST(SoundStream, ReadsEachFormatToItsEndAndAgainAfterARewind) {
    kit::TempDataRoot root;
    struct Case {
        const char* format;
        int channels, rate, frames;
    };
    for (const Case c : {Case{"wav", 1, 16000, 1600}, Case{"wav", 2, 44100, 4410}, Case{"ogg", 2, 22050, 22050},
                         Case{"mp3", 1, 22050, 22050}}) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.channels));
        const std::string path =
            root.WriteFile(std::string("stream.") + c.format, kit::EncodeTone(c.format, c.channels, c.rate, c.frames));
        plat::StreamDecoder decoder;
        ASSERT_TRUE(decoder.Open(path));
        EXPECT_EQ(decoder.Channels(), c.channels);
        EXPECT_EQ(decoder.Rate(), c.rate);
        const size_t first = ReadAll(decoder);
        if (std::string(c.format) == "mp3")
            EXPECT_NEAR(double(first), c.frames, 2 * 1152);  // encoder delay and padding
        else
            EXPECT_EQ(first, size_t(c.frames));
        ASSERT_TRUE(decoder.Rewind());
        // Compared with the first pass, not with c.frames, so even the mp3 must repeat its count
        // exactly.
        EXPECT_EQ(ReadAll(decoder), first);
    }
}

// A decoder that fails to open reads nothing, not the file it had open before.
TEST(SoundStream, AFileThatDoesNotOpenLeavesNothingToRead) {
    kit::TempDataRoot root;
    const std::string good = root.WriteFile("good.wav", kit::EncodeTone("wav", 2, 8000, 800));
    const std::string junk = root.WriteFile("junk.wav", std::string("this is not a sound file at all"));
    plat::StreamDecoder decoder;
    ASSERT_TRUE(decoder.Open(good));
    // The same decoder is used again on purpose: the failed open must drop the good file, so
    // channels and rate fall to 0 and there is nothing to rewind.
    EXPECT_FALSE(decoder.Open(junk));
    EXPECT_EQ(decoder.Channels(), 0);
    EXPECT_EQ(decoder.Rate(), 0);
    EXPECT_EQ(ReadAll(decoder), 0u);
    EXPECT_FALSE(decoder.Rewind());
    EXPECT_FALSE(decoder.Open(root.Path() + "/missing.ogg"));
}

}  // namespace
