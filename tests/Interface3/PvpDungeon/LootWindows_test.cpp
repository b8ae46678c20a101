// The loot manager (341) with its seven pages and the theft reel (342), against the server double:
// request bodies are written out from their byte tables, answers by hand (list 989 bytes, record
// 404, all items 1832, claim 62, thief 196, victim 379).
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Interface3/PvpDungeon/UIBootyMgr.h"
#include "Interface3/PvpDungeon/UIRobber.h"
#include "Network/Disposer.h"
#include "Network/HonorRewardMessages.h"
#include "Network/LootMessages.h"
#include "Network/NetLocker.h"
#include "Network/ProtocolData.h"
#include "app/state/ContentsManager.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SentRequests.h"
#include "support/SoundFiles.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/EquipItemTableSchemas.h"
#include "tables/ReservedDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace loot_windows_test {

// Item types that SetUp adds to the weapon table. Of the three, the sword alone gets attribute 3,
// so a fee can be worked out for it while the axe's fee stays 0.
constexpr uint32_t kSword = 0x280061, kAxe = 0x280062, kBow = 0x280063;
// The keeper's key in two parts. SetUp builds the entity from the same values (kind 5, index 0x10,
// id 0x91), so the key given to SetNpc in OpenManager finds it in the scene.
constexpr uint32_t kKeeper = 0x50010, kKeeperId = 0x91;
constexpr int kReelImage = 0xA01;

// A page layout of count controls: text boxes (type 10) at the listed indices, a list box (type 3)
// at listBox, buttons elsewhere; each control 40 x 20 in rows of ten.
std::string PageLayout(int count, const std::set<int>& texts, int listBox = -1) {
    // The height leaves room below the last row: 72 controls give 40 + 24 x 8 = 232, and control
    // 71 ends at 30 + 24 x 7 + 20 = 218.
    kit::UiLayoutFile file;
    file.width = 460;
    file.height = 40 + 24 * (count / 10 + 1);
    for (int i = 0; i < count; ++i) {
        // The list box index wins over the text set; an index in neither becomes type 0, a button.
        const int type = i == listBox ? 3 : texts.count(i) ? 10 : 0;
        // The pitch of 44 x 24 leaves a gap of 4 between controls of 40 x 20, so a click at a
        // control's centre cannot land on a neighbour. Control 38 sits at x = 10 + 44 x 8 = 362, y
        // = 30 + 24 x 3 = 102.
        file.controls.push_back(kit::LayoutControl(type, 10 + 44 * (i % 10), 30 + 24 * (i / 10), 40, 20));
    }
    return file.Bytes();
}

// Both ends of a pair are included: {38, 68} gives 31 indices and {5, 5} gives one. Overlapping
// pairs merge in the set.
std::set<int> Range(std::initializer_list<std::pair<int, int>> ranges) {
    std::set<int> s;
    for (const auto& r : ranges)
        for (int i = r.first; i <= r.second; ++i) s.insert(i);
    return s;
}

// One page's layout as the tests write it to disk. A listBox of -1 matches no control index, so
// that page gets no list box.
struct PageFile {
    const char* name;
    int count;
    std::set<int> texts;
    int listBox;
};

// The files stand in page order, and the counts hold for both tab switches on.
// PagesCheckTheirControlCountsLessTheMissingTabs writes the same files again with count - 1 for
// one tab fewer.
const std::vector<PageFile>& PageFiles() {
    static const std::vector<PageFile> files = {
        {"07_booty_01.ui", 72, Range({{38, 68}}), -1},
        {"07_booty_02.ui", 84, Range({{13, 36}, {41, 42}, {49, 72}}), -1},
        {"07_booty_03.ui", 83, Range({{12, 35}, {40, 41}, {48, 71}}), -1},
        {"07_booty_04.ui", 69, Range({{5, 5}, {10, 10}, {16, 65}}), -1},
        {"07_booty_05.ui", 10, {}, 7},
        {"07_booty_06.ui", 33, Range({{15, 26}, {31, 31}}), -1},
        {"07_booty_07.ui", 56, Range({{15, 26}, {31, 31}, {39, 50}, {55, 55}}), -1},
    };
    return files;
}

// One 164-byte loot entry: values 1..4, texts, stamps, state and the item record.
std::string Entry(uint32_t type, uint32_t id, uint8_t state, const std::string& text1 = "Kim") {
    // The fields are written in rising offsets, and that order matters for a long text1: 40
    // letters from offset 4 run past the 21-byte field, then the value at 25 and the text at 29
    // overwrite part of the overrun. Bytes 4 to 24 stay filled, with no zero byte to end the name.
    kit::LeBytes e(164);
    e.At(0).I32(11).At(4).Bytes(text1).At(25).I32(12).At(29).Bytes("Lee").At(50).I32(13).At(54).Bytes("Park");
    // The two stamps are 40 and 41 days in seconds. They take bytes 94 to 101, the state is byte
    // 102, and the 61-byte item record from 103 ends the entry at 164.
    e.At(72).I32(14).At(76).Bytes("Choi").At(94).U32(86400 * 40).U32(86400 * 41).U8(state);
    kit::QrItemBytes item;
    item.type = type;
    item.id = id;
    item.inventory = 255;
    item.slot = 255;
    e.At(103).Bytes(item.Bytes());
    return e.Str();
}

// The 989-byte list answer.
std::vector<uint8_t> ListAnswer(uint8_t kind, uint8_t page, uint8_t pages, const std::vector<std::string>& entries,
                                uint8_t result = 0, int claimedCount = -1) {
    // Five header bytes and six entries of 164 make 5 + 984 = 989. In the body the page comes
    // before the kind, the reverse of this function's parameters.
    kit::LeBytes b(989);
    // claimedCount lets the header name a different number of rows than the body carries; -1 takes
    // the real number of entries.
    b.At(0).U8(result).U8(page).U8(kind).U8(pages).U8(uint8_t(claimedCount < 0 ? entries.size() : claimedCount));
    // Stops after six entries, since a seventh would start at 989, the end of the body.
    for (size_t i = 0; i < entries.size() && i < 6; ++i) b.At(5 + 164 * int(i)).Bytes(entries[i]);
    return kit::BodyOf(b);
}

