// The reinforcement windows on their own: window 392 with its four pages and the roulette, the
// Trinity twin 555 and the safe reinforcement dialog 571, with the itemreinforce rows, the items and
// the answers 0x1453 / 0x1472 written by hand. Requests go to the game-server double.
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/Composition/ItemReinforceWindowManager.h"
#include "Interface3/Composition/TrinityItemReinforceWinManager.h"
#include "Interface3/Composition/UIItemReinforceRoulette.h"
#include "Interface3/Composition/UISafeReinforceDlg.h"
#include "Interface3/MainInterface/UISpecialReinforce12Ticket.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "Network/Disposer.h"
#include "Network/ItemUseMessages.h"
#include "Network/ProtocolData.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SoundFiles.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/ItemTableSchemas.h"
#include "tables/ReinforceMgr.h"
#include "tables/RuleTableSchemas.h"
#include "tables/TableSchemas.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kNpcType = (5u << 16) | 0x12;
constexpr uint32_t kNpcId = 902;
// Item types of the sample (kinds and grades are set on the items themselves).
constexpr uint32_t kSword = 0x2F2001, kArmor = 0x2F2002, kStone = 0x2F2003, kGem = 0x2F2004, kTicket = 0x2F2005,
                   kScroll = 0x2F2006, kTrinity = 0x2F2007, kMaterial = 0x2F2008, kNoRow = 0x2F2009,
                   kDisabled = 0x2F200A;

// A layout of control kinds: 'b' button, 'c' check box, 'i' image, 't' text box; 36 x 20 controls in
// rows of ten, 40 x 24 apart.
std::string Layout(const std::string& kinds) {
    kit::UiLayoutFile file;
    file.width = 420;
    file.height = 300;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const int type = kinds[i] == 'b' ? 0 : kinds[i] == 'c' ? 5 : kinds[i] == 'i' ? 1 : 10;
        kit::UiControlRecord c = kit::LayoutControl(type, 40 * int(i % 10), 24 * int(i / 10), 36, 20);
        if (type == 1) {
            c.imageId = 0xA52;
            c.height = 40;
        }
        file.controls.push_back(c);
    }
    return file.Bytes();
}

const std::string kNormalKinds = "bbbbbbt", kPremiumKinds = "bbbbbbbt",
                  kExKinds = "bbbbbt" + std::string(12, 'c') + std::string(12, 't');

