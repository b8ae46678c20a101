// The action command file as the action master reads it, the queue an entity runs, the executors
// and the game's module.
#include "action/ActionMaster.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/ItemPet.h"
#include "EntityObject/PlayerEntity.h"
#include "app/state/ContentsManager.h"
#include "support/EntityKit.h"
#include "support/SoundFiles.h"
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

// The records in full; cutLast drops that many bytes from the end of the last one.
std::vector<uint8_t> File(uint32_t count, const std::vector<Record>& records, size_t cutLast = 0) {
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
    bytes.resize(bytes.size() - cutLast);
    return bytes;
}

Record Sound(float time, const std::string& name) {
    Record r;
    r.time = time;
    r.text1 = name;
    return r;
}

std::vector<std::string> Names(const ActionCommandQueue& queue) {
    std::vector<std::string> names;
    for (size_t i = 0; i < queue.Size(); ++i) names.push_back(queue.At(i)->text[0]);
    return names;
}

class Recorder : public ActionMasterExcuter_ExternModule {
public:
    explicit Recorder(bool* gone = nullptr) : m_gone(gone) {}
    ~Recorder() override {
        if (m_gone) *m_gone = true;
    }
    void SoundCreate(const ActionCommand* c, EntityObjectClass*) override { heard.push_back(c->text[0]); }
    void HitTempo(const ActionCommand* c, EntityObjectClass*) override { tempos.push_back(c->number[0]); }
    void FrameSliding(const ActionCommand* c, EntityObjectClass*) override { slides.push_back(c->number[0]); }
    std::vector<std::string> heard;
    std::vector<uint32_t> tempos, slides;

private:
    bool* m_gone;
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
    // Three records of one key, the last two tied at 50.
    root.WriteFile("data/KavelActionMaster.act",
                   File(6, {Sound(50.0f, "b.wav"), loud, Sound(20.0f, "a.wav"), other, unnamed, Sound(50.0f, "c.wav")}));

    CActionMaster master;
    ASSERT_TRUE(master.LoadCommands(root.Path() + "/data/KavelActionMaster.act"));
    EXPECT_EQ(master.GetCommandCount(), 5u);  // the record without an animation files nothing
    EXPECT_EQ(master.GetListCount(), 2u);
    const ActionCommandList* list = master.FindCommandList(0x30100, "ani_char_run", "ass");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->commands.size(), 4u);
    EXPECT_EQ(list->commands[0].text[0], "b.wav");  // file order in the list
    EXPECT_EQ(list->commands[1].text[0], std::string(64, 'x'));
    EXPECT_EQ(list->commands[2].text[0], "a.wav");
    EXPECT_FLOAT_EQ(list->commands[1].Volume(), 0.5f);
    EXPECT_EQ(list->typeWord, 0x30100u);
    EXPECT_EQ(list->animation, "ani_char_run");

    ActionCommandQueue queue;
    master.GetCommands(0x30100, "ani_char_run", "ass", queue);
    ASSERT_EQ(queue.Size(), 4u);
    EXPECT_EQ(queue.At(0)->text[0], "a.wav");  // the queue is sorted by time
    EXPECT_EQ(queue.At(3)->text[0], std::string(64, 'x'));
    master.GetCommands(0x30100, "ani_char_run", "Ass", queue);
    EXPECT_EQ(Names(queue), std::vector<std::string>{"other group"});
    // An unknown key leaves the queue empty, also of what it held.
    master.GetCommands(0x30101, "ani_char_run", "ass", queue);
    EXPECT_TRUE(queue.Empty());
    master.GetCommands(0x30100, "ani_char_ru", "ass", queue);
    EXPECT_TRUE(queue.Empty());
    master.GetCommands(0x30100, "ani_char_run", "as", queue);
    EXPECT_TRUE(queue.Empty());

    // A count beyond the records and a short last record: the missing bytes read as zeros, and the
    // reading stops at the file's end.
    Record tempo = Sound(40.0f, "");
    tempo.kind = 0;
    root.WriteFile("data/cut.act", File(1000000, {Sound(1.0f, "only.wav"), tempo}, 352 - 250));
    CActionMaster cut;
    ASSERT_TRUE(cut.LoadCommands(root.Path() + "/data/cut.act"));
    EXPECT_EQ(cut.GetCommandCount(), 1u);  // the cut record lost its type word and animation name
    EXPECT_NE(cut.FindTypeEntry(0), nullptr);  // at most an empty entry for type word 0
    EXPECT_EQ(cut.FindAnimationEntry(0, ""), nullptr);
    CActionMaster none;
    EXPECT_FALSE(none.LoadCommands(root.Path() + "/data/missing.act"));
    EXPECT_EQ(none.GetListCount(), 0u);
}

