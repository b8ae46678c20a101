#include "Actor/SceneGraph.h"
#include "EntityManager/EntityFactory.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/WorldServices.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/ItemPet.h"
#include "EntityObject/NuvorMessage.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MiniMap/WorldMapManager.h"
#include "Interface3/PvpDungeon/UIPVPBattlefieldForHonorEntrance.h"
#include "Interface3/PvpDungeon/UIIndunMsgBox.h"
#include "Interface3/PetParty/UIPetKindWindow.h"
#include "Interface3/PetParty/UIPetMgr.h"
#include "Interface3/Character/AutoBattleMgr.h"
#include "Interface3/Character/AutoControlSystem.h"
#include "EntityObject/ItemPetErrors.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Frame/GameDocFrame.h"
#include "rules/IndunSystem.h"
#include "tables/PvPArenaData.h"
#include "Network/Disposer.h"
#include "Network/EntityAppearMessages.h"
#include "Network/EntityRequests.h"
#include "PathFind/PathFindCommandStateFSM.h"
#include "PathFind/PathFindCommander.h"
#include "PathFind/PathFindManager.h"
#include "utility/ExtraData.h"
#include "Network/EntityStateMessages.h"
#include "Network/ItemMessages.h"
#include "Network/ItemPetMessages.h"
#include "Network/NetCommand.h"
#include "Network/ProtocolRegistration.h"
#include "Network/PvPActionMessages.h"
#include "Network/SharedPackers.h"
#include "Network/WorldStateMessages.h"
#include "app/state/ContentsManager.h"
#include "Skill/PartyMgr.h"
#include "Skill/SkillSlot.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/EntityMessageBodies.h"
#include "support/ClientLink.h"
#include "support/BugReportRecorder.h"
#include "support/ChatKit.h"
#include "support/EngineReports.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/ProtocolDispatch.h"
#include "support/SkillKit.h"
#include "support/LeBytes.h"
#include "support/UiKit.h"
#include "tables/DataTableSchemas.h"
#include "tables/ItemTableSchemas.h"
#include "tables/PortalMgr.h"
#include "EntityObject/NetCommandManager.h"

#include <cstring>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr uint32_t kWorldPlayerType = 0x30100, kWorldMonsterType = 0x40001, kSword = 0x280001, kAxe = 0x280002,
                   kHelm = 0x290001;

// The player appear's fixed part, written from its offset table: every field named, the rest zero.
struct PlayerAppear : kit::PlayerAppearBytes {
    PlayerAppear() { type = kWorldPlayerType; }
};

// A move body: key, state, position, destination, target key (and the move flag and value of 0x1212).
std::vector<uint8_t> MoveBody(const EntityKey& key, uint32_t state, Vector3 at, Vector3 to) {
    return kit::MoveBody(key.type, key.id, state, at.x, at.y, at.z, to.x, to.y, to.z);
}

class WorldEntityMessages : public ::testing::Test {
protected:
    void SetUp() override {
        SetServiceIndex(0);
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        kit::AddItemRecord(weapons, layout, int(kSword), "Sword", 1);
        kit::AddItemRecord(weapons, layout, int(kAxe), "Axe", 2);  // a main hand a kind-1 second hand may join
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        const TableLayout& armourLayout = ItemArmorTableLayout();
        kit::RecordFileBuilder armour(armourLayout);
        kit::AddItemRecord(armour, armourLayout, int(kHelm), "Helm", 13);
        armour.WriteTo(root, "data/ItemArmor.bin");
        items = kit::StartMountItems(root, {{77}, {78}});
        world.AddTemplate(kWorldPlayerType);
        world.AddTemplate(kWorldMonsterType);
        world.AddTemplate(0x410001);
        world.AddTemplate(0x310001);
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).At(0, 0, 0).Insert(world.Scene()));
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = local;
        SetGameStarted(true);
    }
    void TearDown() override {
        SetGameStarted(false);
        g_pPlayerEntity = nullptr;
        PvPBattlefieldState::Clear();
    }
    int Dispatch(uint32_t opcode, const std::vector<uint8_t>& body) {
        return kit::DispatchBody(core, opcode, body);
    }
    void Connect() {
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core.FlushSend();
        server.WaitForFrames(count, count ? kit::kSentFramesWaitMs : 150);
        return server.Received();
    }
    bool Posted(const std::string& text) const {
        return std::any_of(chat.lines.begin(), chat.lines.end(), [&](const auto& l) { return l.text == text; });
    }
    CPlayer* Player(uint32_t id) { return dynamic_cast<CPlayer*>(world.Scene().FindPlayerById(id)); }

    kit::TempDataRoot root;
    kit::TextInputRig rig;
    CContentsManager contents;
    kit::ChatTexts texts{205, 2514, 1950019, 7564, 2006037, 3306};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    std::unique_ptr<NuvorItemManager> items;
    CGroundItemBufferManager ground;
    kit::GameServerDouble server;
    CPlayer* local = nullptr;
};

// Another player's item pet: the cat item (kind 66) is pet number 1, whose template is the kind-62
// cat; the notices name the owner by id.
class ItemPetNotices : public WorldEntityMessages {
protected:
    static constexpr uint32_t kCatItem = 0x2F0001, kCatType = 0x3E0001, kFerretItem = 0x2F0002, kFerretType = 0x3E0004,
                              kHealerItem = 0x2F0003, kHealerType = 0x3E0008;
    void SetUp() override {
        const TableLayout& layout = ItemPetTableLayout();
        kit::RecordFileBuilder pets(layout);
        kit::AddItemRecord(pets, layout, int(kCatItem), "Cat", 66);
        kit::AddItemRecord(pets, layout, int(kFerretItem), "Ferret", 93);  // pet 4, a looting pet
        kit::AddItemRecord(pets, layout, int(kHealerItem), "Fairy", 148);  // pet 8, a healer
        pets.WriteTo(root, "data/ItemPet.bin");
        WorldEntityMessages::SetUp();
        auto cat = std::make_unique<CPetAsItemScript>();
        cat->TypeWord = kCatType;
        cat->Name = "Cat";
        cat->AbilityCode = 1;
        world.Templates().Insert(std::move(cat));
        auto ferret = std::make_unique<CPetAsItemScript>();
        ferret->TypeWord = kFerretType;
        ferret->Name = "Ferret";
        ferret->AbilityCode = 4;
        world.Templates().Insert(std::move(ferret));
        auto fairy = std::make_unique<CPetAsItemScript>();
        fairy->TypeWord = kHealerType;
        fairy->Name = "Fairy";
        fairy->AbilityCode = 8;
        world.Templates().Insert(std::move(fairy));
        other = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 2).At(500, 0, 0).Insert(world.Scene()));
    }
    // 0x120E: owner id at 4, pet item type at 8, stage - 1, costume value, costume type.
    static std::vector<uint8_t> InView(uint32_t owner, uint32_t item, uint8_t stage, uint8_t value, uint8_t type) {
        kit::LeBytes b;
        b.U32(0).U32(owner).U32(item).U8(stage).U8(value).U8(type);
        return kit::BytesOf(b);
    }
    static std::vector<uint8_t> Owner(uint32_t owner) {
        kit::LeBytes b;
        b.U32(0).U32(owner);
        return kit::BytesOf(b);
    }
    CPlayer* other = nullptr;
};