std::vector<uint8_t> Vec(const kit::LeBytes& b) {
    const std::string s = b.Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// The 24-byte answer 0x1453: code, success, destroyed, 8 unread, work (inven, slot), 8 unread, side
// (inven, slot), new level.
std::vector<uint8_t> Answer(int code, int success, int destroyed, int workInven, int workSlot, int sideInven,
                            int sideSlot, int level) {
    kit::LeBytes b(24);
    b.At(0).U8(code).U8(success).U8(destroyed).At(11).U8(workInven).U8(workSlot).At(21).U8(sideInven).U8(sideSlot).U8(level);
    return Vec(b);
}

class ItemReinforce : public ::testing::Test {
protected:
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        const std::string folder = "bitmaps/interface4/ui/";
        root.WriteFile(folder + "ex_1-1.ui", Layout(kNormalKinds));
        root.WriteFile(folder + "ex_1-2.ui", Layout(kPremiumKinds));
        root.WriteFile(folder + "ex_2-1.ui", Layout(kExKinds));
        root.WriteFile(folder + "ex_2-2.ui", Layout(kExKinds));
        root.WriteFile(folder + "trinity_upgrade_1.ui", Layout(kNormalKinds));
        root.WriteFile(folder + "trinity_upgrade_2.ui", Layout(kPremiumKinds));
        root.WriteFile(folder + "uieffect_5.ui", Layout("iiiiii"));
        root.WriteFile(folder + "safereinforce.ui", Layout("bbbbb"));
        root.WriteFile(folder + "uieffect_2.ui", Layout("iiii"));
        root.WriteFile(folder + "center_bar_collate.ui", Layout("iit"));
        for (const char* wav : {"click.wav", "ing.wav", "suces.wav", "fail.wav", "clickclick.wav"})
            root.WriteFile(std::string("sound/interface/") + wav, kit::MakeWav(std::vector<int16_t>(400, 9), 1, 8000));
        sound.Start();

        // itemreinforce rows: the sword and the armour cost 3 stones, the Trinity weapon 1 gem;
        // a disabled row is not found.
        kit::RecordFileBuilder rows(ItemReinforceTableLayout());
        int id = 1;
        for (auto [type, resource, count] : {std::tuple{kSword, kStone, 3}, {kArmor, kStone, 3}, {kTrinity, kGem, 1}})
            rows.Add().Set("Id", id++).Set("ItemType", int(type)).Set("ResourceType", int(resource)).Set("ResourceValue", count);
        rows.Add().Set("Disable", 1).Set("Id", id++).Set("ItemType", int(kDisabled)).Set("ResourceType", int(kStone)).Set("ResourceValue", 1);
        rows.WriteTo(root, "data/ItemReinforce.bin");
        ASSERT_TRUE(reinforceTable.Load((root.Path() + "\\data\\itemreinforce.bin").c_str()));

        kit::WriteRequiredItemData(root);
        const TableLayout& etc = ItemEtcTableLayout();
        kit::RecordFileBuilder etcRows(etc);
        for (uint32_t type : {kSword, kArmor, kStone, kGem, kTicket, kScroll, kTrinity, kMaterial, kNoRow, kDisabled})
            kit::AddItemRecord(etcRows, etc, int(type), "Item" + std::to_string(type & 0xFF), 73).Set("MaxStack", 50);
        etcRows.WriteTo(root, "data/ItemEtc.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);

        kit::RecordFileBuilder text(TextTableLayout());
        for (int t : {6496, 6553, 6554, 6569, 6571, 6573, 6574, 6700, 3955, 3956, 3959, 200000, 200003, 200006, 200024, 200046})
            text.Add().Set("ID", t).Set("Text", "T" + std::to_string(t));
        text.Add().Set("ID", 6570).Set("Text", "need {0} x{1}");
        text.Add().Set("ID", 9153).Set("Text", "refused {0}");
        text.WriteTo(root, "data/Text.bin");
        texts = std::make_unique<CTextMgr>((root.Path() + "\\data").c_str());

        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 77).At(0, 0, 0).Insert(world.Scene())));
        g_pPlayerEntity = player.get();
        slots = player->GetItemSlotManager();
        slots->SetOwner(player.get());
        npc = kit::EntityBuilder(5, 0x12, kNpcId).At(300, 0, 400).Insert(world.Scene());

        for (CUIBase* w : std::initializer_list<CUIBase*>{reinforce = new CItemReinforceWindowManager(&ui),
                                                          trinity = new CTrinityItemReinforceWinManager(&ui),
                                                          safe = new CUISafeReinforceDlg(&ui),
                                                          progress = new CUIEffect_SF(&ui)})
            ui.AddWindow(w);
        reinforce->SetNpc(EntityKey(kNpcType, kNpcId));
        trinity->SetNpc(EntityKey(kNpcType, kNpcId));
        RegisterItemUseAnswers(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        for (int w : {392, 555, 571, 239}) ui.CloseWindow(w);
        ui.Update(0.0f);
        world.Scene().RemoveEntity(player.get());
        g_pPlayerEntity = nullptr;
        sound.Stop();
    }
    // An item of the type in the first empty bag slot, with its kind (attribute 0), grade
    // (attribute 1) and stack.
    NuvorItem* Give(uint32_t type, int kind, int grade = 11, int stack = 1) {
        NuvorItem* item = items->CreateItemFromID2(NuvorID2(type, ++nextId));
        item->SetAttribute(0, kind);
        item->SetAttribute(1, grade);
        item->SetAttribute(IAT_CUR_STACK, stack);
        int inven = 0, slot = 0;
        EXPECT_TRUE(slots->FindEmptyBagSlot(inven, slot));
        EXPECT_TRUE(slots->SetItem(inven, slot, item, nullptr));
        return item;
    }
    bool Click(CUIBase& window, CUIBase& page, int control) {
        CUIControlBase* c = page.GetControl(control);
        if (!c) return false;
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        window.OnLButtonDown();
        return window.OnLButtonUp();
    }
    // Carries the item from its bag and lets it go over the control.
    void Drop(CUIBase& window, CUIBase& page, int control, NuvorItem* item, int fromInven = 1) {
        CUIControlBase* c = page.GetControl(control);
        ASSERT_NE(c, nullptr);
        cursor.Mouse().SetPickedItem(item);
        cursor.Mouse().SetSourceContainer(fromInven);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        window.OnLButtonUp();
        cursor.Mouse().Clear();
    }
    void Content(int n, bool on) { contents.RegisterContent(n, on ? 1 : 0, TAG_1_0_0_0, -1); }
    CReinforceChildWindow& Page(CReinforceWinManagerBase& w) { return *w.CurrentChild(); }
    std::vector<std::string> Chat() const {
        std::vector<std::string> lines;
        for (const auto& m : chat.History()) lines.push_back(m.text + "/" + std::to_string(m.type));
        return lines;
    }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core.FlushSend();
        server.WaitForFrames(count);
        return server.Received();
    }
    size_t CountOf(uint16_t opcode) {
        core.FlushSend();
        server.WaitForFrames(1, 200);
        size_t n = 0;
        for (const auto& f : server.Received()) n += f.opcode == opcode;
        return n;
    }
    // One frame's step of a window; the clock moves with it.
    void Step(CUIBase& window, float dt) {
        clock.AdvanceSeconds(dt);
        window.Update(dt);
    }
    // Frames of the manager: Update then Show, until the pending request ends (or max frames).
    int RunFrames(CUIBase& window, int max, float dt = 0.05f) {
        int n = 0;
        for (; n < max && slots->IsRequestPending(); ++n) {
            Step(window, dt);
            window.Show();
        }
        return n;
    }
    NuvorItem* Ready(uint32_t type = kSword, int kind = 1) {
        NuvorItem* work = Give(type, kind);
        Give(kStone, 73, 0, 5);
        return work;
    }

    kit::ScriptedClock clock;
    kit::TempDataRoot root;
    kit::SoundRig sound{root};
    kit::CursorState cursor;
    kit::TextQueue queue;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    CContentsManager contents;
    CChatWindows chat;
    NuvorSystemClass system;
    CItemReinforceMgr reinforceTable;
    std::unique_ptr<NuvorItemManager> items;
    std::unique_ptr<CTextMgr> texts;
    kit::EntityWorld world;
    CUIMgr ui{false};
    CUIEffectMgr effects;
    std::unique_ptr<CPlayer> player;
    EntityObjectClass* npc = nullptr;
    NuvorItemSlotManager* slots = nullptr;
    CItemReinforceWindowManager* reinforce = nullptr;
    CTrinityItemReinforceWinManager* trinity = nullptr;
    CUISafeReinforceDlg* safe = nullptr;
    CUIEffect_SF* progress = nullptr;
    uint32_t nextId = 0x100;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
};

