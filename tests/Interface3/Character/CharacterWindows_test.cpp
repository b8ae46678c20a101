// The character window (339) on the project's own layouts against the server double: the status
// page's raise and its answer, the stat-point box, the title request, the pages' drops and
// double-clicks, the costume switches; the preview camera; the style shops' index, texts and
// request bodies (written here from the message tables), and the pet window's turn.
#include "Actor/SceneGraph.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Character/CharacterWindowManager.h"
#include "Interface3/Character/UISetValueBox.h"
#include "Interface3/Character/UIStyleShop.h"
#include "Interface3/Character/UIStyleShopPet.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Quest/UIAchieveTitleDlg.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "Network/StatusHudProtocols.h"
#include "app/state/ContentsManager.h"
#include "app/base/ConsoleVariables.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "tables/ReservedDef.h"
#include "tables/StyleShopMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Gives a written body the vector type that received frames are compared with and DispatchBody
// takes.
std::vector<uint8_t> CharBytes(const kit::LeBytes& b) { return kit::ToVector(b.Str()); }

// One 220-byte style row: Disable u8 @0, ID i32 @4, Name char[50] @8, KorName char[50] @58,
// ItemType i32 @108, Price i32 @112, 26 value columns i32 @116 (17 race-and-sex, then 9 pet).
std::string StyleRow(int32_t id, const std::string& name, int32_t type, int32_t price, int32_t humanMan, int32_t petCritical) {
    // Fills only the columns the tests use; the name goes to KorName at 58, where more than 50
    // bytes would run into ItemType at 108. Value column 21 lies at 116 + 84 = 200 and is the
    // fifth of the nine pet columns, which start at column 17. The 26 columns end at 116 + 104 =
    // 220, the row's length.
    kit::LeBytes row(220);
    row.At(4).I32(id);
    row.At(58).Bytes(name);
    row.At(108).I32(type).I32(price);
    row.At(116).I32(humanMan);
    row.At(116 + 4 * 21).I32(petCritical);
    return row.Str();
}

// Fixture with the character window and the stat-point box on a UI manager, a human player with
// item slots, and a connection to the server double. Tests click a window's handlers directly,
// read requests with Sent and chat lines with LastLine, and feed server answers in through the
// disposer. The windows are raw pointers handed to the manager.
class CharacterWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // Written before any window is built, as each takes its layout from these files.
        ASSERT_TRUE(kit::WriteWindowLayouts(images.root));
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        // The sample human male: race-and-sex code KM, the style table's first value column.
        auto human = std::make_unique<CPlayerScript>();
        // The type word is the builder's 3 and 0x180 put together: 3 << 16 | 0x180 = 0x30180. The
        // template is inserted before the player who refers to it.
        human->TypeWord = 0x30180;
        human->Race = 0x170180;
        human->Radius = 50.0f;
        world.Templates().Insert(std::move(human));
        self = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x180, 500).At(0, 0, 0).Insert(world.Scene()));
        g_pPlayerEntity = self;
        g_pSceneGraph = &world.Scene();
        characters = new CCharacterWindowManager(&ui);
        box = new CUISetValueBox(&ui);
        ui.AddWindow(characters);
        ui.AddWindow(box);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        RegisterAllProtocols(core);
    }
    // Runs while the world still exists, so the global is cleared before its player is destroyed.
    void TearDown() override { g_pPlayerEntity = nullptr; }

    // A count of 0 is used where no request may have gone out.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) { return kit::TakeSentFrames(core, server, count); }
    std::string LastLine() const { return chat.History().empty() ? "" : chat.History().back().text; }
    // Calls the window's own handlers instead of going through the UI manager, so a page or box
    // can be clicked without being open. The pointer stands 2 px inside the control's top left
    // corner. A null control ends only this helper, not the test.
    void Click(CUIBase& window, CUIControlBase* control) {
        ASSERT_NE(control, nullptr);
        cursor.MoveTo(control->GetX() + 2, control->GetY() + 2);
        window.OnLButtonDown();
        window.OnLButtonUp();
    }
    // An item of that kind in (inven, slot) of the player's slots.
    NuvorItem* Give(int kind, uint32_t id, int inven, int slot, const char* name = "Item") {
        // The item's type is 0x10000 + id, so id 40 has type 0x10028, which the coupon request
        // later carries. Inventory 0 holds the equipped items, 1 to 5 the bags. The returned
        // pointer is for looking at the item; it stays in its slot.
        CItemScript& script = scripts.emplace_back();
        script.type = int(0x10000 + id);
        script.attributes.Set(0, kind);
        script.name = script.displayName = name;
        auto* item = new NuvorItem(NuvorID2(0x10000 + id, id), &script);
        EXPECT_TRUE(self->GetItemSlotManager()->SetItem(inven, slot, item, nullptr));
        return item;
    }

    kit::UiImages images;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    // Each id reads back as T and its number, so a test can tell which text was posted.
    kit::ChatTexts texts{1102, 2851, 2929, 3102, 3902, 5600, 5601, 5602, 5603, 5604, 6489, 6490, 6491, 6509, 6549};
    CChatWindows chat;
    CContentsManager contents;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    CUIMsgBoxMgr boxes;
    kit::EntityWorld world;
    // Items keep a pointer to their script, so the container must not move its elements when it
    // grows; a deque leaves them in place on emplace_back, a vector would not.
    std::deque<CItemScript> scripts;
    CPlayer* self = nullptr;
    CCharacterWindowManager* characters = nullptr;
    CUISetValueBox* box = nullptr;
    kit::GameServerDouble server;
};

