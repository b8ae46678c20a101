// The pet window (50), its fourteen kind windows and the mini pet status (373) on the project's own
// layouts, with pet items of every pet number whose attributes hold their own numbers as values
// (attribute 37 is 37, ...), a scripted clock and the game-server double taking the requests.
#include "Actor/SceneGraph.h"
#include "EntityObject/ItemPet.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/PetParty/UIMiniPartyMemberStatus.h"
#include "Interface3/PetParty/UIMiniPetStatus.h"
#include "Interface3/PetParty/UIPetKinds.h"
#include "Interface3/PetParty/UIPetMgr.h"
#include "Network/ItemPetMessages.h"
#include "Network/ProtocolData.h"
#include "Network/ProtocolRegistration.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/BugReportRecorder.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SkillKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/WorldFiles.h"
#include "tables/ItemTableSchemas.h"
#include "tables/RegionMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPetItemBase = 0x2F0000, kFoodType = 0x2F1001, kAnyFoodType = 0x2F1002;

std::vector<int> PetTextNumbers() {
    return {1105, 1609, 2115, 2408, 3020, 3026, 5020, 5026, 5027, 5032, 5033, 5034, 5035, 5036, 5037, 5038, 5041,
            5042, 5043, 5052, 5053, 5054, 5055, 5058, 5059, 5060, 5061, 5072, 5073, 5074, 5075, 5076, 5077, 5078,
            5091, 5092, 5093, 5099, 5801, 5802, 5820, 5834, 5835, 5836, 5842, 5843, 8003, 8011, 8012, 9503,
            1100003, 1400026, 1900093};
}

class PetWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPerformanceTimer();
        ASSERT_TRUE(kit::WriteWindowLayouts(images.root));
        kit::WriteRequiredItemData(images.root);
        const TableLayout& pets = ItemPetTableLayout();
        kit::RecordFileBuilder petTable(pets);
        for (int n = 1; n <= 25; ++n) {
            kit::AddItemRecord(petTable, pets, int(kPetItemBase + n), "Pet" + std::to_string(n), GetItemPetItemKind(n));
            // Every attribute the lists read holds its own number.
            petTable.Set("Level", 1).Set("Level1", 37).Set("Level2", 38).Set("Level3", 39).Set("FeedCount1", 40)
                .Set("FeedCount2", 41).Set("HungryTime", 42).Set("MaxHungryCount", 43).Set("MaxWeightRate1", 48)
                .Set("MaxWeightRate2", 49).Set("MaxWeightRate3", 50).Set("Restoration", 5).Set("TimerValue", int64_t(0));
            const char* exp[3][4] = {{"Level1_ExpValue1", "Level1_ExpValue2", "Level1_ExpValue3", "Level1_ExpValue4"},
                                     {"Level2_ExpValue1", "Level2_ExpValue2", "Level2_ExpValue3", "Level2_ExpValue4"},
                                     {"Level3_ExpValue1", "Level3_ExpValue2", "Level3_ExpValue3", "Level3_ExpValue4"}};
            for (int k = 0; k < 3; ++k)
                petTable.Set(exp[k][0], 90 + k).Set(exp[k][1], 93 + k).Set(exp[k][2], 110 + k).Set(exp[k][3], 113 + k);
        }
        petTable.WriteTo(images.root, "data/ItemPet.bin");
        const TableLayout& etc = ItemEtcTableLayout();
        kit::RecordFileBuilder etcTable(etc);
        kit::AddItemRecord(etcTable, etc, int(kFoodType), "Food", 71).Set("MaxStack", 10).Set("AttributeType0", 45)
            .Set("AttributeValue0", 60);
        kit::AddItemRecord(etcTable, etc, int(kAnyFoodType), "Any food", 72).Set("MaxStack", 10);
        etcTable.WriteTo(images.root, "data/ItemEtc.bin");
        items = std::make_unique<NuvorItemManager>(images.root.Path(), 0);
        for (int n : {4, 81, 117, 123, 124, 125, 172, 173, 179, 195, 213, 236}) contents.RegisterContent(n, 1, TAG_0_0_0_0, -1);
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        world.AddTemplate(0x30100);
        self = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 500).At(0, 0, 0).Insert(world.Scene()));
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = self;
        slots = self->GetItemSlotManager();
        mini = new CUIMiniPetStatus(&ui);
        ui.AddWindow(mini);
        mgr = new CUIPetMgr(&ui);
        ui.AddWindow(mgr);
    }
    void TearDown() override {
        if (self && self->itemPet) {
            delete self->itemPet;
            self->itemPet = nullptr;
        }
        g_pPlayerEntity = nullptr;
    }
    NuvorItem* Give(uint32_t type, uint32_t id, int slot, int stack = 1) {
        auto* item = new NuvorItem(NuvorID2(type, id), items->GetItemScriptManager()->Find(int(type)));
        item->SetCurStack(stack, "test");
        EXPECT_TRUE(slots->SetItem(1, slot, item, nullptr));
        return item;
    }
    // The pet item of a number (bag 1, slot 20 + number), made once.
    NuvorItem* PetItem(int number) {
        if (NuvorItem* item = slots->GetItem(1, 20 + number)) return item;
        return Give(kPetItemBase + uint32_t(number), 900 + uint32_t(number), 20 + number);
    }
    // The pet of a number out (active), its item the manager's current pet item, its window selected.
    CUIPetKindWindow* Summon(int number, int stage = 1) {
        NuvorItem* item = PetItem(number);
        itempet::GetPetBoard().summonedItem = item;
        if (!self->itemPet) self->itemPet = new ItemPetEntity;
        self->itemPet->petNumber = number;
        self->itemPet->petItemType = kPetItemBase + uint32_t(number);
        self->itemPet->activeFlag = 1;
        mgr->SelectPetWindow(int16_t(CUIPetMgr::PetWindowKind(number)));
        CUIPetKindWindow* window = mgr->KindWindowOfPet(number);
        if (window) window->level = stage;
        return window;
    }
    void Connect() { ASSERT_TRUE(kit::ConnectToDouble(core, server)); }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) { return kit::TakeSentFrames(core, server, count); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& m : chat.History()) out.push_back(m.text);
        return out;
    }
    bool Posted(const std::string& text) const {
        const auto lines = Lines();
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    void Click(CUIBase& w, int control) {
        const CUIControlBase* c = w.GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        w.OnLButtonDown();
        w.OnLButtonUp();
    }
    static std::vector<uint8_t> Ref(uint32_t type, uint32_t id, uint8_t inven, uint8_t slot) {
        const std::string b = kit::LeBytes().U32(type).U32(id).U8(inven).U8(slot).Str();
        return std::vector<uint8_t>(b.begin(), b.end());
    }
    static std::vector<std::string> Texts(const std::vector<PetAbilityRow>& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r.text);
        return out;
    }

    kit::UiImages images;
    kit::ScriptedClock clock;
    kit::CursorState cursor;
    kit::TextQueue queue;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    kit::ChatTexts texts{PetTextNumbers()};
    CChatWindows chat;
    CContentsManager contents;
    CUIMgr ui{false};
    kit::EntityWorld world;
    std::unique_ptr<NuvorItemManager> items;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    CPlayer* self = nullptr;
    NuvorItemSlotManager* slots = nullptr;
    CUIMiniPetStatus* mini = nullptr;
    CUIPetMgr* mgr = nullptr;
};

