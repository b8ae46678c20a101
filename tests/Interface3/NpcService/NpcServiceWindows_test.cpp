// The small NPC service windows with their layouts, the player's items and the server double:
// binding release (411), the point reset choice (245), the ticket windows (275, 366), the temple
// entrance (314) and guild founding (130). Request bodies are written out from their byte tables.
#include "Actor/SceneGraph.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarEntranceStep2.h"
#include "Interface3/Inventory/PointResetItemUse.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/NpcService/UINpcGuildManager.h"
#include "Interface3/NpcService/UIReleaseBelong.h"
#include "Interface3/NpcService/UISkillPointInit.h"
#include "Interface3/NpcService/UITicketWindow.h"
#include "Interface3/NpcService/UITicketWindow2.h"
#include "Interface3/NpcService/UIWarterTemple_Enter.h"
#include "Network/Disposer.h"
#include "Network/GuildMessages.h"
#include "Network/ItemUseMessages.h"
#include "Network/NetGameFunction.h"
#include "Network/NetLocker.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/ProtocolData.h"
#include "Network/SharedPackers.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "quest/QuestSystemManager.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/QuestFiles.h"
#include "support/SentRequests.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "support/WorldFiles.h"
#include "tables/EquipItemTableSchemas.h"
#include "tables/PortalMgr.h"
#include "tables/RegionMgr.h"
#include "tables/ReservedDef.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace npc_service_windows_test {

// Request bodies are little-endian, so this type shows up in the expected bytes as 31 00 28 00.
// Every item the fixture hands out has this one type; only the id and the attributes tell them
// apart.
constexpr uint32_t kServiceItem = 0x280031;
// The pair ends the ticket request body: 0x5000A goes out as 0A 00 05 00 and 0x123 as 23 01 00 00.
constexpr uint32_t kFerryman = 0x5000A, kFerrymanId = 0x123;
// Given to the ferryman's template as Race and to his tickets as IAT_SUBTYPE. The ticket windows
// take a ticket when the two agree, so a ticket of subtype 8 is refused.
constexpr int kFerryTicketValue = 7;

// Buttons for every control but text boxes (type 10) and the edit box (7); each 40 x 20, a row
// apart, so a click reaches exactly one.
std::string Layout(const std::vector<int>& types) {
    kit::UiLayoutFile file;
    file.width = 240;
    // Control i starts at y = 30 + 24 * i and is 20 high, which leaves a gap of 4 before the next.
    // Five controls make the window 160 high and the last one ends at 146, so all of them lie
    // inside it.
    file.height = 40 + 24 * int(types.size());
    // The position in the list is the control's index, the same number the tests pass to
    // GetControl through the window's constants. Reordering the types would therefore aim clicks
    // at other controls. The first control is 200 wide, the others 40.
    for (size_t i = 0; i < types.size(); ++i)
        file.controls.push_back(kit::LayoutControl(types[i], 10, 30 + 24 * int(i), i == 0 ? 200 : 40, 20));
    return file.Bytes();
}

