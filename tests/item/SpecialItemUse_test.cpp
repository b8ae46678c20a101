// The special item uses against the game-server double: the refusals of the window, confirmation
// and request items, every request byte for byte as its layout gives it, and the answers written
// by hand.
#include "item/ItemUseFixture.h"

#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/EntityClasses.h"
#include "Frame/GameDocFrame.h"
#include "Skill/IndunInven.h"
#include "rules/IndunSystem.h"
#include "EntityObject/TargetSelect.h"
#include "Interface3/Character/AutoBattleGuideMgr.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarItemRegister.h"
#include "Interface3/Inventory/UIDownEnchantItem.h"
#include "Interface3/MainInterface/UIMagicBox.h"
#include "Skill/SkillSlot.h"

namespace {

using namespace item_use_kit;

constexpr uint32_t kBinderType = 0x370001, kSiegeCastleBinder = 0x320000 | 101, kSiegeSubBinder = 0x320000 | 114,
                   kMagicBoxType = 0x310005;

class SpecialItemUse : public ItemUseDispatcher {
protected:
    void SetUp() override {
        ItemUseDispatcher::SetUp();
        player->status = std::make_unique<CharacterStatusRecord>();
        player->status->level = 40;
        for (auto [type, building] : {std::pair{kSiegeCastleBinder, 1}, std::pair{kSiegeSubBinder, 14}}) {
            auto script = std::make_unique<CSiegeBuildingScript>();
            script->TypeWord = type;
            script->BuildingType = building;
            world.Templates().Insert(std::move(script));
        }
        auto box = std::make_unique<CSiegeBuildingScript>();
        box->TypeWord = kMagicBoxType;
        world.Templates().Insert(std::move(box));
    }
    void Aim(const EntityKey& key) { player->GetTargetSelect()->SetTargetId(key); }
    std::vector<std::string> BoxLines(CUIMsgBox* box) const {
        std::vector<std::string> lines;
        if (box)
            for (const auto& line : box->GetLines()) lines.push_back(line.text);
        return lines;
    }
    Vector3 Room124() const { return Vector3{kit::CellCentre(5, 10), 0.0f, kit::CellCentre(0, 10)}; }
};

// Each refusal shows its own text (or nothing) and neither sends nor asks.
TEST_F(SpecialItemUse, RefusalsShowTheirTextAndSendNothing) {
    auto* assistant = Add<CAutoBattleGuideMgr>();
    texts.Texts().AddTextRecord(6701, "levels {0} to {1}", "", "", 0.0f);
    struct Case {
        const char* name;
        uint32_t type;
        int kind;
        std::function<bool(NuvorItem*)> use;
        std::string line;
        std::function<bool()> after;
    };
    const auto none = [] { return true; };
    const std::vector<Case> cases = {
        {"stat reset in room 124", kUseEtc, 54,
         [&](NuvorItem* item) {
             player->position = Room124();
             return slots->TryUseStatResetItem(item);
         },
         "T1900068", [&] { return !boxes.HasBoxOfKind(26) && !slots->IsRequestPending(); }},
        {"PK item with a PK value of 0", kUseEtc, 104, [&](NuvorItem* item) { return slots->TryUsePkItem(item); },
         "T2909", [&] { return !boxes.HasBoxOfKind(36); }},
        {"binder of kind 50 aimed at a castle binder", kBinderType, 50,
         [&](NuvorItem* item) {
             Aim(EntityKey(kSiegeCastleBinder, 0x0102));
             return slots->TryUseCastleBinder(item);
         },
         "T1905259", none},
        {"another binder aimed at a sub-building binder", kBinderType, 51,
         [&](NuvorItem* item) {
             Aim(EntityKey(kSiegeSubBinder, 0x0305));
             return slots->TryUseCastleBinder(item);
         },
         "T1905260", none},
        {"binder aimed at nothing", kBinderType, 50, [&](NuvorItem* item) { return slots->TryUseCastleBinder(item); },
         "T1905261", none},
        {"level box 154 = 10, 155 = 20", kUseEtc, 40,
         [&](NuvorItem* item) {
             item->SetAttribute(154, 10);
             item->SetAttribute(155, 20);
             return slots->TryOpenLevelBox(7, item);
         },
         "",
         [&] {
             CUIMsgBox* box = boxes.FindBoxByKind(81);
             EXPECT_NE(box, nullptr);
             if (!box) return false;
             EXPECT_EQ(BoxLines(box), std::vector<std::string>{"levels 10 to 20"});
             EXPECT_EQ(box->GetExtraValue(), 7);
             return true;
         }},
        {"pet of kind 122 with switch 124 off", kUseEtc, 122, [&](NuvorItem* item) { return slots->TryUsePetItem(item); },
         "", [&] { return !slots->IsRequestPending(); }},
        {"pet item in room 124", kUseEtc, 66,
         [&](NuvorItem* item) {
             player->position = Room124();
             return slots->TryUsePetItem(item);
         },
         "T1900066", none},
        {"guild points for a player who is no guild master", kUseEtc, 114,
         [&](NuvorItem* item) { return slots->TryUseGuildPointItem(item); }, "T1905262", none},
        {"a second hunting-assistant item", kUseEtc, 120,
         [&](NuvorItem* item) {
             NuvorItem* first = Give(kUseEtc, 120, 0x999, 1, 40);
             assistant->SetAssistantItem(first);
             slots->TryRegisterAutoBattleItem(item);
             return false;
         },
         "", [&] { return assistant->GetLastMessage() == 8 && !ui.IsWindowOpen(CAutoBattleGuideMgr::kWindowId); }},
        {"guild-war register while a request waits", kUseEtc, 40,
         [&](NuvorItem* item) {
             slots->request.requestPending = 1;
             return slots->TryRegisterGuildWarItem(1, 2, item);
         },
         "T4201", none},
        {"a box with every bag full", kUseEtc, 40,
         [&](NuvorItem* item) {
             slots->SetInventoryNoDrop(1, false);
             for (int slot = 0; slot < slots->GetSlotCount(1); ++slot)
                 if (!slots->GetItem(1, slot)) Give(kUseEtc, 40, 0x5000 + uint32_t(slot), 1, slot);
             return slots->TryOpenBox(3, item);
         },
         "T1102", none},
    };
    uint32_t id = 0x100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.lines.clear();
        NuvorItem* item = Give(c.type, c.kind, ++id, 1, 0);
        EXPECT_FALSE(c.use(item));
        EXPECT_EQ(LastLine(), c.line);
        EXPECT_TRUE(NothingSent());
        EXPECT_TRUE(c.after());
        EXPECT_FALSE(item->inUse);
        boxes.CloseAllBoxes();
        slots->ClearPendingRequest();
        player->position = Vector3{};
        Aim(EntityKey());
        assistant->SetAssistantItem(nullptr);
        assistant->SetRunning(0);
        for (int slot = 0; slot < slots->GetSlotCount(1); ++slot)
            if (NuvorItem* held = slots->GetItem(1, slot)) slots->DeleteSlotItem(held, __LINE__, __FILE__, nullptr);
    }
}

