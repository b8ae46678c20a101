// The consignment window (43) and its pages (120 search, 121 registration, 122 storage) on the
// layouts of the generated game folder: the requests as the server double reads them, compared with
// bodies written by hand, the answers 0x1D19-0x1D1E as hand-written bodies, and the result pages of
// the loopback web server.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Consign/ConsignWebBrowser.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/NpcService/UIConsignmentSellMgr.h"
#include "Network/Disposer.h"
#include "Network/ItemMessages.h"
#include "Network/ProtocolData.h"
#include "Network/StoreMessages.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/ConsignPages.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/LoopbackServers.h"
#include "support/ProtocolDispatch.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/EquipItemTableSchemas.h"
#include "tables/ItemTableSchemas.h"
#include "tables/TableSchemas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace consignment_test {

// The same number keys the weapon record written in SetUp and types the items in the answers, so a
// list entry resolves to the script named "Sword".
constexpr uint32_t kSword = 0x280011;
// kSelf doubles as the seller id in the own-offer check of the buying test, so it must differ from
// the seller 42 used for the offer that goes through.
constexpr uint32_t kSelf = 77, kNpcId = 9001;

// The text ids handed to the ChatTexts member. The assertions compare posted chat lines with
// T(id), so an id the tests look for belongs here.
std::vector<int> ConsignTexts() {
    return {205, 1004, 2500, 2501, 2502, 2503, 2504, 2505, 2506, 2507, 2508, 2509, 2510, 2511, 2516, 2517, 2518,
            2519, 2520, 3450, 3451, 4001, 5610, 90001};
}

std::string T(int n) { return "T" + std::to_string(n); }