// Layouts: the four files hold 14, 11, 12 and 13 controls, so every class opens; a Pet_2.ui of 10
// or 12 controls is never openable; the mini status takes its 8.
TEST_F(PetWindows, EveryClassLoadsItsLayoutAndAWrongCountIsNeverOpenable) {
    for (int entry = 0; entry < 15; ++entry) {
        if (entry == CUIPetMgr::kMiniStatusEntry) continue;
        CUIPetKindWindow* w = mgr->KindWindow(entry);
        ASSERT_NE(w, nullptr) << entry;
        EXPECT_TRUE(w->IsOpenable()) << w->Spec().className;
        EXPECT_EQ(w->GetControlCount(), w->Spec().controls) << w->Spec().className;
    }
    EXPECT_EQ(mgr->GetEntry(CUIPetMgr::kMiniStatusEntry), mini);
    EXPECT_TRUE(mini->IsOpenable());
    for (int extra : {-1, 1}) {
        std::string text = "[Pet_2.ui]\nversion = 1.4\nrect = 0 0 100 100\nanchor = 0\n";
        for (int i = 0; i < 11 + extra; ++i)
            text += "control kind=textbox id=" + std::to_string(i + 2) + " cv=1.2 offset=0,0 size=10,10 text=\"\"\n";
        kit::TempDataRoot other;
        other.WriteFile("ui/pets.txt", text);
        ASSERT_TRUE(kit::WriteWindowLayoutsFrom(other.Path(), images.root));
        CUIPetSpeed speed(mgr);
        EXPECT_FALSE(speed.IsOpenable()) << 11 + extra;
    }
}

// Selection: without switch 213 the Dragon to Lion kinds leave the last window current (already
// deactivated); kind 4 after 11 deactivates the same window first; a kind outside 0..18 selects
// nothing; the off-screen report names the entry, -1 beyond entry 8; the spare pet numbers eat nothing.
TEST_F(PetWindows, SelectionActivationAndTheFoodTest) {
    mgr->SelectPetWindow(1);
    CUIBase* speed = mgr->GetCurrentWindow();
    ASSERT_EQ(speed, mgr->GetEntry(1));
    speed->Activate();
    contents.RegisterContent(213, 0, TAG_0_0_0_0, -1);
    for (int16_t kind : {9, 10, 12, 16, 17}) {
        mgr->SelectPetWindow(kind);
        EXPECT_EQ(mgr->GetCurrentWindow(), speed) << kind;
        EXPECT_EQ(mgr->currentKind, kind);
        EXPECT_FALSE(speed->IsActive());
    }
    mgr->SelectPetWindow(19);
    EXPECT_EQ(mgr->GetCurrentWindow(), speed);
    contents.RegisterContent(213, 1, TAG_0_0_0_0, -1);
    mgr->SelectPetWindow(11);
    CUIBase* critical = mgr->GetCurrentWindow();
    EXPECT_EQ(critical, mgr->GetEntry(4));
    critical->Activate();
    mgr->SelectPetWindow(4);
    EXPECT_EQ(mgr->GetCurrentWindow(), critical);
    EXPECT_FALSE(critical->IsActive());

    kit::BugReportRecorder reports;
    for (auto [kind, entry] : {std::pair{0, 0}, std::pair{9, -1}, std::pair{10, -1}, std::pair{16, -1},
                               std::pair{17, -1}, std::pair{18, -1}}) {
        mgr->SelectPetWindow(int16_t(kind));
        mgr->SetPosition(-60, 40);
        mgr->Activate();
        EXPECT_NE(mgr->LastPlacementReport().find("ArrayPointer(" + std::to_string(entry) + ")"), std::string::npos)
            << kind << " " << mgr->LastPlacementReport();
        EXPECT_EQ(mgr->GetCurrentWindow()->GetX(), 0);
        EXPECT_TRUE(mgr->GetCurrentWindow()->IsActive());
        EXPECT_TRUE(ui.IsWindowOpen(CUIMiniPetStatus::kWindowId));
    }
    ASSERT_FALSE(reports.Reports().empty());
    EXPECT_EQ(reports.Reports().back().subject, "Pet UI Error Check!");

    NuvorItem* any = Give(kAnyFoodType, 70, 5);
    NuvorItem* food = Give(kFoodType, 71, 6);
    Summon(3);
    EXPECT_TRUE(CUIPetMgr::CanPetEat(any));
    EXPECT_TRUE(CUIPetMgr::CanPetEat(food));  // kind 71, the Teleport's
    EXPECT_FALSE(CUIPetMgr::CanPetEat(nullptr));
    for (int number = 20; number <= 25; ++number) {
        itempet::GetPetBoard().summonedItem = PetItem(number);
        EXPECT_FALSE(CUIPetMgr::CanPetEat(any)) << number;
    }
    Summon(1);
    EXPECT_FALSE(CUIPetMgr::CanPetEat(food));  // the Speed eats 69
}