// The job-change box: its question, then both job names between its texts; Cancel lets it go.
TEST_F(SpecialItemUse, TheJobChangeBoxNamesBothJobs) {
    player->key.type = 0x30106;  // a job that may change; the next is 0x30107
    NuvorItem* item = Give(kUseEtc, 75, 0x75, 1, 2);
    ASSERT_TRUE(slots->TryUseJobChangeItem(item));
    CUIMsgBox* box = boxes.FindBoxByKind(34);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxLines(box), (std::vector<std::string>{"T2812", "T2813", "T2814 [ T6103 ] T2815 [ T6104 ] T2816"}));
    EXPECT_TRUE(item->inUse);
    EXPECT_TRUE(slots->IsRequestPending());
    box->OnResult(0);
    EXPECT_FALSE(item->inUse);
    EXPECT_FALSE(slots->IsRequestPending());
    boxes.CloseAllBoxes();
    // A player whose job may not change is refused with the item error 103.
    player->key.type = 0x30105;
    EXPECT_FALSE(slots->TryUseJobChangeItem(item));
    EXPECT_FALSE(boxes.HasBoxOfKind(34));
}

// Every request equals the bytes its layout gives; a pending request refuses the magic-box take
// and the trade offer (text 7000083 while the send-mail window is open).
TEST_F(SpecialItemUse, RequestsEqualTheirLayouts) {
    player->SetGuildId(500);  // the guild master's guild id is its own id
    struct Request {
        const char* name;
        std::function<bool()> send;
        uint16_t opcode;
        std::vector<uint8_t> body;
    };
    NuvorItem* binder = Give(kBinderType, 50, 0x11223344, 1, 3);
    NuvorItem* castle = Give(kBinderType, 51, 0x11223345, 1, 4);
    NuvorItem* pet = Give(kUseEtc, 66, 0x0A0B0C0D, 1, 5);
    NuvorItem* guild = Give(kUseEtc, 114, 0x0E0F1011, 1, 6);
    NuvorItem* mail = Give(kUseEtc, 215, 0x12131415, 1, 7);
    NuvorItem* restriction = Give(kUseEtc, 217, 0x16171819, 1, 8);
    restriction->SetAttribute(153, int(0x0CAFE123));
    NuvorItem* timed = Give(kUseEtc, 130, 0x1A1B1C1D, 1, 9);
    NuvorItem* mall = Give(kUseRecipe, 40, 0x1E1F2021, 1, 10);
    NuvorItem* war = Give(kUseEtc, 40, 0x22232425, 1, 11);
    const std::vector<Request> requests = {
        {"binder of kind 50 at a sub-building binder",
         [&] {
             Aim(EntityKey(kSiegeSubBinder, 0x0305));
             return slots->TryUseCastleBinder(binder);
         },
         0x1415, UseBody(kit::LeBytes().U32(kBinderType).U32(0x11223344).U8(1).U8(3).U32(3).U32(5))},
        {"binder at a castle binder",
         [&] {
             Aim(EntityKey(kSiegeCastleBinder, 0x0207));
             return slots->TryUseCastleBinder(castle);
         },
         0x1415, UseBody(kit::LeBytes().U32(kBinderType).U32(0x11223345).U8(1).U8(4).U32(7).U32(0))},
        {"pet item", [&] { return slots->TryUsePetItem(pet); }, 0x0102,
         UseBody(kit::LeBytes().U32(kUseEtc).U32(0x0A0B0C0D).U8(1).U8(5))},
        {"guild points", [&] { return slots->TryUseGuildPointItem(guild); }, 0x143A,
         UseBody(kit::LeBytes().U32(kUseEtc).U32(0x0E0F1011).U8(1).U8(6))},
        {"mail item", [&] { return slots->TryUseMailItem(mail); }, 0x260D,
         UseBody(kit::LeBytes().U32(500).U32(kUseEtc).U32(0x12131415).U8(1).U8(7))},
        {"restriction item", [&] { return slots->TryUsePetFeedItem2(restriction); }, 0x252A,
         UseBody(kit::LeBytes().U32(0x0CAFE123))},
        {"kind-130 item after its box",
         [&] {
             slots->request.useItem = timed;
             return slots->ConfirmUseItem130(true);
         },
         0x1446, UseBody(kit::LeBytes().U32(0).U32(0x1A1B1C1D).U8(1).U8(9))},
        {"level box without a range", [&] { return slots->TryOpenLevelBox(0x0708090A, mall); }, 0x1426,
         UseBody(kit::LeBytes().U32(0x0708090A).U32(kUseRecipe))},
        {"box", [&] { return slots->TryOpenBox(0x0B0C0D0E, mall); }, 0x144E,
         UseBody(kit::LeBytes().U32(0x0B0C0D0E).U32(kUseRecipe))},
        {"magic-box take", [&] { return slots->RequestOpenMagicBox(0x280001, 0x44556677); }, 0x1411,
         UseBody(kit::LeBytes().U32(0x280001).U32(0x44556677))},
        {"box key", [&] { return slots->RequestUseBoxKey(kMagicBoxType, 0x8899AABB); }, 0x140D,
         UseBody(kit::LeBytes().U32(kMagicBoxType).U32(0x8899AABB))},
        {"guild-war register", [&] { return slots->TryRegisterGuildWarItem(0x01020304, 0x05060708, war); }, 0x220D,
         UseBody(kit::LeBytes().U32(0x01020304).U32(0x05060708).U32(kUseEtc).U32(0x22232425).U8(1).U8(11))},
        {"trade offer", [&] { return slots->RequestTradeItem(kUseEtc, 0x22232425, 1, 11); }, 0x1903,
         UseBody(kit::LeBytes().U32(kUseEtc).U32(0x22232425).U8(1).U8(11))},
    };
    for (const Request& r : requests) {
        SCOPED_TRACE(r.name);
        window.lines.clear();
        ASSERT_TRUE(r.send()) << LastLine();
        const auto f = Sent(1);
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0].opcode, r.opcode);
        EXPECT_EQ(f[0].body, r.body);
        slots->ReleaseUseItem();
        for (NuvorItem* item : {binder, castle, pet, guild, mail, restriction, timed, mall, war}) item->inUse = false;
    }
    // The box key needs the box's entity script.
    EXPECT_FALSE(slots->RequestUseBoxKey(0x310777, 1));
    EXPECT_TRUE(NothingSent());

    // A pending request: the magic-box take and the trade offer send nothing; with the send-mail
    // window open the offer says why.
    ui.AddWindow(new CUIBase(KavelUIHelper::CUISendMail::kWindowId));
    slots->request.requestPending = 1;
    window.lines.clear();
    EXPECT_FALSE(slots->RequestOpenMagicBox(0x280001, 0x44556677));
    EXPECT_FALSE(slots->RequestTradeItem(kUseEtc, 0x22232425, 1, 11));
    EXPECT_EQ(LastLine(), "");
    ui.OpenWindow(KavelUIHelper::CUISendMail::kWindowId, 0);
    ASSERT_TRUE(ui.IsWindowOpen(KavelUIHelper::CUISendMail::kWindowId));
    EXPECT_FALSE(slots->RequestTradeItem(kUseEtc, 0x22232425, 1, 11));
    EXPECT_EQ(LastLine(), "T7000083");
    EXPECT_TRUE(NothingSent());
    slots->ClearPendingRequest();

    // A failed send marks nothing: the guild-point item stays free.
    core.ReplaceLink(0);
    EXPECT_FALSE(slots->TryUseGuildPointItem(guild));
    EXPECT_FALSE(guild->inUse);
    EXPECT_FALSE(slots->IsRequestPending());
}