// One result byte and a 61-byte item record make the 62-byte answer. The record's bag and slot say
// where the claimed item goes, unlike the list entries, which carry 255 in both.
std::vector<uint8_t> ClaimAnswer(uint32_t type, uint32_t id, uint8_t inventory, uint8_t slot, uint8_t result = 0) {
    kit::QrItemBytes item;
    item.type = type;
    item.id = id;
    item.inventory = inventory;
    item.slot = slot;
    return kit::BodyOf(kit::LeBytes().U8(result).Bytes(item.Bytes()));
}

// The client side runs in this process and the server is a double behind a real link. Tests open
// the manager, read its requests with Sent, and hand answers straight to the handlers with
// Dispatch, so an answer can arrive in whatever order a test wants. The members are built in the
// order they are declared and destroyed in reverse, and some of them lean on that order.
class LootWindows : public ::testing::Test {
protected:
    // Files go to the temporary root before the objects that read them are made, and the globals
    // are set before a window is opened. The link to the double comes last, after both protocol
    // sets are registered.
    void SetUp() override {
        // Under this tag switches 197 and 198 count as on, which is why a new manager starts with
        // missingTabs at 0.
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        kit::TempDataRoot& root = images.root;
        for (const PageFile& f : PageFiles())
            root.WriteFile(std::string("bitmaps/interface4/ui/") + f.name, PageLayout(f.count, f.texts, f.listBox));
        // Six is the one control count with which the reel window opens.
        WriteReel(6);
        root.WriteFile("sound/interface/theft_success.wav", kit::MakeWav(std::vector<int16_t>(400, 9), 1, 8000));
        root.WriteFile("sound/interface/fail.wav", kit::MakeWav(std::vector<int16_t>(400, 9), 1, 8000));
        root.WriteFile("sound/interface/click.wav", kit::MakeWav(std::vector<int16_t>(400, 9), 1, 8000));
        sound.Start();
        // The item data and the weapon table must be on disk before the item manager is built from
        // the root, because Script(kSword) below looks up a loaded record.
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        kit::AddItemRecord(weapons, layout, int(kSword), "Sword", 1);
        kit::AddItemRecord(weapons, layout, int(kAxe), "Axe", 1);
        kit::AddItemRecord(weapons, layout, int(kBow), "Bow", 1);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        // This attribute is the base of the fee. With 1000 here and the rates 2.5 and 5.0 below,
        // the sword costs 25 on the first list and 50 on the second.
        Script(kSword).attributes.Set(3, 1000);
        reserved.ParseArgs("SKEY_BOOTY_COMMISSION_RATE = 2.5; SKEY_BOOTY_COMMISSION_RATE_SERVER = 5.0;",
                           CReservedDef::GetKeyIndex("KEY_BATTLEMODE"));
        // The player stands at the origin with id 77, the id that the notice test treats as its
        // own.
        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 77).At(0, 0, 0).Insert(world.Scene())));
        // The keeper at (600, 800, 0) is exactly 1000 from the player, the farthest distance at
        // which the window stays open.
        keeper = kit::EntityBuilder(5, kKeeper & 0xFFFF, kKeeperId).At(600, 800, 0).Insert(world.Scene());
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = player.get();
        slots = player->GetItemSlotManager();
        slots->SetOwner(player.get());
        RegisterLootProtocols(core);
        RegisterHonorRewardProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    // The fixture's pointer owns the player and frees it before the scene is destroyed, as it is
    // declared later. The scene must therefore let go of the player here, and the global must not
    // outlive it.
    void TearDown() override {
        sound.Stop();
        world.Scene().RemoveEntity(player.get());
        g_pPlayerEntity = nullptr;
    }
    // Writes the reel's layout with the given number of image controls, all stacked at (0, 0), and
    // adds a picture for each one.
    void WriteReel(int controls) {
        kit::UiLayoutFile reel;
        for (int i = 0; i < controls; ++i) {
            // Controls 0 and 1 take the images after the four reel pictures: 0xA05 and 0xA06.
            // Controls 2 to 5 take 0xA01 to 0xA04, so a layout of five lacks the last picture.
            const int id = i < 2 ? kReelImage + 4 + i : kReelImage + i - 2;
            images.Add(id, 60, 40);
            kit::UiControlRecord image = kit::LayoutControl(1, 0, 0, 60, 40);
            image.imageId = id;
            reel.controls.push_back(image);
        }
        images.root.WriteFile("bitmaps/interface4/ui/08_uieffect.ui", reel.Bytes());
    }
    // The lookup gives a const script; the cast lets SetUp change an attribute after loading. The
    // type must be one of those added to the weapon table, as the result is dereferenced at once.
    CItemScript& Script(uint32_t type) { return *const_cast<CItemScript*>(items->GetItemScriptManager()->Find(int(type))); }
    // The manager opened for the keeper on its first (all-items) page; its request taken.
    void OpenManager() {
        // The fixture keeps a plain pointer to the window and does not delete it. The keeper is
        // set before opening, since the open window measures its distance to him. With a working
        // link, opening sends 0x2404 and sets isBusy, so a test that goes on to other pages first
        // takes that frame with Sent(1) and then clears the flag or answers.
        ui.AddWindow(booty = new CUIBootyMgr(&ui));
        booty->SetNpc(EntityKey(kKeeper, kKeeperId));
        ui.OpenWindow(CUIBootyMgr::kWindowId, 0);
    }
    // Flushes the client's queue, waits, and returns every frame received since the last call,
    // which may be more or fewer than count. Callers check the size before they index the result.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core.FlushSend();
        // With a count of 0 the call still waits briefly for a frame, so an empty result means
        // that none came in that time and not that the test looked too early.
        if (count) EXPECT_TRUE(server.WaitForFrames(count));
        else server.WaitForFrames(1, 200);
        auto frames = server.TakeReceived();
        return frames;
    }
    // Goes through the window manager like a real mouse, so the page must be the one shown. The
    // position is read at the time of the click, which keeps it right after the window was
    // dragged. The ASSERT leaves this helper alone; the calling test runs on.
    void Click(CUIBase& page, int control) {
        const CUIControlBase* c = page.GetControl(control);
        ASSERT_NE(c, nullptr);
        cursor.MoveTo(c->GetX() + c->GetWidth() / 2, c->GetY() + c->GetHeight() / 2);
        ui.OnLButtonDown();
        ui.OnLButtonUp();
    }
    // Switches pages with the shown page's tab button.
    void Tab(int control) { Click(*booty->ShownPage(), control); }
    // Hands the body to the registered handler without the socket, so its effect is complete on
    // return. The return value does not tell whether the body was accepted: a body one byte short
    // also gives 0.
    int Dispatch(uint32_t opcode, const std::vector<uint8_t>& body) { return kit::DispatchBody(core, opcode, body); }
    // Each line reads text, slash, chat type: the text with id 2518 posted as type 6 is "T2518/6".
    std::vector<std::string> Chat() {
        std::vector<std::string> lines;
        for (const auto& line : chat.History()) lines.push_back(line.text + "/" + std::to_string(line.type));
        return lines;
    }
    // Looks for the whole line, type included, anywhere in the history; tests that care about the
    // latest line use Chat().back().
    bool Posted(const std::string& line) {
        const auto lines = Chat();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::string TextOf(CUIBase& page, int control) {
        auto* box = dynamic_cast<CUIControlTextBox*>(page.GetControl(control));
        return box ? box->GetText() : "<none>";
    }
    // A part of the path is enough, so tests can name the file without its folder.
    bool Played(const std::string& name) {
        for (const std::string& p : sound.Played())
            if (p.find(name) != std::string::npos) return true;
        return false;
    }
    // Puts a new item straight into bag 1, with no message from the server. The slot manager gets
    // the raw pointer; the returned one is for looking, not for deleting.
    NuvorItem* Give(uint32_t type, uint32_t id, int slot) {
        auto* item = new NuvorItem(NuvorID2(type, id), &Script(type));
        EXPECT_TRUE(slots->SetItem(1, slot, item, nullptr));
        return item;
    }

    kit::TextInputRig rig;
    kit::UiImages images;
    // Built on the root inside images, so images has to be declared first.
    kit::SoundRig sound{images.root};
    kit::CursorState cursor;
    CContentsManager contents;
    CUIMgr ui{false};
    kit::ChatTexts texts{205, 1102, 1500, 2518, 3610, 3611, 3612, 3701, 3702, 3703, 3704, 3705, 3706,
                         3707, 3708, 3709, 3710, 3711, 3712, 3713, 3714, 3715, 7801, 10003};
    CChatWindows chat;
    // The path does not exist, so the rates come from the ParseArgs call in SetUp.
    CReservedDef reserved{"/nonexistent"};
    kit::EntityWorld world;
    std::unique_ptr<NuvorItemManager> items;
    NetLocker locks;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    // Declared after world so that it is destroyed first; TearDown has taken the player out of the
    // scene by then.
    std::unique_ptr<CPlayer> player;
    // Plain pointers into objects held elsewhere. keeper and slots are set in SetUp, booty stays
    // null until OpenManager.
    EntityObjectClass* keeper = nullptr;
    NuvorItemSlotManager* slots = nullptr;
    CUIBootyMgr* booty = nullptr;
};