// The list answer 0x1D19 (2,639 bytes): result 0, kind, money, count, then the entries that fit.
std::vector<uint8_t> ListAnswer(int kind, int count, int64_t money = 0, int32_t minutes = 90) {
    // The size is exact: an 11-byte head (result, kind, 8 bytes of money, count) and 36 entries of
    // 73 bytes, 11 + 36 * 73 = 2639.
    kit::LeBytes b(2639);
    // The count byte is written as given, even above 36. With 40 the head says 40 while the loop
    // below writes only 36 entries.
    b.At(0).U8(0).U8(uint8_t(kind)).I64(money).U8(uint8_t(count));
    for (int k = 0; k < count && k < 36; ++k) {
        kit::QrItemBytes item;
        item.type = kSword;
        // The ids repeat every ten entries: entry 0 and entry 10 both get 4090, and entry 29 gets
        // 4099. Only the slot and the price tell all entries apart.
        item.id = uint32_t(4090 + k % 10);  // the private sample ids
        item.inventory = 255;
        item.slot = uint8_t(k);
        // Each entry ends with 12 bytes, the minutes left and the price, which leaves 61 of the 73
        // for the item record. The price 1000 + k names the position, so entry 29 costs 1029.
        b.At(11 + 73 * size_t(k)).Bytes(item.Bytes()).I32(minutes).I64(1000 + k);
    }
    const std::string& s = b.Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Each test runs against a real window 43 wired to two doubles: game requests go out through core
// and are read back with Sent, and searches go through browser to the loopback web server. Answers
// are put straight into core with Answer, so a test decides when each reply arrives.
class Consignment : public ::testing::Test {
protected:
    void SetUp() override {
        // The layouts and item data go into the folder before the item manager and the window are
        // built, since both depend on files found there.
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        kit::AddItemRecord(weapons, layout, int(kSword), "Sword", 1);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        // The scene only refers to the player while the unique_ptr owns it, which is why TearDown
        // has to take it out of the scene.
        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, kSelf).At(0, 0, 0).Insert(world.Scene())));
        g_pPlayerEntity = player.get();
        player->name = "Me";
        // The buying test depends on this amount: an offer at 1001 is refused and one at 1000
        // passes.
        player->GetStatus()->money = 1000;
        slots = player->GetItemSlotManager();
        slots->SetOwner(player.get());
        // The distance from the player at the origin is exactly 1000, since 600² + 800² = 1000².
        // Moving either entity here changes the range test.
        npc = kit::EntityBuilder(5, 0x20, kNpcId).At(600, 0, 800).Insert(world.Scene());
        RegisterStoreProtocols(core);
        RegisterItemProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        // The loopback server's own certificate is given to the browser before Init, so that the
        // https pages of the later searches can be verified.
        browser.SetCaFile(root.WriteFile("consign-ca.pem", web.CertificatePem()));
        ASSERT_EQ(browser.Init(web.Url("/consignlist.asp")), 1);
        consign = new CUIConsignmentSellMgr(&ui);
        ui.AddWindow(consign);
        // The tests use the page pointers without further checks, so a page that failed to load
        // its layout has to stop the test here.
        ASSERT_TRUE(consign->GetSearchPage()->IsOpenable());
        ASSERT_TRUE(consign->GetRegisterPage()->IsOpenable());
        ASSERT_TRUE(consign->GetStoragePage()->IsOpenable());
        // The talk target is set before the window opens, because the window measures its range to
        // this entity.
        consign->SetTalkTarget(npc->GetKey());
        ui.OpenWindow(CUIConsignmentSellMgr::kWindowId, 0);
        // Drains whatever opening the window sent, so the first Sent of a test sees only frames
        // that test caused.
        Sent(0);
    }
    void TearDown() override {
        // The window closes while the player, its items and g_pPlayerEntity still exist, because
        // closing releases items held by the pages.
        ui.CloseWindow(CUIConsignmentSellMgr::kWindowId);
        world.Scene().RemoveEntity(player.get());
        g_pPlayerEntity = nullptr;
    }
    // Puts a single sword into inventory 1. The returned pointer is for looking at the item only;
    // once an accepted registration takes it out of its slot, it must not be used again.
    NuvorItem* Give(uint32_t id, int slot) {
        auto* item = new NuvorItem(NuvorID2(kSword, id), const_cast<CItemScript*>(items->GetItemScriptManager()->Find(int(kSword))));
        item->SetAttribute(IAT_CUR_STACK, 1);
        EXPECT_TRUE(slots->SetItem(1, slot, item, nullptr));
        return item;
    }
    void Answer(uint32_t opcode, const std::vector<uint8_t>& body) { kit::DispatchBody(core, opcode, body); }
    // Flushes the client's queue and returns every frame received, not just count of them. Tests
    // that care about extra frames therefore check the size as well.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core.FlushSend();
        // With a count of 0 it still waits up to 200 ms for a frame that should not come. Without
        // that wait, an empty result could just mean the frame was still on its way.
        if (count) EXPECT_TRUE(server.WaitForFrames(count));
        else server.WaitForFrames(1, 200);
        auto frames = server.TakeReceived();
        return frames;
    }
    // Drives the interface's own mouse path at the centre of the control. The move comes first so
    // the press lands on the control under the new cursor position.
    void Click(CUIBase* page, int control) {
        const CUIControlBase* c = page->GetControl(control);
        cursor.MoveTo(c->GetX() + c->GetWidth() / 2, c->GetY() + c->GetHeight() / 2);
        ui.OnMouseMove();
        ui.OnLButtonDown();
        ui.OnLButtonUp();
    }
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with the
    // text unset.
    void Type(CUIBase* page, int control, const char* text) {
        auto* edit = dynamic_cast<CUIControlEditBox*>(page->GetControl(control));
        ASSERT_NE(edit, nullptr);
        edit->SetText(text);
    }
    // Runs the search page's frames until its query is answered (or a time-out).
    bool WaitForPage(CUIConsignmentSellSearch* search) {
        // Up to 500 rounds, sleeping 10 ms only while the browser is still loading, so about 5
        // seconds in all. Once the page is complete, the next Update picks it up without a delay.
        for (int i = 0; i < 500 && search->searchPending; ++i) {
            if (browser.GetReadyState() != CWebBrowser::kReadyComplete)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            consign->Update(0.0f);
        }
        return !search->searchPending;
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const auto& line : chat.lines) lines.push_back(line.text);
        return lines;
    }
    // The placeholder keeps back() from being called on an empty vector, and a failed comparison
    // then reads "(none)".
    std::string LastLine() const { return chat.lines.empty() ? "(none)" : chat.lines.back().text; }

    // Members are built in this order and destroyed in reverse, so the player goes before the item
    // manager, the scene and core that it relies on. Keep that order when adding a member.
    kit::TextInputRig rig;
    kit::TempDataRoot root;
    kit::CursorState cursor;
    CContentsManager contents;
    kit::ChatTexts texts{ConsignTexts()};
    CUIMgr ui{false};
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    std::unique_ptr<NuvorItemManager> items;
    CUIMsgBoxMgr boxes;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    kit::HttpTestServer web{true};
    CConsignWebBrowser browser;
    std::unique_ptr<CPlayer> player;
    // These three are borrowed: the entity was inserted into the scene, the slot manager comes
    // from the player and the window was handed to ui.
    EntityObjectClass* npc = nullptr;
    NuvorItemSlotManager* slots = nullptr;
    CUIConsignmentSellMgr* consign = nullptr;
};