TEST(ActionMaster, AddOperationsAnswerAsTheTableStands) {
    CActionMaster master;
    auto type = [](uint32_t word) {
        auto entry = std::make_unique<ActionTypeEntry>();
        entry->typeWord = word;
        return entry;
    };
    auto animation = [](const std::string& name) {
        auto entry = std::make_unique<ActionAnimationEntry>();
        entry->name = name;
        return entry;
    };
    auto list = [](const std::string& group) {
        auto entry = std::make_unique<ActionCommandList>();
        entry->group = group;
        return entry;
    };
    EXPECT_EQ(master.AddAnimationEntry(7, animation("walk")), -1);
    EXPECT_EQ(master.AddTypeEntry(type(7)), 1);
    EXPECT_EQ(master.AddTypeEntry(type(7)), -1);
    EXPECT_EQ(master.AddCommandList(7, "walk", list("ass")), -1);
    EXPECT_EQ(master.AddAnimationEntry(7, animation("walk")), 1);
    EXPECT_EQ(master.AddAnimationEntry(7, animation("")), 1);  // accepted, nothing inserted
    EXPECT_EQ(master.FindAnimationEntry(7, ""), nullptr);
    EXPECT_EQ(master.AddCommandList(7, "walk", list("assist")), 1);
    EXPECT_EQ(master.AddCommandList(7, "walk", list("ass")), 1);
    EXPECT_EQ(master.AddCommandList(7, "walk", list("ass")), 1);  // duplicates are not looked for
    EXPECT_EQ(master.FindAnimationEntry(7, "walk")->lists.size(), 3u);
    // The group compares whole: "ass" does not find "assist", and the first "ass" wins.
    EXPECT_EQ(master.FindCommandList(7, "walk", "ass"), master.FindAnimationEntry(7, "walk")->lists[1].get());
    EXPECT_EQ(FindActionByName(master.FindAnimationEntry(7, "walk")->lists, "assis"), nullptr);
    EXPECT_EQ(CountActionsOfKind({}, 1), 0);
}

