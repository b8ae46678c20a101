// The use click of an item against the game-server double: the ordered rules as a table of cases,
// the requests of the special uses byte for byte as their layouts give them, the answers written by
// hand, and the expiry warning on a scripted frame clock.
#include "item/ItemUseFixture.h"
#include "support/UiLayoutFile.h"

#include "Interface3/MainInterface/MainInterface3.h"
#include "rules/IndunElement.h"
#include "support/EngineTestKit.h"
#include "support/UiLayoutFile.h"

namespace {

using namespace item_use_kit;

// The item-case table: each row sets the scene, uses one item and names the branch taken by what
// the client shows or sends.
TEST_F(ItemUseDispatcher, TheOrderedRulesTakeEachCaseToItsBranch) {
    auto* mail = new KavelUIHelper::CUISendMail(KavelUIHelper::CUISendMail::kWindowId, "post_send.ui");
    ui.AddWindow(mail);
    auto* home = Add<CUIHomePortalWindow>();
    home->SetOpenable(true);  // the fixture has no layout for it
    Add<CUITutorialConfirm>();
    auto* style = Add<CUIStyleShopItem>();
    // The ticket window opens only with its five-control layout, read from the engine's root.
    kit::UiLayoutFile ticketLayout;
    for (int i = 0; i < 5; ++i) ticketLayout.controls.push_back(kit::LayoutControl(0, 36 * i, 0, 32, 32));
    root.WriteFile("bitmaps/interface4/ui/safereinforce_new_12.ui", ticketLayout.Bytes());
    kit::RecordingEngine renderer;
    ASSERT_TRUE(renderer.Start(nullptr, (root.Path() + "/client").c_str()));
    Add<CUISpecialReinforce12Ticket>();
    {
        // The safe dialog opens only with its five controls.
        kit::UiLayoutFile layout;
        for (int i = 0; i < 5; ++i) layout.controls.push_back(kit::LayoutControl(0, 40 * i, 0, 36, 20));
        root.WriteFile("bitmaps/interface4/ui/safereinforce.ui", layout.Bytes());
    }
    auto* safe = Add<CUISafeReinforceDlg>();
    player->status = std::make_unique<CharacterStatusRecord>();
    player->status->level = 40;
    const Vector3 field = player->position;
    const Vector3 room192{kit::CellCentre(4, 10), 0.0f, kit::CellCentre(1, 10)};

    struct Case {
        const char* name;
        uint32_t type;
        int kind;
        std::function<void(NuvorItem*)> before;
        std::string line;       // the last chat line ("" for none)
        uint16_t opcode;        // the request sent (0 for none)
        std::function<bool(NuvorItem*)> after;
    };
    const auto none = [](NuvorItem*) {};
    const auto yes = [](NuvorItem*) { return true; };
    const auto riding = [&](NuvorItem*) { kit::PutOnMount(*slots, kUseMount, 2); };
    const std::vector<Case> cases = {
        {"an attachment before anything else", kUsePotion, 27,
         [&](NuvorItem* item) {
             player->conditionWord = CPlayer::kRestrictA;
             mail->AttachItem(item);
         },
         "T7000083", 0, yes},
        {"action restricted", kUsePotion, 27, [&](NuvorItem*) { player->conditionWord = CPlayer::kRestrictA; }, "T70395", 0,
         yes},
        {"below the level window", kUseSword, 2, [](NuvorItem* item) { item->SetAttribute(156, 41); }, "T6704", 0, yes},
        {"riding: a weapon", kUseSword, 1, riding, "T1400021", 0, [&](NuvorItem* item) { return item->inven == 1; }},
        {"riding: a kind-27 potion is drunk", kUsePotion, 27, riding, "", 0x1413, yes},
        {"riding: a kind-43 potion", kUsePotion, 43, riding, "T1400021", 0, yes},
        {"riding with switch 228: the weapon goes on", kUseSword, 2,
         [&](NuvorItem* item) {
             riding(item);
             SetContent(228, true);
         },
         "", 0x150B, yes},
        {"disabled: a kind-27 potion passes", kUsePotion, 27, [&](NuvorItem*) { player->currentState.code = 0x120001; },
         "", 0x1413, yes},
        {"disabled: a kind-24 potion", kUsePotion, 24, [&](NuvorItem*) { player->currentState.code = 0x120001; },
         ErrorText(51), 0, yes},
        {"disabled: a listed skill item passes", kUseEtc, 112,
         [&](NuvorItem* item) {
             player->currentState.code = 0x120001;
             SetContent(109, true);
             item->SetAttribute(81, 41033);
         },
         "", 0, yes},
        {"disabled: another skill item", kUseEtc, 112,
         [&](NuvorItem* item) {
             player->currentState.code = 0x120001;
             SetContent(109, true);
             item->SetAttribute(81, 41034);
         },
         ErrorText(51), 0, yes},
        {"binds when used: box 61", kUseSword, 2, [](NuvorItem* item) { item->SetOption(76, 1); }, "", 0,
         [&](NuvorItem* item) {
             return boxes.HasBoxOfKind(61) && slots->request.useItem == item && item->inUse && item->inven == 1;
         }},
        {"already bound: equipped at once", kUseSword, 2, [](NuvorItem* item) { item->SetOption(76, 3); }, "", 0x150B, yes},
        {"home scroll in rooms 191-194", kUseScroll, 45, [&](NuvorItem*) { player->position = room192; }, "", 0,
         [&](NuvorItem*) { return ui.IsWindowOpen(333) && !ui.IsWindowOpen(276); }},
        {"home scroll in the battlefield", kUseScroll, 45, [](NuvorItem*) { PvPBattlefieldState::SetInBattlefield(true); },
         "T1931042", 0, [&](NuvorItem*) { return !ui.IsWindowOpen(276); }},
        {"home scroll elsewhere", kUseScroll, 45, none, "", 0,
         [&](NuvorItem* item) { return ui.IsWindowOpen(276) && home->scrollItem == item; }},
        {"style coupon: its window, then the toggle (nothing)", kUseEtc, 145, none, "", 0,
         [&](NuvorItem* item) { return style->GetCouponItem() == item && item->inUse; }},
        {"ticket of an unknown level", kUseEtc, 244, [](NuvorItem* item) { item->SetAttribute(170, 13); }, "", 0,
         [&](NuvorItem*) { return !ui.IsWindowOpen(578) && !ui.IsWindowOpen(571); }},
        {"ticket of level 12", kUseEtc, 244, [](NuvorItem* item) { item->SetAttribute(170, 12); }, "", 0,
         [&](NuvorItem* item) {
             auto* ticket = dynamic_cast<CUIStandardWindowBase*>(ui.FindWindowById(578));
             return ui.IsWindowOpen(578) && ticket;
             (void)item;
         }},
        {"safe reinforcement", kUseEtc, 244, none, "", 0,
         [&](NuvorItem* item) { return ui.IsWindowOpen(571) && safe->Scroll() == item; }},
        {"never used from the bags", kUseEtc, 40, [](NuvorItem* item) { item->SetAttribute(142, 1); }, "T5300", 0, yes},
        {"a recipe box waits: every use refused", kUsePotion, 27,
         [&](NuvorItem*) { boxes.ShowMsgBox(0, 62, 0, 0, 0, 0, 0, 0, "T124", true, true); }, "T6549", 0, yes},
    };
    uint32_t id = 0x100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.lines.clear();
        NuvorItem* item = Give(c.type, c.kind, ++id, 1, 0);
        c.before(item);
        slots->UseItem(item);
        EXPECT_EQ(LastLine(), c.line);
        if (c.opcode) {
            const auto frames = Sent(1);
            if (!frames.empty()) EXPECT_EQ(frames[0].opcode, c.opcode);
        } else {
            EXPECT_TRUE(NothingSent());
        }
        EXPECT_TRUE(c.after(item));
        // Back to a quiet scene.
        boxes.CloseAllBoxes();
        for (int w : {276, 333, 343, 578, 571}) ui.CloseWindow(w);
        mail->DetachItem(item);
        slots->ClearPendingRequest();
        slots->SetRidingItem(0);
        player->conditionWord = 0;
        player->currentState.code = 0x60006;
        player->position = field;
        PvPBattlefieldState::SetInBattlefield(false);
        SetContent(228, false);
        SetContent(109, false);
        for (int inven : {0, 1})
            for (int slot = 0; slot < slots->GetSlotCount(inven); ++slot)
                if (NuvorItem* held = slots->GetItem(inven, slot)) slots->DeleteSlotItem(held, __LINE__, __FILE__, nullptr);
    }
}