TEST_F(ItemReinforce, LayoutsWithAnotherControlCountLeaveTheWindowsUnopenable) {
    for (int role = 0; role < 4; ++role) EXPECT_TRUE(reinforce->Child(role)->IsOpenable()) << role;
    EXPECT_TRUE(reinforce->Roulette()->IsOpenable());
    EXPECT_TRUE(safe->IsOpenable());
    const std::string folder = "bitmaps/interface4/ui/";
    root.WriteFile(folder + "ex_1-1.ui", Layout("bbbbbb"));
    root.WriteFile(folder + "ex_2-2.ui", Layout(kExKinds + "t"));
    root.WriteFile(folder + "trinity_upgrade_2.ui", Layout(kNormalKinds));
    root.WriteFile(folder + "uieffect_5.ui", Layout("iiiiib"));
    root.WriteFile(folder + "safereinforce.ui", Layout("bbbb"));
    CItemReinforceWindowManager again(&ui);
    EXPECT_FALSE(again.Child(0)->IsOpenable());
    EXPECT_TRUE(again.Child(1)->IsOpenable());
    EXPECT_FALSE(again.Child(3)->IsOpenable());
    EXPECT_FALSE(again.Roulette()->IsOpenable());
    EXPECT_FALSE(again.CanOpen());
    EXPECT_FALSE(CTrinityItemReinforceWinManager(&ui).Child(1)->IsOpenable());
    EXPECT_FALSE(CUISafeReinforceDlg(&ui).IsOpenable());
}

// Placement: a record, grade 11 and no Trinity kind; nothing from the equipment; the ticket rule.
TEST_F(ItemReinforce, WorkItemPlacementRulesAndTheTicketRule) {
    ui.OpenWindow(392, 0);
    NuvorItem* noRow = Give(kNoRow, 1);
    NuvorItem* disabled = Give(kDisabled, 1);
    NuvorItem* grade12 = Give(kSword, 1, 12);
    NuvorItem* trinityKind = Give(kSword, 233);
    for (NuvorItem* refused : {noRow, disabled, grade12, trinityKind}) {
        Drop(*reinforce, Page(*reinforce), 5, refused);
        EXPECT_EQ(reinforce->WorkItem(), nullptr);
        EXPECT_FALSE(refused->inUse);
    }
    NuvorItem* sword = Give(kSword, 1);
    Drop(*reinforce, Page(*reinforce), 5, sword, 0);  // from the equipment
    EXPECT_EQ(reinforce->WorkItem(), nullptr);
    Drop(*reinforce, Page(*reinforce), 5, sword);
    EXPECT_EQ(reinforce->WorkItem(), sword);
    EXPECT_TRUE(sword->inUse);
    // Control 5 clicked takes it out again.
    ASSERT_TRUE(Click(*reinforce, Page(*reinforce), 5));
    EXPECT_EQ(reinforce->WorkItem(), nullptr);
    EXPECT_FALSE(sword->inUse);

    // Switch 223 with a kind-205 ticket: a kind-1 item is refused with 6700, a kind-13 one taken.
    Content(reinforce::kContentTicket, true);
    NuvorItem* ticket = Give(kTicket, 205);
    reinforce->SetTicketItem(ticket);
    EXPECT_TRUE(ticket->inUse);
    Drop(*reinforce, Page(*reinforce), 5, sword);
    EXPECT_EQ(reinforce->WorkItem(), nullptr);
    EXPECT_EQ(Chat().back(), "T6700/12");
    NuvorItem* armor = Give(kArmor, 13);
    Drop(*reinforce, Page(*reinforce), 5, armor);
    EXPECT_EQ(reinforce->WorkItem(), armor);
    ui.CloseWindow(392);
    EXPECT_FALSE(ticket->inUse);
    EXPECT_FALSE(armor->inUse);
    EXPECT_EQ(reinforce->TicketItem(), nullptr);
}

