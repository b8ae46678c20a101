// The mail windows against the game-server double: request bodies byte for byte as the message
// table lays them out, answers written field by field from the record tables.
#include "EntityObject/PlayerEntity.h"
#include "Interface/EditTextInput.h"
#include "Interface/GameKeyboard.h"
#include "Interface/InputDeviceClass.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Network/MailRecords.h"
#include "Interface3/Chat/UICubbyhole.h"
#include "Interface3/Chat/UIDeleteMailDlg.h"
#include "Interface3/Chat/UIMailAlramList.h"
#include "Interface3/Chat/UIReadMail.h"
#include "Interface3/Chat/UIReceiveMail.h"
#include "Interface3/Chat/UISendMail.h"
#include "Network/Disposer.h"
#include "Network/MailMessages.h"
#include "Text/FontClass.h"
#include "app/state/ServerTime.h"
#include "app/base/ConsoleVariables.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/CalendarTime.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"
#include "support/UiKit.h"
#include "tables/EquipItemTableSchemas.h"
#include "tables/ReservedDef.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

using namespace KavelUIHelper;

// SetUp writes item records for these two types, so cells and CreateItemFromID2 can turn them into
// real items.
constexpr uint32_t kMailPotion = 0x280010, kMailSword = 0x280011;
// Both ids show up in the expected request bodies: the player's in all the mail requests except
// the recipient check, the postman's at the end of a list request.
constexpr uint32_t kMe = 500, kPostNpc = 77;

std::vector<uint8_t> MailBytes(const kit::LeBytes& b) { return kit::ToVector(b.Str()); }

// A 108-byte mail record at its place in a 665-byte page.
void PutMailRecord(kit::LeBytes& page, int index, const std::string& title, const std::string& sender, int32_t kind,
                   int32_t id, int32_t sent, int32_t expiry, int32_t items, uint32_t itemType, uint32_t itemId,
                   int64_t money) {
    // A page is a 17-byte head and six records: 17 + 6 * 108 = 665, so the index must stay within
    // 0 to 5. The fields below add up to the 108: 51 + 21 for the texts, five 4-byte numbers, then
    // 4 + 4 + 8.
    const size_t at = 17 + size_t(index) * 108;
    page.At(at).Text(title, 51).Text(sender, 21).I32(kind).I32(id).I32(sent).I32(expiry).I32(items);
    page.U32(itemType).U32(itemId).I64(money);
}

// Fills the 17-byte head alone, one result byte and four numbers; the records stay zero until
// PutMailRecord writes them. Types 11 and 0x100B are the received window's two sub-tabs, and the
// count need not match the records written.
kit::LeBytes MailPage(uint8_t result, int32_t type, int32_t count, int32_t total) {
    kit::LeBytes page(665);
    page.At(0).U8(result).I32(type).I32(0).I32(count).I32(total);
    return page;
}

// A 1550-byte read answer: items as 61-byte records (type, id, options, inventory, slot, stack ...).
kit::LeBytes MailContentBytes(int32_t mailId, const std::vector<std::pair<uint32_t, uint32_t>>& items, int64_t money,
                              const std::string& sender, const std::string& body) {
    kit::LeBytes c(1550);
    c.At(0).U8(0).I32(mailId).I32(int32_t(items.size()));
    // Eight records fit between the 9-byte head and the money: 9 + 8 * 61 = 497, so a ninth would
    // be overwritten by the money and sender written next. Byte 52 of a record is the stack.
    for (size_t i = 0; i < items.size(); ++i) c.At(9 + i * 61).U32(items[i].first).U32(items[i].second).At(9 + i * 61 + 52).U8(1);
    c.At(497).I64(money).Text(sender, 21).Text(body, 1024);
    return c;
}

