// The action command file as the action master reads it, and the commands it runs.
#include "action/ActionMaster.h"
#include "app/ContentsManager.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One 352-byte record written from the file's byte table.
struct Record {
    int32_t kind = 1;
    float time = 0.0f;
    std::string text1, text2, text3;
    uint32_t numbers[4] = {};
    std::string group = "ass";
    uint32_t typeWord = 0x30100;
    std::string animation = "ani_char_run";
};

void Put(std::vector<uint8_t>& out, size_t at, const void* data, size_t size) { std::memcpy(out.data() + at, data, size); }

std::vector<uint8_t> File(uint32_t count, const std::vector<Record>& records) {
    std::vector<uint8_t> bytes(4 + 352 * records.size(), 0);
    Put(bytes, 0, &count, 4);
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        const size_t at = 4 + 352 * i;
        Put(bytes, at + 0, &r.kind, 4);
        Put(bytes, at + 4, &r.time, 4);
        Put(bytes, at + 8, r.text1.data(), std::min<size_t>(r.text1.size(), 64));
        Put(bytes, at + 72, r.text2.data(), std::min<size_t>(r.text2.size(), 64));
        Put(bytes, at + 136, r.text3.data(), std::min<size_t>(r.text3.size(), 64));
        Put(bytes, at + 200, r.numbers, 16);
        Put(bytes, at + 216, r.group.data(), std::min<size_t>(r.group.size(), 64));
        Put(bytes, at + 280, &r.typeWord, 4);
        Put(bytes, at + 284, r.animation.data(), std::min<size_t>(r.animation.size(), 68));
    }
    return bytes;
}

Record Sound(float time, const std::string& name) {
    Record r;
    r.time = time;
    r.text1 = name;
    return r;
}

class Recorder : public ActionMasterExcuter_ExternModule {
public:
    void OnSoundCreate(void*, const char* sound) override { heard.push_back(sound); }
    void OnHitTempo(void*, const ActionCommand& c) override { tempos.push_back(c.number[0]); }
    std::vector<std::string> heard;
    std::vector<uint32_t> tempos;
};

TEST(ActionMaster, RecordsAreFiledByTypeAnimationAndExactGroupInFileOrder) {
    kit::TempDataRoot root;
    Record loud = Sound(70.0f, std::string(64, 'x'));  // a full field without its zero
    const float volume = 0.5f;
    std::memcpy(&loud.numbers[2], &volume, 4);
    Record other = Sound(10.0f, "other group");
    other.group = "Ass";
    Record unnamed = Sound(5.0f, "no animation");
    unnamed.animation.clear();
    Record tempo = Sound(40.0f, "");
    tempo.kind = 0;
    tempo.numbers[0] = 2;
    root.WriteFile("data/KavelActionMaster.act",
                   File(5, {Sound(50.0f, "b.wav"), loud, Sound(20.0f, "a.wav"), other, unnamed}));

    CActionMaster master;
    ASSERT_TRUE(master.LoadCommands(root.Path() + "/data/KavelActionMaster.act"));
    EXPECT_EQ(master.GetCommandCount(), 4u);  // the record without an animation files nothing
    EXPECT_EQ(master.GetListCount(), 2u);
    ActionCommandList list;
    master.CopyCommands(0x30100, "ani_char_run", "ass", list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].text[0], "a.wav");  // sorted by time
    EXPECT_EQ(list[1].text[0], "b.wav");
    EXPECT_EQ(list[2].text[0], std::string(64, 'x'));
    EXPECT_FLOAT_EQ(list[2].Volume(), 0.5f);
    master.CopyCommands(0x30100, "ani_char_run", "Ass", list);
    ASSERT_EQ(list.size(), 1u);
    master.CopyCommands(0x30101, "ani_char_run", "ass", list);
    EXPECT_TRUE(list.empty());

    // A count beyond the records: the file's end stops the reading; a missing file loads nothing.
    root.WriteFile("data/cut.act", File(1000000, {Sound(1.0f, "only.wav"), tempo}));
    CActionMaster cut;
    ASSERT_TRUE(cut.LoadCommands(root.Path() + "/data/cut.act"));
    EXPECT_EQ(cut.GetCommandCount(), 2u);
    CActionMaster none;
    EXPECT_FALSE(none.LoadCommands(root.Path() + "/data/missing.act"));
    EXPECT_EQ(none.GetListCount(), 0u);

    // Running kind 1 up to 1 percent plays only what is due and leaves the hit tempo queued.
    auto recorder = std::make_unique<Recorder>();
    Recorder* seen = recorder.get();
    cut.SetExternModule(std::move(recorder));
    cut.CopyCommands(0x30100, "ani_char_run", "ass", list);
    ASSERT_EQ(list.size(), 2u);
    cut.RunDueCommands(list, ActionCommand::kSound, 0.99f, nullptr);
    EXPECT_TRUE(seen->heard.empty());
    cut.RunDueCommands(list, ActionCommand::kSound, 1.0f, nullptr);
    EXPECT_EQ(seen->heard, std::vector<std::string>{"only.wav"});
    ASSERT_EQ(list.size(), 1u);
    cut.RunDueCommands(list, ActionCommand::kHitTempo, 100.0f, nullptr);
    EXPECT_EQ(seen->tempos, std::vector<uint32_t>{2});
    EXPECT_TRUE(list.empty());
}

}  // namespace
