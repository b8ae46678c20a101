#pragma once
// Starts the real KavelClient as a child process and drives it as a person would: finds its X11
// window, reads the window's size and state, and closes it through the window manager's
// WM_DELETE_WINDOW request. Everything is bounded in time.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <thread>

#include <string>
#include <utility>
#include <vector>

namespace kit {

class ChrootLike;

// How long a started client may take to show its window, or to end on its own: generous, as a
// loaded machine starts a client slowly; a client that gets there does so at once.
constexpr int kWindowWaitMs = 60000;
// How long a client may take over a heavy piece of work it was given (a crowd of figures read whole):
// only a guard against a hang, as a starved machine's client takes minutes where an idle one takes seconds.
constexpr int kHeavyWorkWaitMs = 120000;

// Gives this test process an X server of its own (Xvfb, named in DISPLAY from then on) unless
// KAVEL_SHARED_DISPLAY is set or Xvfb cannot start: with one display shared by every parallel test,
// the server itself became the bottleneck and a client's window could take longer to map than its
// whole start-up. Started clients and X11Session call it; the server ends with the process.
void UseOwnDisplay();

// An Xvfb server of its own for one test (a client started on it, the server then killed under it).
// It ends with the object, or with the test process however that ends.
class XServer {
public:
    XServer() = default;
    ~XServer() { Stop(SIGTERM); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    // Starts the server and waits until it accepts connections; false when Xvfb cannot start.
    bool Start();
    // The display name (":N") while it runs, else empty.
    const std::string& Name() const { return m_name; }
    // Ends the server at once, as a killed server ends: its clients lose their connections.
    void Kill() { Stop(SIGKILL); }

private:
    void Stop(int signal);
    pid_t m_pid = -1;
    std::string m_name;
};

class ClientProcess {
public:
    ClientProcess() = default;
    ~ClientProcess();  // kills a child that is still running
    ClientProcess(const ClientProcess&) = delete;
    ClientProcess& operator=(const ClientProcess&) = delete;

    // Starts the program with its arguments in workingDir, the given variables added to the
    // environment and standard error captured. The client's debug output is written to standard
    // error as well as to its log (KAVEL_DEBUG_STDERR=1) unless env says otherwise. An env that
    // names XDG_CONFIG_HOME and no XDG_RUNTIME_DIR gets the folder "run" beside the config folder as
    // the runtime folder. False when it could not be started.
    bool Start(const std::string& program, const std::vector<std::string>& args, const std::string& workingDir,
               const std::vector<std::pair<std::string, std::string>>& env = {});
    pid_t Pid() const { return m_pid; }
    // Waits for the exit at most timeoutMs; true with the exit code (or 128 + signal) when it ended.
    bool WaitForExit(int timeoutMs, int& exitCode);
    // What the child wrote to standard error so far.
    std::string Stderr();
    // Every thread's stack of the running client (gdb attached for a moment), for a test that found
    // it stuck; empty without gdb.
    std::string ThreadStacks() const;
    // Waits at most timeoutMs until the child has written text to standard error.
    bool WaitForStderr(const std::string& text, int timeoutMs);
    // Waits at most timeoutMs until one of texts stands in standard error; its index, or -1.
    int WaitForAnyInStderr(const std::vector<std::string>& texts, int timeoutMs);
    // How many times the child has written text to standard error so far.
    size_t CountInStderr(const std::string& text);
    // Waits at most timeoutMs until text stands in standard error more than `before` times.
    bool WaitForMoreInStderr(const std::string& text, size_t before, int timeoutMs);
    // Waits at most timeoutMs until seen() holds, checking it again as soon as the child writes to
    // standard error (and at least every 50 ms): for a condition on the child's traces.
    bool WaitUntil(const std::function<bool()>& seen, int timeoutMs);
    // Where text first stands in standard error at or after the offset from, or npos; with
    // StderrSize, tells which of two traces the child wrote first.
    size_t FindInStderr(const std::string& text, size_t from);
    size_t StderrSize();
    // The line of standard error from the offset at to its end, without the end; empty while the
    // line is not all written.
    std::string StderrLineAt(size_t at);
    void Kill();

