/*
 * Builds small talk-line record files in a temporary data root, loads them through the voice
 * manager and checks which lines it keeps, groups and picks. Grouping and damage are tested on the
 * manager alone. The last test feeds raw message bytes to Unflat_MonsterVoice, which receives
 * nothing but the message, so the manager, chat window, bubble window, sound system and local
 * player it works on have to be set up before the first dispatch. After that, repeated Update
 * calls carry the voice state forward while the test moves the sound device's clock.
 */
#include "EntityManager/MonsterVoiceSoundManager.h"
#include "support/TableKit.h"
#include "tables/RuleTableSchemas.h"

#include <gtest/gtest.h>

#include <set>

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/EntityInfoSpriteInWorldMgr.h"
#include "Network/EntityStateMessages.h"
#include "Network/ProtocolData.h"
#include "support/ChatKit.h"
#include "support/EntityKit.h"
#include "support/LeBytes.h"
#include "support/SoundFiles.h"
#include "support/UiKit.h"

namespace {

class MonsterVoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Six rows go in, but just two groups should come out: (1200, 2) with ids 1 to 3 and
        // (1200, 3) with id 4. The last two rows each break one half of the key: 70000 does not
        // fit 16 bits and kind 256 does not fit 8 bits.
        kit::RecordFileBuilder b(MonsterNpcTalkVoiceTableLayout());
        for (int id = 1; id <= 3; ++id)
            b.Add().Set("ID", id).Set("ObjectID", 1200).Set("DialogKind", 2).Set("VoiceWavName", "orc.wav")
                .Set("DialogText1", "Grr").Set("DialogText3", std::to_string(id)).Set("Balloon", 1);
        b.Add().Set("ID", 4).Set("ObjectID", 1200).Set("DialogKind", 3).Set("TransDialogText2", "Hello");
        b.Add().Set("ID", 5).Set("ObjectID", 70000).Set("DialogKind", 2);  // cannot be keyed: not kept
        b.Add().Set("ID", 6).Set("ObjectID", 5).Set("DialogKind", 256);
        b.WriteTo(root, "data/MonsterNpcTalkVoice.bin");
        // The path differs from the written one in letter case and separators, so Load also has to
        // find a file under this spelling.
        path = root.Path() + "\\data\\monsternpctalkvoice.bin";
    }
    kit::TempDataRoot root;
    std::string path;
};

TEST_F(MonsterVoiceTest, GroupsLinesByObjectAndSituationAndPicksAmongThem) {
    CMonsterVoiceSoundManager voices;
    // Constructing a manager is enough to make it the one GetInstance returns; nothing else
    // registers it.
    EXPECT_EQ(CMonsterVoiceSoundManager::GetInstance(), &voices);
    ASSERT_EQ(voices.Load(path.c_str()), 1);
    const CMonsterNpcTalkVoiceTable& table = voices.GetTalkVoiceTable();
    EXPECT_EQ(table.GetGroupCount(), 2);
    const auto* group = table.FindGroup(1200, 2);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->size(), 3u);
    EXPECT_EQ((*group)[0].id, 1);  // file order within a group
    EXPECT_EQ((*group)[2].dialogText[2], "3");
    EXPECT_EQ((*group)[0].voiceWavName, "orc.wav");
    EXPECT_EQ((*group)[0].balloon, 1);

    // The pick is random, so the test collects ids instead of expecting an order. If the three
    // lines are equally likely, the chance that 200 draws miss one of them is about 3 x (2/3)^200,
    // which is practically zero.
    std::set<int> picked;
    for (int i = 0; i < 200; ++i) {
        const TalkVoiceRecord* line = voices.FindTalkLine(1200, 2);
        ASSERT_NE(line, nullptr);
        picked.insert(line->id);
    }
    EXPECT_EQ(picked, (std::set<int>{1, 2, 3}));
    // The high bits of a type word are not part of the key.
    ASSERT_NE(voices.FindTalkLine(0x30000 + 1200, 3), nullptr);
    // 0x30000 + 1200 keeps 1200 in its low 16 bits, so it finds the row stored under plain 1200.
    // The next check does the same for both halves of the key: 1200 + 65536 gives 1200 and 2 + 256
    // gives 2 in its low 8 bits.
    EXPECT_EQ(voices.FindTalkLine(0x30000 + 1200, 3)->transDialogText[1], "Hello");
    EXPECT_EQ(voices.FindTalkLine(1200 + 65536, 2 + 256)->objectId, 1200);
    EXPECT_EQ(voices.FindTalkLine(1201, 2), nullptr);
    // 70000 & 0xFFFF is 4464. The lookup fails because the oversized row was dropped at load, not
    // stored under its shortened number, where it would answer for some other object.
    EXPECT_EQ(voices.FindTalkLine(70000 & 0xFFFF, 2), nullptr);
}