TEST(ActionMaster, DueCommandsRunByKindAndTime) {
    CActionMaster master;
    auto recorder = std::make_unique<Recorder>();
    Recorder* seen = recorder.get();
    master.SetExternModule(std::move(recorder));
    auto command = [](int32_t kind, float time, const char* name, uint32_t n = 0) {
        ActionCommand c;
        c.kind = kind;
        c.time = time;
        c.text[0] = name;
        c.number[0] = n;
        return c;
    };
    master.RegisterCommand(9, "swing", "ass", command(ActionCommand::kHitTempo, 30.0f, "tempo", 2));
    master.RegisterCommand(9, "swing", "ass", command(ActionCommand::kFrameSliding, 10.0f, "slide", 5));
    master.RegisterCommand(9, "swing", "ass", command(ActionCommand::kSound, 40.0f, "s1"));
    master.RegisterCommand(9, "swing", "ass", command(ActionCommand::kSound, 40.0f, "s2"));
    master.RegisterCommand(9, "swing", "ass", command(ActionCommand::kSound, 40.01f, "s3"));
    master.RegisterCommand(9, "swing", "ass", command(7, 0.0f, "no executor"));
    ActionCommandQueue queue;
    master.GetCommands(9, "swing", "ass", queue);
    ASSERT_EQ(queue.Size(), 6u);
    EXPECT_EQ(queue.CountCommands(ActionCommand::kSound), 3);

    // Equal to the progress runs, 0.01 later does not; sounds never reach the executor's module.
    queue.RunDueCommands(ActionCommand::kSound, 40.0f, nullptr);
    EXPECT_EQ(queue.CountCommands(ActionCommand::kSound), 1);
    EXPECT_EQ(Names(queue), (std::vector<std::string>{"no executor", "slide", "tempo", "s3"}));
    EXPECT_TRUE(seen->heard.empty());
    // Kinds 0 and 2 stayed queued; run by their own kind they reach the module in queue order.
    queue.RunDueCommands(ActionCommand::kHitTempo, 100.0f, nullptr);
    queue.RunDueCommands(ActionCommand::kFrameSliding, 100.0f, nullptr);
    EXPECT_EQ(seen->tempos, std::vector<uint32_t>{2});
    EXPECT_EQ(seen->slides, std::vector<uint32_t>{5});
    // A kind without an executor is dropped silently.
    queue.RunDueCommands(7, 100.0f, nullptr);
    EXPECT_EQ(Names(queue), std::vector<std::string>{"s3"});
    queue.Clear();
    EXPECT_EQ(queue.CountCommands(ActionCommand::kSound), 0);

    // Without a module the executors do nothing.
    master.SetExternModule(nullptr);
    master.GetCommands(9, "swing", "ass", queue);
    queue.RunDueCommands(ActionCommand::kHitTempo, 100.0f, nullptr);
    EXPECT_EQ(queue.CountCommands(ActionCommand::kHitTempo), 0);
}

TEST(ActionMaster, TheFactoryHoldsTheThreeExecutorsAndTheMasterOwnsEverything) {
    bool moduleGone = false;
    auto* master = new CActionMaster();
    EXPECT_EQ(GetActionMaster(), master);
    master->SetExternModule(std::make_unique<Recorder>(&moduleGone));
    ActionExcuterFactory* factory = master->GetFactory();
    ASSERT_EQ(factory->Count(), 3u);
    EXPECT_EQ(factory->Find(0)->name, "OnHiTempo");
    EXPECT_EQ(factory->Find(0)->usedParameters, (std::vector<int32_t>{3, 4, 5, 6}));
    EXPECT_EQ(factory->Find(1)->name, "OnAniSoundCreate");
    EXPECT_EQ(factory->Find(1)->textNames[0], "Sound Name");
    EXPECT_EQ(factory->Find(2)->name, "OnAniFrameSliding");
    EXPECT_EQ(factory->Find(2)->numberNames[0], "Sliding_Factor");
    // A second executor under a taken kind leaves the first in place.
    EXPECT_FALSE(factory->Register(std::make_unique<OnHitTempo>()));
    EXPECT_EQ(factory->Count(), 3u);
    delete master;
    EXPECT_TRUE(moduleGone);
    EXPECT_EQ(CActionMaster::GetInstance(), nullptr);
    // Made again on first use.
    CActionMaster* again = GetActionMaster();
    ASSERT_NE(again, nullptr);
    delete again;
}

