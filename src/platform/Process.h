#pragma once
// Facts about the running process and the few process operations the client needs.
#include <string>
#include <vector>

namespace plat {

// Full path of the running executable, and its folder (no trailing slash).
std::string ExecutablePath();
std::string ExecutableFolder();
std::string CurrentFolder();

// The client's file version as "%u,%u,%u,%u", taken from the build.
std::string FileVersionText();

// Starts another program without waiting for it. The path goes through the path resolver;
// the command-line text is handed over as one argument. False when it could not be started.
bool StartProgram(const std::string& programPath, const std::string& commandLine);
// The same, started in workingFolder (resolved as a game path; empty keeps ours).
bool StartProgram(const std::string& programPath, const std::string& commandLine, const std::string& workingFolder);

// Starts a program (a real path, not resolved) with exactly these arguments in workingFolder (a
// real path; empty keeps ours) and waits until it ends. Its exit status, or -1 when it could not
// be started.
int RunProgramAndWait(const std::string& realPath, const std::vector<std::string>& arguments,
                      const std::string& workingFolder);

// Starts a program (a real path, not resolved) with exactly these arguments, standard input and output
// on /dev/null, and waits at most timeoutMs for it (then it is killed). Its exit status, or -1 when it
// could not be started, ended by a signal or did not end in time; errorText gets the start of its
// standard error (a kilobyte at most).
int RunProgramWithin(const std::string& realPath, const std::vector<std::string>& arguments, int timeoutMs,
                     std::string& errorText);

// Number of running processes whose executable file name (without its folder) is exeName exactly;
// 0 for an empty name or when the process list cannot be read.
int CountProcessesNamed(const std::string& exeName);

// Hands the heap's free pages back to the system (after a batch of large frees: freed memory is
// otherwise kept by the allocator, most of all in the worker threads' arenas).
void ReturnFreedHeap();

// Runs a shell script with /bin/sh (never through a command line), hidden and detached from this
// process: its own session, no terminal, standard streams on /dev/null, the lowest priority.
// The script's descriptor 3 reads end-of-file once this process has ended (it holds the other end
// of a pipe until then), so a script can wait for its starter to be gone with
// "while read -r _ <&3; do :; done". False when it could not be started.
bool StartDetachedScript(const std::string& scriptPath);
// A text as one word of a /bin/sh script: in single quotes, each quote written as '\''.
std::string ShellQuote(const std::string& text);
// Writes a script of our own, created anew with mode 0700: whatever held the name before (a link
// too) is removed, never written through. False, with nothing left, when it was not written whole.
bool WriteScriptFile(const std::string& path, const std::string& text);

// Opens a web page in the user's browser (xdg-open, found on the path, with the address as its one
// argument). Only http and https addresses without blanks or control characters are opened. With a
// browser handler installed, the handler gets the address instead (tests record it).
bool IsWebPageAddress(const std::string& address);
bool OpenWebPage(const std::string& address);
using BrowserHandler = void (*)(const std::string& address);
BrowserHandler SetBrowserHandler(BrowserHandler handler);

// StartDetachedScript for a script of our own (written by the caller). With a script handler
// installed, the handler gets the script's path instead (tests read the script).
bool StartShellScript(const std::string& scriptPath);
using ScriptHandler = void (*)(const std::string& scriptPath);
ScriptHandler SetScriptHandler(ScriptHandler handler);

// Optional shared libraries.
// A shared library by its absolute path only (no search); null when absent or not absolute.
void* LoadSharedLibraryFile(const std::string& absolutePath);
void* FindSymbol(void* library, const char* symbol);
void FreeSharedLibrary(void* library);
// A library of the system by its file name (a soname such as "libcurl.so.4", fixed in our code),
// searched where the dynamic loader searches; null when it is not installed. For libraries most runs
// never call, opened at their first use rather than at every start.
void* LoadSystemLibrary(const char* soname);
// Sets fn to the library's function of that name; false when it is missing.
template <typename Fn>
bool BindSymbol(void* library, Fn*& fn, const char* symbol) {
    fn = reinterpret_cast<Fn*>(FindSymbol(library, symbol));
    return fn != nullptr;
}

// Ends the process. Every "show a box, then exit" path goes through here so that tests can
// observe it: with an exit handler installed, the handler runs instead (it may throw to unwind
// the test); without one the process exits with the code.
using ExitHandler = void (*)(int code);
ExitHandler SetExitHandler(ExitHandler handler);
[[noreturn]] void ExitProcess(int code);
// True once an exit through ExitProcess has begun: other threads may then meet objects already
// torn down, and their errors must not change the exit code.
bool IsExiting();

}  // namespace plat
