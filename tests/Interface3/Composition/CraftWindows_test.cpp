// The crafting windows on their own: the recipe list (361), the recipe (352), the production gauge
// (346) with its prompt (347), the result (348), the congratulation picture (372) and the
// processing windows (359, 360); equipment extraction (350), reinforcement with a booster (349), the
// costume and equipment socket boosters (546, 362) and the item opening window (413). The game-rule
// tables are written from their byte tables and the answers handed to their unpackers; requests go
// to the game-server double.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/Composition/UICostumeSlotBooster.h"
#include "Interface3/Composition/UIEquipMentReinforce.h"
#include "Interface3/Composition/UIEquipmentExtraction.h"
#include "Interface3/Composition/UIProcessingInfo.h"
#include "Interface3/Composition/UISlotBooster.h"
#include "Interface3/Composition/UITranscendenceStoneDlg.h"
#include "Interface3/Composition/UIProcessingList.h"
#include "Interface3/Composition/UIProductEffect.h"
#include "Interface3/Composition/UIProductionGage.h"
#include "Interface3/Composition/UIProductionItem.h"
#include "Interface3/Composition/UIRecipeInfo.h"
#include "Interface3/Composition/UIRecipeSortList.h"
#include "Interface3/Inventory/ItemSocketExplain.h"
#include "Interface3/Inventory/UIItemOpen.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "Interface3/MainInterface/UIWatch.h"
#include "utility/Timer.h"
#include "Network/CraftMessages.h"
#include "Network/Disposer.h"
#include "Network/NpcServiceProtocols.h"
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
#include "tables/CraftSystemMgr.h"
#include "tables/EquipItemTableSchemas.h"
#include "tables/ItemTableSchemas.h"
#include "tables/RuleTableSchemas.h"
#include "platform/Random.h"
#include "tables/TableSchemas.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kCraftNpcType = (5u << 16) | 0x22;
constexpr uint32_t kCraftNpcId = 901;
constexpr uint32_t kCraftSword = 0x10011, kCraftBlade = 0x10012;      // products, kind 1
constexpr uint32_t kCraftOre = 0x2F1101, kCraftCoal = 0x2F1102, kCraftStone = 0x2F1103, kCraftGem = 0x2F1104;
constexpr uint32_t kCraftCoat = 0x430021;  // a costume of kind 22 with three sockets
constexpr uint32_t kCraftSwordRecipe = 0x4B0010, kCraftBladeRecipe = 0x4B0011, kCraftCoalRecipe = 0x4B0001;

// A layout of the given control kinds ('b' button, 'i' image, 's' scroll bar, 'c' check box, 't' text box), each
// control 20 x 20 in rows of ten; pictures name images as the list says.
std::string CraftWindowLayout(const std::string& kinds, int images = 1) {
    kit::UiLayoutFile file;
    file.width = 420;
    file.height = 400;
    for (int i = 0; i < images; ++i) {
        kit::UiControlRecord image = kit::LayoutControl(1, 0, 0, 256, 64);
        image.imageId = 0x6c9 + i;
        file.images.push_back(image);
    }
    for (size_t i = 0; i < kinds.size(); ++i) {
        const int type = kinds[i] == 'b' ? 0 : kinds[i] == 'i' ? 1 : kinds[i] == 's' ? 2 : kinds[i] == 'c' ? 5 : 10;
        kit::UiControlRecord c = kit::LayoutControl(type, 40 * int(i % 10), 30 * int(i / 10), 36, 26);
        if (type == 1) c.imageId = 0x6c3;
        file.controls.push_back(c);
    }
    return file.Bytes();
}

// The 168-byte itemrecipeinfo record from its byte table: recipe item 0, craft item 4, max stack
// 8, craft time 12, craft max point 16, low rate 20, mid rate 24, reuse time 40, ten (type, count)
// pairs from 52, action consumption 132, step limit 136, destruction count 148.
struct CraftRecipeRow {
    uint32_t recipe, product;
    int32_t time = 3, maxPoint = 1000, low = 300000, mid = 400000, reuse = 0;
    std::vector<std::pair<int, std::pair<uint32_t, int32_t>>> materials;  // pair index, (type, count)
    int32_t consumption = 1, limit = 400, destruction = 0;
};
std::string CraftRecipeRecord(const CraftRecipeRow& r) {
    kit::LeBytes b(168);
    b.At(0).U32(r.recipe).U32(r.product).I32(1).I32(r.time).I32(r.maxPoint).I32(r.low).I32(r.mid);
    b.At(40).I32(r.reuse);
    for (const auto& [index, material] : r.materials) b.At(52 + 8 * index).U32(material.first).I32(material.second);
    b.At(132).I32(r.consumption).I32(r.limit);
    b.At(148).I32(r.destruction);
    return b.Str();
}

// The 428-byte CraftAction record: skill type 108, action type 112, item type 168, explanation 172.
std::string CraftActionRecord(int skill, int action, uint32_t item, const std::string& explain) {
    kit::LeBytes b(428);
    b.At(4).I32(action).At(108).I32(skill).I32(action).At(168).U32(item).At(172).Text(explain, 256);
    return b.Str();
}

// A 176-byte RecipeList row: ID 0, production type 4, 21 (equip type, item type) pairs from 8.
std::string CraftRecipeListRow(int id, int type, const std::vector<std::pair<int, uint32_t>>& entries) {
    kit::LeBytes b(176);
    b.At(0).I32(id).I32(type);
    for (size_t k = 0; k < entries.size(); ++k) b.At(8 + 8 * int(k)).I32(entries[k].first).U32(entries[k].second);
    return b.Str();
}

// The 1,602-byte answer to 0x2307: result, a byte, 400 recipe ids.
std::vector<uint8_t> CraftRecipeIdList(const std::vector<uint32_t>& ids) {
    kit::LeBytes b(1602);
    b.At(0).U8(0).U8(0);
    for (uint32_t id : ids) b.U32(id);
    const std::string s = b.Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// "08_Made_7.ui": 0-10 buttons (title, close, seven result slots, extract, close), 11-14 images
// (bar, three crystals), 15 a text box, 16 the item slot.
const char* const kExtractionKinds = "bbbbbbbbbbbiiiitb";

std::vector<uint8_t> CraftVec(const kit::LeBytes& b) {
    const std::string s = b.Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

class CraftWindows : public ::testing::Test {
protected:
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        const std::string folder = "bitmaps/interface4/ui/";
        root.WriteFile(folder + "08_made_11_2_01.ui", CraftWindowLayout("bbstbbbbbbbbbbbbbbsbbbbbbbbbbbbbbbbtttttt" "iiiiiibbbbbb"));
        root.WriteFile(folder + "08_made_1.ui", CraftWindowLayout("bbsiiiiiitbbtttttttttttttttt" "tttttttttttt" "t"));
        root.WriteFile(folder + "08_made_2.ui", CraftWindowLayout("btbbbbittiiiitiiiittttiiittt"));
        root.WriteFile(folder + "08_made_3.ui", CraftWindowLayout("tbit"));
        root.WriteFile(folder + "08_made_9.ui", CraftWindowLayout("bbb"));
        root.WriteFile(folder + "uieffect_4.ui", CraftWindowLayout("", 3));
        root.WriteFile(folder + "08_made_10_2_01.ui", CraftWindowLayout("bbstbbbbbbbbiiiiiittttttiiiiiibbbbbb"));
        root.WriteFile(folder + "08_made_10_3.ui", CraftWindowLayout("bbsiiiiiitttttttttttttbb"));

        std::string recipes = CraftRecipeRecord({kCraftSwordRecipe, kCraftSword, 3, 1000, 300000, 400000, 10,
                                            {{0, {kCraftOre, 3}}, {3, {kCraftCoal, 1}}, {7, {kCraftGem, 2}}}, 1, 400, 5});
        recipes += CraftRecipeRecord({kCraftBladeRecipe, kCraftBlade, 3, 1000, 300000, 400000, 0, {}});
        recipes += CraftRecipeRecord({kCraftCoalRecipe, kCraftCoal, 2, 0, 0, 0, 0, {{0, {kCraftOre, 10}}}});
        root.WriteFile("data/itemrecipeinfo.bin", recipes);
        root.WriteFile("data/CraftAction.bin", CraftActionRecord(5, 1, kCraftStone, "Sharpen!") + CraftActionRecord(5, 2, kCraftGem, "Polish!"));
        // Two rows of production type 5: the first one counts.
        root.WriteFile("data/RecipeList.bin", CraftRecipeListRow(1, 5, {{1, kCraftSword}, {0, 0}, {2, kCraftBlade}}) +
                                                  CraftRecipeListRow(2, 5, {{9, kCraftBlade}}));
        kit::RecordFileBuilder exp(ExpTableLayout());
        exp.Add().Set("Level", 1).Set("CraftPoint", 600);
        exp.WriteTo(root, "data/Exp.bin");
        kit::RecordFileBuilder decomposition(DecompositionInfoTableLayout());
        decomposition.Add().Set("ID", 1).Set("ItemId", int(kCraftSword)).Set("ItemType0", int(kCraftOre)).Set("ItemCount0", 1);
        decomposition.WriteTo(root, "data/DecompositionInfo.bin");
        craftTables.Load(root.Path().c_str());

        kit::WriteRequiredItemData(root);
        const TableLayout& costumes = ItemCostumeTableLayout();
        kit::RecordFileBuilder costumeRows(costumes);
        kit::AddItemRecord(costumeRows, costumes, int(kCraftCoat), "Coat", 22).Set("SocketCount", 3);
        costumeRows.WriteTo(root, "data/ItemCostume.bin");
        const TableLayout& weapons = ItemWeaponTableLayout();
        kit::RecordFileBuilder weaponRows(weapons);
        kit::AddItemRecord(weaponRows, weapons, int(kCraftSword), "Sword", 1);
        kit::AddItemRecord(weaponRows, weapons, int(kCraftBlade), "Blade", 1);
        weaponRows.WriteTo(root, "data/ItemWeapon.bin");
        const TableLayout& etc = ItemEtcTableLayout();
        kit::RecordFileBuilder etcRows(etc);
        for (uint32_t type : {kCraftOre, kCraftCoal, kCraftStone, kCraftGem})
            kit::AddItemRecord(etcRows, etc, int(type), "Etc" + std::to_string(type), 73).Set("MaxStack", 20);
        etcRows.WriteTo(root, "data/ItemEtc.bin");
        const TableLayout& recipeLayout = ItemRecipeTableLayout();
        kit::RecordFileBuilder recipeRows(recipeLayout);
        kit::AddItemRecord(recipeRows, recipeLayout, int(kCraftSwordRecipe), "Sword Recipe", 171).Set("CraftSkill", 5);
        kit::AddItemRecord(recipeRows, recipeLayout, int(kCraftBladeRecipe), "Blade Recipe", 171).Set("CraftSkill", 5);
        kit::AddItemRecord(recipeRows, recipeLayout, int(kCraftCoalRecipe), "Coal Recipe", 168);
        recipeRows.WriteTo(root, "data/ItemRecipe.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        Script(kCraftBlade).attributes.Set(121, 2);

        kit::RecordFileBuilder text(TextTableLayout());
        for (int id : {1905214, 1102, 6551, 6552, 70418, 111005, 6402, 6408, 6526, 6548, 10000, 2006201, 2006202, 2307})
            text.Add().Set("ID", id).Set("Text", "T" + std::to_string(id));
        for (int id : {6553, 6554}) text.Add().Set("ID", id).Set("Text", "T" + std::to_string(id));
        // The error texts of the item-process codes, named by their code.
        for (int code : {3, 22, 33, 34, 35, 36, 39, 46})
            text.Add().Set("ID", NuvorItemManager::ItemProcessErrorText(code)).Set("Text", "E" + std::to_string(code));
        text.Add().Set("ID", 1980000).Set("Text", "+{0} {1}?");
        text.Add().Set("ID", 2006203).Set("Text", "set {0}");
        text.Add().Set("ID", 1500310).Set("Text", "{0} of {1}");
        text.Add().Set("ID", 1500309).Set("Text", "used up: {0}");
        text.WriteTo(root, "data/Text.bin");
        texts = std::make_unique<CTextMgr>((root.Path() + "\\data").c_str());

        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 77).At(0, 0, 0).Insert(world.Scene())));
        g_pPlayerEntity = player.get();
        player->secondGatheringKind = 5;
        player->gatheringKind = 1;
        slots = player->GetItemSlotManager();
        slots->SetOwner(player.get());
        player->GetStatus()->valueE = 100000;
        kit::EntityBuilder(5, 0x22, kCraftNpcId).At(300, 0, 400).Insert(world.Scene());

        for (CUIBase* w : std::initializer_list<CUIBase*>{
                 list = new CUIRecipeSortList(&ui), info = new CUIRecipeInfo(&ui), gauge = new CUIProductionGage(&ui),
                 prompt = new CUIProductionAction(&ui), result = new CUIProductionItem(&ui),
                 effect = new CUIProductEffect(&ui), processingList = new CUIProcessingList(&ui),
                 processing = new CUIProcessingInfo(&ui), watch = new CUIWatch(&ui)})
            ui.AddWindow(w);
        list->SetNpc(EntityKey(kCraftNpcType, kCraftNpcId));
        info->SetNpc(EntityKey(kCraftNpcType, kCraftNpcId));
        processing->SetNpc(EntityKey(kCraftNpcType, kCraftNpcId));
        RegisterCraftProtocols(core);
        RegisterNpcServiceProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        for (int id : {346, 347, 348, 352, 359, 360, 361, 372}) ui.CloseWindow(id);
        world.Scene().RemoveEntity(player.get());
        g_pPlayerEntity = nullptr;
    }
    CItemScript& Script(uint32_t type) { return *const_cast<CItemScript*>(items->GetItemScriptManager()->Find(int(type))); }
    NuvorItem* Give(uint32_t type, uint32_t id, int stack) {
        NuvorItem* item = items->CreateItemFromID2(NuvorID2(type, id));
        item->SetAttribute(IAT_CUR_STACK, stack);
        int inven = 0, slot = 0;
        EXPECT_TRUE(slots->FindEmptyBagSlot(inven, slot));
        EXPECT_TRUE(slots->SetItem(inven, slot, item, nullptr));
        return item;
    }
    bool Click(CUIBase& window, int control) {
        CUIControlBase* c = window.GetControl(control);
        if (!c) return false;
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        window.OnLButtonDown();
        return window.OnLButtonUp();
    }
    std::vector<std::string> ChatLines() const {
        std::vector<std::string> lines;
        for (const auto& m : chat.History()) lines.push_back(m.text + "/" + std::to_string(m.type));
        return lines;
    }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core.FlushSend();
        server.WaitForFrames(count);
        return server.Received();
    }
    size_t CountOf(const std::vector<kit::GameServerDouble::Frame>& frames, uint16_t opcode) {
        return size_t(std::count_if(frames.begin(), frames.end(), [&](const auto& f) { return f.opcode == opcode; }));
    }
    std::string Box(const CUIBase& window, int index) { return craft::BoxText(window, index); }
    uint32_t Colour(const CUIBase& window, int index) {
        auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index));
        return box ? box->GetNormalColour() : 0;
    }

    kit::ScriptedClock clock;
    kit::TempDataRoot root;
    kit::CursorState cursor;
    kit::TextQueue queue;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    CContentsManager contents;
    CChatWindows chat;
    NuvorSystemClass system;
    CCraftSystemMgr craftTables;
    std::unique_ptr<NuvorItemManager> items;
    std::unique_ptr<CTextMgr> texts;
    kit::EntityWorld world;
    CUIMgr ui{false};
    std::unique_ptr<CPlayer> player;
    NuvorItemSlotManager* slots = nullptr;
    CUIRecipeSortList* list = nullptr;
    CUIRecipeInfo* info = nullptr;
    CUIProductionGage* gauge = nullptr;
    CUIProductionAction* prompt = nullptr;
    CUIProductionItem* result = nullptr;
    CUIProductEffect* effect = nullptr;
    CUIProcessingList* processingList = nullptr;
    CUIProcessingInfo* processing = nullptr;
    CUIWatch* watch = nullptr;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
};

