#pragma once
// The demo world's real-client walks as the README runs them: scripts/run-demo.sh starts
// kavel-demoserver on a world of the test's own, points the generated game folder at it and runs the
// client. A walk whose behaviour begins in the game may start there at once: the script then sends
// the client straight to the demo's gate with a character chosen ahead (the developer settings
// DeveloperGateServer, DeveloperGateService and CharacterIndex), past the login window, the server
// list and the character screen, which the walks of that road keep clicking through.
//
//   kit::TempDataRoot root;
//   kit::ShownClient client;
//   ASSERT_TRUE(kit::StartDemoWalk(client, root, why, 1)) << why;   // 1: the first character
//   ASSERT_TRUE(client.process.WaitForStderr(kit::GameRoad::kGameFrameTrace, 30000));
#include "support/ClientProcess.h"
#include "support/DemoClientRoad.h"

#include <sys/types.h>

#include <string>

namespace kit {

class TempDataRoot;

// Lays out the game folder in root, starts scripts/run-demo.sh on it (the client's and the demo's
// lines both go to client.process's standard error) and waits for the client's window. straightInAs
// 0: the client shows its login window; 1-4: it goes straight to the demo's gate and starts the
// account's character of that place in the list. client.env goes to the script too (its
// KAVEL_DEMO_* settings). False (with why) when a step fails.
bool StartDemoWalk(ShownClient& client, const TempDataRoot& root, std::string& why, int straightInAs = 0);
// The kavel-demoserver process the script started (its parent is the script's shell); 0 when none.
pid_t FindDemoServerBelow(pid_t parent);

// ---- The guide's roads by hand from a new character ----
//
// A walk as the guide sends a person: the README's run command (run-demo.sh) on a world of the walk's
// own, the login typed, the first server, a character made on the character screen and Start; from
// there only clicks and keys (no developer setting, no request sent for the client).
//
//   kit::HandWalk walk;
//   ASSERT_TRUE(walk.Begin("rowan", why)) << why;
//   ASSERT_TRUE(walk.WalkUpTo(0x50030, w / 4, 0, why)) << why;

// The login window typed into as a person does (ID, Tab, password, Enter), the list's first server
// and Connect: true once the character screen's list is in and its wait box gone.
bool LogInByHand(ShownClient& client, const std::string& account, const std::string& password, std::string& why);
// On the character screen: Create, "Human man", Create on its information pop-up, the name (lower-case
// letters and digits) typed into the creation window's name box, Create; true once the demo made it
// and the screen stands again with it chosen. With refusedFirst, that name is typed and Create
// pressed first: the client's own name check refuses it with its box (whose OK is pressed) and sends
// nothing, and the box is empty again for the name.
bool CreateCharacterByHand(ShownClient& client, const std::string& name, std::string& why, const std::string& refusedFirst = {});
// The character screen's Start with the character chosen: true once the game screen is laid out.
bool StartByHand(ShownClient& client, std::string& why);
// A new character's first entry shows the getting-started help, in the middle of the screen 140 below
// its top (above the chat windows): its X clicked as a person closes it; true once it is closed.
struct GettingStartedHelp {
    static constexpr int kWidth = 540, kHeight = 320, kTop = 140;
    int x = 0, y = 0;  // its top left on a screen of the client's size
    explicit GettingStartedHelp(const ShownClient& client) : x(client.window.width / 2 - kWidth / 2), y(kTop) {}
    int CloseX() const { return x + 526; }
    int CloseY() const { return y + 12; }
};
bool CloseGettingStartedHelp(ShownClient& client, std::string& why);
// A window come over the rectangle (most of it changed from before) and done fading in (four reads
// a frame or more apart alike), within the wait.
bool SettledOver(ShownClient& client, int x, int y, int width, int height, const WindowShot& before, int timeoutMs = 15000);

// The shop window (260 x 330, its top a run of its frame colour) found left of the inventory.
struct ShopAt {
    int x = 0, y = 0;
};

struct HandWalk : DemoGameClient {
    // The game with a character made by hand (name: lower-case letters and digits) on the account, its
    // getting-started help closed (unless it began in the tutorial, which shows none).
    bool Begin(const std::string& name, std::string& why, const std::string& account = "demo");
    // A line of the client's or the demo's (the script passes both) within the wait; LoggedMore: one
    // more than count.
    bool Logged(const std::string& text, int timeoutMs = 30000) { return client.process.WaitForStderr(text, timeoutMs); }
    bool LoggedMore(const std::string& text, size_t count, int timeoutMs = 30000) {
        return client.process.WaitForMoreInStderr(text, count, timeoutMs);
    }
    size_t Count(const std::string& text) { return client.process.CountInStderr(text); }
    // A request of the demo's log it left unanswered (empty when none).
    std::string Unanswered();
    // One more input tick taken.
    bool Tick() { return LetATickPass(client); }
    // The Right (or Left) arrow held for the ticks: the camera turns round the player, as a person turns
    // it to see a figure that a nearer one hides, and back.
    bool TurnCamera(bool right, int ticks);
    // A click on the ground at (x, y) (nothing under the pointer) and the walk to its end.
    bool WalkTo(int x, int y, std::string& why);
    // A left click on the NPC of the type (the eye looks for it from dx right of and dy below the
    // middle) and the walk up to it.
    bool WalkUpTo(uint32_t npcType, int dx, int dy, std::string& why);
    // The NPC right-clicked and its talk menu's row of the action clicked (kit::ClickNpcMenuAction);
    // with captioned, the row was first seen to hold a caption: lettering in its band from the
    // menu's left edge (a row whose text is missing stands blank).
    bool UseRow(uint32_t npcType, int dx, int action, std::string& why, int dy = 0, bool* captioned = nullptr);
    // The trade row of the NPC's menu: the shop beside the bags. The shops of weapons and armour (the
    // merchant's, the armourer's) have two trade rows, the first of them kEquipmentTradeRow.
    static constexpr int kTradeRow = 2, kEquipmentTradeRow = 47;
    bool OpenShop(uint32_t npcType, int dx, ShopAt& shop, std::string& why, int dy = 0, int tradeRow = kTradeRow);
    // The shop's goods in the cell (0 the first of its page), Buy, and a count typed into its count
    // box for stacked goods (nullptr: none); true once the demo answered the purchase.
    bool Buy(const ShopAt& shop, int cell, const char* count, std::string& why);
    // The goods showing the picture on the shop's page, Buy, and the count as Buy's.
    bool BuyShown(const ShopAt& shop, const IconPicture& goods, const char* count, std::string& why);
    // One of the three buttons below a shop's cells (0 the left one, 58 a button; for the supplier's
    // "Second page", "Coupon", "Third page").
    bool ShopButton(const ShopAt& shop, int button, std::string& why);
    // The shop's Close and the bags it opened (I).
    bool CloseShop(const ShopAt& shop, std::string& why);
    // The recycle window by hand: the merged bar's "RU" button opens it on its combination page
    // (Recycle2_Item.ui, 300 x 264, centred), whose Recycle turns to the recycle page (Recycle_Item.ui);
    // its count lowered to the pieces ("-" from 10), each bag item of the picture carried onto the
    // next cell (five a row, 38 apart), Recycle; true once the demo answered and the result window's OK
    // closed it. The bags (which cover the bar) are closed before and open after.
    bool Recycle(const IconPicture& piece, int pieces, std::string& why);
    // I: the bags open (their cells at the right edge), or closed again.
    bool ToggleBags(std::string& why);

private:
    const IconPicture* m_lastGoods = nullptr;  // what BuyShown chose last, in which shop, where
    ShopAt m_lastShop;
    std::pair<int, int> m_lastAt;
};

}  // namespace kit