TEST_F(ItemPetNotices, APlayerInViewWithItsPetOutHasThePetStandingBesideIt) {
    EXPECT_EQ(Dispatch(kSummonItemPetOpcode, InView(2, kCatItem, 1, 5, 2)), 0);
    EXPECT_EQ(other->itemPet, nullptr);  // item pets switched off
    contents.RegisterContent(4, 1, TAG_0_0_0_0, -1);
    EXPECT_EQ(Dispatch(kSummonItemPetOpcode, InView(2, 0x280001, 1, 5, 2)), 0);
    EXPECT_EQ(other->itemPet, nullptr);  // a sword makes no pet
    EXPECT_EQ(Dispatch(kSummonItemPetOpcode, InView(2, kCatItem, 1, 5, 2)), 0);
    ItemPetEntity* pet = other->itemPet;
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->petNumber, 1);
    EXPECT_EQ(pet->GetStage(), 2);
    EXPECT_EQ(pet->styleValue, 5);
    EXPECT_EQ(pet->styleType, 2);
    EXPECT_EQ(pet->petItemType, kCatItem);
    EXPECT_EQ(world.Scene().FindEntity(EntityKey(kCatType, 2)), pet);
    EXPECT_TRUE(HasItemPet(other));
    EXPECT_EQ(GetItemPetNumber(other), 1);
    // One pet per owner; a short body is refused whole.
    EXPECT_EQ(Dispatch(kSummonItemPetOpcode, InView(2, kCatItem, 0, 0, 0)), 0);
    EXPECT_EQ(other->itemPet, pet);
    std::vector<uint8_t> cut = InView(1, kCatItem, 1, 5, 2);
    cut.pop_back();
    EXPECT_EQ(Dispatch(kSummonItemPetOpcode, cut), 1);
    EXPECT_EQ(local->itemPet, nullptr);

    // The pet follows: a far owner step lays a trail point, a near one none.
    pet->OnOwnerMoved(Vector3(500, 0, 350), Vector3(), 200.0f, 0x60001, 0);
    EXPECT_TRUE(pet->trail.empty());
    pet->OnOwnerMoved(Vector3(500, 0, 600), Vector3(), 200.0f, 0x60001, 0);
    EXPECT_EQ(pet->trail.size(), 1u);
    EXPECT_EQ(pet->followSpeed, 200.0f);

    // Activity and dismissal: the owner forgets the pet at once, the world keeps it while it leaves.
    EXPECT_EQ(Dispatch(kItemPetOtherActivityOpcode, [] {
                  kit::LeBytes b;
                  b.U32(0).U32(2).U8(1);
                  return kit::BytesOf(b);
              }()),
              0);
    EXPECT_TRUE(HasActiveItemPet(other));
    EXPECT_EQ(Dispatch(kItemPetOtherDeadOpcode, Owner(2)), 0);
    EXPECT_EQ(other->itemPet, nullptr);
    EXPECT_EQ(pet->dyingFlag, 1);
    EXPECT_GT(pet->removalTime, 0.0f);
    EXPECT_EQ(world.Scene().FindEntity(EntityKey(kCatType, 2)), pet);
    RemoveAllDeferredPets();
    EXPECT_EQ(world.Scene().FindEntity(EntityKey(kCatType, 2)), nullptr);
}

// A summoned pet is summoned until its actor is there, appears, stands beside its owner, follows the owner's trail
// and, once dismissed, walks into its vanishing state.
TEST_F(ItemPetNotices, ASummonedPetAppearsFollowsAndVanishes) {
    contents.RegisterContent(4, 1, TAG_0_0_0_0, -1);
    ItemPetEntity* pet = CreateItemPet(other, 1, 1, -1, -1);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(CreateItemPet(other, 1, 1, -1, -1), nullptr);  // one per owner
    EXPECT_EQ(CreateItemPet(local, 9, 1, -1, -1), nullptr);   // no template for pet 9
    auto settle = [&] {
        for (int i = 0; i < 3; ++i) pet->RunUpdate();
    };
    EXPECT_EQ(pet->GetState(), 0x60017u);  // summoning until its actor is there
    pet->actor = std::make_unique<kit::LoadedActor>(pet);
    settle();
    EXPECT_EQ(pet->GetState(), 0x60016u);
    EXPECT_EQ(pet->appearanceApplied, 1);
    NuvorMessage end;
    end.type = kMsgAnimationEnd;
    pet->Dispatch(kStateEventMessage, &end);
    settle();
    EXPECT_EQ(pet->GetState(), 0x60006u);

    other->SetPosition(500, 0, 1200);
    UpdateItemPetFollow(other);
    ASSERT_EQ(pet->trail.size(), 1u);
    settle();
    EXPECT_EQ(pet->GetState(), 0x60001u);

    RemoveItemPet(other, true, false);
    settle();
    EXPECT_EQ(pet->GetState(), 0x80001u);
    RemoveAllDeferredPets();
}

// The local player's pet: its item summons it through the pet window's current item, the answers
// must name that item, information and death change the item's options, and the pet-out mark sits
// on every pet item while the pet is out.
class LocalItemPet : public ItemPetNotices {
protected:
    void SetUp() override {
        ItemPetNotices::SetUp();
        contents.RegisterContent(4, 1, TAG_0_0_0_0, -1);
        for (int n : {5040, 5046, 5047, 5066, 5009, 1400031})
            texts.Texts().AddTextRecord(n, "T" + std::to_string(n), "", "", 0.0f);
        window = new CUIPetMgr(&ui);
        ui.AddWindow(window);
        slots = local->GetItemSlotManager();
        cat = Give(kCatItem, 41, 1, 0);
        spare = Give(kCatItem, 42, 1, 1);
        cat->SetOption(41, 1);              // stage 2
        cat->SetOption(60, 2 * 256 + 5);    // costume type 2, value 5
    }
    NuvorItem* Give(uint32_t type, uint32_t id, int inven, int slot) {
        auto* item = new NuvorItem(NuvorID2(type, id), items->GetItemScriptManager()->Find(int(type)));
        EXPECT_TRUE(slots->SetItem(inven, slot, item, nullptr));
        return item;
    }
    static std::vector<uint8_t> Reference(uint32_t type, uint32_t id, uint8_t inven, uint8_t slot) {
        kit::LeBytes b;
        b.U32(type).U32(id).U8(inven).U8(slot);
        return kit::BytesOf(b);
    }
    static std::vector<uint8_t> SummonAnswer(uint32_t id, uint8_t active) {
        kit::LeBytes b;
        b.U8(0).U32(kCatItem).U32(id).U8(1).U8(0).U8(0).U8(active).Zeros(4);
        return kit::BytesOf(b);
    }
    CUIPetMgr* window = nullptr;
    NuvorItemSlotManager* slots = nullptr;
    NuvorItem* cat = nullptr;
    NuvorItem* spare = nullptr;
};

// The carrier's move refused with code 64 says so with its own line, not the pet error table's
// undefined-code line.
TEST_F(LocalItemPet, ACarrierMoveRefusedWithCode64TellsItsOwnLine) {
    texts.Texts().AddTextRecord(700519, "T700519", "", "", 0.0f);
    kit::LeBytes b;
    b.U8(64).Zeros(12);
    EXPECT_EQ(Dispatch(kItemPetCarrierMoveOpcode, kit::BytesOf(b)), 0);
    EXPECT_TRUE(Posted("T700519"));
    EXPECT_FALSE(Posted("Undefined Error EPET : [64]"));
}

