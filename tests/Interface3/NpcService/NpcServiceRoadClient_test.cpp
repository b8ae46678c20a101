// The real client in the game frame against the server double, with X events: the ticket
// ferryman's talk row opens the ticket window, the ferry ticket dragged from the bag shows its
// destination's name and Use hands it over (0x1414), whose answer closes the window; the temple keeper's row opens the temple
// entrance, Enter asks (0x1825), the server's yes moves the player to the entrance portal, the move
// is reported (0x8002, kind 16) and the window closes.
#include "support/ConsignPages.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

namespace npc_service_road {

// The generated samples (data/tables/NPC.tsv, ItemScroll.tsv, data/ui/npcservice.txt).
constexpr uint32_t kTicketFerryman = 0x5000A, kTempleKeeper = 0x5000B;
constexpr int kTicketRow = 64, kTempleRow = 65;  // their menu actions (jobs 15 and 18)
constexpr uint32_t kFerryTicket = 0x2E0002, kFerryTicketId = 0x81;
constexpr uint32_t kPlayerType = 0x30180;
constexpr uint32_t kServiceFrame = 0x286040;  // npcservice_frame.qtx: 40 96 64
const kit::IconPicture kTicketIcon("icon_ticket.qtx");
constexpr int kTolerance = 6;

constexpr uint32_t kConsigner = 0x50020;
constexpr int kConsignRow = 20;  // job 1030
constexpr uint32_t kConsignFrame = 0x283454;  // consign_frame.qtx: 40 52 84
constexpr uint32_t kEditField = 0x10131A;     // the inside of an edit box's frame
constexpr uint32_t kDialogButton = 0x46506E;  // login_button.qtx: the dialogs' buttons

const kit::GameServerDouble::Frame* Find(const std::vector<kit::GameServerDouble::Frame>& frames, uint16_t opcode) {
    for (const auto& frame : frames)
        if (frame.opcode == opcode) return &frame;
    return nullptr;
}

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
};

class NpcServiceRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        road.scene.typeWord = kPlayerType;
        kit::QrItemBytes ticket;
        ticket.type = kFerryTicket, ticket.id = kFerryTicketId, ticket.inventory = 1, ticket.slot = 0, ticket.stack = 5;
        road.scene.items.push_back(ticket.Bytes());
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why, extraConfig)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
    }
    void TearDown() override { road.client.process.Kill(); }

    bool Shot() { return shot.Read(road.client.x, road.client.window); }
    bool ColourBox(uint32_t colour, Box& box) {
        return Shot() && shot.BoxOf(colour, kTolerance, box.left, box.top, box.right, box.bottom, box.count);
    }
    bool Click(int x, int y, unsigned button = 1) { return road.client.x.Click(road.client.window.window, x, y, button); }

    // A window of the layouts' anchor 4: centred in the client window.
    Box Centred(int width, int height) const {
        const int w = road.client.window.width, h = road.client.window.height;
        return Box{(w - width) / 2, (h - height) / 2, (w - width) / 2 + width - 1, (h - height) / 2 + height - 1, 0};
    }
    // Half the rectangle or more in the colour (its frame picture, not covered).
    bool Covered(const Box& box, uint32_t colour) {
        const int width = box.right - box.left + 1, height = box.bottom - box.top + 1;
        return Shot() && shot.CountIn(colour, kTolerance, box.left, box.top, width, height) >= width * height / 2;
    }
    // The NPC appears where the player stands and is right-clicked where the pointer finds it; its talk
    // menu's row of the action, clicked once where the menu traces it, shows the service window's frame.
    void OpenServiceRow(uint32_t type, uint32_t id, int action, const Box& window, uint32_t frame = kServiceFrame) {
        ASSERT_TRUE(road.ShowNpcAtPlayer(type, id)) << road.client.Stderr();
        std::string why;
        ASSERT_TRUE(kit::ClickNpcMenuAction(road.client, type, 0, action, why)) << why << "\n" << road.client.Stderr();
        const bool opened = kit::Eventually([&] { return Covered(window, frame); }, 10000);
        shot.SaveIfAsked("npcservice-window");
        ASSERT_TRUE(opened) << road.client.Stderr();
    }

    kit::TempDataRoot root;
    std::string extraConfig;
    kit::GameRoad road;
    kit::WindowShot shot;
};

