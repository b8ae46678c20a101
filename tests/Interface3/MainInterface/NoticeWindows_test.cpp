// The notification strip, the rolling banner, the count-down, the reinforce tickets, the trinity
// weapon windows, the kill points, the buff size pop-up, the accessory change and the names over
// heads, each driven through its messages and its buttons' actions with layouts written here.
#include "EntityObject/Npc.h"
#include "tables/WorldTableSchemas.h"
#include "tables/IndunTables.h"
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Composition/UISafeReinforceDlg.h"
#include "Interface3/MainInterface/EntityInfoSpriteInWorldMgr.h"
#include "Interface3/MainInterface/NotificationSentence.h"
#include "utility/OptionConfig.h"
#include "Interface3/MainInterface/RemainTimeMsgDlg.h"
#include "Interface3/MainInterface/RollingBanner.h"
#include "Interface3/MainInterface/UIBuffSize.h"
#include "Interface3/MainInterface/UIChangeAccessory.h"
#include "Interface3/MainInterface/UISkillStateMgr.h"
#include "Interface3/MainInterface/UISpecialReinforce12Ticket.h"
#include "Interface3/MainInterface/UITrinityWeaponCopy.h"
#include "Interface3/MainInterface/UITrinityWeaponEvolution.h"
#include "Interface3/MainInterface/UITrinityWeaponGrowth.h"
#include "Interface3/MainInterface/UIItemOperationResultFail.h"
#include "Interface3/MainInterface/UIItemOperationResultSuccess.h"
#include "Interface3/MainInterface/UIWatch.h"
#include "Interface/UIControlTextBox.h"
#include "app/state/ServerTime.h"
#include "app/base/ConsoleVariables.h"
#include "utility/Timer.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "item/NuvorItemManager.h"
#include "tables/CraftingTableSchemas.h"
#include "tables/EquipItemTableSchemas.h"
#include "tables/ChangeAccessoryTable.h"
#include "tables/RuleTableSchemas.h"
#include "tables/TextMgr.h"
#include "Interface3/MainInterface/UIAssassinKillPoint.h"
#include "Text/FontClass.h"
#include "EntityObject/ClientPvPSystem.h"
#include "Guild/GuildDataManager.h"
#include "EngineLib/Src/render/NuvorTextRender.h"
#include "quest/QuestSystemManager.h"
#include "tables/CharacterTableSchemas.h"
#include "support/ItemKit.h"
#include "support/TableKit.h"
#include "support/TextureFiles.h"
#include "app/GameClientManager.h"
#include "support/BugReportRecorder.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<uint8_t> NV(const kit::LeBytes& b) { return std::vector<uint8_t>(b.Str().begin(), b.Str().end()); }

// A layout of the given control types (0 button, 1 image, 10 text box), each 32 x 32 at (4 + 36 i, 30).
void WriteLayout(const kit::TempDataRoot& root, const std::string& name, const std::vector<int>& types) {
    kit::UiLayoutFile file;
    file.width = 400;
    file.height = 120;
    for (size_t i = 0; i < types.size(); ++i)
        file.controls.push_back(kit::LayoutControl(types[i], 4 + 36 * int(i), 30, 32, 32));
    root.WriteFile("bitmaps/interface4/ui/" + name, file.Bytes());
}

class NoticeWindows : public ::testing::Test {
protected:
    void SetUp() override {
        WriteLayout(root, "textbg_effect.ui", {10, 10, 10});
        WriteLayout(root, "safereinforce_new_12.ui", {0, 0, 0, 0, 0});
        WriteLayout(root, "sw_manual_growth.ui", {0, 0, 0, 0, 0});
        WriteLayout(root, "sw_transition.ui", {0, 0, 0, 0, 0, 0, 0, 10});
        WriteLayout(root, "sw_evolution.ui", {0, 0, 0, 0, 0, 0, 10});
        WriteLayout(root, "accessory_exchange.ui", {0, 0, 0, 0, 0, 0});
        WriteLayout(root, "buffoption.ui", {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1});
        WriteLayout(root, "sw_success_result.ui", {0, 0, 0, 10});
        WriteLayout(root, "sw_fail_result.ui", {0, 0, 0, 10});
        WriteLayout(root, "watch.ui", {0, 10});
        root.WriteFile("bitmaps/interface4/ui/chatbubble.ui", kit::NameLabelLayout());
        ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        world.AddTemplate(0x30100);
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 100).At(0, 0, 0).Insert(world.Scene()));
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = local;
        SetGameStarted(true);
        weaponScript.attributes.Set(0, 5);    // a sword
        weaponScript.attributes.Set(1, 11);   // a plain weapon
        trinityScript.attributes.Set(0, 5);
        trinityScript.attributes.Set(1, 21);  // a trinity weapon
        ticketScript.attributes.Set(0, 200);
    }
    void TearDown() override {
        SetGameStarted(false);
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
        CUISpecialReinforceTicket::GuaranteedLevels().clear();
    }
    int Dispatch(uint32_t opcode, const std::vector<uint8_t>& body) { return kit::DispatchBody(core, opcode, body); }
    void Connect() { ASSERT_TRUE(kit::ConnectToDouble(core, server)); }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        return kit::TakeSentFrames(core, server, count, count ? kit::kSentFramesWaitMs : 150);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& l : chat.lines) out.push_back(l.text);
        return out;
    }
    template <class Window>
    Window* Add(Window* window) {
        ui.AddWindow(window);
        return window;
    }
    // An item in bag 1 at slot.
    NuvorItem* Give(CItemScript& script, uint32_t type, uint32_t id, int slot) {
        auto* item = new NuvorItem(NuvorID2(type, id), &script);
        EXPECT_TRUE(local->GetItemSlotManager()->SetItem(1, slot, item, "test"));
        return item;
    }
    NuvorItemSlotManager& Slots() { return *local->GetItemSlotManager(); }
    // The names over heads: the labels window on the fixed font, the option switches and the camera
    // on the world's middle; the engine's text queue takes what the labels draw.
    void ShowNamesOverHeads() {
        textQueue = std::make_unique<kit::TextQueue>();
        kit::FixedFontFactory::Reset();
        fonts = std::make_unique<FontClass>(0, &kit::FixedFontFactory::Make);
        labels = Add(new CEntityInfoSpriteInWorldMgr(&ui));
        optionConfig = std::make_unique<COptionConfig>(false, false);
        options = optionConfig.get();
        engine.Camera().SetLookAt(0.0f, 300.0f, -2000.0f, 0.0f, 100.0f, 0.0f);
    }
    // Another player at the world's middle, its head 150 high.
    CPlayer* OtherPlayer() {
        auto* other = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 400).At(0, 0, 0).Insert(world.Scene()));
        other->name = "Other";
        other->actor = std::make_unique<kit::LoadedActor>(other);
        other->actor->cachedHeadHeight = 150.0f;
        return other;
    }

    kit::TempDataRoot root;
    kit::RecordingEngine engine;
    kit::TextInputRig rig;
    CContentsManager contents;
    kit::ChatTexts texts{500011, 500012, 517, 600025, 5036, 700526, 700527, 800000, 800001, 800002, 800003, 3960, 3961, 3962, 3963, 3964, 3965, 3971,
                         3972, 3973, 3974, 3975, 3981, 3982, 3983, 3984, 3985, 85, 800201, 800202, 800203, 800204, 11816,
                         2918};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    CUIMsgBoxMgr boxes;
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    kit::GameServerDouble server;
    kit::BugReportRecorder reports;
    CPlayer* local = nullptr;
    CItemScript weaponScript, trinityScript, ticketScript;
    // The names over heads (ShowNamesOverHeads), gone before the windows.
    std::unique_ptr<kit::TextQueue> textQueue;
    std::unique_ptr<FontClass> fonts;
    CEntityInfoSpriteInWorldMgr* labels = nullptr;
    std::unique_ptr<COptionConfig> optionConfig;
    COptionConfig* options = nullptr;
};