TEST_F(LocalItemPet, SummonInformationDismissalDeathAndRevival) {
    kit::BugReportRecorder reports;
    Connect();
    ASSERT_TRUE(slots->UseItem(cat));
    EXPECT_EQ(window->CurrentPetItem(), cat);
    auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x102u);
    EXPECT_EQ(sent[0].body, Reference(kCatItem, 41, 1, 0));

    // An answer about another item changes nothing and is reported.
    EXPECT_EQ(Dispatch(kItemPetSummonOpcode, SummonAnswer(42, 1)), 0);
    EXPECT_EQ(local->itemPet, nullptr);
    ASSERT_FALSE(reports.Reports().empty());
    EXPECT_EQ(reports.Reports().back().subject, "Pet Item Server Info != Client Info");

    EXPECT_EQ(Dispatch(kItemPetSummonOpcode, SummonAnswer(41, 1)), 0);
    ItemPetEntity* pet = local->itemPet;
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->GetStage(), 2);
    EXPECT_EQ(pet->styleType, 2);
    EXPECT_EQ(pet->styleValue, 5);
    EXPECT_TRUE(HasActiveItemPet(local));
    EXPECT_EQ(window->currentKind, 1);  // the cat's window
    EXPECT_EQ(window->GetCurrentWindow(), static_cast<CUIBase*>(window->KindWindowOfPet(1)));
    EXPECT_EQ(cat->petOut, 1);
    EXPECT_EQ(spare->petOut, 1);
    EXPECT_TRUE(Posted("T5046"));
    sent = Sent(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].opcode, 0x101u);  // the information is asked at once
    EXPECT_EQ(sent[1].body, Reference(kCatItem, 41, 1, 0));
    // A second summon answer while the pet is out changes nothing.
    EXPECT_EQ(Dispatch(kItemPetSummonOpcode, SummonAnswer(41, 0)), 0);
    EXPECT_EQ(local->itemPet, pet);

    // Information: stage byte 2 (stage 3), packed counters 0x0305, the counter and the value.
    std::vector<uint8_t> info(38, 0);
    info[1] = 2;
    info[10] = 0x05;
    info[11] = 0x03;
    info[36] = 7;
    info[37] = 9;
    EXPECT_EQ(Dispatch(kItemPetInfoOpcode, info), 0);
    EXPECT_EQ(pet->GetStage(), 3);
    ASSERT_NE(window->KindWindowOfPet(1), nullptr);
    EXPECT_EQ(window->KindWindowOfPet(1)->level, 3);
    EXPECT_EQ(cat->GetOption(41), 2);
    EXPECT_EQ(cat->GetOption(42), 3);
    EXPECT_EQ(cat->GetOption(43), 5);
    EXPECT_EQ(cat->GetOption(44), 7);

    // The dismissal goes out with the item's reference; its answer takes the pet and the marks away.
    ASSERT_TRUE(RequestItemPetDismiss());
    sent = Sent(3);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].opcode, 0x103u);
    EXPECT_EQ(sent[2].body, Reference(kCatItem, 41, 1, 0));
    std::vector<uint8_t> dismissed{0};
    const auto reference = Reference(kCatItem, 41, 1, 0);
    dismissed.insert(dismissed.end(), reference.begin(), reference.end());
    EXPECT_EQ(Dispatch(kItemPetDismissOpcode, dismissed), 0);
    EXPECT_EQ(local->itemPet, nullptr);
    EXPECT_EQ(cat->petOut, 0);
    EXPECT_EQ(spare->petOut, 0);
    EXPECT_FALSE(ui.IsWindowOpen(CUIPetMgr::kWindowId));
    EXPECT_EQ(window->CurrentPetItem(), nullptr);
    EXPECT_TRUE(Posted("T5047"));
    EXPECT_FALSE(RequestItemPetDismiss());  // nothing out
    RemoveAllDeferredPets();

    // Out again, then dead: the dead mark; revival at the NPC takes it off and sets the money.
    ASSERT_TRUE(slots->UseItem(cat));
    ASSERT_EQ(Dispatch(kItemPetSummonOpcode, SummonAnswer(41, 1)), 0);
    ASSERT_NE(local->itemPet, nullptr);
    EXPECT_EQ(Dispatch(kItemPetDeadOpcode, reference), 0);
    EXPECT_EQ(local->itemPet, nullptr);
    EXPECT_EQ(cat->GetOption(47), 1);
    EXPECT_EQ(cat->petOut, 0);
    EXPECT_TRUE(Posted("T5040"));
    kit::LeBytes revived;
    revived.U8(0).U32(41).U8(1).U8(0).U8(4).U8(6).U16(300).U8(8).U32(1000).U32(0);
    EXPECT_EQ(Dispatch(kItemPetReviveOpcode, kit::BytesOf(revived)), 0);
    EXPECT_EQ(cat->GetOption(47), 0);
    EXPECT_EQ(cat->GetOption(42), 6);
    EXPECT_EQ(cat->GetOption(43), 4);
    EXPECT_EQ(cat->GetOption(44), 300);
    ASSERT_NE(local->GetStatus(), nullptr);
    EXPECT_EQ(local->GetStatus()->money, 1000);
    EXPECT_TRUE(Posted("T5066"));
    RemoveAllDeferredPets();
}

// A healer pet's heal: the owner's life and mana as told, and the line of its text and the amounts of its
// stage (its script's attributes 91 and 94 at stage 2).
TEST_F(LocalItemPet, AHealersHealIsToldWithItsAmounts) {
    texts.Texts().AddTextRecord(5096, "Your pet healed you:", "", "", 0.0f);
    contents.RegisterContent(172, 1, TAG_0_0_0_0, -1);  // the healer pets
    if (!local->effectList) local->effectList = std::make_unique<CEntityEffectList>(local);
    Connect();
    auto& script = *const_cast<CItemScript*>(items->GetItemScriptManager()->Find(int(kHealerItem)));
    script.attributes.Set(91, 30);
    script.attributes.Set(94, 20);
    NuvorItem* healer = Give(kHealerItem, 43, 1, 2);
    healer->SetOption(41, 1);  // stage 2
    ASSERT_TRUE(slots->UseItem(healer));
    kit::LeBytes summoned;
    summoned.U8(0).U32(kHealerItem).U32(43).U8(1).U8(2).U8(0).U8(1).Zeros(4);
    ASSERT_EQ(Dispatch(kItemPetSummonOpcode, kit::BytesOf(summoned)), 0);
    ASSERT_NE(local->itemPet, nullptr);
    kit::LeBytes heal;
    heal.U32(1).U8(0).I32(90).U32(100).I32(40).U32(50);
    EXPECT_EQ(Dispatch(kItemPetHealOpcode, kit::BytesOf(heal)), 0);
    EXPECT_TRUE(Posted("Your pet healed you: 30HP, 20MP")) << (chat.lines.empty() ? "" : chat.lines.back().text);
    RemoveAllDeferredPets();
}

// Pet result codes: 22 has its own text, 38 and 40 share one, 43 is a literal, 63 is undefined.
TEST_F(LocalItemPet, ResultCodesShowTheirTexts) {
    for (int code : {22, 38, 40, 43, 63, 0}) ShowItemPetError(code);
    std::vector<std::string> shown;
    for (const auto& line : chat.lines)
        if (line.type == 12) shown.push_back(line.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"T5009", "T1400031", "T1400031", "E_FAILED_ALLOC",
                                               "Undefined Error EPET : [63]", "Undefined Error EPET : [0]"}));
}

