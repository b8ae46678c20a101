/*
 * Checks how the item manager makes items, places them, and answers with messages, room checks and
 * pictures. A fixture writes small data tables to a temporary directory and builds the manager
 * from them; tests that need pet records write those and build the manager again. Items come from
 * full records, bare identities or entity items, and some then go into a player's slot manager,
 * whose contents decide the equip slot and carry answers. The global player pointer marks the
 * local player, so tests set it before such calls. Failures show up as bug reports or chat lines.
 */
#include "EntityManager/EntityFactory.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface3/Chat/ChatWindows.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "utility/TextureHandles.h"
#include "app/state/ContentsManager.h"
#include "support/BugReportRecorder.h"
#include "support/ChatKit.h"
#include "support/EngineTestKit.h"
#include "support/TextureFiles.h"
#include "support/ItemKit.h"
#include "tables/DataTableSchemas.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "utility/TextureHandles.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// These values serve twice: as record ids in the weapon table written by SetUp and as the types
// items are created with. The kind is a separate number given with each record, such as 1 for the
// sword and 28 for the bag.
constexpr uint32_t kManagerSword = 0x280001, kRing19 = 0x280002, kRing20 = 0x280003, kKind140 = 0x280004,
                   kKind233 = 0x280005, kManagerBag = 0x280006;

class NuvorItemManagerTest : public ::testing::Test {
protected:
    // The tables must be on disk before the manager is built, because it takes its scripts from
    // the directory it is given. A record written later is not found until a new manager is made,
    // as the icon tests do.
    void SetUp() override {
        SetServiceIndex(0);
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        kit::AddItemRecord(weapons, layout, int(kManagerSword), "Sword", 1);
        kit::AddItemRecord(weapons, layout, int(kRing19), "Ring", 19);
        kit::AddItemRecord(weapons, layout, int(kRing20), "Other ring", 20);
        kit::AddItemRecord(weapons, layout, int(kKind140), "Wing", 140);
        kit::AddItemRecord(weapons, layout, int(kKind233), "Odd", 233);
        kit::AddItemRecord(weapons, layout, int(kManagerBag), "Bag", 28);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        factory = std::make_unique<CEntityFactory>();
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
    }
    // Tests point the global at a player on their own stack. That player is gone once the test
    // body ends, so the pointer is cleared before another test can read it.
    void TearDown() override { g_pPlayerEntity = nullptr; }

    // Builds a record for a single item with a stack of 1. The options keep their defaults, and a
    // test that needs a timer fills them in afterwards.
    QR_ITEM Record(uint32_t type, uint32_t id, uint8_t inven, uint8_t slot) {
        QR_ITEM r;
        r.type = type;
        r.id = id;
        r.inventory = inven;
        r.slot = slot;
        r.stack = 1;
        return r;
    }

    // Members are destroyed in reverse order, so the manager goes first, then the factory, and the
    // directory with the data files last.
    kit::TempDataRoot root;
    std::unique_ptr<CEntityFactory> factory;
    std::unique_ptr<NuvorItemManager> items;
};

// Type 0x28FFFF has no record in the table, so all three ways of creating an item return null.
// Each failure also sends its own report, and the reports are read back in the order of the calls.
TEST_F(NuvorItemManagerTest, MissingScriptsAreReportedWithTheirCodes) {
    kit::BugReportRecorder reports;
    EXPECT_EQ(items->CreateItem(Record(0x28FFFF, 1, 1, 0)), nullptr);
    EXPECT_EQ(items->CreateItemFromID2(NuvorID2(0x28FFFF, 1)), nullptr);
    // The last two values are the inventory and the slot: the successful creation below passes 0
    // and 5 and finds them in inven and slot.
    QR_NewEntityItem entityItem{0x28FFFF, 1, 0, 5};
    EXPECT_EQ(items->CreateItemFromEntityItem(entityItem, nullptr), nullptr);
    const auto r = reports.Reports();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].key, 355);
    EXPECT_EQ(r[0].subject, "item script null");
    EXPECT_EQ(r[1].key, 396);
    // The type is printed as lower-case hex without a prefix, and the space at the end belongs to
    // the text.
    EXPECT_EQ(r[1].body, "CreateItem Fail with NuvorID2 item type : 28ffff ");
    EXPECT_EQ(r[2].body, "CreateItem Fail with qr_NewEntityItem  item type : 28ffff ");

    // The same call with a known type succeeds. The item is placed in no slot manager, so the test
    // owns it and holds it in a unique_ptr.
    std::unique_ptr<NuvorItem> item(items->CreateItemFromEntityItem(QR_NewEntityItem{kManagerSword, 4, 0, 5}, nullptr));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->inven, 0);
    EXPECT_EQ(item->slot, 5);
}

