#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "Frame/DocFrameManager.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface3/MainInterface/BeginAdviser.h"
#include "Interface3/MainInterface/PlayerDisplay.h"
#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "Network/ProtocolData.h"
#include "Network/login_func.h"
#include "Sheet3/SelectPlayerSheetClass3.h"
#include "Actor/SceneGraph.h"
#include "EntityObject/EntityObject.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/ContentsManager.h"
#include "app/state/ServerTime.h"
#include "platform/Random.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface/UIControlTextBox.h"
#include "app/base/ConsoleVariables.h"
#include "support/BugReportRecorder.h"
#include "support/ClientProcess.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/TableSchemas.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace {

TEST(BeginAdviser, ListsTheNonEmptyHelpTextsOfBothRangesInItsTwoListBoxes) {
    kit::TempDataRoot root;
    kit::RecordFileBuilder text(TextTableLayout());
    for (int id : {6100000, 6100001, 6100150, 6100199, 6100200, 6100201, 6100399, 6100400})
        text.Add().Set("ID", id).Set("Text", "t" + std::to_string(id));
    text.Add().Set("ID", 6100002).Set("Text", "");
    text.WriteTo(root, "data/Text.bin");
    kit::RecordFileBuilder ui(UITextTableLayout());
    ui.Add().Set("ID", 1).Set("Text", "OK");
    ui.WriteTo(root, "data/UIText.bin");
    kit::UiLayoutFile layout;
    layout.width = 540, layout.height = 320;
    for (int type : {0, 0, 3, 3}) layout.controls.push_back(kit::LayoutControl(type, 10, 30, 200, 200));
    root.WriteFile("bitmaps/interface4/ui/start_help.ui", layout.Bytes());
    CTextMgr texts((root.Path() + "\\data").c_str());
    CBeginAdviser adviser(nullptr);
    auto rows = [&](int control) {
        std::vector<std::string> out;
        auto* list = dynamic_cast<CUIControlListBox*>(adviser.GetControl(control));
        for (int i = 0; list && i < list->GetCount(); ++i) out.emplace_back(list->GetItemText(i));
        return out;
    };
    EXPECT_EQ(rows(CBeginAdviser::kFirstSteps), (std::vector<std::string>{"t6100001", "t6100150", "t6100199"}));
    EXPECT_EQ(rows(CBeginAdviser::kKeys), (std::vector<std::string>{"t6100201", "t6100399"}));
}

TEST(CharacterChoice, LevelTexts) {
    EXPECT_EQ(SelectPlayerSheetClass3::LevelText(1), "1");
    EXPECT_EQ(SelectPlayerSheetClass3::LevelText(115), "115");
    EXPECT_EQ(SelectPlayerSheetClass3::LevelText(116), "115 (+1)");
    EXPECT_EQ(SelectPlayerSheetClass3::LevelText(130), "115 (+15)");
}

TEST(CharacterChoice, NewNamesAreTestedLocally) {
    struct Case {
        const char* name;
        int code;
    };
    for (Case c : {Case{"Wanderer", 0}, Case{"xGMx", 3}, Case{"gmaster", 3}, Case{"Gm", 3}, Case{"", 5},
                   Case{"has space", 5}, Case{"abcdefghijklmnopqrstu", 2}})
        EXPECT_EQ(SelectPlayerSheetClass3::TestNewName(c.name), c.code) << c.name;
}