// The fixture owns the mail windows, a player with 100000 money and a connection to the server
// double. Tests click windows, take the frames that went out with Sent, and feed answers in with
// Dispatch. Because Sent removes what it returns, frames a test doesn't care about have to be
// drained before the next check.
class Mail : public ::testing::Test {
protected:
    // The order matters: layouts and item tables are on disk before the item manager and the
    // windows that use them, and the player and the postman's key are in place before the windows
    // exist. The protocols are registered before the connection is made.
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        kit::AddItemRecord(weapons, layout, int(kMailPotion), "Potion", 24);
        kit::AddItemRecord(weapons, layout, int(kMailSword), "Sword", 1);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        kit::FixedFontFactory::Reset();
        fonts = std::make_unique<FontClass>(0, &kit::FixedFontFactory::Make);
        player = std::make_unique<CPlayer>();
        player->SetCharacterId(kMe);
        // The client code finds the player through this global, so it has to point at a living
        // player for as long as the windows may use it.
        g_pPlayerEntity = player.get();
        player->GetStatus()->money = 100000;
        slots = player->GetItemSlotManager();
        slots->SetOwner(player.get());
        // The second part of the key is what a list request carries: the expected bodies end in
        // 77.
        SetPostNpcKey(EntityKey(0x10000, kPostNpc));
        receive = Add(new CUIReceiveMail(481, "post_recive.ui"));
        box = Add(new CUICubbyhole(482, "post_storage.ui"));
        send = Add(new CUISendMail(483, "post_send.ui"));
        read = Add(new CUIReadMail(484, "post_read.ui"));
        del = Add(new CUIDeleteMailDlg(486, "post_pop_postdelete.ui"));
        // The two delete dialogs share a class and differ by id and layout: 486 serves the read
        // window, 487 is made from the select-delete layout.
        boxDel = Add(new CUIDeleteMailDlg(487, "Post_pop_Selectdelete.ui"));
        RegisterMailProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        // Windows leave the manager in reverse order and are freed while the player still exists;
        // the global is cleared before the player goes, so it is not left pointing at freed
        // memory.
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) ui.RemoveWindow(it->get());
        windows.clear();
        g_pPlayerEntity = nullptr;
        player.reset();
    }
    template <typename W>
    W* Add(W* window) {
        // The fixture takes ownership here and the manager gets a plain pointer. The typed pointer
        // handed back stays good until TearDown clears the list.
        windows.emplace_back(window);
        ui.AddWindow(window);
        return window;
    }
    // The frames sent since the last look, once `count` of them arrived.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        auto frames = kit::TakeSentFrames(core, server, count);
        // A wrong count is reported but doesn't end the test, which is why callers assert the size
        // before they index the frames.
        EXPECT_EQ(frames.size(), count);
        return frames;
    }
    // Nothing was sent since the last look.
    bool NothingSent() {
        // Queued frames are pushed out and given 40 ms to reach the server double. Looking also
        // takes away whatever did arrive.
        core.FlushSend();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        const bool none = server.TakeReceived().empty();
        return none;
    }
    // The answer goes straight to the dispatcher and not through the connection, so its effects
    // can be checked on the next line without waiting.
    void Dispatch(uint32_t opcode, const std::vector<uint8_t>& body) { kit::DispatchBody(core, opcode, body); }
    std::string LastLine() const { return chat.lines.empty() ? "" : chat.lines.back().text; }
    void Click(CUIBase* window, int control, bool right = false) {
        CUIControlBase* c = window->GetControl(control);
        ASSERT_NE(c, nullptr);
        // The mouse handlers take no position and go by the shared cursor, so it is moved first, 2
        // pixels inside the control's corner.
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        if (right) {
            window->OnRButtonDown();
            window->OnRButtonUp();
        } else {
            window->OnLButtonDown();
            window->OnLButtonUp();
        }
    }
    // The page answer for the received window, with its sub-tab type.
    void GivePage(const kit::LeBytes& page) { Dispatch(kMailListOpcode, MailBytes(page)); }

    kit::TempDataRoot root;
    kit::TextInputRig rig;
    kit::CursorState cursor;
    CVariableManagerClass vars;
    // In these tests a registered text id reads as "T" and its number, so a printed line names the
    // text that was chosen: "T2500" is text 2500.
    kit::ChatTexts texts{{7000070, 7000071, 7000072, 7000073, 7000074, 7000052, 205, 7000036, 7000037, 7000038,
                          7000040, 7000044, 7000084, 7000085, 7000051, 2500, 53, 7000087, 1501, 3516, 7000035}};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    std::unique_ptr<FontClass> fonts;
    std::unique_ptr<NuvorItemManager> items;
    std::unique_ptr<CPlayer> player;
    NuvorItemSlotManager* slots = nullptr;
    // These own the windows; the typed pointers below refer to the same objects and must not be
    // used once the list is cleared.
    std::vector<std::unique_ptr<CUIBase>> windows;
    CUIReceiveMail* receive = nullptr;
    CUICubbyhole* box = nullptr;
    CUISendMail* send = nullptr;
    CUIReadMail* read = nullptr;
    CUIDeleteMailDlg* del = nullptr;
    CUIDeleteMailDlg* boxDel = nullptr;
    kit::GameServerDouble server;
};

// ---- records ----