// Whether a bag record is accepted depends on comparing the given player with the global one. The
// other player's record is refused with a report before any item is handed out.
TEST_F(NuvorItemManagerTest, OtherPlayersBagRecordsAreRefusedAndTheLocalPlayersPlaced) {
    CPlayerEntity local, other;
    g_pPlayerEntity = &local;
    kit::BugReportRecorder reports;
    EXPECT_EQ(items->CreateAndAddItem(Record(kManagerSword, 7, 3, 0), &other, true), nullptr);
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].subject, "Other Client Item info QR_Item");

    // Inventory 3 has to be opened first. With 10 places, slot 2 exists and is free, so the item
    // can be put there.
    local.GetItemSlotManager()->OpenInventory(3, 10);
    // The returned pointer is borrowed: the player's slot manager holds the item, so the test must
    // not delete it.
    NuvorItem* placed = items->CreateAndAddItem(Record(kManagerSword, 7, 3, 2), &local, true);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(local.GetItemSlotManager()->GetItem(3, 2), placed);
    EXPECT_EQ(placed->inven, 3);

    // A closed bag refuses the item: reported and not leaked.
    EXPECT_EQ(items->CreateAndAddItem(Record(kManagerSword, 8, 4, 0), &local, true), nullptr);
    // One report came from the other player's record and one from the closed bag; the successful
    // placement added none.
    EXPECT_EQ(reports.Reports().size(), 2u);
}

// Covers both timer forms. The script tells which form applies and for how many minutes, and the
// item's options supply the seconds used or the start time.
TEST_F(NuvorItemManagerTest, TimedItemsExpireByUseOrByStart) {
    CPlayerEntity local;
    g_pPlayerEntity = &local;
    // The script is shared by all items of this type in the manager, so a changed timer applies to
    // items created afterwards. The three items use slots 0, 1 and 2 because an occupied slot
    // would refuse the next one.
    CItemScript* script = items->GetItemScriptManager()->Find(int(kManagerSword));
    script->attributes.Set(IAT_TIMER_TYPE, 1000030);
    QR_ITEM used = Record(kManagerSword, 1, 1, 0);
    used.options[0] = {kOptionUsedSecondsLow, 100};
    // 1000030 is a timer by use of 30 minutes: 30 * 60 = 1800 seconds, less the 100 already used,
    // leaves 1700.
    EXPECT_EQ(items->CreateAndAddItem(used, &local, true)->expireTime, 1700.0);

    script->attributes.Set(IAT_TIMER_TYPE, kTimerNone);
    // An item without a timer keeps expireTime 0, which therefore has to be read as no expiry
    // rather than as a moment in the past.
    EXPECT_EQ(items->CreateAndAddItem(Record(kManagerSword, 2, 1, 1), &local, true)->expireTime, 0.0);

    script->attributes.Set(IAT_TIMER_TYPE, 10);
    QR_ITEM started = Record(kManagerSword, 3, 1, 2);
    started.options[0] = {kOptionStartTimeLow, 0};
    // Times are split into two 16-bit halves, so a high half of 1 and a low half of 0 give 1 *
    // 65536 + 0.
    started.options[1] = {kOptionStartTimeHigh, 1};  // start 65536 s
    // A plain 10 counts from the start time: 10 * 60 = 600 seconds are added to it.
    EXPECT_EQ(items->CreateAndAddItem(started, &local, true)->expireTime, 65536.0 + 600.0);
}