// A sheet on the network core connected to the gate double: what it sends arrives there.
class ChoiceRequests : public ::testing::Test {
protected:
    void SetUp() override {
        kit::RecordFileBuilder text(TextTableLayout());
        text.Add().Set("ID", 517).Set("Text", "days");
        text.Add().Set("ID", 2042).Set("Text", " (sealed)");
        text.Add().Set("ID", 70511).Set("Text", " (locked)");
        text.Add().Set("ID", 2058).Set("Text", " (leaving)");
        text.WriteTo(root, "data/Text.bin");
        kit::RecordFileBuilder ui(UITextTableLayout());
        ui.Add().Set("ID", 1).Set("Text", "OK");
        ui.WriteTo(root, "data/UIText.bin");
        texts = std::make_unique<CTextMgr>((root.Path() + "\\data").c_str());
        RegisterLoginProtocols(*core);
        ASSERT_TRUE(core->ConnectServer(("127.0.0.1:" + std::to_string(gate.Port())).c_str(), 1, gate.Port()));
        ASSERT_TRUE(gate.WaitForClient());
        CharacterSlot& slot = sheet.slots[1];
        slot.inUse = true;
        slot.id = 0x01020304;
        slot.name = "Aria";
        sheet.selected = 1;
    }
    void TearDown() override { ClientLoginInfo = CClientLoginInfo{}; }
    std::vector<kit::GameServerDouble::Frame> Flush(size_t n) {
        core->FlushSend();
        EXPECT_TRUE(gate.WaitForFrames(n));
        return gate.Received();
    }

    kit::TempDataRoot root;
    std::unique_ptr<CTextMgr> texts;
    kit::GameServerDouble gate;
    CProtocolDataPool pool{300, 50};
    std::unique_ptr<CDisposer> core = std::make_unique<CDisposer>(0, 20000);
    DocFrameManagerClass2 frames;
    SelectPlayerSheetClass3 sheet;
};

TEST_F(ChoiceRequests, DeleteNeedsTheExactNameAndSendsTheCharacterId) {
    EXPECT_FALSE(sheet.ConfirmDelete("aria"));  // another case: error 11, nothing sent
    EXPECT_FALSE(sheet.waiting);
    ASSERT_TRUE(sheet.ConfirmDelete("Aria"));
    const auto frames = Flush(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0xA002);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01}));
}

TEST_F(ChoiceRequests, SealAndRenameBodies) {
    ASSERT_TRUE(sheet.SendSetState(1));
    EXPECT_FALSE(sheet.TryRename("Other"));  // one request at a time
    sheet.waiting = false;
    EXPECT_FALSE(sheet.TryRename("theGMname"));  // never sent
    EXPECT_EQ(sheet.lastNameError, 3);
    ASSERT_TRUE(sheet.TryRename("Bel"));
    const auto frames = Flush(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].opcode, 0xA003);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(frames[1].opcode, 0xE007);
    std::vector<uint8_t> rename = {0x04, 0x03, 0x02, 0x01, 'B', 'e', 'l'};
    rename.resize(25, 0);
    EXPECT_EQ(frames[1].body, rename);
}

TEST_F(ChoiceRequests, StartGameChoosesTheCharacterAndAsksForTheConnectSheet) {
    sheet.slots[1].state = 1;
    EXPECT_FALSE(sheet.StartGame());  // a sealed character does not start
    sheet.slots[1].state = 0;
    ASSERT_TRUE(sheet.StartGame());
    EXPECT_EQ(ChosenCharacterId, 0x01020304);
    EXPECT_EQ(sheet.GetStartedLoginStep(), 0xD110u);
    EXPECT_EQ(frames.GetRequestedSheet(), SHEET_CONNECT_GAME);
    sheet.selected = -1;
    EXPECT_FALSE(sheet.StartGame());
}

// The window of the character screen, from the project's own "SelectPlayer_1.ui".
class ChoiceWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        SceneRequest.Reset();
        sheet = std::make_unique<SelectPlayerSheetClass3>();
        CharacterSlot& slot = sheet->slots[0];
        slot.inUse = true;
        slot.id = 41;
        slot.name = "Brann";
        slot.level = 116;
        window = sheet->GetWindow();
        ASSERT_TRUE(window);
    }
    void TearDown() override {
        variables.SetVariable("CharacterIndex", "0");
        ChosenCharacterId = 0;
    }
    bool Click(int control) {
        const CUIControlBase* c = window->GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        // The gate frame clears the taken-click mark before each mouse event.
        CMouseHandler* mouse = CMouseHandler::GetInstance();
        if (mouse) mouse->interfaceTookClick = 0;
        sheet->OnLButtonDown();
        if (mouse) mouse->interfaceTookClick = 0;
        return sheet->OnLButtonUp();
    }
    std::string Box(int control) const {
        auto* box = dynamic_cast<CUIControlTextBox*>(window->GetControl(control));
        return box ? box->GetText() : "?";
    }

    kit::TempDataRoot root;
    kit::CursorState cursor;
    // The dialogs' entries are text inputs of the main window.
    kit::TextInputRig rig;
    CVariableManagerClass variables;
    DocFrameManagerClass2 frames;
    std::unique_ptr<SelectPlayerSheetClass3> sheet;
    CUISelectCharacter* window = nullptr;
};

