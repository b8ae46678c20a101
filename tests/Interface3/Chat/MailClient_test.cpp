// The real client in the game frame against the server double: the postman is right-clicked and its
// mail row opens the mailbox, a list page shows its rows, a mail is read and its item taken into the
// inventory, and a mail typed on the send tab goes out byte for byte. Everything by X events.
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kPostman = 0x50007;  // job 57: the mail row
constexpr int kMailRow = 204;
constexpr uint32_t kPostmanId = 603;
constexpr uint32_t kMailPlayerType = 0x30180;
constexpr uint32_t kLetterItem = 3001, kLetterItemId = 0x61;  // the short sword
const kit::IconPicture kLetterItemIcon("icon_sword.qtx");
// The mail window's ground (post_frame.qtx), the letter's field (post_body_field.qtx) and the inside
// of an edit box's frame (the skin's sunken field).
constexpr uint32_t kMailGround = 0x463828, kLetterField = 0x1C1814, kEditField = 0x10131A;

std::vector<uint8_t> MailClientBytes(const kit::LeBytes& b) {
    const std::string s = b.Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

struct MailRect {
    int x, y, w, h;
};

class MailClient : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        std::string why;
        road.scene.typeWord = kMailPlayerType;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
        W = road.client.window.width;
        H = road.client.window.height;
    }
    void TearDown() override { road.client.process.Kill(); }

    std::vector<uint32_t> Picture(const MailRect& r) {
        std::vector<uint32_t> rgb;
        road.client.x.ReadPixels(road.client.window.window, r.x, r.y, r.w, r.h, rgb);
        return rgb;
    }
    double Changed(const MailRect& r, const std::vector<uint32_t>& before) {
        const auto now = Picture(r);
        if (now.size() != before.size() || now.empty()) return 0.0;
        size_t differ = 0;
        for (size_t i = 0; i < now.size(); ++i) differ += now[i] != before[i];
        return double(differ) / double(now.size());
    }
    // The share of the rectangle's pixels of that colour.
    double Share(const MailRect& r, uint32_t rgb) {
        const auto now = Picture(r);
        size_t same = 0;
        for (uint32_t p : now) same += (p & 0xFFFFFF) == rgb;
        return now.empty() ? 0.0 : double(same) / double(now.size());
    }
    // The pixels of the rectangle that are light (a text's strokes).
    size_t Light(const MailRect& r) {
        size_t light = 0;
        for (uint32_t p : Picture(r)) light += ((p >> 16) & 0xFF) > 0xA0 && ((p >> 8) & 0xFF) > 0xA0 && (p & 0xFF) > 0xA0;
        return light;
    }
    // The letter item's icons with their middles in the rectangle.
    size_t Icons(const MailRect& r) {
        kit::WindowShot shot;
        return shot.Read(road.client.x, road.client.window) ? kLetterItemIcon.Find(shot, r.x, r.y, r.w, r.h).size() : 0;
    }
    void SaveShot(const std::string& name) {
        kit::WindowShot shot;
        if (shot.Read(road.client.x, road.client.window)) shot.SaveIfAsked(name);
    }
    const kit::GameServerDouble::Frame* Wait(uint16_t opcode, int ms = 3000) {
        const kit::GameServerDouble::Frame* found = nullptr;
        kit::Eventually([&] {
            received = road.server.Received();
            for (const auto& frame : received)
                if (frame.opcode == opcode) return (found = &frame) != nullptr;
            return false;
        }, ms);
        return found;
    }
    std::vector<const kit::GameServerDouble::Frame*> All(uint16_t opcode) {
        std::vector<const kit::GameServerDouble::Frame*> found;
        for (const auto& frame : received)
            if (frame.opcode == opcode) found.push_back(&frame);
        return found;
    }
    void Click(int x, int y, unsigned button = 1) { ASSERT_TRUE(road.client.x.Click(road.client.window.window, x, y, button)); }
    // The mail windows stand in the middle of the screen.
    int ListX() const { return (W - 480) / 2; }
    int ListY() const { return (H - 360) / 2; }
    int ReadX() const { return (W - 480) / 2; }
    int ReadY() const { return (H - 360) / 2; }

    kit::TempDataRoot root;
    kit::GameRoad road;
    std::vector<kit::GameServerDouble::Frame> received;
    int W = 0, H = 0;
};