// A looting pet takes the items that pass its filter within 5000 of its owner, nearest first, walks
// to each and asks for it; a refused item is never chosen again until the filter changes.
TEST_F(LocalItemPet, ALootingPetVisitsTheNearestItemFirstAndSkipsRefusedOnes) {
    NuvorItem* ferret = Give(kFerretItem, 51, 1, 2);
    itempet::GetPetBoard().summonedItem = ferret;
    ItemPetEntity* pet = CreateItemPet(local, 4, 1, -1, -1);
    ASSERT_NE(pet, nullptr);
    ASSERT_TRUE(pet->IsLootingPet());
    pet->lootFilter = (1u << 4) | (1u << 1);  // weapons and money
    pet->OnOwnerMoved(local->position, Vector3(), 0.0f, 0x60006, 0);
    auto drop = [&](uint32_t type, uint32_t id, float x, const char* name) {
        EntityObjectClass* item = kit::EntityBuilder(11, type & 0xFFFF, id).At(x, 0, 0).Insert(world.Scene());
        item->name = name;
        return item->key;
    };
    const EntityKey far = drop(0xB0001, 901, 4000, "Sword"), near = drop(0xB0001, 902, 300, "Sword"),
                    mid = drop(0xB0001, 903, 900, "Sword");
    drop(0xB0001, 904, 5001, "Sword");   // beyond the owner's range
    drop(0xB0001, 905, 200, "Nobody");   // no item script by that name
    const EntityKey money = drop(0xB0000, 906, 2000, "");
    ASSERT_TRUE(pet->LookForLoot());
    EXPECT_EQ(pet->pickupTargets, (std::vector<EntityKey>{far, money, mid, near}));
    pet->lootFilter = 1u << 4;
    ASSERT_TRUE(pet->LookForLoot());
    EXPECT_EQ(pet->pickupTargets, (std::vector<EntityKey>{far, mid, near}));

    // Standing beside its owner, the pet sets off for the nearest item by itself.
    pet->actor = std::make_unique<kit::LoadedActor>(pet);
    for (int i = 0; i < 3; ++i) pet->RunUpdate();
    NuvorMessage end;
    end.type = kMsgAnimationEnd;
    pet->Dispatch(kStateEventMessage, &end);
    Connect();
    for (int i = 0; i < 4 && pet->GetState() != 0x6001Eu; ++i) pet->RunUpdate();
    ASSERT_EQ(pet->GetState(), 0x6001Eu);
    EXPECT_FLOAT_EQ(pet->moveTarget.x, 300.0f);
    world.Scene().SetEntityPosition(pet, 298.0f, 0.0f, 0.0f);
    pet->CheckPickupArrival();
    EXPECT_EQ(pet->pickupPending, 1);
    EXPECT_TRUE(slots->IsRequestPending());
    auto sent = Sent(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].opcode, 0x118u);
    const auto ref = Reference(kFerretItem, 51, 1, 2);
    ASSERT_EQ(sent[0].body.size(), 38u);
    EXPECT_TRUE(std::equal(ref.begin(), ref.end(), sent[0].body.begin()));
    EXPECT_EQ(sent[1].opcode, 0x11Au);
    kit::LeBytes pickup;
    pickup.U32(kFerretItem).U32(51).U8(1).U8(2).U32(near.type).U32(near.id);
    EXPECT_EQ(sent[1].body, kit::BytesOf(pickup));

    // Refused with 37 (pet 4: the full sound and its effect): the item is tried, the walk goes on.
    std::vector<uint8_t> refused(67, 0);
    refused[0] = 37;
    kit::LeBytes key;
    key.U32(near.type).U32(near.id);
    std::copy(key.Str().begin(), key.Str().end(), refused.begin() + 1);
    EXPECT_EQ(Dispatch(kItemPetPickupOpcode, refused), 0);
    EXPECT_TRUE(pet->IsTriedItem(near));
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_FLOAT_EQ(pet->moveTarget.x, 900.0f);
    ASSERT_TRUE(pet->LookForLoot());
    EXPECT_EQ(pet->pickupTargets, (std::vector<EntityKey>{far, mid}));

    // A filter change the server confirms forgets the refused items and lands in option 61.
    EXPECT_EQ(Dispatch(kItemPetLootFilterOpcode, {0, 0x12, 0x00}), 0);
    EXPECT_EQ(pet->lootFilter, 0x12u);
    EXPECT_TRUE(pet->triedItems.empty());
    EXPECT_EQ(ferret->GetOption(61), 0x12);

    // Someone picked an item up: it leaves the world.
    kit::LeBytes picked;
    picked.U32(local->key.type).U32(local->key.id).Zeros(8).U32(mid.type).U32(mid.id);
    EXPECT_EQ(Dispatch(kItemPetPickedItemOpcode, kit::BytesOf(picked)), 0);
    EXPECT_EQ(world.Scene().FindEntity(mid), nullptr);
    // One naming no ground item takes nothing: neither the pet its owner still points to nor a player.
    for (const EntityKey& named : {pet->key, other->key, local->key}) {
        kit::LeBytes wrong;
        wrong.U32(local->key.type).U32(local->key.id).Zeros(8).U32(named.type).U32(named.id);
        EXPECT_EQ(Dispatch(kItemPetPickedItemOpcode, kit::BytesOf(wrong)), 0);
        EXPECT_NE(world.Scene().FindEntity(named), nullptr) << std::hex << named.type;
    }
    EXPECT_EQ(local->itemPet, pet);
    EXPECT_EQ(g_pPlayerEntity, local);

    // Under affect 4131 no looting starts.
    ASSERT_TRUE(local->GetSkillSlots().AddAffect(kit::MakeAffect(4131)));
    EXPECT_FALSE(pet->LookForLoot());
    RemoveItemPet(local, false, false);
}

// The dead local player: in a party dungeon on tile (6,5) the dungeon's death dialog, in the
// battle area the battlefield's respawn wait, elsewhere the revive window; switch 155 stops the
// hunting assistant.
TEST_F(WorldEntityMessages, TheLocalPlayersDeathOpensTheWindowOfWhereItDied) {
    ui.AddWindow(new CUIBase(85));
    auto* box = new CUIIndunMsgBox(&ui);
    ui.AddWindow(box);
    auto* assistant = new CAutoBattleMgr(&ui);
    ui.AddWindow(assistant);
    CAutoControlSystem& autoControl = assistant->GetControlPage();
    autoControl.Start();
    ASSERT_TRUE(autoControl.IsRunning());
    texts.Texts().AddTextRecord(11838, "T11838", "", "", 0.0f);
    auto die = [&] {
        local->SetNextState(0x80002);
        local->RunUpdate();
        ASSERT_EQ(local->GetState(), 0x80002u);
    };
    auto revive = [&] {
        local->SetNextState(0xC0001);
        local->RunUpdate();
        ui.CloseWindow(85);
        ui.CloseWindow(CUIIndunMsgBox::kWindowId);
    };
    die();
    EXPECT_TRUE(ui.IsWindowOpen(85));
    EXPECT_TRUE(autoControl.IsRunning());  // switch 155 off
    revive();

    GameDocFrameClass frame(DOCFRAME_GAME);
    frame.CreateIndunLogic(2);
    ASSERT_NE(frame.GetIndunLogic(), nullptr);
    contents.RegisterContent(155, 1, TAG_0_0_0_0, -1);
    local->SetPosition(6 * 262144.0f + 100.0f, 0.0f, 5 * 262144.0f + 100.0f);
    die();
    EXPECT_FALSE(ui.IsWindowOpen(85));
    EXPECT_TRUE(ui.IsWindowOpen(CUIIndunMsgBox::kWindowId));
    ASSERT_NE(box->GetDeathDialog(), nullptr);
    EXPECT_FALSE(autoControl.IsRunning());
    EXPECT_EQ(local->autoControlActive, 1);  // the player's flag stays as it was
    revive();
    // A dungeon being left (stage state 2) gives no dialog.
    frame.GetIndunLogic()->OnStageEvent(IndunStageEvent{2, 0, 0});
    die();
    EXPECT_EQ(box->GetDeathDialog(), nullptr);
    revive();
    frame.DeleteIndunLogic();
}

TEST_F(WorldEntityMessages, PlayerAppearReadsItsFixedPartAndRefusesBadOnes) {
    kit::BugReportRecorder reports;
    PlayerAppear appear;
    appear.startState = 0xD0003;
    auto body = appear.Bytes();
    ASSERT_EQ(body.size(), 237u);
    // One byte short fails with the network core's report and creates nothing.
    EXPECT_EQ(Dispatch(kNewPlayerOpcode, std::vector<uint8_t>(body.begin(), body.end() - 1)), 1);
    EXPECT_EQ(Player(500), nullptr);
    EXPECT_EQ(Dispatch(kNewPlayerOpcode, body), 0);
    CPlayer* other = Player(500);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetName(), "Other");
    EXPECT_EQ(other->GetState(), 0x60006u);  // 0xD0003 starts standing

    appear.id = 501;
    appear.hair = 19;
    EXPECT_EQ(Dispatch(kNewPlayerOpcode, appear.Bytes()), 0);
    EXPECT_NE(Player(501), nullptr);
    appear.id = 502;
    appear.hair = 20;
    EXPECT_EQ(Dispatch(kNewPlayerOpcode, appear.Bytes()), 0);
    EXPECT_EQ(Player(502), nullptr);
    appear.hair = 0;
    appear.id = local->GetId();
    EXPECT_EQ(Dispatch(kNewPlayerOpcode, appear.Bytes()), 0);

    const auto r = reports.Reports();
    ASSERT_GE(r.size(), 3u);
    EXPECT_EQ(r[r.size() - 2].subject, "id:502, hair:20");
    EXPECT_EQ(r.back().subject, "garbage entity recv");
    EXPECT_EQ(r.back().body, "netfunc");
}