// ---- window 43 ----

TEST_F(Consignment, OpensOnTheSearchPageAndClosesAwayFromItsNpc) {
    EXPECT_EQ(consign->GetCurrentPage(), consign->GetSearchPage());
    consign->SwitchPage(CUIConsignmentSellMgr::kStoragePage);
    EXPECT_EQ(consign->GetCurrentPage(), consign->GetStoragePage());
    // Switching to the storage page asks for its list at once with a one-byte body, the kind 202.
    // The registration page does the same with 201.
    EXPECT_EQ(Sent(1).at(0).body, std::vector<uint8_t>{202});
    ui.CloseWindow(CUIConsignmentSellMgr::kWindowId);
    EXPECT_EQ(consign->GetCurrentPage(), nullptr);
    ui.OpenWindow(CUIConsignmentSellMgr::kWindowId, 0);
    // Reopening starts on the search page again, although the storage page was the one in front
    // before the close.
    EXPECT_EQ(consign->GetCurrentPage(), consign->GetSearchPage());

    // Exactly 1000 is in reach (600, 800); one unit more is not.
    consign->Update(0.0f);
    EXPECT_TRUE(consign->KeepInRange());
    // At (601, 800) the distance is about 1000.6, so a check that rounded down to whole units
    // would wrongly pass.
    npc->position.x = 601;
    EXPECT_FALSE(consign->KeepInRange());
    // Back in range first, so the next failure can only come from the entity missing in the scene.
    // The pointer is not used after its removal.
    npc->position.x = 600;
    world.Scene().RemoveEntity(npc);
    EXPECT_FALSE(consign->KeepInRange());
}

TEST_F(Consignment, ListAnswersFillTheCurrentPageOnly) {
    // A storage list on the search page changes nothing.
    Answer(0x1D19, ListAnswer(202, 3, 5000));
    // The list is for kind 202 while the search page is in front, so the window posts 2517 and
    // drops the entries.
    EXPECT_EQ(LastLine(), T(2517));
    EXPECT_EQ(consign->GetStoragePage()->count, 0);

    // Forty registered items fill the thirty slots.
    consign->SwitchPage(CUIConsignmentSellMgr::kRegisterPage);
    EXPECT_EQ(Sent(1).at(0).body, std::vector<uint8_t>{201});
    Answer(0x1D19, ListAnswer(201, 40));
    CUIConsignmentRegisteItem* reg = consign->GetRegisterPage();
    EXPECT_EQ(reg->FilledSlots(), 30);
    // The page keeps the announced 40 apart from the 30 entries it can show, so the two numbers
    // may differ.
    EXPECT_EQ(reg->registeredCount, 40);
    ASSERT_NE(reg->GetEntry(29), nullptr);
    EXPECT_EQ(reg->GetEntry(29)->price, 1029);
    EXPECT_EQ(reg->GetEntry(29)->item->GetId().id, 4099u);
    Answer(0x1D19, ListAnswer(201, 0));
    // An empty list clears the thirty earlier entries instead of leaving them on screen.
    EXPECT_EQ(reg->FilledSlots(), 0);
    EXPECT_EQ(LastLine(), T(2505));

    // A short list answer is not read.
    std::vector<uint8_t> cut = ListAnswer(201, 2);
    // 200 bytes still hold both entries in full, as 11 + 2 * 73 = 157. The answer is turned down
    // for its length alone, and since the slots were empty before, a read would show as 2.
    cut.resize(200);
    Answer(0x1D19, cut);
    EXPECT_EQ(reg->FilledSlots(), 0);
}