// ---------------------------------------------------------------- results and layouts

TEST_F(LootWindows, ResultCodesPostTheirTextsAndUnknownCodesTheirNumber) {
    // Codes may share a text, as 2 and 13 do. Code 23 lies between known codes and still falls
    // back to its number, and a negative code keeps its sign.
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "T7801"},  {2, "T2518"},  {3, "T3701"},  {5, "T3705"},  {7, "T3708"},  {13, "T2518"},
        {15, "T3704"}, {19, "T3706"}, {20, "T3707"}, {21, "T3703"}, {22, "T3712"}, {24, "T3715"},
        {25, "T1102"}, {23, "Error Code : 23"}, {0, "Error Code : 0"}, {26, "Error Code : 26"},
        {-4, "Error Code : -4"}, {255, "Error Code : 255"}};
    for (const auto& [code, text] : cases) {
        ShowLootResult(code);
        ASSERT_FALSE(Chat().empty());
        EXPECT_EQ(Chat().back(), text + "/6") << code;
    }
}

TEST_F(LootWindows, PagesCheckTheirControlCountsLessTheMissingTabs) {
    OpenManager();
    EXPECT_EQ(booty->missingTabs, 0);
    for (int i = 0; i < CUIBootyMgr::kPages; ++i) {
        ASSERT_NE(booty->GetPage(i), nullptr) << i;
        EXPECT_TRUE(booty->GetPage(i)->IsOpenable()) << i;
        // The pages share one inner window id, so a page is told apart by its index and not by its
        // id.
        EXPECT_EQ(booty->GetPage(i)->GetId(), CUIBase::kInnerWindowId);
    }
    EXPECT_EQ(booty->ShownIndex(), 0);
    // The assassin switch off: one tab fewer on every page, and no assassin page.
    contents.RegisterContent(198, 0, TAG_1_0_0_0, -1);
    {
        // The switches are read when a manager is built, so each change needs a new one. This one
        // expects 71 controls on the first page, and the file still has 72.
        CUIBootyMgr full(&ui);
        EXPECT_EQ(full.missingTabs, 1);
        EXPECT_EQ(full.GetPage(6), nullptr);
        // Stops before 6, because that page does not exist here.
        for (int i = 0; i < 6; ++i) EXPECT_FALSE(full.GetPage(i)->IsOpenable()) << i;
    }
    for (const PageFile& f : PageFiles())
        images.root.WriteFile(std::string("bitmaps/interface4/ui/") + f.name, PageLayout(f.count - 1, f.texts, f.listBox));
    // Built after the files were rewritten with one control fewer, so count and expectation agree
    // again.
    CUIBootyMgr fewer(&ui);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(fewer.GetPage(i)->IsOpenable()) << i;
    // Selecting the absent page leaves no page selected.
    fewer.SelectPage(6);
    EXPECT_EQ(fewer.ShownIndex(), -1);
    // Both switches off: two fewer.
    contents.RegisterContent(197, 0, TAG_1_0_0_0, -1);
    CUIBootyMgr none(&ui);
    EXPECT_EQ(none.missingTabs, 2);
    // Two missing tabs ask for 70 controls on the first page, while its file has 71.
    EXPECT_FALSE(none.GetPage(0)->IsOpenable());

    // The reel needs exactly six controls.
    EXPECT_TRUE(CUIRobber(&ui).IsOpenable());
    // One control short of six. The next window reads the file afresh and refuses to open.
    WriteReel(5);
    EXPECT_FALSE(CUIRobber(&ui).IsOpenable());
}