// Shared ground for all tests here: files are written under a temporary root, windows are driven
// by a simulated cursor through the window manager, and results are read back as frames received
// by the server double, as chat lines or as item state. Server answers are not sent over the link
// but handed to the protocol core with DispatchBody.
class NpcServiceWindows : public ::testing::Test {
protected:
    // The order matters: layouts and item tables must lie on disk before the objects that read
    // them are built. Derived fixtures call this first and then add their own windows, which need
    // the files, the player and the slot manager made here.
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        root.WriteFile("bitmaps/interface4/ui/release_belong.ui", Layout({0, 0, 0, 0, 10}));
        root.WriteFile("bitmaps/interface4/ui/skill_p_window.ui", Layout({0, 0, 0, 0}));
        root.WriteFile("bitmaps/interface4/ui/npcquest_ticket.ui", Layout({0, 0, 10, 10, 10, 0, 0, 0}));
        root.WriteFile("bitmaps/interface4/ui/08_firetemplegarden.ui", Layout({0, 0, 0}));
        root.WriteFile("bitmaps/interface4/ui/npcquest_ticket_2.ui", Layout({0, 0, 0, 0, 10}));
        root.WriteFile("bitmaps/interface4/ui/guildname.ui", Layout({0, 0, 7}));
        root.WriteFile("bitmaps/interface4/ui/trade_window.ui", kit::TradeWindowLayout());
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        // The item table gets a single record, the service item, so that Give can look up a real
        // script for it. It has to be written before the item manager is built from the same root.
        kit::RecordFileBuilder weapons(layout);
        kit::AddItemRecord(weapons, layout, int(kServiceItem), "Service item", 1);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        // The unique_ptr owns the player while the scene also refers to him. TearDown therefore
        // takes him out of the scene before the fixture's destructor deletes him.
        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 77).At(0, 0, 0).Insert(world.Scene())));
        g_pPlayerEntity = player.get();
        // Borrowed from the player, so it is valid only as long as he lives.
        slots = player->GetItemSlotManager();
        slots->SetOwner(player.get());
        RegisterNpcServiceProtocols(core);
        RegisterMapLoginRequests(core);
        RegisterItemUseProtocols(core);
        RegisterGuildProtocols(core);
        // A failed assertion in SetUp makes gtest skip the test body, so the tests can count on a
        // working link.
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        ui.CloseAllWindows();  // the windows let go of the player's items while he still exists
        // The scene and the global pointer must drop the player before the fixture's members are
        // destroyed, since the player himself is deleted only then.
        world.Scene().RemoveEntity(player.get());
        g_pPlayerEntity = nullptr;
    }
    void Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }
    // Puts a new item into the given bag and slot. The windows judge it by kind and stack, which
    // are set as attributes, because the script behind it is the same for all. The id must differ
    // between items of one test, as it identifies the item in request bodies and in FindItem.
    NuvorItem* Give(uint32_t id, int inven, int slot, int kind, int stack = 1) {
        auto* item = new NuvorItem(NuvorID2(kServiceItem, id),
                                   const_cast<CItemScript*>(items->GetItemScriptManager()->Find(int(kServiceItem))));
        item->SetAttribute(IAT_ITEM_TYPE, kind);
        item->SetAttribute(IAT_CUR_STACK, stack);
        // EXPECT and not ASSERT, because gtest's fatal assertions cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(slots->SetItem(inven, slot, item, nullptr));
        return item;
    }
    // Flushes the send queue and returns what the double has received since the last call; frames
    // are taken out, so each call sees only new ones. A count of 0 is for proving silence: it
    // still waits a bounded time for one frame, and ignores the wait's result, so that an unwanted
    // request has the chance to arrive and be seen by the caller.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core.FlushSend();
        if (count) EXPECT_TRUE(server.WaitForFrames(count));
        else server.WaitForFrames(1, 200);
        auto frames = server.TakeReceived();
        return frames;
    }
    void Click(CUIBase& window, int control) {
        // The click goes to the centre of the control, for a 40 x 20 button an offset of (20, 10),
        // and through the window manager instead of straight to the window. A dialog lying on top
        // can thus catch it, which the point reset tests rely on.
        const CUIControlBase* c = window.GetControl(control);
        cursor.MoveTo(c->GetX() + c->GetWidth() / 2, c->GetY() + c->GetHeight() / 2);
        ui.OnLButtonDown();
        ui.OnLButtonUp();
    }
    // The carried item let go over the control (pressed elsewhere: a drop, not a click).
    void Drop(CUIBase& window, int control, NuvorItem* item) {
        // The item is put in the cursor's hand directly and only the button release is sent. The
        // hand is emptied afterwards whether or not the window took the item, so the next click
        // does not carry it along.
        cursor.Mouse().SetPickedItem(item);
        const CUIControlBase* c = window.GetControl(control);
        cursor.MoveTo(c->GetX() + c->GetWidth() / 2, c->GetY() + c->GetHeight() / 2);
        ui.OnLButtonUp();
        cursor.Mouse().Clear();
    }
    // The OK (first) or Cancel (second) button of a child dialog.
    void Answer(CUIChildDlg& dialog, int button) {
        const CUIControlBase* c = dialog.GetControl(button);
        // A failure here returns from Answer alone and the calling test goes on. The press itself
        // is not the whole story: the tests run the window's Update afterwards, and look for the
        // effect of the answer only then.
        ASSERT_NE(c, nullptr);
        cursor.MoveTo(c->GetX() + c->GetWidth() / 2, c->GetY() + c->GetHeight() / 2);
        ui.OnLButtonDown();
        ui.OnLButtonUp();
    }
    // Each line reads as text, slash, chat type. Text 1903139 shown with type 12 becomes
    // "T1903139/12". The history is never cleared within a test, so later checks compare only the
    // last line.
    std::vector<std::string> Chat() const {
        std::vector<std::string> lines;
        for (const auto& line : chat.History()) lines.push_back(line.text + "/" + std::to_string(line.type));
        return lines;
    }

    kit::TextInputRig rig;
    kit::TempDataRoot root;
    kit::CursorState cursor;
    CContentsManager contents;
    CUIMgr ui{false};
    // The texts the windows may show. Each id stands for itself as "T" plus the number, so an
    // expected line names the text id directly.
    kit::ChatTexts texts{1903139, 1903140, 2811, 1905300, 1905301, 1905302, 1901104, 70390, 70391, 1500288, 400018,
                         7649, 1000002, 5101};
    CChatWindows chat;
    kit::EntityWorld world;
    std::unique_ptr<NuvorItemManager> items;
    NetLocker locks;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    // Declared after the managers, the world and the link, and therefore destroyed before them, as
    // members go in reverse order.
    std::unique_ptr<CPlayer> player;
    NuvorItemSlotManager* slots = nullptr;
};

// ---------------------------------------------------------------- binding release

TEST_F(NpcServiceWindows, ReleaseScrollsTakeBoundItemsOfTheirKindsOnly) {
    // Kind 13 fails with scroll 206 and passes with 207, so the accepted kinds depend on the
    // scroll. The accepted rows carry option 76 at 2 or 3, while the rows with 0 and 1 are
    // refused. Kind 233 is tried from bag 0 and refused as well.
    struct Case {
        int scrollKind, itemKind, bindOption, inven;
        bool accepted;
    } cases[] = {
        {206, 234, 2, 1, true},  {206, 13, 2, 1, false}, {207, 18, 2, 1, true},  {207, 228, 2, 1, false},
        {206, 1, 3, 1, true},    {206, 12, 0, 1, false}, {206, 12, 1, 1, false}, {206, 233, 2, 0, false},
        {207, 13, 2, 1, true},   {207, 12, 2, 1, false},
    };
    for (const Case& c : cases) {
        // Both items live on the stack with a null script and belong to no slot manager, so the
        // answer has to come from the attributes, option 76 and the bag number alone.
        NuvorItem scroll(NuvorID2(kServiceItem, 1), nullptr), item(NuvorID2(kServiceItem, 2), nullptr);
        scroll.SetAttribute(IAT_ITEM_TYPE, c.scrollKind);
        item.SetAttribute(IAT_ITEM_TYPE, c.itemKind);
        item.SetOption(76, c.bindOption);
        item.inven = c.inven;
        EXPECT_EQ(CUIReleaseBelong::Accepts(scroll, item), c.accepted) << c.scrollKind << " " << c.itemKind;
    }
}