    // Set before Start: the child's standard output goes to this file (else nowhere).
    std::string stdoutPath;
    // Set before Start: the child runs in this chroot-like place (ChrootLike.h), which outlives it.
    const ChrootLike* place = nullptr;
    // Set before Start: the signal the child gets when the thread that started it ends, however it
    // ends (0: none), so that a test killed at its time limit does not leave a server running.
    int deathSignal = 0;
    // The sample data resolves every entity it shows: a child whose standard error carries a missing
    // template's report ("undefine bin data") or a "loading err" box fails the test when the process
    // object goes. A test that takes data away on purpose sets this.
    bool allowLoadingReports = false;

private:
    void DrainStderr(int waitMs);
    void KeepStderrIfAsked() const;
    void AwaitStderr(int waitMs);

    pid_t m_pid = -1;
    int m_stderrFd = -1;
    bool m_stderrEnded = false;  // the write end closed: nothing more will come
    std::string m_stderr;
};

// The lines of text that report an entity without its template or a loading error box.
std::vector<std::string> LoadingReportLines(const std::string& text);

// A top-level X11 window of a process, on the display named by DISPLAY.
struct X11WindowInfo {
    unsigned long window = 0;
    int width = 0, height = 0;
    bool viewable = false;
    std::string title;
    pid_t pid = 0;  // the process that owns it
};

class X11Session {
public:
    X11Session();  // opens DISPLAY
    explicit X11Session(const std::string& displayName);
    ~X11Session();
    // Lets go of a connection whose server is gone, without a word to it (closing would wait on it).
    void Abandon();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;
    bool IsOpen() const { return m_display != nullptr; }
    // Waits at most timeoutMs for a viewable window whose _NET_WM_PID is pid or a process started below it.
    bool WaitForViewableWindow(pid_t pid, int timeoutMs, X11WindowInfo& out);
    // The same for a window of that title (a box the client shows beside its game window).
    bool WaitForTitledWindow(pid_t pid, const std::string& title, int timeoutMs, X11WindowInfo& out);
    // Waits at most timeoutMs until the process (or one started below it) shows at least count viewable
    // windows; all of them, in the server's stacking order (a program with two boxes up).
    bool WaitForViewableWindows(pid_t pid, size_t count, int timeoutMs, std::vector<X11WindowInfo>& out);
    // Sends WM_PROTOCOLS / WM_DELETE_WINDOW, as a window manager's close button does.
    bool SendDeleteWindow(unsigned long window);
    // Sends a key press or release (a keysym name such as "a" or "Up") to the window, focused first.
    // modifiers: the X state bits held with the key (ShiftMask 1 for a capital letter).
    bool SendKey(unsigned long window, const char* keysymName, bool press, unsigned modifiers = 0);
    // Each key (keysym names) pressed and released, all sent at once with no pause between them:
    // typing faster than the client's frames, so that the whole burst reaches it in one go.
    bool SendKeyBurst(unsigned long window, const std::vector<std::string>& keysymNames);
    // The X server's time now in milliseconds, as the server stamps the events a person makes:
    // read once from a property change on a window of the session's own, then carried on by the
    // steady clock. The keys and buttons sent here carry it (the client tells double clicks by it).
    uint32_t ServerTime();
    // Moves the pointer to (x, y) of the window: the server itself reports the motion to the client.
    bool MovePointer(unsigned long window, int x, int y);
    // Sends a mouse button press or release (1 left, 3 right) at (x, y) of the window, the pointer
    // moved there first.
    bool SendButton(unsigned long window, int x, int y, unsigned button, bool press);
    // A click: the pointer moved, the button pressed and released, a little apart as a hand does.
    bool Click(unsigned long window, int x, int y, unsigned button = 1);
    // A double click as a hand makes it: the pointer moved, then two clicks quickly after each other
    // (well within the system's double-click time, by the events' own times).
    bool DoubleClick(unsigned long window, int x, int y, unsigned button = 1);
    // A left-button drag: pressed at the first point, moved to the second in steps (60 ms apart),
    // released there.
    bool Drag(unsigned long window, int fromX, int fromY, int toX, int toY, int steps = 6);
    // The pointer's cursor picture as the X server shows it (XFixes): its size and 0xAARRGGBB pixels.
    bool ReadCursorImage(int& width, int& height, std::vector<uint32_t>& argb);
    // True when the cursor picture is wholly opaque and of one colour (the generated cursor pictures).
    bool CursorIsSolid(uint32_t colour, int tolerance = 8);
    // The window's size as the X server has it now.
    bool WindowSize(unsigned long window, int& width, int& height);
    // The window's pixels in a rectangle as 0xRRGGBB (on a 24-bit TrueColor display), row by row.
    bool ReadPixels(unsigned long window, int x, int y, int width, int height, std::vector<uint32_t>& rgb);

private:
    // Pixels read through a shared memory segment (MIT-SHM) where the server offers it: a read of the
    // whole window through the socket cost the test and its X server several milliseconds of processor
    // time, and the tests read the screen many times a second while they wait.
    struct SharedImage;
    bool ReadSharedPixels(unsigned long window, int x, int y, int width, int height, std::vector<uint32_t>& rgb);
    void DropSharedImage();
    SharedImage* m_shared = nullptr;
    bool m_noSharedImage = false;
    bool FindWindow(unsigned long root, pid_t pid, X11WindowInfo& out, const std::string& title = {});
    void CollectViewable(unsigned long root, pid_t pid, std::vector<X11WindowInfo>& out);
    // A key event made ready for XSendEvent; false for a name the keyboard has no key for. It is
    // stamped with the server's time, and at least 5 ms after the key event before it, as a keyboard
    // stamps the fastest typing: with one time for several, the client's SDL takes a release followed
    // (anywhere in its queue) by another press of that key for the keyboard's own repeat, and drops it.
    bool MakeKeyEvent(unsigned long window, const char* keysymName, bool press, unsigned modifiers, void* event);
    uint32_t m_lastKeyTime = 0;
    void* m_display = nullptr;
    bool m_haveServerTime = false;
    uint32_t m_serverTimeBase = 0;
    std::chrono::steady_clock::time_point m_serverTimeTaken;
};

// The processes below pid (its children, theirs, ...) whose name (/proc's comm) starts with prefix.
std::vector<pid_t> DescendantsNamed(pid_t pid, const std::string& prefix);

// Holds a running client busy as a slow machine would, for as long as it lives: every thread of the
// process is kept to one processor, and spinning threads of the test share that processor with it,
// so each of the client's frames takes several times as long. The client gets all processors back
// at the end.
class BusyClient {
public:
    explicit BusyClient(pid_t pid, int spinners = 3);
    ~BusyClient();
    BusyClient(const BusyClient&) = delete;
    BusyClient& operator=(const BusyClient&) = delete;
    // False when the client's threads could not be kept to one processor.
    bool IsBusy() const { return m_pinned; }

private:
    pid_t m_pid;
    bool m_pinned = false;
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_spinners;
};

// The pixels (as ReadPixels gives them) within tolerance of colour in every channel.
size_t CountNear(const std::vector<uint32_t>& rgb, uint32_t colour, int tolerance);
// A patch of a window's background: its colour (tolerance 3) over three quarters of the pixels at
// least, the rest the sparse grain the interface's frames and backdrops are woven with.
bool ShowsWindowGround(const std::vector<uint32_t>& rgb, uint32_t colour);
// Writes pixels as read by ReadPixels to a binary PPM file (for looking at a failing test's screen).
bool WritePpm(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb);

// The sample interface's frame picture (frame.qtx.ppm): its border and its inside.
constexpr uint32_t kFramePictureBorder = 0xC8B478;
constexpr uint32_t kFramePictureInside = 0x283246;
// The sample skin's nine-piece frame (the ninepart pictures): its inner edge and its inside; its
// outer edge is kFramePictureBorder's bronze.
constexpr uint32_t kSkinFrameInnerEdge = 0x0C0E14;
constexpr uint32_t kSkinFrameInside = 0x1A1F2A;
// The sample skin's check box (check.normal, check.hover) inside and its mark's yellow tick.
constexpr uint32_t kSkinCheckInside = 0x10131A, kSkinCheckHover = 0x283044, kSkinMark = 0xF0D070;

// A whole window's pixels read at once, with the colour searches the screen tests make.
struct WindowShot {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, row by row