TEST_F(ChoiceWindow, StartNeedsASelectionThenStartsTheGame) {
    ASSERT_TRUE(window->IsEnabled());
    ASSERT_EQ(window->GetControlCount(), CUISelectCharacter::kControlCount);
    sheet->Enter();
    EXPECT_FALSE(window->GetControl(CUISelectCharacter::kStart)->IsEnabled());
    EXPECT_FALSE(window->GetControl(CUISelectCharacter::kDelete)->IsEnabled());
    EXPECT_TRUE(window->GetControl(CUISelectCharacter::kCreate)->IsEnabled());
    // The wait box holds the window until the list is in.
    ASSERT_TRUE(sheet->SelectSlot(0, 2));
    EXPECT_FALSE(Click(CUISelectCharacter::kStart));
    sheet->PlaceCharacters();
    sheet->selected = -1;
    sheet->Enter();
    Click(CUISelectCharacter::kStart);
    EXPECT_EQ(frames.GetRequestedSheet(), 0);

    ASSERT_TRUE(sheet->SelectSlot(0, 2));
    EXPECT_TRUE(window->GetControl(CUISelectCharacter::kStart)->IsEnabled());
    window->Show();
    EXPECT_EQ(Box(CUISelectCharacter::kName), "Brann");
    EXPECT_EQ(Box(CUISelectCharacter::kLevel), "115 (+1)");
    EXPECT_TRUE(Click(CUISelectCharacter::kStart));
    EXPECT_EQ(ChosenCharacterId, 41);
    EXPECT_EQ(sheet->GetStartedLoginStep(), 0xD110u);
    EXPECT_EQ(frames.GetRequestedSheet(), SHEET_CONNECT_GAME);
}

// The first entry waits in a real box for the list; the list closes it.
TEST_F(ChoiceWindow, TheWaitBoxHoldsTheSheetUntilTheListIsIn) {
    CUIMsgBoxMgr boxes;
    sheet->Enter();
    ASSERT_NE(sheet->GetWaitBox(), nullptr);
    EXPECT_EQ(sheet->GetWaitBox()->GetKind(), 9);
    EXPECT_FALSE(sheet->GetWaitBox()->IsOkShown());
    EXPECT_FALSE(sheet->OnLButtonDown());
    sheet->PlaceCharacters();
    EXPECT_EQ(sheet->GetWaitBox(), nullptr);
    EXPECT_TRUE(boxes.GetBoxes().empty());
    sheet->Enter();  // later entries do not wait
    EXPECT_EQ(sheet->GetWaitBox(), nullptr);
}

// Delete asks for the name: another spelling keeps the dialog with an empty entry, the exact name
// closes it; the seal dialog closes on either answer.
TEST_F(ChoiceWindow, TheDeleteAndSealDialogsTakeTheirAnswers) {
    sheet->PlaceCharacters();
    sheet->Enter();
    ASSERT_TRUE(sheet->SelectSlot(0, 2));
    EXPECT_TRUE(Click(CUISelectCharacter::kDelete));
    CUIChildDlg* dialog = window->GetDeleteDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->hasEdit);
    EXPECT_EQ(dialog->maxLength, 20);
    for (char c : std::string("brann")) sheet->OnChar(uintptr_t(c), 0);
    EXPECT_EQ(dialog->GetEditText(), "brann");
    dialog->result = 1;
    window->Update(0.0f);
    ASSERT_EQ(window->GetDeleteDialog(), dialog);
    EXPECT_EQ(dialog->GetEditText(), "");
    dialog->SetEditText("Brann");
    dialog->result = 1;
    window->Update(0.0f);
    EXPECT_EQ(window->GetDeleteDialog(), nullptr);
    EXPECT_TRUE(window->GetControl(CUISelectCharacter::kDelete)->IsEnabled());

    variables.SetVariable("KAVELSEAL_MODE", "1");
    sheet->Enter();
    ASSERT_TRUE(sheet->SelectSlot(0, 2));
    EXPECT_TRUE(Click(CUISelectCharacter::kSeal));
    ASSERT_NE(window->GetSealDialog(), nullptr);
    window->GetSealDialog()->result = 2;
    window->Update(0.0f);
    EXPECT_EQ(window->GetSealDialog(), nullptr);
    variables.SetVariable("KAVELSEAL_MODE", "0");
}