TEST_F(NpcServiceWindows, ReleasePlacesSendsAndAppliesTheAnswer) {
    auto* release = new CUIReleaseBelong(&ui);
    ui.AddWindow(release);
    ASSERT_TRUE(release->IsOpenable());
    NuvorItem* scroll = Give(0x10, 1, 2, 206, 3);
    NuvorItem* sword = Give(0x11, 1, 3, 234);
    NuvorItem* armour = Give(0x12, 1, 4, 13);
    // Option 76 at 2 makes the sword acceptable. Options 82 and 83 get values other than zero so
    // that their clearing by the server's answer can be seen.
    sword->SetOption(76, 2), sword->SetOption(82, 5), sword->SetOption(83, 6);
    armour->SetOption(76, 2);
    // The window is told which scroll it works with before it opens, since the scroll's kind
    // decides which items the slot accepts.
    release->SetItem(scroll);
    ui.OpenWindow(CUIReleaseBelong::kWindowId, 0);

    // The bound weapon is taken; the armour is refused and leaves the slot empty, the weapon free.
    Drop(*release, CUIReleaseBelong::kSlot, sword);
    ASSERT_EQ(release->GetTarget(), sword);
    EXPECT_TRUE(sword->inUse);
    Drop(*release, CUIReleaseBelong::kSlot, armour);
    EXPECT_EQ(release->GetTarget(), nullptr);
    EXPECT_FALSE(sword->inUse);
    EXPECT_FALSE(armour->inUse);
    EXPECT_EQ(Chat(), (std::vector<std::string>{"T1903139/12"}));
    // Nothing to release: the confirm sends nothing.
    Click(*release, CUIReleaseBelong::kConfirm);
    EXPECT_TRUE(Sent(0).empty());

    // Scroll type, id, bag, slot; target type, id, bag, slot: every press sends again.
    Drop(*release, CUIReleaseBelong::kSlot, sword);
    Click(*release, CUIReleaseBelong::kConfirm);
    // The second press comes before any answer and is expected to produce an identical frame: the
    // window does not lock itself while a request is under way.
    Click(*release, CUIReleaseBelong::kConfirm);
    const auto frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    // Traced from the Give calls: the scroll is id 0x10 in bag 1, slot 2, which gives 10 00 00 00
    // 01 02 after its type; the sword is id 0x11 in bag 1, slot 3, which gives 11 00 00 00 01 03.
    // Ten bytes per item, twenty in all.
    const std::vector<uint8_t> golden = {0x31, 0x00, 0x28, 0x00, 0x10, 0x00, 0x00, 0x00, 0x01, 0x02,
                                         0x31, 0x00, 0x28, 0x00, 0x11, 0x00, 0x00, 0x00, 0x01, 0x03};
    EXPECT_EQ(frames[0].opcode, kReleaseBelongOpcode);
    EXPECT_EQ(frames[0].body, golden);
    EXPECT_EQ(frames[1].body, golden);

    // A result code keeps the window; 0 clears the binding, uses one of three scrolls and closes.
    ASSERT_EQ(kit::DispatchBody(core, 0x1458, {9}), 0);
    EXPECT_TRUE(ui.IsWindowOpen(CUIReleaseBelong::kWindowId));
    ASSERT_EQ(kit::DispatchBody(core, 0x1458, {0}), 0);
    EXPECT_FALSE(ui.IsWindowOpen(CUIReleaseBelong::kWindowId));
    // A released item ends at 1, not at 0. Both values are among those refused in the acceptance
    // table above.
    EXPECT_EQ(sword->GetOption(76), 1);
    EXPECT_EQ(sword->GetOption(82), 0);
    EXPECT_EQ(sword->GetOption(83), 0);
    EXPECT_FALSE(sword->inUse);
    EXPECT_EQ(scroll->GetAttribute(IAT_CUR_STACK), 2);
    EXPECT_EQ(Chat().back(), "T1903140/12");

    // A last scroll leaves the bag.
    NuvorItem* last = Give(0x13, 1, 5, 207, 1);
    NuvorItem* shield = Give(0x14, 1, 6, 18);
    shield->SetOption(76, 2);
    release->SetItem(last);
    ui.OpenWindow(CUIReleaseBelong::kWindowId, 0);
    Drop(*release, CUIReleaseBelong::kSlot, shield);
    ASSERT_EQ(kit::DispatchBody(core, 0x1458, {0}), 0);
    // Looked up by id and not through the pointer, because the item may no longer exist once its
    // stack of one has been used up.
    EXPECT_EQ(slots->FindItem(NuvorID2(kServiceItem, 0x13)), nullptr);
    EXPECT_EQ(shield->GetOption(76), 1);

    // The layout now lacks the text box, the fifth control. A window built from it must report
    // that it cannot be opened. It stays on the stack and is never added to the manager.
    root.WriteFile("bitmaps/interface4/ui/release_belong.ui", Layout({0, 0, 0, 0}));
    CUIReleaseBelong broken(&ui);
    EXPECT_FALSE(broken.IsOpenable());
}