// ---- page 120 ----

TEST_F(Consignment, ASearchShowsTheRowsOfTheResultPage) {
    web.SetResponseFor("/consignlist.asp", 200,
                       kit::ConsignPage(kit::ConsignRowHtml(kit::kConsignBobCell) + kit::ConsignRowHtml(kit::kConsignAnnCell),
                                        "<input name=TotalCount value=47><input name=TotalPage value=2>"));
    CUIConsignmentSellSearch* search = consign->GetSearchPage();
    // The level boxes are number entries (digits only, drawn grouped); the name box is text.
    auto input = [](CUIBase* page, int control) {
        auto* edit = dynamic_cast<CUIControlEditBox*>(page->GetControl(control));
        return edit ? edit->GetInput() : nullptr;
    };
    ASSERT_NE(input(search, CUIConsignmentSellSearch::kLevelFromEdit), nullptr);
    EXPECT_TRUE(input(search, CUIConsignmentSellSearch::kLevelFromEdit)->m_numericOnly);
    EXPECT_TRUE(input(search, CUIConsignmentSellSearch::kLevelToEdit)->m_numericOnly);
    EXPECT_FALSE(input(search, CUIConsignmentSellSearch::kNameEdit)->m_numericOnly);
    Type(search, CUIConsignmentSellSearch::kNameEdit, "Sword");
    Type(search, CUIConsignmentSellSearch::kLevelFromEdit, "10");
    search->page = 2;
    search->SendSearch();
    ASSERT_TRUE(search->searchPending);
    ASSERT_TRUE(WaitForPage(search));
    // The request must have been recorded before Requests()[0] is indexed.
    ASSERT_TRUE(web.WaitForRequests(1, 2000));
    // The name and page reach the query; the lower level typed above without an upper one does not
    // appear in it.
    EXPECT_EQ(web.Requests()[0].target, "/consignlist.asp?worldid=0&Page=2&name=Sword");
    ASSERT_EQ(search->CountResults(), 2);
    EXPECT_EQ(search->GetResult(0)->name, "Bob");
    EXPECT_EQ(search->GetResult(0)->sellerId, 42);
    EXPECT_EQ(search->GetResult(1)->minutesLeft, 59);
    // Thirty rows a page: page 2 starts at 31, and its end is cut from 60 to the total of 47.
    EXPECT_EQ(search->PagingText(), "2/2  (31~47/47)");
}

TEST_F(Consignment, SearchesWaitThreeSecondsOnlyAfterARefusedOne) {
    // The scripted clock lets a test step over the waits with AdvanceMs instead of sleeping.
    kit::ScriptedClock clock;
    CUIConsignmentSellSearch* search = consign->GetSearchPage();
    web.SetResponse(200, kit::ConsignTwoOfferPage());
    search->SendSearch();
    ASSERT_TRUE(WaitForPage(search));
    search->SendSearch();  // at once: the accepted query cleared the wait
    ASSERT_TRUE(WaitForPage(search));
    EXPECT_TRUE(web.WaitForRequests(2, 2000));

    // A refused navigation (no service address) keeps the wait: the second try sends nothing.
    CConsignWebBrowser refusing;
    consign->SetBrowser(&refusing);
    chat.lines.clear();
    search->SendSearch();
    search->SendSearch();
    // Two tries post one line. The third try, after the wait, adds one more, so the line comes
    // from the refused navigation and a try during the wait is silent.
    EXPECT_EQ(Lines(), std::vector<std::string>{T(2517)});
    clock.AdvanceMs(3001);
    search->SendSearch();
    EXPECT_EQ(Lines().size(), 2u);
    // The refusing browser is a local, and TearDown still closes the window after it is gone, so
    // the fixture's browser has to be put back.
    consign->SetBrowser(&browser);
}