TEST(MailRecords, PagesContentsAndAlarmListsReadAtTheirOffsets) {
    // The count is held within 0 to 6, the records a page has room for: 7 becomes 6 and -3 becomes
    // 0. The type and the total are passed on as they came.
    struct Case {
        int32_t type, count, total;
        int expectedCount;
    } cases[] = {{11, 0, 0, 0}, {0x100B, 6, 40, 6}, {4, 7, 7, 6}, {0x1004, -3, 1, 0}};
    for (const Case& c : cases) {
        kit::LeBytes bytes = MailPage(0, c.type, c.count, c.total);
        // Index 5 is the last record, from 17 + 5 * 108 = 557 to the page's end. The 60-letter
        // title is too long for its field, and the sender right behind it must still read "Ann".
        PutMailRecord(bytes, 5, std::string(60, 'T'), "Ann", 0x1004, 901, 1000, 2000, 2, 0x280010, 33, -5);
        MailListPage page;
        const auto v = MailBytes(bytes);
        page.Assign(v.data(), int(v.size()));
        EXPECT_EQ(page.ListType(), c.type);
        EXPECT_EQ(page.Count(), c.expectedCount) << c.count;
        EXPECT_EQ(page.Total(), c.total);
        // Record goes by index alone and not by the count: it is read here even in the cases whose
        // count is 0.
        const MailRecord r = page.Record(5);
        EXPECT_EQ(r.title, std::string(50, 'T'));  // read within its 51-byte field
        EXPECT_EQ(r.sender, "Ann");
        EXPECT_EQ(r.kind, 0x1004);
        EXPECT_EQ(r.mailId, 901);
        EXPECT_EQ(r.expiryTime, 2000);
        EXPECT_EQ(r.itemCount, 2);
        EXPECT_EQ(r.item, NuvorID2(0x280010, 33));
        EXPECT_EQ(r.money, -5);
    }

    kit::LeBytes c(1550);
    // The answer claims 12 items and fills the eighth record, at 9 + 7 * 61 = 436. Its bytes 50
    // and 51 are the inventory and the slot.
    c.At(0).U8(0).I32(44).I32(12).At(9 + 7 * 61).U32(kMailSword).U32(9).At(9 + 7 * 61 + 50).U8(3).U8(4);
    // An amount above 32 bits shows that the money is read as a full 64-bit number.
    c.At(497).I64(int64_t(1) << 40).Text("Bo", 21).Text("line one\r\nline two", 1024);
    MailContent content;
    const auto bytes = MailBytes(c);
    ASSERT_TRUE(content.Read(bytes.data(), int(bytes.size())));
    EXPECT_EQ(content.mailId, 44);
    EXPECT_EQ(content.itemCount, 8);  // clamped
    EXPECT_EQ(content.items[7].type, kMailSword);
    EXPECT_EQ(content.items[7].inventory, 3);
    EXPECT_EQ(content.items[7].slot, 4);
    EXPECT_EQ(content.money, int64_t(1) << 40);
    EXPECT_EQ(content.sender, "Bo");
    EXPECT_EQ(content.body, "line one\r\nline two");
    // One byte less than the full 1550 is refused outright instead of being read in part.
    EXPECT_FALSE(content.Read(bytes.data(), 1549));

    kit::LeBytes alarm(130);
    alarm.At(0).U8(0).I32(7);
    // Five 25-byte names fill the answer: 5 + 5 * 25 = 130. The count of 7 is kept as sent
    // although five names are all it can carry.
    for (int i = 0; i < 5; ++i) alarm.At(5 + i * 25).Text("S" + std::to_string(i), 25);
    MailAlarmAnswer answer;
    const auto a = MailBytes(alarm);
    ASSERT_TRUE(answer.Read(a.data(), int(a.size())));
    EXPECT_EQ(answer.count, 7);
    EXPECT_EQ(answer.senders, (std::vector<std::string>{"S0", "S1", "S2", "S3", "S4"}));
}

TEST(MailRecords, TheOutgoingMailIsTheSixHundredEightyOneByteBlock) {
    OutgoingMail mail;
    mail.playerId = kMe;
    // Recipient and title are both cut to 20 characters. The recipient's field has 21 bytes, from
    // 4 to 24, so a closing zero remains before the body at 25.
    mail.recipient = std::string(25, 'r');
    mail.body = "Hello";
    mail.title = std::string(30, 't');
    mail.money = 5000;
    mail.entries = {{NuvorID2(kMailPotion, 10), 1, 0}, {NuvorID2(kMailSword, 11), 1, 1}};
    kit::LeBytes expected(681);
    expected.At(0).U32(kMe).At(4).Bytes(std::string(20, 'r')).At(25).Bytes("Hello").At(538).Bytes(std::string(20, 't'));
    // The entries follow at 589 + 8 + 4 = 601 and take 10 bytes each: type, id, inventory and
    // slot. Up to the block's end at 681 there is room for eight.
    expected.At(589).I64(5000).I32(2).U32(kMailPotion).U32(10).U8(1).U8(0).U32(kMailSword).U32(11).U8(1).U8(1);
    const auto block = mail.Bytes();
    EXPECT_EQ(std::string(block.begin(), block.end()), expected.Str());
}

TEST(MailRecords, TheTimerRunsOutPastItsLimit) {
    IntervalTimer minutes;
    // The first and last values multiply: 60 * 30 gives a limit of 1800. Reaching it exactly keeps
    // the timer running; going past it stops the timer and sets the elapsed time back to 0.
    minutes.Init(60.0f, 0.0f, 30.0f);
    minutes.running = true;
    minutes.Update(1800.0f);
    EXPECT_TRUE(minutes.running);  // strictly more than 30 x 60
    minutes.Update(0.5f);
    EXPECT_FALSE(minutes.running);
    EXPECT_EQ(minutes.elapsed, 0.0f);
    IntervalTimer guard;
    guard.Init(0.0f, 0.0f, 1.0f);
    guard.running = true;
    // Updates add up: 0.6 leaves this one running, and another 0.4 ends it although neither step
    // reaches 1 by itself.
    guard.Update(0.6f);
    EXPECT_TRUE(guard.running);
    guard.Update(0.4f);
    EXPECT_FALSE(guard.running);
}

// ---- list windows ----