TEST_F(CraftWindows, LayoutsWithAnotherControlCountLeaveTheWindowsUnopenable) {
    for (CUIBase* w : std::initializer_list<CUIBase*>{list, info, gauge, prompt, result, effect, processingList, processing})
        EXPECT_TRUE(w->IsOpenable()) << w->GetId();
    root.WriteFile("bitmaps/interface4/ui/08_made_11_2_01.ui", CraftWindowLayout("bb"));
    root.WriteFile("bitmaps/interface4/ui/08_made_2.ui", CraftWindowLayout("bb"));
    EXPECT_FALSE(CUIRecipeSortList(&ui).IsOpenable());
    EXPECT_FALSE(CUIProductionGage(&ui).IsOpenable());
}

// 361: the first RecipeList row of the production type gives the categories; the answer's ids fill
// the list by the product's kind, and a tab by its sub-kind; OK with nothing chosen posts 1905214.
TEST_F(CraftWindows, RecipeListCategoriesTabsAndOk) {
    ASSERT_EQ(kit::DispatchBody(core, 0x2307, CraftRecipeIdList({kCraftSwordRecipe, 0, kCraftBladeRecipe, 0x777777})), 0);
    ASSERT_TRUE(ui.IsWindowOpen(361));
    // The title names the craft after its text, a blank between them.
    EXPECT_EQ(Box(*list, CUIRecipeSortList::kTitle), "T6402 T6408");
    EXPECT_EQ(list->Categories()[0].value[0], int32_t(kCraftSword));
    EXPECT_EQ(list->Categories()[0].value[1], 1);
    EXPECT_EQ(list->Categories()[1].value[0], 0);  // a gap keeps its place
    EXPECT_EQ(list->Categories()[2].value[1], 2);
    // Category 1 (control 4) lists both kind-1 products; tab 2 only the sub-kind-2 blade.
    ASSERT_TRUE(Click(*list, CUIRecipeSortList::kFirstCategory));
    ASSERT_EQ(list->Recipes().size(), 2u);
    EXPECT_EQ(list->Recipes()[0].value[0], int32_t(kCraftSwordRecipe));
    EXPECT_EQ(list->Recipes()[0].name, "Sword Recipe");
    ASSERT_TRUE(Click(*list, CUIRecipeSortList::kFirstTab + 2));
    EXPECT_LT(list->Recipes().size(), 2u);
    for (const RecipeListEntry& entry : list->Recipes()) EXPECT_EQ(entry.value[2], 2);
    EXPECT_FALSE(list->GetControl(CUIRecipeSortList::kFirstTab + 2)->IsVisible());
    EXPECT_TRUE(list->GetControl(CUIRecipeSortList::kFirstChosenTab + 2)->IsVisible());

    ASSERT_TRUE(Click(*list, CUIRecipeSortList::kOk));
    EXPECT_EQ(ChatLines().back(), "T1905214/12");
    EXPECT_TRUE(Sent(0).empty());
    // A row, then OK: the recipe goes to 352 (produce button shown for the NPC), 0x1827 and 0x2308.
    ASSERT_TRUE(Click(*list, CUIRecipeSortList::kFirstTab));
    ASSERT_TRUE(Click(*list, CUIRecipeSortList::kFirstRow + 1));
    EXPECT_EQ(list->chosenRecipe, int32_t(kCraftBladeRecipe));
    ASSERT_TRUE(Click(*list, CUIRecipeSortList::kOk));
    const auto frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].opcode, 0x1827);
    EXPECT_TRUE(frames[0].body.empty());
    EXPECT_EQ(frames[1].opcode, 0x2308);
    EXPECT_EQ(frames[1].body, (std::vector<uint8_t>{0x11, 0x00, 0x4B, 0x00}));
    EXPECT_EQ(info->GetRecipeId(), int32_t(kCraftBladeRecipe));
    // Activation shows the tab it fills with.
    ui.CloseWindow(361);
    ui.OpenWindow(361, 0);
    EXPECT_TRUE(list->GetControl(CUIRecipeSortList::kFirstChosenTab)->IsVisible());
}

// 400 known recipes of one kind fill 400 rows; the row scroll bar stops at 394.
TEST_F(CraftWindows, FourHundredRecipesScrollTo394) {
    std::string infoRows;
    const TableLayout& recipeLayout = ItemRecipeTableLayout();
    kit::RecordFileBuilder recipeRows(recipeLayout);
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < 401; ++i) {
        const uint32_t id = 0x4C0000 + i;
        ids.push_back(id);
        infoRows += CraftRecipeRecord({id, kCraftSword, 3, 1000, 300000, 400000, 0, {}});
        kit::AddItemRecord(recipeRows, recipeLayout, int(id), "R" + std::to_string(i), 171);
    }
    root.WriteFile("data/itemrecipeinfo.bin", infoRows);
    recipeRows.WriteTo(root, "data/ItemRecipe.bin");
    CCraftSystemMgr::GetInstance()->Load(root.Path().c_str());
    items.reset();
    items = std::make_unique<NuvorItemManager>(root.Path(), 0);
    // The 401st id lies beyond the answer's 400 places and is never read.
    ids.resize(400);
    ASSERT_EQ(kit::DispatchBody(core, 0x2307, CraftRecipeIdList(ids)), 0);
    list->FillRecipeList(1, 0);
    EXPECT_EQ(list->Recipes().size(), 400u);
    auto* bar = dynamic_cast<CUIControlScrollBar*>(list->GetControl(CUIRecipeSortList::kRowScroll));
    ASSERT_NE(bar, nullptr);
    bar->SetPos(100000);
    EXPECT_EQ(bar->GetPos(), 394);
}

