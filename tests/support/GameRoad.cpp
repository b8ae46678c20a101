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

std::vector<uint8_t> CharacterListAnswer(const MapLoginScene& scene, uint16_t level) {
    LeBytes b(1356);
    b.At(0).I32(0).I32(1).I32(0);
    // The first 336-byte record; the other three stay zero.
    constexpr size_t r = 12;
    b.At(r + 0).I32(scene.characterId);
    b.At(r + 4).Text(scene.name, 21);
    b.At(r + 25).U32(scene.typeWord);
    b.At(r + 38).U8(0);  // state: selectable
    b.At(r + 42).U16(level);
    b.At(r + 45).F32(scene.x).F32(scene.y).F32(scene.z);
    b.At(r + 72).I32(0);  // no equipment
    const std::string& bytes = b.Str();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool GameRoad::EnterCharacterChoice(const TempDataRoot& root, std::string& why, const std::string& extraConfig) {
    const std::string config = GateConfig(server.HostPort()) + extraConfig;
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
    return true;
}

bool GameRoad::WaitForRequest(uint16_t opcode, int timeoutMs) { return WaitForOpcode(server, opcode, timeoutMs); }

bool GameRoad::EnterGameFrame(const TempDataRoot& root, std::string& why, const std::string& extraConfig) {
    // The character screen starts the first character once the list is in.
    if (!EnterCharacterChoice(root, why, "setvariable CharacterIndex 1\n" + extraConfig)) return false;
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