TEST_F(Consignment, NoPageWithinFourSecondsEndsTheSearch) {
    kit::ScriptedClock clock;
    // Init accepts the address although nothing listens there; the failure only shows once a
    // search runs.
    ASSERT_EQ(browser.Init("https://127.0.0.1:1/consignlist.asp"), 1);  // nothing answers there
    CUIConsignmentSellSearch* search = consign->GetSearchPage();
    // Any value other than -1 would do; it makes the reset by the time-out visible.
    search->sortType = 3;
    search->SendSearch();
    ASSERT_TRUE(search->searchPending);
    // The two steps stand on either side of the limit, 3900 ms and then 4100 ms. The time-out is
    // noticed in Update, so each step needs its own call.
    clock.AdvanceMs(3900);
    consign->Update(0.0f);
    EXPECT_TRUE(search->searchPending);
    clock.AdvanceMs(200);
    consign->Update(0.0f);
    EXPECT_FALSE(search->searchPending);
    EXPECT_EQ(search->sortType, -1);
    EXPECT_EQ(LastLine(), T(2518));
}

TEST_F(Consignment, BuyingChecksTheMoneyAndSendsTheOffer) {
    CUIConsignmentSellSearch* search = consign->GetSearchPage();
    auto* offer = new CUIConsignmentSellSearchedItem;
    offer->item = items->CreateItemFromID2(NuvorID2(kSword, 4091));
    offer->price = 1001;
    offer->sellerId = 42;
    search->SetResult(0, offer);
    search->selected = 0;
    chat.lines.clear();
    search->TryBuyItem();
    EXPECT_EQ(LastLine(), T(2500));
    EXPECT_TRUE(Sent(0).empty());

    // A price equal to all the money is allowed, so the check refuses only what is strictly above
    // it.
    offer->price = 1000;
    // The row is selected already; clicking it again must keep the selection rather than toggle it
    // off.
    Click(search, CUIConsignmentSellSearch::kFirstRow);
    EXPECT_EQ(search->selected, 0);
    Click(search, CUIConsignmentSellSearch::kBuyButton);
    ASSERT_TRUE(search->confirmShown);
    CUIChildDlg* dialog = search->GetConfirmDialog();
    ASSERT_NE(dialog->GetControl(0), nullptr);  // its OK button
    Click(dialog, 0);
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1D1C);
    // Item type, item id, seller and price, then ten bytes that are zero in this purchase, where
    // no coupon was placed: 30 bytes in all.
    const std::string expected = kit::LeBytes().U32(kSword).U32(4091).I32(42).I64(1000).U32(0).U32(0).U8(0).U8(0);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>(expected.begin(), expected.end()));

    // The buy answer (35 bytes) sets the money and asks for the page again.
    const std::string done = kit::LeBytes(35).At(0).U8(0).At(27).I64(0);
    Answer(0x1D1C, std::vector<uint8_t>(done.begin(), done.end()));
    EXPECT_EQ(player->GetStatus()->money, 0);
    // The answer clears the rows, so the offer pointer above must not be used from here on.
    EXPECT_EQ(search->GetResult(0), nullptr);
    EXPECT_EQ(search->selected, -1);

    // An own offer is refused.
    auto* own = new CUIConsignmentSellSearchedItem;
    own->item = items->CreateItemFromID2(NuvorID2(kSword, 4092));
    own->sellerId = int32_t(kSelf);
    search->SetResult(1, own);
    search->selected = 1;
    Click(search, CUIConsignmentSellSearch::kBuyButton);
    EXPECT_EQ(LastLine(), T(2502));
}

TEST_F(Consignment, ACouponIsReleasedWhenItsDialogCloses) {
    CUIConsignmentSellSearch* search = consign->GetSearchPage();
    auto* offer = new CUIConsignmentSellSearchedItem;
    offer->item = items->CreateItemFromID2(NuvorID2(kSword, 4093));
    offer->price = 10;
    search->SetResult(0, offer);
    search->selected = 0;
    NuvorItem* coupon = Give(4094, 3);
    // The coupon is a sword with its item type attribute overwritten, so the test needs no second
    // item record.
    coupon->SetAttribute(IAT_ITEM_TYPE, 36);
    search->OpenCouponDialog();
    cursor.Mouse().SetPickedItem(coupon);
    search->PlaceCoupon();
    EXPECT_EQ(search->GetCoupon(), coupon);
    EXPECT_TRUE(coupon->inUse);
    // Closing the whole window must also close the coupon dialog and clear the mark, or the coupon
    // would stay locked in the inventory.
    ui.CloseWindow(CUIConsignmentSellMgr::kWindowId);
    EXPECT_FALSE(coupon->inUse);
    EXPECT_EQ(search->GetCouponDialog(), nullptr);
}