// The 33-byte request: work and side references, the chosen option and its u16 value at 21, ticket.
TEST_F(ItemReinforce, RequestBytesResourcesAndTickets) {
    ui.OpenWindow(392, 0);
    NuvorItem* sword = Give(kSword, 1);
    Drop(*reinforce, Page(*reinforce), 5, sword);
    // Two stones are not three: 6496, nothing sent; the resource line shows the shortfall in red.
    NuvorItem* stones = Give(kStone, 73, 0, 2);
    reinforce->Show();
    EXPECT_EQ(craft::BoxText(*reinforce->Child(0), 6), "need Item" + std::to_string(kStone & 0xFF) + " x1");
    ASSERT_TRUE(Click(*reinforce, Page(*reinforce), 3));
    EXPECT_EQ(Chat().back(), "T6496/12");
    EXPECT_EQ(CountOf(0x1453), 0u);
    stones->SetAttribute(IAT_CUR_STACK, 4);
    reinforce->Show();
    EXPECT_EQ(craft::BoxText(*reinforce->Child(0), 6), "T6571");

    // Premium with a side item: the request carries both.
    ASSERT_TRUE(Click(*reinforce, Page(*reinforce), 2));
    ASSERT_EQ(reinforce->GetMode(), 1);
    EXPECT_EQ(reinforce->WorkItem(), nullptr);  // the switch releases the items
    Drop(*reinforce, Page(*reinforce), 5, sword);
    NuvorItem* material = Give(kMaterial, 201);
    Drop(*reinforce, Page(*reinforce), 6, material);
    ASSERT_EQ(reinforce->SideItem(), material);
    ASSERT_TRUE(Click(*reinforce, Page(*reinforce), 3));
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1453);
    EXPECT_EQ(frames[0].body, Vec(kit::LeBytes()
                                      .U32(kSword).U32(sword->GetId().id).U8(sword->inven).U8(sword->slot)
                                      .U32(kMaterial).U32(material->GetId().id).U8(material->inven).U8(material->slot)
                                      .U8(0).U16(0).U8(0).U8(0).U32(0).U32(0)));
    EXPECT_TRUE(slots->IsRequestPending());
    EXPECT_EQ(slots->interactionState, 17);
    // While pending: no second request, the close controls and the switch do nothing, no distance check.
    ASSERT_TRUE(Click(*reinforce, Page(*reinforce), 3));
    ASSERT_TRUE(Click(*reinforce, Page(*reinforce), 2));
    EXPECT_EQ(reinforce->GetMode(), 1);
    EXPECT_EQ(CountOf(0x1453), 1u);
}

TEST_F(ItemReinforce, TicketsUnderSwitch223) {
    Content(reinforce::kContentTicket, true);
    ui.OpenWindow(392, 0);
    NuvorItem* sword = Ready();
    Drop(*reinforce, Page(*reinforce), 5, sword);
    ASSERT_EQ(reinforce->WorkItem(), sword);  // no ticket held: nothing to compare with
    ASSERT_TRUE(Click(*reinforce, Page(*reinforce), 3));
    EXPECT_EQ(CountOf(0x1453), 0u);
    NuvorItem* ticket = Give(kTicket, 204, 0, 2);
    reinforce->SetTicketItem(ticket);
    ASSERT_TRUE(Click(*reinforce, Page(*reinforce), 3));
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, Vec(kit::LeBytes()
                                      .U32(kSword).U32(sword->GetId().id).U8(sword->inven).U8(sword->slot)
                                      .U32(0).U32(0).U8(0).U8(0).U8(0).U16(0)
                                      .U8(ticket->inven).U8(ticket->slot).U32(kTicket).U32(ticket->GetId().id)));
    // The answer lowers the ticket's stack by one.
    ASSERT_EQ(kit::DispatchBody(core, 0x1453, Answer(0, 1, 0, sword->inven, sword->slot, 0, 0, 1)), 0);
    EXPECT_EQ(ticket->GetAttribute(9), 1);
}

// A 14-option item at level 0 opens the option choice (also from the Premium window); the later
// request carries the chosen option, its value and the side item; without a row 6573.
TEST_F(ItemReinforce, FourteenOptionsOpenTheOptionChoice) {
    ui.OpenWindow(392, 0);
    NuvorItem* sword = Ready();
    const int numbers[14] = {1, 7, 16, 50, 3, 4, 5, 6, 9, 10, 20, 21, 41, 777};
    for (int i = 0; i < 14; ++i) sword->SetOption(numbers[i], 300 + i);
    sword->SetOption(7, 0x1234);
    ASSERT_TRUE(Click(*reinforce, Page(*reinforce), 2));  // Premium
    Drop(*reinforce, Page(*reinforce), 5, sword);
    NuvorItem* material = Give(kMaterial, 201);
    const uint32_t materialId = material->GetId().id;  // the item is gone after the answer
    Drop(*reinforce, Page(*reinforce), 6, material);
    ASSERT_TRUE(Click(*reinforce, Page(*reinforce), 3));
    ASSERT_EQ(reinforce->GetMode(), 2);
    EXPECT_EQ(CountOf(0x1453), 0u);
    CReinforceChildWindow& ex = Page(*reinforce);
    ASSERT_EQ(ex.GetRole(), CReinforceChildWindow::kNormalEx);
    // Rows in ascending option number, by their formats (option 41 is not in the table: its row
    // stays empty); the 13th/14th are kept but not shown.
    EXPECT_EQ(craft::BoxText(ex, 18), "T200000 +300");
    EXPECT_EQ(craft::BoxText(ex, 19), "T200003 +304");
    EXPECT_EQ(craft::BoxText(ex, 23), "T200006 +4660%");
    EXPECT_EQ(craft::BoxText(ex, 26), "T200024 302%");
    EXPECT_EQ(craft::BoxText(ex, 29), "");
    EXPECT_EQ(reinforce->ShownOption(11), 41);
    EXPECT_EQ(reinforce->ShownOption(12), 50);
    EXPECT_EQ(reinforce->ShownOption(13), 777);
    // Without a chosen row: 6573.
    ASSERT_TRUE(Click(*reinforce, ex, 2));
    EXPECT_EQ(Chat().back(), "T6573/12");
    ASSERT_TRUE(Click(*reinforce, ex, 6 + 5));  // row 5: option 7
    EXPECT_EQ(reinforce->GetChosenRow(), 5);
    EXPECT_TRUE(dynamic_cast<CUIControlCheckBox*>(ex.GetControl(11))->GetCheck());
    ASSERT_TRUE(Click(*reinforce, ex, 6 + 2));
    EXPECT_FALSE(dynamic_cast<CUIControlCheckBox*>(ex.GetControl(11))->GetCheck());
    ASSERT_TRUE(Click(*reinforce, ex, 6 + 5));
    ASSERT_TRUE(Click(*reinforce, ex, 2));
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, Vec(kit::LeBytes()
                                      .U32(kSword).U32(sword->GetId().id).U8(sword->inven).U8(sword->slot)
                                      .U32(kMaterial).U32(material->GetId().id).U8(material->inven).U8(material->slot)
                                      .U8(7).U16(0x1234).U8(0).U8(0).U32(0).U32(0)));
    // Failure without destruction still applies the level and removes the chosen option; the
    // kind-201 material goes (the roulette runs: target gain 0).
    ASSERT_EQ(kit::DispatchBody(core, 0x1453, Answer(0, 0, 0, sword->inven, sword->slot, material->inven, material->slot, 0)), 0);
    EXPECT_TRUE(reinforce->Roulette()->IsActive());
    EXPECT_LT(RunFrames(*reinforce, 2000), 2000);
    EXPECT_EQ(Chat().back(), "T6554/12");
    int value = 0;
    EXPECT_FALSE(sword->FindOption(7, &value));
    EXPECT_EQ(sword->GetOption(85), 0);
    EXPECT_EQ(slots->FindItem(NuvorID2(kMaterial, materialId)), nullptr);
    EXPECT_EQ(reinforce->WorkItem(), sword);
    EXPECT_EQ(reinforce->SideItem(), nullptr);
}