// A window item: the lowering item goes to window 310, marked; closing the window lets it go.
TEST_F(SpecialItemUse, AWindowItemWaitsInItsWindowUntilTheWindowCloses) {
    auto* window = Add<CUIDownEnchantItem>();
    window->SetOpenable(true);  // the fixture has no layout for it
    NuvorItem* item = Give(kUseEtc, 118, 0x118, 1, 5);
    ASSERT_TRUE(slots->TryOpenDownEnchant(item));
    EXPECT_TRUE(ui.IsWindowOpen(CUIDownEnchantItem::kWindowId));
    EXPECT_EQ(window->GetItem(), item);
    EXPECT_TRUE(item->inUse);
    EXPECT_TRUE(slots->IsRequestPending());
    NuvorItem* second = Give(kUseEtc, 118, 0x119, 1, 6);
    EXPECT_FALSE(slots->TryOpenDownEnchant(second));  // pending: refused with code 96
    EXPECT_FALSE(second->inUse);
    ui.CloseWindow(CUIDownEnchantItem::kWindowId);
    EXPECT_FALSE(item->inUse);
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_EQ(window->GetItem(), nullptr);
}

// The skill books: kind 52 gives its mode, kind 131 passes the lowering test; both wait marked
// until the window lets go.
TEST_F(SpecialItemUse, SkillBooksGiveTheirModeAndWaitMarked) {
    CSkillSlotManager& skills = player->GetSkillSlots();
    skills.AddSkill(new SkillSlotEntry(101, 3, 0));
    NuvorItem* first = Give(kUseEtc, 52, 0x52, 1, 1);
    NuvorItem* second = Give(kUseEtc, 52, 0x53, 1, 2);
    second->SetAttribute(88, 2);
    NuvorItem* wrong = Give(kUseEtc, 40, 0x54, 1, 3);
    EXPECT_EQ(slots->SelectSkillBook(101, 1, 3), 0);  // not a book: skill error -57
    EXPECT_FALSE(wrong->inUse);
    EXPECT_EQ(slots->SelectSkillBook(101, 1, 2), 0);  // mode 2 needs the first book learned
    EXPECT_EQ(slots->SelectSkillBook(101, 1, 1), 1);
    EXPECT_TRUE(first->inUse);
    EXPECT_EQ(slots->request.itemId, 0x52u);
    EXPECT_EQ(slots->request.srcSlot, 1);
    EXPECT_EQ(slots->SelectSkillBook(101, 1, 1), 0);  // pending: silent
    slots->ClearSkillReservation();
    EXPECT_FALSE(first->inUse);
    EXPECT_FALSE(slots->IsRequestPending());
    skills.GetSkill(101)->bonusLevel = 1;
    EXPECT_EQ(slots->SelectSkillBook(101, 1, 2), 2);
    EXPECT_TRUE(second->inUse);
}

