/*
 * Drives the wave reader and the music resource with small generated files. Two tests parse byte
 * buffers in memory, first intact ones and then damaged copies of the same image. The last writes
 * files to a temporary root, registers a resource for each with the manager and loads it, checking
 * both the result and the error report sent on failure.
 */
#include "EngineLib/Src/render/WaveFileReader.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/NuvorMusicFileResource.h"
#include "support/EngineReports.h"
#include "support/LeBytes.h"
#include "support/SoundFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

namespace {

// Passes a raw pointer and length. Callers hand in temporaries that are gone after the statement,
// so the tests afterwards look at the parsed format and sizes, not at sample bytes.
int32_t OpenBytes(WaveFileReader& reader, const std::vector<uint8_t>& bytes) {
    return reader.OpenMemory(bytes.data(), bytes.size());
}

std::vector<uint8_t> Vec(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(WaveFileReader, ReadsPcmAndOtherFormatsWithTheirExtraBytes) {
    WaveFileReader reader;
    kit::WaveSpec pcm;
    pcm.channels = 2;
    pcm.sampleRate = 22050;
    pcm.data = std::vector<uint8_t>(400, 3);
    // The same reader is opened again further down, so a second open has to replace the format and
    // sizes of the first.
    ASSERT_EQ(OpenBytes(reader, kit::MakeRiffWave(pcm)), wave::kOk);
    ASSERT_NE(reader.GetFormat(), nullptr);
    EXPECT_EQ(reader.GetFormat()->formatTag, 1);
    EXPECT_EQ(reader.GetFormat()->channels, 2);
    EXPECT_EQ(reader.GetFormat()->samplesPerSec, 22050u);
    // Two channels of 16 bits make a block of 4 bytes, and 22050 blocks a second give 88200 bytes.
    EXPECT_EQ(reader.GetFormat()->avgBytesPerSec, 22050u * 4);
    EXPECT_EQ(reader.GetFormat()->blockAlign, 4);
    EXPECT_EQ(reader.GetFormat()->bitsPerSample, 16);
    EXPECT_EQ(reader.GetFormat()->Size(), 18u);
    EXPECT_EQ(reader.GetDataSize(), 400u);
    // 12 bytes of RIFF header, 8 of chunk header, 16 of format and 8 of data header put the
    // samples at 44. Size() still gives 18, as it counts the extra-size field too.
    EXPECT_EQ(reader.GetDataOffset(), 44u);

    kit::WaveSpec adpcm;
    adpcm.formatTag = 2;
    adpcm.bitsPerSample = 4;
    adpcm.extra = {0xAB, 0xCD};
    adpcm.data = {1, 2, 3};
    ASSERT_EQ(OpenBytes(reader, kit::MakeRiffWave(adpcm)), wave::kOk);
    // 18 fixed bytes plus the 2 extra ones.
    EXPECT_EQ(reader.GetFormat()->Size(), 20u);
    EXPECT_EQ(reader.GetFormat()->extraSize, 2);
    EXPECT_EQ(reader.GetFormat()->extra, (std::vector<uint8_t>{0xAB, 0xCD}));
    EXPECT_EQ(reader.GetDataSize(), 3u);
}

TEST(WaveFileReader, ChunksAreFoundPastOthersAndCheckedAgainstTheFile) {
    // A "LIST" chunk of odd size (padded) before "fmt ", "fact" between "fmt " and "data".
    kit::LeBytes file;
    file.Bytes("RIFF").U32(0).Bytes("WAVE");
    file.Bytes("LIST").U32(3).Bytes("abc").U8(0);
    file.Bytes("fmt ").U32(16).U16(1).U16(1).U32(8000).U32(16000).U16(2).U16(16);
    file.Bytes("fact").U32(4).U32(99);
    file.Bytes("data").U32(6).Bytes("sixsix");
    std::string bytes = file.Str();
    const uint32_t riff = uint32_t(bytes.size() - 8);
    // The size was written as 0 because the total is known only now. The file is 74 bytes, so 66
    // goes in, low byte first.
    for (int i = 0; i < 4; ++i) bytes[4 + size_t(i)] = char(riff >> (8 * i));
    WaveFileReader reader;
    ASSERT_EQ(OpenBytes(reader, Vec(bytes)), wave::kOk);
    EXPECT_EQ(reader.GetDataSize(), 6u);
    // The six sample bytes end the file, so they start at 74 - 6 = 68.
    EXPECT_EQ(reader.GetDataOffset(), uint32_t(bytes.size() - 6));

    struct Case {
        const char* what;
        size_t offset;  // where a 32-bit value is overwritten
        uint32_t value;
        int32_t result;
    } cases[] = {
        {"RIFF size past the file", 4, riff + 1, wave::kFail},
        {"fmt size past the RIFF chunk", 32, 0x7FFFFFF0u, wave::kFail},
        {"fmt shorter than 16", 32, 12, wave::kFail},
        {"data size past the RIFF chunk", bytes.size() - 10, 7, wave::kFail},
        {"no WAVE form", 8, 0x45564157u + 1, wave::kFail},
    };
    // Each case damages a fresh copy, so faults don't add up, while the reader is reused after
    // earlier failures.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string broken = bytes;
        for (int i = 0; i < 4; ++i) broken[c.offset + size_t(i)] = char(c.value >> (8 * i));
        EXPECT_EQ(OpenBytes(reader, Vec(broken)), c.result);
    }
    // Cut anywhere, the file never reads out of bounds.
    for (size_t n = 0; n < bytes.size(); ++n) {
        // Just success is ruled out here; which error a cut file gives is left open.
        EXPECT_NE(OpenBytes(reader, Vec(bytes.substr(0, n))), wave::kOk) << n;
    }
    // A non-PCM format whose extra bytes run past its chunk.
    kit::WaveSpec adpcm;
    adpcm.formatTag = 2;
    adpcm.extra = {1, 2, 3, 4};
    adpcm.data = {1};
    auto wide = kit::MakeRiffWave(adpcm);
    // 12 + 8 + 16 puts the low byte of the extra-size field at 36.
    wide[36] = 40;  // the extra size says 40
    EXPECT_EQ(OpenBytes(reader, wide), wave::kFail);
}

TEST(WaveResource, ReportsEachFailureAsASoundErrorReport) {
    kit::TempDataRoot root;
    NuvorResourceManager manager;
    manager.SetMemoryBudgets(NuvorResourceManager::kMinCommonBudget, NuvorResourceManager::kMinTextureBudget,
                             NuvorResourceManager::kMinVertexBudget, NuvorResourceManager::kMinSoundBudget);
    kit::WaveSpec empty;
    kit::WaveSpec good;
    good.data = std::vector<uint8_t>(64, 1);
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        const char* text;
        const char* code;
    } cases[] = {
        {"not.mp3", kit::MakeNotRiff(), " failed to load!", "Err Code : 80004005  |  "},
        {"blank.mp3", kit::MakeRiffWave(empty), " is blank!", "Err Code : 80004005  |  "},
        {"good.mp3", kit::MakeRiffWave(good), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = root.WriteFile(c.file, c.bytes);
        auto& resource = *new NuvorMusicFileResource();  // the manager owns it once registered
        ResCreateParams request;
        request.path = path;
        request.loadKind = 1;
        // The id comes from the file's first letter (1110, 1098, 1103), because one manager serves
        // all cases. A new case needs another first letter to keep its id distinct.
        ASSERT_TRUE(resource.Create(70u << 16, 1000 + uint32_t(c.file[0]), request));
        // Created after Create() and anew for each case, so it records just what Recreate()
        // reports.
        kit::EngineReportRecorder reports;
        const bool loaded = resource.Recreate();
        // A null text marks the case that must load without a report.
        if (!c.text) {
            EXPECT_TRUE(loaded);
            EXPECT_TRUE(reports.Reports().empty());
            EXPECT_EQ(resource.GetDescription().bufferBytes, 64u);
            EXPECT_EQ(resource.GetDescription().flags, 0x10u);
            EXPECT_FALSE(resource.IsEmpty());
            continue;
        }
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(resource.IsEmpty());
        ASSERT_EQ(reports.Reports().size(), 1u);
        EXPECT_EQ(reports.Reports()[0].subject, "Sound Error Report");
        // rfind with position 0 tests for a prefix, so whatever follows "file : " is not compared.
        EXPECT_EQ(reports.Reports()[0].body.rfind(std::string(c.code) + path + c.text + "  file : ", 0), 0u)
            << reports.Reports()[0].body;
    }
    // A name that is no file at all.
    WaveFileReader reader;
    EXPECT_EQ(reader.Open((root.Path() + "/none.wav").c_str(), nullptr, 1), wave::kInvalidArg);
    EXPECT_EQ(reader.Open(nullptr, nullptr, 1), wave::kInvalidArg);
    // Both opens above failed, so the reader has nothing to search.
    EXPECT_EQ(reader.FindData(), wave::kNotInitialized);
}

}  // namespace
