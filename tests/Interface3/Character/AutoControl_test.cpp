// The auto-control window (335) with the layout of data/ui: its interval steps, the settings request
// 0x1A1B read back from the server double against a body written from its byte table, the lock
// while it runs, the refused item kind and the world drop of a carried slot.
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Interface/IconMgr.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/AutoBattleMgr.h"
#include "Interface3/Character/AutoControlSystem.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Network/Disposer.h"
#include "Network/EntityRequests.h"
#include "Network/ProtocolData.h"
#include "Skill/SkillSlotManager.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Page = CAutoControlSystem;

// Fixture with the auto-control window on a UI manager, a player in an entity world and a
// connection to the server double. Clicks go in through the UI manager, requests come out through
// the disposer, and the notices land in the recording chat. The player and window pointers are
// raw: the window is handed to the manager, and a test that takes it back with RemoveWindow has to
// delete it itself.
class AutoControl : public ::testing::Test {
protected:
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        contents.RegisterContent(155, 1, TAG_1_0_0_0, -1);
        // The layouts must be on disk before the window is built, since a window takes the file it
        // finds then; the layout test relies on this to get an unopenable one.
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        player = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 77).At(0, 0, 0).Insert(world.Scene()));
        g_pPlayerEntity = player;
        window = new CAutoBattleMgr(&ui);
        ui.AddWindow(window);
        RegisterEntityRequests(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    // Runs before the members are destroyed, so the global never points at a player whose world is
    // gone.
    void TearDown() override { g_pPlayerEntity = nullptr; }
    Page& P() { return window->GetControlPage(); }
    // Presses and releases at the control's centre through the UI manager, not on the page, so the
    // tests open the window first. A failed assertion here leaves only this helper, and the test
    // goes on.
    void Click(int control) {
        const CUIControlBase* c = P().GetControl(control);
        ASSERT_NE(c, nullptr) << control;
        cursor.MoveTo(c->GetX() + c->GetWidth() / 2, c->GetY() + c->GetHeight() / 2);
        ui.OnLButtonDown();
        ui.OnLButtonUp();
    }
    // The cast is not checked, so the index must be that of an edit box.
    void SetEdit(int edit, const char* text) { dynamic_cast<CUIControlEditBox*>(P().GetControl(edit))->SetText(text); }
    std::string Edit(int edit) {
        char text[1024] = {};
        dynamic_cast<CUIControlEditBox*>(P().GetControl(edit))->GetText(text);
        return text;
    }
    // Flushes the send queue, then takes everything the double has received, so a surplus frame
    // shows in the size. With a count of 0 it waits briefly for a frame that should not come and
    // returns what did; called without using the result, it drains earlier traffic.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core.FlushSend();
        if (count) EXPECT_TRUE(server.WaitForFrames(count));
        else server.WaitForFrames(1, 200);
        auto frames = server.TakeReceived();
        return frames;
    }
    // Empty text stands for no line at all, so a silent refusal can be compared with "".
    std::string LastLine() const { return chat.lines.empty() ? "" : chat.lines.back().text; }

    kit::TempDataRoot root;
    CContentsManager contents;
    kit::CursorState cursor;
    kit::TextQueue queue;
    kit::TextInputRig rig;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    // Each of these ids reads back as T and its number: 9200 becomes "T9200".
    kit::ChatTexts texts{{9200, 9201, 9202, 1900071}};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    kit::GameServerDouble server;
    CPlayer* player = nullptr;
    CAutoBattleMgr* window = nullptr;
};

TEST_F(AutoControl, TheLayoutHasItsControlsAndAnotherCountLeavesTheWindowUnopenable) {
    EXPECT_EQ(P().GetControlCount(), Page::kControlCount);
    EXPECT_TRUE(window->IsOpenable());
    kit::UiLayoutFile shorter;
    shorter.width = shorter.height = 100;
    // The number of controls only has to differ from kControlCount; with the same count this file
    // would make the window openable.
    for (int i = 0; i < 82; ++i) shorter.controls.push_back(kit::LayoutControl(0, 0, 0, 8, 8));
    root.WriteFile("bitmaps/interface4/ui/07_auto1.ui", shorter.Bytes());
    CAutoBattleMgr wrong(&ui);
    EXPECT_FALSE(wrong.IsOpenable());
}