// An attached item's icon is drawn from the texture its icon has at that frame: one the resource
// manager freed and made again is drawn from the new texture, not from the one that went.
TEST_F(Mail, AnAttachedItemsIconMadeAgainIsDrawnFromItsNewTexture) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
    kit::TextQueue queue;
    kit::TargaDesc desc;
    desc.width = desc.height = 32;
    root.WriteFile("bitmaps/item/mail_sword.qtx", kit::TargaQtxFile(desc));
    // The script gets the name of the picture just written, so the sword's icon has a real texture
    // to load. The scripts belong to this test's item manager, so the change goes with it.
    const_cast<CItemScript*>(items->GetItemScriptManager()->Find(int(kMailSword)))->imageName = "mail_sword.qtx";
    CUIControlBase* control = receive->GetControl(0);
    ASSERT_NE(control, nullptr);
    MailItemCell cell;
    cell.InitFromId(control, NuvorID2(kMailSword, 9), false, false);
    ASSERT_NE(cell.GetItem(), nullptr);
    // Draws the cell into an emptied queue and returns the texture of the sprite placed at the
    // control's corner, or null when none is there. Clearing first keeps the earlier drawing's
    // sprite from answering for the new one.
    const auto drawn = [&]() -> gfx::Texture* {
        queue.Clear();
        cell.Draw(0, 0, 32, 32);
        for (const NuvorSpriteRecord& r : queue.Sprites().Queued(2))
            if (r.x == float(control->GetX()) && r.y == float(control->GetY())) return r.texture;
        return nullptr;
    };
    ASSERT_NE(drawn(), nullptr);
    gfx::Texture* again = kit::ReloadItemIcon(*items, *cell.GetItem(), root);
    ASSERT_NE(again, nullptr);
    // The cell was not set up again in between, so it has to look the texture up while drawing; a
    // pointer kept from InitFromId would fail here.
    EXPECT_EQ(drawn(), again);
}

TEST_F(Mail, PageCountsLimitsAndTheDaysColours) {
    ASSERT_TRUE(receive->IsOpenable());
    ASSERT_TRUE(box->IsOpenable());
    // Six mails make a page, a started page counts as whole, and an empty list still has one page:
    // 12 mails need 2 pages, 13 need 3.
    for (auto [total, pages] : {std::pair{0, 1}, {7, 2}, {12, 2}, {13, 3}}) {
        receive->SetPageCounts(total);
        EXPECT_EQ(receive->GetPageCount(false), pages) << total;
    }
    // The totals give 40 and 60 pages and 50 steps are taken, so neither the page count nor the
    // number of steps explains the stops at 17 and 43: each window has its own limit.
    receive->SetPageCounts(6 * 40);
    box->SetPageCounts(6 * 60);
    for (int i = 0; i < 50; ++i) receive->NextPage(), box->NextPage();
    EXPECT_EQ(receive->GetCurrentPage(false), 17);
    EXPECT_EQ(box->GetCurrentPage(false), 43);
    receive->PreviousPage();
    EXPECT_EQ(receive->GetCurrentPage(false), 16);

    // A page of another list type changes nothing but ends the pending request.
    receive->RequestMailList();
    ASSERT_TRUE(receive->IsListPending());
    Sent(1);
    // Type 5 isn't one the received window shows. Its record is filled in, so an empty list
    // afterwards means the page was turned away, not that it had nothing to show.
    kit::LeBytes other = MailPage(0, 5, 1, 1);
    PutMailRecord(other, 0, "x", "y", 0, 1, 0, 0, 0, 0, 0, 0);
    GivePage(other);
    EXPECT_FALSE(receive->IsListPending());
    EXPECT_TRUE(receive->Records().empty());

    // The expiry times must be built on the clock the window compares with: the server's time once
    // it has been synchronised, the computer's clock before that.
    const int64_t now = g_ServerTime.LocalTimeAtSync() ? g_ServerTime.LocalNow() : plat::WallClockSeconds();
    kit::LeBytes page = MailPage(0, 11, 3, 3);
    // The hour added to each expiry keeps the whole days steady while the test runs: 9 days and an
    // hour still shows as 9. The three values fall into the red, yellow and green ranges.
    const int32_t days[3] = {9, 15, 30};
    for (int i = 0; i < 3; ++i)
        PutMailRecord(page, i, "t", "s", 0, 10 + i, 0, int32_t(now + days[i] * 86400 + 3600), 0, 0, 0, 0);
    GivePage(page);
    ASSERT_EQ(receive->Records().size(), 3u);
    const uint32_t colours[3] = {0xFFFF0000u, 0xFFFFFF00u, 0xFF00FF00u};
    for (int i = 0; i < 3; ++i) {
        auto* cell = dynamic_cast<CUIControlTextBox*>(receive->GetControl(CUIReceiveMail::kDaysCol + i));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetText(), std::to_string(days[i]));
        EXPECT_EQ(cell->GetNormalColour(), colours[i]) << days[i];
    }
    // The second sub-tab's page is kept apart and counts its own pages.
    EXPECT_EQ(receive->PageOf(0x100B).Count(), 0);
    // The two totals are for the two sub-tabs: 6 mails make 1 page, 11 make 2. The page that
    // follows reports 13 for the second sub-tab, which raises that one to 3 and leaves the first
    // at 1.
    receive->SetPageCounts(6, 11);
    GivePage(MailPage(0, 0x100B, 0, 13));
    EXPECT_EQ(receive->GetPageCount(true), 3);
    EXPECT_EQ(receive->GetPageCount(false), 1);
}