class ActionSounds : public ::testing::Test {
protected:
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        kit::SoundFolderBuilder(root).Entity("chr/step.wav");
        sound.Start();
        player = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x480, 1).At(0, 0, 0).Insert(world.Scene()));
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = player;
        ActionCommand step;
        step.time = 10.0f;
        step.text[0] = "chr\\step.wav";
        const float volume = 1.0f;
        std::memcpy(&step.number[2], &volume, 4);
        master.RegisterCommand(0x40001, "walk", "ass", step);
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
    }
    void Content(int n, bool on) { contents.RegisterContent(n, on ? 1 : 0, TAG_1_0_0_0, -1); }
    // Runs the step sound of an entity of that kind, standing that far away, in that state.
    size_t Heard(int kind, float distance, uint32_t state, uint32_t id = 5) {
        return HeardFrom(kit::EntityBuilder(kind, 1, id).At(distance, 0, 0).State(state).Build());
    }
    // Runs the step sound of the entity, then deletes it.
    size_t HeardFrom(EntityObjectClass* entity) {
        ActionCommandQueue queue;
        master.GetCommands(0x40001, "walk", "ass", queue);
        const size_t before = sound.Played().size();
        queue.RunDueCommands(ActionCommand::kSound, 50.0f, entity);
        delete entity;
        sound.Device().Advance(10.0);  // the step is over before the next case
        return sound.Played().size() - before;
    }

    kit::TempDataRoot root;
    kit::SoundRig sound{root};
    kit::EntityWorld world;
    CContentsManager contents;
    CActionMaster master;
    CPlayer* player = nullptr;
};

TEST_F(ActionSounds, TheStateChoosesEffectOrMotionSoundsAndSwitch191MutesUnlinkedKind8) {
    // Effect sounds reach 5000 units, motion sounds 4000.
    struct Case {
        uint32_t state;
        float distance;
        size_t heard;
    } cases[] = {{0x20001, 4500, 1}, {0xA0001, 4500, 1}, {0x80001, 4500, 1}, {0x20003, 4500, 1},
                 {0x60001, 4500, 0}, {0x60001, 3000, 1}, {0x50002, 3000, 1}, {0x20001, 5500, 0}};
    for (const Case& c : cases) EXPECT_EQ(Heard(4, c.distance, c.state), c.heard) << std::hex << c.state;
    Content(191, true);
    EXPECT_EQ(Heard(4, 100, 0x60001), 1u);
    EXPECT_EQ(Heard(8, 100, 0x60001, 5), 0u);
    player->linkedEntityId = 5;
    EXPECT_EQ(Heard(8, 100, 0x60001, 5), 1u);
    // The healer pet (number 8) is heard only by its owner (a pet's id is its owner's); other pets by all.
    auto pet = [&](int number, uint32_t ownerId) {
        auto* p = dynamic_cast<ItemPetEntity*>(kit::EntityBuilder(62, 1, ownerId).At(100, 0, 0).State(0x60001).Build());
        EXPECT_NE(p, nullptr);
        if (p) p->petNumber = number;
        return p;
    };
    EXPECT_EQ(HeardFrom(pet(8, 7)), 0u);
    EXPECT_EQ(HeardFrom(pet(8, player->key.id)), 1u);
    EXPECT_EQ(HeardFrom(pet(4, 7)), 1u);
    Content(191, false);
    EXPECT_EQ(HeardFrom(pet(8, 7)), 1u);
}

TEST_F(ActionSounds, TheGameModulePlaysAtTheEntityOnlyOnceItsModelIsLoaded) {
    EntityObjectClass* entity = kit::EntityBuilder(4, 1, 9).At(300, 0, 0).Build();
    auto* actor = new kit::SwitchActor(entity);
    entity->actor.reset(actor);
    Kavel_ActionMasterExcuter_ExternModule module;
    ActionCommand command;
    command.text[0] = "chr\\step.wav";
    module.SoundCreate(&command, entity);
    EXPECT_TRUE(sound.Played().empty());  // still loading: nothing, and nothing later
    actor->loaded = true;
    EXPECT_TRUE(sound.Played().empty());
    module.SoundCreate(&command, entity);
    ASSERT_EQ(sound.Played(), std::vector<std::string>{"chr\\step.wav"});
    const auto& channel = sound.Device().Channels().rbegin()->second;
    EXPECT_EQ(channel.minDistance, 1.0f);
    EXPECT_EQ(channel.maxDistance, 1e9f);
    module.SoundCreate(&command, nullptr);
    EXPECT_EQ(sound.Played().size(), 1u);
    delete entity;
}

}  // namespace
