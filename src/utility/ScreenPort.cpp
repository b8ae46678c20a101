/*
 * Forwards requests from the model to whatever callbacks the user interface has installed, so
 * callers need no window classes. Most functions test one callback in a file-wide port and call
 * it. Without it, commands do nothing and queries give a neutral result, so the setters should run
 * before any call that must have an effect. Data for a window travels beside the call: it is
 * stored under the window id and change number, the window is told of the change, and it reads the
 * data back through the Kept functions. The session, chat and bank hooks sit in globals of their
 * own and are installed separately.
 */
#include "utility/ScreenPort.h"
#include "utility/ScreenIds.h"

#include <cstring>
#include <map>
#include <utility>

namespace screens {
namespace {
ScreenPort g_port;
// Holds one record for each pair of window id and change number. A newer record under the same
// pair replaces the older one, so this is the latest state and not a queue: two deliveries before
// the window reads leave just the second. Reading does not remove a record.
std::map<std::pair<int, int>, std::vector<uint8_t>> g_answers;
}  // namespace

// Copies the whole port over the old one, with its nested handlers and items groups. A callback
// left empty in the new port is therefore switched off, not kept from the previous one.
void SetScreenPort(const ScreenPort& port) { g_port = port; }
const ScreenPort& GetScreenPort() { return g_port; }

void PostLine(const std::string& text, short type) {
    if (g_port.postLine) g_port.postLine(text, type);
}
void PostResult(ResultTable table, int code) {
    if (g_port.postResult) g_port.postResult(table, code);
}
void ShowCentreLine(const std::string& text, float seconds, int font) {
    if (g_port.showCentreLine) g_port.showCentreLine(text, seconds, font);
}
void MuteChat(int minutes) {
    if (g_port.muteChat) g_port.muteChat(minutes);
}
void OpenWindow(int windowId, int param) {
    if (g_port.openWindow) g_port.openWindow(windowId, param);
}
void CloseWindow(int windowId) {
    if (g_port.closeWindow) g_port.closeWindow(windowId);
}
void ToggleWindow(int windowId) {
    if (g_port.toggleWindow) g_port.toggleWindow(windowId);
}
// False means either that the callback said no or that none is installed; callers cannot tell the
// two apart. The other bool forwards share this, except MayLeaveByTownPortal.
bool IsWindowOpen(int windowId) { return g_port.isWindowOpen && g_port.isWindowOpen(windowId); }
bool WindowExists(int windowId) { return g_port.windowExists && g_port.windowExists(windowId); }
bool TellWindow(int windowId, int change) { return g_port.windowChanged && g_port.windowChanged(windowId, change); }
void CloseWindowLater(int windowId) {
    if (g_port.closeWindowLater) g_port.closeWindowLater(windowId);
}
void OpenWindowLater(int windowId) {
    if (g_port.openWindowLater) g_port.openWindowLater(windowId);
}
void ToggleInterfaceShown() {
    if (g_port.toggleInterfaceShown) g_port.toggleInterfaceShown();
}
bool ShowBox(const Box& box) { return g_port.showBox && g_port.showBox(box); }
void ShowCriticalError(uint32_t textCode, int detail) {
    if (g_port.showCriticalError) g_port.showCriticalError(textCode, detail);
}
void CloseBoxes(int windowId, int kind, bool all) {
    if (g_port.closeBoxes) g_port.closeBoxes(windowId, kind, all);
}
// Repeats until CloseBoxOfKind reports false, so the callback must return true only when it really
// closed a box; one that kept answering true would never let this loop end. With no callback the
// first test is already false.
void CloseAllBoxesOfKind(int kind) {
    while (CloseBoxOfKind(kind)) {
    }
}
bool CloseBoxOfKind(int kind) { return g_port.closeBoxOfKind && g_port.closeBoxOfKind(kind); }
bool HasBoxOfKind(int kind) { return g_port.hasBoxOfKind && g_port.hasBoxOfKind(kind); }
void DrawEntityInfo(EntityObjectClass* entity) {
    if (g_port.drawEntityInfo) g_port.drawEntityInfo(entity);
}
bool IsHovered(const EntityKey& key) { return g_port.isHovered && g_port.isHovered(key); }
void RecreateSkillWindow(uint32_t typeWord) {
    if (g_port.recreateSkillWindow) g_port.recreateSkillWindow(typeWord);
}
bool ForceAttackHeld() { return g_port.forceAttackHeld && g_port.forceAttackHeld(); }
void ShowSpokenLine(const SpokenLine& line) {
    if (g_port.showSpokenLine) g_port.showSpokenLine(line);
}
void LockWorldClicks(bool on) {
    if (g_port.lockWorldClicks) g_port.lockWorldClicks(on);
}
void ShowRegionName(const std::string& name) {
    if (g_port.showRegionName) g_port.showRegionName(name);
}
void ShowRoomPicture(int room) {
    if (g_port.showRoomPicture) g_port.showRoomPicture(room);
}
bool BaccaratIdle() { return g_port.baccaratIdle && g_port.baccaratIdle(); }
void ShowQuestText(const std::string& text) {
    if (g_port.showQuestText) g_port.showQuestText(text);
}
bool ChatExists() { return g_port.chatExists && g_port.chatExists(); }
void ShowNotification(const std::string& text, bool firstCaption) {
    if (g_port.showNotification) g_port.showNotification(text, firstCaption);
}
// Fills in the system box's window id and the kind that merely informs, so the caller supplies
// just the text and the place.
bool ShowInformationBox(const std::string& text, BoxPlace place) {
    Box box;
    box.windowId = kSystemBoxWindow;
    box.kind = kInformationBoxKind;
    box.text = text;
    box.place = place;
    return ShowBox(box);
}
// The window id is not set here and stays at Box's own default; the kind and the two owner numbers
// identify the question. The owner's type and id are converted to int to fit the box.
bool ShowQuestionBox(int kind, const EntityKey& owner, const std::string& line, const std::string& message) {
    Box box;
    box.kind = kind;
    box.owner1 = int(owner.type);
    box.owner2 = int(owner.id);
    box.text = line;
    // An empty message adds no row, so the box carries the first line alone.
    if (!message.empty()) box.moreLines.push_back(message);
    box.cancel = true;
    return ShowBox(box);
}

// The bytes are copied, so the caller's buffer may go away afterwards. They must not come from the
// span KeptAnswer gave for this same pair, because assigning a vector from its own storage is not
// allowed.
void KeepAnswer(int windowId, int change, const uint8_t* bytes, size_t size) {
    std::vector<uint8_t>& kept = g_answers[{windowId, change}];
    // Null bytes leave an empty record whatever the size says, which wipes the data of an earlier
    // change so that the window cannot read it again.
    if (bytes) kept.assign(bytes, bytes + size);
    else kept.clear();
}
// Stores the int as its raw bytes in memory order; KeptValue reads them back the same way.
void KeepAnswer(int windowId, int change, int value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    KeepAnswer(windowId, change, bytes, sizeof value);
}
// Returns a view into the stored record, not a copy. Storing again under the same pair can
// invalidate it, while records under other pairs leave it intact. A pair never stored and one
// stored empty both give an empty span.
std::span<const uint8_t> KeptAnswer(int windowId, int change) {
    const auto it = g_answers.find({windowId, change});
    if (it == g_answers.end()) return {};
    return it->second;
}
int KeptValue(int windowId, int change) {
    const std::span<const uint8_t> kept = KeptAnswer(windowId, change);
    int value = 0;
    // The size must match exactly, otherwise the result stays 0. A record of two u32 values has 8
    // bytes and reads as 0, but a 4-byte f32 record passes the test and would come back as its bit
    // pattern, so such records need KeptAnswer. A stored 0 looks the same as nothing stored.
    if (kept.size() == sizeof value) std::memcpy(&value, kept.data(), sizeof value);
    return value;
}
// Stores before telling, because the window may read the record while it handles the change; the
// other order would show it the previous data. The record stays even when TellWindow returns
// false, so a window can still read it later.
bool Deliver(int windowId, int change, const uint8_t* bytes, size_t size) {
    KeepAnswer(windowId, change, bytes, size);
    return TellWindow(windowId, change);
}
// For example, Deliver(12, 7, 3) stores 3 under the pair {12, 7} and tells window 12 of change 7,
// after which KeptValue(12, 7) gives 3.
bool Deliver(int windowId, int change, int value) {
    KeepAnswer(windowId, change, value);
    return TellWindow(windowId, change);
}

bool KeyboardWalking() { return g_port.keyboardWalking && g_port.keyboardWalking(); }

bool ShowInvitation(InvitationBox box, const Invitation& record) {
    return g_port.handlers.showInvitation && g_port.handlers.showInvitation(box, record);
}
bool ShowBoxPlacedFirst(const Box& box) { return g_port.handlers.showPlacedFirst && g_port.handlers.showPlacedFirst(box); }
void ShowGuildLine(const std::string& text, unsigned kind) {
    if (g_port.handlers.showGuildLine) g_port.handlers.showGuildLine(text, kind);
}
bool WindowsStand() { return g_port.windowsStand && g_port.windowsStand(); }
// The result is null when no callback is installed, so callers must check it before use; CardGame,
// AliveCalls and LoadingSheet follow the same rule.
ServicePeriodWatcher* ServicePeriods() { return g_port.servicePeriods ? g_port.servicePeriods() : nullptr; }
CardGameAnswers* CardGame() { return g_port.cardGame ? g_port.cardGame() : nullptr; }

}  // namespace screens