// The countdown: 3,725,000 ms reads "62 : 05"; 0.99 s after its stamp the stored value shows, at
// 1.0 s the counted one; on a whole minute it flashes green and white every five frames; the hunger
// reminder posts 5058, 5059, 5060 every 60 s, counted per class.
TEST_F(PetWindows, CountdownBlinkAndReminders) {
    CUIPetKindWindow* speed = Summon(1);
    ASSERT_NE(speed, nullptr);
    speed->SetHungerTime(3725000);
    speed->DrawPetState();
    EXPECT_EQ(speed->CountdownText(), "62 : 05");
    speed->SetHungerTime(125500);
    clock.AdvanceMs(990);
    speed->DrawPetState();
    EXPECT_EQ(speed->CountdownText(), "02 : 05");
    clock.AdvanceMs(10);
    speed->DrawPetState();
    EXPECT_EQ(speed->CountdownText(), "02 : 04");

    speed->SetHungerTime(120000);
    std::vector<uint32_t> colours;
    auto* box = dynamic_cast<CUIControlTextBox*>(speed->GetControl(CUIPetKindWindow::kCountdown));
    ASSERT_NE(box, nullptr);
    for (int frame = 0; frame < 10; ++frame) {
        speed->DrawPetState();
        colours.push_back(box->GetNormalColour());
    }
    EXPECT_EQ(speed->CountdownText(), "02 : 00");
    const uint32_t g = CUIPetKindWindow::kGreen, w = CUIPetKindWindow::kWhite;
    const uint32_t first = colours[4], second = first == g ? w : g;
    EXPECT_EQ(colours[9], second);
    EXPECT_EQ(std::count(colours.begin() + 4, colours.begin() + 9, first), 5);
    speed->SetHungerTime(0);
    speed->DrawPetState();
    EXPECT_EQ(speed->CountdownText(), "00 : 00");

    CUIPetKindWindow* teleport = mgr->KindWindowOfPet(3);
    speed->StartHungerAlarm();
    teleport->StartHungerAlarm();
    speed->Update(0.0f);
    EXPECT_FALSE(Posted("T5058"));
    for (int minute = 0; minute < 4; ++minute) {
        clock.AdvanceMs(60001);  // a minute and a millisecond: the clock's seconds are rounded
        speed->Update(0.0f);
    }
    std::vector<std::string> reminders;
    for (const auto& line : Lines())
        if (line.rfind("T50", 0) == 0) reminders.push_back(line);
    EXPECT_EQ(reminders, (std::vector<std::string>{"T5058", "T5059", "T5060", "T5058"}));
    // The Teleport keeps its own counter: its first reminder is 5058 and the Speed's stays at 1.
    const int16_t before = CUIPetKindWindow::ReminderCounter(PetKindClass::Teleport);
    teleport->Update(0.0f);
    EXPECT_EQ(CUIPetKindWindow::ReminderCounter(PetKindClass::Teleport), before + 1);
    EXPECT_EQ(CUIPetKindWindow::ReminderCounter(PetKindClass::Speed), 1);
    EXPECT_EQ(self->itemPet->emoteFlag, 1);
}

