#pragma once
// The fixture of the real-client window road suites: the client's game folder and road, and the
// hand that moves the pointer, clicks and drags in its window as a person does (X events).
//
//   class ShopRoad : public kit::RoadTest {
//       void SetUp() override { ... road.EnterGameFrame(root, why) ... }
//   };
//   Drag(bagX, bagY, slotX, slotY); Click(okX, okY); Shot("shop-open").BoxOf(...)
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace kit {

class RoadTest : public ::testing::Test {
protected:
    void TearDown() override { road.client.process.Kill(); }
    // The client window's picture now (kept as name when the run asks for shots).
    WindowShot Shot(const std::string& name) {
        WindowShot shot;
        shot.Read(road.client.x, road.client.window);
        shot.SaveIfAsked(name);
        return shot;
    }
    // The pointer moved to (x, y), then long enough for the client to see it there.
    void Rest(int x, int y) {
        road.client.x.MovePointer(road.client.window.window, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    bool Click(int x, int y) {
        Rest(x, y);
        return road.client.x.Click(road.client.window.window, x, y, 1);
    }
    // The pointer rested at the start, then a drag of five steps to the end.
    void Drag(int fromX, int fromY, int toX, int toY) {
        Rest(fromX, fromY);
        ASSERT_TRUE(road.client.x.Drag(road.client.window.window, fromX, fromY, toX, toY, 5));
    }

    TempDataRoot root;
    GameRoad road;
};

// A suite whose tests each begin in the game frame against the server double: a test without a
// display is skipped; a test sets road.scene as it needs, then enters under
// ASSERT_NO_FATAL_FAILURE(EnterGame(...)), with the laid-out interface on the screen unless it asks
// for none.
//
//   class ChatTypingClient : public kit::GameFrameTest {};
//   TEST_F(ChatTypingClient, ...) { ASSERT_NO_FATAL_FAILURE(EnterGame()); client.x.SendKey(...); }
class GameFrameTest : public RoadTest {
protected:
    void SetUp() override {
        if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    }
    void EnterGame(const std::string& extraConfig = {}, bool withInterface = true) {
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why, extraConfig)) << why;
        if (withInterface) ASSERT_TRUE(road.OpenInterface(why)) << why;
    }
    static constexpr bool kNoInterface = false;

    ShownClient& client = road.client;
};

}  // namespace kit