// ---- page 121 ----

TEST_F(Consignment, RegisteringSendsTheItemAndItsPrice) {
    struct Fee {
        int64_t price, fee;
    };
    // The fee is 5 percent rounded down, but at least 1: 39 gives 1.95 and so 1, 40 gives 2, and
    // 19 and 0 are lifted to 1.
    for (const Fee& f : {Fee{19, 1}, Fee{0, 1}, Fee{1000000, 50000}, Fee{39, 1}, Fee{40, 2}})
        EXPECT_EQ(CUIConsignmentRegisteItem::FeeOf(f.price), f.fee) << f.price;

    consign->SwitchPage(CUIConsignmentSellMgr::kRegisterPage);
    Sent(1);
    CUIConsignmentRegisteItem* reg = consign->GetRegisterPage();
    NuvorItem* item = Give(4095, 5);
    cursor.Mouse().SetPickedItem(item);
    Click(reg, CUIConsignmentRegisteItem::kItemSlot);
    ASSERT_EQ(reg->GetHeldItem(), item);
    EXPECT_TRUE(item->inUse);
    // Placing the item both marks it and sets the slot manager's pending flag; the item itself
    // stays in slot 5 until the server accepts.
    EXPECT_TRUE(slots->IsRequestPending());

    Type(reg, CUIConsignmentRegisteItem::kPriceEdit, "0");
    Click(reg, CUIConsignmentRegisteItem::kRegisterButton);
    EXPECT_EQ(LastLine(), T(2516));
    Type(reg, CUIConsignmentRegisteItem::kPriceEdit, "1500");
    Click(reg, CUIConsignmentRegisteItem::kRegisterButton);
    // Exactly one frame after two clicks shows that the zero price sent nothing, and that the
    // refusal left the item in place for the second try.
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1D1A);
    // Item type, id, inventory, slot and price: 18 bytes.
    const std::string expected = kit::LeBytes().U32(kSword).U32(4095).U8(1).U8(5).I64(1500);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>(expected.begin(), expected.end()));

    // Accepted: the item leaves the inventory, the list is asked again.
    Answer(0x1D1A, std::vector<uint8_t>(18, 0));
    EXPECT_EQ(slots->GetItem(1, 5), nullptr);
    EXPECT_EQ(reg->GetHeldItem(), nullptr);
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_EQ(Sent(1).at(0).body, std::vector<uint8_t>{201});

    // Taking a registration back: 0x1D1B with its item; the answer deletes the entry.
    Answer(0x1D19, ListAnswer(201, 2));
    Click(reg, CUIConsignmentRegisteItem::kFirstRow);
    EXPECT_EQ(reg->selected, 0);
    Click(reg, CUIConsignmentRegisteItem::kTakeBackButton);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1D1B);
    const std::string back = kit::LeBytes().U32(kSword).U32(4090);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>(back.begin(), back.end()));
    Answer(0x1D1B, std::vector<uint8_t>(9, 0));
    EXPECT_EQ(reg->GetEntry(0), nullptr);
    // The line is the item's name from the weapon table followed by the text.
    EXPECT_EQ(LastLine(), "Sword" + T(2506));
    EXPECT_FALSE(slots->IsRequestPending());
    // Takes the request that follows the answer out of the way, so the later Sent(0) can check for
    // silence.
    Sent(1);

    // Thirty registrations are the most.
    Answer(0x1D19, ListAnswer(201, 30));
    NuvorItem* second = Give(4096, 6);
    cursor.Mouse().SetPickedItem(second);
    Click(reg, CUIConsignmentRegisteItem::kItemSlot);
    Click(reg, CUIConsignmentRegisteItem::kRegisterButton);
    // The limit stops the registration at the Register button, before a request is sent.
    EXPECT_EQ(LastLine(), T(2507));
    EXPECT_TRUE(Sent(0).empty());

    // Leaving the page releases the held item and the slot manager's flag it set.
    consign->SwitchPage(CUIConsignmentSellMgr::kSearchPage);
    EXPECT_FALSE(second->inUse);
    EXPECT_FALSE(slots->IsRequestPending());
}