TEST_F(MonsterVoiceTest, MissingOrDamagedFileEmptiesTheTable) {
    CMonsterVoiceSoundManager voices;
    ASSERT_EQ(voices.Load(path.c_str()), 1);
    // The good load before this matters: a failed load must also throw away the lines already
    // held, or the old groups would still answer here.
    EXPECT_EQ(voices.Load((root.Path() + "\\data\\none.bin").c_str()), 0);
    EXPECT_EQ(voices.GetTalkVoiceTable().GetGroupCount(), 0);
    EXPECT_EQ(voices.FindTalkLine(1200, 2), nullptr);

    kit::RecordFileBuilder b(MonsterNpcTalkVoiceTableLayout());
    // One whole row is followed by stray bytes that do not make up another. The load fails as a
    // whole, so even the complete row (9, 1) is not available afterwards.
    b.Add().Set("ObjectID", 9).Set("DialogKind", 1).AppendRaw("partial");
    b.WriteTo(root, "data/damaged.bin");
    EXPECT_EQ(voices.Load((root.Path() + "/data/damaged.bin").c_str()), 0);
    EXPECT_EQ(voices.FindTalkLine(9, 1), nullptr);
}

// The 0x2516 notice: a pair without lines does nothing; the guide's line goes to the chat (type 24,
// with the speaker's name) and a balloon as its flags say, and its voice plays lowered sounds around
// it; the state runs 0, 1, 2 ... 2, 3, 0 and the volumes come back on state 3.
TEST_F(MonsterVoiceTest, TheNoticeSpeaksTheLineAndTracksTheVoice) {
    kit::RecordFileBuilder b(MonsterNpcTalkVoiceTableLayout());
    // The text is split over three columns and the handler has to join them without separators:
    // "Wel" + "come" + "!" is expected as "Welcome!" in both the chat and the balloon. ObjectID 4
    // is the low word of the type 0x50004 used in the notices.
    b.Add().Set("ID", 1).Set("ObjectID", 4).Set("DialogKind", 1).Set("VoiceWavName", "guide_hello.wav")
        .Set("DialogText1", "Wel").Set("DialogText2", "come").Set("DialogText3", "!").Set("Balloon", 1)
        .Set("ChattingText", 1);
    // This row has no text and sets neither the balloon nor the chat flag, so its notice can show
    // an effect through the voice name alone.
    b.Add().Set("ID", 2).Set("ObjectID", 4).Set("DialogKind", 2).Set("VoiceWavName", "..\\guide_hello.wav");
    b.WriteTo(root, "data/talk.bin");
    kit::SoundFolderBuilder(root).Interface("MonsterNpcTalkVoice/guide_hello.wav");
    kit::SoundRig sound(root);
    NuvorSoundSystem& system = sound.Start();
    kit::EntityWorld world;
    world.AddTemplate(0x50004).Name = "Guide";
    kit::EntityBuilder(5, 4, 7).Insert(world.Scene());  // the speaker, whose bubble it gets
    // Chat lines are shown to a local player.
    g_pPlayerEntity = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).Insert(world.Scene()));
    // The global points into the scene, so it must be cleared on every way out, including an
    // ASSERT that returns early. Being declared after world, this guard is destroyed before it.
    struct ClearPlayer {
        ~ClearPlayer() { g_pPlayerEntity = nullptr; }
    } clearPlayer;
    kit::TextInputRig rig;
    CChatWindows chat;
    kit::RecordingChatWindow window;
    CUIMgr ui{false};
    auto* bubbles = new CEntityInfoSpriteInWorldMgr(&ui);
    ui.AddWindow(bubbles);
    CMonsterVoiceSoundManager voices;
    ASSERT_EQ(voices.Load((root.Path() + "\\data\\talk.bin").c_str()), 1);
    CProtocolDataPool pool{8, 4};
    // The body is 9 bytes, little-endian: one for the situation, four for the type word, four for
    // the entity id. The 8 zero bytes dispatched first are therefore one short and give 1, while
    // well-formed notices give 0 even when there is nothing to say.
    auto notice = [](uint8_t situation, uint32_t type, uint32_t id) {
        const std::string bytes = kit::LeBytes().U8(situation).U32(type).U32(id).Str();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    auto dispatch = [](const std::vector<uint8_t>& body) {
        CProtocolData data = CProtocolData::Wrap(int32_t(body.size()), body.data());
        return Unflat_MonsterVoice(&data);
    };
    EXPECT_EQ(dispatch(std::vector<uint8_t>(8, 0)), 1);  // short
    EXPECT_EQ(dispatch(notice(3, 0x50004, 7)), 0);         // no lines of that pair
    EXPECT_TRUE(window.lines.empty());
    EXPECT_TRUE(sound.Played().empty());
    EXPECT_EQ(dispatch(notice(2, 0x50004, 7)), 0);  // a voice name that is no bare name: silent
    EXPECT_TRUE(sound.Played().empty());

    // Taken before the notice that speaks, as the reference for both the lowering during the voice
    // and the return to full volume at state 3.
    const int effectByte = system.GetEffectVolumeByte();
    EXPECT_EQ(dispatch(notice(1, 0x50004, 7)), 0);
    ASSERT_FALSE(window.lines.empty());
    EXPECT_EQ(window.lines.back().type, 24);
    EXPECT_NE(window.lines.back().text.find("Welcome!"), std::string::npos);
    EXPECT_NE(window.lines.back().text.find("Guide"), std::string::npos);
    ASSERT_EQ(bubbles->Bubbles().size(), 1u);
    EXPECT_EQ(bubbles->Bubbles()[0].GetText(), "Welcome!");
    EXPECT_EQ(bubbles->Bubbles()[0].GetChatType(), 24);
    EXPECT_EQ(sound.Played(), (std::vector<std::string>{"monsternpctalkvoice\\guide_hello.wav"}));
    EXPECT_EQ(voices.voiceFile, "MonsterNpcTalkVoice\\guide_hello.wav");
    EXPECT_LT(system.GetEffectVolumeByte(), effectByte);

    // The first three updates run while the clip still sounds and give 1, 2, 2. Moving the device
    // 5 seconds on lets the clip end, so the next three give 3, 0, 0: state 3 lasts for a single
    // update, and 0 is stable.
    std::vector<int> states;
    for (int i = 0; i < 3; ++i) {
        voices.Update();
        states.push_back(voices.voiceState);
    }
    sound.Device().Advance(5.0);
    for (int i = 0; i < 3; ++i) {
        voices.Update();
        states.push_back(voices.voiceState);
        if (voices.voiceState == 3) EXPECT_EQ(system.GetEffectVolumeByte(), effectByte);
    }
    EXPECT_EQ(states, (std::vector<int>{1, 2, 2, 3, 0, 0}));
}

}  // namespace