// Feeding from the window and from the manager: a dying player (state class 8) gets 9503 and the
// information request; a pet not hungry yet 5020 and the request; an empty slot 5052; the food's
// own reference goes out with 0x0104; the answer sets stack 3, or deletes the food at 0, then 5061.
TEST_F(PetWindows, FeedingRefusalsTheRequestAndTheAnswer) {
    Connect();
    CUIPetKindWindow* teleport = Summon(3);
    NuvorItem* pet = mgr->CurrentPetItem();
    NuvorItem* food = Give(kFoodType, 0x4D2, 7, 5);
    teleport->pendingFood = food;
    food->inUse = true;
    self->currentState.code = 0x80001;
    teleport->RequestFeed();
    EXPECT_TRUE(Posted("T9503"));
    EXPECT_EQ(teleport->pendingFood, nullptr);
    EXPECT_FALSE(food->inUse);
    auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x0101);
    EXPECT_EQ(sent[0].body, Ref(pet->GetId().type, pet->GetId().id, 1, 23));
    self->currentState.code = 0x60001;
    teleport->SetHungerTime(1);
    teleport->pendingFood = food;
    teleport->RequestFeed();
    EXPECT_TRUE(Posted("T5020"));
    sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x0101);
    teleport->SetHungerTime(0);
    teleport->RequestFeed();
    EXPECT_TRUE(Posted("T5052"));

    // Dropped on the food slot: a food of another pet is refused with 5027, the Teleport's is held
    // (in use), a second one is refused with 5026.
    const CUIControlBase* slot = teleport->GetControl(CUIPetKindWindow::kFoodSlot);
    auto drop = [&](NuvorItem* item) {
        cursor.Mouse().SetPickedItem(item);
        cursor.MoveTo(slot->GetX() + 4, slot->GetY() + 4);
        EXPECT_FALSE(teleport->OnLButtonUp());
    };
    drop(PetItem(1));
    EXPECT_TRUE(Posted("T5027"));
    EXPECT_EQ(teleport->pendingFood, nullptr);
    drop(food);
    EXPECT_EQ(teleport->pendingFood, food);
    EXPECT_TRUE(food->inUse);
    drop(Give(kAnyFoodType, 0x4D9, 9));
    EXPECT_TRUE(Posted("T5026"));
    EXPECT_EQ(teleport->pendingFood, food);
    teleport->RequestFeed();
    sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x0104);
    // type 0x002F1001, serial 0x4D2, bag 1, slot 7
    EXPECT_EQ(sent[0].body, (std::vector<uint8_t>{0x01, 0x10, 0x2F, 0x00, 0xD2, 0x04, 0x00, 0x00, 0x01, 0x07}));
    EXPECT_FLOAT_EQ(teleport->hungerMax, 3600000.0f);
    // The answer: result 0, serial 0x4D2 at byte 1, two bytes, stack 3 at byte 7.
    teleport->OnFoodResult(0x0004D200u, 0x03000000u);
    EXPECT_EQ(food->GetAttribute(IAT_CUR_STACK), 3);
    EXPECT_TRUE(Posted("T5061"));
    EXPECT_EQ(teleport->pendingFood, nullptr);
    teleport->pendingFood = food;
    teleport->OnFoodResult(0x0004D200u, 0x00000000u);
    EXPECT_EQ(slots->GetItem(1, 7), nullptr);

    // The manager's feeding for the assistant: ready while the mini status's alarm is on.
    NuvorItem* more = Give(kFoodType, 0x4D3, 8, 2);
    EXPECT_FALSE(mgr->IsFeedReady());
    mini->StartHungerAlarm();
    EXPECT_TRUE(mgr->IsFeedReady());
    mini->hungerTime = 0;
    EXPECT_FALSE(mgr->FeedPet(nullptr));
    EXPECT_TRUE(mgr->FeedPet(more));
    EXPECT_EQ(mini->foodItem, more);
    sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, Ref(kFoodType, 0x4D3, 1, 8));
    const std::string answer = kit::LeBytes().U8(0).U32(0x4D3).U16(0).U8(0).Str();
    mini->OnFoodResult(reinterpret_cast<const uint8_t*>(answer.data()));
    EXPECT_EQ(slots->GetItem(1, 8), nullptr);
    EXPECT_FALSE(mini->hungerAlarm);
}