TEST_F(Mail, TakeAllReadsTheAttachedMailsTakesMoneyBeforeItemsAndReloads) {
    ui.OpenWindow(481, 0);
    Sent(2);  // the activation asks for both sub-tabs
    kit::LeBytes page = MailPage(0, 11, 3, 3);
    // The first mail has an item and money, the second nothing, the third an item alone. That
    // covers the skip and the money-before-item order in one run.
    PutMailRecord(page, 0, "a", "Ann", 0, 101, 0, 0, 1, kMailPotion, 5, 700);
    PutMailRecord(page, 1, "b", "Bo", 0, 102, 0, 0, 0, 0, 0, 0);
    PutMailRecord(page, 2, "c", "Cy", 0, 103, 0, 0, 1, kMailSword, 6, 0);
    GivePage(page);
    ASSERT_EQ(receive->Records().size(), 3u);
    Click(receive, CUIReceiveMail::kCheckAll);
    Click(receive, CUIReceiveMail::kTakeAll);
    // The mails are read one at a time: a single request goes out now, and the answer to it brings
    // the next.
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kMailReadOpcode);
    EXPECT_EQ(frames[0].body, MailBytes(kit::LeBytes().U32(101).U32(kMe)));
    Dispatch(kMailReadOpcode, MailBytes(MailContentBytes(101, {{kMailPotion, 5}}, 700, "Ann", "")));
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kMailReadOpcode);  // the middle mail is skipped
    EXPECT_EQ(frames[0].body, MailBytes(kit::LeBytes().U32(103).U32(kMe)));
    // The last content ends the reading phase, and this one answer sets off two requests: the list
    // again and the first take.
    Dispatch(kMailReadOpcode, MailBytes(MailContentBytes(103, {{kMailSword, 6}}, 0, "Cy", "")));
    frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].opcode, kMailListOpcode);  // the list reloads
    EXPECT_EQ(frames[0].body, MailBytes(kit::LeBytes().U32(kMe).I32(1).I32(11).U32(kPostNpc)));
    EXPECT_EQ(frames[1].opcode, kMailTakeMoneyOpcode);  // money first
    EXPECT_EQ(frames[1].body, MailBytes(kit::LeBytes().U32(kMe).U32(101).I64(700)));
    // The money is credited when the answer comes, 100000 + 700, and the same answer sends the
    // request for that mail's item.
    Dispatch(kMailTakeMoneyOpcode, MailBytes(kit::LeBytes().U8(0).I64(700)));
    EXPECT_EQ(player->GetStatus()->money, 100700);
    EXPECT_EQ(LastLine(), "700 T1501");
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kMailTakeItemOpcode);
    EXPECT_EQ(frames[0].body, MailBytes(kit::LeBytes().U32(kMe).U32(101).U32(kMailPotion).U32(5)));

    // A refused take reloads and prints the code's text.
    receive->ClearPending();
    Dispatch(kMailTakeItemOpcode, MailBytes(kit::LeBytes().U8(13).U32(101).U32(kMailPotion).U32(5).U8(1).U8(0)));
    EXPECT_EQ(LastLine(), "T2500");
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kMailListOpcode);
}

// ---- read window ----

TEST_F(Mail, TheReadWindowTakesOneItemDeletesAndSubmits) {
    ASSERT_TRUE(read->IsOpenable());
    // ShowMail opens window 484 itself, without a call to the manager. The content is made from
    // answer bytes, so it passes through the same Read as a real answer.
    read->ShowMail([&] {
        MailContent c;
        const auto b = MailBytes(MailContentBytes(55, {{kMailPotion, 1}, {kMailSword, 2}, {kMailPotion, 3}}, 0, "Ann", "hi"));
        c.Read(b.data(), int(b.size()));
        return c;
    }());
    ASSERT_TRUE(ui.IsWindowOpen(484));
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(read->Cell(i), nullptr);
        // Item cells start at control 6, so control 7 is the sword's cell and control 9 a fourth
        // cell without an item.
        EXPECT_EQ(read->Cell(i)->GetControl(), read->GetControl(6 + i));
    }
    EXPECT_FALSE(read->GetControl(CUIReadMail::kTakeMoney)->IsEnabled());
    // The click on the empty cell must send nothing: the single frame taken below belongs to the
    // sword.
    Click(read, 9);
    Click(read, 7);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kMailTakeItemOpcode);
    // A take request puts the player before the mail, while read and delete requests put the mail
    // first.
    EXPECT_EQ(frames[0].body, MailBytes(kit::LeBytes().U32(kMe).U32(55).U32(kMailSword).U32(2)));
    // The answer is matched to its cell by item. The sword's cell empties and the potions keep
    // their places: nothing moves up, so a cell's index stays good after a take.
    Dispatch(kMailTakeItemOpcode, MailBytes(kit::LeBytes().U8(0).U32(55).U32(kMailSword).U32(2).U8(1).U8(3)));
    EXPECT_NE(read->Cell(0), nullptr);
    EXPECT_EQ(read->Cell(1), nullptr);
    EXPECT_NE(read->Cell(2), nullptr);
    EXPECT_EQ(read->ItemsLeft(), 2);
    EXPECT_FALSE(read->IsItemRequested());
    frames = Sent(1);  // the list is asked for again
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kMailListOpcode);

    // Items left: the delete asks through 486.
    Click(read, CUIReadMail::kDelete);
    EXPECT_TRUE(ui.IsWindowOpen(486));
    EXPECT_EQ(del->PendingMail(), 55);
    ui.CloseWindow(486);

    // So does a mail that still holds money.
    MailContent paid;
    // This mail has no items, so the money alone must be enough to bring up the question.
    const auto p = MailBytes(MailContentBytes(57, {}, 500, "Cy", ""));
    paid.Read(p.data(), int(p.size()));
    read->ShowMail(paid);
    EXPECT_TRUE(read->GetControl(CUIReadMail::kTakeMoney)->IsEnabled());
    Click(read, CUIReadMail::kDelete);
    EXPECT_TRUE(ui.IsWindowOpen(486));
    EXPECT_EQ(del->PendingMail(), 57);
    ui.CloseWindow(486);

    // An empty mail is deleted at once.
    MailContent empty;
    const auto e = MailBytes(MailContentBytes(56, {}, 0, "Bo", ""));
    empty.Read(e.data(), int(e.size()));
    read->ShowMail(empty);
    Click(read, CUIReadMail::kDelete);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kMailDeleteOpcode);
    EXPECT_EQ(frames[0].body, MailBytes(kit::LeBytes().U32(56).U32(kMe)));

    // A bit-8 mail is refused at once and may be tried again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        read->ShowMail(empty);
        read->SetMailKind(8);
        Click(read, CUIReadMail::kSubmit);
        EXPECT_EQ(LastLine(), "T7000037");
        EXPECT_FALSE(read->IsSubmitRequested());
        EXPECT_FALSE(ui.IsWindowOpen(484));
        EXPECT_TRUE(NothingSent());
    }
}

