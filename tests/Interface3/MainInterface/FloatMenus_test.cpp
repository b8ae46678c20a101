// The float menus over another character: the player menu (193) and the party and dungeon member
// menus (436, 437, 438): their place on the screen, the player menu's distance rule and the entries
// whose rules the edge cases name.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/PartyChiefMenu.h"
#include "Interface3/MainInterface/PartyMenu.h"
#include "Interface3/MainInterface/PartyRestrictMenu.h"
#include "Interface3/MainInterface/PlayerFloatMenu.h"
#include "Network/GmCommandMessages.h"
#include "Network/Disposer.h"
#include "Network/InvitationProtocols.h"
#include "Network/ItemMessages.h"
#include "Network/MessengerMessages.h"
#include "Network/ProtocolData.h"
#include "Skill/PartyMgr.h"
#include "app/state/ContentsManager.h"
#include "app/GameClientManager.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace float_menus_test {

// Drives the four menus through a window manager with a simulated cursor, and judges them by
// whether their window is open, by the target they hold and by the frames that reach a server
// double. The fixture puts the player at the origin, a second character 1000 units away, and
// connects before it creates the menus. A test opens a menu with the other character's key, picks
// an entry with Choose and reads the outcome with Sent. Sent also empties the double's record, so
// each check sees just the frames since the one before.
constexpr uint32_t kSelf = 77, kOther = 601;

// A menu layout: a column of `entries` buttons 92 x 20, 22 apart, in a 100-wide window.
std::string MenuLayout(int entries) {
    kit::UiLayoutFile file;
    file.width = 100;
    // Ten entries give a height of 224: the last button starts at 4 + 22 * 9 = 202 and ends at
    // 222, leaving 2 below it.
    file.height = 4 + 22 * entries;
    for (int i = 0; i < entries; ++i) file.controls.push_back(kit::LayoutControl(0, 4, 4 + 22 * i, 92, 20));
    return file.Bytes();
}

// Members are destroyed in reverse order, so player goes before world. The menus are handed to ui
// as raw pointers, and the fixture does not delete them.
class FloatMenus : public ::testing::Test {
protected:
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        root.WriteFile("bitmaps/interface4/ui/playermenu.ui", MenuLayout(10));
        root.WriteFile("bitmaps/interface4/ui/mini_party_click_1.ui", MenuLayout(5));
        root.WriteFile("bitmaps/interface4/ui/mini_party_click_2.ui", MenuLayout(3));
        root.WriteFile("bitmaps/interface4/ui/edungeon_list_click.ui", MenuLayout(4));
        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, kSelf).At(0, 0, 0).Insert(world.Scene())));
        g_pPlayerEntity = player.get();
        // 600 and 800 are the legs of a right triangle whose long side is 1000, so the character
        // starts exactly on the distance limit.
        other = kit::EntityBuilder(3, 0x100, kOther).At(600, 0, 800).Insert(world.Scene());
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        RegisterInvitationProtocols(core);
        RegisterGmCommandProtocols(core);
        RegisterMessengerProtocols(core);
        for (CUIBase* menu : std::initializer_list<CUIBase*>{playerMenu = new CPlayerFloatMenu(&ui), chief = new CPartyChiefMenu(&ui),
                                                              member = new CPartyMenu(&ui), restrict = new CPartyRestrictMenu(&ui)})
            ui.AddWindow(menu);
    }
    void TearDown() override {
        // The unique_ptr frees the player while the scene still exists, so the scene and the
        // global pointer must let go of it first.
        world.Scene().RemoveEntity(player.get());
        g_pPlayerEntity = nullptr;
    }
    // Registers under the same tag SetUp chose as the service tag; on and off become 1 and 0.
    void Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }
    // Flushes queued requests, then waits for count frames and fails if they do not come. With 0
    // it gives an unwanted frame a short time to arrive and ignores the result of the wait, so the
    // caller must check that the list is empty.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core.FlushSend();
        if (count) EXPECT_TRUE(server.WaitForFrames(count));
        else server.WaitForFrames(1, 200);
        auto frames = server.TakeReceived();
        return frames;
    }
    // Releases the button of the entry (from 1) through the window manager.
    void Choose(CUIBase& menu, int entry) {
        // Entry 10 is control 9. The point 10 in and 10 down lies inside a 92 x 20 button, and
        // controls report screen positions, so this works wherever the menu stands.
        const CUIControlBase* button = menu.GetControl(entry - 1);
        cursor.MoveTo(button->GetX() + 10, button->GetY() + 10);
        ui.OnLButtonDown();
        ui.OnLButtonUp();
    }

    kit::TextInputRig rig;
    kit::TempDataRoot root;
    kit::CursorState cursor;
    CContentsManager contents;
    CUIMgr ui{false};
    kit::ChatTexts texts{993, 7831, 7832};
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    std::unique_ptr<CPlayer> player;
    EntityObjectClass* other = nullptr;
    CPlayerFloatMenu* playerMenu = nullptr;
    CPartyChiefMenu* chief = nullptr;
    CPartyMenu* member = nullptr;
    CPartyRestrictMenu* restrict = nullptr;
};