// ---------------------------------------------------------------- requests

TEST_F(LootWindows, PagesSendTheirListRequestsAndPagingRefusesAtTheEnds) {
    OpenManager();
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2404);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0}));
    EXPECT_EQ(booty->isBusy, 1);
    // A tab while the request is out: the personal page refuses with 2 and sends nothing.
    Tab(2);
    // The busy flag blocks the request and not the switch: the page is shown although it could not
    // ask for its lists.
    EXPECT_EQ(booty->ShownIndex(), 1);
    EXPECT_EQ(Chat().back(), "T2518/6");
    EXPECT_TRUE(Sent(0).empty());
    // A body of zeros is a valid answer: result 0 and no items. It ends the wait and frees the
    // pages.
    ASSERT_EQ(Dispatch(0x2404, kit::BodyOf(kit::LeBytes(1832))), 0);
    EXPECT_EQ(booty->isBusy, 0);

    // The personal page: {1, 1} and {1, 2}; the guild tab without a guild: result 7, nothing changes.
    Tab(2);  // control 2 of the personal page: back to the all-items page
    EXPECT_EQ(booty->ShownIndex(), 0);
    // Going back asked for the items again. The answer is dispatched before Sent takes the frame,
    // which works because Dispatch does not pass through the double.
    ASSERT_EQ(Dispatch(0x2404, kit::BodyOf(kit::LeBytes(1832))), 0);
    Sent(1);
    Tab(2);
    EXPECT_EQ(booty->ShownIndex(), 1);
    frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].opcode, 0x2402);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{1, 1}));
    EXPECT_EQ(frames[1].body, (std::vector<uint8_t>{1, 2}));
    Tab(3);
    EXPECT_EQ(Chat().back(), "T3708/6");
    EXPECT_EQ(booty->ShownIndex(), 1);

    // One busy flag for both: the first answer frees the pages.
    ASSERT_EQ(Dispatch(0x2402, ListAnswer(1, 1, 2, {Entry(kSword, 0x61, 1)})), 0);
    EXPECT_EQ(booty->isBusy, 0);
    auto* person = booty->ListPage(1);
    // Previous on page 1: 19; next on page 1 of 2 asks for page 2; next on the last page: 20.
    Click(*person, 37);
    EXPECT_EQ(Chat().back(), "T3706/6");
    Click(*person, 38);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    // The body is {page, kind}: page 2 of list kind 1.
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{2, 1}));
    // The request for page 2 is still open, so a second press is refused with the busy text
    // instead of asking twice.
    Click(*person, 38);
    EXPECT_EQ(Chat().back(), "T2518/6");
    ASSERT_EQ(Dispatch(0x2402, ListAnswer(1, 2, 2, {})), 0);
    Click(*person, 38);
    EXPECT_EQ(Chat().back(), "T3707/6");
    // The second list had no answer: page 0 of 0, next gives 20.
    Click(*person, 40);
    EXPECT_EQ(Chat().back(), "T3707/6");
    EXPECT_TRUE(Sent(0).empty());

    // With a guild the guild page asks {1, 3} and {1, 4}.
    player->SetGuildId(5);
    Tab(3);
    EXPECT_EQ(booty->ShownIndex(), 2);
    frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{1, 3}));
    EXPECT_EQ(frames[1].body, (std::vector<uint8_t>{1, 4}));
}

TEST_F(LootWindows, AFailedSendLeavesThePagesFree) {
    // Done before the manager opens, so its very first request fails as well. If a failed send
    // left isBusy set, each later page would refuse, as no answer would come to clear it.
    core.ReplaceLink(0);  // link 0 no longer connected: every send fails
    OpenManager();
    EXPECT_EQ(booty->isBusy, 0);
    Tab(2);
    EXPECT_EQ(booty->ShownIndex(), 1);
    EXPECT_EQ(booty->isBusy, 0);
    Tab(4);
    EXPECT_EQ(booty->ShownIndex(), 3);
    EXPECT_EQ(booty->isBusy, 0);
    // Searches the whole history, so a busy refusal at either tab change would be found.
    EXPECT_FALSE(Posted("T2518/6"));
}