    bool Read(X11Session& x, const X11WindowInfo& window);
    // The pixel at (x, y); 0 outside the window. Inline, as the icon searches call it for every place
    // of a rectangle.
    uint32_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height || rgb.size() != size_t(width) * size_t(height)) return 0;
        return rgb[size_t(y) * size_t(width) + size_t(x)];
    }
    // Every channel of pixel within tolerance of colour's.
    static bool Near(uint32_t pixel, uint32_t colour, int tolerance) {
        if (tolerance < 0) return false;
        const auto within = [&](int shift) {
            return unsigned(int(pixel >> shift & 0xFF) - int(colour >> shift & 0xFF) + tolerance) <= unsigned(2 * tolerance);
        };
        return within(16) && within(8) && within(0);
    }
    // The pixels near colour inside the rectangle.
    int CountIn(uint32_t colour, int tolerance, int x, int y, int w, int h) const;
    // The light pixels (every channel above 0xA0: a caption's or a line's strokes on a window's ground)
    // inside the rectangle.
    int CountLightIn(int x, int y, int w, int h) const;
    // The share, in percent, of the rectangle's pixels that its commonest colour (to a few steps a
    // channel) covers: near 100 for a flat block, well below for a drawn picture or face.
    int CommonestShareIn(int x, int y, int w, int h) const;
    // The bounding box (inclusive) of the pixels near colour and their count; false with none.
    bool BoxOf(uint32_t colour, int tolerance, int& left, int& top, int& right, int& bottom, int& count) const;
    // The same within the rectangle x, y, w, h alone.
    bool BoxOfIn(uint32_t colour, int tolerance, int x, int y, int w, int h, int& left, int& top, int& right, int& bottom,
                 int& count) const;
    // The same for the pixels near colour that were not near it in before (what appeared since).
    bool NewBoxOf(const WindowShot& before, uint32_t colour, int tolerance, int& left, int& top, int& right,
                  int& bottom, int& count) const;
    // With KAVEL_TEST_SHOTS naming a folder, saves the shot there as name.ppm (to look at a failure).
    void SaveIfAsked(const std::string& name) const;
    // The middles of the cell x cell squares wholly changed from before (something that appeared),
    // nearest the middle of the changed area first: a body before its edge.
    std::vector<std::pair<int, int>> ChangedCells(const WindowShot& before, int cell, int tolerance = 24) const;
};

