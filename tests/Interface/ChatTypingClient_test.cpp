// The real client in the game frame: Enter opens the main chat window's input (a window start-up
// created), keys typed on the client's X11 window reach it, and the second Enter sends the line to
// the server byte for byte as the chat core packs it; "/" lines send nothing; a party line and a
// whisper from the server show in the main chat window in their row colours; an item link in a line is
// drawn in its grade colour and describes the item under the pointer.
#include "support/ChatKit.h"
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/RoadFixture.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

namespace {

class ChatTypingClient : public kit::GameFrameTest {};

bool SentBodyHolds(kit::GameServerDouble& server, const std::string& text) {
    for (const auto& frame : server.Received()) {
        const std::string body(frame.body.begin(), frame.body.end());
        if (body.find(text) != std::string::npos) return true;
    }
    return false;
}

// The chat frames the client sent so far, in order.
std::vector<kit::GameServerDouble::Frame> ChatFrames(kit::GameServerDouble& server) {
    std::vector<kit::GameServerDouble::Frame> found;
    for (const auto& frame : server.Received())
        if (frame.opcode >= 0x1F03 && frame.opcode <= 0x1F29) found.push_back(frame);
    return found;
}

// Hot keys open and close windows (inventory, character, skills) and Shift+3 shows another quick-slot
// bar; the chat lines typed after them, and after each other, still go out as the normal chat the
// player has chosen (0x1F03), never as shouts.
TEST_F(ChatTypingClient, TheChatLineKeepsItsKindAcrossHotKeysAndWindows) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    const auto hotKeys = [&] {
        const char* const keys[3][2] = {{"i", "0x17"}, {"c", "0x2E"}, {"s", "0x1F"}};
        for (const auto& key : keys)
            kit::PressKeyAndWaitTaken(client, key[0], std::string("raw key DIK ") + key[1] + " down");
        client.x.SendKey(client.window.window, "Shift_L", true);
        kit::PressKeyAndWaitTaken(client, "3", "raw key DIK 0x04 down");
        client.x.SendKey(client.window.window, "Shift_L", false);
    };
    hotKeys();
    ASSERT_TRUE(road.TypeChatLine("kavel"));
    ASSERT_TRUE(kit::Eventually([&] { return SentBodyHolds(road.server, "kavel"); }, 15000)) << client.Stderr();
    // The windows again (closing them), then a second line.
    hotKeys();
    ASSERT_TRUE(road.TypeChatLine("again"));
    ASSERT_TRUE(kit::Eventually([&] { return SentBodyHolds(road.server, "again"); }, 15000)) << client.Stderr();
    const auto lines = ChatFrames(road.server);
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) EXPECT_EQ(line.opcode, 0x1F03);
    EXPECT_EQ(lines[1].body, kit::ChatBody()
                                 .U32(uint32_t(road.scene.characterId))
                                 .U16(5)
                                 .U16(0)
                                 .U8(0)
                                 .U8(0)
                                 .U8(0)
                                 .Bytes("again")
                                 .Data());
}

