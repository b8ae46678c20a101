#pragma once
// Starting the game client as a separate process with its one-argument command line: the login
// server's address, the movie switch, the nation code and, for a web launch, the letter w.
#include <cstdint>
#include <string>

// "address&movie&nation", or "address&movie&nation&w" for a web launch.
std::string BuildClientCommandLine(const std::string& loginAddress, int movieSwitch, const std::string& nationCode,
                                   bool webLaunch);

// A field of the command line must not hold the separator "&" (it would shift the fields the client
// reads) or control characters; the address must also fit the client's 127 characters.
bool IsUsableLoginAddress(const std::string& address);

// Processes whose executable file name is exeName exactly; 0 for an empty or null name.
int CountRunningProcesses(const char* exeName);

// Starts RunProgram of the program folder with the command line made from loginAddress, the
// interface table's movie switch, the nation code and the launch flags' web bit. Nothing goes
// through a shell. False when a setting is missing or unusable or the process did not start.
bool LaunchGameClient(const std::string& loginAddress, uint16_t launchFlags);

// The game start after the window closed with OK: the global window's login server and launch
// flags. Non-zero when the client process was started.
int StartGameClient();