// The gauge path: 3.0 s and window 239 both end before the answer applies; success +6553 and the
// level; failure with the destroyed byte deletes the work item; resources consumed, stops early.
TEST_F(ItemReinforce, GaugeAnswersApplyAfterBothEnded) {
    ui.OpenWindow(392, 0);
    NuvorItem* sword = Give(kSword, 1);
    NuvorItem* stones1 = Give(kStone, 73, 0, 2);
    NuvorItem* stones2 = Give(kStone, 73, 0, 4);
    Drop(*reinforce, Page(*reinforce), 5, sword);
    ASSERT_TRUE(Click(*reinforce, Page(*reinforce), 3));
    ASSERT_EQ(Sent(1).size(), 1u);
    const NuvorID2 firstStones = stones1->GetId();
    ASSERT_EQ(kit::DispatchBody(core, 0x1453, Answer(0, 1, 0, sword->inven, sword->slot, 0, 0, 4)), 0);
    // 2 + 1 of 4: the first stack is deleted, the second lowered.
    EXPECT_EQ(slots->FindItem(firstStones), nullptr);
    EXPECT_EQ(stones2->GetAttribute(9), 3);
    ASSERT_NE(reinforce->GetGauge(), nullptr);
    EXPECT_TRUE(progress->IsActive());
    EXPECT_EQ(sword->GetOption(85), 0);  // not before the animation
    const int frames = RunFrames(*reinforce, 400, 0.05f);
    EXPECT_GE(frames, 60);  // 3.0 s at 0.05 s a frame
    EXPECT_LT(frames, 400);
    EXPECT_EQ(sword->GetOption(85), 4);
    EXPECT_EQ(Chat().back(), "T6553/12");
    auto played = sound.Played();
    EXPECT_NE(std::find(played.begin(), played.end(), "ing.wav"), played.end());
    EXPECT_EQ(played.back(), "suces.wav");
    EXPECT_FALSE(progress->IsActive());
    EXPECT_EQ(reinforce->GetGauge(), nullptr);
    EXPECT_EQ(slots->interactionState, 0);
    EXPECT_EQ(reinforce->WorkItem(), sword);
    ASSERT_FALSE(effects.Effects().empty());

    // Failure with the destroyed byte: the sword is deleted and forgotten; only 3 stones left, so the
    // consumption stops when none is found (3 of 3 taken, none owed).
    ASSERT_TRUE(Click(*reinforce, Page(*reinforce), 3));
    ASSERT_TRUE(slots->IsRequestPending());
    const NuvorID2 swordId = sword->GetId();
    ASSERT_EQ(kit::DispatchBody(core, 0x1453, Answer(0, 0, 1, sword->inven, sword->slot, 0, 0, 0)), 0);
    EXPECT_LT(RunFrames(*reinforce, 400), 400);
    EXPECT_EQ(slots->FindItem(swordId), nullptr);
    EXPECT_EQ(reinforce->WorkItem(), nullptr);
    EXPECT_EQ(Chat().back(), "T6554/12");
    EXPECT_EQ(sound.Played().back(), "fail.wav");
}

TEST_F(ItemReinforce, ErrorCodeAnimatesThenShowsTheErrorAndConsumesNothing) {
    ui.OpenWindow(392, 0);
    NuvorItem* sword = Ready();
    Drop(*reinforce, Page(*reinforce), 5, sword);
    ASSERT_TRUE(Click(*reinforce, Page(*reinforce), 3));
    ASSERT_EQ(kit::DispatchBody(core, 0x1453, Answer(7, 0, 0, sword->inven, sword->slot, 0, 0, 9)), 0);
    EXPECT_EQ(slots->CountItemsOfType(kStone), 5);
    EXPECT_TRUE(progress->IsActive());
    EXPECT_LT(RunFrames(*reinforce, 400), 400);
    EXPECT_EQ(sword->GetOption(85), 0);
    EXPECT_EQ(reinforce->WorkItem(), nullptr);
    EXPECT_FALSE(sword->inUse);
}