// 352: materials 0, 3 and 7 fill rows 0-2; held counts coloured by need; the productions left; a
// used-up recipe is posted once; a reuse time already past shows 0.
TEST_F(CraftWindows, RecipeInformationRowsCountsAndProductionsLeft) {
    info->SetRecipeId(int32_t(kCraftSwordRecipe));
    // 0x2308's answer: result, 4 unread bytes, last production time 0, used count 3.
    ASSERT_EQ(kit::DispatchBody(core, 0x2308, CraftVec(kit::LeBytes().U8(0).U32(0xDEAD).I32(0).I32(3))), 0);
    ui.ProcessPendingOpen();
    ASSERT_TRUE(ui.IsWindowOpen(352));
    EXPECT_EQ(info->MaterialCount(), 3);
    EXPECT_EQ(info->Materials()[0].value[0], int32_t(kCraftOre));
    EXPECT_EQ(info->Materials()[1].value[0], int32_t(kCraftCoal));
    EXPECT_EQ(info->Materials()[2].value[0], int32_t(kCraftGem));
    EXPECT_EQ(dynamic_cast<CUIControlScrollBar*>(info->GetControl(CUIRecipeInfo::kScroll))->GetTotal(), 3);
    Give(kCraftOre, 1, 3);
    Give(kCraftCoal, 2, 0 + 0);  // none held
    CTimer clock(0);
    clock.clockValue = 1000;
    watch->UpdateClock();  // the reuse time (10) and the last production (0) lie in the past
    info->Show();
    EXPECT_EQ(Box(*info, CUIRecipeInfo::kFirstHeld), "3");
    EXPECT_EQ(Colour(*info, CUIRecipeInfo::kFirstHeld), CUIRecipeInfo::kHeldColour);
    EXPECT_EQ(Colour(*info, CUIRecipeInfo::kFirstHeld + 1), CUIRecipeInfo::kMissingColour);
    EXPECT_EQ(Box(*info, CUIRecipeInfo::kFirstNeeded + 2), "2");
    // Each row names its material beside its counts; a row without one stays blank.
    EXPECT_EQ(Box(*info, CUIRecipeInfo::kFirstMaterialName), "Etc" + std::to_string(kCraftOre));
    EXPECT_EQ(Box(*info, CUIRecipeInfo::kFirstMaterialName + 2), "Etc" + std::to_string(kCraftGem));
    EXPECT_EQ(Box(*info, CUIRecipeInfo::kFirstMaterialName + 3), "");
    EXPECT_EQ(Box(*info, CUIRecipeInfo::kReuse), "0 T111005");
    EXPECT_EQ(Box(*info, CUIRecipeInfo::kLeft), "2 of 5");
    EXPECT_EQ(Box(*info, CUIRecipeInfo::kSockets), std::to_string(info->productSockets));  // beside "Sockets"
    EXPECT_EQ(info->maxCount, 0);
    // Without the watch (its content switch off) the box counts by the server clock the watch reads: the
    // last production at 995 with a reuse time of 10 leaves 5 seconds at 1000 (the box stood empty).
    ui.RemoveWindow(watch);
    delete watch;
    watch = nullptr;
    ASSERT_EQ(kit::DispatchBody(core, 0x2308, CraftVec(kit::LeBytes().U8(0).U32(0).I32(995).I32(3))), 0);
    info->Show();
    EXPECT_EQ(Box(*info, CUIRecipeInfo::kReuse), "5 T111005");
    // One ore less than needed turns red.
    slots->FindItem(NuvorID2(kCraftOre, 1))->SetAttribute(IAT_CUR_STACK, 2);
    info->Show();
    EXPECT_EQ(Colour(*info, CUIRecipeInfo::kFirstHeld), CUIRecipeInfo::kMissingColour);

    ASSERT_EQ(kit::DispatchBody(core, 0x2308, CraftVec(kit::LeBytes().U8(0).U32(0).I32(0).I32(5))), 0);
    info->Show();
    info->Show();
    const auto lines = ChatLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "used up: Sword/6"), 1);
}

// Productions allowed by the held materials: owned 5 of needed 2 allow 2; no material rows 9999.
TEST_F(CraftWindows, MaterialsAllowAsManyProductionsAsTheyCover) {
    info->SetRecipeId(int32_t(kCraftCoalRecipe));
    info->LoadRecipe();
    Give(kCraftOre, 1, 5);
    info->materials[0].value[1] = 2;
    info->CountOwnedResources();
    info->ComputeMaxCount();
    EXPECT_EQ(info->maxCount, 2);
    info->SetRecipeId(int32_t(kCraftBladeRecipe));
    info->LoadRecipe();
    info->ComputeMaxCount();
    EXPECT_EQ(info->maxCount, 9999);
}

// The step values: a failure below half the gain leaves 0; 0 steps finish at once with 0.
TEST_F(CraftWindows, GaugeStepValuesAndAnEmptyProduction) {
    gauge->LoadRecipe(int32_t(kCraftSwordRecipe));
    EXPECT_EQ(gauge->stepGain, 400);  // the step limit below the level's 600 points
    // 0x230A's 102-byte answer: result, 4 steps: fail, success, fail, fail.
    kit::LeBytes answer(102);
    answer.At(0).U8(0).U8(4).U8(2).U8(1).U8(0).U8(7);
    gauge->SetStepResults(reinterpret_cast<const uint8_t*>(answer.Str().data()), 102);
    EXPECT_EQ(std::vector<int32_t>(gauge->cumulativeValue.begin(), gauge->cumulativeValue.begin() + 4),
              (std::vector<int32_t>{0, 400, 200, 0}));
    const uint8_t none[102] = {0, 0};
    gauge->SetStepResults(none, sizeof none);
    gauge->finished = false;
    gauge->AdvanceBar(craft::NowMs(), 320);
    EXPECT_TRUE(gauge->finished);
    EXPECT_EQ(gauge->finalValue, 0);
    // A count beyond the block is read as the 100 places it has.
    std::vector<uint8_t> big(102, 1);
    big[1] = 250;
    gauge->SetStepResults(big.data(), big.size());
    EXPECT_EQ(gauge->stepCount, 100);
}

// A success that passes the bar's end finishes with the value shown at that moment.
TEST_F(CraftWindows, ASuccessPassingTheBarEndFinishesWithTheShownValue) {
    gauge->LoadRecipe(int32_t(kCraftSwordRecipe));
    const uint8_t three[5] = {0, 3, 1, 1, 1};
    gauge->SetStepResults(three, sizeof three);
    gauge->finished = false;
    clock.AdvanceMs(6000 + 1600);  // step 2 at 1.6 s: 800 + 213
    const auto state = gauge->AdvanceBar(craft::NowMs(), 320);
    EXPECT_TRUE(gauge->finished);
    EXPECT_EQ(gauge->finalValue, 1013);
    EXPECT_EQ(state.bar + state.segment, 320);
    EXPECT_EQ(gauge->GradeOf(gauge->finalValue), 4);
    EXPECT_EQ(gauge->GradeOf(299), 1);
    EXPECT_EQ(gauge->GradeOf(300), 2);
    EXPECT_EQ(gauge->GradeOf(700), 3);
}

// A penalty of an event at step s applies when step s + 3 begins; its flash ends at s + 4. The
// prompt opens 2000 ms after 0x230C and closes at 5000 ms; one request per prompt.
TEST_F(CraftWindows, ActionEventsPromptPenaltyAndOneRequest) {
    Give(kCraftStone, 0x51, 1);
    ui.OpenWindow(346, 0);
    gauge->LoadRecipe(int32_t(kCraftSwordRecipe));
    ASSERT_TRUE(gauge->actionSlots[0].filled);
    EXPECT_EQ(gauge->actionSlots[0].itemType, int32_t(kCraftStone));
    std::vector<uint8_t> steps(102, 0);
    steps[1] = 8;
    for (int i = 0; i < 8; ++i) steps[2 + size_t(i)] = 1;
    gauge->SetStepResults(steps.data(), steps.size());
    gauge->maxPoint = 100000;  // room for every step
    ASSERT_EQ(kit::DispatchBody(core, 0x230C, {1, 1}), 0);  // action 1 at step 1
    clock.AdvanceMs(1999);
    gauge->Show();
    EXPECT_FALSE(ui.IsWindowOpen(347));
    clock.AdvanceMs(1);
    gauge->Show();
    ASSERT_TRUE(ui.IsWindowOpen(347));
    EXPECT_EQ(Box(*prompt, 0), "Sharpen!");
    // Two clicks on the action button: one 0x230D of 111 bytes, the whetstone as its one entry.
    ASSERT_TRUE(Click(*gauge, CUIProductionGage::kFirstAction));
    ASSERT_TRUE(Click(*gauge, CUIProductionGage::kFirstAction));
    auto frames = Sent(1);
    ASSERT_EQ(CountOf(frames, 0x230D), 1u);
    const NuvorItem* stone = slots->FindItem(NuvorID2(kCraftStone, 0x51));
    kit::LeBytes body(111);
    body.At(0).U8(1).U32(kCraftStone).U32(0x51).U8(uint8_t(stone->GetInven())).U8(uint8_t(stone->GetSlot())).U8(1);
    EXPECT_EQ(frames[0].body, CraftVec(body));
    // The answer: value 70 (a penalty), the stone used up.
    kit::LeBytes answer(114);
    answer.At(0).U8(0).I16(70).U8(1).U32(kCraftStone).U32(0x51).U8(0).U8(0).U8(1);
    ASSERT_EQ(kit::DispatchBody(core, 0x230D, CraftVec(answer)), 0);
    EXPECT_EQ(slots->FindItem(NuvorID2(kCraftStone, 0x51)), nullptr);
    EXPECT_EQ(gauge->resultMark, 2);
    EXPECT_EQ(gauge->alarmStep, 4);
    clock.AdvanceMs(3000);  // 5000 ms after the event: the prompt closes
    gauge->Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(347));
    // Steps 3, 4 and 5 from the gauge's start.
    const uint32_t start = gauge->stepStart;
    auto at = [&](uint32_t ms) {
        const uint32_t elapsed = craft::NowMs() - start;
        if (ms > elapsed) clock.AdvanceMs(ms - elapsed);
    };
    at(3 * 3000 + 10);
    gauge->Show();
    EXPECT_EQ(gauge->deduction, 0);
    at(4 * 3000 + 10);
    gauge->Show();
    EXPECT_EQ(gauge->deduction, 70);
    EXPECT_EQ(gauge->flash, 1600 - 70 + 70);
    at(5 * 3000 + 10);
    gauge->Show();
    EXPECT_EQ(gauge->flash, 0);
}