// ---------------------------------------------------------------- notices

TEST_F(NoticeWindows, FourSentencesRiseASecondApartAndTheStripClosesWhenEmpty) {
    auto* strip = Add(new CNotificationSentence(&ui));
    ASSERT_TRUE(strip->IsOpenable());
    for (const char* s : {"one", "two", "three", "four"}) strip->PushSentence(s);
    strip->PushSentence("");  // ignored
    EXPECT_EQ(strip->QueuedCount(), 4u);
    ui.OpenWindow(CNotificationSentence::kWindowId, 0);
    auto second = [&] {  // a second passes, then the next update ticks
        strip->Update(1.0f);
        strip->Update(0.0f);
    };
    auto lines = [&] { return std::vector<std::string>{strip->GetLine(0), strip->GetLine(1), strip->GetLine(2)}; };
    strip->Update(0.0f);  // the first sentence shows at once
    EXPECT_EQ(lines(), (std::vector<std::string>{"", "", "one"}));
    second();
    EXPECT_EQ(lines(), (std::vector<std::string>{"", "one", "two"}));
    second();
    EXPECT_EQ(lines(), (std::vector<std::string>{"one", "two", "three"}));
    second();
    EXPECT_EQ(lines(), (std::vector<std::string>{"two", "three", "four"}));
    second();  // "two" was written three ticks ago
    EXPECT_EQ(lines(), (std::vector<std::string>{"", "three", "four"}));
    second();
    EXPECT_EQ(lines(), (std::vector<std::string>{"", "", "four"}));
    ui.Show();
    EXPECT_TRUE(ui.IsWindowOpen(CNotificationSentence::kWindowId));
    second();
    EXPECT_EQ(lines(), (std::vector<std::string>{"", "", ""}));
    ui.Show();
    EXPECT_FALSE(ui.IsWindowOpen(CNotificationSentence::kWindowId));
    EXPECT_FLOAT_EQ(strip->GetLineAge(2), 0.0f);
}

TEST_F(NoticeWindows, TheBannerListIsReadWithinItsFieldsAndAMinuteBannerQueuesOnThe61stTick) {
    auto* banner = Add(new CRollingBanner(&ui));
    // Hand-written 0x1834: 3 entries; entry 0 one minute with an unterminated 201-byte text, entry 1
    // interval 0, entry 2 an empty text.
    kit::LeBytes notice;
    notice.U8(3);
    notice.U8(0).U8(1).Bytes(std::string(201, 'A'));
    notice.U8(0).U8(0).Text("never", 201);
    notice.U8(0).U8(5).Zeros(201);
    notice.Zeros(2843 - 1 - 3 * 203);
    ASSERT_EQ(notice.Str().size(), 2843u);
    EXPECT_EQ(Dispatch(0x1834, std::vector<uint8_t>(2842, 0)), 0);  // short: dropped
    EXPECT_FALSE(banner->GetSlot(0).enabled);
    EXPECT_EQ(Dispatch(0x1834, NV(notice)), 0);
    EXPECT_EQ(banner->GetSlot(0).message, std::string(200, 'A'));
    EXPECT_EQ(banner->GetSlot(0).period, 60);
    EXPECT_TRUE(banner->GetSlot(0).enabled);
    EXPECT_FALSE(banner->GetSlot(1).enabled);  // interval 0
    EXPECT_FALSE(banner->GetSlot(2).enabled);  // no text
    for (int tick = 1; tick <= 60; ++tick) banner->Update(1.0f);
    EXPECT_TRUE(banner->Queue().empty());
    EXPECT_EQ(banner->GetCurrentSlot(), -1);
    banner->Update(1.0f);  // the 61st tick
    ASSERT_EQ(banner->Queue().size(), 1u);
    EXPECT_EQ(banner->GetCurrentSlot(), 0);
    // A new list while it scrolls changes the slots, not the text on its way.
    EXPECT_EQ(Dispatch(0x1834, NV(kit::LeBytes().U8(1).U8(0).U8(2).Text("later", 201).Zeros(2843 - 204))), 0);
    EXPECT_EQ(banner->GetSlot(0).message, "later");
    EXPECT_EQ(banner->GetCurrentText(), std::string(200, 'A'));
}

// The developer count-down only shortens a list's first count-down: never lengthens it, and the slot's
// period stays the list's minutes.
TEST_F(NoticeWindows, TheDeveloperCountDownShortensOnlyTheListsFirstCountDown) {
    auto* banner = Add(new CRollingBanner(&ui));
    std::optional<CVariableManagerClass> own;
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    if (!variables) variables = &own.emplace();
    const std::vector<uint8_t> list = NV(kit::LeBytes().U8(1).U8(0).U8(1).Text("soon", 201).Zeros(2843 - 204));
    const struct {
        const char* setting;
        int countdown;
    } cases[] = {{"3", 3}, {"600", 60}, {"0", 60}, {"-5", 60}};
    for (const auto& c : cases) {
        variables->SetVariable(CRollingBanner::kFirstCountDownVariable, c.setting);
        EXPECT_EQ(Dispatch(0x1834, list), 0);
        EXPECT_EQ(banner->GetSlot(0).countdown, c.countdown) << c.setting;
        EXPECT_EQ(banner->GetSlot(0).period, 60) << c.setting;
    }
    variables->SetVariable(CRollingBanner::kFirstCountDownVariable, "3");
    EXPECT_EQ(Dispatch(0x1834, list), 0);
    for (int tick = 1; tick <= 3; ++tick) banner->Update(1.0f);
    EXPECT_TRUE(banner->Queue().empty());
    banner->Update(1.0f);  // the fourth tick
    EXPECT_EQ(banner->GetCurrentText(), "soon");
    variables->SetVariable(CRollingBanner::kFirstCountDownVariable, "0");
}