TEST_F(CharacterWindows, LayoutsGiveEveryPageItsControls) {
    EXPECT_TRUE(characters->GetStatusPage().IsOpenable());
    EXPECT_TRUE(characters->GetEquipmentPage().IsOpenable());
    EXPECT_TRUE(characters->GetCostumePage().IsOpenable());
    EXPECT_TRUE(characters->GetCraftPage().IsOpenable());
    EXPECT_TRUE(characters->GetCollectPage().IsOpenable());
    EXPECT_TRUE(box->IsOpenable());
    // The pages stand at the status page's frame origin (control 51), right of it.
    int x = 0, y = 0;
    ASSERT_TRUE(characters->GetStatusPage().GetFrameOrigin(x, y));
    EXPECT_EQ(characters->GetEquipmentPage().GetX(), x);
    // The status page is 300 wide, so its frame origin is where the next page begins.
    EXPECT_EQ(x, characters->GetStatusPage().GetX() + 300);
    // A layout with one control too many leaves the page unopenable.
    images.root.WriteFile("bitmaps/interface4/ui/stat_point_input.ui", "");
    // Built after the file was replaced by an empty one; the fixture's box had its layout before
    // that and was openable above.
    CUISetValueBox broken(&ui);
    EXPECT_FALSE(broken.IsOpenable());
}