// An action needing more than the message's 10 stacks is refused before sending.
TEST_F(CraftWindows, AnActionOfMoreThanTenStacksIsRefused) {
    ui.OpenWindow(346, 0);
    gauge->LoadRecipe(int32_t(kCraftSwordRecipe));
    gauge->actionConsumption = 11;
    for (uint32_t i = 0; i < 11; ++i) Give(kCraftStone, 0x60 + i, 1);
    std::vector<CraftActionItem> items;
    EXPECT_FALSE(gauge->ActionItems(0, items));
    EXPECT_EQ(ChatLines().back(), "Etc" + std::to_string(kCraftStone) + "T70418/12");
    gauge->actionConsumption = 10;
    EXPECT_TRUE(gauge->ActionItems(0, items));
    EXPECT_EQ(items.size(), 10u);
}

// 348: the 70-byte answer before the window opens applies on activation; every closing sends
// 0x1827 and 0x2308 once.
TEST_F(CraftWindows, ProductionResultAppliesOnOpenAndEveryCloseEndsTheProduction) {
    info->SetRecipeId(int32_t(kCraftSwordRecipe));
    kit::QrItemBytes item;
    item.type = kCraftSword;
    item.id = 0x99;
    item.inventory = 1;
    item.slot = 4;
    item.stack = 1;
    kit::LeBytes answer(70);
    answer.At(0).U8(0).I32(1234).I32(2).Bytes(item.Bytes());
    ASSERT_EQ(kit::DispatchBody(core, 0x230B, CraftVec(answer)), 0);
    EXPECT_EQ(slots->FindItem(NuvorID2(kCraftSword, 0x99)), nullptr);
    ui.OpenWindow(348, 0);
    ASSERT_NE(slots->FindItem(NuvorID2(kCraftSword, 0x99)), nullptr);
    EXPECT_EQ(result->productType, int32_t(kCraftSword));
    EXPECT_EQ(player->craftLevel, 2);
    EXPECT_EQ(player->craftExperience, 1234);
    EXPECT_TRUE(ui.IsWindowOpen(372));  // the level rose
    ASSERT_TRUE(Click(*result, 2));
    EXPECT_FALSE(ui.IsWindowOpen(348));
    ui.OpenWindow(348, 0);
    ui.CloseWindow(348);
    const auto frames = Sent(4);
    EXPECT_EQ(CountOf(frames, 0x1827), 2u);
    EXPECT_EQ(CountOf(frames, 0x2308), 2u);
}

// 372 closes itself on the first frame after 6.0 seconds.
TEST_F(CraftWindows, CongratulationClosesAfterSixSeconds) {
    ui.OpenWindow(372, 0);
    effect->Start(1);
    clock.AdvanceMs(5990);
    effect->Show();
    ui.Update(0.0f);
    EXPECT_TRUE(ui.IsWindowOpen(372));
    clock.AdvanceMs(20);
    effect->Show();
    ui.ProcessPendingClose();
    EXPECT_FALSE(ui.IsWindowOpen(372));
}

// 359: no free slot posts 1102; a full gauge sends 0x2315 (12 bytes) and the item lock holds
// until the answer, which creates the item and uses the materials up.
TEST_F(CraftWindows, ProcessingSendsWhenTheGaugeIsFullAndKeepsTheLockUntilTheAnswer) {
    Give(kCraftOre, 1, 4);
    Give(kCraftOre, 2, 4);
    Give(kCraftOre, 3, 5);
    processing->SetRecipe(int32_t(kCraftCoalRecipe));
    ui.OpenWindow(359, 0);
    processing->Show();
    EXPECT_EQ(processing->maxCount, 1);
    ASSERT_TRUE(Click(*processing, CUIProcessingInfo::kStart));
    ASSERT_NE(processing->GetGauge(), nullptr);
    EXPECT_TRUE(slots->IsRequestPending());
    clock.AdvanceSeconds(2.5);
    processing->Update(2.5f);
    processing->Show();
    auto frames = Sent(1);
    ASSERT_EQ(CountOf(frames, 0x2315), 1u);
    EXPECT_EQ(frames.back().body, (std::vector<uint8_t>{0x01, 0x00, 0x4B, 0x00, 0x22, 0x00, 0x05, 0x00, 0x85, 0x03, 0x00, 0x00}));
    ui.ProcessPendingClose();
    EXPECT_FALSE(ui.IsWindowOpen(359));
    EXPECT_TRUE(slots->IsRequestPending());
    EXPECT_EQ(slots->GetItemLockReason(), NuvorItemSlotManager::InteractionLockReason(14));

    kit::QrItemBytes coal;
    coal.type = kCraftCoal;
    coal.id = 0x77;
    coal.inventory = 1;
    coal.slot = 10;
    coal.stack = 1;
    ASSERT_EQ(kit::DispatchBody(core, 0x2315, CraftVec(kit::LeBytes().U8(0).Bytes(coal.Bytes()))), 0);
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_NE(slots->FindItem(NuvorID2(kCraftCoal, 0x77)), nullptr);
    // Ten ore from stacks of 4, 4 and 5: the last stack keeps 3.
    EXPECT_EQ(slots->FindItem(NuvorID2(kCraftOre, 1)), nullptr);
    EXPECT_EQ(slots->FindItem(NuvorID2(kCraftOre, 2)), nullptr);
    ASSERT_NE(slots->FindItem(NuvorID2(kCraftOre, 3)), nullptr);
    EXPECT_EQ(slots->FindItem(NuvorID2(kCraftOre, 3))->GetAttribute(IAT_CUR_STACK), 3);
}

TEST_F(CraftWindows, ProcessingWithoutAFreeSlotPosts1102) {
    int inven = 0, slot = 0;
    uint32_t id = 0x1000;
    while (slots->FindEmptyBagSlot(inven, slot)) {
        NuvorItem* filler = items->CreateItemFromID2(NuvorID2(kCraftOre, id++));
        ASSERT_TRUE(slots->SetItem(inven, slot, filler, nullptr));
    }
    processing->SetRecipe(int32_t(kCraftCoalRecipe));
    ui.OpenWindow(359, 0);
    processing->Show();
    EXPECT_FALSE(Click(*processing, CUIProcessingInfo::kStart));
    EXPECT_EQ(ChatLines().back(), "T1102/12");
    EXPECT_EQ(processing->GetGauge(), nullptr);
}

// 360: the processing recipes of the player's type; OK without a choice posts 1905214.
TEST_F(CraftWindows, ProcessingListOfThePlayersType) {
    processingList->SetNpc(EntityKey(kCraftNpcType, kCraftNpcId));
    ui.OpenWindow(360, 0);
    ASSERT_EQ(processingList->recipeTotal, 1);
    EXPECT_EQ(processingList->shownEntries[0].recipeId, int32_t(kCraftCoalRecipe));
    ASSERT_TRUE(Click(*processingList, CUIProcessingList::kOk));
    EXPECT_EQ(ChatLines().back(), "T1905214/12");
}

}  // namespace