// The skill-state records after the fixed part reach the player's skill slots; a count above the
// records the body holds reads only the whole ones.
TEST_F(WorldEntityMessages, PlayerAppearAppliesItsSkillStates) {
    PlayerAppear appear;
    appear.skillStates = {{1028, 3, 2, 0x1234, 7}, {516, 1, 0, 0, 0}};
    auto body = appear.Bytes();
    ASSERT_EQ(body.size(), 237u + 28u);
    ASSERT_EQ(Dispatch(kNewPlayerOpcode, body), 0);
    CPlayer* other = Player(500);
    ASSERT_NE(other, nullptr);
    const auto& learned = other->GetSkillSlots().LearnedSkills();
    ASSERT_EQ(learned.size(), 2u);
    const SkillSlotEntry* hidden = learned.at(1028);
    EXPECT_EQ(hidden->level, 3);
    EXPECT_EQ(hidden->state, 2);
    EXPECT_EQ(hidden->stateSince, 0x1234u);
    EXPECT_EQ(hidden->extraWord, 7u);

    appear.id = 501;
    body = appear.Bytes();
    body.resize(body.size() - 1);  // the second record cut short
    ASSERT_EQ(Dispatch(kNewPlayerOpcode, body), 0);
    ASSERT_NE(Player(501), nullptr);
    EXPECT_EQ(Player(501)->GetSkillSlots().LearnedSkills().size(), 1u);
}

TEST_F(WorldEntityMessages, PlayerAppearDressesTheItemsAndTheSixthWeaponValueWins) {
    PlayerAppear appear;
    appear.items[0] = {kAxe, 71, 0, 5};
    appear.items[1] = {kSword, 72, 0, 6};
    appear.weaponOptions[3] = 4;  // option 79 of the off-hand
    appear.weaponOptions[5] = 9;  // the same option again
    appear.weaponOptions[0] = 2;  // option 85 of the main hand
    ASSERT_EQ(Dispatch(kNewPlayerOpcode, appear.Bytes()), 0);
    CPlayer* other = Player(500);
    ASSERT_NE(other, nullptr);
    NuvorItem* main = other->GetEquippedItem(5);
    NuvorItem* off = other->GetEquippedItem(6);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->GetOption(79), 9);
    EXPECT_EQ(main->GetOption(85), 2);
    EXPECT_EQ(main->GetOption(79), 0);
}

TEST_F(WorldEntityMessages, SimpleAppearsAndTheGroundItemBuffer) {
    kit::EngineReportRecorder engine;
    // An environment object with its flag byte starts in 0xD0002.
    auto env = kit::BytesOf(kit::LeBytes().U32(0x310001).U32(9).F32(1).F32(2).F32(3).Zeros(12).I32(1).I32(1).I32(1).I32(1)
                     .U16(1).U8(0).U8(1).Zeros(4));
    ASSERT_EQ(env.size(), 56u);
    EXPECT_EQ(Dispatch(kNewEnvOpcode, env), 0);
    EntityObjectClass* object = world.Scene().FindEntity(EntityKey(0x310001, 9));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetState(), 0xD0002u);

    // A trap appear must be of kind 65.
    auto trap = kit::BytesOf(kit::LeBytes().U32(0x400001).U32(10).Zeros(12).U8(0).I32(7).Zeros(16).U16(1).U8(0));
    ASSERT_EQ(trap.size(), 44u);
    EXPECT_EQ(Dispatch(kNewTrapOpcode, trap), 0);
    EXPECT_EQ(world.Scene().FindEntity(EntityKey(0x400001, 10)), nullptr);
    EXPECT_TRUE(engine.Any("Not Trap!"));

    // Item 0xB0000 on the ground is named by text 205; the leave message takes it away.
    auto item = kit::BytesOf(kit::LeBytes().U32(0xB0000).U32(11).F32(5).F32(0).F32(6).I32(1).I32(2).I32(3).U32(0xB0000).U32(99)
                      .U32(kSword).Zeros(4));
    EXPECT_EQ(Dispatch(kNewItemOpcode, item), 0);
    const GroundItemRecord* record = ground.Find(EntityKey(0xB0000, 11));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->name, "T205");
    EXPECT_EQ(ground.Group(EntityKey(0xB0000, 99)).size(), 1u);
    EXPECT_EQ(Dispatch(kDelEntityOpcode, kit::BytesOf(kit::LeBytes().U32(0xB0000).U32(11))), 0);
    EXPECT_EQ(ground.Count(), 0u);
}

// 0x1505: whoever picked the item up bends down for it (not from a state of group 13), and the local
// player's target on the item is dropped with the item.
TEST_F(WorldEntityMessages, AnItemPickedUpByAPlayerShowsThePickUpAndLeavesNoTarget) {
    auto* picker = dynamic_cast<NetEntityClass2*>(kit::EntityBuilder(3, 0x100, 21).Insert(world.Scene()));
    auto* sitting = dynamic_cast<NetEntityClass2*>(kit::EntityBuilder(3, 0x100, 22).Insert(world.Scene()));
    ASSERT_TRUE(picker && sitting);
    sitting->currentState = StateId(0xD0001);
    auto groundItem = [&](uint32_t id) {
        return kit::BytesOf(kit::LeBytes().U32(0xB0000).U32(id).F32(5).F32(0).F32(6).I32(1).I32(2).I32(3).U32(0xB0000)
                                .U32(99).U32(kSword).Zeros(4));
    };
    auto pickedUp = [&](uint32_t pickerId, uint32_t itemId) {
        return kit::BytesOf(kit::LeBytes().U32(kWorldPlayerType).U32(pickerId).U32(0xB0000).U32(itemId));
    };
    ASSERT_EQ(Dispatch(kNewItemOpcode, groundItem(11)), 0);
    ASSERT_EQ(Dispatch(kNewItemOpcode, groundItem(12)), 0);
    TargetSelectClass* select = local->GetTargetSelect();
    ASSERT_NE(select, nullptr);
    select->SetTargetId(EntityKey(0xB0000, 11));

    auto pickingUp = [](NetEntityClass2* e) {
        return e->GetState() == 0x110001u || (e->changePending && e->nextState.code == 0x110001u);
    };
    EXPECT_EQ(Dispatch(RCM_ITEM_PICKED_UP, pickedUp(21, 11)), 0);
    EXPECT_TRUE(pickingUp(picker));
    EXPECT_TRUE(select->GetTargetId().IsNull());
    EXPECT_EQ(ground.Find(EntityKey(0xB0000, 11)), nullptr);

    select->SetTargetId(EntityKey(0xB0000, 99));
    EXPECT_EQ(Dispatch(RCM_ITEM_PICKED_UP, pickedUp(22, 12)), 0);
    EXPECT_FALSE(pickingUp(sitting));
    EXPECT_EQ(sitting->GetState(), 0xD0001u);
    EXPECT_EQ(select->GetTargetId(), EntityKey(0xB0000, 99));  // another target stays
}

TEST_F(WorldEntityMessages, MovesFollowTheStateTables) {
    auto* monster = dynamic_cast<NetEntityClass2*>(kit::EntityBuilder(4, 1, 20).Insert(world.Scene()));
    auto* player = dynamic_cast<NetEntityClass2*>(kit::EntityBuilder(3, 0x100, 21).Insert(world.Scene()));
    ASSERT_TRUE(monster && player);

    EXPECT_EQ(Dispatch(kMapMoveOpcode, MoveBody(monster->key, 0x60007, {50, 0, 0}, {60, 0, 0})), 0);
    EXPECT_EQ(monster->serverPosition.x, 0.0f);  // dropped
    EXPECT_EQ(Dispatch(kMapMoveOpcode, MoveBody(monster->key, 0x60001, {50, 0, 0}, {60, 0, 0})), 0);
    EXPECT_EQ(monster->serverPosition.x, 50.0f);
    EXPECT_EQ(monster->GetMoveTarget().x, 60.0f);  // far from its move target: it jumps

    EXPECT_EQ(Dispatch(kMapMoveOpcode, MoveBody(player->key, 0x60007, {5, 0, 0}, {30, 0, 0})), 0);
    EXPECT_EQ(player->runMark, 1);
    EXPECT_EQ(player->serverMoveState.code, 0x60007u);
    EXPECT_EQ(player->GetMoveTarget().x, 30.0f);
    EXPECT_EQ(Dispatch(kMapMoveOpcode, MoveBody(player->key, 0x60008, {5, 0, 0}, {30, 0, 0})), 0);
    EXPECT_EQ(player->runMark, 0);

    // The local player's move only sets the position the server knows.
    local->SetMoveTarget(1, 0, 1, 0, 1);
    EXPECT_EQ(Dispatch(kMapMoveOpcode, MoveBody(local->key, 0x60001, {70, 0, 70}, {80, 0, 80})), 0);
    EXPECT_EQ(local->serverPosition.x, 70.0f);
    EXPECT_EQ(local->GetMoveTarget().x, 1.0f);
    EXPECT_EQ(local->position.x, 0.0f);

    EXPECT_FLOAT_EQ(DirectionToYaw(0, 1), 0.0f);
    EXPECT_FLOAT_EQ(DirectionToYaw(-1, 0), -1.5707964f);
}