TEST_F(CharacterWindows, LevelBonusesAndTheForwardSpeedOfTheHalfElf) {
    // The bonus grows with each full five levels, by 10 life and 5 mana: level 134 has 26 of them,
    // giving 260 and 130. Level 4 has none yet, and level 135 and negative levels give nothing.
    const struct {
        int level, life, mana;
    } cases[] = {{134, 260, 130}, {135, 0, 0}, {4, 0, 0}, {5, 10, 5}, {-5, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(CCharacterStatusWindow::GetLifeBonusAtLevel(c.level), c.life) << c.level;
        EXPECT_EQ(CCharacterStatusWindow::GetManaBonusAtLevel(c.level), c.mana) << c.level;
    }
    contents.RegisterContent(76, 1, TAG_1_0_0_0, -1);
    contents.RegisterContent(146, 0, TAG_1_0_0_0, -1);
    // GetMoveSpeed writes into the variable the global points at, so a local one stands in for it
    // and its value can be read back.
    CVariable forward("cl_forwardspeed", "600");
    CVariable* saved = g_cvForwardSpeed;
    g_cvForwardSpeed = &forward;
    self->key.type = 0x30400;
    CCharacterStatusWindow::GetMoveSpeed();
    // The half-elf runs a tenth faster: 600 * 1.1 = 660.
    EXPECT_FLOAT_EQ(forward.m_value, 660.0f);
    self->key.type = 0x30180;
    // The second call must bring the variable back to 600; a factor applied to the last result
    // would leave 660 here.
    CCharacterStatusWindow::GetMoveSpeed();
    EXPECT_FLOAT_EQ(forward.m_value, 600.0f);
    // Must run before the local variable goes out of scope, or the global would be left pointing
    // at it. The checks above are EXPECTs, so a failure does not skip this line.
    g_cvForwardSpeed = saved;
}

TEST_F(CharacterWindows, RaiseSendsOnceUntilItsAnswerAndTheBoxChecksThePoints) {
    ui.OpenWindow(CCharacterWindowManager::kWindowId, 0);
    CCharacterStatusWindow& status = characters->GetStatusPage();
    // Control 3 raises stat 1, as the request body below shows.
    CUIControlBase* raise = status.GetControl(3);
    // No points: nothing.
    self->GetStatus()->statPoints = 0;
    Click(*characters, raise);
    EXPECT_FALSE(status.IsPending());
    // Two quick clicks: one request, the second swallowed.
    self->GetStatus()->statPoints = 5;
    Click(*characters, raise);
    // The first click set the pending flag, and while it is set a click sends nothing, so only one
    // frame arrives although five points are there.
    Click(*characters, raise);
    EXPECT_TRUE(status.IsPending());
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1807);
    EXPECT_EQ(f[0].body, (std::vector<uint8_t>{1, 0, 0, 0}));
    // The answer (type word, id, the 192-byte record with strength 42 and 4 points) frees it and
    // reaches the value text.
    kit::LeBytes answer(200);
    // The key takes the first 8 bytes, so offsets in the record are counted from 8, and 8 + 192
    // gives the 200 of the body. The key is the player's own, which makes this the answer to his
    // request.
    answer.At(0).U32(self->key.type).U32(self->key.id).I32(42);
    answer.At(8 + 52).I32(500);
    answer.At(8 + 176).I16(4);
    EXPECT_EQ(kit::DispatchBody(core, kCharStatusUpdateOpcode, CharBytes(answer)), 0);
    EXPECT_FALSE(status.IsPending());
    EXPECT_EQ(self->GetStatus()->statPoints, 4);
    // The new strength is looked for in the text box only after Show, the call that the shop test
    // also makes before it reads a text.
    status.Show();
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(status.GetControl(14))->GetText(), "42");
    // Closing the window ends a request left pending.
    Click(*characters, raise);
    EXPECT_TRUE(status.IsPending());
    // No answer came for this request, so without the reset on closing, the raise buttons would
    // stay dead when the window is next opened.
    ui.CloseWindow(CCharacterWindowManager::kWindowId);
    EXPECT_FALSE(status.IsPending());
    // Takes the frame of the request just abandoned, which would otherwise be counted with the
    // box's.
    Sent(1);

    // The box: 7 of 5 points posts 2929 and sends nothing; 3 sends {u32 stat, u16 3}.
    self->GetStatus()->statPoints = 5;
    // The box is told its stat directly; it is the first value of the request.
    box->statIndex = 2;
    box->Reset();
    dynamic_cast<CUIControlEditBox*>(box->GetControl(CUISetValueBox::kEdit))->SetText("7");
    // Update follows each change of the text in this test and comes before OK is clicked.
    box->Update(0.0f);
    ui.OpenWindow(CUISetValueBox::kWindowId, 0);
    Click(*box, box->GetControl(CUISetValueBox::kOk));
    EXPECT_EQ(LastLine(), "T2929");
    // An amount above the points closes the box, unlike the empty amount at the end of the test.
    EXPECT_FALSE(ui.IsWindowOpen(CUISetValueBox::kWindowId));
    dynamic_cast<CUIControlEditBox*>(box->GetControl(CUISetValueBox::kEdit))->SetText("3");
    box->Update(0.0f);
    // The box is closed by now, but Click calls its handler directly, so OK still works.
    Click(*box, box->GetControl(CUISetValueBox::kOk));
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1844);
    // Six bytes: stat 2 as four and the amount 3 as two.
    EXPECT_EQ(f[0].body, (std::vector<uint8_t>{2, 0, 0, 0, 3, 0}));
    // An empty amount keeps the box open and sends nothing.
    ui.OpenWindow(CUISetValueBox::kWindowId, 0);
    // Removes the 3 left from the request before, which makes the amount empty.
    box->Reset();
    box->Update(0.0f);
    Click(*box, box->GetControl(CUISetValueBox::kOk));
    EXPECT_TRUE(ui.IsWindowOpen(CUISetValueBox::kWindowId));
}