// The commands: a lower first command-lock value posts 2115 and sends nothing; in a war area the
// second posts 2408 and still sends 0x010A; the third goes at 1500 units, not at 1501; a 10,000 ms
// cooldown stamped 4.5 s ago refuses the skill, stamped 10 s ago it goes; after a summon two clicks
// on automatic use send 0x0122 with 0, then 1.
TEST_F(PetWindows, CommandsSkillAndAutomaticUse) {
    Connect();
    kit::TempDataRoot world4;
    world4.WriteFile("world/region/4-0.rdf", kit::MakeRdfFile({{10, 20, kit::RegionRoomCell(125, 182)}}));
    CreateRegionMgr((world4.Path() + "\\data").c_str(), (world4.Path() + "\\world\\region").c_str());
    CUIPetKindWindow* teleport = Summon(3);
    NuvorItem* pet = mgr->CurrentPetItem();
    const auto ref = Ref(pet->GetId().type, pet->GetId().id, 1, 23);
    self->commandLock[0] = 1.0f;
    self->commandLock[1] = 2.0f;
    teleport->UsePetActionA();
    EXPECT_TRUE(Posted("T2115"));
    EXPECT_TRUE(Sent(0).empty());
    self->commandLock[0] = 3.0f;
    teleport->UsePetActionA();
    auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x0108);
    EXPECT_EQ(sent[0].body, ref);

    self->SetPosition(kit::CellCentre(4, 10), 0, kit::CellCentre(0, 20));
    teleport->UsePetActionB();
    EXPECT_TRUE(Posted("T2408"));
    sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x010A);
    EXPECT_EQ(sent[0].body, ref);
    DestroyRegionMgr();

    self->SetPosition(0, 0, 0);
    self->itemPet->position = Vector3(1500.0f, 0.0f, 0.0f);
    teleport->UsePetActionC();
    sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x0107);
    self->itemPet->position = Vector3(1501.0f, 0.0f, 0.0f);
    teleport->UsePetActionC();
    EXPECT_TRUE(Sent(0).empty());

    CUIPetKindWindow* healer = Summon(8);
    healer->SetActionCooldown(10000);
    clock.AdvanceMs(4500);
    Click(*healer, 11);
    EXPECT_TRUE(Posted("T1609"));
    EXPECT_TRUE(Sent(0).empty());
    clock.AdvanceMs(5500);
    Click(*healer, 11);
    sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x0120);

    healer->SetAutoUse();
    const auto healerRef = Ref(mgr->CurrentPetItem()->GetId().type, mgr->CurrentPetItem()->GetId().id, 1, 28);
    for (uint8_t expected : {0, 1}) {
        Click(*healer, 12);
        sent = Sent(1);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].opcode, 0x0122);
        auto body = healerRef;
        body.push_back(expected);
        EXPECT_EQ(sent[0].body, body);
        EXPECT_EQ(sent[0].body.size(), 11u);
    }

    // Under affect 4131 the commands are blocked with 1105.
    ASSERT_TRUE(self->GetSkillSlots().AddAffect(kit::MakeAffect(4131)));
    EXPECT_TRUE(CUIPetMgr::IsPetActionBlocked());
    EXPECT_TRUE(Posted("T1105"));
}