TEST_F(WorldEntityMessages, ResetOfTheLocalPlayerInPlaceMovesNothing) {
    local->SetMoveTarget(3, 0, 3, 0, 1);
    auto body = kit::BytesOf(kit::LeBytes().I32(0).U32(local->key.type).U32(local->key.id).I32(55).I32(44).F32(0).F32(0).F32(0));
    EXPECT_EQ(Dispatch(kEntityResetOpcode, body), 0);
    EXPECT_EQ(local->GetLife(), 55);
    EXPECT_EQ(local->GetMoveTarget().x, 3.0f);  // no teleport: the world was not refreshed
}

TEST_F(WorldEntityMessages, CombatResultsUseTheBoundedPool) {
    NetCommandPool& pool = GetNetCommandPool();
    auto* monster = dynamic_cast<NetEntityClass2*>(kit::EntityBuilder(4, 1, 30).Insert(world.Scene()));
    ASSERT_NE(monster, nullptr);
    // The 368-byte result: actor, kind, skill, level, value, byte, count 12 (bounded to 10).
    kit::LeBytes b;
    b.U32(monster->key.type).U32(monster->key.id).U8(1).U16(0).U8(0).I32(0).U8(0).U8(12);
    for (int i = 0; i < 10; ++i)
        b.I32(0).U32(local->key.type).U32(local->key.id).U32(256).I32(5).I32(3).I32(i == 0 ? 0 : 10).I32(7).U16(1).U8(0);
    auto body = kit::BytesOf(b);
    ASSERT_EQ(body.size(), 368u);

    // The start index runs up to the capacity and the next take starts from 0 again.
    while (pool.StartIndex() != pool.Capacity()) pool.Release(pool.Take());
    pool.Release(pool.Take());
    EXPECT_EQ(pool.StartIndex(), 1u);

    const uint32_t before = pool.InUse();
    std::vector<NetCommand*> held;
    while (pool.InUse() < pool.Capacity()) held.push_back(pool.Take());
    chat.lines.clear();
    EXPECT_EQ(Dispatch(kNetCommandOpcode, body), 0);
    EXPECT_TRUE(Posted("Memory Pool All used[NetCommand]"));
    EXPECT_EQ(pool.Take(), nullptr);
    for (NetCommand* c : held) pool.Release(c);
    EXPECT_EQ(pool.InUse(), before);

    EXPECT_EQ(Dispatch(kNetCommandOpcode, body), 0);
    NetCommand* queued = nullptr;
    if (CNetCommandManager* commands = CNetCommandManager::GetInstance()) queued = commands->FindNextCommand(monster);
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->TargetCount(), 10);
    EXPECT_EQ(queued->targets[0].form, 3);  // killed
    EXPECT_EQ(queued->targets[1].form, 2);
    EXPECT_EQ(queued->targets[0].damage, 5);  // no skill: no extra damage
    EXPECT_EQ(local->classAuraMarks[1], 0);  // a monster's command marks no aura target
}

// A skill's damage and its extra near the top of the int range add up to the top, not to a wrapped
// negative (found by fuzzing the message group).
TEST_F(WorldEntityMessages, ACombatResultsDamageSumStopsAtTheIntRange) {
    auto* monster = dynamic_cast<NetEntityClass2*>(kit::EntityBuilder(4, 1, 31).Insert(world.Scene()));
    ASSERT_NE(monster, nullptr);
    kit::LeBytes b;
    b.U32(monster->key.type).U32(monster->key.id).U8(1).U16(7).U8(1).I32(0).U8(0).U8(1);
    b.I32(0).U32(local->key.type).U32(local->key.id).U32(256).I32(1920560384).I32(1869178725).I32(10).I32(7).U16(1).U8(0);
    auto body = kit::BytesOf(b);
    body.resize(368, 0);
    EXPECT_EQ(Dispatch(kNetCommandOpcode, body), 0);
    NetCommand* queued = nullptr;
    if (CNetCommandManager* commands = CNetCommandManager::GetInstance()) queued = commands->FindNextCommand(monster);
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->targets[0].damage, INT32_MAX);
}

// A shot of the local player carries what is left of its arrows (the byte at 16) for targets the
// ammunition reached (flag 0x100); other kinds of result and other item kinds leave the count alone.
TEST_F(WorldEntityMessages, ALocalShotCountsItsAmmunition) {
    CWeaponScript arrowScript, swordScript;
    arrowScript.displayName = "Arrow";
    arrowScript.attributes.Set(0, 29);
    swordScript.attributes.Set(0, 1);
    NuvorItemSlotManager* slots = local->GetItemSlotManager();
    ASSERT_NE(slots, nullptr);
    auto* arrows = new NuvorItem(NuvorID2(0x280010, 0x71), &arrowScript);
    arrows->SetAttribute(9, 10);
    ASSERT_TRUE(slots->SetItem(1, 0, arrows, nullptr));
    auto* sword = new NuvorItem(NuvorID2(0x280011, 0x72), &swordScript);
    sword->SetAttribute(9, 1);
    ASSERT_TRUE(slots->SetItem(1, 1, sword, nullptr));
    auto* monster = dynamic_cast<NetEntityClass2*>(kit::EntityBuilder(4, 1, 31).Insert(world.Scene()));
    ASSERT_NE(monster, nullptr);
    auto shot = [&](uint8_t kind, uint32_t item, uint8_t left, uint32_t flags) {
        kit::LeBytes b;
        b.U32(local->key.type).U32(local->key.id).U8(kind).U16(0).U8(0).U32(item).U8(left).U8(1);
        b.I32(0).U32(monster->key.type).U32(monster->key.id).U32(flags).I32(5).I32(0).I32(50).I32(0).U16(1).U8(0);
        for (int i = 1; i < 10; ++i) b.Zeros(35);
        auto body = kit::BytesOf(b);
        EXPECT_EQ(body.size(), 368u);
        return Dispatch(kNetCommandOpcode, body);
    };
    EXPECT_EQ(shot(2, 0x71, 7, 0x100), 0);
    EXPECT_EQ(arrows->GetAttribute(9), 7);
    EXPECT_EQ(shot(1, 0x71, 6, 0x100), 0);  // not a shot
    EXPECT_EQ(shot(2, 0x71, 6, 0x200), 0);  // the ammunition did not reach this target
    EXPECT_EQ(arrows->GetAttribute(9), 7);
    EXPECT_EQ(shot(2, 0x72, 0, 0x100), 0);  // no ammunition kind
    EXPECT_EQ(slots->FindItemByItemId(0x72), sword);

    chat.lines.clear();
    EXPECT_EQ(shot(2, 0x71, 0, 0x100), 0);  // used up with nothing to follow it
    EXPECT_EQ(slots->FindItemByItemId(0x71), nullptr);
    EXPECT_TRUE(Posted("ArrowT3306"));
}