TEST_F(NoticeWindows, ACountDownOfNoSecondsMovesAtTheFirstUpdateAndThenCloses) {
    auto* remain = Add(new CRemainTimeMsgDlg(&ui));
    EXPECT_EQ(Dispatch(0x212F, {0}), 0);
    EXPECT_TRUE(remain->IsCounting());
    ASSERT_NE(remain->GetChild(), nullptr);
    EXPECT_TRUE(ui.IsWindowOpen(CRemainTimeMsgDlg::kWindowId));
    remain->Update(0.0f);
    EXPECT_FALSE(remain->IsCounting());  // moved
    remain->Update(0.0f);
    EXPECT_EQ(remain->GetChild(), nullptr);
    ui.Show();
    EXPECT_FALSE(ui.IsWindowOpen(CRemainTimeMsgDlg::kWindowId));
}

// The count-down ends after its seconds of the clock, whatever steps the frames hand in: big steps
// do not end it early, small ones do not hold it.
TEST_F(NoticeWindows, ACountDownEndsAfterItsSecondsOfTheClockNotItsSteps) {
    auto* remain = Add(new CRemainTimeMsgDlg(&ui));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Dispatch(0x212F, {1}), 0);
    remain->Update(5.0f);
    EXPECT_TRUE(remain->IsCounting());
    while (remain->IsCounting() && std::chrono::steady_clock::now() - started < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        remain->Update(0.001f);
    }
    EXPECT_FALSE(remain->IsCounting());
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

TEST_F(NoticeWindows, TheWatchShowsTheServersTimeAsItsTextAndKeepsIt) {
    CTimer timer(0);
    auto* watch = Add(new CUIWatch(&ui));
    ASSERT_TRUE(watch->IsOpenable());
    const uint32_t when = 1700000000u;
    EXPECT_EQ(Dispatch(0x1827, NV(kit::LeBytes().U32(when))), 0);
    EXPECT_EQ(watch->GetShownTime(), int64_t(when));
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    CServerTime::GetDateTimeParts(when, &year, &month, &day, &hour, &minute);
    char expected[128];
    std::snprintf(expected, sizeof expected, "%d T500011 %d T500012 %d T517 %d T600025 %d T5036", year, month, day,
                  hour, minute);
    EXPECT_EQ(watch->GetText(), expected);
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(watch->GetControl(1))->GetText(), expected);
    // Between refreshes the shown time stays.
    timer.clockValue += 3600;
    EXPECT_EQ(watch->GetShownTime(), int64_t(when));
    watch->UpdateClock();
    EXPECT_EQ(watch->GetShownTime(), int64_t(when) + 3600);
}

// ---------------------------------------------------------------- reinforce tickets

TEST_F(NoticeWindows, ATicketAsksForTheNextLevelAndTakesOnlyItsOwnAnswer) {
    Connect();
    auto* ticketWindow = Add(new CUISpecialReinforce12Ticket(&ui));
    Add(new CUISafeReinforceDlg(&ui));
    Add(new CUIItemOperationResultSuccess(&ui));
    Add(new CUIItemOperationResultFail(&ui));
    ASSERT_TRUE(ticketWindow->IsOpenable());
    NuvorItem* ticket = Give(ticketScript, 0x2A0001, 0x501, 0);
    ticket->SetAttribute(170, 12);
    NuvorItem* sword = Give(weaponScript, 0x280001, 0x502, 1);
    sword->SetOption(85, 12);
    ui.OpenWindow(CUISpecialReinforce12Ticket::kWindowId, 0);
    ui.OpenWindow(548, 0);
    ticketWindow->SetSlotItem(0, ticket);
    EXPECT_EQ(ticketWindow->CheckItem(1, sword), CUISpecialReinforceTicket::kTextAtCap);  // +12 in a 12 ticket
    sword->SetOption(85, 11);
    ASSERT_EQ(ticketWindow->CheckItem(1, sword), 0);
    ticketWindow->SetSlotItem(1, sword);
    CUISpecialReinforceTicket::GuaranteedLevels() = {12};
    ticketWindow->PressReinforce();
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1472);
    // The item's reference, the ticket's, then the level asked for.
    EXPECT_EQ(frames[0].body, NV(kit::LeBytes().U32(0x280001).U32(0x502).U8(1).U8(1).U32(0x2A0001).U32(0x501).U8(1).U8(0).U8(12)));
    EXPECT_TRUE(ticketWindow->IsSkippingProgress());  // level 12 is certain in exp.bin
    EXPECT_FALSE(ui.IsWindowOpen(548));               // a new request closes the result windows
    EXPECT_EQ(Slots().interactionState, 18);

    // An answer about another item is not the ticket's (it goes on to the safe reinforce window).
    kit::LeBytes other;
    other.U8(0).U8(1).U32(0x280001).U32(0x999).U8(1).U8(5).U32(0x2A0001).U32(0x501).U8(1).U8(0).U8(12);
    ASSERT_EQ(other.Str().size(), 23u);
    EXPECT_EQ(Dispatch(0x1472, NV(other)), 0);
    EXPECT_EQ(ticketWindow->GetApplyState(), CUIStandardWindowBase::kRequested);
    // Its own answer: applied at once, the ticket used up, the level written, the interaction over.
    kit::LeBytes own;
    own.U8(0).U8(1).U32(0x280001).U32(0x502).U8(1).U8(1).U32(0x2A0001).U32(0x501).U8(1).U8(0).U8(12);
    EXPECT_EQ(Dispatch(0x1472, NV(own)), 0);
    EXPECT_EQ(sword->GetOption(85), 12);
    EXPECT_EQ(Slots().FindItem(NuvorID2(0x2A0001, 0x501)), nullptr);
    EXPECT_EQ(Slots().interactionState, 0);
    EXPECT_EQ(ticketWindow->GetApplyState(), CUIStandardWindowBase::kIdle);
}

