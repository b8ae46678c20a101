#pragma once
// The debugger output channel. The client opens its log at start and its developer traces and
// debug prints go there; a program without a log (the setup tools) writes them to standard error.
#include <cstddef>
#include <string>
#include <vector>

namespace plat {
using DebugOutputSink = void (*)(const char* text);
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink);
void DebugOutput(const char* text);

// The client's log file, in the user's data folder.
inline constexpr const char* kClientLogName = "Kavel.txt";
// "1" in the environment: the debugger output goes to standard error as well as to the log (the
// test kit reads the client's traces there).
inline constexpr const char* kDebugToStderrVariable = "KAVEL_DEBUG_STDERR";

// Opens the log afresh (emptied, readable by the owner only); from then on the debugger output goes
// there, and to standard error too when alsoToStderr. False, with the output left on standard
// error, when the file cannot be opened.
bool OpenDebugLog(const std::string& path, bool alsoToStderr);
void CloseDebugLog();

// A file the program cannot read or use, named for the person running it: the line goes to standard
// error and, once the log is open, into the log as well. The client also shows the lines in a box
// of its window (TakeFileProblems): the first kKeptFileProblems are kept for it, later ones counted,
// a line once kept neither kept nor counted again.
void ReportFileProblem(const std::string& line);
inline constexpr size_t kKeptFileProblems = 6;
// The problems not shown yet, in the order they came (the list is emptied); untold: how many more
// came beyond those kept.
std::vector<std::string> TakeFileProblems(size_t& untold);
bool HasFileProblems();
}  // namespace plat