namespace {

// The recipe box's answer: the congratulation picture of a learned recipe (kind 1) starts and the
// recipe item goes.
TEST_F(CraftWindows, ALearnedRecipeStartsItsCongratulationPicture) {
    NuvorItem* recipe = Give(kCraftSwordRecipe, 0x31, 1);
    recipe->inUse = true;
    slots->request.useItem = recipe;
    slots->request.requestPending = 1;
    slots->RecipeLearnedResult();
    EXPECT_TRUE(ui.IsWindowOpen(CUIProductEffect::kWindowId));
    EXPECT_EQ(effect->GetEffectKind(), int(CUIProductEffect::kRecipeLearned));
    EXPECT_EQ(slots->FindItem(NuvorID2(kCraftSwordRecipe, 0x31)), nullptr);
    EXPECT_FALSE(slots->IsRequestPending());
}

// The answers of 0x2309, 0x230F, 0x2310/0x2320, 0x231D/0x231E and 0x231F go whole to their windows:
// a kept answer on result 0, a reset with the item let go on a refusal.
TEST_F(CraftWindows, TheReinforcementAnswersGoWholeToTheirWindows) {
    root.WriteFile("bitmaps/interface4/ui/08_made_7.ui", CraftWindowLayout(kExtractionKinds));
    auto* extraction = new CUIEquipmentExtraction(&ui);
    auto* reinforce = new CUIEquipMentReinforce(&ui);
    auto* booster = new CUISlotBooster(&ui);
    auto* costume = new CUICostumeSlotBooster(&ui);
    auto* stone = new CUITranscendenceStoneDlg(&ui);
    for (CUIBase* w : std::initializer_list<CUIBase*>{extraction, reinforce, booster, costume, stone}) ui.AddWindow(w);
    const auto record = [](uint32_t type, uint32_t id, int slot) {
        kit::QrItemBytes r;
        r.type = type, r.id = id, r.inventory = 1, r.slot = uint8_t(slot), r.stack = 1;
        return r.Bytes();
    };

    // 0x2309 only reaches an open window; a refusal resets it.
    kit::LeBytes extracted(1161);
    extracted.At(0).U8(0).U8(3).At(2).Bytes(record(kCraftOre, 0x41, 10)).At(2 + 2 * 61).Bytes(record(kCraftCoal, 0x42, 11));
    ASSERT_EQ(kit::DispatchBody(core, 0x2309, CraftVec(extracted)), 0);
    EXPECT_FALSE(extraction->HasAnswer());
    ui.OpenWindow(CUIEquipmentExtraction::kWindowId, 0);
    ASSERT_TRUE(ui.IsWindowOpen(CUIEquipmentExtraction::kWindowId));
    extraction->SetRequestPending(true);
    ASSERT_EQ(kit::DispatchBody(core, 0x2309, CraftVec(extracted)), 0);
    EXPECT_EQ(extraction->ResultCount(), 3);
    EXPECT_EQ(extraction->ResultType(2), kCraftCoal);
    EXPECT_TRUE(extraction->animating);
    ASSERT_EQ(kit::DispatchBody(core, 0x2309, CraftVec(kit::LeBytes().U8(9))), 0);
    EXPECT_FALSE(extraction->HasAnswer());
    EXPECT_FALSE(extraction->animating);
    EXPECT_FALSE(extraction->IsRequestPending());

    // 0x230F: a refusal lets the placed item go.
    NuvorItem* sword = Give(kCraftSword, 0x50, 1);
    sword->inUse = true;
    reinforce->targetItem = sword;
    reinforce->SetRequestPending(true);
    // The window is closed: the refusal applies at once.
    ASSERT_EQ(kit::DispatchBody(core, 0x230F, CraftVec(kit::LeBytes(34).At(0).U8(3))), 0);
    EXPECT_EQ(reinforce->targetItem, nullptr);
    EXPECT_FALSE(sword->inUse);
    EXPECT_FALSE(reinforce->IsRequestPending());
    EXPECT_EQ(reinforce->GetAnswer().size(), 34u);

    // 0x2310 keeps its 27 bytes; 0x2320 answers alike and a refusal resets.
    ASSERT_EQ(kit::DispatchBody(core, 0x2310, CraftVec(kit::LeBytes(27).At(0).U8(0).U8(0xAB))), 0);
    ASSERT_TRUE(booster->HasAnswer());
    EXPECT_EQ(booster->GetAnswer()[1], 0xAB);
    ASSERT_EQ(kit::DispatchBody(core, 0x2320, CraftVec(kit::LeBytes(27).At(0).U8(4))), 0);
    EXPECT_FALSE(booster->HasAnswer());

    // 0x231E: the removed booster's record comes back into the bag; a short kept answer is
    // refused before its record is read.
    ASSERT_EQ(kit::DispatchBody(core, 0x231E, CraftVec(kit::LeBytes(73).At(0).U8(0).At(12).Bytes(record(kCraftGem, 0x61, 33)))), 0);
    EXPECT_NE(slots->FindItem(NuvorID2(kCraftGem, 0x61)), nullptr);
    EXPECT_FALSE(costume->IsWaiting());
    EXPECT_NE(kit::DispatchBody(core, 0x231E, CraftVec(kit::LeBytes(20).At(0).U8(0))), 0);

    // 0x231F: the used stone goes, the product's record is placed.
    NuvorItem* gem = Give(kCraftGem, 0x70, 1);
    stone->SetStone(gem);
    kit::LeBytes stoneAnswer(82);
    stoneAnswer.At(0).U8(0).U32(kCraftGem).U32(0x70).At(21).Bytes(record(kCraftSword, 0x71, 30));
    ASSERT_EQ(kit::DispatchBody(core, 0x231F, CraftVec(stoneAnswer)), 0);
    EXPECT_EQ(stone->GetStone(), nullptr);
    EXPECT_EQ(slots->FindItem(NuvorID2(kCraftGem, 0x70)), nullptr);
    EXPECT_NE(slots->FindItem(NuvorID2(kCraftSword, 0x71)), nullptr);
}

// ---------------------------------------------------------------- equipment extraction (350)

class Extraction : public CraftWindows {
protected:
    void SetUp() override {
        CraftWindows::SetUp();
        root.WriteFile("bitmaps/interface4/ui/08_made_7.ui", CraftWindowLayout(kExtractionKinds));
        ui.AddWindow(window = new CUIEquipmentExtraction(&ui));
        window->SetNpc(EntityKey(kCraftNpcType, kCraftNpcId));
        ui.OpenWindow(CUIEquipmentExtraction::kWindowId, 0);
        ASSERT_TRUE(window->IsOpenable());
        ASSERT_TRUE(ui.IsWindowOpen(CUIEquipmentExtraction::kWindowId));
    }
    void TearDown() override {
        ui.CloseWindow(CUIEquipmentExtraction::kWindowId);
        CraftWindows::TearDown();
    }
    bool Drop(int control, NuvorItem* item) {
        cursor.Mouse().SetPickedItem(item);
        const CUIControlBase* c = window->GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        const bool taken = window->OnLButtonUp();
        cursor.Mouse().Clear();
        return taken;
    }
    // The hand-written 1161-byte answer: code 0, count n, then results of ore at bag 1 slots 20 on.
    std::vector<uint8_t> Answer(int n, int records) {
        kit::LeBytes b(1161);
        b.At(0).U8(0).U8(uint8_t(n));
        for (int i = 0; i < records; ++i) {
            kit::QrItemBytes r;
            r.type = kCraftOre, r.id = 0x500 + uint32_t(i), r.inventory = 1, r.slot = uint8_t(20 + i), r.stack = 1;
            b.At(2 + 61 * i).Bytes(r.Bytes());
        }
        return CraftVec(b);
    }
    // The frame stepper: Update and Show every 50 ms until the window closes or limit seconds pass;
    // the moment each result slot first shows is noted.
    std::vector<float> Run(float limit) {
        std::vector<float> shown(19, -1.0f);
        kit::StepFrames(ui, *window, limit, 0.05f, [&] {
            for (int i = 0; i < 19; ++i)
                if (shown[size_t(i)] < 0 && CUIEquipmentExtraction::revealed[size_t(i)]) shown[size_t(i)] = window->elapsed;
        });
        return shown;
    }
    CUIEquipmentExtraction* window = nullptr;
};

// A drop checks the item; extract sends 0x2309 of 18 bytes with the NPC key; a second press sends
// nothing while the answer is awaited.
TEST_F(Extraction, DropsAreCheckedAndTheRequestCarriesTheNpcKey) {
    NuvorItem* ore = Give(kCraftOre, 0x20, 1);
    EXPECT_FALSE(Drop(CUIEquipmentExtraction::kItemSlot, ore));
    EXPECT_EQ(window->extractItem, nullptr);
    EXPECT_EQ(ChatLines().back(), "T6526/6");
    NuvorItem* first = Give(kCraftSword, 0x21, 1);
    NuvorItem* sword = Give(kCraftSword, 0x22, 1);
    ASSERT_TRUE(Drop(CUIEquipmentExtraction::kItemSlot, first));
    EXPECT_TRUE(first->inUse);
    EXPECT_TRUE(slots->IsRequestPending());
    // Taking it back (a click on the slot) unlocks it and the item slots.
    EXPECT_TRUE(Click(*window, CUIEquipmentExtraction::kItemSlot));
    EXPECT_EQ(window->extractItem, nullptr);
    EXPECT_FALSE(first->inUse);
    EXPECT_FALSE(slots->IsRequestPending());

    ASSERT_TRUE(Drop(CUIEquipmentExtraction::kItemSlot, sword));
    server.ClearReceived();
    EXPECT_TRUE(Click(*window, CUIEquipmentExtraction::kExtract));
    const auto frames = Sent(1);
    ASSERT_EQ(CountOf(frames, 0x2309), 1u);
    const std::vector<uint8_t> body = frames.back().body;
    const std::vector<uint8_t> expected = {0x11, 0x00, 0x01, 0x00, 0x22, 0x00, 0x00, 0x00, uint8_t(sword->inven),
                                           uint8_t(sword->slot), 0x22, 0x00, 0x05, 0x00, 0x85, 0x03, 0x00, 0x00};
    EXPECT_EQ(body, expected);
    EXPECT_TRUE(window->IsRequestPending());
    EXPECT_EQ(slots->interactionState, 12);
    EXPECT_FALSE(Click(*window, CUIEquipmentExtraction::kExtract));
    // The close button does nothing while the answer is awaited.
    EXPECT_TRUE(Click(*window, CUIEquipmentExtraction::kClose));
    EXPECT_TRUE(ui.IsWindowOpen(CUIEquipmentExtraction::kWindowId));
    core.FlushSend();
    EXPECT_EQ(CountOf(server.Received(), 0x2309), 1u);
}

// Seven results appear in ascending random times within 0.1-8.5 s, all before the end at 9 s; the
// equipment item goes, the results arrive in the inventory and the window closes.
TEST_F(Extraction, ResultsAppearInAscendingTimesAndArriveAtTheEnd) {
    for (uint32_t seed : {1u, 7u, 12345u}) {
        plat::SeedRandom(seed);
        NuvorItem* sword = Give(kCraftSword, 0x30 + seed % 16, 1);
        const NuvorID2 swordId = sword->GetId();
        ui.OpenWindow(CUIEquipmentExtraction::kWindowId, 0);
        ASSERT_TRUE(Drop(CUIEquipmentExtraction::kItemSlot, sword));
        window->SendExtraction();
        ASSERT_EQ(kit::DispatchBody(core, 0x2309, Answer(7, 7)), 0);
        for (int i = 0; i < 7; ++i) {
            const float t = CUIEquipmentExtraction::revealTime[size_t(i)];
            EXPECT_GE(t, 0.1f);
            EXPECT_LE(t, 8.5f);
            if (i) EXPECT_GE(t, CUIEquipmentExtraction::revealTime[size_t(i - 1)]);
        }
        const std::vector<float> shown = Run(10.0f);
        EXPECT_FALSE(ui.IsWindowOpen(CUIEquipmentExtraction::kWindowId)) << seed;
        for (int i = 0; i < 7; ++i) {
            EXPECT_GT(shown[size_t(i)], 0.0f) << seed << " " << i;
            EXPECT_LE(shown[size_t(i)], 9.0f);
            if (i) EXPECT_GE(shown[size_t(i)], shown[size_t(i - 1)]);
        }
        EXPECT_EQ(slots->FindItem(swordId), nullptr);
        for (uint32_t i = 0; i < 7; ++i) {
            EXPECT_NE(slots->FindItem(NuvorID2(kCraftOre, 0x500 + i)), nullptr) << i;
            if (NuvorItem* ore = slots->FindItem(NuvorID2(kCraftOre, 0x500 + i)))
                slots->DeleteSlotItem(ore, __LINE__, __FILE__, "test");
        }
        EXPECT_FALSE(slots->IsRequestPending());
        EXPECT_EQ(slots->interactionState, 0);
        EXPECT_EQ(ChatLines().back(), "T6548/12");
    }
}

// With n = 0 the animation still runs nine seconds and the item is deleted; counts above 19 are
// cut to 19 records, of which eleven get a time and seven are drawn.
TEST_F(Extraction, EmptyAndOversizedAnswers) {
    NuvorItem* sword = Give(kCraftSword, 0x40, 1);
    const NuvorID2 swordId = sword->GetId();
    ASSERT_TRUE(Drop(CUIEquipmentExtraction::kItemSlot, sword));
    window->SendExtraction();
    ASSERT_EQ(kit::DispatchBody(core, 0x2309, Answer(0, 0)), 0);
    kit::StepFrames(ui, *window, 8.5f);
    EXPECT_TRUE(window->animating);
    EXPECT_NE(slots->FindItem(swordId), nullptr);
    Run(1.0f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIEquipmentExtraction::kWindowId));
    EXPECT_EQ(slots->FindItem(swordId), nullptr);

    for (int n : {12, 25}) {
        ui.OpenWindow(CUIEquipmentExtraction::kWindowId, 0);
        NuvorItem* next = Give(kCraftSword, 0x41 + uint32_t(n), 1);
        ASSERT_TRUE(Drop(CUIEquipmentExtraction::kItemSlot, next));
        window->SendExtraction();
        ASSERT_EQ(kit::DispatchBody(core, 0x2309, Answer(n, 19)), 0);
        EXPECT_EQ(window->ResultCount(), std::min(n, 19));
        EXPECT_GT(CUIEquipmentExtraction::revealTime[10], 0.0f);
        EXPECT_EQ(CUIEquipmentExtraction::revealTime[11], 0.0f);
        Run(10.0f);
        EXPECT_FALSE(ui.IsWindowOpen(CUIEquipmentExtraction::kWindowId));
        for (uint32_t i = 0; i < 19; ++i)
            if (NuvorItem* ore = slots->FindItem(NuvorID2(kCraftOre, 0x500 + i))) {
                EXPECT_LT(int(i), n);
                slots->DeleteSlotItem(ore, __LINE__, __FILE__, "test");
            } else {
                EXPECT_GE(int(i), n);
            }
    }
}