class TempDataRoot;

// Lays the window layout files of data/ui into root (kavel-makeui), as an installed game folder has
// them; without them start-up reports every window's missing layout.
bool WriteWindowLayouts(const TempDataRoot& root);
// The same from another folder holding ui/*.txt.
bool WriteWindowLayoutsFrom(const std::string& source, const TempDataRoot& root);
// The older quest journal's pages ("Quest_1.ui", "Quest_2.ui"), laid over the tracker's layouts of
// the same names (tests/support/layouts/journal).
bool WriteJournalLayouts(const TempDataRoot& root);

// The client program the real-client tests start: KAVEL_TEST_CLIENT when set (for example the
// sanitized build's client, under this build's tests), else this build's KavelClient.
std::string ClientProgram();
// Lays out the game folder in root with scripts/make-game-folder.sh (the client program and all the
// data the project's tools make from data/), an empty "Tam.cfg" and a windowed "config.cfg" with the
// developer trace on, followed by extraConfig's lines. False (with why) when a step fails.
bool MakeGeneratedGameFolder(const TempDataRoot& root, std::string& why, const std::string& extraConfig = {});
// The configuration lines that send a client straight to a gate at hostPort (the server double's
// address), service 4, skipping the server list.
inline std::string GateConfig(const std::string& hostPort) {
    return "setvariable DeveloperGateServer " + hostPort + "\nsetvariable DeveloperGateService 4\n";
}
// What the client traces as a window of the registry opens or closes ("window 42 open"): a test
// counts it before its click and waits for one more, in place of a pause.
inline std::string WindowOpenTrace(int id) { return "window " + std::to_string(id) + " open\n"; }
inline std::string WindowClosedTrace(int id) { return "window " + std::to_string(id) + " closed\n"; }
// Polls seen every 50 ms for up to ms milliseconds: what a running client does shows up a little later.
bool Eventually(const std::function<bool()>& seen, int ms = 5000);