// ---- send window ----

TEST_F(Mail, PostageMoneyAndTheSentBlock) {
    ASSERT_TRUE(send->IsOpenable());
    auto set = [&](int box, const std::string& text) {
        auto* edit = dynamic_cast<CUIControlEditBox*>(send->GetControl(box));
        ASSERT_NE(edit, nullptr);
        edit->SetText(text.c_str());
    };
    // With nothing attached the postage is the basis rate of 1000.
    send->ComputeFees();
    EXPECT_EQ(send->TotalFee(), 1000);
    EXPECT_EQ(send->Remaining(), 100000 - 1000);

    NuvorItem* potion = items->CreateItemFromID2(NuvorID2(kMailPotion, 10));
    NuvorItem* sword = items->CreateItemFromID2(NuvorID2(kMailSword, 11));
    // Inventory 1, slots 0 and 1: the expected mail block names these places, not the cells the
    // items are attached to.
    ASSERT_TRUE(slots->SetItem(1, 0, potion, nullptr));
    ASSERT_TRUE(slots->SetItem(1, 1, sword, nullptr));
    // Attaching works on the item the pointer carries, so it is put there before each attempt,
    // also after a refused one.
    cursor.Mouse().SetPickedItem(potion);
    EXPECT_TRUE(send->AttachCarriedItem(0));
    EXPECT_TRUE(potion->inUse);
    EXPECT_EQ(send->TitleSuggestion(), "Potion");
    cursor.Mouse().SetPickedItem(sword);
    EXPECT_FALSE(send->AttachCarriedItem(0));  // slot taken
    EXPECT_EQ(LastLine(), "T3516");
    cursor.Mouse().SetPickedItem(sword);
    EXPECT_TRUE(send->AttachCarriedItem(3));
    set(CUISendMail::kMoneyBox, "5000");
    // 1000 basis, 20000 for the two items and 10000 for sending money make 31000. The 5000 sent
    // comes on top, so 36000 leaves the player's money.
    send->ComputeFees();
    EXPECT_EQ(send->TotalFee(), 31000);
    EXPECT_EQ(send->Remaining(), 100000 - 36000);

    // Too much money becomes the largest payable amount and the send button stays off.
    set(CUISendMail::kMoneyBox, "999999");
    send->ComputeFees();
    // ValidateMoney changes the box as well as answering: 999999 is replaced by 100000 - 31000 =
    // 69000, the amount that still leaves enough for the postage. It returns false even though the
    // new amount could be paid.
    EXPECT_FALSE(send->ValidateMoney());
    CUIBase* self = send;
    EXPECT_EQ(KavelUIHelper::GetEditText(self, CUISendMail::kMoneyBox), std::to_string(100000 - 1000 - 20000 - 10000));
    EXPECT_FALSE(send->GetControl(CUISendMail::kSend)->IsEnabled());

    // An empty title sends the item's name; the recipient check comes first.
    set(CUISendMail::kMoneyBox, "5000");
    // The fees are computed anew after each change of the box, before the check that relies on
    // them; a passing check is what lets the send button work again.
    send->ComputeFees();
    EXPECT_TRUE(send->ValidateMoney());
    set(CUISendMail::kRecipientBox, "Bo");
    set(CUISendMail::kBodyBox, "Hi");
    // Sending takes two steps: the click asks whether the recipient exists, and the mail block
    // goes out when that answer is 0.
    Click(send, CUISendMail::kSend);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kMailCheckRecipientOpcode);
    EXPECT_EQ(frames[0].body, MailBytes(kit::LeBytes(21).At(0).Bytes("Bo")));
    Dispatch(kMailCheckRecipientOpcode, {0});
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    kit::LeBytes expected(681);
    expected.At(0).U32(kMe).At(4).Bytes("Bo").At(25).Bytes("Hi").At(538).Bytes("Potion");
    // The sword was put into cell 3 but goes out as the second entry: the entries are packed
    // without gaps and carry inventory 1, slot 1.
    expected.At(589).I64(5000).I32(2).U32(kMailPotion).U32(10).U8(1).U8(0).U32(kMailSword).U32(11).U8(1).U8(1);
    EXPECT_EQ(frames[0].opcode, kMailSendOpcode);
    EXPECT_EQ(frames[0].body, MailBytes(expected));
    EXPECT_TRUE(send->IsSent());
    // Accepted: the items leave, the charge leaves the money the player has at the answer.
    player->GetStatus()->money = 150000;
    Dispatch(kMailSendOpcode, {0});
    EXPECT_FALSE(send->IsSent());
    EXPECT_EQ(player->GetStatus()->money, 150000 - 36000);
    EXPECT_EQ(slots->FindItemByItemId(10), nullptr);
    EXPECT_TRUE(send->GetAttachments().empty());

    // Without an item and a title: text 7000085.
    set(CUISendMail::kRecipientBox, "Bo");
    // With the attachments gone the fees have to be computed again before the next mail can be
    // checked and sent.
    send->ComputeFees();
    EXPECT_TRUE(send->ValidateMoney());
    Click(send, CUISendMail::kSend);
    Sent(1);
    Dispatch(kMailCheckRecipientOpcode, {0});
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kMailSendOpcode);
    // The title starts at byte 538 of the block, and "T7000085" is eight characters long, hence
    // the end at 546.
    EXPECT_EQ(std::string(frames[0].body.begin() + 538, frames[0].body.begin() + 546), "T7000085");
}