TEST_F(NoticeWindows, TheCertainLevelsComeFromExpBinAndTheTicketsOwnRateWins) {
    kit::RecordFileBuilder exp(ExpTableLayout());
    exp.Add().Set("Level", 12).Set("ReinforceRate", 1000000);
    exp.Add().Set("Level", 13).Set("ReinforceRate", 999999);
    exp.WriteTo(root, "data/Exp.bin");
    ASSERT_TRUE(CUISpecialReinforceTicket::LoadGuaranteedLevels(root.Path() + "\\data"));
    EXPECT_EQ(CUISpecialReinforceTicket::GuaranteedLevels(), std::vector<int>{12});

    Connect();
    auto* ticketWindow = Add(new CUISpecialReinforce12Ticket(&ui));
    NuvorItem* ticket = Give(ticketScript, 0x2A0001, 0x601, 0);
    NuvorItem* sword = Give(weaponScript, 0x280001, 0x602, 1);
    struct Case {
        int level, certainAttribute;
        bool skips;
    };
    for (const Case& c : {Case{11, 0, true}, Case{10, 0, false}, Case{10, 1000000, true}, Case{11, 5, false}}) {
        SCOPED_TRACE(c.level * 10 + c.certainAttribute);
        ui.OpenWindow(CUISpecialReinforce12Ticket::kWindowId, 0);
        ticket->SetAttribute(171, c.certainAttribute);
        sword->SetOption(85, c.level);
        ticketWindow->SetSlotItem(0, ticket);
        ASSERT_EQ(ticketWindow->CheckItem(1, sword), 0);
        ticketWindow->SetSlotItem(1, sword);
        ticketWindow->PressReinforce();
        EXPECT_EQ(ticketWindow->IsSkippingProgress(), c.skips);
        // A refusal closes the window and ends the interaction.
        EXPECT_EQ(Dispatch(0x1472, NV(kit::LeBytes().U8(3).U8(0).U32(0x280001).U32(0x602).Zeros(13))), 0);
        EXPECT_EQ(Slots().interactionState, 0);
        EXPECT_FALSE(ui.IsWindowOpen(CUISpecialReinforce12Ticket::kWindowId));
        Sent(1);
    }
    // Items that are no reinforceable weapon are refused.
    NuvorItem* cloak = Give(ticketScript, 0x2B0001, 0x603, 2);
    EXPECT_EQ(ticketWindow->CheckItem(1, cloak), CUISpecialReinforceTicket::kTextNotReinforceable);
}

// ---------------------------------------------------------------- trinity weapons

TEST_F(NoticeWindows, GrowthWritesLevelAndRatioAndTheNotice) {
    Connect();
    auto* notice = Add(new CNotificationSentence(&ui));
    auto* growth = Add(new CUITrinityWeaponGrowth(&ui));
    NuvorItem* trinity = Give(trinityScript, 0x280002, 0x701, 0);
    NuvorItem* food = Give(weaponScript, 0x280001, 0x702, 1);
    ui.OpenWindow(CUITrinityWeaponGrowth::kWindowId, 0);
    EXPECT_EQ(growth->CheckItem(1, food), -1);  // no weapon yet
    growth->SetSlotItem(0, trinity);
    growth->SetSlotItem(1, food);
    growth->PressGrow();
    ui.CloseWindow(CUITrinityWeaponGrowth::kWindowId);  // closed while the request is out
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x3007);
    EXPECT_EQ(frames[0].body, NV(kit::LeBytes().U32(0x280001).U32(0x702).U8(1).U8(1).U32(0x280002).U32(0x701).U8(1).U8(0)));
    // The 89-byte answer: the material used up, growth level 7 at 12.345 %, kept weapon, success.
    kit::LeBytes answer;
    answer.U32(0x280001).U32(0x702).U8(1).U8(1).Zeros(61).U32(0x701).I32(7).F32(12.345f).I32(0).U8(0).U8(1);
    ASSERT_EQ(answer.Str().size(), 89u);
    EXPECT_EQ(Dispatch(0x3007, NV(answer)), 0);
    EXPECT_EQ(trinity->GetAttribute(165), 7);
    EXPECT_EQ(trinity->GetAttribute(164), int(12.345f * 100000.0f));
    EXPECT_EQ(Slots().FindItem(NuvorID2(0x280001, 0x702)), nullptr);
    EXPECT_EQ(notice->GetLine(2), "T3960");  // the late answer shows no result window
    EXPECT_EQ(growth->GetApplyState(), CUIStandardWindowBase::kIdle);
}