TEST_F(FloatMenus, MenusOpenAtTheCursorPulledBackOnTheRightAndBottomOnly) {
    for (CUIBase* menu : std::initializer_list<CUIBase*>{playerMenu, chief, member, restrict}) {
        // A menu 100 wide asked to stand 10 from the right edge ends 100 from it, fully on the
        // screen.
        menu->SetPosition(g_ScreenWidth - 10, g_ScreenHeight - 5);
        EXPECT_EQ(menu->GetX(), g_ScreenWidth - menu->GetWidth()) << menu->GetId();
        EXPECT_EQ(menu->GetY(), g_ScreenHeight - menu->GetHeight()) << menu->GetId();
        // The buttons must move with the window; 4 is the left margin from MenuLayout.
        EXPECT_EQ(menu->GetControl(0)->GetX(), menu->GetX() + 4);
        menu->SetPosition(-30, -40);
        EXPECT_EQ(menu->GetX(), -30);
        EXPECT_EQ(menu->GetY(), -40);
    }
    cursor.MoveTo(200, 150);
    // Open is given no position: the place comes from the cursor, and the key is kept as the
    // target.
    playerMenu->Open(other->key.type, other->key.id);
    EXPECT_TRUE(ui.IsWindowOpen(CPlayerFloatMenu::kWindowId));
    EXPECT_EQ(playerMenu->GetX(), 200);
    EXPECT_EQ(playerMenu->GetY(), 150);
    EXPECT_EQ(playerMenu->target, other->key);
}

TEST_F(FloatMenus, ThePlayerMenuClosesBeyondAThousandUnits) {
    playerMenu->Open(other->key.type, other->key.id);
    other->position = Vector3(600, 0, 800);  // 1000 exactly
    playerMenu->Update(0.1f);
    // Carries out any close that Update asked for. Without this call the first half would pass
    // even if the menu had wrongly asked to close at the limit.
    ui.ProcessPendingClose();
    EXPECT_TRUE(ui.IsWindowOpen(CPlayerFloatMenu::kWindowId));
    EXPECT_EQ(playerMenu->target, other->key);
    // The distance is now about 1000.06, just past the limit.
    other->position = Vector3(600.1f, 0, 800);
    playerMenu->Update(0.1f);
    ui.ProcessPendingClose();
    EXPECT_FALSE(ui.IsWindowOpen(CPlayerFloatMenu::kWindowId));
    EXPECT_TRUE(playerMenu->target.IsNull());
}

TEST_F(FloatMenus, TheReportEntryNeedsAuthorityElevenAndStaysOpenBelowIt) {
    // Content 75 stays on throughout, so the authority level is the one thing that differs between
    // the two attempts.
    Switch(75, true);
    playerMenu->Open(other->key.type, other->key.id);
    player->authorityLevel = 10;
    // The entry is tried directly and then by a click; the single empty check below covers both.
    EXPECT_FALSE(playerMenu->RunEntry(10));
    Choose(*playerMenu, 10);
    EXPECT_TRUE(ui.IsWindowOpen(CPlayerFloatMenu::kWindowId));
    EXPECT_TRUE(Sent(0).empty());
    // With authority the selected player's name goes out as 21 bytes.
    player->authorityLevel = 11;
    // The menu is not opened again: this click relies on the refused one having left it open.
    Choose(*playerMenu, 10);
    EXPECT_FALSE(ui.IsWindowOpen(CPlayerFloatMenu::kWindowId));
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kGmBlackPointOpcode);
    // At most 20 characters are copied into 21 zeroed bytes, so the last byte stays zero even for
    // a long name.
    std::vector<uint8_t> name(21, 0);
    const std::string shown = other->GetName();
    std::copy(shown.begin(), shown.begin() + std::min<size_t>(shown.size(), 20), name.begin());
    EXPECT_EQ(frames[0].body, name);
}

TEST_F(FloatMenus, TheLeadersSummonNeedsItsSwitchAndTheMemberMenuFallsBackToTheGivenName) {
    kit::JoinParty(*player->GetParty(), kSelf, player->key.type, "Me");
    kit::JoinParty(*player->GetParty(), kOther, other->key.type, "Ann");
    Switch(164, false);
    chief->Open(other->key.type, other->key.id);
    // With content 164 off the entry sends nothing but still closes the menu, unlike the refused
    // report entry.
    Choose(*chief, 2);
    EXPECT_FALSE(ui.IsWindowOpen(CPartyChiefMenu::kWindowId));
    EXPECT_TRUE(Sent(0).empty());
    // The member's name, and for a key no longer in the party the name given at opening, goes out
    // in the friend request by name (0x1002, 21 bytes).
    member->Open(0x30100, 999, "Gone");
    // Id 999 never joined the party, which holds 77 and 601, so the name has to come from the one
    // given to Open.
    Choose(*member, 1);
    EXPECT_FALSE(ui.IsWindowOpen(CPartyMenu::kWindowId));
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1002u);
    EXPECT_EQ(frames[0].body, kit::ToVector(kit::LeBytes().Text("Gone", 21).Str()));
    // An empty name sends nothing and still closes.
    member->Open(0x30100, 999, "");
    Choose(*member, 1);
    EXPECT_FALSE(ui.IsWindowOpen(CPartyMenu::kWindowId));
    EXPECT_TRUE(Sent(0).empty());
    // A longer name than a character's is cut to 20 characters.
    member->Open(0x30100, 999, std::string(40, 'x'));
    Choose(*member, 1);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    // The body keeps its fixed 21 bytes: twenty letters of the forty and a closing zero.
    EXPECT_EQ(frames[0].body, kit::ToVector(kit::LeBytes().Text(std::string(20, 'x'), 21).Str()));
}

}  // namespace float_menus_test