// ---------------------------------------------------------------- point reset choice

class PointResetChoice : public NpcServiceWindows {
protected:
    void SetUp() override {
        NpcServiceWindows::SetUp();
        // The window is handed to the manager; the fixture keeps the pointer only to inspect it
        // and to set its mode.
        ui.AddWindow(choice = new CUISkillPointInit(&ui));
    }
    CUISkillPointInit* choice = nullptr;
};

TEST_F(PointResetChoice, TheDialogTakesEveryClickAndTheOptionStartsAtZero) {
    ui.OpenWindow(CUISkillPointInit::kWindowId, 0);
    choice->SetNpcMode();
    Click(*choice, CUISkillPointInit::kOption1);
    EXPECT_EQ(choice->option, 1);
    Click(*choice, CUISkillPointInit::kConfirm);
    ASSERT_NE(choice->GetConfirmDialog(), nullptr);
    // With the dialog open a click on option 0 or on Cancel does not reach the window.
    Click(*choice, CUISkillPointInit::kOption0);
    Click(*choice, CUISkillPointInit::kCancel);
    EXPECT_EQ(choice->option, 1);
    EXPECT_TRUE(ui.IsWindowOpen(CUISkillPointInit::kWindowId));
    // Closing the window must also drop its confirm dialog, otherwise the next opening would start
    // with an old question. Reopening puts the option back from 1 to 0.
    ui.CloseWindow(CUISkillPointInit::kWindowId);
    EXPECT_EQ(choice->GetConfirmDialog(), nullptr);
    ui.OpenWindow(CUISkillPointInit::kWindowId, 0);
    EXPECT_EQ(choice->option, 0);
}

TEST_F(PointResetChoice, NpcModeSendsThirteenBytesAndCancelReportsNothing) {
    ui.OpenWindow(CUISkillPointInit::kWindowId, 0);
    choice->SetNpcMode();
    Click(*choice, CUISkillPointInit::kOption1);
    Click(*choice, CUISkillPointInit::kConfirm);
    ASSERT_NE(choice->GetConfirmDialog(), nullptr);
    Answer(*choice->GetConfirmDialog(), 0);
    // The dialog's answer takes effect in the window's update, not in the click. After this step
    // the dialog is gone and the request is on its way.
    choice->Update(0.1f);
    EXPECT_EQ(choice->GetConfirmDialog(), nullptr);
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1818);
    // The chosen option 1 stands at offset 8. The eight bytes before it and the four after it are
    // zero in this mode, where no item takes part.
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(ui.IsWindowOpen(CUISkillPointInit::kWindowId));
    Click(*choice, CUISkillPointInit::kCancel);
    EXPECT_FALSE(ui.IsWindowOpen(CUISkillPointInit::kWindowId));
    EXPECT_TRUE(Chat().empty());
}

TEST_F(PointResetChoice, ItemModeReleasesTheItemOnAnyCloseAndHandsTheResetToWindowTwentyFour) {
    // Content 42 is switched on before the book is used; the use is then expected to open the
    // choice window, mark the book as in use and leave a request pending.
    Switch(42, true);
    NuvorItem* book = Give(0x20, 1, 2, 50);
    ASSERT_TRUE(slots->TryUseSkillResetItem(book));
    EXPECT_TRUE(ui.IsWindowOpen(CUISkillPointInit::kWindowId));
    EXPECT_TRUE(book->inUse);
    EXPECT_TRUE(slots->IsRequestPending());
    // The close key closes the window like any other: code 84 releases the item and the request.
    ui.CloseWindow(CUISkillPointInit::kWindowId);
    EXPECT_FALSE(book->inUse);
    EXPECT_FALSE(slots->IsRequestPending());

    // Confirmed with window 24 there: its progress runs, clicks are ignored, closing reports nothing.
    auto* progress = new CPointResetItemUse(&ui);
    // Window 24 is added only now, so the first half of the test ran without it. From here on,
    // confirming passes the book's id to it and sets its progress going.
    ui.AddWindow(progress);
    ASSERT_TRUE(slots->TryUseSkillResetItem(book));
    Click(*choice, CUISkillPointInit::kOption1);
    Click(*choice, CUISkillPointInit::kConfirm);
    Answer(*choice->GetConfirmDialog(), 0);
    choice->Update(0.1f);
    EXPECT_TRUE(progress->IsBusy());
    EXPECT_EQ(progress->GetItemId(), book->GetId());
    // While the progress runs, Cancel must not close the window, because closing would release a
    // book that is still being used up. The test ends in this state and leaves the closing to
    // TearDown.
    Click(*choice, CUISkillPointInit::kCancel);
    EXPECT_TRUE(ui.IsWindowOpen(CUISkillPointInit::kWindowId));
    EXPECT_TRUE(book->inUse);
}

// ---------------------------------------------------------------- tickets