TEST_F(CharacterWindows, TheFirstTitleEntryAsksForNoTitle) {
    CCharacterStatusWindow& status = characters->GetStatusPage();
    EXPECT_FALSE(status.RequestTitle(0));  // no title window: nothing
    ui.AddWindow(new CUIAchieveTitleDlg(&ui));
    EXPECT_TRUE(status.RequestTitle(0));
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A2A);
    // Entry 0 goes out as -1 in four bytes, not as 0.
    EXPECT_EQ(f[0].body, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(CharacterWindows, PagesKeepTheirChoiceAndFilterDrops) {
    // Chosen while the window is closed; the choice has to survive opening, closing and opening
    // again.
    characters->SelectPage(CCharacterWindowManager::kCraftPage);
    ui.OpenWindow(CCharacterWindowManager::kWindowId, 0);
    ui.CloseWindow(CCharacterWindowManager::kWindowId);
    ui.OpenWindow(CCharacterWindowManager::kWindowId, 0);
    EXPECT_EQ(characters->GetCurrentPage(), &characters->GetCraftPage());
    EXPECT_EQ(characters->GetActiveTab(), 54);

    // A gathering tool (kind 135: equipment slot 18) carried from bag 1.
    NuvorItem* tool = Give(135, 7, 1, 0, "Pick");
    // Sets the cursor up as if the tool had been picked from bag 1, slot 0, where Give put it,
    // then lets go on the page directly, so the page need not be the one shown.
    auto drop = [&](CCharacterPage& page, int control) {
        cursor.Mouse().SetPickedItem(tool);
        cursor.Mouse().SetSourceContainer(1);
        cursor.Mouse().SetSourceSlot(0);
        CUIControlBase* slot = page.GetControl(control);
        cursor.MoveTo(slot->GetX() + 2, slot->GetY() + 2);
        page.OnLButtonUp();
    };
    drop(characters->GetEquipmentPage(), 0);
    EXPECT_EQ(LastLine(), "T6491");
    // A refused drop leaves the tool on the cursor, which the next drop and a player's second try
    // depend on.
    EXPECT_EQ(cursor.Mouse().GetPickedItem(), tool);
    drop(characters->GetCraftPage(), 0);
    EXPECT_EQ(LastLine(), "T6490");
    drop(characters->GetCollectPage(), 0);
    // The accepted drop empties the cursor. Sent then finds one frame for all three drops, so the
    // two refusals sent nothing.
    EXPECT_EQ(cursor.Mouse().GetPickedItem(), nullptr);
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x150B);  // the equip request into slot 18

    // An equipped ring (kind 19) of slot 9 let go on slot 10: 3902, only the cursor clears.
    NuvorItem* ring = Give(19, 8, 0, 9, "Ring");
    // Only the picked item is set: the ring itself still lies in its equipment slot.
    cursor.Mouse().SetPickedItem(ring);
    CCharacterEquipmentWindow& equipment = characters->GetEquipmentPage();
    CUIControlBase* slot10 = equipment.GetControl(8);
    cursor.MoveTo(slot10->GetX() + 2, slot10->GetY() + 2);
    EXPECT_TRUE(equipment.OnLButtonUp());
    EXPECT_EQ(LastLine(), "T3902");
    EXPECT_EQ(cursor.Mouse().GetPickedItem(), nullptr);

    // A bind-on-equip sickle (option 76 bit 0; kind 136, slot 19) opens box 61 on the collection
    // page; OK equips it into the drop target (the tool's request answered first).
    self->GetItemSlotManager()->ClearPendingRequest();
    NuvorItem* sickle = Give(136, 9, 1, 1, "Sickle");
    // Bit 0 of this option is what makes the drop ask first; the tool without it was sent at once.
    sickle->SetOption(76, 1);
    cursor.Mouse().SetPickedItem(sickle);
    cursor.Mouse().SetSourceContainer(1);
    cursor.Mouse().SetSourceSlot(1);
    CCharacterCollectWindow& collect = characters->GetCollectPage();
    CUIControlBase* second = collect.GetControl(1);
    cursor.MoveTo(second->GetX() + 2, second->GetY() + 2);
    EXPECT_TRUE(collect.OnLButtonUp());
    CUIMsgBox* question = boxes.FindBoxByKind(CCharacterWindowManager::kBindBoxKind);
    ASSERT_NE(question, nullptr);
    // While the question is open the sickle is marked as in use and slot 19 is remembered, because
    // the answer arrives later without the item or the slot.
    EXPECT_TRUE(sickle->inUse);
    EXPECT_EQ(characters->GetDropTarget(), 19);
    EXPECT_TRUE(Sent(0).empty());
    // Result 1 is OK; it sends the same equip request as a drop without a question.
    question->OnResult(1);
    f = Sent(1);
    // On failure the last chat line is printed, as it may name the reason for the refusal.
    ASSERT_EQ(f.size(), 1u) << LastLine();
    EXPECT_EQ(f[0].opcode, 0x150B);
}

