#pragma once
// The real client's road into the game frame, against the game-server double: the generated game
// folder sent straight to the double's gate, the gate hello, login and character list answered,
// the character chosen on the character screen, and every map-login step answered. Tests that
// need a client in the game (entity messages and the like) start from here.
//
//   kit::TempDataRoot root;
//   kit::GameRoad road;
//   ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
//   road.server.SendFrame(...);                   // the client now runs its game frame
#include "support/ClientProcess.h"
#include "support/GameServerDouble.h"
#include "support/MapLoginBodies.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kit {

class TempDataRoot;

// The gate's character-list answer (1356 bytes) holding one character: the scene's id, name, type
// word, level and position, no equipment.
std::vector<uint8_t> CharacterListAnswer(const MapLoginScene& scene, uint16_t level = 10);

class GameRoad {
public:
    // The trace line the client writes once the game frame (kind 3) is current.
    static constexpr const char* kGameFrameTrace = "frame 3 current";

    // Builds the game folder in root (with extraConfig's lines), starts the client, answers the
    // gate, picks the character through the character screen and runs the map login; true once
    // the client traces the game frame. why says which step stopped otherwise.
    bool EnterGameFrame(const TempDataRoot& root, std::string& why, const std::string& extraConfig = {});
    // The same road up to the character screen: the gate answered and the character list (of
    // the scene's one character) in; no character is chosen. True once the list went out.
    bool EnterCharacterChoice(const TempDataRoot& root, std::string& why, const std::string& extraConfig = {});
    // Answers the set-file time request the game entry sends (0x1A2E) with code 0, no copy of the
    // server's: the client lays out its own file, or opens the default windows without one. Tests
    // that look at the game screen's windows call it once in the game frame. An answer given (code
    // 200 and the server's copy) goes out instead.
    bool OpenInterface(std::string& why, const std::vector<uint8_t>& answer = {0});

    GameServerDouble server;
    MapLoginScene scene;
    ShownClient client;
    // Waits for the first frame with that opcode among the client's frames; false on time-out.
    bool WaitForRequest(uint16_t opcode, int timeoutMs);
    // The map-login steps answered on the way.
    std::vector<uint16_t> answeredSteps;
    // Runs with each map-login request before its answer goes out: the client shows its loading
    // window meanwhile.
    std::function<void(uint16_t opcode)> beforeStepAnswer;
};

}  // namespace kit