// Closing the window ends only its own lock: another window's pending item request stays.
TEST_F(Extraction, ClosingKeepsAnotherWindowsRequest) {
    slots->request.requestPending = 1;
    slots->SetInteractionState(17);
    EXPECT_TRUE(Click(*window, CUIEquipmentExtraction::kClose));
    EXPECT_FALSE(ui.IsWindowOpen(CUIEquipmentExtraction::kWindowId));
    EXPECT_TRUE(slots->IsRequestPending());
    EXPECT_EQ(slots->interactionState, 17);
}

// Farther than 1000 from the NPC (or the NPC gone) the window closes, but not while a request waits.
TEST_F(Extraction, TheDistanceRuleWaitsForAPendingRequest) {
    window->Update(0.05f);
    ui.ProcessPendingClose();
    EXPECT_TRUE(ui.IsWindowOpen(CUIEquipmentExtraction::kWindowId));
    // An NPC 1001 away.
    kit::EntityBuilder(5, 0x22, 4242).At(1001, 0, 0).Insert(world.Scene());
    window->SetNpc(EntityKey(kCraftNpcType, 4242));
    window->SetRequestPending(true);
    window->Update(0.05f);
    ui.ProcessPendingClose();
    EXPECT_TRUE(ui.IsWindowOpen(CUIEquipmentExtraction::kWindowId));
    window->SetRequestPending(false);
    window->Update(0.05f);
    ui.ProcessPendingClose();
    EXPECT_FALSE(ui.IsWindowOpen(CUIEquipmentExtraction::kWindowId));
}

// ---------------------------------------------------------------- equipment reinforcement (349)

class BoosterReinforce : public CraftWindows {
protected:
    static constexpr uint32_t kBooster = kCraftStone, kSide = kCraftGem, kArmour = kCraftBlade;
    void SetUp() override {
        CraftWindows::SetUp();
        root.WriteFile("bitmaps/interface4/ui/08_made_4.ui", CraftWindowLayout("bbbbbbbttt"));
        root.WriteFile("bitmaps/interface4/ui/center_bar_collate.ui", CraftWindowLayout("iit"));
        root.WriteFile("bitmaps/interface4/ui/uieffect_2.ui", CraftWindowLayout("iiii"));
        for (const char* wav : {"click.wav", "ing.wav", "suces.wav", "fail.wav", "Booster_Nomal_Reinforce_Success.wav"})
            root.WriteFile(std::string("sound/interface/") + wav, kit::MakeWav(std::vector<int16_t>(400, 9), 1, 8000));
        sound.Start();
        // The sword is a weapon (kind 1) and the blade stands in for armour (kind 13); both of
        // class 17 and grade 2. Booster: class 1, +1 level. Side item: kind 161, grade 2.
        for (uint32_t type : {kCraftSword, kArmour}) {
            Script(type).attributes.Set(1, 17);
            Script(type).attributes.Set(121, 2);
        }
        Script(kArmour).attributes.Set(0, 13);
        Script(kBooster).attributes.Set(120, 1);
        Script(kBooster).attributes.Set(126, 1);
        Script(kSide).attributes.Set(0, 161);
        Script(kSide).attributes.Set(121, 2);
        ui.AddWindow(window = new CUIEquipMentReinforce(&ui));
        ui.AddWindow(progress = new CUIEffect_SF(&ui));
        ASSERT_TRUE(window->IsOpenable());
    }
    void TearDown() override {
        ui.CloseWindow(CUIEquipMentReinforce::kWindowId);
        CraftWindows::TearDown();
    }
    bool Drop(int control, NuvorItem* item) {
        cursor.Mouse().SetPickedItem(item);
        const CUIControlBase* c = window->GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        const bool taken = window->OnLButtonUp();
        cursor.Mouse().Clear();
        return taken;
    }
    std::string LastChat() const { return chat.History().empty() ? "" : chat.History().back().text; }
    void Run(float seconds) { kit::StepFrames(ui, *window, seconds); }

    kit::SoundRig sound{root};
    CUIMsgBoxMgr boxes;
    CUIEquipMentReinforce* window = nullptr;
    CUIEffect_SF* progress = nullptr;
};

// The booster's use opens 349 with it in place; the slots check their items in the stated order.
TEST_F(BoosterReinforce, BoosterUseOpensTheWindowAndDropsAreChecked) {
    NuvorItem* sword = Give(kCraftSword, 0x51, 1);
    sword->SetAttribute(121, 2);
    EXPECT_FALSE(Drop(CUIEquipMentReinforce::kTargetSlot, sword));
    EXPECT_EQ(LastChat(), "E3");
    NuvorItem* booster = Give(kBooster, 0x52, 1);
    ASSERT_TRUE(slots->TryOpenEquipmentReinforce(booster));
    EXPECT_TRUE(ui.IsWindowOpen(CUIEquipMentReinforce::kWindowId));
    EXPECT_EQ(window->boosterItem, booster);
    EXPECT_TRUE(booster->inUse);

    NuvorItem* armour = Give(kArmour, 0x53, 1);
    NuvorItem* ore = Give(kCraftOre, 0x54, 1);
    NuvorItem* side = Give(kSide, 0x55, 1);
    // A side item before the equipment item is ignored without a message.
    const size_t lines = chat.History().size();
    EXPECT_FALSE(Drop(CUIEquipMentReinforce::kSideSlot, side));
    EXPECT_EQ(chat.History().size(), lines);
    EXPECT_FALSE(Drop(CUIEquipMentReinforce::kTargetSlot, ore));
    EXPECT_EQ(LastChat(), "E33");
    // Armour needs a booster of class 2.
    EXPECT_FALSE(Drop(CUIEquipMentReinforce::kTargetSlot, armour));
    EXPECT_EQ(LastChat(), "E35");
    EXPECT_EQ(window->targetItem, nullptr);
    EXPECT_FALSE(armour->inUse);
    ASSERT_TRUE(Drop(CUIEquipMentReinforce::kTargetSlot, sword));
    EXPECT_TRUE(sword->inUse);
    EXPECT_FALSE(boxes.HasBoxOfKind(86));
    // Side items: kind 161 only, of at least the equipment's grade.
    EXPECT_FALSE(Drop(CUIEquipMentReinforce::kSideSlot, ore));
    EXPECT_EQ(LastChat(), "E34");
    side->SetAttribute(121, 1);
    EXPECT_FALSE(Drop(CUIEquipMentReinforce::kSideSlot, side));
    EXPECT_EQ(LastChat(), "E36");
    side->SetAttribute(121, 2);
    ASSERT_TRUE(Drop(CUIEquipMentReinforce::kSideSlot, side));
    EXPECT_EQ(window->sideItem, side);
    // A second equipment item on the filled slot lets the first go.
    NuvorItem* second = Give(kCraftSword, 0x56, 1);
    ASSERT_TRUE(Drop(CUIEquipMentReinforce::kTargetSlot, second));
    EXPECT_FALSE(sword->inUse);
    // Closing empties the slots and unlocks their items.
    EXPECT_TRUE(Click(*window, CUIEquipMentReinforce::kClose));
    EXPECT_FALSE(ui.IsWindowOpen(CUIEquipMentReinforce::kWindowId));
    for (NuvorItem* item : {booster, second, side}) EXPECT_FALSE(item->inUse);
}

// Level 10 and above opens the warning box; declining releases the item, and while the box is
// open the window takes no clicks.
TEST_F(BoosterReinforce, TheLevelTenWarningAndItsCancel) {
    NuvorItem* booster = Give(kBooster, 0x60, 1);
    NuvorItem* sword = Give(kCraftSword, 0x61, 1);
    sword->SetOption(79, 10);
    ASSERT_TRUE(slots->TryOpenEquipmentReinforce(booster));
    ASSERT_TRUE(Drop(CUIEquipMentReinforce::kTargetSlot, sword));
    ASSERT_TRUE(boxes.HasBoxOfKind(86));
    ASSERT_FALSE(boxes.FindBoxByKind(86)->GetLines().empty());
    EXPECT_EQ(boxes.FindBoxByKind(86)->GetLines()[0].text, "+10 Sword?");
    EXPECT_FALSE(Click(*window, CUIEquipMentReinforce::kClose));
    EXPECT_TRUE(ui.IsWindowOpen(CUIEquipMentReinforce::kWindowId));
    window->ReleaseTarget();
    EXPECT_EQ(window->targetItem, nullptr);
    EXPECT_FALSE(sword->inUse);
    EXPECT_TRUE(booster->inUse);
}

// 0x230F carries level = option 79 + booster attribute 126 and 255 for no side item; the answer
// applies after the three-second gauge: level 12 plays the extra sound, the booster and the side
// item are used up; a failure that destroys the item deletes it too.
TEST_F(BoosterReinforce, TheRequestAndItsResultAfterTheGauge) {
    NuvorItem* booster = Give(kBooster, 0x70, 1);
    NuvorItem* sword = Give(kCraftSword, 0x71, 1);
    sword->SetOption(79, 6);
    ASSERT_TRUE(slots->TryOpenEquipmentReinforce(booster));
    ASSERT_TRUE(Drop(CUIEquipMentReinforce::kTargetSlot, sword));
    server.ClearReceived();
    EXPECT_TRUE(Click(*window, CUIEquipMentReinforce::kReinforce));
    auto frames = Sent(1);
    ASSERT_EQ(CountOf(frames, 0x230F), 1u);
    const std::vector<uint8_t> expected = {
        0x11, 0x00, 0x01, 0x00, 0x71, 0x00, 0x00, 0x00, uint8_t(sword->inven), uint8_t(sword->slot),
        0x03, 0x11, 0x2F, 0x00, 0x70, 0x00, 0x00, 0x00, uint8_t(booster->inven), uint8_t(booster->slot),
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 7};
    EXPECT_EQ(frames.back().body, expected);
    EXPECT_TRUE(window->IsRequestPending());
    EXPECT_EQ(slots->interactionState, 13);

    // Success at level 12 with a side item named by the answer.
    NuvorItem* side = Give(kSide, 0x72, 1);
    kit::LeBytes answer(34);
    answer.At(0).U8(0).U8(1).U8(0).U32(kCraftSword).U32(0x71).U8(uint8_t(sword->inven)).U8(uint8_t(sword->slot));
    answer.U32(kBooster).U32(0x70).U8(uint8_t(booster->inven)).U8(uint8_t(booster->slot));
    answer.U32(kSide).U32(0x72).U8(uint8_t(side->inven)).U8(uint8_t(side->slot)).U8(12);
    ASSERT_EQ(kit::DispatchBody(core, 0x230F, CraftVec(answer)), 0);
    EXPECT_TRUE(window->GaugeRunning());
    EXPECT_TRUE(progress->IsActive());
    Run(2.5f);
    EXPECT_EQ(sword->GetOption(79), 6);
    // The result waits for both the gauge and window 239's animation, whichever ends last.
    bool appliedBeforeBoth = false;
    kit::StepFrames(ui, *window, 20.0f, 0.05f, [&] {
        if (sword->GetOption(79) == 12 && window->GaugeRunning()) appliedBeforeBoth = true;
    });
    EXPECT_FALSE(appliedBeforeBoth);
    EXPECT_FALSE(window->GaugeRunning());
    EXPECT_FALSE(progress->IsActive());
    EXPECT_EQ(sword->GetOption(79), 12);
    EXPECT_EQ(slots->FindItem(NuvorID2(kBooster, 0x70)), nullptr);
    EXPECT_EQ(slots->FindItem(NuvorID2(kSide, 0x72)), nullptr);
    EXPECT_FALSE(sword->inUse);
    EXPECT_FALSE(window->IsRequestPending());
    EXPECT_EQ(slots->interactionState, 0);
    EXPECT_FALSE(ui.IsWindowOpen(CUIEquipMentReinforce::kWindowId));
    EXPECT_EQ(LastChat(), "T6553");
    auto played = sound.Played();
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(played[played.size() - 2], "suces.wav");
    EXPECT_EQ(played.back(), "booster_nomal_reinforce_success.wav");

    // A destroying failure while the window is closed applies at once; a booster named at another
    // place than the bags hold it changes nothing of it.
    NuvorItem* second = Give(kBooster, 0x73, 1);
    sword->SetOption(79, 3);
    ASSERT_TRUE(slots->TryOpenEquipmentReinforce(second));
    ASSERT_TRUE(Drop(CUIEquipMentReinforce::kTargetSlot, sword));
    window->SendReinforce();
    ASSERT_TRUE(Click(*window, CUIEquipMentReinforce::kClose));
    EXPECT_FALSE(sword->inUse);
    kit::LeBytes failure(34);
    failure.At(0).U8(0).U8(0).U8(1).U32(kCraftSword).U32(0x71).U8(uint8_t(sword->inven)).U8(uint8_t(sword->slot));
    failure.U32(kBooster).U32(0x73).U8(uint8_t(second->inven)).U8(uint8_t(second->slot) + 1);
    failure.At(29).U8(0).U8(255).U8(0);
    ASSERT_EQ(kit::DispatchBody(core, 0x230F, CraftVec(failure)), 0);
    EXPECT_EQ(slots->FindItem(NuvorID2(kCraftSword, 0x71)), nullptr);
    EXPECT_NE(slots->FindItem(NuvorID2(kBooster, 0x73)), nullptr);
    EXPECT_EQ(LastChat(), "T6554");
    EXPECT_FALSE(window->IsRequestPending());
}