// Over the limit Create shows the notice instead of the creation screen.
TEST_F(ChoiceWindow, TheCreationLimitNoticeTakesTheCreateButton) {
    sheet->PlaceCharacters();
    sheet->ShowWaitCount(9);
    ASSERT_NE(sheet->GetLimitNotice(), nullptr);
    sheet->GetLimitNotice()->result = 1;
    sheet->Update();
    EXPECT_EQ(sheet->GetLimitNotice(), nullptr);
    sheet->Enter();
    Click(CUISelectCharacter::kCreate);
    EXPECT_EQ(frames.GetRequestedSheet(), 0);
    EXPECT_NE(sheet->GetLimitNotice(), nullptr);
}

// Each platform has a button over its character: a click there selects it; a slot that cannot be
// chosen takes the click and changes nothing.
TEST_F(ChoiceWindow, AClickOnAPlatformSelectsItsCharacter) {
    Nuvor3D engine;
    g_pNuvor3D = &engine;
    engine.CreateCamera(0.785f, 800, 600, 1.0f, 10000.0f);
    // Platform 0 (at the origin) appears right of the centred window.
    engine.GetCamera()->SetLookAt(-450, 100, -1000, -450, 100, 0);
    sheet->PlaceCharacters();
    sheet->Enter();
    CUIControlButton* button = sheet->GetSlotButton(0);
    ASSERT_NE(button, nullptr);
    EXPECT_GT(button->GetWidth(), 0);
    EXPECT_GT(button->GetHeight(), 0);
    const int x = button->GetX() + button->GetWidth() / 2, y = button->GetY() + button->GetHeight() / 2;
    ASSERT_FALSE(window->IsPointInside(x, y));
    auto click = [&] {
        cursor.MoveTo(x, y);
        sheet->OnLButtonDown();
        return sheet->OnLButtonUp();
    };
    sheet->slots[0].state = 1;
    EXPECT_TRUE(click());
    EXPECT_EQ(sheet->selected, -1);
    sheet->slots[0].state = 0;
    EXPECT_TRUE(click());
    EXPECT_EQ(sheet->selected, 0);
    EXPECT_TRUE(window->GetControl(CUISelectCharacter::kStart)->IsEnabled());
    g_pNuvor3D = nullptr;
}

TEST_F(ChoiceWindow, FourCharactersLeaveNoCreation) {
    for (int i = 1; i < 4; ++i) sheet->slots[size_t(i)].inUse = true;
    sheet->Enter();
    EXPECT_FALSE(window->GetControl(CUISelectCharacter::kCreate)->IsEnabled());
}

// "CharacterIndex" waits for the character list, then starts that character.
TEST_F(ChoiceWindow, ChosenIndexStartsOnceTheListIsIn) {
    variables.SetVariable("CharacterIndex", "1");
    sheet->Enter();
    sheet->Update();
    EXPECT_EQ(ChosenCharacterId, 0);
    EXPECT_EQ(GetCVarValue("CharacterIndex"), 1.0);
    sheet->PlaceCharacters();
    sheet->Update();
    EXPECT_EQ(ChosenCharacterId, 41);
    EXPECT_EQ(GetCVarValue("CharacterIndex"), 0.0);
}