TEST_F(WorldEntityMessages, MemoAndBattlefieldAnswers) {
    Connect();
    auto* map = new CWorldMapManager(&ui, 0, 0, 100, 100);
    auto* entrance = new CUIPVPBattlefieldForHonorEntrance(&ui);
    ui.AddWindow(map);
    ui.AddWindow(entrance);

    // Entry is asked for while the gates are open.
    std::vector<uint8_t> schedule(60, 0);
    schedule[0] = 1;
    PvPBattlefieldState::OnSchedule(schedule.data());
    PvPBattlefieldState::SetPhase(PvPBattlefieldState::kPreparation);
    entrance->RequestEnter();
    static const uint8_t kZero = 0;
    core.SendProtocol(0x1464, &kZero, g_NullNuvorID2);
    auto frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].opcode, 0x2801);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>(10, 0));
    EXPECT_EQ(frames[1].opcode, 0x1464);
    EXPECT_EQ(frames[1].body, std::vector<uint8_t>(1, 0));
    server.ClearReceived();

    // Memo answers no request waits for change nothing; a refused list posts its text.
    EXPECT_EQ(Dispatch(kMemoAddOpcode, {0}), 0);
    EXPECT_TRUE(map->GetMemos().empty());
    std::vector<uint8_t> list(587, 0);
    list[0] = 3;
    EXPECT_EQ(Dispatch(kMemoListOpcode, list), 0);
    EXPECT_TRUE(Posted("T2514"));  // whatever the code

    chat.lines.clear();
    EXPECT_TRUE(entrance->IsRequestPending());
    EXPECT_EQ(Dispatch(kBattlefieldEnterOpcode, {9, 0}), 0);
    EXPECT_TRUE(chat.lines.empty());
    EXPECT_FALSE(entrance->IsRequestPending());
    EXPECT_EQ(Dispatch(kBattlefieldEnterOpcode, {4, 0}), 0);
    EXPECT_TRUE(Posted("T1950019"));

    CPortalMgr portals(&world.Templates());
    for (int i = 1; i <= 5; ++i)
        portals.AddPortal("PORTAL_PVP_Arena_H0" + std::to_string(i), gfx::Vector3(float(100 * i), 0, 100));
    EXPECT_EQ(Dispatch(kBattlefieldEnterOpcode, {0, 2}), 0);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x8002);
    float x = 0;
    std::memcpy(&x, frames[0].body.data(), 4);
    EXPECT_TRUE(x == 100 || x == 200 || x == 300 || x == 400 || x == 500) << x;
    EXPECT_EQ(PvPBattlefieldState::s_team, 2);
    server.ClearReceived();

    // The battle query is answered at once with one zero byte.
    EXPECT_EQ(Dispatch(kBattlefieldQueryOpcode, {1, 0, 0, 0}), 0);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2806);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>(1, 0));
}

TEST_F(WorldEntityMessages, MoveReportsGoOutByteForByte) {
    Connect();
    const Vector3 at{1.5f, 2.0f, -3.0f}, to{4.0f, 5.0f, 6.0f};
    SendMoveReport(0x20001, at, to, EntityKey(0x60001, 77));
    SendPathMoveReport(0x20001, at, to, EntityKey(0x60001, 77), 0, 0.25f);
    SendPathMoveReport(0x20001, at, to, EntityKey(), 2, 0.25f);
    auto frames = Sent(3);
    ASSERT_EQ(frames.size(), 3u);
    const std::string move = kit::LeBytes().U32(0x20001).F32(1.5f).F32(2.0f).F32(-3.0f).F32(4.0f).F32(5.0f).F32(6.0f)
                                 .U32(0x60001).U32(77).Str();
    EXPECT_EQ(frames[0].opcode, 0x1207);
    EXPECT_EQ(std::string(frames[0].body.begin(), frames[0].body.end()), move);
    EXPECT_EQ(frames[0].body.size(), 36u);
    // The path report adds the phase (0 goes as 1) and the yaw.
    EXPECT_EQ(frames[1].opcode, 0x1211);
    EXPECT_EQ(std::string(frames[1].body.begin(), frames[1].body.end()), move + kit::LeBytes().U32(1).F32(0.25f).Str());
    EXPECT_EQ(frames[2].body.size(), 44u);
    EXPECT_EQ(frames[2].body[36], 2);
}

TEST_F(WorldEntityMessages, ATeleportOfTheLocalPlayerEndsAPathFinderTrip) {
    PathFindManager paths;
    PathFinder::PathFindCommander& commander = *paths.GetMachine()->GetCommander();
    NamedEvent go("Goto");
    for (float v : {10.0f, 0.0f, 20.0f}) go.AddArgument(new KavelUIHelper::CExtraDataFloat(v));
    commander.AddCommand(PathFinder::kCommandGotoMove, go);
    ASSERT_FALSE(commander.GetQueue().empty());
    // Another entity out of view is ignored and the trip goes on.
    EXPECT_EQ(Dispatch(kEntityTeleportOpcode, kit::BytesOf(kit::LeBytes().U32(0x60001).U32(999).F32(1).F32(2).F32(3))), 0);
    EXPECT_FALSE(commander.GetQueue().empty());
    EXPECT_EQ(Dispatch(kEntityTeleportOpcode,
                       kit::BytesOf(kit::LeBytes().U32(local->key.type).U32(local->key.id).F32(10).F32(0).F32(20))), 0);
    EXPECT_TRUE(commander.GetQueue().empty());
    EXPECT_FLOAT_EQ(local->position.x, 10.0f);
}

TEST(PvPKillListTest, FullListsRefuseBeforeTheyEvict) {
    auto entry = [](uint32_t id) {
        PvPKillEntry e;
        e.Put(0, 0x30100);
        e.Put(4, id);
        e.bytes[8] = 'n';
        return e;
    };
    CPvPKillList list;
    for (uint32_t id = 1; id <= 50; ++id) {
        const PvPKillEntry e = entry(id);
        ASSERT_EQ(list.Add(&e), 0);
    }
    const PvPKillEntry zero = entry(0), listed = entry(7), fresh = entry(51);
    EXPECT_EQ(list.Add(&zero), CPvPKillList::kInvalidId);
    EXPECT_EQ(list.Add(&listed), CPvPKillList::kListed);
    EXPECT_EQ(list.Count(), 50);
    EXPECT_NE(list.FindEntry(1), nullptr);  // nothing evicted by a refusal
    EXPECT_EQ(list.Add(&fresh), 0);
    EXPECT_EQ(list.Count(), 50);
    EXPECT_EQ(list.FindEntry(1), nullptr);  // the oldest went
    EXPECT_EQ(list.GetAt(0)->Id(), 2u);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.GetAt(50), nullptr);
    EXPECT_FALSE(list.Update(NuvorID2(0x30100, 99), "x", "y", 1, 1, 1));
    EXPECT_TRUE(list.Update(NuvorID2(0x30100, 51), "a-very-long-name-that-goes-on", "second", 5, 1, 3));
    EXPECT_EQ(list.FindEntry(51)->Name(), "a-very-long-name-tha");
    EXPECT_EQ(list.FindEntry(51)->Flag53(), 1);
    list.Clear();
    EXPECT_EQ(list.Pool().HandedOut(), 0u);
}

TEST_F(WorldEntityMessages, KillListsAndPkState) {
    Connect();
    CClientPvPSystem* pvp = local->GetPvP();
    ASSERT_NE(pvp, nullptr);
    // 0x1A30: fifty 78-byte entries into list A (selector set), then a repeat of the first.
    kit::LeBytes b;
    b.U8(0).U8(1).I32(50).Zeros(3);
    for (uint32_t id = 1; id <= 50; ++id)
        b.U32(0x30100).U32(id).Text("N" + std::to_string(id), 21).Zeros(22).U8(1).Zeros(26);
    auto body = kit::BytesOf(b);
    ASSERT_EQ(body.size(), 3909u);
    EXPECT_EQ(Dispatch(kKillList2Opcode, body), 0);
    EXPECT_EQ(pvp->rankLists.list0.Count(), 50);

    // A listed player near: the name is printed and the list asked for again.
    EXPECT_EQ(Dispatch(kKillListNearOpcode, kit::BytesOf(kit::LeBytes().U32(7).U32(local->GetId()))), 0);
    EXPECT_EQ(Dispatch(kKillListNearOpcode, kit::BytesOf(kit::LeBytes().U32(999).U32(local->GetId()))), 0);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1A30);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>(1, 1));

    // PK state 2 keeps the countdown that runs; 3 takes the body's seconds.
    pvp->timer.Set(2, 30);
    EXPECT_EQ(Dispatch(kPkStateOpcode, kit::BytesOf(kit::LeBytes().I32(5).U8(2).I32(900))), 0);
    EXPECT_EQ(pvp->pkPoints, 5);
    EXPECT_LE(pvp->timer.remainingSeconds, 30);
    EXPECT_GE(pvp->timer.remainingSeconds, 29);
    EXPECT_EQ(Dispatch(kPkStateOpcode, kit::BytesOf(kit::LeBytes().I32(5).U8(3).I32(900))), 0);
    EXPECT_EQ(pvp->timer.remainingSeconds, 900);
}