// Closed while the gauge runs (the ticket use reopens the window): the kept answer still applies and
// the request ends; an answer for a window that does not exist ends the request too.
TEST_F(ItemReinforce, ClosingDuringTheAnimationStillAppliesTheAnswer) {
    ui.OpenWindow(392, 0);
    NuvorItem* sword = Ready();
    Drop(*reinforce, Page(*reinforce), 5, sword);
    ASSERT_TRUE(Click(*reinforce, Page(*reinforce), 3));
    ASSERT_EQ(kit::DispatchBody(core, 0x1453, Answer(0, 1, 0, sword->inven, sword->slot, 0, 0, 2)), 0);
    ASSERT_NE(reinforce->GetGauge(), nullptr);
    ui.CloseWindow(392);
    EXPECT_EQ(sword->GetOption(85), 2);
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_FALSE(sword->inUse);
    EXPECT_EQ(reinforce->GetGauge(), nullptr);
    EXPECT_FALSE(progress->IsActive());

    ui.CloseWindow(555);
    ui.RemoveWindow(trinity);
    std::unique_ptr<CTrinityItemReinforceWinManager> removed(trinity);
    trinity = nullptr;
    NuvorItem* weapon = Give(kTrinity, 233, 21);
    slots->request.requestPending = 1;
    slots->request.opcode = 0x1453;
    ASSERT_EQ(kit::DispatchBody(core, 0x1453, Answer(0, 1, 0, weapon->inven, weapon->slot, 0, 0, 2)), 0);
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_EQ(weapon->GetOption(85), 0);
}

TEST_F(ItemReinforce, NpcDistanceClosesExceptWhilePendingOrUnderSwitch223) {
    ui.OpenWindow(392, 0);
    Step(*reinforce, 0.05f);
    ui.Update(0.0f);
    EXPECT_TRUE(ui.IsWindowOpen(392));  // 500 away
    npc->position.x = 1200.0f;
    npc->position.z = 0.0f;
    slots->request.requestPending = 1;
    Step(*reinforce, 0.05f);
    ui.Update(0.0f);
    EXPECT_TRUE(ui.IsWindowOpen(392));
    slots->ClearPendingRequest();
    Content(reinforce::kContentTicket, true);
    Step(*reinforce, 0.05f);
    ui.Update(0.0f);
    EXPECT_TRUE(ui.IsWindowOpen(392));
    Content(reinforce::kContentTicket, false);
    Step(*reinforce, 0.05f);
    ui.Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(392));
}

// The reel, frame by frame (Update, then Show draws and steps the pictures).
struct ReelCase {
    int gain;
    int picture;
};

TEST_F(ItemReinforce, RouletteStopsOnTheTargetPicture) {
    for (const ReelCase& c : {ReelCase{0, 0}, {2, 2}, {4, 0}, {-1, 0}, {1, 1}, {3, 3}}) {
        CUIItemReinforceRoulette& reel = *reinforce->Roulette();
        reel.Activate();
        reel.SetTarget(c.gain);
        EXPECT_EQ(reel.GetTargetPicture(), c.picture);
        int frames = 0;
        while (reel.GetPhase() != CUIItemReinforceRoulette::kStopped && frames < 5000) {
            reel.Update(1.0f / 60.0f);
            reel.Show();
            ++frames;
        }
        ASSERT_LT(frames, 5000) << c.gain;
        EXPECT_EQ(reel.GetShownPicture(), c.picture) << c.gain;
        EXPECT_EQ(reel.GetOffset(), 0.0f) << c.gain;
        reel.Deactivate();
    }
}

// Slowed down while the target is shown and the next picture has begun to come in: the speed falls
// by 1.5 a frame through zero and the reel runs back to offset 0. Frame times and targets are tried
// until that case comes up; every run still ends on its target, in the frame.
TEST_F(ItemReinforce, RouletteRunsBackToTheTarget) {
    CUIItemReinforceRoulette& reel = *reinforce->Roulette();
    int reversals = 0;
    for (int target = 0; target < 4; ++target)
        for (float dt = 0.010f; dt < 0.040f; dt += 0.0013f) {
            reel.Activate();
            reel.SetTarget(target);
            bool reversed = false, monotone = true;
            float lastOffset = 0.0f;
            int frames = 0;
            while (reel.GetPhase() != CUIItemReinforceRoulette::kStopped && frames++ < 20000) {
                reel.Update(dt);
                reel.Show();
                if (reel.GetSpeed() < 0.0f) {
                    reversed = true;
                    monotone = monotone && reel.GetOffset() <= lastOffset + 0.001f && reel.GetShownPicture() == target;
                }
                lastOffset = reel.GetOffset();
            }
            ASSERT_EQ(reel.GetPhase(), CUIItemReinforceRoulette::kStopped);
            EXPECT_EQ(reel.GetShownPicture(), target);
            EXPECT_EQ(reel.GetOffset(), 0.0f);
            EXPECT_TRUE(monotone);
            reversals += reversed;
            reel.Deactivate();
        }
    EXPECT_GT(reversals, 0);
}