// The answers, written by hand.
TEST_F(SpecialItemUse, AnswersConsumeTheirItemsAndEndTheRequest) {
    kit::BugReportRecorder reports;
    // Guild points (0x143A, 16 bytes): a stack of 1 goes, a stack of 3 drops to 2; both start the
    // kind-114 clock; an answered stack equal to the held one is reported.
    for (int stack : {1, 3}) {
        SCOPED_TRACE(stack);
        NuvorItem* item = Give(kUseEtc, 114, 0x6000 + uint32_t(stack), 1, 12, stack);
        item->SetAttribute(23, 30000);
        item->inUse = true;
        slots->request.requestPending = 1;
        Answer(0x143A,
               UseBody(kit::LeBytes(16).At(0).U8(0).U32(kUseEtc).U32(item->GetId().id).U8(1).U8(12).U8(uint8_t(stack))),
               [&] { return !slots->IsRequestPending(); });
        if (stack == 1) {
            EXPECT_EQ(slots->GetItem(1, 12), nullptr);
        } else {
            EXPECT_EQ(item->GetAttribute(IAT_CUR_STACK), 2);
            EXPECT_FALSE(item->inUse);
            ASSERT_FALSE(reports.Reports().empty());
            EXPECT_EQ(reports.Reports().back().subject, "Use GuildPointItem Stack Wrong!");
            slots->DeleteSlotItem(item, __LINE__, __FILE__, nullptr);
        }
        EXPECT_NEAR(slots->GetCoolDownStart(114), FrameClockNow(), 1.0);
        EXPECT_EQ(slots->GetCoolDownTime(114), 30000);
    }
    // Within the clock a second item posts 1105.
    NuvorItem* again = Give(kUseEtc, 114, 0x6010, 1, 12);
    player->SetGuildId(500);
    window.lines.clear();
    EXPECT_FALSE(slots->TryUseGuildPointItem(again));
    EXPECT_EQ(LastLine(), "T1105");

    // Mail item (0x260D): a stack of 1 is set to 0 and deleted.
    NuvorItem* mail = Give(kUseEtc, 215, 0x6100, 1, 13);
    ASSERT_TRUE(slots->TryUseMailItem(mail));
    Sent(1);
    Answer(0x260D, UseBody(kit::LeBytes(1).At(0).U8(0)), [&] { return slots->mailItem == nullptr; });
    EXPECT_EQ(slots->GetItem(1, 13), nullptr);

    // Pet option (0x0116 route): value 0x01000002 with low 5 stores option 60 = 517, text 5600.
    NuvorItem* pet = Give(kUseEtc, 66, 0x6200, 1, 14);
    EXPECT_TRUE(slots->ItemPetOptionResult(kUseEtc, 0x6200, 1, 14, 0x01000002, 5));
    EXPECT_EQ(pet->GetOption(60), 517);
    EXPECT_EQ(LastLine(), "T5600");
    // The top of the style's 24 bits: the word comes back whole (negative as an int), no overflow.
    EXPECT_TRUE(slots->ItemPetOptionResult(kUseEtc, 0x6200, 1, 14, 0xFFFFFF, 0x12));
    EXPECT_EQ(uint32_t(pet->GetOption(60)), 0xFFFFFF12u);

    // Skill point reset (0x1418) for an item that is gone: reported, and the request still ends.
    slots->request.requestPending = 1;
    Answer(0x1418, UseBody(kit::LeBytes(194).At(0).U8(0).U32(kUseEtc).U32(0x6300).U8(1).U8(15)),
           [&] { return !slots->IsRequestPending(); });
    ASSERT_FALSE(reports.Reports().empty());
    EXPECT_EQ(reports.Reports().back().key, 3962);
    EXPECT_EQ(reports.Reports().back().subject, "Use Skill Point Init Item NULL");

    // Magic box (0x1411): the item is made and placed, the window's entry goes.
    auto* magic = Add<CUIMagicBox>();
    kit::QrItemBytes taken;
    taken.type = kUsePotion, taken.id = 0x6400, taken.inventory = 1, taken.slot = 16, taken.stack = 2;
    const std::string opened = kit::LeBytes(630).At(1).U32(0x3107D1).U32(0x77).At(19).U8(1).At(20).Bytes(taken.Bytes()).Str();
    magic->SetContents(reinterpret_cast<const uint8_t*>(opened.data()), int(opened.size()));
    ASSERT_EQ(magic->GetItemCount(), 1);
    slots->request.requestPending = 1;
    Answer(0x1411, UseBody(kit::LeBytes(62).At(0).U8(0).Bytes(taken.Bytes())), [&] { return slots->GetItem(1, 16) != nullptr; });
    EXPECT_EQ(slots->GetItem(1, 16)->GetId().id, 0x6400u);
    EXPECT_EQ(magic->GetItemCount(), 0);
    EXPECT_FALSE(slots->IsRequestPending());

    // The removal results: an error keeps the item, success removes it; the request ends either way.
    NuvorItem* recovery = Give(kUseEtc, 104, 0x6500, 1, 17);
    slots->request.requestPending = 1;
    EXPECT_TRUE(slots->ExpRecoveryResult(19, kUseEtc, 0x6500, 1, 17));
    EXPECT_EQ(slots->GetItem(1, 17), recovery);
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_TRUE(slots->PkRecallRechargeResult(0, kUseEtc, 0x6500, 1, 18));
    EXPECT_EQ(slots->GetItem(1, 17), nullptr);
    EXPECT_EQ(reports.Reports().back().subject, "Use PkRecallRechange Item Slot diff");
    EXPECT_FALSE(slots->MallEnchantResult(0, kUseEtc, 0x6500, 1, 17));

    // The lowering answers: 0x1441 takes the mall enchant item; 0x1405 the booster stone, reporting
    // a stone that lies elsewhere than the answer says.
    Give(kUseEtc, 118, 0x6510, 1, 20);
    slots->request.requestPending = 1;
    Answer(0x1441, UseBody(kit::LeBytes(72).At(0).U8(0).U32(kUseEtc).U32(0x6510).U8(1).U8(20)),
           [&] { return slots->GetItem(1, 20) == nullptr; });
    EXPECT_FALSE(slots->IsRequestPending());
    Give(kUseEtc, 40, 0x6520, 1, 21);
    Answer(0x1405, UseBody(kit::LeBytes(34).At(0).U8(0).At(22).U32(kUseEtc).U32(0x6520).U8(1).U8(22)),
           [&] { return slots->GetItem(1, 21) == nullptr; });
    EXPECT_EQ(reports.Reports().back().key, 33);
    EXPECT_EQ(reports.Reports().back().subject, "EnChantStone item err ");

    // A stat reset answered in room 124: text 1900068, no stat change, the request and item let go.
    NuvorItem* stat = Give(kUseEtc, 54, 0x6600, 1, 19);
    stat->inUse = true;
    player->status->statPoints = 4;
    player->position = Room124();
    slots->request.requestPending = 1;
    EXPECT_FALSE(slots->UseStatPointResetItemResult(0, kUseEtc, 0x6600, 1, 19, 0, 30));
    EXPECT_EQ(LastLine(), "T1900068");
    EXPECT_EQ(player->status->statPoints, 4);
    EXPECT_FALSE(stat->inUse);
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_EQ(slots->GetItem(1, 19), stat);

    // Use answer 2 posts 3302 with voice 13; an unknown code 3305.
    NuvorItemSlotManager::ShowUseResult(2);
    EXPECT_EQ(LastLine(), "T3302");
    const char* voice = nullptr;
    EXPECT_EQ(NuvorItemSlotManager::UseResultText(2, &voice), 3302);
    EXPECT_STREQ(voice, "SystemVoice\\sys_voice13.wav");
    EXPECT_EQ(NuvorItemSlotManager::UseResultText(20, &voice), 2314);
    EXPECT_EQ(voice, nullptr);
    NuvorItemSlotManager::ShowUseResult(9);
    EXPECT_EQ(LastLine(), "T3305");
}