// ---- page 122 ----

TEST_F(Consignment, StorageTimesAndTakingAllLastFirst) {
    // 1500 minutes are 1440 + 60, one day and one hour. Anything under an hour is dropped, so 59
    // shows as zero, and only 0 itself reads as overtime.
    EXPECT_EQ(consign::DaysText(1500), "1day 1hour");
    EXPECT_EQ(consign::DaysText(59), "0day 0hour");
    EXPECT_EQ(consign::DaysText(0), "overtime");
    EXPECT_EQ(consign::HoursText(125), "2h 5m");

    consign->SwitchPage(CUIConsignmentSellMgr::kStoragePage);
    Sent(1);
    Answer(0x1D19, ListAnswer(202, 3, 777));
    CUIConsignmentStorage* storage = consign->GetStoragePage();
    ASSERT_EQ(storage->count, 3);
    EXPECT_EQ(storage->money, 777);

    // One click starts a chain: a single request goes out, and each answer releases the next. The
    // loop therefore has to answer every frame before it waits for another.
    Click(storage, CUIConsignmentStorage::kTakeAll);
    std::vector<uint32_t> moved;
    for (int step = 0; step < 3; ++step) {
        auto frames = Sent(1);
        ASSERT_EQ(frames.size(), 1u) << step;
        ASSERT_EQ(frames[0].opcode, 0x1D1D);
        // The id follows the 4-byte type, low byte first. Two bytes are enough, as the sample ids
        // stay below 65536.
        moved.push_back(uint32_t(frames[0].body[4]) | uint32_t(frames[0].body[5]) << 8);
        kit::QrItemBytes record;
        record.type = kSword;
        record.id = moved.back();
        record.inventory = 1;
        // Each item lands in its own slot, 10, 11 and 12, so no answer puts an item on top of
        // another.
        record.slot = uint8_t(10 + step);
        const std::string body = kit::LeBytes(62).At(0).U8(0).Bytes(record.Bytes());
        Answer(0x1D1D, std::vector<uint8_t>(body.begin(), body.end()));
    }
    EXPECT_EQ(moved, (std::vector<uint32_t>{4092, 4091, 4090}));
    EXPECT_FALSE(storage->takeAll);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);  // the list, once, after the third answer
    EXPECT_EQ(frames[0].opcode, 0x1D19);

    // Take the money (78): 0x1D1E with the amount; the answer empties it and asks for the list; a
    // refusal posts 2508 and 2510.
    storage->money = 777;
    Click(storage, CUIConsignmentStorage::kTakeMoney);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1D1E);
    const std::string money = kit::LeBytes().I64(777);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>(money.begin(), money.end()));
    Answer(0x1D1E, {0});
    EXPECT_EQ(storage->money, 0);
    EXPECT_EQ(Sent(1).at(0).opcode, 0x1D19);
    chat.lines.clear();
    Answer(0x1D1E, {9});
    EXPECT_EQ(Lines(), (std::vector<std::string>{T(2508), T(2510)}));
    // The next frame read below is a list request, so this click sent none of its own.
    Click(storage, CUIConsignmentStorage::kTakeMoney);  // nothing held
    EXPECT_EQ(LastLine(), T(2517));

    // The money notice with reason 20 empties the money and asks for the list.
    storage->money = 50;
    // The reason byte and two 8-byte amounts make up the 17 bytes.
    const std::string notice = kit::LeBytes(17).At(0).U8(20).I64(50).I64(1050);
    Answer(0x1506, std::vector<uint8_t>(notice.begin(), notice.end()));
    EXPECT_EQ(storage->money, 0);
    EXPECT_EQ(Sent(1).at(0).opcode, 0x1D19);
}

}  // namespace consignment_test