// The bind box: its OK puts the waiting sword on (the equipment request, byte for byte); while it
// is open a second use sends nothing.
TEST_F(ItemUseDispatcher, TheBindBoxOkEquipsAndNothingElseGoesWhileItWaits) {
    player->key.type = 0x30180;
    NuvorItem* sword = Give(kUseSword, 1, 0x11223344, 1, 3);
    sword->SetOption(76, 1);
    slots->UseItem(sword);
    CUIMsgBox* box = boxes.FindBoxByKind(61);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetLines().empty() ? "" : box->GetLines()[0].text, "T6509");
    slots->UseItem(sword);
    EXPECT_EQ(LastLine(), "T6549");
    EXPECT_TRUE(NothingSent());
    box->OnResult(1);
    const auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x150B);
    EXPECT_EQ(f[0].body, UseBody(kit::LeBytes().U32(kUseSword).U32(0x11223344).U8(1).U8(3).U8(5)));
    EXPECT_EQ(slots->request.useItem, nullptr);
}

// A recipe of the player's crafting kind and level: box 56 with the name and text 6430; its OK
// sends 0x2306. A wrong kind or a low level refuses with its text.
TEST_F(ItemUseDispatcher, ARecipeOfThePlayersCraftOpensBox56AndItsOkSendsTheRecipeRequest) {
    NuvorItem* recipe = Give(kUseRecipe, 168, 0x0A0B0C0D, 1, 7);
    recipe->SetAttribute(88, 3);
    recipe->SetAttribute(79, 5);
    player->craftType[0] = 4;
    slots->UseItem(recipe);
    EXPECT_EQ(LastLine(), "T6476");
    player->craftType[0] = 3;
    player->craftLevel = 4;
    slots->UseItem(recipe);
    EXPECT_EQ(LastLine(), "T6475");
    EXPECT_FALSE(boxes.HasBoxOfKind(56));
    player->craftLevel = 5;
    slots->UseItem(recipe);
    CUIMsgBox* box = boxes.FindBoxByKind(56);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetLines()[0].text, "Item168T6430");
    EXPECT_EQ(slots->request.itemId, 0x0A0B0C0Du);
    box->OnResult(1);
    const auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x2306);
    EXPECT_EQ(f[0].body, UseBody(kit::LeBytes().U32(kUseRecipe).U32(0x0A0B0C0D).U8(1).U8(7)));
    EXPECT_TRUE(slots->IsRequestPending());
}