TEST_F(CharacterWindows, FullBagsKeepTheItemOnDoubleClick) {
    Give(15, 3, 0, 0, "Helmet");
    NuvorItemSlotManager* slots = self->GetItemSlotManager();
    // Fills each slot of the five bags, whatever their size, so the helmet has nowhere to go. Ids
    // start at 200 in bag 1 and 300 in bag 2, which keeps them apart as long as a bag has at most
    // 100 slots.
    for (int inven = 1; inven <= 5; ++inven)
        for (int slot = 0; slot < slots->GetSlotCount(inven); ++slot) Give(200, uint32_t(100 + inven * 100 + slot), inven, slot);
    CCharacterEquipmentWindow& equipment = characters->GetEquipmentPage();
    CUIControlBase* helmet = equipment.GetControl(0);
    cursor.MoveTo(helmet->GetX() + 2, helmet->GetY() + 2);
    // The double-click counts as handled even though the item cannot be moved.
    EXPECT_TRUE(equipment.OnLButtonDblClk());
    // Has to be an ASSERT: the next line reads the last line but one.
    ASSERT_GE(chat.History().size(), 2u);
    EXPECT_EQ(chat.History()[chat.History().size() - 2].text, "T1102");
    // The second line is the item's name followed by text 3102.
    EXPECT_EQ(LastLine(), "HelmetT3102");
    EXPECT_NE(slots->GetItem(0, 0), nullptr);
}

TEST_F(CharacterWindows, CostumeSwitchesSendTheFlagsWithTheirBit) {
    CCharacterCostumeWindow& costume = characters->GetCostumePage();
    characters->SelectPage(CCharacterWindowManager::kCostumePage);
    // 0x90 has bits 0x80 and 0x10 set. Box 14 shows 0x80 and is ticked; box 12 shows 0x20 and is
    // not.
    self->characterOptions = 0x90;
    costume.SetCostumeView(true);
    auto* box12 = dynamic_cast<CUIControlCheckBox*>(costume.GetControl(12));
    auto* box14 = dynamic_cast<CUIControlCheckBox*>(costume.GetControl(14));
    ASSERT_NE(box12, nullptr);
    ASSERT_NE(box14, nullptr);
    EXPECT_FALSE(box12->GetCheck());
    EXPECT_TRUE(box14->GetCheck());
    Click(costume, box12);
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A16);
    // 0x90 with 0x20 added is 0xB0: the whole flag word is sent, so the bits of the other switches
    // must be kept.
    EXPECT_EQ(f[0].body, (std::vector<uint8_t>{0xB0, 0, 0, 0}));
    // The double gives no answer, so the flags just sent are put in by hand and the boxes set from
    // them again.
    self->characterOptions = 0xB0;
    costume.SetCostumeView(true);
    Click(costume, box14);
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    // Box 14 takes 0x80 out of 0xB0 and leaves 0x30.
    EXPECT_EQ(f[0].body, (std::vector<uint8_t>{0x30, 0, 0, 0}));
    // No resistance shows as empty text, not "0", and anything above 100 shows as 100.
    EXPECT_EQ(CCharacterEquipmentWindow::ResistanceText(0), "");
    EXPECT_EQ(CCharacterEquipmentWindow::ResistanceText(99), "99");
    EXPECT_EQ(CCharacterEquipmentWindow::ResistanceText(140), "100");
}