TEST_F(NoticeWindows, EvolutionNeedsFullGrowthAndCopyConsumesThePlainWeaponEvenOnFailure) {
    auto* evolution = Add(new CUITrinityWeaponEvolution(&ui));
    NuvorItem* trinity = Give(trinityScript, 0x280002, 0x801, 0);
    ui.OpenWindow(CUITrinityWeaponEvolution::kWindowId, 0);
    trinity->SetAttribute(164, 9999999);
    // Without an evolution row the type is refused before its growth is looked at.
    EXPECT_EQ(evolution->CheckItem(0, trinity), CUITrinityWeaponEvolution::kTextNotEvolvable);
    {
        kit::WriteRequiredItemData(root);
        kit::RecordFileBuilder rows(ItemWeaponEvolutionTableLayout());
        rows.Add().Set("Spirit_Weapon", 0x280002).Set("Meterial_Weapon", 0x280001).Set("NeedReinforce", 9);
        rows.WriteTo(root, "data/ItemWeaponEvolution.bin");
        NuvorItemManager items(root.Path(), 0);
        EXPECT_EQ(evolution->CheckItem(0, trinity), CUITrinityWeaponEvolution::kTextNotGrown);  // one short
        trinity->SetAttribute(164, 10000000);
        ASSERT_EQ(evolution->CheckItem(0, trinity), 0);
        evolution->SetSlotItem(0, trinity);
        NuvorItem* material = Give(weaponScript, 0x280001, 0x803, 2);
        ASSERT_EQ(evolution->CheckItem(1, material), 0);
        evolution->SetSlotItem(1, material);
        EXPECT_EQ(evolution->GetRequiredLevel(), 9);
        trinity->SetOption(85, 8);
        evolution->PressEvolve();  // below the needed reinforcement
        EXPECT_EQ(Lines().back(), "T3984");
        evolution->SetSlotItem(0, nullptr);  // emptying the weapon empties the material too
        EXPECT_EQ(evolution->GetSlotItem(1), nullptr);
    }

    Connect();
    CharacterStatusRecord* status = local->GetStatus();
    ASSERT_NE(status, nullptr);
    status->money = 1000;
    auto* copy = Add(new CUITrinityWeaponCopy(&ui));
    NuvorItem* plain = Give(weaponScript, 0x280001, 0x802, 1);
    ui.OpenWindow(CUITrinityWeaponCopy::kWindowId, 0);
    EXPECT_EQ(copy->CheckItem(1, plain), -1);  // the trinity weapon first
    EXPECT_EQ(copy->CheckItem(0, plain), 3972);
    ASSERT_EQ(copy->CheckItem(0, trinity), 0);
    copy->SetSlotItem(0, trinity);
    ASSERT_EQ(copy->CheckItem(1, plain), 0);
    copy->SetSlotItem(1, plain);
    copy->PressCopy();
    ASSERT_EQ(Sent(1).size(), 1u);
    // Success 0: the plain weapon is still used up and the money set.
    kit::LeBytes answer;
    answer.U32(0x280001).U32(0x802).U8(1).U8(1).Zeros(10).Zeros(61).I64(250).U8(0).U8(0).I32(0);
    ASSERT_EQ(answer.Str().size(), 95u);
    EXPECT_EQ(Dispatch(0x3004, NV(answer)), 0);
    EXPECT_EQ(Slots().FindItem(NuvorID2(0x280001, 0x802)), nullptr);
    EXPECT_EQ(status->money, 250);
    EXPECT_NE(Slots().FindItem(NuvorID2(0x280002, 0x801)), nullptr);

    // Opened at an NPC: a step beyond 1000 units closes it.
    copy->SetNpcPosition(0.0f, 0.0f, 0.0f);
    local->position = Vector3(1000.0f, 0.0f, 0.0f);
    copy->Update(0.0f);
    ui.Show();
    EXPECT_TRUE(ui.IsWindowOpen(CUITrinityWeaponCopy::kWindowId));
    local->position = Vector3(1000.1f, 0.0f, 0.0f);
    copy->Update(0.0f);
    ui.Show();
    EXPECT_FALSE(ui.IsWindowOpen(CUITrinityWeaponCopy::kWindowId));
}

// The three windows' buttons: a release on the close button or on the cancel button closes the
// window while it is idle and not while its request is out; one on the operation button with empty
// cells sends nothing and keeps it open.
TEST_F(NoticeWindows, TheSpiritWeaponWindowsCloseByTheirButtonsOnlyWhileIdle) {
    kit::CursorState cursor;
    struct Case {
        CUIStandardWindowBase* window;
        int operation, cancel;
    };
    const Case cases[] = {
        {Add(new CUITrinityWeaponGrowth(&ui)), 3, 4},
        {Add(new CUITrinityWeaponCopy(&ui)), 5, 6},
        {Add(new CUITrinityWeaponEvolution(&ui)), 4, 5},
    };
    Connect();
    auto release = [&](CUIStandardWindowBase& window, int control) {
        CUIControlBase* c = window.GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        window.OnLButtonDown();
        return window.OnLButtonUp();
    };
    for (const Case& c : cases) {
        const int id = c.window->GetId();
        for (int control : {1, c.cancel}) {
            SCOPED_TRACE(std::to_string(id) + " control " + std::to_string(control));
            ui.OpenWindow(id, 0);
            c.window->SetApplyState(CUIStandardWindowBase::kRequested);
            EXPECT_TRUE(release(*c.window, control));
            EXPECT_TRUE(ui.IsWindowOpen(id));
            c.window->SetApplyState(CUIStandardWindowBase::kIdle);
            EXPECT_TRUE(release(*c.window, control));
            EXPECT_FALSE(ui.IsWindowOpen(id));
        }
        ui.OpenWindow(id, 0);
        EXPECT_TRUE(release(*c.window, c.operation));
        EXPECT_TRUE(ui.IsWindowOpen(id));
        ui.CloseWindow(id);
    }
    EXPECT_TRUE(Sent(0).empty());
}

TEST_F(NoticeWindows, ALevelUpWithoutTheOldWeaponStillPlacesTheNewOne) {
    kit::WriteRequiredItemData(root);
    const TableLayout& layout = ItemWeaponTableLayout();
    kit::RecordFileBuilder weapons(layout);
    kit::AddItemRecord(weapons, layout, 0x280002, "Trinity", 5);
    weapons.WriteTo(root, "data/ItemWeapon.bin");
    NuvorItemManager items(root.Path(), 0);
    auto* notice = Add(new CNotificationSentence(&ui));
    kit::QrItemBytes record;
    record.type = 0x280002;
    record.id = 0x901;
    record.inventory = 1;
    record.slot = 7;
    record.stack = 1;
    kit::LeBytes levelUp;
    levelUp.U32(0x280002).U32(0x900).Zeros(2).Bytes(record.Bytes()).I32(4);
    ASSERT_EQ(levelUp.Str().size(), 75u);
    EXPECT_EQ(Dispatch(0x3002, NV(levelUp)), 0);
    NuvorItem* grown = Slots().FindItem(NuvorID2(0x280002, 0x901));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->GetSlot(), 7);
    EXPECT_EQ(grown->GetAttribute(165), 4);
    EXPECT_EQ(grown->GetAttribute(164), 0);
    EXPECT_EQ(notice->GetLine(2), "T3960");
    // A growth list of a count beyond five reads five records only.
    NuvorItem* trinity = Give(trinityScript, 0x280002, 0x902, 3);
    kit::LeBytes list;
    list.I32(99);
    for (int i = 0; i < 5; ++i) list.U32(i == 4 ? 0x902 : 0x1000 + i).I32(9).F32(1.5f);
    EXPECT_EQ(Dispatch(0x3005, NV(list)), 0);
    EXPECT_EQ(trinity->GetAttribute(165), 9);
    EXPECT_EQ(trinity->GetAttribute(164), 150000);
    EXPECT_EQ(Dispatch(0x3001, NV(kit::LeBytes().U32(0x902).F32(2.0f))), 0);
    EXPECT_EQ(trinity->GetAttribute(164), 200000);
    EXPECT_EQ(Dispatch(0x3001, NV(kit::LeBytes().U32(0x7777).F32(3.0f))), 0);  // not carried: nothing
}

// ---------------------------------------------------------------- kill points, buff size, accessory