TEST_F(MailClient, ThePostmanOpensTheMailboxAMailIsReadItsItemTakenAndAMailSent) {
    const auto& scene = road.scene;
    const uint32_t me = uint32_t(scene.characterId);
    // The postman appears under the player and is right-clicked where the pointer finds it; below the
    // greeting of its talk menu, the mail row, clicked once where the menu traces it, asks the server
    // to open the mailbox.
    ASSERT_TRUE(road.ShowNpcAtPlayer(kPostman, kPostmanId)) << road.client.Stderr();
    road.server.ClearReceived();
    std::string why;
    ASSERT_TRUE(kit::ClickNpcMenuAction(road.client, kPostman, 0, kMailRow, why)) << why << "\n" << road.client.Stderr();
    SaveShot("mail-postman-menu");
    const kit::GameServerDouble::Frame* open = Wait(0x260C, 10000);
    ASSERT_NE(open, nullptr) << road.client.Stderr();
    EXPECT_EQ(open->body, MailClientBytes(kit::LeBytes().U32(me).U32(kPostmanId)));

    // The answer opens 481, which asks for both received lists.
    const MailRect rows{ListX() + 70, ListY() + 80, 400, 72};
    road.server.ClearReceived();
    ASSERT_TRUE(road.server.SendFrame(0x260C, {0}));
    ASSERT_TRUE(kit::Eventually([&] {
        received = road.server.Received();
        return All(0x2602).size() >= 2;
    })) << road.client.Stderr();
    const auto lists = All(0x2602);
    EXPECT_EQ(lists[0]->body, MailClientBytes(kit::LeBytes().U32(me).I32(1).I32(11).U32(kPostmanId)));
    EXPECT_EQ(lists[1]->body, MailClientBytes(kit::LeBytes().U32(me).I32(1).I32(0x100B).U32(kPostmanId)));
    // The empty rows on the window's own ground, before the page comes.
    ASSERT_TRUE(kit::LetATickPass(road.client) && kit::LetATickPass(road.client)) << road.client.Stderr();
    const auto rowsBefore = Picture(rows);
    // The list stands on the window's own ground, not over the world.
    EXPECT_GT(Share(rows, kMailGround), 0.9) << road.client.Stderr();

    // A page of two mails (written from the record table): the first carries the item.
    kit::LeBytes page(665);
    page.At(0).U8(0).I32(11).I32(0).I32(2).I32(2);
    const int32_t expiry = int32_t(std::time(nullptr)) + 30 * 86400;
    page.At(17).Text("Your letter", 51).Text("Ann", 21).I32(0).I32(901).I32(int32_t(std::time(nullptr))).I32(expiry);
    page.I32(1).U32(kLetterItem).U32(kLetterItemId).I64(0);
    page.At(17 + 108).Text("Hello", 51).Text("Bo", 21).I32(2).I32(902).I32(int32_t(std::time(nullptr))).I32(expiry);
    page.I32(0).U32(0).U32(0).I64(0);
    ASSERT_TRUE(road.server.SendFrame(0x2602, MailClientBytes(page)));
    EXPECT_TRUE(kit::Eventually([&] { return Changed(rows, rowsBefore) > 0.02; })) << road.client.Stderr();
    SaveShot("mail-received-list");
    // The first row's icon is the item's.
    EXPECT_TRUE(kit::Eventually([&] { return Icons(MailRect{ListX() + 38, ListY() + 80, 32, 32}) > 0; }))
        << road.client.Stderr();

    // Opening the first mail asks for its content; the content opens 484 with its item cell.
    road.server.ClearReceived();
    Click(ListX() + 38 + 16, ListY() + 80 + 16);
    const kit::GameServerDouble::Frame* readRequest = Wait(0x2607);
    ASSERT_NE(readRequest, nullptr) << road.client.Stderr();
    EXPECT_EQ(readRequest->body, MailClientBytes(kit::LeBytes().U32(901).U32(me)));
    kit::LeBytes content(1550);
    content.At(0).U8(0).I32(901).I32(1).At(9).U32(kLetterItem).U32(kLetterItemId).At(9 + 50).U8(255).U8(255).U8(1);
    content.At(497).I64(0).Text("Ann", 21).Text("Keep it safe.", 1024);
    const MailRect cell{ReadX() + 70, ReadY() + 250, 32, 32};
    ASSERT_TRUE(road.server.SendFrame(0x2607, MailClientBytes(content)));
    EXPECT_TRUE(kit::Eventually([&] { return Icons(cell) > 0; })) << road.client.Stderr();
    SaveShot("mail-read");
    // The letter covers the list whole on a ground of its own: where the list's "Letters" tab was,
    // its text field; the text lies inside that field and below it the field is empty.
    EXPECT_GT(Share(MailRect{ListX() + 20, ListY() + 56, 72, 16}, kLetterField), 0.6) << road.client.Stderr();
    EXPECT_GT(Light(MailRect{ReadX() + 20, ReadY() + 56, 200, 20}), 20u) << road.client.Stderr();
    EXPECT_GT(Share(MailRect{ReadX() + 24, ReadY() + 100, 420, 120}, kLetterField), 0.98) << road.client.Stderr();

    // Taking the item: the 16-byte request; the answer puts it into inventory 1, slot 2.
    road.server.ClearReceived();
    Click(cell.x + 16, cell.y + 16);
    const kit::GameServerDouble::Frame* take = Wait(0x2608);
    ASSERT_NE(take, nullptr) << road.client.Stderr();
    EXPECT_EQ(take->body, MailClientBytes(kit::LeBytes().U32(me).U32(901).U32(kLetterItem).U32(kLetterItemId)));
    ASSERT_TRUE(road.server.SendFrame(
        0x2608, MailClientBytes(kit::LeBytes().U8(0).I32(901).U32(kLetterItem).U32(kLetterItemId).U8(1).U8(2))));
    EXPECT_TRUE(kit::Eventually([&] { return Icons(cell) == 0; })) << road.client.Stderr();
    // The read window closes; the inventory (right edge) shows the item.
    Click(ReadX() + 400 + 35, ReadY() + 326 + 12);
    const MailRect inventory{W - 300, 0, 300, H};
    const size_t before = Icons(inventory);
    ASSERT_TRUE(road.client.x.SendKey(road.client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(road.client.x.SendKey(road.client.window.window, "i", false));
    EXPECT_TRUE(kit::Eventually([&] { return Icons(inventory) > before; }, 8000)) << road.client.Stderr();
    SaveShot("mail-inventory");
    ASSERT_TRUE(road.client.x.SendKey(road.client.window.window, "i", true));
    ASSERT_TRUE(road.client.x.SendKey(road.client.window.window, "i", false));

    // The send tab: money to pay the postage, then recipient, title and body typed, and send.
    ASSERT_TRUE(road.server.SendFrame(0x1506, kit::MoneyNotice(0, 100000, 100000)));
    ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
    Click(ListX() + 100 + 43, ListY() + 28 + 11);
    ASSERT_TRUE(kit::LetATickPass(road.client) && kit::LetATickPass(road.client)) << road.client.Stderr();
    // The recipient, title, text and money fields are drawn, each a sunken field with its edge,
    // and a label left of each.
    const MailRect fields[] = {{70, 60, 220, 22}, {70, 90, 390, 22}, {70, 120, 390, 120}, {70, 300, 120, 20}};
    for (const MailRect& f : fields) {
        const MailRect inside{ListX() + f.x + 4, ListY() + f.y + 3, f.w - 8, f.h - 6};
        EXPECT_GT(Share(inside, kEditField), 0.9) << f.x << "," << f.y;
        EXPECT_LT(Share(MailRect{ListX() + f.x, ListY() + f.y, 1, f.h}, kEditField), 0.2) << f.x << "," << f.y;
        EXPECT_LT(Share(MailRect{ListX() + f.x, ListY() + f.y, f.w, 1}, kEditField), 0.2) << f.x << "," << f.y;
        EXPECT_GT(Light(MailRect{ListX() + 12, ListY() + f.y + 2, 54, 16}), 10u) << f.x << "," << f.y;
    }
    // Tab moves the input from the recipient to the title and on to the body: some 200 keys typed in
    // one burst ahead of a busy client, each part still lands whole and in order in its own box.
    Click(ListX() + 70 + 40, ListY() + 60 + 10);
    const std::string title = "hi from the meadow";  // the title box takes 20
    const std::string body =
        "hello bo the wolves are out on the meadow tonight so take care 0123456789 and bring the blade "
        "the merchant sold you yesterday because the guards at the gate want to see it very soon";  // of 200
    const std::vector<std::string> keys = kit::KeysOfText("bo\t" + title + "\t" + body);
    ASSERT_GE(keys.size(), 200u);
    const kit::GameServerDouble::Frame* check = nullptr;
    {
        kit::BusyClient busy(road.client.process.Pid());
        ASSERT_TRUE(busy.IsBusy());
        ASSERT_TRUE(road.client.x.SendKeyBurst(road.client.window.window, keys));
        road.server.ClearReceived();
        Click(ListX() + 300 + 40, ListY() + 326 + 12);
        check = Wait(0x260B, 30000);
    }
    SaveShot("mail-send");
    // What was typed stands inside its fields.
    EXPECT_GT(Light(MailRect{ListX() + 72, ListY() + 62, 60, 18}), 10u);
    EXPECT_GT(Light(MailRect{ListX() + 72, ListY() + 92, 300, 18}), 40u);
    EXPECT_GT(Light(MailRect{ListX() + 72, ListY() + 122, 380, 40}), 100u);
    ASSERT_NE(check, nullptr) << road.client.Stderr();
    EXPECT_EQ(check->body, MailClientBytes(kit::LeBytes(21).At(0).Bytes("bo")));
    ASSERT_TRUE(road.server.SendFrame(0x260B, {0}));
    const kit::GameServerDouble::Frame* sent = Wait(0x260A);
    ASSERT_NE(sent, nullptr) << road.client.Stderr();
    kit::LeBytes mail(681);
    mail.At(0).U32(me).At(4).Bytes("bo").At(25).Bytes(body).At(538).Bytes(title).At(589).I64(0).I32(0);
    EXPECT_EQ(sent->body, MailClientBytes(mail));
}

}  // namespace