// What the item model asks of the windows.
namespace screens {
// Without a callback the answer is 0, which reads as "no" for yes-or-no questions. For
// kAskTeleportDestination, whose "none" is -1, a 0 does not mean none.
int AskWindow(int windowId, int question) { return g_port.items.askWindow ? g_port.items.askWindow(windowId, question) : 0; }
void ShowNoticeText(const std::string& text) {
    if (g_port.items.showNoticeText) g_port.items.showNoticeText(text);
}
// The callback takes the purpose before the item, the reverse of this function's own order.
bool HandItem(int windowId, NuvorItem* item, int purpose) {
    return g_port.items.handItem && g_port.items.handItem(windowId, purpose, item);
}
bool LetGoOfItem(int windowId, const NuvorItem* item) {
    return g_port.items.letGoOfItem && g_port.items.letGoOfItem(windowId, item);
}
void ForgetItemInWindows(const NuvorItem* item) {
    if (g_port.items.forgetItem) g_port.items.forgetItem(item);
}
bool WindowHoldsItem(int windowId, const NuvorItem* item, int refusalText) {
    return g_port.items.holdsItem && g_port.items.holdsItem(windowId, item, refusalText);
}
void ShowItemSet(const NuvorItem* item, int setId, bool preview) {
    if (g_port.items.showItemSet) g_port.items.showItemSet(item, setId, preview);
}
void ShowItemSetOptions(const NuvorItem* item, int setId) {
    if (g_port.items.showItemSetOptions) g_port.items.showItemSetOptions(item, setId);
}
void SetCursorKind(int kind) {
    if (g_port.items.setCursorKind) g_port.items.setCursorKind(kind);
}
// Unlike the other queries this one defaults to true: with no callback installed nothing forbids
// leaving, and only an installed callback can refuse.
bool MayLeaveByTownPortal(int level, uint32_t typeWord) {
    return !g_port.items.mayLeaveByTownPortal || g_port.items.mayLeaveByTownPortal(level, typeWord);
}

}  // namespace screens