TEST_F(LootWindows, ClaimsSendTheItemIdAndTheAnswerPutsItIntoTheBags) {
    OpenManager();
    Sent(1);
    // Clears the flag by hand in place of answering 0x2404, so that the personal page can send its
    // requests.
    booty->isBusy = 0;
    Tab(2);
    Sent(2);
    // The sword in both lists (second-list state 1 is dimmed and refused), the axe in the first.
    ASSERT_EQ(Dispatch(0x2402, ListAnswer(1, 1, 1, {Entry(kSword, 0x61, 1), Entry(kAxe, 0x62, 1)})), 0);
    ASSERT_EQ(Dispatch(0x2402, ListAnswer(2, 1, 1, {Entry(kSword, 0x61, 1), Entry(kBow, 0x63, 0)})), 0);
    auto* person = booty->ListPage(1);
    EXPECT_EQ(person->GetList(0).rows[0].text[0], "Kim");
    // The fourth value of the entry, written at offset 72; it shows that the reader steps over the
    // texts correctly.
    EXPECT_EQ(person->GetList(0).rows[0].value[3], 14);
    // No row chosen: 22. A second-list row of state 1: 21.
    Click(*person, 5);
    EXPECT_EQ(Chat().back(), "T3712/6");
    Click(*person, 43);
    EXPECT_EQ(person->Selected(1), 0);
    Click(*person, 5);
    EXPECT_EQ(Chat().back(), "T3703/6");
    // The fee of the sword: trunc(2.5 x 0.01 x 1000) = 25 on the first list, 50 on the second.
    person->Show();
    EXPECT_EQ(TextOf(*person, 31), "25");
    EXPECT_EQ(TextOf(*person, 67), "50");
    EXPECT_EQ(TextOf(*person, 19), "Lee");
    EXPECT_EQ(TextOf(*person, 55), "Kim");
    EXPECT_EQ(TextOf(*person, 41), "1 / 1");
    // Row 1 is the axe, which has no attribute 3, so there is nothing to take a share of.
    EXPECT_EQ(CUIBootyListPage::Fee(person->GetList(0).rows[1].item.get(), false), 0);
    // The first-list sword: 0x2405 {0x61}.
    Click(*person, 7);
    EXPECT_EQ(person->Selected(0), 0);
    // The two lists share one choice: picking a row in the first drops the one in the second, so a
    // claim is always for a single item.
    EXPECT_EQ(person->Selected(1), -1);
    Click(*person, 5);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2405);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x61, 0, 0, 0}));
    EXPECT_EQ(booty->isBusy, 1);
    // The answer: into bag 1, slot 4; the sword leaves both lists and both lists are asked again.
    ASSERT_EQ(Dispatch(0x2405, ClaimAnswer(kSword, 0x61, 1, 4)), 0);
    NuvorItem* got = slots->FindItemByItemId(0x61);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->GetSlot(), 4);
    EXPECT_EQ(Chat().back(), "[Sword] T1500/6");
    // The rows are cleared by item id 0x61, in both lists. The axe and the bow in row 1 have other
    // ids and stay.
    EXPECT_EQ(person->GetList(0).rows[0].item, nullptr);
    EXPECT_EQ(person->GetList(1).rows[0].item, nullptr);
    EXPECT_NE(person->GetList(0).rows[1].item, nullptr);
    EXPECT_NE(person->GetList(1).rows[1].item, nullptr);
    frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{1, 1}));
    EXPECT_EQ(frames[1].body, (std::vector<uint8_t>{1, 2}));

    // A claim answer for a page no longer shown (the all-items page) is dropped, the flag cleared.
    Tab(2);
    EXPECT_EQ(booty->ShownIndex(), 0);
    ASSERT_EQ(Dispatch(0x2405, ClaimAnswer(kAxe, 0x62, 1, 5)), 0);
    EXPECT_EQ(booty->isBusy, 0);
    EXPECT_EQ(slots->FindItemByItemId(0x62), nullptr);
    // A refusal posts its text.
    ASSERT_EQ(Dispatch(0x2405, ClaimAnswer(kAxe, 0x62, 1, 5, 9)), 0);
    EXPECT_EQ(Chat().back(), "T3704/6");
}