// The result applies 1.0 s after the stop.
TEST_F(ItemReinforce, RouletteResultOneSecondAfterTheStop) {
    ui.OpenWindow(392, 0);
    NuvorItem* sword = Ready();
    ASSERT_TRUE(Click(*reinforce, Page(*reinforce), 2));
    Drop(*reinforce, Page(*reinforce), 5, sword);
    NuvorItem* material = Give(kMaterial, 201);
    Drop(*reinforce, Page(*reinforce), 6, material);
    sword->SetOption(85, 1);
    ASSERT_TRUE(Click(*reinforce, Page(*reinforce), 3));
    ASSERT_EQ(kit::DispatchBody(core, 0x1453, Answer(0, 1, 0, sword->inven, sword->slot, material->inven, material->slot, 3)), 0);
    CUIItemReinforceRoulette& reel = *reinforce->Roulette();
    ASSERT_TRUE(reel.IsActive());
    EXPECT_EQ(reel.GetTargetPicture(), 2);
    EXPECT_EQ(reinforce->GetGauge(), nullptr);
    int guard = 0;
    while (reel.GetPhase() != CUIItemReinforceRoulette::kStopped && guard++ < 20000) {
        Step(*reinforce, 0.02f);
        reinforce->Show();
    }
    ASSERT_EQ(reel.GetPhase(), CUIItemReinforceRoulette::kStopped);
    for (int i = 0; i < 45; ++i) Step(*reinforce, 0.02f);  // 0.9 s
    EXPECT_EQ(sword->GetOption(85), 1);
    EXPECT_TRUE(slots->IsRequestPending());
    for (int i = 0; i < 6; ++i) Step(*reinforce, 0.02f);
    EXPECT_EQ(sword->GetOption(85), 3);
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_FALSE(reel.IsActive());
    EXPECT_EQ(Chat().back(), "T6553/12");
}

// Trinity: placement, the side-item bounds of a kind-242 material, a new work item drops the side
// item, and the answer goes by the kind at its work position.
TEST_F(ItemReinforce, TrinityBoundsAndRouting) {
    ui.OpenWindow(555, 0);
    trinity->SetMode(1);
    ASSERT_EQ(Page(*trinity).GetRole(), CReinforceChildWindow::kPremium);
    trinity->SetMode(2);
    EXPECT_EQ(Page(*trinity).GetRole(), CReinforceChildWindow::kNormal);
    trinity->SetMode(1);
    NuvorItem* plain = Give(kSword, 1);
    Drop(*trinity, Page(*trinity), 5, plain);
    EXPECT_EQ(trinity->WorkItem(), nullptr);
    NuvorItem* weapon = Give(kTrinity, 233, 21);
    weapon->SetAttribute(165, 30);
    Drop(*trinity, Page(*trinity), 5, weapon);
    ASSERT_EQ(trinity->WorkItem(), weapon);
    struct Bounds {
        int lower, upper;
        bool taken;
    };
    for (const Bounds& b : {Bounds{35, 0, false}, {20, 40, true}, {0, 0, true}, {0, 25, false}}) {
        NuvorItem* material = Give(kMaterial, 242);
        material->SetAttribute(156, b.lower);
        material->SetAttribute(157, b.upper);
        Drop(*trinity, Page(*trinity), 6, material);
        EXPECT_EQ(trinity->SideItem() == material, b.taken) << b.lower << "-" << b.upper;
        if (!b.taken) EXPECT_EQ(Chat().back(), "T3959/6");
        if (b.taken) ASSERT_TRUE(Click(*trinity, Page(*trinity), 6));
    }
    NuvorItem* armorMaterial = Give(kMaterial, 201);
    Drop(*trinity, Page(*trinity), 6, armorMaterial);
    EXPECT_EQ(Chat().back(), "T3955/12");
    // A side item placed first is dropped by a new work item.
    ASSERT_TRUE(Click(*trinity, Page(*trinity), 5));
    ASSERT_EQ(trinity->WorkItem(), nullptr);
    NuvorItem* material = Give(kMaterial, 242);
    Drop(*trinity, Page(*trinity), 6, material);
    ASSERT_EQ(trinity->SideItem(), material);
    Drop(*trinity, Page(*trinity), 5, weapon);
    EXPECT_EQ(trinity->WorkItem(), weapon);
    EXPECT_EQ(trinity->SideItem(), nullptr);
    EXPECT_FALSE(material->inUse);

    // Routing: an answer for the Trinity item reaches 555 (gauge), for another item 392.
    Give(kGem, 73, 0, 2);
    trinity->SetMode(0);
    ASSERT_TRUE(Click(*trinity, Page(*trinity), 3));
    ASSERT_EQ(Sent(1).size(), 1u);
    ASSERT_EQ(kit::DispatchBody(core, 0x1453, Answer(0, 1, 0, weapon->inven, weapon->slot, 0, 0, 2)), 0);
    EXPECT_NE(trinity->GetGauge(), nullptr);
    EXPECT_EQ(reinforce->GetGauge(), nullptr);
    EXPECT_LT(RunFrames(*trinity, 400), 400);
    EXPECT_EQ(weapon->GetOption(85), 2);
    ui.OpenWindow(392, 0);
    ASSERT_EQ(kit::DispatchBody(core, 0x1453, Answer(0, 1, 0, plain->inven, plain->slot, 0, 0, 2)), 0);
    EXPECT_NE(reinforce->GetGauge(), nullptr);
}

