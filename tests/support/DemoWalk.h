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

#include <sys/types.h>

#include <string>

namespace kit {

class TempDataRoot;

// Lays out the game folder in root, starts scripts/run-demo.sh on it (the client's and the demo's
// lines both go to client.process's standard error) and waits for the client's window. straightInAs
// 0: the client shows its login window; 1-4: it goes straight to the demo's gate and starts the
// account's character of that place in the list. False (with why) when a step fails.
bool StartDemoWalk(ShownClient& client, const TempDataRoot& root, std::string& why, int straightInAs = 0);
// The kavel-demoserver process the script started (its parent is the script's shell); 0 when none.
pid_t FindDemoServerBelow(pid_t parent);

}  // namespace kit