TEST_F(Mail, ThePostageComesFromTheReservedSettings) {
    {
        // The settings exist just inside this block, so the values parsed here end with it. The
        // fixture makes none, which leaves the other tests on the defaults.
        CReservedDef reserved{(root.Path() + "\\data").c_str()};
        CUISendMail defaults(483, "post_send.ui");
        EXPECT_EQ(defaults.BasisRate(), 1000);
        // ParseArgs returns the number of settings it took in, here two. The windows made after it
        // see the new values, a rate of 2000 and 2 minutes.
        EXPECT_EQ(reserved.ParseArgs("SKEY_BASISRATE = 2000; SKEY_ALRAM = 2", 312), 2);
        CUISendMail custom(483, "post_send.ui");
        EXPECT_EQ(custom.BasisRate(), 2000);
        CUIMailAlramList alarm(nullptr);
        EXPECT_EQ(alarm.PollMinutes(), 2);
    }
}

// ---- alarm ----

TEST_F(Mail, TheAlarmListPollsAndPulses) {
    CUIMailAlramList alarm(nullptr);
    EXPECT_EQ(alarm.PollMinutes(), 5);
    // Five minutes are 300 seconds: 299 send nothing, and one more second brings the sum to
    // exactly 300, which is enough.
    alarm.Poll(299.0f);
    EXPECT_TRUE(NothingSent());
    alarm.Poll(1.0f);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kMailAlarmOpcode);
    EXPECT_EQ(frames[0].body, MailBytes(kit::LeBytes().U32(kMe)));

    kit::LeBytes two(130);
    // The names stand 25 bytes apart, at 5 and 30. Each line shown is text 7000070 with a name
    // behind it.
    two.At(0).U8(0).I32(2).At(5).Text("Ann", 25).At(30).Text("Bo", 25);
    Dispatch(kMailAlarmOpcode, MailBytes(two));
    EXPECT_TRUE(alarm.IsAlarmOn());
    EXPECT_EQ(alarm.Lines(), (std::vector<std::string>{"T7000070Ann", "T7000070Bo"}));
    // All zeros read as an accepted answer with no mail, which turns the alarm off and clears its
    // lines.
    kit::LeBytes none(130);
    Dispatch(kMailAlarmOpcode, MailBytes(none));
    EXPECT_FALSE(alarm.IsAlarmOn());
    EXPECT_TRUE(alarm.Lines().empty());
    EXPECT_FALSE(alarm.DrawBlinkingIcon(nullptr));

    // The pulse: 10 ... 250, 255, 245 ... 5, 0, 10.
    CUIMailAlramList::ResetPulse();
    std::vector<int> expected;
    // The steps are 10 wide and held within 0 to 255: 250 + 10 becomes 255, going down from there
    // gives 245, and 5 - 10 becomes 0 before it rises again.
    for (int a = 10; a <= 250; a += 10) expected.push_back(a);
    expected.push_back(255);
    for (int a = 245; a >= 5; a -= 10) expected.push_back(a);
    expected.push_back(0);
    expected.push_back(10);
    std::vector<int> seen;
    for (size_t i = 0; i < expected.size(); ++i) seen.push_back(CUIMailAlramList::AdvancePulse());
    EXPECT_EQ(seen, expected);
}

// The answer is kept in the model until a list looks: the newest list takes it, the list it replaced
// keeps what it had, a list made later starts off, and a refused answer changes nothing.
TEST_F(Mail, OnlyTheNewestAlarmListTakesANewMailAnswer) {
    kit::LeBytes one(130);
    one.At(0).U8(0).I32(1).At(5).Text("Ann", 25);
    CUIMailAlramList older(nullptr);
    Dispatch(kMailAlarmOpcode, MailBytes(one));
    // The second list is made between the answer and the first look at it, so the answer has to go
    // to the list that was current when it came.
    CUIMailAlramList newer(nullptr);
    EXPECT_TRUE(older.IsAlarmOn());
    EXPECT_FALSE(newer.IsAlarmOn());

    // An empty answer would turn off any list that took it; the older one staying on shows that it
    // no longer takes part.
    kit::LeBytes none(130);
    Dispatch(kMailAlarmOpcode, MailBytes(none));
    EXPECT_TRUE(older.IsAlarmOn());
    EXPECT_FALSE(newer.IsAlarmOn());
    Dispatch(kMailAlarmOpcode, MailBytes(one));
    EXPECT_EQ(newer.Lines(), (std::vector<std::string>{"T7000070Ann"}));

    kit::LeBytes refused(130);
    // The count is 0 on purpose: if the result code 3 were ignored, this answer would turn the
    // alarm off.
    refused.At(0).U8(3).I32(0);
    Dispatch(kMailAlarmOpcode, MailBytes(refused));
    EXPECT_TRUE(newer.IsAlarmOn());
    EXPECT_EQ(newer.Lines().size(), 1u);
}

}  // namespace