// The safe dialog: kinds and grades, the 21-byte request, the error, the answer writing option 79,
// close doing nothing while pending.
TEST_F(ItemReinforce, SafeReinforceDialog) {
    NuvorItem* scroll = Give(kScroll, 244, 0, 1);
    ui.OpenWindow(571, 0);
    safe->SetScroll(scroll);
    EXPECT_TRUE(scroll->inUse);
    NuvorItem* kind19 = Give(kArmor, 19);
    EXPECT_FALSE(safe->DropItem(kind19));
    NuvorItem* kind18 = Give(kArmor, 18, 11);
    EXPECT_TRUE(CUISafeReinforceDlg::CanSafeReinforceItem(kind18));
    EXPECT_FALSE(CUISafeReinforceDlg::CanSafeReinforceItem(Give(kArmor, 18, 12)));
    Drop(*safe, *safe, CUISafeReinforceDlg::kWorkSlot, kind18);
    ASSERT_EQ(safe->WorkItem(), kind18);
    ASSERT_TRUE(Click(*safe, *safe, CUISafeReinforceDlg::kWorkSlot));  // taken out again
    EXPECT_EQ(safe->WorkItem(), nullptr);
    NuvorItem* product = Give(kSword, 1, 17);
    product->SetOption(79, 4);
    Drop(*safe, *safe, CUISafeReinforceDlg::kWorkSlot, product);
    ASSERT_TRUE(Click(*safe, *safe, CUISafeReinforceDlg::kReinforce));
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1472);
    EXPECT_EQ(frames[0].body, Vec(kit::LeBytes()
                                      .U32(kSword).U32(product->GetId().id).U8(product->inven).U8(product->slot)
                                      .U32(kScroll).U32(scroll->GetId().id).U8(scroll->inven).U8(scroll->slot).U8(5)));
    EXPECT_EQ(slots->interactionState, 18);
    // Close and cancel do nothing while pending.
    ASSERT_TRUE(Click(*safe, *safe, CUISafeReinforceDlg::kClose));
    ASSERT_TRUE(Click(*safe, *safe, CUISafeReinforceDlg::kCancel));
    EXPECT_TRUE(ui.IsWindowOpen(571));
    // A refusal: 9153 with the item's name; the dialog and items stay.
    ASSERT_EQ(kit::DispatchBody(core, 0x1472, Vec(kit::LeBytes(23).At(0).U8(3))), 0);
    EXPECT_EQ(Chat().back(), std::string("refused ") + product->GetName() + "/6");
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_EQ(safe->WorkItem(), product);
    // Sent again and answered: option 79 becomes 5 after the gauge, the scroll is gone, the dialog closes.
    ASSERT_TRUE(Click(*safe, *safe, CUISafeReinforceDlg::kReinforce));
    ASSERT_TRUE(slots->IsRequestPending());
    const NuvorID2 scrollId = scroll->GetId();
    kit::LeBytes answer(23);
    answer.At(0).U8(0).U8(1).At(10).U8(product->inven).U8(product->slot).At(20).U8(scroll->inven).U8(scroll->slot).U8(5);
    ASSERT_EQ(kit::DispatchBody(core, 0x1472, Vec(answer)), 0);
    ASSERT_NE(safe->GetGauge(), nullptr);
    int guard = 0;
    while (slots->IsRequestPending() && guard++ < 400) {
        Step(*safe, 0.05f);
        safe->Show();
    }
    EXPECT_EQ(product->GetOption(79), 5);
    EXPECT_EQ(product->GetOption(85), 0);
    EXPECT_EQ(slots->FindItem(scrollId), nullptr);
    EXPECT_EQ(Chat().back(), "T6553/12");
    ui.Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(571));
    EXPECT_FALSE(product->inUse);
}

TEST_F(ItemReinforce, SafeReinforceLevelOptionForGrades11And21) {
    NuvorItem* scroll = Give(kScroll, 244, 0, 1);
    ui.OpenWindow(571, 0);
    safe->SetScroll(scroll);
    NuvorItem* armor = Give(kArmor, 14, 21);
    armor->SetOption(86, 2);
    ASSERT_TRUE(safe->DropItem(armor));
    ASSERT_TRUE(safe->SendSafeReinforce());
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body.back(), 3);
}

// 0x1472 that no open ticket window sent goes to window 571 (a ticket's own answers are the ticket
// windows' tests).
TEST_F(ItemReinforce, ASafeAnswerNoTicketSentGoesToWindow571) {
    NuvorItem* scroll = Give(kScroll, 244, 0, 1);
    NuvorItem* held = Give(kArmor, 14, 11);
    ui.OpenWindow(571, 0);
    safe->SetScroll(scroll);
    ASSERT_TRUE(safe->DropItem(held));
    kit::LeBytes answer(23);
    answer.At(0).U8(0).U8(1).U32(kArmor).U32(held->GetId().id).At(10).U8(held->inven).U8(held->slot).At(22).U8(1);
    EXPECT_EQ(safe->GetGauge(), nullptr);
    ASSERT_EQ(kit::DispatchBody(core, 0x1472, Vec(answer)), 0);
    EXPECT_NE(safe->GetGauge(), nullptr);
}

}  // namespace