// The recipe item of box 62: a stack left above 0 is set, 0 removes the item; the request and
// recipeItem end either way. A refused 0x1452 lets the box's item go.
TEST_F(SpecialItemUse, TheUsedRecipeItemTakesTheAnsweredStack) {
    for (int stack : {2, 0}) {
        SCOPED_TRACE(stack);
        NuvorItem* recipe = Give(kUseEtc, 162, 0x7000 + uint32_t(stack), 1, 22, 3);
        recipe->inUse = true;
        slots->request.recipeItem = recipe;
        slots->request.requestPending = 1;
        EXPECT_TRUE(slots->RecipeUsedResult(stack));
        if (stack > 0) {
            EXPECT_EQ(recipe->GetAttribute(IAT_CUR_STACK), 2);
            EXPECT_FALSE(recipe->inUse);
            slots->DeleteSlotItem(recipe, __LINE__, __FILE__, nullptr);
        } else {
            EXPECT_EQ(slots->GetItem(1, 22), nullptr);
        }
        EXPECT_EQ(slots->request.recipeItem, nullptr);
        EXPECT_FALSE(slots->IsRequestPending());
    }
    NuvorItem* refused = Give(kUseEtc, 162, 0x7010, 1, 23);
    refused->inUse = true;
    slots->request.recipeItem = refused;
    slots->request.requestPending = 1;
    Answer(0x1452, UseBody(kit::LeBytes(66).At(0).U8(19)), [&] { return !slots->IsRequestPending(); });
    EXPECT_FALSE(refused->inUse);
    EXPECT_EQ(slots->request.recipeItem, nullptr);
    EXPECT_EQ(slots->GetItem(1, 23), refused);
}