TEST_F(NoticeWindows, TheBuffIconsGoNarrowUpToA1024PixelScreen) {
    auto* icons = Add(new CUISkillStateMgr(&ui, 0, 0, 300, 40));
    auto* size = Add(new CUIBuffSize(&ui));
    ASSERT_TRUE(size->IsOpenable());
    icons->iconsShown = 1;
    for (auto [width, narrow, perRow] : {std::tuple<int, int, int>{1024, 1, 6}, {1025, 0, 8}}) {
        SCOPED_TRACE(width);
        const int savedW = g_ScreenWidth;
        g_ScreenWidth = width;
        size->ApplyScreenLayout();
        g_ScreenWidth = savedW;
        EXPECT_EQ(icons->narrowLayout, narrow);
        EXPECT_EQ(size->GetIconsPerRow(), perRow);
    }
}

TEST_F(NoticeWindows, TheAccessoryChangeRefusesEquippedItemsAndClosesOnARefusal) {
    Connect();
    kit::RecordFileBuilder table(TranscendenceAuthorityTableLayout());  // the accessory table's schema
    table.Add().Set("UseItem", 0x2C0001).Set("MaterialItem", 0x2D0001).Set("MakeItem", 0x2C0002);
    table.Add().Set("UseItem", 0x2C0001).Set("MaterialItem", 0x2D0001).Set("MakeItem", 0x2C0003);  // the first wins
    table.WriteTo(root, "data/ChangeAccessory.bin");
    ASSERT_TRUE(ChangeAccessoryTable::Instance().Load(root.Path() + "\\data"));
    EXPECT_EQ(ChangeAccessoryTable::Instance().GetMakeItem(0x2C0001, 0x2D0001), 0x2C0002);

    auto* change = Add(new CUIChangeAccessory(&ui));
    NuvorItem* exchange = Give(ticketScript, 0x2D0001, 0xA01, 0);
    NuvorItem* ring = Give(weaponScript, 0x2C0001, 0xA02, 1);
    ui.OpenWindow(CUIChangeAccessory::kWindowId, 0);
    EXPECT_EQ(change->CheckItem(1, ring), CUIChangeAccessory::kTextRefused);  // no exchange item yet
    change->SetSlotItem(0, exchange);
    EXPECT_EQ(change->CheckItem(1, ring), 0);
    ring->inven = 0;  // worn
    EXPECT_EQ(change->CheckItem(1, ring), CUIStandardWindowBase::kTextEquipped);
    ring->inven = 1;
    change->SetSlotItem(1, ring);
    change->PressExchange();  // no preview: refused
    EXPECT_EQ(Lines(), std::vector<std::string>{"T800202"});
    EXPECT_TRUE(Sent(0).empty());
    // A refused answer prints 800204 and closes.
    change->SetApplyState(CUIStandardWindowBase::kRequested);
    kit::LeBytes refused;
    refused.U8(2).U32(0).Zeros(20).Zeros(61);
    ASSERT_EQ(refused.Str().size(), 86u);
    EXPECT_EQ(Dispatch(0x2324, NV(refused)), 0);
    EXPECT_EQ(Lines().back(), "T800204");
    EXPECT_FALSE(ui.IsWindowOpen(CUIChangeAccessory::kWindowId));
}

// ---------------------------------------------------------------- names over heads

TEST_F(NoticeWindows, BubblesOf1024BytesAreReportedAndALaterLineKeepsTheBubble) {
    kit::EngineReportRecorder engineReports;
    kit::FixedFontFactory::Reset();
    FontClass fonts(0, &kit::FixedFontFactory::Make);
    auto* labels = Add(new CEntityInfoSpriteInWorldMgr(&ui));
    ASSERT_TRUE(labels->IsLayoutValid());
    kit::EntityBuilder(3, 0x100, 300).Insert(world.Scene());
    labels->AddChatBubble(0, 300, std::string(1023, 'a').c_str(), false);
    ASSERT_EQ(labels->Bubbles().size(), 1u);
    labels->AddChatBubble(0, 300, std::string(1024, 'b').c_str(), false);
    EXPECT_EQ(labels->Bubbles()[0].GetText()[0], 'a');
    EXPECT_TRUE(engineReports.Any("it's too long char"));
    labels->AddChatBubble(0, 301, "nobody", false);  // not in the scene
    EXPECT_EQ(labels->Bubbles().size(), 1u);
    labels->Update(7.0f);
    labels->AddChatBubble(0, 300, "again", false);
    labels->Update(7.5f);
    ASSERT_EQ(labels->Bubbles().size(), 1u);  // 14.5 s after the first line, 7.5 s after the second
    labels->Update(0.6f);
    EXPECT_TRUE(labels->Bubbles().empty());
    // The size classes follow the widths of controls 0-5.
    EXPECT_EQ(labels->ChooseBubbleSize(""), 0);
    std::string fitted;
    EXPECT_EQ(CEntityInfoSpriteInWorldMgr::FitTextToWidth(7, 0, "abc", fitted), 0);
    EXPECT_EQ(CEntityInfoSpriteInWorldMgr::FitTextToWidth(7, 100000, "abc", fitted), 3);
    EXPECT_EQ(fitted, "abc");
}

// A bubble's line is drawn whole in its bubble, or cut with dots: never lines or letters past the
// bubble's edges. The fixed font's letters are 6 pixels; the bubbles 48, 96, 144 and 200 wide on one
// line, 200 x 40 on two.
TEST_F(NoticeWindows, ABubbleDrawsItsWholeLineOrEndsTheCutWithDots) {
    ShowNamesOverHeads();
    CPlayer* other = OtherPlayer();
    NuvorTextRender* queue = NuvorTextRender::GetInstance();
    ASSERT_NE(queue, nullptr);
    const std::string words = "hello there all of you ";
    struct Case {
        std::string text;
        bool whole;
    };
    const Case cases[] = {
        {"hi all", true},
        {"hi all!", true},                    // 42 pixels: the narrowest bubble
        {"hi all!!", true},                   // 48: as wide as the narrowest, so the next
        {std::string(33, 'a'), true},         // 198: the widest one-line bubble
        {"a" + words + words, true},          // 282 on two lines
        {words + words + words, false},       // 414: more than two lines hold
        {"aaaa " + std::string(30, 'b') + " " + std::string(30, 'c'), false},  // 396 broken into three lines
        {std::string(40, 'l'), false},        // 240 of one word, which no line breaks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        queue->DiscardWorldTexts();
        labels->AddChatBubble(0, 400, c.text.c_str(), false);
        labels->DrawEntityInfo(other, false);
        const WorldTextRecord* bubble = nullptr;
        for (TextRenderRecord* r : queue->QueuedWorldTexts())
            if (static_cast<WorldTextRecord*>(r)->text != "Other") bubble = static_cast<WorldTextRecord*>(r);
        ASSERT_NE(bubble, nullptr);
        if (c.whole) EXPECT_EQ(bubble->text, c.text);
        else EXPECT_EQ(bubble->text.substr(bubble->text.size() - 2), "..");
        const int width = bubble->rect.right - bubble->rect.left, height = bubble->rect.bottom - bubble->rect.top;
        const gfx::TextSize laid = fonts->MeasureWrapped(bubble->text.c_str(), CEntityInfoSpriteInWorldMgr::kNameFont, width);
        const int lines = height == 24 ? 1 : height == 40 ? 2 : height == 72 ? 4 : 5;
        EXPECT_LE(laid.cx, width);
        EXPECT_LE(laid.cy, lines * fonts->MeasureText("qQ", CEntityInfoSpriteInWorldMgr::kNameFont).cy);
    }
    queue->DiscardWorldTexts();
}