// A plain line, then a whisper by its slash command, typed faster than the client's frames: in one
// burst of some 200 keys; in bursts that a frame parts in the middle of the whisper's name (as a
// person's typing falls across slow frames); and at 20 ms a key. The space that ends the whisper's
// name is read in the frame's update: the name is the whole typed word, never a letter of what came
// after it, and every letter reaches the line, in order.
TEST_F(ChatTypingClient, ALineAndAWhisperTypedFasterThanTheFramesArriveWholeAndInOrder) {
    ASSERT_NO_FATAL_FAILURE(EnterGame({}, kNoInterface));
    const unsigned long window = client.window.window;
    const uint32_t me = uint32_t(road.scene.characterId);
    const auto plainBody = [&](const std::string& text) {
        return kit::ChatBody().U32(me).U16(uint32_t(text.size())).U16(0).U8(0).U8(0).U8(0).Bytes(text).Data();
    };
    const auto whisperBody = [&](const std::string& name, const std::string& text) {
        return kit::ChatBody().U32(me).Name(name).U16(uint32_t(text.size())).U16(0).U8(0).U8(0).U8(0).Bytes(text).Data();
    };
    const std::string longLine =
        "the quick brown fox jumps over the lazy dog and runs far away into the hills 0123456789 tonight";
    const std::string longWhisper =
        "hello there tamsin the wolves are out on the meadow tonight so take care out there 42 my friend";
    const struct {
        const char* how;
        int keyGapMs;  // 0: each part in one burst, a frame between the parts
        std::vector<std::string> parts;
        std::string line, whisper;
    } runs[] = {
        {"one burst", 0, {"\n" + longLine + "\n\n/w tamsin " + longWhisper + "\n"}, longLine, longWhisper},
        {"bursts parted by frames", 0, {"\nsplit li", "ne\n\n/w t", "amsin hello th", "ere\n"}, "split line",
         "hello there"},
        {"20 ms a key", 20, {"\na second line\n\n/w tamsin good night\n"}, "a second line", "good night"},
    };
    for (const auto& run : runs) {
        const size_t before = ChatFrames(road.server).size();
        size_t typed = 0;
        for (const std::string& part : run.parts) {
            const std::vector<std::string> keys = kit::KeysOfText(part);
            typed += keys.size();
            if (run.keyGapMs == 0) {
                ASSERT_TRUE(client.x.SendKeyBurst(window, keys));
                ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
                continue;
            }
            for (const std::string& k : keys) {
                client.x.SendKey(window, k.c_str(), true);
                client.x.SendKey(window, k.c_str(), false);
                std::this_thread::sleep_for(std::chrono::milliseconds(run.keyGapMs));
            }
        }
        if (run.parts.size() == 1 && run.keyGapMs == 0) ASSERT_GE(typed, 200u);
        ASSERT_TRUE(kit::Eventually([&] { return ChatFrames(road.server).size() >= before + 2; }, 20000))
            << run.how << "\n" << client.Stderr();
        const auto lines = ChatFrames(road.server);
        ASSERT_EQ(lines.size(), before + 2) << run.how;
        EXPECT_EQ(lines[before].opcode, 0x1F03) << run.how;
        EXPECT_EQ(lines[before].body, plainBody(run.line)) << run.how;
        EXPECT_EQ(lines[before + 1].opcode, 0x1F05) << run.how;
        EXPECT_EQ(lines[before + 1].body, whisperBody("tamsin", run.whisper)) << run.how << "\n" << client.Stderr();
        // The next line starts as a plain one again, after the flood rule's three seconds (more
        // than four lines within them mute the player): a wait for the game's clock, not a budget.
        ASSERT_TRUE(road.TypeChatLine("/all ")) << client.Stderr();
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    }
}

TEST_F(ChatTypingClient, KeysTypedOnTheWindowReachTheChatInputAndItsLineIsSent) {
    ASSERT_NO_FATAL_FAILURE(EnterGame({}, kNoInterface));
    const unsigned long window = client.window.window;
    ASSERT_FALSE(SentBodyHolds(road.server, "kavel"));

    // Enter, the line and Enter typed once, faster than the client's frames: the input opens with
    // the first Enter and takes every key after it.
    ASSERT_TRUE(client.x.SendKeyBurst(window, {"Return", "k", "a", "v", "e", "l", "Return"}));
    const bool sent = kit::Eventually([&] { return SentBodyHolds(road.server, "kavel"); }, 15000);
    ASSERT_TRUE(sent) << client.Stderr();
    // The line goes out exactly as the chat core packs a normal line: own id, length, no links.
    const std::vector<uint8_t> golden =
        kit::ChatBody().U32(uint32_t(road.scene.characterId)).U16(5).U16(0).U8(0).U8(0).U8(0).Bytes("kavel").Data();
    auto lines = ChatFrames(road.server);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().opcode, 0x1F03);
    EXPECT_EQ(lines.back().body, golden);

    // A "/" line, and "/" alone, send nothing; the next plain line does.
    // Each line as typed above: Enter opens the input, the keys, Enter ends it (with the same pauses
    // for the frames that open and read the input).
    auto typeLine = [&](std::initializer_list<const char*> keys) {
        client.x.SendKey(window, "Return", true);
        client.x.SendKey(window, "Return", false);
        ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
        ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
        for (const char* key : keys) {
            client.x.SendKey(window, key, true);
            client.x.SendKey(window, key, false);
        }
        ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
        client.x.SendKey(window, "Return", true);
        client.x.SendKey(window, "Return", false);
        ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    };
    typeLine({"slash", "z", "z", "z"});
    typeLine({"slash"});
    typeLine({"d", "o", "n", "e"});
    EXPECT_TRUE(kit::Eventually([&] { return SentBodyHolds(road.server, "done"); })) << client.Stderr();
    EXPECT_FALSE(SentBodyHolds(road.server, "zzz"));
    lines = ChatFrames(road.server);
    ASSERT_GE(lines.size(), 2u);
    const auto& last = lines.back();
    EXPECT_EQ(std::string(last.body.end() - 4, last.body.end()), "done");
    // Nothing went out between the two plain lines.
    EXPECT_EQ(std::string(lines[lines.size() - 2].body.end() - 5, lines[lines.size() - 2].body.end()), "kavel");

    // The party row's colour (0xFF42C762) counted over the whole window before and after the line,
    // with the game screen's windows open.
    std::string why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    constexpr uint32_t kPartyGreen = 0x42C762;
    kit::WindowShot shot;
    ASSERT_TRUE(shot.Read(client.x, client.window));
    const int before = shot.CountIn(kPartyGreen, 6, 0, 0, shot.width, shot.height);
    const uint8_t kinds[3] = {0, 0, 0};
    ASSERT_TRUE(road.server.SendFrame(
        0x1F06, kit::ChatLineAnswer(777, "Friend", 0, "MMMMMMMMMMMMMMMMMMMMMMMM WWWWWWWWWWWWWWWW", kinds, {})));
    int after = before;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        after = shot.CountIn(kPartyGreen, 6, 0, 0, shot.width, shot.height);
        return after > before + 40;
    })) << before << " -> " << after << "\n" << client.Stderr();
    shot.SaveIfAsked("chat-party-line");

    // A whisper shows in tab 0's list box (its rows: the layout's list box right of its scroll bar,
    // the tab anchored bottom left) in the whisper row's colour.
    constexpr uint32_t kWhisperPink = 0xFFA5B0;
    const int listX = 28, listY = shot.height - 240 + 22, listW = 328, listH = 172;
    const int whisperBefore = shot.CountIn(kWhisperPink, 6, listX, listY, listW, listH);
    const std::string whisper = "MMMMMMMMMMMMMMMMMMMMMMMM WWWWWWWWWWWWWWWW";
    ASSERT_TRUE(road.server.SendFrame(0x1F05, kit::ChatBody()
                                                  .U8(0)
                                                  .U32(778)
                                                  .Name("Friend")
                                                  .U32(uint32_t(road.scene.characterId))
                                                  .Name(road.scene.name)
                                                  .U16(uint32_t(whisper.size()))
                                                  .U16(0)
                                                  .U8(0)
                                                  .U8(0)
                                                  .U8(0)
                                                  .Bytes(whisper)
                                                  .Data()));
    int whisperAfter = whisperBefore;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        whisperAfter = shot.CountIn(kWhisperPink, 6, listX, listY, listW, listH);
        return whisperAfter > whisperBefore + 40;
    })) << whisperBefore << " -> " << whisperAfter << "\n" << client.Stderr();
    shot.SaveIfAsked("chat-whisper-line");
}