// Window 216: a right-clicked statue is the target; only a kind-108 item of the player's war area
// is taken; register sends 0x220D for both; the answer applies the stack and closes the window.
TEST_F(SpecialItemUse, TheStatueWindowRegistersItsItem) {
    texts.Texts().AddTextRecord(2135, "T2135", "", "", 0.0f);
    texts.Texts().AddTextRecord(70255, "T70255", "", "", 0.0f);
    texts.Texts().AddTextRecord(70315, "T70315", "", "", 0.0f);
    auto* statueWindow = Add<CUIAreaOccupyGuildWarItemRegister>();
    statueWindow->SetOpenable(true);
    constexpr uint32_t kStatueType = 0x470001;
    EntityObjectClass* statue = kit::EntityBuilder(0x47, 1, 0x0909).At(100, 0, 0).Insert(world.Scene());
    texts.Texts().AddTextRecord(70303, "T70303", "", "", 0.0f);
    player->guildLevel = 3;
    statueWindow->OnStatueClicked(kStatueType, 0x0909);
    EXPECT_EQ(LastLine(), "T70255");
    EXPECT_EQ(statueWindow->targetType, 0u);
    player->guildLevel = CUIAreaOccupyGuildWarItemRegister::kGuildMasterGrade;
    // A statue in another state is refused without a word.
    window.lines.clear();
    statueWindow->OnStatueClicked(kStatueType, 0x0909);
    EXPECT_TRUE(window.lines.empty());
    EXPECT_EQ(statueWindow->targetType, 0u);
    // The figure's state is not the statue's state word: only the word the war gives it opens the window.
    statue->currentState = StateId(CUIAreaOccupyGuildWarItemRegister::kRegisterableState);
    statueWindow->OnStatueClicked(kStatueType, 0x0909);
    EXPECT_EQ(statueWindow->targetType, 0u);
    auto* owned = dynamic_cast<CNuvorStatue*>(statue);
    ASSERT_NE(owned, nullptr);
    owned->statueValue = CUIAreaOccupyGuildWarItemRegister::kRegisterableState;
    player->SetGuildId(77);
    owned->ownerGuildKey = 77;
    statueWindow->OnStatueClicked(kStatueType, 0x0909);
    EXPECT_EQ(LastLine(), "T70303");
    owned->ownerGuildKey = 78;
    statueWindow->OnStatueClicked(kStatueType, 0x0909);
    EXPECT_EQ(statueWindow->targetType, kStatueType);
    EXPECT_TRUE(ui.IsWindowOpen(CUIAreaOccupyGuildWarItemRegister::kWindowId));
    EXPECT_EQ(player->GetTargetSelect()->GetTargetId(), EntityKey(kStatueType, 0x0909));

    NuvorItem* otherArea = Give(kUseEtc, 108, 0x7100, 1, 24);
    otherArea->SetAttribute(79, 2);
    EXPECT_FALSE(statueWindow->TakeDrop(otherArea));
    EXPECT_EQ(LastLine(), "T2135");
    window.lines.clear();
    EXPECT_FALSE(statueWindow->Register());
    EXPECT_EQ(LastLine(), "T2135");
    NuvorItem* seal = Give(kUseEtc, 108, 0x7101, 1, 25, 2);
    seal->SetAttribute(79, 0);
    ASSERT_TRUE(statueWindow->TakeDrop(seal));
    EXPECT_TRUE(seal->inUse);
    ASSERT_TRUE(statueWindow->Register());
    const auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x220D);
    EXPECT_EQ(f[0].body, UseBody(kit::LeBytes().U32(kStatueType).U32(0x0909).U32(kUseEtc).U32(0x7101).U8(1).U8(25)));
    EXPECT_TRUE(slots->IsRequestPending());

    kit::QrItemBytes left;
    left.type = kUseEtc, left.id = 0x7101, left.inventory = 1, left.slot = 25, left.stack = 1;
    Answer(0x220D, UseBody(kit::LeBytes().U8(0).Bytes(left.Bytes())), [&] { return !slots->IsRequestPending(); });
    EXPECT_EQ(seal->GetAttribute(IAT_CUR_STACK), 1);
    EXPECT_FALSE(seal->inUse);
    EXPECT_EQ(statueWindow->registeredItem, nullptr);
    EXPECT_EQ(LastLine(), "T70315");
    EXPECT_FALSE(ui.IsWindowOpen(CUIAreaOccupyGuildWarItemRegister::kWindowId));
}