TEST_F(NoticeWindows, AGuildWithoutANameHasNoLineAndNamesFollowTheSwitches) {
    ShowNamesOverHeads();
    CPlayer* other = OtherPlayer();
    other->SetGuildId(55);  // a guild whose name is not known
    NuvorTextRender* queue = NuvorTextRender::GetInstance();
    ASSERT_NE(queue, nullptr);
    auto queued = [&] {
        const size_t n = queue->QueuedWorldTexts().size();
        queue->DiscardWorldTexts();
        return n;
    };
    queued();
    labels->DrawEntityInfo(other, false);
    EXPECT_EQ(queued(), 1u);  // the name alone
    for (bool* s : {&options->showOwnName, &options->showPlayerNames, &options->showPartyNames, &options->showGuildNames})
        *s = false;
    labels->DrawEntityInfo(other, false);
    EXPECT_EQ(queued(), 0u);  // every switch off: nothing
    labels->DrawEntityInfo(other, true);  // the hovered player
    EXPECT_EQ(queued(), 1u);
    other->SetGuildName("Named");
    labels->DrawEntityInfo(other, true);
    EXPECT_EQ(queued(), 2u);  // the guild line and the name
}

// A player's name turns red while its PvP state lasts and magenta while it is engaged; a hostile
// guild's member carries the hostile mark, which goes when the hostility ends.
TEST_F(NoticeWindows, NameColourFollowsThePvPStateAndTheHostileMarkFollowsTheGuild) {
    GuildDataManager guilds;
    ShowNamesOverHeads();
    CPlayer* other = OtherPlayer();
    other->CreatePvPSystem();
    ASSERT_NE(other->GetPvP(), nullptr);
    NuvorTextRender* queue = NuvorTextRender::GetInstance();
    ASSERT_NE(queue, nullptr);
    auto colours = [&] {
        std::vector<uint32_t> out;
        for (const TextRenderRecord* r : queue->QueuedWorldTexts()) out.push_back(r->colour);
        queue->DiscardWorldTexts();
        queue->DiscardWorldSprites();
        return out;
    };
    struct Case {
        uint8_t state;
        uint32_t colour;
    };
    for (const Case c : {Case{PvPStateTimer::kLasting, 0xFFFF0000u}, Case{PvPStateTimer::kEngaged, 0xFFFF00FFu},
                         Case{PvPStateTimer::kNormal, 0xFFFFFFFFu}}) {
        other->GetPvP()->timer.Set(c.state, 100);
        labels->DrawEntityInfo(other, false);
        EXPECT_EQ(colours(), std::vector<uint32_t>{c.colour}) << int(c.state);
    }

    // Guild 70 is hostile to the local player's guild 60: its line is drawn in the hostile colour.
    other->GetPvP()->timer.Set(PvPStateTimer::kNormal, 0);
    local->SetGuildId(60);
    ASSERT_TRUE(guilds.GetOrCreateGuild(60)->AddHostile(70));
    other->SetGuildId(70);
    other->SetGuildName("Rivals");
    labels->DrawEntityInfo(other, false);
    EXPECT_EQ(colours(), (std::vector<uint32_t>{0xFFF8A269u, 0xFFFFFFFFu}));
    EXPECT_TRUE(other->HasHostileGuildEffect());
    other->SetGuildId(71);
    labels->DrawEntityInfo(other, false);
    EXPECT_EQ(colours(), (std::vector<uint32_t>{0xFF00FF00u, 0xFFFFFFFFu}));
    EXPECT_FALSE(other->HasHostileGuildEffect());
}

// A marked assassin's kill grade stands over its head, but not for a local player under restriction.
TEST_F(NoticeWindows, AKillGradeShowsOverAnAssassinUnlessTheLocalPlayerIsRestricted) {
    contents.RegisterContent(198, 1, TAG_1_0_0_0, -1);
    ShowNamesOverHeads();
    auto* kills = Add(new CUIAssassinKillPoint(&ui));
    CPlayer* other = OtherPlayer();
    other->conditionWord |= CPlayer::kAssassinMode;
    const std::string list = kit::LeBytes().U8(2).I32(400).I32(5).I32(6).Str() + std::string(26, '\0');
    kills->SetKillList(reinterpret_cast<const uint8_t*>(list.data()));
    ASSERT_EQ(kills->GetKillGrade(400), 2);
    NuvorTextRender* queue = NuvorTextRender::GetInstance();
    ASSERT_NE(queue, nullptr);
    auto drawn = [&] {
        std::vector<std::pair<std::string, uint32_t>> out;
        labels->DrawEntityInfo(other, false);
        for (const TextRenderRecord* r : queue->QueuedWorldTexts())
            if (auto* text = dynamic_cast<const WorldTextRecord*>(r)) out.emplace_back(text->text, r->colour);
        queue->DiscardWorldTexts();
        queue->DiscardWorldSprites();
        return out;
    };
    const auto shown = drawn();
    ASSERT_EQ(shown.size(), 2u);  // the name, then the grade above it
    EXPECT_EQ(shown[1], (std::pair<std::string, uint32_t>{"T2918", 0xFFFF8000u}));
    local->conditionWord |= CPlayer::kRestrictA;
    EXPECT_EQ(drawn().size(), 1u);
}