// The ferryman's ticket window: the ticket dragged from the bag names its destination (the text box
// is drawn over), and Use sends the ticket and the NPC.
TEST_F(NpcServiceRoad, TheFerryTicketFromTheBagShowsItsDestinationAndIsHandedOver) {
    const Box ticketWindow = Centred(240, 180);  // NpcQuest_Ticket.ui
    OpenServiceRow(kTicketFerryman, 611, kTicketRow, ticketWindow);
    if (HasFatalFailure()) return;

    // The bag: the ticket's icon.
    ASSERT_TRUE(road.client.x.SendKey(road.client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(road.client.x.SendKey(road.client.window.window, "i", false));
    std::vector<std::pair<int, int>> icons;
    ASSERT_TRUE(kit::Eventually([&] { return Shot() && (icons = kTicketIcon.Find(shot, 0, 0, shot.width, shot.height)).size() == 1; }, 15000))
        << road.client.Stderr();
    // The destination's text box (60, 44; 170 x 20) is bare frame before.
    const int textX = ticketWindow.left + 60, textY = ticketWindow.top + 44;
    ASSERT_TRUE(Shot());
    const int bareBefore = shot.CountIn(kServiceFrame, kTolerance, textX, textY, 170, 20);
    EXPECT_GT(bareBefore, 170 * 20 * 9 / 10);

    road.server.ClearReceived();
    road.client.x.Drag(road.client.window.window, icons[0].first, icons[0].second, ticketWindow.left + 14 + 16,
                       ticketWindow.top + 72 + 16);
    road.client.x.MovePointer(road.client.window.window, 5, 5);
    // The icon in the slot and the name's letters over the text box.
    bool inSlot = false;
    int bareAfter = 0;
    const bool named = kit::Eventually([&] {
        if (!Shot()) return false;
        inSlot = kTicketIcon.ShowsIn(shot, ticketWindow.left + 14, ticketWindow.top + 72, 32, 32);
        bareAfter = shot.CountIn(kServiceFrame, kTolerance, textX, textY, 170, 20);
        return inSlot && bareBefore - bareAfter >= 40;
    }, 10000);
    shot.SaveIfAsked("npcservice-ticket-placed");
    ASSERT_TRUE(named) << inSlot << " " << bareBefore << " " << bareAfter << "\n" << road.client.Stderr();
    // The stack of five in white in the slot's lower corner (drawn at three quarters over the icon's
    // dark ground: about 0xC0 grey).
    int white = 0;
    for (int y = ticketWindow.top + 72 + 22; y < ticketWindow.top + 72 + 32; ++y)
        for (int x = ticketWindow.left + 14 + 2; x < ticketWindow.left + 14 + 32; ++x)
            white += kit::WindowShot::Near(shot.At(x, y), 0xFFFFFF, 80);
    EXPECT_GE(white, 4);

    // Use (30, 144; 70 x 22): ticket type, id, bag 1, slot 0, the ferryman's type word and id.
    ASSERT_TRUE(Click(ticketWindow.left + 30 + 35, ticketWindow.top + 144 + 11));
    ASSERT_TRUE(road.WaitForRequest(0x1414, 10000)) << road.client.Stderr();
    EXPECT_EQ(Find(road.server.Received(), 0x1414)->body,
              (std::vector<uint8_t>{0x02, 0x00, 0x2E, 0x00, 0x81, 0x00, 0x00, 0x00, 0x01, 0x00, 0x0A, 0x00, 0x05,
                                    0x00, 0x63, 0x02, 0x00, 0x00}));

    // The server takes one ticket (12 bytes: result 0, the ticket, bag 1, slot 0, four left): the
    // ticket window closes.
    ASSERT_TRUE(road.server.SendFrame(
        0x1414, kit::BodyOf(kit::LeBytes().U8(0).U32(kFerryTicket).U32(kFerryTicketId).U8(1).U8(0).U8(4))));
    EXPECT_TRUE(kit::Eventually([&] { return !Covered(ticketWindow, kServiceFrame); }, 5000)) << road.client.Stderr();
}

// The temple keeper's entrance: Enter asks with the NPC's id; the server's yes moves the player to
// "PORTAL_ENT_TEMPLE_01" (2600, 2600 on tile 0-0, put on the ground), reports the move and closes.
// A suite of its own, so that it runs beside the other.
class TempleEntranceRoad : public NpcServiceRoad {};

TEST_F(TempleEntranceRoad, TheTempleEntranceAsksAndTheYesMovesThePlayer) {
    // The fee, and a chosen revive point (portal value 3).
    ASSERT_TRUE(road.server.SendFrame(0x1506, kit::MoneyNotice(0, 100000, 100000)));
    ASSERT_TRUE(road.server.SendFrame(0x180D, kit::BodyOf(kit::LeBytes().U8(0).I32(3))));
    const Box temple = Centred(240, 140);  // NpcQuest_Ticket_2.ui
    OpenServiceRow(kTempleKeeper, 612, kTempleRow, temple);
    if (HasFatalFailure()) return;

    // Enter (30, 104; 70 x 22): the NPC's id and a zero word.
    road.server.ClearReceived();
    ASSERT_TRUE(Click(temple.left + 30 + 35, temple.top + 104 + 11));
    ASSERT_TRUE(road.WaitForRequest(0x1825, 10000)) << road.client.Stderr();
    EXPECT_EQ(Find(road.server.Received(), 0x1825)->body,
              (std::vector<uint8_t>{0x64, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));

    // Yes: 0x8002 with the entrance (x and z as the portal list has them, y the ground's), kind 16,
    // the revive point 3 and the value of the portal nearest to where the player stood (the
    // tutorial group at 2000, 2000: 191).
    ASSERT_TRUE(road.server.SendFrame(0x1825, {0}));
    ASSERT_TRUE(road.WaitForRequest(0x8002, 10000)) << road.client.Stderr();
    const auto frames = road.server.Received();
    const auto* move = Find(frames, 0x8002);
    ASSERT_EQ(move->body.size(), 21u);
    std::vector<uint8_t> golden = {0x00, 0x80, 0x22, 0x45, 0, 0, 0, 0, 0x00, 0x80, 0x22, 0x45, 0x10,
                                   0x03, 0x00, 0x00, 0x00, 0xBF, 0x00, 0x00, 0x00};
    float ground = 0.0f;
    std::memcpy(&ground, move->body.data() + 4, 4);
    EXPECT_GT(ground, 3000.0f);  // the tile's heights near its corner: about 3900 to 4700
    EXPECT_LT(ground, 5000.0f);
    std::memcpy(golden.data() + 4, move->body.data() + 4, 4);
    EXPECT_EQ(move->body, golden);
    EXPECT_TRUE(kit::Eventually([&] { return !Covered(temple, kServiceFrame); }, 5000)) << road.client.Stderr();
}

// The consigner's row opens window 43 on its search page; Search sends the query line to the
// consignment web service (the loopback https server), whose page's two offers (ferry tickets) are
// drawn in the list; the first row, Buy and the confirmation's OK send the offer (0x1D1C).
class ConsignmentRoad : public NpcServiceRoad {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
        std::string cells;
        for (const char* seller : {"Bob", "Ann"})
            cells += kit::ConsignRowHtml(std::string(seller) +
                                         ",42,950,4090,x,3014658,0,0,1,0,0,0,0,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1440");
        web.SetResponseFor("/consignlist.asp", 200, kit::ConsignPage(cells));
        const std::string ca = root.WriteFile("consign-ca.pem", web.CertificatePem());
        const std::string site = web.Url("");
        extraConfig = "setvariable CONSIGN_SITE " + site + "\nsetvariable CONSIGN_SECURE_SITE " + site +
                      "\nsetvariable CONSIGN_CA_FILE " + ca + "\n";
        NpcServiceRoad::SetUp();
    }
    kit::HttpTestServer web{true};
};

TEST_F(ConsignmentRoad, TheSearchReadsTheServicePageAndDrawsItsOffers) {
    // Trade_Consignment_1.ui, centred; it moves left to end where the bags it opens beside it begin
    // (301 wide at the right edge) when the two would meet.
    Box window = Centred(566, 400);
    const int clear = road.client.window.width - 301 - 566;
    if (window.left > clear) window.right -= window.left - clear, window.left = clear;
    OpenServiceRow(kConsigner, 613, kConsignRow, window, kConsignFrame);
    if (HasFatalFailure()) return;
    // The talk menu's greeting stood in rows of its own, one a line (one row would have drawn its
    // second line over the first in one row's height).
    EXPECT_NE(road.client.Stderr().find("npc greeting: 3 rows"), std::string::npos) << road.client.Stderr();

    // The search-by-name field (10, 52; 170 x 18) is a sunken field with its edge, and the page
    // opens typing into it: letters typed at once (an "r", the hot key of the character screen,
    // among them) stand in the field.
    const int fieldX = window.left + 10, fieldY = window.top + 52;
    ASSERT_TRUE(Shot());
    EXPECT_GT(shot.CountIn(kEditField, 2, fieldX + 4, fieldY + 3, 162, 12), 162 * 12 * 9 / 10);
    EXPECT_LT(shot.CountIn(kEditField, 2, fieldX, fieldY, 1, 18), 4);
    // The seller field (52, 290; 128 x 18) and the two level fields (44 and 78, 316; 30 x 18) are
    // sunken fields too, each row's caption ("Seller", "Level") left of it.
    const struct {
        int x, y, w, captionW;
        const char* caption;
    } fields[] = {{52, 290, 128, 40, "Seller"}, {44, 316, 30, 34, "Level"}, {78, 316, 30, 0, nullptr}};
    for (const auto& f : fields) {
        EXPECT_GT(shot.CountIn(kEditField, 2, window.left + f.x + 4, window.top + f.y + 3, f.w - 8, 12), (f.w - 8) * 12 * 8 / 10)
            << f.x << "," << f.y;
        if (f.caption) EXPECT_GT(shot.CountLightIn(window.left + 10, window.top + f.y + 1, f.captionW, 16), 10) << f.caption;
    }
    // The grade list's drop button (162, 76; 18 x 18) carries its down arrow, not a bare face.
    EXPECT_GT(shot.CountLightIn(window.left + 162, window.top + 76, 18, 18), 6) << "the grade list's arrow";
    // The rows' scroll bar (550, 72) carries a raised thumb along its track, not a flat square.
    EXPECT_LT(shot.CommonestShareIn(window.left + 550, window.top + 84, 12, 264), 60) << "a flat thumb";
    for (const char* key : {"f", "e", "r", "r", "y"}) kit::PressKey(road.client, key);
    EXPECT_TRUE(kit::Eventually([&] {
        if (!Shot()) return false;
        int light = 0;
        for (int y = fieldY + 2; y < fieldY + 16; ++y)
            for (int x = fieldX + 2; x < fieldX + 60; ++x) {
                const uint32_t p = shot.At(x, y);
                light += ((p >> 16) & 0xFF) > 0xA0 && ((p >> 8) & 0xFF) > 0xA0 && (p & 0xFF) > 0xA0;
            }
        return light > 20;
    }, 5000)) << "the letters typed did not reach the name field";
    shot.SaveIfAsked("consignment-name-typed");

    // The first row's name box (226, 80; 84 x 16) is bare frame before the search.
    const int nameX = window.left + 226, nameY = window.top + 72 + 8;
    ASSERT_TRUE(Shot());
    const int bareBefore = shot.CountIn(kConsignFrame, kTolerance, nameX, nameY, 84, 16);
    EXPECT_GT(bareBefore, 84 * 16 * 9 / 10);

    // Search (110, 316; 70 x 20).
    ASSERT_TRUE(Click(window.left + 110 + 35, window.top + 316 + 10));
    ASSERT_TRUE(web.WaitForRequests(1, 10000)) << road.client.Stderr();
    const std::string target = web.Requests()[0].target;
    EXPECT_EQ(target.rfind("/consignlist.asp?worldid=", 0), 0u) << target;
    // The name typed into the field goes with the query.
    EXPECT_NE(target.find("&Page=1&name=ferry"), std::string::npos) << target;

    // The offers' names in both rows.
    int bareRow0 = 0, bareRow1 = 0;
    const bool drawn = kit::Eventually([&] {
        if (!Shot()) return false;
        bareRow0 = shot.CountIn(kConsignFrame, kTolerance, nameX, nameY, 84, 16);
        bareRow1 = shot.CountIn(kConsignFrame, kTolerance, nameX, nameY + 36, 84, 16);
        return bareBefore - bareRow0 >= 40 && bareBefore - bareRow1 >= 40;
    }, 10000);
    shot.SaveIfAsked("consignment-rows");
    ASSERT_TRUE(drawn) << bareBefore << " " << bareRow0 << " " << bareRow1 << "\n" << road.client.Stderr();

    // Money for the price, the first row's icon, Buy (474, 370; 40 x 20): the confirmation shows over
    // the page with OK left of Cancel.
    ASSERT_TRUE(road.server.SendFrame(0x1506, kit::MoneyNotice(0, 100000, 100000)));
    ASSERT_TRUE(Click(window.left + 190 + 16, window.top + 72 + 16));
    ASSERT_TRUE(Click(window.left + 474 + 20, window.top + 370 + 10));
    // The buttons are the lowest band of the button colour over the page.
    Box buttons;
    ASSERT_TRUE(kit::Eventually([&] {
        if (!Shot()) return false;
        buttons = Box{road.client.window.width, road.client.window.height, -1, -1, 0};
        for (int y = window.top; y <= window.bottom; ++y)
            for (int x = window.left; x <= window.right; ++x)
                if (kit::WindowShot::Near(shot.At(x, y), kDialogButton, 3)) buttons.bottom = std::max(buttons.bottom, y);
        buttons.top = buttons.bottom - 15;
        for (int y = buttons.top; y <= buttons.bottom && buttons.bottom >= 0; ++y)
            for (int x = window.left; x <= window.right; ++x)
                if (kit::WindowShot::Near(shot.At(x, y), kDialogButton, 3)) {
                    buttons.left = std::min(buttons.left, x);
                    buttons.right = std::max(buttons.right, x);
                }
        return buttons.right - buttons.left > 100;
    }, 5000)) << road.client.Stderr();
    shot.SaveIfAsked("consignment-confirm");
    road.server.ClearReceived();
    ASSERT_TRUE(Click(buttons.left + 30, buttons.bottom - 6));
    const bool sent = road.WaitForRequest(0x1D1C, 10000);
    if (Shot()) shot.SaveIfAsked("consignment-after-ok");
    ASSERT_TRUE(sent) << buttons.left << "," << buttons.top << " " << buttons.right << "," << buttons.bottom;
    // The ticket's type word and id, seller 42, price 950, no coupon.
    EXPECT_EQ(Find(road.server.Received(), 0x1D1C)->body,
              (std::vector<uint8_t>{0x02, 0x00, 0x2E, 0x00, 0xFA, 0x0F, 0x00, 0x00, 0x2A, 0x00, 0x00, 0x00, 0xB6, 0x03, 0x00,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

}  // namespace npc_service_road