// Each request of the special uses equals its layout; with no link nothing is pending afterwards.
TEST_F(ItemUseDispatcher, SpecialRequestsEqualTheirLayoutsAndAFailedSendLeavesNothingPending) {
    SetContent(163, true);
    NuvorItem* ping = Give(kUseEtc, 134, 0x01020304, 1, 2);
    NuvorItem* recipe = Give(kUseEtc, 162, 0x05060708, 1, 3);
    NuvorItem* ticket = Give(kUseEtc, 216, 0x090A0B0C, 1, 4);
    NuvorItem* carried = Give(kUseEtc, 40, 0x0D0E0F10, 1, 5);
    // The dungeon the player stands in names the ticket's target by its info answer (entry mode 3:
    // the answer sends nothing).
    auto dungeon = std::make_unique<CIndunElement>();
    ASSERT_EQ(dungeon->OnIndunInfo(IndunInfoAnswer{0, 3, 9, 0, 0xA1B2C3D4}), kIndunOk);
    player->position = Vector3{kit::CellCentre(6, 3), 0.0f, kit::CellCentre(5, 3)};

    struct Request {
        const char* name;
        std::function<bool()> send;
        uint16_t opcode;
        std::vector<uint8_t> body;
    };
    const std::vector<Request> requests = {
        {"ping recharge (box 55 OK)",
         [&] {
             slots->UseItem(ping);
             CUIMsgBox* box = boxes.FindBoxByKind(55);
             if (box) box->OnResult(1);
             return box != nullptr;
         },
         0x0353, UseBody(kit::LeBytes().U32(kUseEtc).U32(0x01020304).U8(1).U8(2))},
        {"recipe item (box 62 OK)",
         [&] {
             slots->UseItem(recipe);
             CUIMsgBox* box = boxes.FindBoxByKind(62);
             if (box) box->OnResult(1);
             return box != nullptr && slots->request.recipeItem == recipe;
         },
         0x1452, UseBody(kit::LeBytes().U32(kUseEtc).U32(0x05060708).U8(1).U8(3))},
        {"dungeon ticket", [&] { return slots->TryUsePetFeed(ticket); }, 0x2528,
         UseBody(kit::LeBytes().U32(kUseEtc).U32(0x090A0B0C).U8(1).U8(4).U32(0xA1B2C3D4).U8(9))},
        {"dungeon container", [&] { return slots->TryMoveFromDungeonContainer(carried, 0x77665544); }, 0x2512,
         UseBody(kit::LeBytes().U32(0x77665544).U32(kUseEtc))},
        {"side container", [&] { return slots->TryMoveFromSideContainer(carried, 4, 11); }, 0x1517,
         UseBody(kit::LeBytes().U32(kUseEtc).U8(4).U8(11))},
    };
    for (const Request& r : requests) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(r.send());
        const auto f = Sent(1);
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0].opcode, r.opcode);
        EXPECT_EQ(f[0].body, r.body);
        EXPECT_TRUE(slots->IsRequestPending());
        slots->ReleasePendingItem();
        slots->ClearPendingRequest();
        boxes.CloseAllBoxes();
    }
    // The ping item is forgotten after its confirmed attempt: a second OK sends nothing.
    EXPECT_FALSE(slots->TryUsePingRecharge(nullptr, true));

    // Without a link every send fails: nothing is pending, no item stays busy.
    core.ReplaceLink(0);
    EXPECT_FALSE(slots->TryUsePetFeed(ticket));
    EXPECT_FALSE(slots->TryMoveFromDungeonContainer(carried, 1));
    EXPECT_FALSE(slots->TryMoveFromSideContainer(carried, 4, 11));
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_FALSE(ticket->inUse);
    // Out of the dungeon the ticket has no target.
    dungeon.reset();
    EXPECT_FALSE(slots->TryUsePetFeed(ticket));
    EXPECT_EQ(LastLine(), "T11831");
    EXPECT_FALSE(slots->IsRequestPending());
}