class Tickets : public NpcServiceWindows {
protected:
    void SetUp() override {
        NpcServiceWindows::SetUp();
        auto npc = std::make_unique<CNpcScript>();
        // The template's type word matches the key given to SetNpc below, which is how the windows
        // get from the NPC's key to his ticket value.
        npc->TypeWord = kFerryman;
        npc->Race = kFerryTicketValue;
        world.Templates().Insert(std::move(npc));
        auto town = std::make_unique<CPortalScript>();
        town->TypeWord = 0x1D0001;
        // Name is what an item's region is compared with, and KoreanName is what the window shows:
        // a ticket with region PORTAL_H01 reads "Human town".
        town->Name = "PORTAL_H01";
        town->KoreanName = "Human town";
        world.Templates().Insert(std::move(town));
        // The town, and two war-area portals of tile (4,0): in room 181 (area 1) and room 183 (area 2).
        root.WriteFile("world/region/4-0.rdf", kit::MakeRdfFile({{10, 20, kit::RegionRoomCell(125, 181)},
                                                                  {30, 40, kit::RegionRoomCell(125, 183)}}));
        // Built after the region file is written, since it is given the directory that holds it.
        // It is not owned by the fixture's member pointer and has to be released with
        // DestroyRegionMgr in TearDown.
        regions = CreateRegionMgr((root.Path() + "\\data").c_str(), (root.Path() + "\\world\\region").c_str());
        // The portals are placed on the very cells set in the region file. A stands at cell (10,
        // 20) of tile (4, 0), hence in room 181 and area 1; B stands at cell (30, 40), hence in
        // room 183 and area 2. Moving a portal or a cell alone would lose the war area.
        root.WriteFile("portals.ptl",
                       kit::MakePortalFile({{"PORTAL_H01", 1000.0f, 0.0f, 1000.0f},
                                            {"RANDOM_PORTAL_WSZ01_A", kit::CellCentre(4, 10), 0.0f, kit::CellCentre(0, 20)},
                                            {"RANDOM_PORTAL_WSZ01_B", kit::CellCentre(4, 30), 0.0f, kit::CellCentre(0, 40)}}));
        portals = std::make_unique<CPortalMgr>(&world.Templates());
        portals->Load(root.Path() + "/portals.ptl");
        ui.AddWindow(ticketWindow = new CUITicketWindow(&ui));
        ui.AddWindow(plainWindow = new CUITicketWindow2(&ui));
        root.WriteFile("bitmaps/interface4/ui/guildwar_entrance_regen.ui", Layout({0, 0, 0, 0, 0, 0}));
        ui.AddWindow(entrance = new CUIAreaOccupyGuildWarEntranceStep2(&ui));
        ticketWindow->SetNpc(EntityKey(kFerryman, kFerrymanId));
        plainWindow->SetNpc(EntityKey(kFerryman, kFerrymanId));
    }
    void TearDown() override {
        DestroyRegionMgr();
        NpcServiceWindows::TearDown();
    }
    // The script is shared by every item of the test, so setting its region changes the
    // destination of all tickets at once. The tests set it before dropping a ticket, as the
    // destination is worked out when the ticket is placed. The change ends with the test, because
    // each one builds its own item manager.
    CItemScript& Script() { return *const_cast<CItemScript*>(items->GetItemScriptManager()->Find(int(kServiceItem))); }
    NuvorItem* Ticket(uint32_t id, int slot, int subtype, int stack = 1) {
        NuvorItem* ticket = Give(id, 1, slot, 98, stack);
        ticket->SetAttribute(IAT_SUBTYPE, subtype);
        return ticket;
    }
    std::string Destination() const {
        return dynamic_cast<CUIControlTextBox*>(ticketWindow->GetControl(CUITicketWindow::kDestination))->GetText();
    }

    std::unique_ptr<CPortalMgr> portals;
    CRegionMgr* regions = nullptr;
    CUITicketWindow* ticketWindow = nullptr;
    CUITicketWindow2* plainWindow = nullptr;
    CUIAreaOccupyGuildWarEntranceStep2* entrance = nullptr;
};