// An item named in a chat line by its link stands in the line in its grade's colour (the Rare Sword,
// class 3: orange), and the pointer resting on it opens the item's description beside it.
TEST_F(ChatTypingClient, AnItemLinkInTheChatIsColouredAndDescribesTheItemUnderThePointer) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    constexpr uint32_t kOrange = 0xFF8000;
    // The picture before the line, once the interface stands drawn (a starved client draws its bars'
    // orange texts a few frames after it opened them).
    kit::WindowShot before;
    ASSERT_TRUE(before.Read(client.x, client.window));
    EXPECT_TRUE(kit::WithinTicks(client, [&] {
        kit::WindowShot now;
        if (!now.Read(client.x, client.window)) return false;
        const bool still = now.ChangedCells(before, 8).empty();
        before = now;
        return still;
    }, 100)) << "the screen never stood still";
    const std::string text = "look at my [Rare Sword] here";
    const uint8_t kinds[3] = {1, 0, 0};
    ASSERT_TRUE(road.server.SendFrame(
        0x1F03, kit::ChatLineAnswer(777, "Friend", 0, text, kinds, kit::ChatBody().ItemLink(11, 23, 3950).Data())));
    kit::WindowShot shot;
    int left = 0, top = 0, right = 0, bottom = 0, count = 0;
    // Looked for in the screen's lower half, where the chat list stands: a starved client draws the mini
    // status's orange texts late, at the top.
    const auto newOrangeBelow = [&] {
        count = 0;
        left = top = 1 << 30;
        right = bottom = -1;
        for (int y = shot.height / 2; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                if (kit::WindowShot::Near(shot.At(x, y), kOrange, 24) && !kit::WindowShot::Near(before.At(x, y), kOrange, 24)) {
                    ++count;
                    left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
                }
        return count > 30;
    };
    EXPECT_TRUE(kit::Eventually([&] { return shot.Read(client.x, client.window) && newOrangeBelow(); }))
        << count << "\n" << client.Stderr();
    shot.SaveIfAsked("chat-item-link");
    // The link lies in the chat list at the bottom left, on one row.
    EXPECT_LT(right, shot.width / 2);
    EXPECT_LT(bottom - top, 20);
    // The pointer on the link: the description box opens over the screen around it.
    ASSERT_TRUE(client.x.MovePointer(client.window.window, (left + right) / 2, (top + bottom) / 2));
    kit::WindowShot hovered;
    size_t changed = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!hovered.Read(client.x, client.window)) return false;
        changed = hovered.ChangedCells(shot, 8).size();
        return changed > 60;
    })) << changed << "\n" << client.Stderr();
    hovered.SaveIfAsked("chat-item-link-hovered");
}

}  // namespace
