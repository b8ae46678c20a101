// The real client in the game frame: a text box typed into gives the keys back to the game when its
// window closes or when the player clicks the world. The trade search (F) focuses its search box as
// it opens; after typing into it and closing the window by its X, or by Enter and F, the inventory's
// hot key (I) opens the inventory instead of typing into a box nobody sees. The chat line still opens
// and sends on Enter afterwards. A click on the ground beside the open search ends its typing too,
// unless Shift is held.
#include "support/GameRoad.h"
#include "support/StallBodies.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The trade search's background (stall_search_frame), its layout 460 x 300 centred; the close
// button at 436, 2 and the search box at 12, 30 of it.
constexpr uint32_t kSearchFrame = 0x603084;
constexpr int kSearchW = 460, kSearchH = 300;

class TypingFocusClient : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
        searchX = (client().window.width - kSearchW) / 2;
        searchY = (client().window.height - kSearchH) / 2;
    }
    void TearDown() override {
        if (road.client.process.Pid() > 0) road.client.process.Kill();
    }
    kit::ShownClient& client() { return road.client; }

    // The search window's background covers most of its place.
    bool SearchShown() {
        kit::WindowShot shot;
        return shot.Read(client().x, client().window) &&
               shot.CountIn(kSearchFrame, 4, searchX, searchY, kSearchW, kSearchH) > kSearchW * kSearchH / 3;
    }
    bool WaitSearch(bool shown) {
        return kit::Eventually([&] { return SearchShown() == shown; }, 5000);
    }
    // The inventory (the right edge, 300 wide): most of its pixels changed from before.
    bool WaitInventoryChanged(const std::vector<uint32_t>& before) {
        return kit::Eventually([&] {
            const auto now = InventoryPicture();
            size_t differ = 0;
            for (size_t i = 0; i < now.size() && i < before.size(); ++i) differ += now[i] != before[i];
            return differ > now.size() / 3;
        }, 5000);
    }
    std::vector<uint32_t> InventoryPicture() {
        std::vector<uint32_t> rgb;
        client().x.ReadPixels(client().window.window, client().window.width - 300, 0, 300, client().window.height, rgb);
        return rgb;
    }
    void Click(int x, int y) { ASSERT_TRUE(client().x.Click(client().window.window, x, y, 1)); }
    // Letters typed as a person types them, each taken by the client before the next.
    void Type(const std::string& letters) {
        for (char c : letters) kit::PressKey(client(), std::string(1, c));
        kit::PressKeyAndWaitTaken(client(), "Shift_L", "raw key DIK 0x2A down");
    }
    void Shot(const std::string& name) {
        kit::WindowShot shot;
        if (shot.Read(client().x, client().window)) shot.SaveIfAsked(name);
    }

    kit::TempDataRoot root;
    kit::GameRoad road;
    int searchX = 0, searchY = 0;
};

TEST_F(TypingFocusClient, ATextBoxGivesTheHotKeysBackWhenItsWindowClosesOrTheWorldIsClicked) {
    // Typed into the search box, closed by its X: I opens the inventory.
    kit::PressKeyAndWaitTaken(client(), "f", "raw key DIK 0x21 down");
    ASSERT_TRUE(WaitSearch(true)) << client().Stderr();
    Click(searchX + 12 + 100, searchY + 30 + 10);
    Type("sword");
    Shot("focus-typed");
    Click(searchX + 436 + 10, searchY + 2 + 10);
    ASSERT_TRUE(WaitSearch(false)) << "the close button did not close the search";
    auto before = InventoryPicture();
    kit::PressKeyAndWaitTaken(client(), "i", "raw key DIK 0x17 down");
    EXPECT_TRUE(WaitInventoryChanged(before)) << "I typed into the closed search box instead of opening the inventory";
    Shot("focus-after-x");
    before = InventoryPicture();
    kit::PressKeyAndWaitTaken(client(), "i", "raw key DIK 0x17 down");
    ASSERT_TRUE(WaitInventoryChanged(before)) << "I did not close the inventory";

    // Typed again, Enter (the search goes out), F closes it: I opens the inventory.
    kit::PressKeyAndWaitTaken(client(), "f", "raw key DIK 0x21 down");
    ASSERT_TRUE(WaitSearch(true)) << client().Stderr();
    Type("potion");
    kit::PressKeyAndWaitTaken(client(), "Return", "raw key DIK 0x1C down");
    ASSERT_TRUE(kit::Eventually([&] {
        for (const auto& frame : road.server.Received())
            if (frame.body == kit::TradeSearchRequestBytes("potion")) return true;
        return false;
    }, 5000)) << "the typed search did not go out on Enter";
    kit::PressKeyAndWaitTaken(client(), "f", "raw key DIK 0x21 down");
    ASSERT_TRUE(WaitSearch(false)) << "F did not close the search";
    before = InventoryPicture();
    kit::PressKeyAndWaitTaken(client(), "i", "raw key DIK 0x17 down");
    EXPECT_TRUE(WaitInventoryChanged(before)) << "I did not open the inventory after the search closed by its hot key";
    Shot("focus-after-f");

    // The chat line: Enter opens it, the line goes out as the normal chat.
    ASSERT_TRUE(road.TypeChatLine("hello"));
    EXPECT_TRUE(kit::Eventually([&] {
        for (const auto& frame : road.server.Received())
            if (frame.opcode == 0x1F03 && std::string(frame.body.begin(), frame.body.end()).find("hello") != std::string::npos)
                return true;
        return false;
    }, 10000)) << client().Stderr();

    // The search open and typed into; a Shift-click on the ground below it keeps the typing (I types
    // into the box), a plain click ends it (I opens the inventory).
    kit::PressKeyAndWaitTaken(client(), "f", "raw key DIK 0x21 down");
    ASSERT_TRUE(WaitSearch(true)) << client().Stderr();
    Click(searchX + 12 + 100, searchY + 30 + 10);
    Type("sw");
    const int groundX = client().window.width / 2 - 200, groundY = searchY + kSearchH + 40;
    client().x.SendKey(client().window.window, "Shift_L", true);
    Click(groundX, groundY);
    client().x.SendKey(client().window.window, "Shift_L", false);
    before = InventoryPicture();
    kit::PressKeyAndWaitTaken(client(), "i", "raw key DIK 0x17 down");
    EXPECT_FALSE(WaitInventoryChanged(before)) << "a Shift-click on the world ended the typing";
    Click(groundX, groundY);
    kit::LetATickPass(client());
    before = InventoryPicture();
    kit::PressKeyAndWaitTaken(client(), "i", "raw key DIK 0x17 down");
    EXPECT_TRUE(WaitInventoryChanged(before)) << "a click on the world left the search box typing";
    Shot("focus-after-world-click");
}

}  // namespace