TEST_F(Tickets, OnlyTheNpcsTicketsArePlacedAndTheUseSendsEighteenBytes) {
    Script().region = "PORTAL_H01";
    ui.OpenWindow(CUITicketWindow::kWindowId, 0);
    NuvorItem* other = Ticket(0x30, 2, 8);
    NuvorItem* first = Ticket(0x31, 3, kFerryTicketValue);
    NuvorItem* second = Ticket(0x32, 4, kFerryTicketValue, 5);
    // Each wrong item breaks just one condition: this scroll has the right subtype 7 but kind 43,
    // the other ticket has the right kind 98 but subtype 8.
    NuvorItem* scroll = Give(0x33, 1, 5, 43);
    scroll->SetAttribute(IAT_SUBTYPE, kFerryTicketValue);
    for (NuvorItem* wrong : {other, scroll}) {
        Drop(*ticketWindow, CUITicketWindow::kSlot, wrong);
        EXPECT_EQ(ticketWindow->GetTicket(), nullptr);
    }
    Drop(*ticketWindow, CUITicketWindow::kSlot, first);
    EXPECT_EQ(ticketWindow->GetTicket(), first);
    EXPECT_EQ(Destination(), "Human town");
    EXPECT_EQ(ticketWindow->StackText(), "");
    // A matching ticket replaces the first; a busy slot manager takes none.
    Drop(*ticketWindow, CUITicketWindow::kSlot, second);
    EXPECT_EQ(ticketWindow->GetTicket(), second);
    // The count is shown for the stack of five, while a single ticket leaves the text empty.
    EXPECT_EQ(ticketWindow->StackText(), "5");
    EXPECT_FALSE(first->inUse);
    EXPECT_TRUE(second->inUse);
    slots->request.requestPending = 1;
    Drop(*ticketWindow, CUITicketWindow::kSlot, first);
    EXPECT_EQ(ticketWindow->GetTicket(), second);
    // Has to be cleared again, or the later drops would be refused as well.
    slots->request.requestPending = 0;
    EXPECT_TRUE(Chat().empty());

    // Ticket type, id, bag, slot, the NPC's type word and id; again on every press.
    Click(*ticketWindow, CUITicketWindow::kUse);
    Click(*ticketWindow, CUITicketWindow::kUse);
    const auto frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    // Second ticket, id 0x32 in bag 1, slot 4: four bytes of type, four of id, one each for bag
    // and slot, then eight for the NPC, eighteen in all. Its stack of five is not part of the
    // request.
    const std::vector<uint8_t> golden = {0x31, 0x00, 0x28, 0x00, 0x32, 0x00, 0x00, 0x00, 0x01,
                                         0x04, 0x0A, 0x00, 0x05, 0x00, 0x23, 0x01, 0x00, 0x00};
    EXPECT_EQ(frames[0].opcode, 0x1414);
    EXPECT_EQ(frames[0].body, golden);
    EXPECT_EQ(frames[1].body, golden);

    // A ticket without a known destination names none; the release control empties the slot.
    Script().region = "PORTAL_NOWHERE";
    Drop(*ticketWindow, CUITicketWindow::kSlot, first);
    EXPECT_EQ(Destination(), "T1901104");
    Click(*ticketWindow, CUITicketWindow::kReleaseClose);
    EXPECT_FALSE(ui.IsWindowOpen(CUITicketWindow::kWindowId));
    EXPECT_FALSE(first->inUse);
    EXPECT_EQ(Destination(), "");

    // Window 366: the same ticket rule, always 0x1414.
    ui.OpenWindow(CUITicketWindow2::kWindowId, 0);
    Drop(*plainWindow, CUITicketWindow2::kSlot, other);
    EXPECT_EQ(plainWindow->GetTicket(), nullptr);
    Drop(*plainWindow, CUITicketWindow2::kSlot, first);
    Click(*plainWindow, CUITicketWindow2::kUse);
    const auto plain = Sent(1);
    ASSERT_EQ(plain.size(), 1u);
    // Offset 4 is the low byte of the item id, right after the four type bytes. 0x31 shows that
    // the first ticket was sent and not the refused one with id 0x30.
    EXPECT_EQ(plain[0].body[4], 0x31);

    // Seven controls where the window needs eight, so it must refuse to open.
    root.WriteFile("bitmaps/interface4/ui/npcquest_ticket.ui", Layout({0, 0, 10, 10, 10, 0, 0}));
    CUITicketWindow broken(&ui);
    EXPECT_FALSE(broken.IsOpenable());
}

TEST_F(Tickets, WarAreaDestinationsGoToTheEntranceWindowByArea) {
    ui.OpenWindow(CUITicketWindow::kWindowId, 0);
    // The role has to differ from group 5 for the refusal in area 2 to appear; the same role is
    // then let through in area 1.
    player->occupationWarRole = 2;  // not group 5
    NuvorItem* ticket = Ticket(0x40, 2, kFerryTicketValue);

    // Area 2 refuses a group other than 5: the two texts, the ticket released, the window open.
    Script().region = "RANDOM_PORTAL_WSZ01_B";
    Drop(*ticketWindow, CUITicketWindow::kSlot, ticket);
    // Already set by the drop, before Use is pressed. The press then takes the war area path
    // instead of sending the ticket request.
    EXPECT_EQ(ticketWindow->destinationIsWarArea, 1);
    Click(*ticketWindow, CUITicketWindow::kUse);
    EXPECT_EQ(Chat(), (std::vector<std::string>{"T70390/12", "T70391/12"}));
    EXPECT_EQ(ticketWindow->GetTicket(), nullptr);
    EXPECT_FALSE(ticket->inUse);
    EXPECT_TRUE(ui.IsWindowOpen(CUITicketWindow::kWindowId));

    // Area 1 is open to every group: window 219 takes area, value and ticket; 275 closes.
    Script().region = "RANDOM_PORTAL_WSZ01_A";
    Drop(*ticketWindow, CUITicketWindow::kSlot, ticket);
    Click(*ticketWindow, CUITicketWindow::kUse);
    EXPECT_TRUE(ui.IsWindowOpen(CUIAreaOccupyGuildWarEntranceStep2::kWindowId));
    EXPECT_EQ(entrance->areaIndex, 1);
    EXPECT_EQ(entrance->mode, CUIAreaOccupyGuildWarEntranceStep2::kTicketEntry);
    // The ticket passes on to the entrance window as the same object. Neither the refusal nor the
    // handover sends anything, which the last check of this test confirms.
    EXPECT_EQ(entrance->ticket, ticket);
    EXPECT_FALSE(ui.IsWindowOpen(CUITicketWindow::kWindowId));
    EXPECT_TRUE(Sent(0).empty());
}