TEST(CharacterPreviewCamera, FullZoomAndTheTurnStepsBack) {
    CharacterPreviewCamera camera;
    camera.male = PreviewIsMale(0, false);  // KM
    camera.Reset(GetPreviewView(PreviewTable::kCostume, 0));
    camera.zoomIn = true;
    // The time passed in grows from 0.1 to 4.0, and 40 calls are more than the 17 steps need, so
    // the loop also shows that the zoom stops by itself.
    for (int frame = 1; frame <= 40; ++frame) camera.StepZoom(0.1f * float(frame));
    EXPECT_EQ(camera.zoomSteps, 17);
    EXPECT_FALSE(camera.zoomIn);
    // Each step moves the eye by 15.5: from 320, 17 steps take off 263.5 and leave 56.5.
    EXPECT_NEAR(camera.eye[2], 56.5f, 1e-3f);
    camera.ThreeStepsOut();
    EXPECT_EQ(camera.zoomSteps, 14);
    // Three steps back add 46.5 to 56.5.
    EXPECT_NEAR(camera.eye[2], 103.0f, 1e-3f);
    // Zoom out at 0 steps clears itself.
    CharacterPreviewCamera idle;
    idle.zoomOut = true;
    // Already fully out, so the flag must clear without the count going below 0.
    idle.StepZoom(1.0f);
    EXPECT_FALSE(idle.zoomOut);
    EXPECT_EQ(idle.zoomSteps, 0);
    // The tables differ where the Part's rows do: ZM and TM.
    EXPECT_EQ(GetPreviewView(PreviewTable::kCostume, 8).eye[2], 410.0f);
    // The same code 8 gives 410 in the costume table, so the table has to be chosen by window.
    EXPECT_EQ(GetPreviewView(PreviewTable::kStyleShop, 8).eye[2], 350.0f);
    EXPECT_EQ(GetPreviewView(PreviewTable::kStyleShop, 12).eye[1], 85.0f);
    EXPECT_EQ(GetPreviewView(PreviewTable::kStyleCoupon, 12).eye[1], 100.0f);
    // A code of -1 still gives a usable view and does not read outside the table.
    EXPECT_EQ(GetPreviewView(PreviewTable::kCostume, -1).eye[2], 320.0f);
}