// GetEquipSlot is static and gets nothing but the item, so it looks for free ring slots in the
// global player's equipment. That is why the rings are equipped on that player first.
TEST_F(NuvorItemManagerTest, EquipSlotsByKindWithRingsFillingFreeSlots) {
    CPlayerEntity local;
    g_pPlayerEntity = &local;
    NuvorItemSlotManager* slots = local.GetItemSlotManager();
    auto make = [&](uint32_t type, uint32_t id) { return items->CreateItemFromID2(NuvorID2(type, id)); };
    std::unique_ptr<NuvorItem> ring(make(kRing19, 100));
    // EquipItem takes over the raw pointer when it succeeds. The ring asked about below is never
    // equipped and stays with its unique_ptr.
    ASSERT_TRUE(slots->EquipItem(9, make(kRing19, 1)));
    ASSERT_TRUE(slots->EquipItem(10, make(kRing19, 2)));
    // Rings use slots 9 to 12. With 9 and 10 taken, the next free one is 11.
    EXPECT_EQ(NuvorItemManager::GetEquipSlot(ring.get()), 11);
    ASSERT_TRUE(slots->EquipItem(11, make(kRing19, 3)));
    ASSERT_TRUE(slots->EquipItem(12, make(kRing19, 4)));
    std::unique_ptr<NuvorItem> other(make(kRing20, 101));
    // With all four ring slots full the answer falls back to the first, 9, so a result of 9 does
    // not promise that the slot is free. Kinds 19 and 20 share this rule.
    EXPECT_EQ(NuvorItemManager::GetEquipSlot(ring.get()), 9);
    EXPECT_EQ(NuvorItemManager::GetEquipSlot(other.get()), 9);
    std::unique_ptr<NuvorItem> wing(make(kKind140, 5)), odd(make(kKind233, 6)), sword(make(kManagerSword, 7));
    EXPECT_EQ(NuvorItemManager::GetEquipSlot(wing.get()), 23);
    // -1 means the item cannot be worn. A kind without a slot and a null item both give it, so
    // callers must test for it before using the result as an index.
    EXPECT_EQ(NuvorItemManager::GetEquipSlot(odd.get()), -1);
    EXPECT_EQ(NuvorItemManager::GetEquipSlot(sword.get()), 5);
    EXPECT_EQ(NuvorItemManager::GetEquipSlot(nullptr), -1);
    // Several kinds may share a slot, as 18 and 253 do with 6. Kinds 144 and 145 sit side by side,
    // yet the second has no slot, so the mapping cannot be treated as one continuous range.
    const struct {
        int kind, slot;
    } table[] = {{13, 1}, {228, 1}, {15, 0}, {18, 6}, {253, 6}, {22, 7}, {23, 8}, {167, 13}, {117, 14}, {109, 28},
                 {135, 18}, {144, 27}, {145, -1}};
    for (auto row : table) EXPECT_EQ(NuvorItemManager::GetEquipSlotOfKind(row.kind), row.slot) << row.kind;
    EXPECT_TRUE(NuvorItemManager::IsMeleeWeapon(sword.get()));
    EXPECT_FALSE(NuvorItemManager::IsNonMeleeWeapon(sword.get()));
}

// Codes fall into groups: some post nothing, some have a text of their own, and the rest get a
// generic line that carries the number.
TEST_F(NuvorItemManagerTest, ItemErrorsPostTheirTextVoiceOrGenericLine) {
    // The window is not passed to the manager, so it has to exist before an error is shown for the
    // line to arrive in it.
    CChatWindows chat;
    for (int code : {0, 202, 232}) items->ShowItemError(code);
    EXPECT_TRUE(chat.History().empty());
    items->ShowItemError(264);
    items->ShowItemError(260);
    ASSERT_EQ(chat.History().size(), 2u);
    EXPECT_EQ(chat.History()[0].text, "Not Defined Error[EITEM] : 264\n");
    EXPECT_EQ(chat.History()[0].type, 12);
    EXPECT_EQ(chat.History()[1].text, "Not Defined Error[EITEM] : 260\n");
    // ItemErrorText gives the text id without posting anything. Several codes may share one text.
    for (int code : {1, 2, 25}) EXPECT_EQ(NuvorItemManager::ItemErrorText(code), 1101);
    EXPECT_EQ(NuvorItemManager::ItemErrorText(66), 1103);
    EXPECT_EQ(NuvorItemManager::ItemErrorText(263), 6545);
}