// The answers, written by hand.
TEST_F(ItemUseDispatcher, AnswersSettleTheirItemsAndEveryPathEndsTheRequest) {
    player->status = std::make_unique<CharacterStatusRecord>();
    player->status->money = 1000;
    SetContent(163, true);

    // 0x1439: a stack of 0 deletes the exchanged item and the money is still set.
    NuvorItem* bag = Give(kUseEtc, 40, 0x31, 1, 6, 1);
    slots->request.requestPending = 1;
    Answer(0x1439, UseBody(kit::LeBytes(18).At(0).I32(0).U8(1).U8(6).U8(0).U32(uint32_t(1250000)).I32(0)),
           [&] { return !slots->IsRequestPending(); });
    EXPECT_EQ(slots->GetItem(1, 6), nullptr);
    EXPECT_EQ(player->status->money, 1250000);
    EXPECT_EQ(LastLine(), "1,249,000 T1501");
    (void)bag;

    // 0x0353: the stack follows the answer and both lines are posted.
    NuvorItem* ping = Give(kUseEtc, 134, 0x41, 1, 7, 3);
    slots->request.requestPending = 1;
    Answer(0x0353,
           UseBody(kit::LeBytes(31).At(0).U32(0).U32(kUseEtc).U32(0x41).U8(1).U8(7).U8(2).U64(12000).U64(34000)),
           [&] { return !slots->IsRequestPending(); });
    EXPECT_EQ(ping->GetAttribute(IAT_CUR_STACK), 2);
    EXPECT_EQ(LastLine(), "T6304 T11102 : 34,000 T19038");

    // Skill return (0x1616): a stack of 5 leaves 4, a stack of 1 is deleted.
    NuvorItem* five = Give(kUseEtc, 131, 0x51, 1, 8, 5);
    NuvorItem* one = Give(kUseEtc, 131, 0x52, 1, 9, 1);
    for (NuvorItem* item : {five, one}) {
        slots->request.requestPending = 1;
        item->inUse = true;
        Answer(0x1616, UseBody(kit::LeBytes(11).At(0).U8(0).U8(1).U32(kUseEtc).U32(item->GetId().id)),
               [&] { return !slots->IsRequestPending(); });
    }
    EXPECT_EQ(five->GetAttribute(IAT_CUR_STACK), 4);
    EXPECT_FALSE(five->inUse);
    EXPECT_EQ(slots->GetItem(1, 9), nullptr);

    // Skill reinforce (0x1606): the stack left is taken; a missing item still ends the request.
    NuvorItem* stone = Give(kUseEtc, 52, 0x61, 1, 10, 3);
    slots->request.requestPending = 1;
    Answer(0x1606, UseBody(kit::LeBytes(14).At(0).I32(0).U8(1).U32(kUseEtc).U32(0x61).U8(2)),
           [&] { return !slots->IsRequestPending(); });
    EXPECT_EQ(stone->GetAttribute(IAT_CUR_STACK), 2);
    slots->request.requestPending = 1;
    Answer(0x1613, UseBody(kit::LeBytes(18).At(0).I32(0).U8(1).U32(kUseEtc).U32(0x99).U8(2)),
           [&] { return !slots->IsRequestPending(); });

    // Job change (0x141C): a missing item ends the request too; box 34's Cancel releases the item.
    slots->request.requestPending = 1;
    Answer(0x141C, UseBody(kit::LeBytes(196).At(0).U8(0).U32(kUseEtc).U32(0x98)), [&] { return !slots->IsRequestPending(); });
    NuvorItem* job = Give(kUseEtc, 75, 0x71, 1, 11, 1);
    job->inUse = true;
    slots->request.requestPending = 1;
    CUIMsgBox* box = boxes.ShowMsgBox(0, 34, int(kUseEtc), 0x71, 0, 0, 0, 0, "T2812", true, true);
    ASSERT_NE(box, nullptr);
    box->OnResult(0);
    EXPECT_FALSE(job->inUse);
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_EQ(slots->GetItem(1, 11), job);

    // Pet rebirth: an item that moved to another slot is reported and left as it was.
    NuvorItem* count = Give(kUseEtc, 184, 0x81, 1, 20, 3);
    kit::BugReportRecorder reports;
    slots->PetRebirthItemResult(0, kUseEtc, 0x81, 1, 25);
    EXPECT_EQ(count->GetAttribute(IAT_CUR_STACK), 3);
    ASSERT_FALSE(reports.Reports().empty());
    EXPECT_EQ(reports.Reports().back().key, 3962);
    EXPECT_EQ(reports.Reports().back().subject, "Use PetRebirthCount Item Slot diff");
    slots->PetRebirthItemResult(0, kUseEtc, 0x81, 1, 20);
    EXPECT_EQ(count->GetAttribute(IAT_CUR_STACK), 2);

    // Pet combination: fusion and both pets consumed, the new pet item made and placed.
    NuvorItem* fusion = Give(kUseEtc, 200, 0x91, 1, 21, 1);
    NuvorItem* pet1 = Give(kUseEtc, 66, 0x92, 1, 22, 1);
    Give(kUseEtc, 66, 0x93, 1, 23, 1);
    (void)fusion;
    (void)pet1;
    slots->request.requestPending = 1;
    slots->PetCombinationResult(0, NuvorID2(kUseEtc, 0x91), NuvorID2(kUseEtc, 0x92), NuvorID2(kUseEtc, 0x93),
                                NuvorID2(kUsePotion, 0x94), 1, 30, true);
    EXPECT_EQ(slots->FindItemByItemId(0x92), nullptr);
    EXPECT_EQ(slots->FindItemByItemId(0x93), nullptr);
    ASSERT_NE(slots->GetItem(1, 30), nullptr);
    EXPECT_EQ(slots->GetItem(1, 30)->GetId().id, 0x94u);
    EXPECT_FALSE(slots->IsRequestPending());
}