// ---------------------------------------------------------------- costume socket booster (546)

// The socket record the server would send for an item: count, then (type, state) per socket.
void StoreSockets(NuvorItemManager& items, const NuvorItem& item, std::vector<std::pair<int32_t, int32_t>> entries) {
    SocketAnswer answer;
    answer.itemType = item.GetId().type;
    answer.itemId = item.GetId().id;
    answer.count = uint8_t(entries.size());
    for (size_t i = 0; i < entries.size() && i < 5; ++i)
        answer.entries[i] = SocketRecord::Entry{uint8_t(i), entries[i].first, entries[i].second};
    items.StoreSocketInfo(answer);
}

class CostumeBooster : public CraftWindows {
protected:
    void SetUp() override {
        CraftWindows::SetUp();
        root.WriteFile("bitmaps/interface4/ui/08_made_cumanage.ui", CraftWindowLayout("bbiiiibbbbbb"));
        ui.AddWindow(explain = new CCostumeItemSocketExplain(&ui));
        ui.AddWindow(window = new CUICostumeSlotBooster(&ui));
        ASSERT_TRUE(window->IsOpenable());
        Script(kCraftGem).attributes.Set(0, 225);
        coat = Give(kCraftCoat, 0x80, 1);
        StoreSockets(*items, *coat, {{int32_t(kCraftOre), 1}, {0, 0}, {0, 0}, {0, 0}});
        explain->SetItemObject(coat);
    }
    void TearDown() override {
        ui.CloseWindow(CUICostumeSlotBooster::kWindowId);
        CraftWindows::TearDown();
    }
    bool DoubleClick(int control) {
        const CUIControlBase* c = window->GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        return window->OnLButtonDblClk();
    }
    CCostumeItemSocketExplain* explain = nullptr;
    CUICostumeSlotBooster* window = nullptr;
    NuvorItem* coat = nullptr;
};

// Three sockets hide the fourth; a booster goes into the lowest free socket (0x231D, 21 bytes), and
// the answer sets it and uses the booster up; a full costume posts 2006201, a closed window 2006202.
TEST_F(CostumeBooster, InsertingPicksTheLowestFreeSocket) {
    NuvorItem* booster = Give(kCraftGem, 0x81, 1);
    EXPECT_FALSE(slots->UseItem(booster));
    EXPECT_EQ(chat.History().back().text, "T2006202");
    ui.OpenWindow(CUICostumeSlotBooster::kWindowId, 0);
    ASSERT_EQ(window->costumeItem, coat);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(window->GetControl(CUICostumeSlotBooster::kFirstSocketButton + i)->IsVisible(), i < 3) << i;
        EXPECT_EQ(window->GetControl(CUICostumeSlotBooster::kFirstSocketButton + i)->IsEnabled(), i < 3) << i;
        EXPECT_EQ(window->GetControl(CUICostumeSlotBooster::kFirstSocketImage + i)->IsVisible(), i < 3) << i;
    }
    server.ClearReceived();
    ASSERT_TRUE(slots->UseItem(booster));
    auto frames = Sent(1);
    ASSERT_EQ(CountOf(frames, 0x231D), 1u);
    const std::vector<uint8_t> expected = {0x21, 0x00, 0x43, 0x00, 0x80, 0x00, 0x00, 0x00, uint8_t(coat->inven), uint8_t(coat->slot),
                                           0x04, 0x11, 0x2F, 0x00, 0x81, 0x00, 0x00, 0x00, uint8_t(booster->inven), uint8_t(booster->slot),
                                           1};
    EXPECT_EQ(frames.back().body, expected);
    EXPECT_TRUE(window->IsWaiting());
    EXPECT_TRUE(booster->inUse);
    // While waiting, the window closes not with its socket window and takes no second booster.
    NuvorItem* other = Give(kCraftGem, 0x82, 1);
    window->InsertBooster(other);
    EXPECT_EQ(window->boosterItem, booster);

    kit::LeBytes answer(27);
    answer.At(0).U8(0).At(5).U32(0x80).At(11).U32(kCraftGem).At(21).U8(1).U8(1).I32(1);
    ASSERT_EQ(kit::DispatchBody(core, 0x231D, CraftVec(answer)), 0);
    EXPECT_TRUE(window->SocketOccupied(1));
    EXPECT_EQ(slots->FindItem(NuvorID2(kCraftGem, 0x81)), nullptr);
    EXPECT_EQ(window->boosterItem, nullptr);
    EXPECT_FALSE(window->IsWaiting());
    EXPECT_EQ(chat.History().back().text, "set Etc" + std::to_string(kCraftGem));

    // Socket 2 filled too: the three sockets are full, and the absent fourth takes nothing.
    StoreSockets(*items, *coat, {{int32_t(kCraftOre), 1}, {int32_t(kCraftGem), 1}, {int32_t(kCraftGem), 1}, {0, 0}});
    window->Reset();
    window->InsertBooster(other);
    EXPECT_EQ(chat.History().back().text, "T2006201");
    EXPECT_FALSE(other->inUse);
}

// A double click on an occupied socket sends 0x231E once (11 bytes); an empty one sends nothing; the
// answer clears the socket and brings the booster back.
TEST_F(CostumeBooster, DoubleClickRemovesOnce) {
    ui.OpenWindow(CUICostumeSlotBooster::kWindowId, 0);
    server.ClearReceived();
    EXPECT_FALSE(DoubleClick(CUICostumeSlotBooster::kFirstSocketButton + 1));
    EXPECT_TRUE(DoubleClick(CUICostumeSlotBooster::kFirstSocketButton));
    EXPECT_TRUE(DoubleClick(CUICostumeSlotBooster::kFirstSocketButton));
    auto frames = Sent(1);
    ASSERT_EQ(CountOf(frames, 0x231E), 1u);
    const std::vector<uint8_t> expected = {0x21, 0x00, 0x43, 0x00, 0x80, 0x00, 0x00, 0x00, uint8_t(coat->inven), uint8_t(coat->slot), 0};
    EXPECT_EQ(frames.back().body, expected);
    // The socket window cannot close this one while it waits.
    ui.OpenWindow(CCostumeItemSocketExplain::kWindowId, 0);
    explain->Deactivate();
    ui.ProcessPendingClose();
    EXPECT_TRUE(ui.IsWindowOpen(CUICostumeSlotBooster::kWindowId));

    kit::QrItemBytes returned;
    returned.type = kCraftOre, returned.id = 0x83, returned.inventory = 1, returned.slot = 12, returned.stack = 1;
    kit::LeBytes answer(73);
    answer.At(0).U8(0).At(5).U32(0x80).At(11).U8(0).At(12).Bytes(returned.Bytes());
    ASSERT_EQ(kit::DispatchBody(core, 0x231E, CraftVec(answer)), 0);
    EXPECT_FALSE(window->SocketOccupied(0));
    EXPECT_FALSE(window->IsWaiting());
    EXPECT_NE(slots->FindItem(NuvorID2(kCraftOre, 0x83)), nullptr);
}

// ---------------------------------------------------------------- equipment socket booster (362)

class SocketBooster : public CraftWindows {
protected:
    void SetUp() override {
        CraftWindows::SetUp();
        root.WriteFile("bitmaps/interface4/ui/08_made_5.ui", CraftWindowLayout("bbiiiiiiiiiiiiibbbbbbiiiiiiib"));
        for (const char* wav : {"Dice.wav", "DiceFail.wav", "DiceSuccess.wav", "click.wav"})
            root.WriteFile(std::string("sound/interface/") + wav, kit::MakeWav(std::vector<int16_t>(400, 9), 1, 8000));
        sound.Start();
        ui.AddWindow(explain = new CItemSocketExplain(&ui));
        ui.AddWindow(window = new CUISlotBooster(&ui));
        ASSERT_TRUE(window->IsOpenable());
        dynamic_cast<CWeaponScript&>(Script(kCraftSword)).maxSocketMask = 2;
        Script(kCraftOre).attributes.Set(0, 171);
        Script(kCraftCoal).attributes.Set(0, 225);
        sword = Give(kCraftSword, 0x90, 1);
        sword->SetOption(75, 1);  // the first digit of the socket number: two sockets
        StoreSockets(*items, *sword, {{0, 0}, {0, 0}});
        explain->SetItemObject(sword);
        ui.OpenWindow(CUISlotBooster::kWindowId, 0);
    }
    void TearDown() override {
        ui.CloseWindow(CUISlotBooster::kWindowId);
        CraftWindows::TearDown();
    }
    bool Drop(int control, NuvorItem* item) {
        cursor.Mouse().SetPickedItem(item);
        const CUIControlBase* c = window->GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        const bool taken = window->OnLButtonUp();
        cursor.Mouse().Clear();
        return taken;
    }
    // Confirms a booster on socket 0 and answers with the outcome at the socket index.
    void BoostAndAnswer(int outcome, int index) {
        NuvorItem* booster = Give(kCraftOre, 0x91, 1);
        Drop(CUISlotBooster::kFirstSocket, booster);
        ASSERT_NE(window->confirmDialog, nullptr);
        window->TakeConfirmation(1);
        ASSERT_TRUE(window->IsRequestPending());
        kit::LeBytes answer(27);
        answer.At(0).U8(0).At(5).U32(0x90).At(11).U32(kCraftOre).At(21).U8(uint8_t(outcome)).U8(uint8_t(index)).I32(7);
        ASSERT_EQ(kit::DispatchBody(core, 0x2310, CraftVec(answer)), 0);
        ASSERT_TRUE(window->animating);
    }
    kit::SoundRig sound{root};
    CItemSocketExplain* explain = nullptr;
    CUISlotBooster* window = nullptr;
    NuvorItem* sword = nullptr;
};