// ---------------------------------------------------------------- temple entrance

TEST_F(NpcServiceWindows, TempleEntranceChargesTheFeeAndMovesThePlayerOnYes) {
    auto* temple = new CUIWarterTemple_Enter(&ui);
    ui.AddWindow(temple);
    ASSERT_TRUE(temple->IsOpenable());
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(temple->GetControl(CUIWarterTemple_Enter::kFeeText))->GetText(),
              "T1905300100,000T1905301");
    root.WriteFile("portals.ptl", kit::MakePortalFile({{"PORTAL_ENT_TEMPLE_01", 5000.0f, 40.0f, 7000.0f},
                                                       {"PORTAL_H01", 10.0f, 0.0f, 10.0f}}));
    CPortalMgr portals(&world.Templates());
    // The manager is local to this test and goes out of scope at the end of the body, before
    // TearDown runs.
    portals.Load(root.Path() + "/portals.ptl");
    // Chosen so that its bytes are easy to spot in the move report: 0x0A0B appears there as 0B 0A
    // 00 00.
    player->revivePoint = 0x0A0B;
    temple->SetNpc(EntityKey(0x5000B, 0x456));
    ui.OpenWindow(CUIWarterTemple_Enter::kWindowId, 0);

    // One below the fee of 100,000 is refused with a text and no request; exactly the fee is
    // enough.
    player->GetStatus()->money = 99999;
    Click(*temple, CUIWarterTemple_Enter::kEnter);
    EXPECT_EQ(Chat(), (std::vector<std::string>{"T1905302/12"}));
    EXPECT_TRUE(Sent(0).empty());
    player->GetStatus()->money = 100000;
    Click(*temple, CUIWarterTemple_Enter::kEnter);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1825);
    // The NPC's id 0x456 fills the first four bytes and the other four stay zero. His type word is
    // not sent.
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x56, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));

    // A refusal shows its text and closes.
    ASSERT_EQ(kit::DispatchBody(core, 0x1825, {8}), 0);
    EXPECT_EQ(Chat().back(), "T5101/12");
    EXPECT_FALSE(ui.IsWindowOpen(CUIWarterTemple_Enter::kWindowId));

    // Yes: the player stands at the entrance (no ground here to snap to) and reports it: kind 16,
    // the revive point, the value of the portal nearest to where the player stood.
    ui.OpenWindow(CUIWarterTemple_Enter::kWindowId, 0);
    ASSERT_EQ(kit::DispatchBody(core, 0x1825, {0}), 0);
    EXPECT_EQ(player->position.x, 5000.0f);
    EXPECT_EQ(player->position.z, 7000.0f);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x8002);
    // The first twelve bytes are the floats 5000, 40 and 7000 of the temple portal, then 0x10 for
    // kind 16. The nearest portal is sought from the old place at the origin, which gives
    // PORTAL_H01 at (10, 0, 10); a search after the move would find the temple entrance instead.
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x00, 0x40, 0x9C, 0x45, 0x00, 0x00, 0x20, 0x42, 0x00, 0xC0, 0xDA,
                                                    0x45, 0x10, 0x0B, 0x0A, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}));
    EXPECT_FALSE(ui.IsWindowOpen(CUIWarterTemple_Enter::kWindowId));
}

// ---------------------------------------------------------------- guild founding

class GuildFounding : public NpcServiceWindows {
protected:
    void SetUp() override {
        NpcServiceWindows::SetUp();
        reserved = std::make_unique<CReservedDef>(root.Path().c_str());
        // The cost of 1000 is defined before the guild window is built; the tests then expect to
        // find it in guild->cost.
        ASSERT_EQ(reserved->ParseArgs("SKEY_GENERAL_COST = 1000;", 14), 1);
        ui.AddWindow(guild = new CUINpcGuildManager(&ui));
        ASSERT_TRUE(guild->IsOpenable());
        guild->SetNpc(EntityKey(0x50007, 0x2A));
        // The starting values sit right on the limits: guild byte 3 is the lowest that passes
        // without switch 97, and the money equals the cost.
        player->guildLevel = 3;
        player->GetStatus()->money = 1000;
        Switch(97, false);
    }
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    void Name(const char* name) { guild->GetNameBox()->SetText(name); }
    // Opens the window, the confirmation by the found button, answers it and lets the window update.
    void FoundWith(const char* name, int answer) {
        ui.OpenWindow(CUINpcGuildManager::kWindowId, 0);
        Name(name);
        Click(*guild, CUINpcGuildManager::kFound);
        // The dialog must open even when the request will be refused later. A failure returns from
        // this helper only, not from the test.
        ASSERT_NE(guild->GetConfirm(), nullptr);
        Answer(*guild->GetConfirm(), answer);
        // Two updates with different jobs: the first lets the guild window act on the answer, the
        // second gives the window manager its own pass. Checks for a sent frame or a closed window
        // are made after both.
        guild->Update(0.1f);
        ui.Update(0.1f);
    }
    std::unique_ptr<CReservedDef> reserved;
    CUINpcGuildManager* guild = nullptr;
};