TEST_F(LootWindows, ListAnswersRouteByKindAndClampTheirCounts) {
    OpenManager();
    Sent(1);
    auto* person = booty->ListPage(1);
    // Kinds 5 and 9 only clear the busy flag.
    for (uint8_t kind : {5, 9, 200}) {
        booty->isBusy = 1;
        ASSERT_EQ(Dispatch(0x2402, ListAnswer(kind, 1, 1, {Entry(kSword, 0x61, 1)})), 0);
        EXPECT_EQ(booty->isBusy, 0);
    }
    for (int page : {1, 2, 5, 6})
        for (int l = 0; l < 2; ++l) EXPECT_EQ(booty->ListPage(page)->GetList(l).rows[0].item, nullptr);
    // A closed page takes its answer; a count above 6 keeps six rows; a long name stops at its field.
    std::string longName(40, 'n');
    std::vector<std::string> six(6, Entry(kAxe, 0x70, 0));
    // The first row's name is longer than its 21-byte field and has no zero byte there, so the
    // reader has to stop by length.
    six[0] = Entry(kAxe, 0x70, 0, longName);
    // Kind 2 goes to the second list of the personal page while the all-items page is shown. The
    // header claims 200 rows and the body holds six.
    ASSERT_EQ(Dispatch(0x2402, ListAnswer(2, 1, 3, six, 0, 200)), 0);
    EXPECT_EQ(person->GetList(1).pageCount, 3);
    for (int i = 0; i < 6; ++i) EXPECT_NE(person->GetList(1).rows[i].item, nullptr);
    EXPECT_EQ(person->GetList(1).rows[0].text[0], std::string(21, 'n'));
    // Kind 6 fills the first list of page 5, and kind 8 the second list of page 6.
    ASSERT_EQ(Dispatch(0x2402, ListAnswer(6, 1, 1, {Entry(kBow, 0x71, 0)})), 0);
    ASSERT_EQ(Dispatch(0x2402, ListAnswer(8, 1, 1, {Entry(kBow, 0x72, 0)})), 0);
    EXPECT_NE(booty->ListPage(5)->GetList(0).rows[0].item, nullptr);
    EXPECT_NE(booty->ListPage(6)->GetList(1).rows[0].item, nullptr);
    // Short bodies are dropped whole.
    booty->isBusy = 1;
    // One byte short of 989. The flag stays set, which shows that not even the header was acted
    // on.
    ASSERT_EQ(Dispatch(0x2402, std::vector<uint8_t>(988, 0)), 0);
    EXPECT_EQ(booty->isBusy, 1);

    // The all-items answer: 30 at most.
    kit::LeBytes all(1832);
    // Claims 99 items where 2 + 30 x 61 = 1832 bytes leave room for 30.
    all.At(0).U8(0).U8(99);
    for (int i = 0; i < 30; ++i) {
        kit::QrItemBytes item;
        item.type = i < 2 ? kSword : kAxe;
        item.id = 0x100 + uint32_t(i);
        all.At(2 + 61 * i).Bytes(item.Bytes());
    }
    ASSERT_EQ(Dispatch(0x2404, kit::BodyOf(all)), 0);
    CUIBooty_All* allPage = booty->AllPage();
    EXPECT_EQ(allPage->ItemCount(), 30);
    ASSERT_NE(allPage->Item(29), nullptr);
    allPage->Show();
    // The names start at control 39, so the last of the 30 is at 39 + 29 = 68.
    EXPECT_EQ(TextOf(*allPage, 39), "Sword");
    EXPECT_EQ(TextOf(*allPage, 68), "Axe");
}

TEST_F(LootWindows, TheRecordPageSumsAndClaimsAWholePage) {
    OpenManager();
    Sent(1);
    booty->isBusy = 0;
    Tab(4);
    EXPECT_EQ(booty->ShownIndex(), 3);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2403);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{1}));
    // Three rows, amounts above 32 bits: the total shows whole.
    kit::LeBytes record(404);
    // Header: result 0, page 1, 2 pages, 3 rows. Ten rows of 40 bytes follow, which gives 4 + 400
    // = 404.
    record.At(0).U8(0).U8(1).U8(2).U8(3);
    // The first two amounts are each above 4,294,967,295. Cut to 32 bits, either the row or the
    // sum of 12,000,000,012 would come out wrong.
    const uint64_t amounts[3] = {5000000000ull, 7000000000ull, 12};
    for (int i = 0; i < 3; ++i)
        record.At(4 + 40 * i).U32(0xA0 + uint32_t(i)).U32(0).U32(kSword).U32(0).U32(0).U32(0).U32(86400 * 10).U32(86400 * 11).U64(amounts[i]);
    ASSERT_EQ(Dispatch(0x2403, kit::BodyOf(record)), 0);
    auto* page = booty->RecordPage();
    EXPECT_EQ(page->RowCount(), 3);
    EXPECT_EQ(page->GetRow(1).amount, 7000000000ull);
    page->Show();
    EXPECT_EQ(page->Total(), 12000000012ull);
    EXPECT_EQ(TextOf(*page, 5), "12,000,000,012");
    EXPECT_EQ(TextOf(*page, 26), "Sword");
    EXPECT_EQ(TextOf(*page, 10), "1 / 2");
    // Claim: 44 bytes, three keys, seven zero keys, count 3.
    Click(*page, 6);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2406);
    kit::LeBytes claim;
    // The ten key places are sent whatever the row count: 3 x 4 bytes of keys, 28 zeros and the
    // count make 44.
    claim.U32(0xA0).U32(0xA1).U32(0xA2).Zeros(28).U32(3);
    EXPECT_EQ(frames[0].body, kit::BodyOf(claim));
    // The claim answer asks the shown page again.
    ASSERT_EQ(Dispatch(0x2406, std::vector<uint8_t>(18, 0)), 0);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2403);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{1}));
    // An empty page: result 24; a row count above 10 keeps ten.
    record.At(1).U8(2).U8(2).U8(0);
    ASSERT_EQ(Dispatch(0x2403, kit::BodyOf(record)), 0);
    Click(*page, 6);
    EXPECT_EQ(Chat().back(), "T3715/6");
    page->Show();
    EXPECT_EQ(TextOf(*page, 5), "0");
    Click(*page, 9);
    EXPECT_EQ(Chat().back(), "T3707/6");
    // The header claims 77 rows; the body has places for ten.
    record.At(3).U8(77);
    ASSERT_EQ(Dispatch(0x2403, kit::BodyOf(record)), 0);
    EXPECT_EQ(page->RowCount(), 10);
}

TEST_F(LootWindows, TheKeeperMustStandWithinAThousandUnits) {
    OpenManager();
    Sent(1);
    // (600, 800, 0): exactly 1000 away.
    ui.Update(0.1f);
    ui.Update(0.1f);
    EXPECT_TRUE(ui.IsWindowOpen(CUIBootyMgr::kWindowId));
    // One unit further: the square root of 360,000 + 641,601 is about 1000.8, just over the limit.
    keeper->position = Vector3(600, 801, 0);
    ui.Update(0.1f);
    ui.Update(0.1f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIBootyMgr::kWindowId));
}