// 0x184F: the aura grade of a character goes to the character and to its row in the local player's party.
TEST_F(WorldEntityMessages, AnAuraGradeReachesThePartyRowOfItsCharacter) {
    auto* member = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 41).Insert(world.Scene()));
    ASSERT_TRUE(member && local->GetParty());
    local->GetParty()->AddMemberFromEntity(*member);
    EXPECT_EQ(Dispatch(kAuraGradeOpcode, kit::BytesOf(kit::LeBytes().U32(member->key.type).U32(41).U8(2))), 0);
    EXPECT_EQ(member->auraGrade, 2);
    ASSERT_NE(local->GetParty()->FindMember(41), nullptr);
    EXPECT_EQ(local->GetParty()->FindMember(41)->auraGrade, 2);
}

TEST_F(WorldEntityMessages, CostumeRidingAndSitting) {
    NuvorItemSlotManager* slots = local->GetItemSlotManager();
    ASSERT_NE(slots, nullptr);
    CItemScript* sword = items->GetItemScriptManager()->Find(int(kSword));
    // Items in the mesh slots as the server placed them (the local slot rules play no part here).
    for (int slot : {1, 2, 3, 4, 7, 8, 14, 28})
        ASSERT_TRUE(slots->SetItem(0, slot, new NuvorItem(NuvorID2(kSword, 100 + slot), sword), nullptr));
    local->netState.shownMeshSlots = (1u << 3) | (1u << 4) | (1u << 8) | (1u << 14) | (1u << 28);
    EXPECT_EQ(Dispatch(kCharOptionOpcode, {0, 0x40, 0, 0, 0}), 0);
    EXPECT_EQ(local->netState.shownMeshSlots, (1u << 1) | (1u << 2) | (1u << 7));
    EXPECT_EQ(local->characterOptions, 0x40u);

    kit::EngineReportRecorder engine;
    ASSERT_NE(kit::PutOnMount(*slots, 77, 2), nullptr);
    EXPECT_EQ(Dispatch(kVehicleStateOpcode, kit::BytesOf(kit::LeBytes().U32(local->key.type).U32(local->key.id).U32(78).U8(1))), 0);
    EXPECT_TRUE(engine.Any("invalid vehicle item state!"));
    EXPECT_EQ(slots->RidingItemType(), 77u);

    // Sitting while sitting changes no state.
    auto* other = dynamic_cast<NetEntityClass2*>(kit::EntityBuilder(3, 0x100, 40).State(0xD0002).Insert(world.Scene()));
    ASSERT_NE(other, nullptr);
    const uint32_t next = other->nextState.code;
    EXPECT_EQ(Dispatch(kSitNoticeOpcode, kit::BytesOf(kit::LeBytes().U32(other->key.type).U32(40))), 0);
    EXPECT_EQ(other->GetState(), 0xD0002u);
    EXPECT_EQ(other->nextState.code, next);
}

// Another player's equipment notice: the item carries the notice's reinforcement step and option 79,
// and armour put on under a shown coat costume stays hidden while the costume shows.
TEST_F(WorldEntityMessages, AnotherPlayersEquipmentTakesItsValuesAndTheCostumeWord) {
    auto* other = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 41).Insert(world.Scene()));
    ASSERT_NE(other, nullptr);
    other->actor = std::make_unique<kit::LoadedActor>(other);
    NuvorItemSlotManager* slots = other->GetItemSlotManager();
    CItemScript* sword = items->GetItemScriptManager()->Find(int(kSword));
    ASSERT_TRUE(slots->SetItem(0, 14, new NuvorItem(NuvorID2(kSword, 514), sword), nullptr));
    auto notice = [&](uint8_t slot, uint32_t id, uint8_t step, uint8_t option79) {
        return kit::BytesOf(kit::LeBytes().U32(other->key.type).U32(41).U8(slot).U32(kHelm).U32(id).U8(step).U8(option79));
    };
    struct Case {
        uint32_t word;
        bool armourShown, coatShown;
    } cases[] = {{0x20, false, true}, {0x40, true, false}, {0, true, false}};
    uint32_t id = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        slots->TakeOffEquipment(1);
        other->SetCharacterOptions(c.word);
        other->netState.shownMeshSlots = 1u << 14;
        ASSERT_EQ(Dispatch(0x150C, notice(1, ++id, 7, 3)), 0);
        NuvorItem* worn = slots->GetItem(0, 1);
        ASSERT_NE(worn, nullptr);
        EXPECT_EQ(worn->GetId().id, id);
        EXPECT_EQ(worn->GetOption(85), 7);
        EXPECT_EQ(worn->GetOption(79), 3);
        EXPECT_EQ((other->netState.shownMeshSlots & (1u << 1)) != 0, c.armourShown);
        EXPECT_EQ((other->netState.shownMeshSlots & (1u << 14)) != 0, c.coatShown);
    }
    // Zero values leave the options unset.
    slots->TakeOffEquipment(1);
    ASSERT_EQ(Dispatch(0x150C, notice(1, 700, 0, 0)), 0);
    ASSERT_NE(slots->GetItem(0, 1), nullptr);
    EXPECT_EQ(slots->GetItem(0, 1)->GetOption(85), 0);
    EXPECT_EQ(slots->GetItem(0, 1)->GetOption(79), 0);
}

}  // namespace

// A server announcing monsters without end: the appearance beyond the limit is refused and
// reported once, a delete of a refused key is harmless, and a delete makes room again.
TEST_F(WorldEntityMessages, MonsterAppearsStopAtTheLimitAndADeleteMakesRoom) {
    kit::BugReportRecorder reports;
    auto monster = [](uint32_t id) {
        return kit::BytesOf(kit::LeBytes().U32(kWorldMonsterType).U32(id).F32(float(id % 50) * 10.0f).F32(0)
                                .F32(float(id / 50 % 50) * 10.0f).Zeros(12).I32(10).I32(10).I32(0).I32(0).U16(1).U8(0));
    };
    const uint32_t limit = uint32_t(AnnouncedLimits::kMonsterLimit);
    for (uint32_t id = 1; id <= limit + 2; ++id) ASSERT_EQ(Dispatch(kNewNpcOpcode, monster(id)), 0);
    EXPECT_EQ(world.Scene().AnnouncedCount(AnnouncedLimits::kMonsters), size_t(limit));
    EXPECT_NE(world.Scene().FindEntity(EntityKey(kWorldMonsterType, limit)), nullptr);
    EXPECT_EQ(world.Scene().FindEntity(EntityKey(kWorldMonsterType, limit + 1)), nullptr);
    const auto limitReports = [&] {
        const auto sent = reports.Reports();
        return std::count_if(sent.begin(), sent.end(), [](const auto& r) { return r.subject == "Entity limit"; });
    };
    EXPECT_EQ(limitReports(), 1);

    EXPECT_EQ(Dispatch(kDelEntityOpcode, kit::BytesOf(kit::LeBytes().U32(kWorldMonsterType).U32(limit + 1))), 0);
    EXPECT_EQ(Dispatch(kDelEntityOpcode, kit::BytesOf(kit::LeBytes().U32(kWorldMonsterType).U32(7))), 0);
    EXPECT_EQ(world.Scene().AnnouncedCount(AnnouncedLimits::kMonsters), size_t(limit - 1));
    ASSERT_EQ(Dispatch(kNewNpcOpcode, monster(limit + 3)), 0);
    EXPECT_NE(world.Scene().FindEntity(EntityKey(kWorldMonsterType, limit + 3)), nullptr);
    // Players and NPCs are counted apart: the local player alone, no NPC.
    EXPECT_EQ(world.Scene().AnnouncedCount(AnnouncedLimits::kPlayers), 1u);
    EXPECT_EQ(world.Scene().AnnouncedCount(AnnouncedLimits::kNpcs), 0u);
    EXPECT_EQ(limitReports(), 1);
}