// The client's own box window drawn, readable: dark text in its upper half and the button Enter
// presses framed (0x3070D0). A key sent before that may reach a window not yet taking keys.
bool WaitForBoxDrawn(X11Session& x, const X11WindowInfo& box, int timeoutMs = 30000);
// The command line the tests start the client with: login address, movie flag, nation code.
std::string ClientCommandLine(int showMovie = 0);
// Starts the client of a game folder made as above, there, without message boxes, with env's
// variables added (a PATH with a stand-in program first, say).
bool StartClientInGameFolder(ClientProcess& client, const TempDataRoot& root,
                             const std::vector<std::pair<std::string, std::string>>& env = {},
                             const std::string& commandLine = ClientCommandLine());
// The variables a client started in root gets: its user folders (data, config, runtime) below root.
std::vector<std::pair<std::string, std::string>> ClientEnvironment(const TempDataRoot& root);

class ShownClient;

// The client's own frame rate (its per-second "frame rate: N a second" traces, with
// DeveloperFrameRateTrace 1): the mean of the next `seconds` seconds it traces; 0 when they do not
// come within that time and ten seconds more.
double TracedFrameRate(ShownClient& client, size_t seconds);

// Waits until two shots half a second apart are the same (the windows stand still) and leaves that
// shot in shot; false when the screen kept changing for timeoutMs.
bool WaitForStillScreen(ShownClient& client, WindowShot& shot, int timeoutMs = 15000);