// A player waiting for a dungeon shows it over the head; the dots grow every sixth notice drawn.
TEST_F(NoticeWindows, AWaitingPlayerShowsItsDungeonWithDotsThatGrowEverySixthNotice) {
    kit::RecordFileBuilder infoRows(IndunInfoTableLayout());
    infoRows.Add().Set("IndunType", 2).Set("Name", "Cave");
    infoRows.WriteTo(root, "data/induninfo.bin");
    CIndunInfoMgr infos;
    ASSERT_TRUE(infos.Load(root.Path() + "\\data\\induninfo.bin"));
    ShowNamesOverHeads();
    CPlayer* other = OtherPlayer();
    NuvorTextRender* queue = NuvorTextRender::GetInstance();
    ASSERT_NE(queue, nullptr);
    auto notices = [&] {
        std::vector<std::string> out;
        for (const TextRenderRecord* r : queue->QueuedWorldTexts())
            if (auto* text = dynamic_cast<const WorldTextRecord*>(r); text && r->colour == 0xFFFF8000u)
                out.push_back(text->text);
        queue->DiscardWorldTexts();
        queue->DiscardWorldSprites();
        return out;
    };
    labels->DrawEntityInfo(other, false);
    EXPECT_TRUE(notices().empty());  // no dungeon by default
    other->dungeonNoticeType = 4;    // a dungeon without a record
    labels->DrawEntityInfo(other, false);
    EXPECT_TRUE(notices().empty());
    other->dungeonNoticeType = 2;
    std::vector<std::string> shown;
    for (int i = 0; i < 24; ++i) {
        labels->DrawEntityInfo(other, false);
        const auto one = notices();
        ASSERT_EQ(one.size(), 1u) << i;
        shown.push_back(one[0]);
    }
    EXPECT_EQ(shown[0], "T11816");
    EXPECT_EQ(shown[4], "T11816");
    EXPECT_EQ(shown[5], "T11816.");  // the sixth notice
    EXPECT_EQ(shown[11], "T11816..");
    EXPECT_EQ(shown[17], "T11816...");
    EXPECT_EQ(shown[23], "T11816");  // back to none after three
}

// An NPC whose rates changed shows the change with its former rates for six seconds of the frame
// clock, the last draw after the mark is cleared; its own tax line needs the owner guild's name.
TEST_F(NoticeWindows, AnNpcShowsItsTaxChangeForSixSeconds) {
    NuvorSystemClass clock;
    ShowNamesOverHeads();
    contents.RegisterContent(98, 1, TAG_1_0_0_0, -1);
    world.AddTemplate(0x50004);
    auto* npc = dynamic_cast<CNpc*>(kit::EntityBuilder(5, 4, 500).At(0, 0, 0).Insert(world.Scene()));
    ASSERT_NE(npc, nullptr);
    npc->name = "Keeper";
    npc->actor = std::make_unique<kit::LoadedActor>(npc);
    npc->actor->cachedHeadHeight = 150.0f;
    NuvorTextRender* queue = NuvorTextRender::GetInstance();
    ASSERT_NE(queue, nullptr);
    auto texts = [&] {
        std::vector<std::string> out;
        for (const TextRenderRecord* r : queue->QueuedWorldTexts())
            if (auto* text = dynamic_cast<const WorldTextRecord*>(r)) out.push_back(text->text);
        queue->DiscardWorldTexts();
        queue->DiscardWorldSprites();
        return out;
    };
    npc->npcValues[1] = 5;
    npc->npcValues[2] = 6;
    clock.GetElapsedTime();
    npc->SetTaxRates(5, 6, FrameClockNow());  // no change: no notice
    labels->DrawEntityInfo(npc, false);
    EXPECT_EQ(texts(), std::vector<std::string>{"Keeper"});
    npc->SetTaxRates(12, 14, FrameClockNow() + 1.0);
    EXPECT_EQ(npc->TaxRate(), 12);
    const std::vector<std::string> notice{"Keeper", "Keeper (6%)/(5%) (14%)/(12%)"};
    labels->DrawEntityInfo(npc, false);
    EXPECT_EQ(texts(), notice);
    clock.ElapsedMark -= 7.5;  // past the change + 6: drawn this once more
    labels->DrawEntityInfo(npc, false);
    EXPECT_EQ(texts(), notice);
    EXPECT_EQ(npc->taxChangeTime, 0.0);
    labels->DrawEntityInfo(npc, false);
    EXPECT_EQ(texts(), std::vector<std::string>{"Keeper"});
}

// A titled player's mark stands left of his name, on the name's line; the option or a title without
// a mark file shows none.
TEST_F(NoticeWindows, ATitleMarkStandsLeftOfTheNameAndFollowsItsOption) {
    kit::WriteRequiredItemData(root);
    kit::RecordFileBuilder titles(AchieveTableLayout());
    titles.Add().Set("ID", 0x510003).Set("KoreanName", "Hero").Set("IconName", "hero_mark");
    titles.Add().Set("ID", 0x510004).Set("KoreanName", "Nobody").Set("IconName", "no_such_mark");
    titles.WriteTo(root, "data/Achieve.bin");
    root.WriteFile("bitmaps/interface4/killinglist/hero_mark.qtx", kit::TargaQtxFile(kit::TargaDesc{}));
    NuvorItemManager items(root.Path(), 0);
    AchieveSystemManager achieve(root.Path());
    achieve.LoadTitleMarks();

    ShowNamesOverHeads();
    CPlayer* other = OtherPlayer();
    NuvorTextRender* queue = NuvorTextRender::GetInstance();
    ASSERT_NE(queue, nullptr);
    auto marks = [&] {
        std::vector<int> xs;
        for (const TextRenderRecord* r : queue->QueuedWorldSprites())
            if (auto* sprite = dynamic_cast<const WorldSpriteRecord*>(r)) xs.push_back(sprite->x);
        queue->DiscardWorldSprites();
        queue->DiscardWorldTexts();
        return xs;
    };
    marks();
    other->titleId = 3;
    labels->DrawEntityInfo(other, false);
    ASSERT_EQ(queue->QueuedWorldTexts().size(), 1u);
    const auto* name = dynamic_cast<const WorldTextRecord*>(queue->QueuedWorldTexts()[0]);
    ASSERT_NE(name, nullptr);
    const int nameLeft = name->rect.left;
    const auto shown = marks();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_LT(shown[0] + 16, nameLeft);  // wholly left of the name
    EXPECT_GT(shown[0] + 16 + 8, nameLeft);

    options->showTitleIcons = false;
    labels->DrawEntityInfo(other, false);
    EXPECT_TRUE(marks().empty());
    options->showTitleIcons = true;
    other->titleId = 4;  // its mark file is missing
    labels->DrawEntityInfo(other, false);
    EXPECT_TRUE(marks().empty());
    other->titleId = 0;
    labels->DrawEntityInfo(other, false);
    EXPECT_TRUE(marks().empty());
}

}  // namespace