TEST_F(GuildFounding, NameLengthsMoneyAndTheTwoRequests) {
    EXPECT_EQ(guild->cost, 1000);
    // Cancel closes without a request; money equal to the cost is enough; 14 bytes pass.
    FoundWith("Knights", 1);
    EXPECT_FALSE(ui.IsWindowOpen(CUINpcGuildManager::kWindowId));
    EXPECT_TRUE(Sent(0).empty());
    FoundWith("FourteenBytesA", 0);
    EXPECT_FALSE(ui.IsWindowOpen(CUINpcGuildManager::kWindowId));
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1C01);
    // The name field is 18 bytes, so fourteen letters are followed by four zeros. The NPC's type
    // word 0x50007 and id 0x2A bring the body to 26 bytes.
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{'F', 'o', 'u', 'r', 't', 'e', 'e', 'n', 'B', 'y', 't', 'e', 's',
                                                    'A', 0, 0, 0, 0, 0x07, 0x00, 0x05, 0x00, 0x2A, 0x00, 0x00, 0x00}));
    // The box keeps 14 bytes; a longer name that reaches the check (an input made wider) is
    // refused with text 1000002 and keeps its text.
    ui.OpenWindow(CUINpcGuildManager::kWindowId, 0);
    CUIControlEditBox* box = guild->GetNameBox();
    box->SetText("FifteenBytesAbc");
    char kept[1024] = "";
    box->GetText(kept);
    EXPECT_STREQ(kept, "FifteenBytesAb");
    // Replaces the input with one that holds 32, so that all fifteen bytes can reach the length
    // check in RequestFoundGuild. With the usual input the name is cut to fourteen first and the
    // check never sees it.
    box->CreateInput(2, box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight(), 32);
    box->SetText("FifteenBytesAbc");
    EXPECT_FALSE(guild->RequestFoundGuild());
    EXPECT_EQ(Chat().back(), "T1000002/12");
    box->GetText(kept);
    EXPECT_STREQ(kept, "FifteenBytesAbc");
    EXPECT_TRUE(Sent(0).empty());
    // One short of the cost: no request.
    player->GetStatus()->money = 999;
    // FoundWith still expects the dialog to open at 999, so the shortage is caught when the answer
    // is carried out, not when the button is pressed.
    FoundWith("Knights", 0);
    EXPECT_TRUE(Sent(0).empty());

    // Switch 97: the guild quest's id follows (0x2101); without a flagged quest 7649 and no request.
    Switch(97, true);
    // Far above the cost, so that a missing request can only come from the missing quest.
    player->GetStatus()->money = 5000;
    QuestSystemManager quests(root.Path());
    FoundWith("Knights", 0);
    EXPECT_TRUE(Sent(0).empty());
    kit::QuestFile file;
    kit::QuestRecord quest;
    quest.questId = 0x1234;
    quest.npcId = 5;
    quest.guildCreation = 1;
    file.records.push_back(quest);
    root.WriteFile("data/quest.bin", kit::MakeQuestFile(file));
    // Built after quest.bin is written, because the first manager was created when the file did
    // not exist yet.
    QuestSystemManager withQuest(root.Path());
    // One entry of the completed list: the quest id as 34 12 00 00 and a zero byte, matching the
    // count of 1 passed below. The quest is both flagged for guild creation and completed before
    // founding is tried again.
    const std::string done = kit::LeBytes().I32(0x1234).U8(0).Str();
    withQuest.OnCompletedQuestList(reinterpret_cast<const uint8_t*>(done.data()), 1);
    FoundWith("Knights", 0);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2101);
    // Seven letters and eleven zeros fill the name field of 18 bytes, the NPC takes eight as in
    // the other request, and quest id 0x1234 adds four, thirty in all.
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{'K', 'n', 'i', 'g', 'h', 't', 's', 0, 0, 0, 0, 0, 0, 0, 0,
                                                    0, 0, 0, 0x07, 0x00, 0x05, 0x00, 0x2A, 0x00, 0x00, 0x00,
                                                    0x34, 0x12, 0x00, 0x00}));
}

TEST_F(GuildFounding, EnterOpensTheConfirmationAndLowGradesAreRefused) {
    ui.OpenWindow(CUINpcGuildManager::kWindowId, 0);
    // Sets the input's flag directly in place of a key press; the window picks it up in its next
    // update and opens the same dialog as the found button. No name has been entered at this
    // point.
    guild->GetNameBox()->GetInput()->m_enterPressed = true;
    guild->Update(0.1f);
    EXPECT_NE(guild->GetConfirm(), nullptr);
    ui.CloseWindow(CUINpcGuildManager::kWindowId);
    EXPECT_EQ(guild->GetConfirm(), nullptr);
    // Guild byte below 3 without switch 97: refused at once.
    player->guildLevel = 2;
    ui.OpenWindow(CUINpcGuildManager::kWindowId, 0);
    // The refusal is looked for after the manager's update, with the window opened normally before
    // it.
    ui.Update(0.1f);
    EXPECT_FALSE(ui.IsWindowOpen(CUINpcGuildManager::kWindowId));
    // A missing cost opens no dialog (every money check would pass).
    player->guildLevel = 3;
    reserved.reset();
    // Both sources of the cost are taken away: the table that defined it and the value the window
    // already holds. Any amount of money is at least -1, so the window has to stop before the
    // dialog.
    guild->cost = -1;
    ui.OpenWindow(CUINpcGuildManager::kWindowId, 0);
    Click(*guild, CUINpcGuildManager::kFound);
    EXPECT_EQ(guild->GetConfirm(), nullptr);
}

}  // namespace npc_service_windows_test