TEST_F(LootWindows, TheNoticeNamesTheItemForTheOwnPlayerOnly) {
    OpenManager();
    // The body is the result, the player's id and the item type. Id 77 is the fixture's player, 78
    // somebody else.
    ASSERT_EQ(Dispatch(0x2401, kit::BodyOf(kit::LeBytes().U8(0).U32(77).U32(kSword))), 0);
    EXPECT_EQ(Chat().back(), "[Sword] T3713/6");
    ASSERT_EQ(Dispatch(0x2401, kit::BodyOf(kit::LeBytes().U8(0).U32(78).U32(kSword))), 0);
    EXPECT_EQ(Chat().back(), "T3714/6");
    ASSERT_EQ(Dispatch(0x2401, kit::BodyOf(kit::LeBytes().U8(23).U32(77).U32(kSword))), 0);
    EXPECT_EQ(Chat().back(), "Error Code : 23/6");
    const size_t lines = Chat().size();
    // A type without a script has no name to show, so no line is posted, although the id is the
    // player's own.
    ASSERT_EQ(Dispatch(0x2401, kit::BodyOf(kit::LeBytes().U8(0).U32(77).U32(0x999999))), 0);
    EXPECT_EQ(Chat().size(), lines);
}

TEST_F(LootWindows, TheTitleBarDragsEveryPageTheTotalShowsItsTipAndTheHelpHasItsRows) {
    OpenManager();
    Sent(1);
    booty->isBusy = 0;
    // Pressed on the title bar and moved by (37, 21): every page moves with the shown one.
    CUIBase& all = *booty->ShownPage();
    const int x0 = all.GetX(), y0 = all.GetY();
    const CUIControlBase* title = all.GetControl(0);
    const int gx = title->GetX() + 5, gy = title->GetY() + 5;
    // The press fixes the point where the title bar is held; the pages then move by the cursor's
    // distance from it, 37 and 21.
    cursor.MoveTo(gx, gy);
    ui.OnLButtonDown();
    cursor.MoveTo(gx + 37, gy + 21);
    ui.OnMouseMove();
    ui.OnLButtonUp();
    EXPECT_EQ(all.GetX(), x0 + 37);
    EXPECT_EQ(all.GetY(), y0 + 21);
    // Covers the hidden pages too: if they stayed behind, changing tabs would make the window
    // jump.
    for (int i = 0; i < CUIBootyMgr::kPages; ++i) {
        EXPECT_EQ(booty->GetPage(i)->GetX(), x0 + 37) << i;
        EXPECT_EQ(booty->GetPage(i)->GetY(), y0 + 21) << i;
    }
    // The record page's tip: only while the cursor is over the total (control 5).
    Tab(4);
    auto* record = booty->RecordPage();
    const CUIControlBase* total = record->GetControl(5);
    cursor.MoveTo(total->GetX() + 3, total->GetY() + 3);
    ui.OnMouseMove();
    EXPECT_TRUE(record->TipShown());
    const CUIControlBase* other = record->GetControl(20);
    cursor.MoveTo(other->GetX() + 3, other->GetY() + 3);
    ui.OnMouseMove();
    EXPECT_FALSE(record->TipShown());
    // The help page: 19 rows, and it sends nothing.
    ASSERT_EQ(Dispatch(0x2403, kit::BodyOf(kit::LeBytes(404))), 0);
    Sent(0);
    Click(*record, 66);
    EXPECT_EQ(booty->ShownIndex(), 4);
    auto* list = dynamic_cast<CUIControlListBox*>(booty->ShownPage()->GetControl(7));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 19);
    EXPECT_TRUE(Sent(0).empty());
}

// ---------------------------------------------------------------- the theft reel

class TheftReel : public LootWindows {
protected:
    // The base SetUp must run first: it writes the reel's files, which the window needs when it is
    // built.
    void SetUp() override {
        LootWindows::SetUp();
        contents.RegisterContent(184, 1, TAG_1_0_0_0, -1);
        ui.AddWindow(robber = new CUIRobber(&ui));
        ASSERT_TRUE(robber->IsOpenable());
    }
    // The thief's 196 bytes: result, amount, count, three items for bag 1 slots 10..12.
    std::vector<uint8_t> Steal(int32_t count, uint8_t result = 0) {
        // Result, a 64-bit amount and the count take 13 bytes; three records of 61 bring the body
        // to 196.
        kit::LeBytes b(196);
        b.At(0).U8(result).U64(1500).I32(count);
        // Writes three records at most, while the header keeps the count it was given, so Steal(7)
        // claims more items than it carries.
        for (int k = 0; k < 3 && k < count; ++k) {
            kit::QrItemBytes item;
            item.type = kAxe;
            item.id = 0x200 + uint32_t(k);
            item.inventory = 1;
            item.slot = uint8_t(10 + k);
            b.At(13 + 61 * k).Bytes(item.Bytes());
        }
        return kit::BodyOf(b);
    }
    // Frames of the game screen until the window closes; the number of frames run.
    int RunReel(int limit) {
        // The limit ends the loop if the window stays open; a return value equal to limit can mean
        // just that. Update may close the window, so Show is called only while it is active.
        int frames = 0;
        while (ui.IsWindowOpen(CUIRobber::kWindowId) && frames < limit) {
            ui.Update(1.0f / 30.0f);
            if (robber->IsActive()) robber->Show();
            ++frames;
        }
        return frames;
    }
    CUIEffectMgr effects;
    CUIRobber* robber = nullptr;
};