// wallmodel: the information box's text.
namespace screens {

namespace {
InfoText g_infoText;
}

// The text is stored first so that the information box finds it when told. There is one slot, so
// each call overwrites the last text, and a reference from KeptInfoText then shows the new one.
bool ShowInfoText(const InfoText& text) {
    g_infoText = text;
    return TellWindow(kInfoBoxWindow, kInfoTextShown);
}
const InfoText& KeptInfoText() { return g_infoText; }
bool ShowBoxTopAtQuarter(const Box& box) { return g_port.handlers.showTopAtQuarter && g_port.handlers.showTopAtQuarter(box); }
// An empty optional stands for no NPC as well as for no callback.
std::optional<EntityKey> MenuNpc() { return g_port.handlers.menuNpc ? g_port.handlers.menuNpc() : std::nullopt; }
void CloseMail() {
    if (g_port.handlers.closeMail) g_port.handlers.closeMail();
}

}  // namespace screens

// wallnet: the game screen and the loading sheet the entities, the actions and the map login drive.
namespace screens {

namespace {
// Kept apart from g_port, so SetScreenPort neither installs nor clears these callbacks.
SessionPort g_session;
}

void SetSessionPort(const SessionPort& port) { g_session = port; }
void EnterWorld(float x, float y, float z) {
    if (g_session.enterWorld) g_session.enterWorld(x, y, z);
}
void StartTutorial() {
    if (g_session.startTutorial) g_session.startTutorial();
}
void EndTutorial() {
    if (g_session.endTutorial) g_session.endTutorial();
}
void ToggleAutoRun() {
    if (g_session.toggleAutoRun) g_session.toggleAutoRun();
}
void DropPendingMove() {
    if (g_session.dropPendingMove) g_session.dropPendingMove();
}
AliveCallIndex* AliveCalls() { return g_session.aliveCalls ? g_session.aliveCalls() : nullptr; }
void StartTrial(uint32_t typeWord) {
    if (g_session.startTrial) g_session.startTrial(typeWord);
}
void FollowParty() {
    if (g_session.followParty) g_session.followParty();
}
void ServerTimeArrived() {
    if (g_session.serverTimeArrived) g_session.serverTimeArrived();
}
bool LoadSetFile(uint8_t code, const uint8_t* copy, size_t size) {
    return g_session.loadSetFile && g_session.loadSetFile(code, copy, size);
}
void RequestTrade(const NuvorID2& target) {
    if (g_session.requestTrade) g_session.requestTrade(target);
}
void ShowSiegeMenu(EntityObjectClass* entity) {
    if (g_session.showSiegeMenu) g_session.showSiegeMenu(entity);
}
LoginSteps* LoadingSheet() { return g_session.loadingSheet ? g_session.loadingSheet() : nullptr; }

}  // namespace screens

// people (wall): the chat's lines and whisper switch.
namespace screens {
namespace {
ChatPort g_chat;
}  // namespace

void SetChatPort(const ChatPort& port) { g_chat = port; }
void PostChatLine(const ChatLine& line) {
    if (g_chat.postChatLine) g_chat.postChatLine(line);
}
void SetWhisperAccept(bool accept) {
    if (g_chat.setWhisperAccept) g_chat.setWhisperAccept(accept);
}

}  // namespace screens

// wallmodel: the bank windows.
namespace screens {
namespace {
// A plain function pointer, so the finder cannot carry captured state. It is null until set, and
// setting null again detaches it, after which FindBankWindow returns null for every id.
BankWindowState* (*g_bankFinder)(int) = nullptr;
}  // namespace
void SetBankWindowFinder(BankWindowState* (*finder)(int windowId)) { g_bankFinder = finder; }
BankWindowState* FindBankWindow(int windowId) { return g_bankFinder ? g_bankFinder(windowId) : nullptr; }
}  // namespace screens