namespace {

// A click on a box of the send window moves the text input there; Tab walks recipient, title, body.
TEST_F(Mail, ClicksAndTabMoveTheSendWindowsInput) {
    ui.OpenWindow(483, 0);
    auto input = [&](int box) {
        auto* edit = dynamic_cast<CUIControlEditBox*>(send->GetControl(box));
        return edit ? edit->GetInput() : nullptr;
    };
    // The title box comes twice, so it is entered once from the recipient's box and once from the
    // body's.
    for (int box : {CUISendMail::kRecipientBox, CUISendMail::kTitleBox, CUISendMail::kBodyBox, CUISendMail::kTitleBox}) {
        Click(send, box);
        ASSERT_NE(input(box), nullptr);
        EXPECT_TRUE(input(box)->IsActive()) << box;
    }
    Click(send, CUISendMail::kRecipientBox);
    // The flag is set by hand in place of a key press. The window's Update acts on it and moves
    // the input one box on.
    input(CUISendMail::kRecipientBox)->m_tabPressed = true;
    send->Update(0.01f);
    EXPECT_TRUE(input(CUISendMail::kTitleBox)->IsActive());
    EXPECT_FALSE(input(CUISendMail::kRecipientBox)->IsActive());
}

// "Mira", Tab, "Gift", Tab, "hello" typed faster than the frames: each part lands in its own box, the
// Tabs only move on (the interface stays shown) and no letter opens a window, whether the burst waits
// whole before the first frame or its second half comes once the frames have caught up.
TEST_F(Mail, ABurstTypedIntoTheSendWindowStaysInItsBoxes) {
    ASSERT_TRUE(InputDeviceClass::GetInstance()->CreateDirectInput());
    struct Case {
        const char* first;
        const char* second;
    };
    // The split falls inside "Gift", so the second half has to continue in the title box that the
    // first Tab reached.
    for (const Case& c : {Case{"Mira\tGift\thello", ""}, Case{"Mira\tGi", "ft\thello"}}) {
        SCOPED_TRACE(std::string(c.first) + "|" + c.second);
        kit::WindowDoubles hotKeyWindows{ui};
        // Two plain windows take the ids that hot keys could open; if a typed letter reached the
        // hot keys, one of them would be found open below.
        for (int id : {16, 49}) hotKeyWindows.Add(id);
        GameKeyboardClass keyboard;
        ASSERT_EQ(keyboard.CreateDevice(), 0);
        ui.OpenWindow(483, 0);
        Click(send, CUISendMail::kRecipientBox);
        // One frame's input steps in the game's order: the pump's pass, the hot keys, the windows'
        // update, then the drawing with its check of undrawn boxes.
        bool alwaysShown = true;
        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                kit::InputInjector::PumpPass();
                keyboard.ProcessKeys();
                ui.Update(0.05f);
                EditTextInputPoolClass::GetInstance()->ReleaseUnshownFocus();
                ui.Show();
                // The state is gathered over all the frames, so an interface hidden in one frame
                // and shown again in a later one still fails the check.
                alwaysShown &= ui.IsUIShown();
            }
        };
        kit::InputInjector::TypeBurst(c.first);
        frames(8);
        kit::InputInjector::TypeBurst(c.second);
        frames(8);
        auto text = [&](int box) {
            auto* edit = dynamic_cast<CUIControlEditBox*>(send->GetControl(box));
            // The buffer starts as zeros, so a box without an input gives an empty string and
            // fails the comparison instead of crashing.
            char buffer[EditTextInputClass::kTextSize] = {};
            if (edit && edit->GetInput()) edit->GetInput()->GetText(buffer);
            return std::string(buffer);
        };
        EXPECT_EQ(text(CUISendMail::kRecipientBox), "Mira");
        EXPECT_EQ(text(CUISendMail::kTitleBox), "Gift");
        EXPECT_EQ(text(CUISendMail::kBodyBox), "hello");
        EXPECT_TRUE(alwaysShown);
        EXPECT_FALSE(ui.IsWindowOpen(16));
        EXPECT_FALSE(ui.IsWindowOpen(49));
        // Both rounds use the same send window, so the interface, the window and the three boxes
        // are put back; text left over would mix with the next burst.
        ui.SetUIShown(true);
        ui.CloseWindow(483);
        for (int box : {CUISendMail::kRecipientBox, CUISendMail::kTitleBox, CUISendMail::kBodyBox})
            dynamic_cast<CUIControlEditBox*>(send->GetControl(box))->GetInput()->SetText("");
    }
}

}  // namespace