TEST_F(TheftReel, TheReelStopsOnThePictureOfTheCountThenAppliesTheItems) {
    // The two ends of the reel: no items stops on picture 1, three items on picture 4.
    for (int count : {0, 3}) {
        ui.OpenWindow(CUIRobber::kWindowId, 0);
        // Twenty frames without an answer: the reel keeps spinning at full speed until the
        // server's result names a picture to stop on.
        for (int i = 0; i < 20; ++i) {
            ui.Update(1.0f / 30.0f);
            robber->Show();
        }
        EXPECT_EQ(robber->runState, CUIRobber::kSpinning);
        EXPECT_EQ(robber->speed, 30.0f);
        ASSERT_EQ(Dispatch(kRobberInfoOpcode, Steal(count)), 0);
        EXPECT_EQ(robber->targetPicture, count + 1);
        // The picture in view when the reel stops (the finish then closes and resets the window).
        int16_t stoppedOn = 0;
        for (int frames = 0; frames < 5000 && ui.IsWindowOpen(CUIRobber::kWindowId); ++frames) {
            // Read before Update, because the finish resets the window and the picture with it.
            stoppedOn = robber->shownPicture;
            ui.Update(1.0f / 30.0f);
            if (robber->runState == CUIRobber::kStopped || !robber->IsActive()) break;
            robber->Show();
        }
        EXPECT_EQ(stoppedOn, count + 1) << count;
        EXPECT_TRUE(Played("theft_success.wav"));
        // A step of zero time lets a reel that has just stopped finish and close.
        ui.Update(0.0f);
        EXPECT_FALSE(ui.IsWindowOpen(CUIRobber::kWindowId));
        EXPECT_EQ(robber->hasStealResult, 0);
    }
    // Three items of the second theft in bag slots 10..12; the line of the gain.
    for (int k = 0; k < 3; ++k) EXPECT_NE(slots->FindItemByItemId(0x200 + uint32_t(k)), nullptr);
    EXPECT_TRUE(Posted("1,500 T3610 3 T3612/12"));
    // Each stop added the success effect and played the sound once.
    ASSERT_EQ(effects.Effects().size(), 2u);
    const auto played = sound.Played();
    EXPECT_EQ(std::count_if(played.begin(), played.end(),
                            [](const std::string& p) { return p.find("theft_success.wav") != std::string::npos; }),
              2);
    EXPECT_EQ(effects.Effects()[0]->kind, CUIEffectMgr::kSuccess);
}

TEST_F(TheftReel, ACountOutsideTheReelFinishesAtOnceAndARefusalFails) {
    ui.OpenWindow(CUIRobber::kWindowId, 0);
    // Seven would need picture 8, which the reel lacks. The result is applied inside the dispatch,
    // so sound, items and chat line are there before a frame has run.
    ASSERT_EQ(Dispatch(kRobberInfoOpcode, Steal(7)), 0);
    EXPECT_TRUE(Played("theft_success.wav"));
    for (int k = 0; k < 3; ++k) EXPECT_NE(slots->FindItemByItemId(0x200 + uint32_t(k)), nullptr);
    // The line repeats the header's count of 7, though the body brought three items.
    EXPECT_TRUE(Posted("1,500 T3610 7 T3612/12"));
    EXPECT_LE(RunReel(3), 1);
    EXPECT_FALSE(ui.IsWindowOpen(CUIRobber::kWindowId));

    // A refusal: the failure sound, nothing applied from the body, the window closes.
    const auto before = Chat();
    ui.OpenWindow(CUIRobber::kWindowId, 0);
    ASSERT_EQ(Dispatch(kRobberInfoOpcode, Steal(2, 5)), 0);
    EXPECT_TRUE(Played("fail.wav"));
    const auto after = Chat();
    // The number of gain lines is compared before and after, as the history still holds the one
    // from the first theft.
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const std::string& l) { return l.find("T3612") != std::string::npos; }),
              std::count_if(before.begin(), before.end(), [](const std::string& l) { return l.find("T3612") != std::string::npos; }));
    EXPECT_LE(RunReel(3), 1);
    EXPECT_FALSE(ui.IsWindowOpen(CUIRobber::kWindowId));
}

TEST_F(TheftReel, AVictimLosesAndGetsReplacementsAtOnceAndOnlyOnce) {
    // The item that the victim will lose, in bag 1, slot 3.
    NuvorItem* taken = Give(kSword, 0x61, 3);
    (void)taken;
    // Up to three replacements from 13 and up to three lost items from 196: 196 + 3 x 61 = 379.
    kit::LeBytes b(379);
    b.At(0).U8(0).U64(200).I32(1);
    kit::QrItemBytes replacement;
    // No bag or slot is set for the replacement. It ends up in slot 3, the place the lost sword
    // has just left.
    replacement.type = kBow;
    replacement.id = 0x301;
    b.At(13).Bytes(replacement.Bytes());
    kit::QrItemBytes lost;
    lost.type = kSword;
    lost.id = 0x61;
    lost.inventory = 1;
    lost.slot = 3;
    b.At(196).Bytes(lost.Bytes());
    // The player's own reel is running when the victim's result arrives.
    ui.OpenWindow(CUIRobber::kWindowId, 0);
    ASSERT_EQ(Dispatch(kRobberDetailOpcode, kit::BodyOf(b)), 0);
    EXPECT_EQ(slots->FindItemByItemId(0x61), nullptr);
    NuvorItem* placed = slots->FindItemByItemId(0x301);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetSlot(), 3);
    EXPECT_TRUE(Posted("200 T3610 1 T3611/12"));
    const size_t lines = Chat().size();
    // The own reel finishes: the victim's result is not applied again.
    ASSERT_EQ(Dispatch(kRobberInfoOpcode, Steal(0)), 0);
    // The own theft of nothing adds exactly one chat line when the reel finishes.
    RunReel(5000);
    const auto lines2 = Chat();
    EXPECT_EQ(std::count(lines2.begin(), lines2.end(), std::string("200 T3610 1 T3611/12")), 1);
    EXPECT_EQ(Chat().size(), lines + 1);
    // The same object as before, so the replacement was not made and placed a second time.
    EXPECT_EQ(slots->FindItemByItemId(0x301), placed);
}

}  // namespace loot_windows_test