// Moves the pointer as a person's eye searches, in rings out from the window's middle (dy below it,
// dx right of it), until the game frame traces that it rests on a what ("foe", "item", "entity"): x, y
// the pointer place the frame traced it at. One the frame traced before is looked for first along the
// row it was last traced on (the camera follows the player: a figure on the ground moves along the rows
// as the player walks or turns), a quarter of the width to both sides. Each look lets two input ticks
// pass, woken by their traces.
bool PointAtHover(ShownClient& client, const std::string& what, int& x, int& y, int dy = 0, int dx = 0);
// The entity of the type (an NPC, a monster) found as PointAtHover finds it ("entity 0x0005001E"),
// the search starting dx right of and dy below the middle, and right-clicked once there. False, with
// why, when it was not found or the click could not be sent.
bool RightClickEntity(ShownClient& client, uint32_t type, std::string& why, int dy = 0, int dx = 0);
// One figure of the type and id (an NPC, a war statue) right-clicked once where the hover trace names it
// (" 0x0005000F 7 at "), once the screen stands still after its appearance (its model is built a while
// after the message on a loaded machine); the pointer then goes to the corner, off the window it opens.
// False, with why, when it was not found or the click could not be sent.
bool RightClickFigure(ShownClient& client, uint32_t type, uint32_t id, std::string& why);
// What the talk menu traces of the row of an action as it draws it: "npc menu row: action 7 at ".
std::string NpcMenuRowTrace(int action);
// The row of the action in a talk menu drawn after the offset `from` of the client's stderr (taken
// before the click that opens it; the menu may be open already) clicked once where the menu traced
// it, the row waited for up to timeoutMs. False, with why, when no such row came.
bool ClickNpcMenuRow(ShownClient& client, int action, size_t from, std::string& why, int timeoutMs = 10000);
// The NPC of the type right-clicked as RightClickEntity does, then its talk menu's row of the action
// clicked once as ClickNpcMenuRow does. False, with why, when the NPC, the menu or the row did not come.
bool ClickNpcMenuAction(ShownClient& client, uint32_t npcType, int dx, int action, std::string& why, int dy = 0);
// A figure beside the player (a foe biting it, loot at its feet) looked for first in the rows where
// such a figure shows, each a tick, then as PointAtHover: on a slow client the rings would reach it
// only after seconds.
bool PointAtHoverBeside(ShownClient& client, const std::string& what, int& x, int& y);
// The same search until the client writes the trace text (to find one entity by its id, the hover
// line up to its place: "hover entity 0x00030104 3 at ").
bool PointAtTrace(ShownClient& client, const std::string& trace, int& x, int& y, int dy = 0, int dx = 0);
// An item carried as a hand does: the pointer rests on it, the button goes down, the pointer moves in
// five steps to the place, rests, the button comes up there and the pointer goes to the corner (so that
// no tool tip covers what the drop changed). False when a button could not be sent.
bool CarryItem(ShownClient& client, int fromX, int fromY, int toX, int toY);
// Keys typed one after the other (X key names), each pressed and released, 30 ms apart.
void TypeKeys(ShownClient& client, const std::vector<const char*>& keys);

// A stand-in "xdg-open" that only records what it is handed: its folder goes first on the client's
// PATH (PathFirst), and every start appends its arguments, one line each, then a line "--".
class RecordingBrowser {
public:
    explicit RecordingBrowser(const TempDataRoot& root);
    // The PATH variable for ShownClient::env.
    std::pair<std::string, std::string> PathFirst() const;
    // The starts so far, each the list of its arguments.
    std::vector<std::vector<std::string>> Starts() const;

private:
    std::string m_folder;
};

// The real client of a game folder with its window on the screen: Show starts it and waits for the
// window, Close closes that window as a window manager does and waits for the exit.
class ShownClient {
public:
    ShownClient() = default;
    // A client shown on another X server (displayName, ":N"), read and driven there: a second player's
    // window beside the first one's would cover it, and a covered window's pixels cannot be read.
    explicit ShownClient(const std::string& displayName) : x(displayName), env{{"DISPLAY", displayName}} {}
    // False (with why, and what the client wrote) when it did not start or show its window in time.
    bool Show(const TempDataRoot& root, std::string& why);
    // True when the client ended with 0 after its window was closed; why says what happened otherwise.
    bool Close(std::string& why);
    std::string Stderr() { return process.Stderr(); }

    std::string commandLine = ClientCommandLine();
    ClientProcess process;
    X11Session x;
    X11WindowInfo window;
    // Variables Show adds to the client's environment.
    std::vector<std::pair<std::string, std::string>> env;
};

// Builds the game folder in root as MakeGeneratedGameFolder does, starts the real client there,
// closes its window and hands back what the client wrote to stderr. False (with why in trace) when
// a step fails.
bool RunClientOnGeneratedGameFolder(const TempDataRoot& root, std::string& trace);

}  // namespace kit