TEST(ChoiceWindowLayout, WithoutItsNineControlsTheWindowIsInert) {
    kit::TempDataRoot root;  // no layouts at all
    SelectPlayerSheetClass3 sheet;
    ASSERT_TRUE(sheet.GetWindow());
    EXPECT_FALSE(sheet.GetWindow()->IsEnabled());
    EXPECT_FALSE(sheet.OnLButtonUp());
}

// ---- the displayed characters ----

TEST_F(ChoiceRequests, CountdownTexts) {
    EXPECT_EQ(PlayerDisplayClass::CountdownText(3725), "[1 : 2 : 5]");
    EXPECT_EQ(PlayerDisplayClass::CountdownText(86400), "[24 : 0 : 0]");
    EXPECT_EQ(PlayerDisplayClass::CountdownText(86401), "1 days");
    EXPECT_EQ(PlayerDisplayClass::CountdownText(90061), "1 days");
}

TEST_F(ChoiceRequests, NameTagsCarryTheStateThatRefusesSelection) {
    CharacterSlot slot;
    slot.name = "Aria";
    for (auto [state, text] : {std::pair<int, const char*>{0, "Aria"}, {1, "Aria (sealed)"}, {2, "Aria (locked)"},
                               {101, "Aria (leaving)"}, {7, "Aria"}}) {
        slot.state = uint8_t(state);
        EXPECT_EQ(SelectPlayerSheetClass3::NameTagText(slot), text) << state;
    }
}

// The name tag sits over the head: the countdown 44..22 above the projected point, the name right
// under it, both 155 wide.
TEST(PlayerDisplay, NameTagRectangles) {
    const gfx::Rect countdown = PlayerDisplayClass::CountdownRect(400, 300);
    const gfx::Rect name = PlayerDisplayClass::NameRect(400, 300);
    EXPECT_EQ(countdown.left, 322);
    EXPECT_EQ(countdown.right, 477);
    EXPECT_EQ(countdown.top, 256);
    EXPECT_EQ(countdown.bottom, 278);
    EXPECT_EQ(name.top, 278);
    EXPECT_EQ(name.bottom, 300);
}

// The character list forgets the last world's clock: a request pending there or its sync would
// otherwise hold back or skew the next world's first time request.
TEST(CharacterChoice, TheListForgetsTheLastWorldsClock) {
    g_ServerTime.Sync(ServerTimeRecord{0, 30, 12, 14, 11, 126, 0, 0, 0}, 0);
    g_ServerTime.RequestPending = 1;
    ASSERT_EQ(g_ServerTime.Synced, 1);
    SelectPlayerSheetClass3 sheet;
    EXPECT_EQ(g_ServerTime.Synced, 0);
    EXPECT_EQ(g_ServerTime.RequestPending, 0);
    EXPECT_EQ(g_ServerTime.Now(), 0);
}

// Each used slot gets a model of its own: a player of the slot's type word and id made by the
// factory, kept out of the scene; worn items go on it and the weapon and shield are kept.
TEST(PlayerDisplay, PlacedCharactersGetTheirOwnModels) {
    kit::BugReportRecorder reports;
    {
        SelectPlayerSheetClass3 sheet;
        sheet.slots[0].inUse = true;
        sheet.slots[1].inUse = true;
        sheet.slots[1].typeWord = 0x30180;
        sheet.PlaceCharacters();
        // A type word of no player's kind makes no model; without the entity services there is
        // nothing to build either.
        EXPECT_EQ(sheet.GetModel(0)->actor, nullptr);
        EXPECT_EQ(sheet.GetModel(1)->actor, nullptr);
    }
    EXPECT_TRUE(reports.Reports().empty());

    kit::EntityWorld world;
    world.AddTemplate(0x30180);
    SelectPlayerSheetClass3 sheet;
    CharacterSlot& slot = sheet.slots[2];
    slot.inUse = true;
    slot.id = 77;
    slot.typeWord = 0x30180;
    const auto started = std::chrono::steady_clock::now();
    sheet.PlaceCharacters();
    // A model that cannot load is not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    PlayerDisplayClass& model = *sheet.GetModel(2);
    ASSERT_NE(model.actor, nullptr);
    EXPECT_EQ(model.actor->key, EntityKey(0x30180, 77));
    EXPECT_EQ(world.Scene().FindEntity(model.actor->key), nullptr);
    EXPECT_EQ(sheet.GetModel(0)->actor, nullptr);
    // Rebuilding replaces the model.
    sheet.PlaceCharacters();
    ASSERT_NE(model.actor, nullptr);
    EXPECT_EQ(model.actor->key, EntityKey(0x30180, 77));
    sheet.Render(0.016);
}