// A use the server refused: codes 2-4 first name the answer that failed, code 1 only for a player of
// type bit 0x400; the client's own refusals post their text alone.
TEST_F(NuvorItemManagerTest, UseRefusalsNameTheAnswerBeforeTheirText) {
    kit::ChatTexts texts{3301, 3303, 103};
    CChatWindows chat;
    // Returns only the lines this call added, by remembering the history's length beforehand.
    // Earlier calls therefore cannot satisfy a later check.
    auto lines = [&](int code, int context) {
        const size_t before = chat.History().size();
        items->ShowItemUseError(code, context);
        std::vector<std::string> out;
        for (size_t i = before; i < chat.History().size(); ++i) out.push_back(chat.History()[i].text);
        return out;
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(lines(3, 1), (Lines{"ProcessUseErr 1\n", "T3303"}));
    EXPECT_EQ(lines(1, 2), (Lines{"T3301"}));
    EXPECT_EQ(lines(5, -1), (Lines{"T103"}));
    CPlayerEntity local;
    // 0x30500 contains 0x400 as well as 0x100. The same call, code 1 with context 2, posted only
    // its text above and now names the answer first.
    local.key.type = 0x30500;
    g_pPlayerEntity = &local;
    EXPECT_EQ(lines(1, 2), (Lines{"ProcessUseErr 2\n", "T3301"}));
}

// The check adds the item's weight to the stored sum and compares it with three times the limit. 0
// means there is room and 15 is the refusal.
TEST_F(NuvorItemManagerTest, CarryRoomCountsThreeTimesTheLimitAndAnUnknownLimitCarriesNothing) {
    CPlayerEntity local;
    g_pPlayerEntity = &local;
    NuvorItemSlotManager* slots = local.GetItemSlotManager();
    CItemScript* script = items->GetItemScriptManager()->Find(int(kManagerSword));
    std::unique_ptr<NuvorItem> item(items->CreateItemFromID2(NuvorID2(kManagerSword, 1)));
    local.GetStatus()->valueE = 0;
    EXPECT_EQ(items->CheckCarryRoom(&local, item.get()), 15);  // limit 0
    local.GetStatus()->valueE = 100;  // the status record's weight limit
    // The sum is set by hand although the slots are empty, so the answer depends on the stored
    // value and not on a fresh count.
    slots->totalWeight = 250;
    script->attributes.Set(IAT_WEIGHT, 50);
    // 250 + 50 = 300 is exactly 3 * 100 and is already refused; the 49 below gives 299 and passes.
    // The item was made before the weight changed, so it reads its script's current value.
    EXPECT_EQ(items->CheckCarryRoom(&local, item.get()), 15);
    script->attributes.Set(IAT_WEIGHT, 49);
    EXPECT_EQ(items->CheckCarryRoom(&local, item.get()), 0);
}

TEST_F(NuvorItemManagerTest, KindNamesKeepTheFirstRowOfARepeatedText) {
    // Without text tables every name is empty: the first row (kind 1) holds the empty key.
    EXPECT_EQ(items->FindItemKindByName(""), 1);
    EXPECT_EQ(items->GetItemKindText(96), "");
    // A name that is not found gives 0, which stays distinct from kind 1. "Sword" is an item's
    // name here, not the text of a kind.
    EXPECT_EQ(items->FindItemKindByName("Sword"), 0);
}

// Item icons: a pet item shows its level's picture, or its special one, and its main icon where the
// table names no loadable picture; a main icon that does not load is reported once and the quick-item
// picture drawn in its place. The pictures' widths name them.
TEST_F(NuvorItemManagerTest, PetItemsShowTheirLevelsPictureAndAMissingIconTheQuickItem) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
    CContentsManager contents;
    // Content 4 switches the level and special pictures on. It is registered again with 0 further
    // down to switch them off.
    contents.RegisterContent(4, 1, TAG_0_0_0_0, -1);
    for (auto [name, width] : std::initializer_list<std::pair<const char*, uint32_t>>{
             {"pet_main.qtx", 10}, {"pet_special.qtx", 11}, {"pet_one.qtx", 12}, {"pet_one_special.qtx", 13},
             {"Quick_Item.qtx", 99}}) {
        // The picture's width serves as its identity, so each file needs a different one.
        kit::TargaDesc desc;
        desc.width = width;
        root.WriteFile(std::string("bitmaps/item/") + name, kit::TargaQtxFile(desc));
    }
    constexpr uint32_t kPet = 0x3E0001, kPetWithGap = 0x3E0002, kNoFile = 0x3E0003;
    const TableLayout& layout = ItemPetTableLayout();
    kit::RecordFileBuilder pets(layout);
    kit::AddItemRecord(pets, layout, int(kPet), "Pet", 68)
        .Set("ImageName", "pet_main.qtx")
        .Set("ItemLargeImage", "pet_special.qtx")
        .Set("ImageName2", "pet_one.qtx")
        .Set("ItemLargeImage2", "pet_one_special.qtx");
    // The second picture is missing: none after it is shown, and a short name counts as none.
    kit::AddItemRecord(pets, layout, int(kPetWithGap), "Gap", 68)
        .Set("ImageName", "pet_main.qtx")
        .Set("ItemLargeImage", "gone.qtx")
        .Set("ImageName2", "pet_one.qtx")
        .Set("ImageName3", "none");
    kit::AddItemRecord(pets, layout, int(kNoFile), "Lost", 68).Set("ImageName", "lost.qtx");
    pets.WriteTo(root, "data/ItemPet.bin");
    // The manager from SetUp was built before ItemPet.bin existed and knows no pets, so it is
    // replaced.
    items = std::make_unique<NuvorItemManager>(root.Path(), 0);

    // Makes a pet with its level in option 41 and the special flag in option 47, and returns the
    // width of the icon chosen for it. No icon gives -1, which no picture can match.
    auto width = [&](uint32_t type, int level, int special) -> int {
        NuvorItem pet(NuvorID2(type, 1), items->GetItemScriptManager()->Find(int(type)));
        pet.SetOption(41, level);
        pet.SetOption(47, special);
        gfx::Texture* icon = items->GetItemIconTexture(&pet);
        return icon ? int(icon->Width()) : -1;
    };
    EXPECT_EQ(width(kPet, 0, 0), 10);
    EXPECT_EQ(width(kPet, 1, 0), 12);
    EXPECT_EQ(width(kPet, 0, 1), 11);
    EXPECT_EQ(width(kPet, 1, 1), 13);
    EXPECT_EQ(width(kPet, 2, 0), 10);  // no level-2 picture: the main icon
    // pet_one.qtx does exist, but it comes after the missing gone.qtx in the record, so level 1
    // falls back to the main icon.
    EXPECT_EQ(width(kPetWithGap, 1, 0), 10);
    EXPECT_EQ(width(kPetWithGap, 0, 1), 10);
    // The cursor's picture of a carried pet: its level's, never the special one.
    auto carried = [&](uint32_t type, int level, int special) -> int {
        NuvorItem pet(NuvorID2(type, 1), items->GetItemScriptManager()->Find(int(type)));
        pet.SetOption(41, level);
        pet.SetOption(47, special);
        gfx::Texture* icon = textures::TextureOf(items->GetItemIconRef(&pet));
        return icon ? int(icon->Width()) : -1;
    };
    EXPECT_EQ(carried(kPet, 0, 0), 10);
    // With level 1 and the special flag both set, the cursor shows width 12, where the item icon
    // above showed 13.
    EXPECT_EQ(carried(kPet, 1, 1), 12);
    EXPECT_EQ(carried(kPet, 2, 0), 10);
    EXPECT_EQ(carried(kPetWithGap, 1, 0), 10);
    contents.RegisterContent(4, 0, TAG_0_0_0_0, -1);
    // With the content off, level and special flag are ignored and the main icon of width 10 is
    // used on both routes.
    EXPECT_EQ(width(kPet, 1, 1), 10);
    EXPECT_EQ(carried(kPet, 1, 0), 10);

    kit::BugReportRecorder reports;
    EXPECT_EQ(width(kNoFile, 0, 0), 99);
    // The second request draws the replacement again but must not send a second report, which
    // keeps a repeatedly drawn item from flooding the log.
    EXPECT_EQ(width(kNoFile, 0, 0), 99);
    const auto sent = reports.Reports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].key, 348);
    EXPECT_EQ(sent[0].subject, "item texture error");
}