// Golden rows of every class at level 1 (values = attribute numbers), a level-3 list whose second
// group shows zeros, and the rebirth row's three forms.
TEST_F(PetWindows, AbilityListsPerClass) {
    const std::string l = "T5032 1 T5033", i8(8, ' '), i21(21, ' ');
    const std::string status = "T5053 T5054", life = "T5038 00 : 00 : 00", rebirth = "T5099 5 / 5";
    struct Golden {
        int number;
        std::vector<std::string> rows;
    };
    const std::vector<Golden> goldens = {
        {3, {l, "", "T5034 T5035  37  T5036", i8 + "T3020 48 % T5042", "T5037 T5035  38  T5036", i21 + "T3020 49 % T5042",
             "T5035 00 : 00 : 00", "", life, rebirth, status}},
        {1, {l, "", "T5034 T5041  37 %  T5042", i8 + "T3020 48 % T5042", "T5037 T5041  38 %  T5042",
             i21 + "T3020 49 % T5042", life, rebirth, status}},
        {2, {l, "", "T5034 T5043  37 %  T5042", i8 + "T3020 48 % T5042", "T5037 T5043  38 %  T5042",
             i21 + "T3020 49 % T5042", life, rebirth, status}},
        {4, {l, "", "T5034 T1400026", std::string(9, ' ') + "HP 90 T5042", std::string(9, ' ') + "T3020 48 % T5042",
             "T5037 T1400026", std::string(22, ' ') + "HP 91 T5042", std::string(22, ' ') + "T3020 49 % T5042", "", life,
             rebirth, status}},
        {5, {"T5034 T5072 90% T5074", i8 + "T5073 93% T5075", i8 + "T3020 48 % T5042", "", life, rebirth, status}},
        {6, {"T5034 T5077 90% T5078", i8 + "T3020 48 % T5042", "", life, rebirth, status}},
        {7, {l, "", "T5034 T3026 90% T5074", i8 + "T5076 0.1T8012 T5075", i8 + "T3020 48 % T5042", "",
             "T5037 T3026 91% T5074", i8 + "T5076 0.1T8012 T5075", i8 + "T3020 49 % T5042", life, rebirth, status}},
        {8, {l, "", "T5034 T5092  37 %, HP 90, MP 93, T5093", i8 + "T3020 48 % T5042", "T5037",
             "T5092  38 %, HP 91, MP 94, T5093", i21 + "T3020 49 % T5042", "T5093 T8011 : 00 : 00 : 00", life, rebirth,
             status}},
        {9, {l, "", "T5034 T5091  +37  T5042", i8 + "T3020 48 % T5042", "T5037 T5091  +38  T5042",
             i21 + "T3020 49 % T5042", life, rebirth, status}},
        {10, {l, "", "< T5835 > ", "1. T5834 37 T5036 ", "2. T5041 90 % T5042", "3. T3020 48 % T5042", "",
              "< T5836 > ", "1. T5834 38 T5036", "2. T5041 91 % T5042", "3. T3020 49 % T5042", "",
              "T5834 00 : 00 : 00", "", life, rebirth, status}},
        {11, {l, "", "< T5835 > ", "1. T1400026 37 T1100003", "2. T5091 +90 T5042", "3. T3020 48 % T5042", "",
              "< T5836 > ", "1. T1400026 38 T1100003", "2. T5091 +91 T5042", "3. T3020 49 % T5042", "", life, rebirth,
              status}},
        {12, {l, "", "< T5835 > ", "1. T5092 37 % T5042", "2. HP 90, MP 93 T5093,", "3. T8003 0.1 T8012 T5075",
              "4. T3020 48 % T5042", "", "< T5836 > ", "1. T5092 38 % T5042", "2. HP 91, MP 94 T5093,",
              "3. T8003 0.1 T8012 T5075", "4. T3020 49 % T5042", "", "T5093 T8011 : 00 : 00 : 00", life, rebirth,
              status}},
        {13, {l, "", "< T5835 > ", "1. T5043 37 % T5042", "2. T5073 90 % T5075", "3. T3026 93 % T5074",
              "4. T3020 48 % T5042", "", "< T5836 > ", "1. T5043 38 % T5042", "2. T5073 91 % T5075",
              "3. T3026 94 % T5074", "4. T3020 49 % T5042", "", life, rebirth, status}},
        {14, {l, "", "< T5835 > ", "1. T5842 37 % T5843", "2. T3026 90 % T5074", "3. T5091 +93 T5074",
              "4. T3020 48 % T5042", "", "< T5836 > ", "1. T5842 38 % T5843", "2. T3026 91 % T5074",
              "3. T5091 +94 T5074", "4. T3020 49 % T5042", "", life, rebirth, status}},
    };
    for (const Golden& g : goldens) {
        CUIPetKindWindow* w = Summon(g.number);
        ASSERT_NE(w, nullptr) << g.number;
        EXPECT_EQ(Texts(w->AbilityRows(false)), g.rows) << w->Spec().className;
        // What the list box shows is the same, rebuilt on drawing.
        w->BuildAbilityList();
        auto* list = dynamic_cast<CUIControlListBox*>(w->GetControl(w->Spec().listBox));
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->GetCount(), int(g.rows.size())) << w->Spec().className;  // long rows may wrap
        EXPECT_EQ(std::string(list->GetItemText(0)), g.rows[0]);
    }
    // The status row: 18 while the pet rests, fixed 13 for the Fairy and the Strength.
    CUIPetKindWindow* speed = Summon(1);
    self->itemPet->activeFlag = 0;
    EXPECT_EQ(speed->AbilityRows(false).back(), (PetAbilityRow{"T5053 T5055", 18}));
    EXPECT_EQ(Summon(2)->AbilityRows(false).back().colour, 13);

    // Level 3: the next level's values are 0 and no row is left out.
    CUIPetKindWindow* dragon = Summon(10, 3);
    const auto rows = Texts(dragon->AbilityRows(false));
    EXPECT_EQ(rows[3], "1. T5834 39 T5036 ");
    EXPECT_EQ(rows[8], "1. T5834 0 T5036");
    EXPECT_EQ(rows[9], "2. T5041 0 % T5042");
    EXPECT_EQ(rows[10], "3. T3020 0 % T5042");

    // The rebirth row: maximum 5 with count 2; maximum 0 and 100 by a changed item script.
    dragon->rebirthCount = 2;
    EXPECT_EQ(Texts(dragon->AbilityRows(false))[15], "T5099 3 / 5");
    auto* script = const_cast<CItemScript*>(GetItemPetItem(self));
    script->attributes.Set(118, 0);
    EXPECT_EQ(Texts(dragon->AbilityRows(false))[15], "T5099 T5802");
    script->attributes.Set(118, 100);
    EXPECT_EQ(Texts(dragon->AbilityRows(false))[15], "T5099 T5801");
}