// Two sockets show buttons 16, 17 and frames 2, 3 only; booster kind 225 on a weapon is refused with
// 33; a fitting booster asks, and the confirmation sends 0x2310 of 21 bytes.
TEST_F(SocketBooster, SocketsRulesAndTheRequest) {
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(window->GetControl(CUISlotBooster::kFirstSocket + i)->IsVisible(), i < 2) << i;
        EXPECT_EQ(window->GetControl(CUISlotBooster::kFirstFrame + i)->IsVisible(), i < 2) << i;
    }
    NuvorItem* wrong = Give(kCraftCoal, 0x92, 1);
    EXPECT_FALSE(Drop(CUISlotBooster::kFirstSocket, wrong));
    EXPECT_EQ(chat.History().back().text, "E33");
    EXPECT_EQ(window->confirmDialog, nullptr);
    EXPECT_FALSE(wrong->inUse);

    NuvorItem* booster = Give(kCraftOre, 0x93, 1);
    Drop(CUISlotBooster::kFirstSocket + 1, booster);
    ASSERT_NE(window->confirmDialog, nullptr);
    EXPECT_EQ(window->boostSocket, 1);
    EXPECT_TRUE(booster->inUse);
    server.ClearReceived();
    window->TakeConfirmation(1);
    EXPECT_EQ(window->confirmDialog, nullptr);
    auto frames = Sent(1);
    ASSERT_EQ(CountOf(frames, 0x2310), 1u);
    const std::vector<uint8_t> expected = {0x11, 0x00, 0x01, 0x00, 0x90, 0x00, 0x00, 0x00, uint8_t(sword->inven), uint8_t(sword->slot),
                                           0x01, 0x11, 0x2F, 0x00, 0x93, 0x00, 0x00, 0x00, uint8_t(booster->inven), uint8_t(booster->slot),
                                           1};
    EXPECT_EQ(frames.back().body, expected);
    EXPECT_EQ(slots->interactionState, 15);
    // The close buttons do nothing while the request waits.
    EXPECT_TRUE(Click(*window, CUISlotBooster::kClose));
    EXPECT_TRUE(ui.IsWindowOpen(CUISlotBooster::kWindowId));
}

// Outcome 2 shows face 0 between 5 and 6 s and face 5 with "DiceFail.wav" from 6 s; after 7 s the
// socket takes the result, the booster is used up and the window closes.
TEST_F(SocketBooster, TheDiceAndTheResult) {
    StoreSockets(*items, *sword, {{int32_t(kCraftGem), 1}, {0, 0}});
    BoostAndAnswer(2, 0);
    std::vector<std::pair<float, int>> faces;
    bool failSoundAt6 = false;
    kit::StepFrames(ui, *window, 7.0f, 0.05f, [&] {
        faces.emplace_back(window->elapsed, window->face);
        if (window->elapsed >= 6.0f && window->elapsed < 6.3f && !sound.Played().empty() && sound.Played().back() == "dicefail.wav")
            failSoundAt6 = true;
    });
    for (const auto& [t, face] : faces) {
        if (t > 5.15f && t < 5.95f) EXPECT_EQ(face, 0) << t;
        if (t > 6.15f && t <= 7.0f) EXPECT_EQ(face, 5) << t;
    }
    EXPECT_TRUE(failSoundAt6);
    EXPECT_FALSE(ui.IsWindowOpen(CUISlotBooster::kWindowId));
    EXPECT_EQ(items->GetSocketInfo(sword)->entries[0].itemType, 0);
    EXPECT_EQ(slots->FindItem(NuvorID2(kCraftOre, 0x91)), nullptr);
    EXPECT_FALSE(slots->IsRequestPending());
}

// An answer naming socket 5 changes no socket.
TEST_F(SocketBooster, AnIndexOfFiveChangesNoSocket) {
    StoreSockets(*items, *sword, {{int32_t(kCraftGem), 1}, {0, 0}});
    BoostAndAnswer(3, 5);
    kit::StepFrames(ui, *window, 7.0f);
    const SocketRecord* record = items->GetSocketInfo(sword);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->entries[0].itemType, int32_t(kCraftGem));
    EXPECT_EQ(record->entries[1].itemType, 0);
}

// ---------------------------------------------------------------- item opening (413)

class ItemOpen : public CraftWindows {
protected:
    void SetUp() override {
        CraftWindows::SetUp();
        for (int k = 1; k <= 4; ++k)
            root.WriteFile("bitmaps/interface4/ui/itemetcdetails_" + std::to_string(k) + ".ui",
                           CraftWindowLayout("bbbb" + std::string(size_t(4 * k), 'c') + std::string(size_t(4 * k), 't')));
        RegisterItemUseAnswers(core);
    }
    // The 132-byte 0x1459 record: entry count at 51, then (u32 type, u8 count) from 52.
    static std::vector<uint8_t> BoxRecord(const std::vector<std::pair<uint32_t, int>>& entries, int count = -1) {
        kit::LeBytes b(132);
        b.At(51).U8(uint8_t(count < 0 ? int(entries.size()) : count));
        for (size_t i = 0; i < entries.size(); ++i) b.At(52 + 5 * int(i)).U32(entries[i].first).U8(uint8_t(entries[i].second));
        return CraftVec(b);
    }
    // The 994-byte 0x145A answer: code, grant count, then (index, QR_ITEM) grants of 62 bytes.
    static std::vector<uint8_t> TakeAnswer(int code, const std::vector<std::pair<int, uint32_t>>& grants) {
        kit::LeBytes b(994);
        b.At(0).U8(uint8_t(code)).U8(uint8_t(grants.size()));
        for (size_t j = 0; j < grants.size(); ++j) {
            kit::QrItemBytes r;
            r.type = kCraftOre, r.id = grants[j].second, r.inventory = 1, r.slot = uint8_t(30 + j), r.stack = 1;
            b.At(2 + 62 * int(j)).U8(uint8_t(grants[j].first)).Bytes(r.Bytes());
        }
        return CraftVec(b);
    }
    bool ClickOn(int control) {
        CUIControlBase* c = open.GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        open.OnLButtonDown();
        return open.OnLButtonUp();
    }
    CUIItemOpen open;
    bool done = false;
};

// 4, 5 and 16 entries use layouts 1, 2 and 4; 17 entries are refused.
TEST_F(ItemOpen, LayoutsByEntryCount) {
    for (auto [n, layout] : {std::pair{4, 1}, {5, 2}, {16, 4}}) {
        CUIItemOpen window;
        ASSERT_TRUE(window.SetupLayout(&ui, n, &done, nullptr)) << n;
        EXPECT_EQ(window.GetControlCount(), size_t(4 + 8 * layout)) << n;
        EXPECT_EQ(window.CountLabels().size(), size_t(4 * layout)) << n;
    }
    CUIItemOpen refused;
    EXPECT_FALSE(refused.SetupLayout(&ui, 17, &done, nullptr));
}

// Take-all sends 0x145A once before the answer; a count-0 entry shows no count; grants mark their
// entries and an index of n or more is refused; finish before all are taken posts 10000, after
// the last grant the box's use ends; giving up after all taken sends nothing.
TEST_F(ItemOpen, ChoosingTakingAndFinishing) {
    NuvorItem* box = Give(kCraftStone, 0xA0, 1);
    box->inUse = true;
    ASSERT_TRUE(open.SetupLayout(&ui, 3, &done, nullptr));
    open.Activate();
    const std::vector<uint8_t> record = BoxRecord({{kCraftOre, 2}, {kCraftCoal, 0}, {kCraftGem, 5}});
    open.SetBoxRecord(box, record.data(), record.size());
    open.Show();
    EXPECT_EQ(craft::BoxText(open, open.CountLabels()[0]), "2");
    EXPECT_EQ(craft::BoxText(open, open.CountLabels()[1]), "");
    EXPECT_EQ(craft::BoxText(open, open.CountLabels()[2]), "5");
    EXPECT_FALSE(open.GetControl(4 + 3)->IsEnabled());

    server.ClearReceived();
    EXPECT_TRUE(ClickOn(CUIItemOpen::kTakeAll));
    EXPECT_TRUE(ClickOn(CUIItemOpen::kTakeAll));
    auto frames = Sent(1);
    ASSERT_EQ(CountOf(frames, 0x145A), 1u);
    std::vector<uint8_t> expected(17, 0);
    expected[0] = 3, expected[1] = 0, expected[2] = 1, expected[3] = 2;
    EXPECT_EQ(frames.back().body, expected);

    // Two grants, one naming entry 3 of a three-entry box, and code 1.
    open.OnTakeAnswer(TakeAnswer(1, {{0, 0xB0}, {3, 0xB1}}).data(), 994);
    EXPECT_EQ(open.EntryState(0), CUIItemOpen::kTaken);
    EXPECT_EQ(open.EntryState(1), CUIItemOpen::kChosen);
    EXPECT_NE(slots->FindItem(NuvorID2(kCraftOre, 0xB0)), nullptr);
    EXPECT_EQ(slots->FindItem(NuvorID2(kCraftOre, 0xB1)), nullptr);
    EXPECT_EQ(chat.History().back().text, "T2307");
    EXPECT_FALSE(open.GetControl(4)->IsEnabled());
    EXPECT_FALSE(open.IsPending());
    EXPECT_TRUE(ClickOn(CUIItemOpen::kFinish));
    EXPECT_EQ(chat.History().back().text, "T10000");
    EXPECT_FALSE(done);

    open.OnTakeAnswer(TakeAnswer(0, {{1, 0xB2}, {2, 0xB3}}).data(), 994);
    EXPECT_TRUE(open.AllTaken());
    EXPECT_TRUE(done);
    EXPECT_FALSE(box->inUse);
    server.ClearReceived();
    open.GiveUp();
    core.FlushSend();
    EXPECT_EQ(CountOf(server.Received(), 0x145A), 0u);
}

}  // namespace