// An icon the resource manager let go of (a purge or a trim, when nobody holds it) gets a new device
// texture when it is loaded again: the icons are drawn from that one, not from the texture that went.
TEST_F(NuvorItemManagerTest, AnIconLoadedAgainIsDrawnFromItsNewTexture) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
    kit::TargaDesc desc;
    desc.width = 10;
    root.WriteFile("bitmaps/item/pet_main.qtx", kit::TargaQtxFile(desc));
    // One spare picture for each pass of the loop below, 20 and 21 wide, so neither can be
    // mistaken for the pet's 10.
    for (int n = 0; n < 2; ++n) {
        desc.width = 20 + uint32_t(n);
        root.WriteFile("bitmaps/item/other" + std::to_string(n) + ".qtx", kit::TargaQtxFile(desc));
    }
    constexpr uint32_t kPet = 0x3E0001;
    const TableLayout& layout = ItemPetTableLayout();
    kit::RecordFileBuilder pets(layout);
    kit::AddItemRecord(pets, layout, int(kPet), "Pet", 68).Set("ImageName", "pet_main.qtx");
    kit::AddItemRecord(pets, layout, 0x3E0002, "Other", 68).Set("ImageName", "other0.qtx");
    kit::AddItemRecord(pets, layout, 0x3E0003, "Another", 68).Set("ImageName", "other1.qtx");
    pets.WriteTo(root, "data/ItemPet.bin");
    items = std::make_unique<NuvorItemManager>(root.Path(), 0);
    NuvorItem pet(NuvorID2(kPet, 1), items->GetItemScriptManager()->Find(int(kPet)));
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    ASSERT_NE(resources, nullptr);
    const ResHandle handle = items->GetItemIconRef(&pet);
    // This object stays the same across a reload while the device texture inside it is replaced,
    // so it can tell which texture is current.
    NuvorTexture2* icon = textures::EngineTextureOf(handle);
    ASSERT_NE(icon, nullptr);
    // The first pass asks by item and the second by type, since both routes must notice the new
    // texture.
    for (int drawn = 0; drawn < 2; ++drawn) {
        gfx::Texture* before = drawn == 0 ? items->GetItemIconTexture(&pet) : items->GetIconTextureByType(kPet);
        ASSERT_NE(before, nullptr);
        icon->ReleaseLocked();
        ASSERT_TRUE(icon->IsEmpty());
        // Another picture loads meanwhile (it may well take the memory of the texture that went).
        ASSERT_NE(items->GetIconTextureByType(0x3E0002 + uint32_t(drawn)), nullptr);
        ASSERT_NE(resources->LoadResource(handle), nullptr);
        // Gives back the hold taken by the load just above, so the test does not keep the picture
        // alive itself.
        resources->ReleaseResource(handle);
        gfx::Texture* again = drawn == 0 ? items->GetItemIconTexture(&pet) : items->GetIconTextureByType(kPet);
        ASSERT_NE(again, nullptr) << "drawn " << drawn;
        // The result is compared with the current texture, not with the old pointer, because a new
        // texture may get the old one's address. The width then rules out that the other picture
        // is drawn instead.
        EXPECT_EQ(again, icon->GetTexture()) << "drawn " << drawn;
        EXPECT_EQ(again->Width(), 10u);
    }
}

}  // namespace