TEST_F(AutoControl, PlusStopsAt7210AndMinusBelowTenGoesNegativeAndIsSentAsZero) {
    ui.OpenWindow(CAutoBattleMgr::kWindowId, 0);
    // "after" is the text left in the box and "value" what GetEditValue makes of it. From "5",
    // minus gives the text "-5" but the value 0, while "0" stays "0". Text that is no number
    // counts as 0, so plus turns "abc" into "10".
    const struct {
        const char* start;
        int button;
        const char* after;
        int value;
    } cases[] = {
        {"7200", Page::kFirstStepButton, "7210", 7210},      {"7210", Page::kFirstStepButton, "7210", 7210},
        {"5", Page::kFirstStepButton + 1, "-5", 0},          {"0", Page::kFirstStepButton + 1, "0", 0},
        {"abc", Page::kFirstStepButton, "10", 10},           {"30", Page::kFirstStepButton + 1, "20", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        SetEdit(Page::kFirstIntervalEdit, c.start);
        Click(c.button);
        EXPECT_EQ(Edit(Page::kFirstIntervalEdit), c.after);
        EXPECT_EQ(P().GetEditValue(Page::kFirstIntervalEdit), c.value);
    }
    // The item slots' own pair.
    SetEdit(Page::kItem11IntervalEdit, "");
    // An empty box counts as 0 too, so one step gives 10.
    Click(Page::kItem11Plus);
    EXPECT_EQ(Edit(Page::kItem11IntervalEdit), "10");
}

// 0x1A1B from its byte table: two skills (slot 1 unticked), one item in slot 10, options 13-15.
std::vector<uint8_t> ExpectedSettings() {
    // An item record takes 1 + 4 + 4 + 2 + 4 = 15 bytes, which puts slot 11 at 8 + 15 = 23 and the
    // first skill at 38. A skill record takes 1 + 2 + 4 = 7 bytes, so the second begins at 45. An
    // unticked skill still sends its id and interval; only its active byte is 0.
    kit::LeBytes b(205);
    b.At(0).U8(1).U32(1).U8(1).U8(1).U8(1);            // active, the value 1, options 13, 14, 15
    b.At(8).U8(1).U32(0x2B0007).U32(0x99).U16(3).U32(60);  // item slot 10: active, item, value, interval
    b.At(23).U8(0).U32(0).U32(0).U16(0).U32(0);        // item slot 11: empty, eight zero bytes
    b.At(38).U8(1).U16(129).U32(40);                   // skill slot 0
    b.At(45).U8(0).U16(130).U32(70);                   // skill slot 1, registered but unticked
    const std::string s = b.Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

TEST_F(AutoControl, StartSendsTheSettingsAndLocksTheWindowUntilStop) {
    ui.OpenWindow(CAutoBattleMgr::kWindowId, 0);
    SkillSlotEntry first(129, 1, 0), second(130, 1, 0);
    ASSERT_TRUE(P().RegisterSkill(0, &first));
    ASSERT_TRUE(P().RegisterSkill(1, &second));
    CWeaponScript potionScript;
    // Kind 24 is one the page accepts; the kind test below covers the refused ones.
    potionScript.attributes.Set(IAT_ITEM_TYPE, 24);
    NuvorItem potion(NuvorID2(0x2B0007, 0x99), &potionScript);
    ASSERT_TRUE(P().RegisterItem(10, &potion));
    Click(Page::kFirstSkillBox);  // skill slot 0 active; slot 1 stays unticked
    Click(Page::kItem10Box);
    for (int box : {int(Page::kOption13Box), int(Page::kOption14Box), int(Page::kOption15Box)}) Click(box);
    SetEdit(Page::kFirstIntervalEdit, "40");
    SetEdit(Page::kFirstIntervalEdit + 1, "70");
    SetEdit(Page::kItem10ValueEdit, "3");
    SetEdit(Page::kItem10IntervalEdit, "60");
    // Drains whatever the preparation sent, so the one frame counted after Start is Start's own.
    Sent(0);

    Click(Page::kStart);
    EXPECT_TRUE(P().IsRunning());
    EXPECT_EQ(player->autoControlActive, 1);
    EXPECT_EQ(player->autoControlOption13 + player->autoControlOption14 + player->autoControlOption15, 3);
    EXPECT_EQ(LastLine(), "T9200");
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kAutoControlOpcode);
    EXPECT_EQ(frames[0].body, ExpectedSettings());

    // Running: every control from 5 on says so and changes nothing.
    const uint32_t options = P().GetOptions();
    // One skill box, one step button and one option box stand for the locked controls. The chat is
    // cleared before each click, so the line must come from that click.
    for (int control : {int(Page::kFirstSkillBox), int(Page::kFirstStepButton), int(Page::kOption13Box)}) {
        chat.lines.clear();
        Click(control);
        EXPECT_EQ(LastLine(), "T9202") << control;
    }
    EXPECT_EQ(P().GetOptions(), options);
    // A step that got through the lock would have made this 50.
    EXPECT_EQ(Edit(Page::kFirstIntervalEdit), "40");

    // Stop sends nothing and frees the window; close still closes.
    Click(Page::kStop);
    EXPECT_FALSE(P().IsRunning());
    EXPECT_EQ(player->autoControlActive, 0);
    EXPECT_EQ(LastLine(), "T9201");
    EXPECT_TRUE(Sent(0).empty());
    // The same button that was refused while running now steps 40 to 50.
    Click(Page::kFirstStepButton);
    EXPECT_EQ(Edit(Page::kFirstIntervalEdit), "50");
    Click(Page::kClose);
    EXPECT_FALSE(ui.IsWindowOpen(CAutoBattleMgr::kWindowId));
}

TEST_F(AutoControl, AnItemOfKind81IsRefusedAndOthersOnlyOfTheTimedKinds) {
    const struct {
        int kind;
        bool taken;
        const char* line;
    } cases[] = {{81, false, "T1900071"}, {24, true, ""}, {84, true, ""}, {30, false, ""}};
    // Two refusals differ: kind 81 posts its text, kind 30 is turned away without a line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        chat.lines.clear();
        CWeaponScript script;
        script.attributes.Set(IAT_ITEM_TYPE, c.kind);
        NuvorItem item(NuvorID2(0x2B0001, 5), &script);
        EXPECT_EQ(P().RegisterItem(11, &item), c.taken);
        EXPECT_EQ(P().GetSlotIcon(11) != nullptr, c.taken);
        EXPECT_EQ(LastLine(), c.line);
        // Empties the slot for the next row; otherwise the icon of kind 84 would still be there
        // when kind 30 is refused.
        P().RemoveItemSlot(11);
    }
}