TEST_F(CharacterWindows, StyleShopIndexTextsMoneyAndBodies) {
    // Variants 1 and 2; group 1 with one part, group 2 with one part.
    std::string file = StyleRow(1, "Short", 0, 100, 1, 0) + StyleRow(2, "Long", 0, 200, 1, 0) +
                       StyleRow(101, "Mask", 1, 300, 1, 0) + StyleRow(201, "Wings", 2, 400, 1, 5);
    images.root.WriteFile("data/Style.bin", file);
    CStyleShopMgr styles(&world.Templates());
    // The index functions below take no table argument and answer from the loaded one, so loading
    // comes first.
    ASSERT_TRUE(styles.Load((images.root.Path() + "\\data\\Style.bin").c_str()));
    // The combined index counts the parts of all groups in a row: 0 is the mask of group 1, 1 the
    // wings of group 2. With -1, no part, the group is still 1 but the position is -1.
    EXPECT_EQ(CUIStyleShop::GroupOfIndex(-1), 1);
    EXPECT_EQ(CUIStyleShop::GroupOfIndex(1), 2);
    EXPECT_EQ(CUIStyleShop::PosOfIndex(1), 0);
    EXPECT_EQ(CUIStyleShop::PosOfIndex(-1), -1);
    EXPECT_EQ(CUIStyleShop::CombinedIndex(2, 0), 1);
    // Group 0 means no part, whatever the position.
    EXPECT_EQ(CUIStyleShop::CombinedIndex(0, 3), -1);

    auto* shop = new CUIStyleShop(&ui);
    ui.AddWindow(shop);
    ASSERT_TRUE(shop->IsOpenable());
    // The id 605 of this key is the first value of the purchase request.
    shop->SetNpc(EntityKey(0x50005, 605));
    // Past the last part: no part, "Empty", priced at the reserved none-style cost (absent here:
    // no part cannot be bought).
    shop->SetSelections(0, 1);
    // Index 1 is the last of the two parts, so one step forward reaches "no part" before it would
    // start over.
    shop->StepStyle(true);
    EXPECT_EQ(shop->GetStyleSelection(), -1);
    shop->Show();
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(shop->GetControl(8))->GetText(), "Empty");
    // Too little money: the code-3 text first, even for an unchanged look.
    shop->SetSelections(1, 0);
    self->GetStatus()->money = 0;
    Click(*shop, shop->GetControl(12));
    EXPECT_EQ(LastLine(), "T5602");
    // Enough money: variant 1 with the mask: 0x1A0C {npc id, group 1, position 0, variant 1}.
    self->GetStatus()->money = 10000;
    Click(*shop, shop->GetControl(12));
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A0C);
    EXPECT_EQ(f[0].body, CharBytes(kit::LeBytes().U32(605).U8(1).U8(0).U16(1)));
    // The player's own look: 5604, nothing sent.
    self->styleVariant = 1;
    // The player's look is held as group and position, the shop's selection as a combined index;
    // group 1, position 0 is the index 0 selected above.
    self->stylePart = 1;
    self->stylePartVariant = 0;
    Click(*shop, shop->GetControl(12));
    EXPECT_EQ(LastLine(), "T5604");
    EXPECT_TRUE(Sent(0).empty());
    shop->OnBuyResult(14);
    EXPECT_EQ(LastLine(), "T5603");
    // The same result code gives another text when the second argument is true.
    EXPECT_EQ(StyleShopResultTexts(14, true), std::vector<int>{3305});

    // A table of one grouped entry: the part buttons change nothing.
    images.root.WriteFile("data/Style.bin", StyleRow(101, "Mask", 1, 300, 1, 0));
    ASSERT_TRUE(styles.Load((images.root.Path() + "\\data\\Style.bin").c_str()));
    shop->SetSelections(0, 0);
    // With the larger table a step past the last part gave -1; with a single part the selection
    // stays at 0.
    shop->StepStyle(true);
    EXPECT_EQ(shop->GetStyleSelection(), 0);

    // The coupon window: 0x1A1D {coupon type, id, inventory, slot, group, position, variant}, no money check.
    images.root.WriteFile("data/Style.bin", file);
    ASSERT_TRUE(styles.Load((images.root.Path() + "\\data\\Style.bin").c_str()));
    // With this money the shop above refused to buy, while the coupon window must send its
    // request.
    self->GetStatus()->money = 0;
    NuvorItem* coupon = Give(90, 40, 1, 3, "Coupon");
    CUIStyleShopItem couponWindow(&ui);
    ASSERT_TRUE(couponWindow.IsOpenable());
    couponWindow.SetCouponItem(coupon);
    couponWindow.SetSelections(0, 1);
    Click(couponWindow, couponWindow.GetControl(9));
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A1D);
    // The type is 0x10000 + 40, followed by the id 40 and the place, bag 1 slot 3. Combined index
    // 1 goes out split into group 2, position 0.
    EXPECT_EQ(f[0].body, CharBytes(kit::LeBytes().U32(0x10028).U32(40).U8(1).U8(3).U8(2).U8(0).U16(0)));
    // The coupon is an item request, so the slot manager is left waiting for its answer.
    EXPECT_TRUE(self->GetItemSlotManager()->IsRequestPending());
}

TEST_F(CharacterWindows, PetStyleBodiesAndTheTurnWrap) {
    images.root.WriteFile("data/Style.bin", StyleRow(101, "Mask", 1, 300, 1, 0) + StyleRow(201, "Collar", 2, 400, 0, 5));
    CStyleShopMgr styles(&world.Templates());
    ASSERT_TRUE(styles.Load((images.root.Path() + "\\data\\Style.bin").c_str()));
    CUIStyleShopPet shop(&ui);
    ASSERT_TRUE(shop.IsOpenable());
    // The two flags choose the direction of the turn, the first growing the angle and the second
    // reducing it.
    shop.SetTurning(true, false);
    for (int i = 0; i < 100; ++i) {
        shop.Turn();
        // Checked after each step, since an angle that wraps too late would pass a check made only
        // at the end.
        EXPECT_LT(shop.GetRotation(), CPetStyleWindowBase::kTwoPi);
    }
    // Starts from the angle the first loop left, so this turn first comes back through zero before
    // it nears the negative bound.
    shop.SetTurning(false, true);
    for (int i = 0; i < 200; ++i) {
        shop.Turn();
        EXPECT_GT(shop.GetRotation(), -CPetStyleWindowBase::kTwoPi);
    }
    EXPECT_TRUE(CPetStyleWindowBase::IsPetItemKind(66));
    EXPECT_TRUE(CPetStyleWindowBase::IsPetItemKind(274));
    // Kind 69 is close to 66 and must still be refused.
    EXPECT_FALSE(CPetStyleWindowBase::IsPetItemKind(69));
}

}  // namespace