// Window 310: only equipment with an equip level takes the cell, once; OK's dialog sends 0x1441
// with both items; the answer uses the lowering item up and, applied, sets the three levels.
TEST_F(SpecialItemUse, TheLoweringWindowSendsBothItemsAndAppliesTheLevels) {
    texts.Texts().AddTextRecord(703, "T703", "", "", 0.0f);
    texts.Texts().AddTextRecord(700, "T700", "", "", 0.0f);
    auto* lowering = Add<CUIDownEnchantItem>();
    lowering->SetOpenable(true);
    NuvorItem* stone = Give(kUseEtc, 118, 0x7200, 1, 26);
    stone->SetAttribute(66, 4);
    EXPECT_STREQ(CUIDownEnchantItem::EffectText(stone), "4 Point");
    stone->SetAttribute(64, 1);
    EXPECT_STREQ(CUIDownEnchantItem::EffectText(stone), "All point");
    ASSERT_TRUE(slots->TryOpenDownEnchant(stone));

    NuvorItem* potion = Give(kUseEtc, 40, 0x7201, 1, 27);
    potion->SetAttribute(5, 10);
    EXPECT_FALSE(lowering->TakeDrop(potion));
    EXPECT_EQ(LastLine(), "T703");
    NuvorItem* sword = Give(kUseSword, 1, 0x7202, 1, 28);
    sword->SetAttribute(5, 10);
    NuvorItem* other = Give(kUseSword, 1, 0x7203, 1, 29);
    other->SetAttribute(5, 10);
    ASSERT_TRUE(lowering->TakeDrop(sword));
    EXPECT_FALSE(lowering->TakeDrop(other));
    EXPECT_EQ(lowering->target, sword);
    EXPECT_TRUE(sword->inUse);

    lowering->StartGauge();
    const auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1441);
    EXPECT_EQ(f[0].body, UseBody(kit::LeBytes().U32(kUseEtc).U32(0x7200).U8(1).U8(26).U32(kUseSword).U32(0x7202).U8(1).U8(28)));
    EXPECT_TRUE(lowering->pending);
    ASSERT_NE(lowering->GetGauge(), nullptr);
    EXPECT_EQ(slots->interactionState, 9);
    lowering->StartGauge();
    EXPECT_TRUE(NothingSent());

    kit::LeBytes answer(72);
    answer.At(0).U8(0).U32(kUseEtc).U32(0x7200).U8(1).U8(26).U32(kUseSword).U32(0x7202).At(66).I16(3).I16(-1).I16(2);
    Answer(0x1441, UseBody(answer), [&] { return slots->GetItem(1, 26) == nullptr; });
    EXPECT_TRUE(lowering->answerStored);
    EXPECT_EQ(lowering->GetItem(), nullptr);
    lowering->ApplyAnswer();
    EXPECT_EQ(sword->GetAttribute(6), 3);
    EXPECT_EQ(sword->GetAttribute(7), -1);
    EXPECT_EQ(sword->GetAttribute(8), 2);
    EXPECT_EQ(LastLine(), "T700");
    EXPECT_FALSE(sword->inUse);
    EXPECT_EQ(lowering->target, nullptr);
    EXPECT_FALSE(slots->IsRequestPending());
}

// A dungeon reward's claim names the game frame's current dungeon (kept for later claims), else the
// dungeon last kept.
TEST(DungeonRewardClaim, NamesTheCurrentDungeon) {
    CIndunInven rewards;
    rewards.dungeonId = 5;
    EXPECT_EQ(CurrentDungeonKey(), 0u);
    EXPECT_EQ(rewards.ClaimDungeonId(), 5u);
    {
        GameDocFrameClass frame(DOCFRAME_GAME);
        frame.CreateIndunLogic(2);
        ASSERT_NE(frame.GetIndunLogic(), nullptr);
        IndunInfoAnswer info;
        info.entryMode = 3;
        info.kind = 2;
        info.dungeonId = 0x0A0B0C0D;
        frame.GetIndunLogic()->OnIndunInfo(info);
        EXPECT_EQ(CurrentDungeonKey(), 0x0A0B0C0Du);
        EXPECT_EQ(rewards.ClaimDungeonId(), 0x0A0B0C0Du);
    }
    EXPECT_EQ(CurrentDungeonKey(), 0u);
    EXPECT_EQ(rewards.ClaimDungeonId(), 0x0A0B0C0Du);
}

}  // namespace