TEST_F(AutoControl, ASlotDroppedOnTheWorldOrItsSkillForgottenIsEmptied) {
    // The game screen makes its own windows, window 335 among them: the test uses that one.
    GameDocFrameClass frame(DOCFRAME_GAME);
    // Takes the fixture's window out, so that the lookup and OpenWindow below reach the frame's
    // own window.
    ui.RemoveWindow(window);
    Page* found = CAutoBattleMgr::FindControlPage();
    ASSERT_NE(found, nullptr);
    Page& page = *found;
    ui.OpenWindow(CAutoBattleMgr::kWindowId, 0);
    SkillSlotEntry skill(129, 1, 0);
    ASSERT_TRUE(page.RegisterSkill(2, &skill));
    // Pressed on its slot and moved: the cursor carries slot 2.
    const CUIControlBase* slot = page.GetControl(Page::kFirstSkillSlot + 2);
    cursor.MoveTo(slot->GetX() + 16, slot->GetY() + 16);
    ui.OnLButtonDown();
    EXPECT_TRUE(page.IsDraggingSkill());
    // The press alone marks the slot as dragged; the cursor is checked for the entry after this
    // move.
    ui.OnMouseMove();
    CMouseHandler& mouse = *CMouseHandler::GetInstance();
    EXPECT_TRUE(mouse.IsKind(CMouseHandler::kAutoEntry));
    EXPECT_EQ(mouse.GetQuickSlotValue(), 2);
    // Let go over the world.
    frame.ReleaseOnWorld(nullptr, Vector3(0, 0, 0));
    EXPECT_EQ(page.GetSlotIcon(2), nullptr);
    EXPECT_EQ(page.GetSkillId(2), 0);
    EXPECT_FALSE(page.IsDraggingSkill());

    // A skill the player's skill slots give up leaves its slot.
    CSkillSlotManager& skills = player->GetSkillSlots();
    // The entry is the manager's own here, not a local one, so that revoking the skill concerns
    // the very entry the page was given.
    skills.GrantSkill(129);
    SkillSlotEntry* learned = skills.GetSkill(129);
    ASSERT_NE(learned, nullptr);
    ASSERT_TRUE(page.RegisterSkill(4, learned));
    // A null entry must match no slot: slot 4 keeps its skill.
    page.OnSkillRemoved(nullptr);
    EXPECT_EQ(page.GetSkillId(4), 129);
    // The page is not told by the test; the revocation itself has to empty the slot.
    skills.RevokeSkill(129);
    EXPECT_EQ(page.GetSkillId(4), 0);
    EXPECT_EQ(page.GetSlotIcon(4), nullptr);
    // No longer in the manager since RemoveWindow, so it is deleted here.
    delete window;
    window = nullptr;
}

}  // namespace