// The mini status: the warning icon at 125 s of life left is hidden, at 55 it shows, at 54 hidden;
// a hunger time above the maximum raises it; opening it over the party status moves that below,
// closing moves it back up by the pet status's height.
TEST_F(PetWindows, MiniStatusWarningGaugesAndThePartyStatus) {
    Summon(3);
    mini->SetHungerTime(0);
    for (auto [seconds, hidden] : {std::pair{125, true}, std::pair{55, false}, std::pair{54, true}}) {
        mini->SetLifeTime(seconds * 1000);
        mini->DrawStatus();
        EXPECT_EQ(mini->blink, hidden) << seconds;
    }
    mini->SetHungerTime(4000000);
    mini->DrawStatus();
    EXPECT_FLOAT_EQ(mini->hungerMax, 4000000.0f);
    EXPECT_EQ(mini->LastHungerWidth(), mini->GetControl(CUIMiniPetStatus::kHungerGauge)->GetWidth());
    mini->SetHungerTime(2000000);
    mini->DrawStatus();
    EXPECT_EQ(mini->LastHungerWidth(), mini->GetControl(CUIMiniPetStatus::kHungerGauge)->GetWidth() / 2);

    auto* party = new CUIMiniPartyMemberStatus(&ui, 0, 117, 0, 0);
    ui.AddWindow(party);
    ui.OpenWindow(83, 0);
    party->SetRect(0, 130, party->GetWidth(), party->GetHeight());
    const int height = party->GetHeight();
    ui.OpenWindow(CUIMiniPetStatus::kWindowId, 0);
    EXPECT_EQ(party->GetY(), 117 + mini->GetHeight());
    EXPECT_EQ(party->GetHeight(), height);
    ui.CloseWindow(CUIMiniPetStatus::kWindowId);
    EXPECT_EQ(party->GetY(), 117);
    EXPECT_EQ(mini->hungerTime, 1800000);  // closing resets the status
}

}  // namespace
