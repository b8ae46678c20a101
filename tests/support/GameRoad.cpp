#include "support/GameRoad.h"

#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace kit {

namespace {

constexpr int kStepWaitMs = 30000;

// Waits for the first frame with that opcode among the client's frames.
bool WaitForOpcode(GameServerDouble& server, uint16_t opcode, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        for (const GameServerDouble::Frame& frame : server.Received())
            if (frame.opcode == opcode) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string Hex(uint16_t opcode) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", opcode);
    return text;
}

}  // namespace

bool GameRoad::EnterGameFrame(const TempDataRoot& root, std::string& why, const std::string& extraConfig) {
    // The character screen starts the first character once the list is in.
    const std::string config = GateConfig(server.HostPort()) + "setvariable CharacterIndex 1\n" + extraConfig;
    if (!MakeGeneratedGameFolder(root, why, config)) return false;
    if (!client.Show(root, why)) return false;
    if (!server.WaitForClient(kWindowWaitMs)) {
        why = "the client never connected to the gate\n" + client.Stderr();
        return false;
    }
    if (!WaitForOpcode(server, 0x2001, kStepWaitMs) || !server.AnswerGateHello("road-key")) {
        why = "no gate hello\n" + client.Stderr();
        return false;
    }
    if (!WaitForOpcode(server, 0xE001, kStepWaitMs) || !server.SendFrame(0xE001, {0, 0, 0, 0, 0})) {
        why = "no gate login\n" + client.Stderr();
        return false;
    }
    if (!WaitForOpcode(server, 0xE002, kStepWaitMs) || !server.SendFrame(0xE002, CharacterListAnswer(scene))) {
        why = "no character-list request\n" + client.Stderr();
        return false;
    }
    MapLoginScript script(server, scene);
    script.beforeAnswer = beforeStepAnswer;
    answeredSteps = script.Run([] {}, kStepWaitMs);
    if (answeredSteps.empty() || answeredSteps.back() != 0xD10E) {
        why = "the map login stopped after";
        for (uint16_t step : answeredSteps) why += " " + Hex(step);
        why += "\n" + client.Stderr();
        return false;
    }
    if (!client.process.WaitForStderr(kGameFrameTrace, kStepWaitMs)) {
        why = "the game frame never became current\n" + client.Stderr();
        return false;
    }
    return true;
}

bool GameRoad::OpenInterface(std::string& why, const std::vector<uint8_t>& answer) {
    if (!WaitForOpcode(server, 0x1A2E, kStepWaitMs) || !server.SendFrame(0x1A2E, answer)) {
        why = "no set-file time request\n" + client.Stderr();
        return false;
    }
    return true;
}

}  // namespace kit