// A seed whose first roll (mod 6) is below 2, or not.
uint32_t SeedRolling(bool low) {
    for (uint32_t seed = 1;; ++seed) {
        plat::SeedRandom(seed);
        if ((plat::Rand() % 6 < 2) == low) return seed;
    }
}

TEST(PlayerDisplay, IdleForAMinuteMayPlayTheIdleAnimation) {
    PlayerDisplayClass model(0, 0, 0, nullptr);
    model.SetAnimState(0);
    EXPECT_EQ(model.animId, 131);
    plat::SeedRandom(SeedRolling(true));
    model.UpdateState(59.9);
    EXPECT_EQ(model.animState, 0);
    model.UpdateState(0.2);  // past 60 s: the timer restarts and the roll succeeds
    EXPECT_EQ(model.animState, 4);
    EXPECT_EQ(model.animId, 132);
    EXPECT_FLOAT_EQ(model.idleTime, 0.0f);
    // The idle animation ends at 95.5 %: back to facing the camera.
    model.animationProgress = 0.95f;
    model.UpdateState(0.01);
    EXPECT_EQ(model.animState, 4);
    model.animationProgress = 0.956f;
    model.UpdateState(0.01);
    EXPECT_EQ(model.animState, 0);

    PlayerDisplayClass other(0, 0, 0, nullptr);
    other.SetAnimState(1);
    plat::SeedRandom(SeedRolling(false));
    other.UpdateState(60.1);
    EXPECT_EQ(other.animState, 1);  // the roll failed: the timer only restarts
    EXPECT_FLOAT_EQ(other.idleTime, 0.0f);
}

TEST(PlayerDisplay, AnOvershootingWalkEndsOnTheSpot) {
    PlayerDisplayClass model(100.0f, 0.0f, 0.0f, nullptr);  // no frame: the spot is its home
    model.shownPos = gfx::Vector3(0.0f, 0.0f, 0.0f);
    model.SetAnimState(2);
    EXPECT_EQ(model.animId, 133);
    model.UpdateState(0.1);  // 40 units
    EXPECT_EQ(model.animState, 2);
    EXPECT_FLOAT_EQ(model.shownPos.x, 40.0f);
    model.UpdateState(0.5);  // 200 more would pass the spot
    EXPECT_EQ(model.animState, 6);
    EXPECT_EQ(model.animId, 694);
    EXPECT_FLOAT_EQ(model.shownPos.x, 100.0f);
    model.animationProgress = 1.0f;
    model.UpdateState(0.01);
    EXPECT_EQ(model.animState, 7);
    EXPECT_EQ(model.animId, 698);
}

TEST(PlayerDisplay, FacingYaw) {
    const float pi = 3.14159265f;
    EXPECT_NEAR(PlayerDisplayClass::FacingYaw(gfx::Vector3(0, 0, 1)), 0.0f, 1e-5f);
    EXPECT_NEAR(PlayerDisplayClass::FacingYaw(gfx::Vector3(1, 0, 0)), -pi / 2, 1e-5f);
    EXPECT_NEAR(PlayerDisplayClass::FacingYaw(gfx::Vector3(-1, 0, 0)), -pi / 2, 1e-5f);
    EXPECT_NEAR(PlayerDisplayClass::FacingYaw(gfx::Vector3(-1, 5, 1)), -pi / 4, 1e-5f);
    EXPECT_NEAR(PlayerDisplayClass::FacingYaw(gfx::Vector3(1, 0, -1)), 3 * pi / 4, 1e-5f);
    EXPECT_NEAR(PlayerDisplayClass::FacingYaw(gfx::Vector3(-1, 0, -1)), -3 * pi / 4, 1e-5f);
}

}  // namespace