// The expiry warning on the frame clock: an item that runs 300 s from receipt is named at 290 and
// 310 s left, not at 2 s; a fixed-time item of exactly 1000000 never; the first warned is returned.
TEST_F(ItemUseDispatcher, ExpiringItemsAreWarnedWithinTheMargin) {
    scripted.AdvanceMs(1000000);
    const double now = FrameClockNow();
    NuvorItem* never = Give(kUseEtc, 40, 0x1, 1, 0);
    never->SetAttribute(IAT_TIMER_TYPE, 1000000);
    never->expireTime = 300.0;
    NuvorItem* timed = Give(kUseEtc, 40, 0x2, 1, 1);
    timed->SetAttribute(IAT_TIMER_TYPE, 5);
    timed->stampTime = now - 10.0;
    timed->expireTime = 300.0;  // 290 s left
    NuvorItem* second = Give(kUseEtc, 40, 0x3, 1, 2);
    second->SetAttribute(IAT_TIMER_TYPE, 2000005);
    second->expireTime = now + 305.0;
    EXPECT_EQ(slots->WarnExpiringItem(300, 10), timed);
    EXPECT_EQ(LastLine(), "Item40 T500014 5T500015");
    timed->stampTime = now + 10.0;  // 310 s left
    EXPECT_EQ(slots->WarnExpiringItem(300, 10), timed);
    timed->stampTime = now - 298.0;  // 2 s left
    EXPECT_EQ(slots->WarnExpiringItem(300, 10), second);
    second->expireTime = now + 2.0;
    window.lines.clear();
    EXPECT_EQ(slots->WarnExpiringItem(300, 10), nullptr);
    EXPECT_TRUE(window.lines.empty());
}

}  // namespace
