#pragma once
// The game model reaches the screens only through this port, as the engine reaches the game through
// its callbacks: the model posts lines and opens, closes or asks after windows by their registry id,
// and never names a window class. The screens fill the port at start-up (app/GameSeams.cpp, compiled
// into every program built on the game); an empty entry does nothing (a closed window, no line).
#include "Network/NuvorID.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class EntityObjectClass;
class ServicePeriodWatcher;
class CardGameAnswers;
class NuvorItem;
struct SocketRecord;

namespace screens {

// A window that shows a piece of the model derives from this as well: the screens hand it the change
// kinds the model tells its registry id (each message group names its kinds in its own header), and the
// window reads the model again (the answer kept for it, the model class it shows).
class ModelListener {
public:
    virtual ~ModelListener() = default;
    virtual void OnModelChanged(int change) = 0;
};

// Result texts the chat posts by a result code (each table of codes has its own wording).
enum class ResultTable { General, Service, Whisper, Action, GuildRequest };

// Where a message box stands once its lines are set: its own place, or one of the places the game
// gives its question boxes.
enum class BoxPlace {
    Own,
    UpperQuarter,  // centred across, a quarter down
    AboveCentre,
    NoticeSpot,    // a notice: 150 left of the middle, a third down
    PartyEntry,    // its own column, 100 below a quarter down
};

// A message box: its window (0: the plain box), its kind (what answering it does), the pair its answer
// goes back to (an entity's type and id, ...), its first line and further lines, its buttons and the
// bytes it keeps for its answer (a request it sends on OK).
struct Box {
    int windowId = 0;
    int kind = 0;
    int owner1 = 0;
    int owner2 = 0;
    std::string text;
    std::vector<std::string> moreLines;
    bool ok = true;
    bool cancel = false;
    float timeout = 0.0f;        // seconds until it answers itself; 0 waits
    int extraValue2 = 0;         // given when the box is made
    std::optional<int> extraValue;  // set once it stands (the kind's own detail)
    BoxPlace place = BoxPlace::Own;
    std::vector<uint8_t> userData;
};

// A line an entity speaks (a monster's talk, by its chat kind and id): into the chat as a talk line of
// its speaker, as a bubble over it, and in the framed picture at the screen's middle (its speaker above).
struct SpokenLine {
    short chatType = 0;
    int entityId = 0;
    std::string speaker;
    std::string text;
    bool chat = false;
    bool bubble = false;
    bool picture = false;
    std::string image;  // the picture's file
};

// The boxes the message handlers open whose answers are requests of their own, the places of
// boxes, the guild's message lines, the NPC the NPC menu talks to and the mail windows closed.
enum class InvitationBox {
    Party,          // a visible player's party invitation (value2: the inviter's id)
    PartyByName,    // by the inviter's name (value2: the invitation)
    PartyMatching,  // the party matching's (value1, value2: the invitation; text: the place)
    PartyWarp,      // a member's warp skill (value1, value2: the member's key; text: the place)
    PartySummon,    // the leader's summon (text: the place; summon: sent back with the answer)
};

struct Invitation {
    int value1 = 0;
    int value2 = 0;
    std::string name;            // the inviter, summoner or player
    const char* text = nullptr;  // the place or skill text; a null text opens no box
    bool highlight = false;      // the name in red rather than yellow
    bool extraFlag = false;      // the party-matching invitation's second kind
    float destination[3] = {};   // the warp's target
    int32_t summon[4] = {};      // the summon's values, sent back with the answer
};

struct HandlerPort {
    // False when no box opened.
    bool (*showInvitation)(InvitationBox box, const Invitation& record) = nullptr;
    // The box stands at its place with its first line; its further lines then grow it from there.
    bool (*showPlacedFirst)(const Box& box) = nullptr;
    // A line of the guild's message lines over the game screen, in the look of its kind.
    void (*showGuildLine)(const std::string& text, unsigned kind) = nullptr;
    // The box with all its lines, then centred across with its top a quarter down.
    bool (*showTopAtQuarter)(const Box& box) = nullptr;
    // The NPC the NPC menu stands for (null when it stands for none); nothing without the menu.
    std::optional<EntityKey> (*menuNpc)() = nullptr;
    // The mail windows and their dialogs close; the server hears that the mail closed.
    void (*closeMail)() = nullptr;
};

// What the item model asks of the windows: a window answers questions about itself, takes the item it
// is opened for, lets go of an item leaving the bags; the information box takes an item's lines.
// A window that answers the model's questions about itself by a question's number (whether its wheel
// turns, whether it plays music, ...): the window keeps the state, the model only asks.
class WindowQuestions {
public:
    virtual ~WindowQuestions() = default;
    virtual int AnswerModel(int question) const = 0;
};

// A window the model hands an item to as it opens for that item (a coupon, a stone, a bag page): the
// window keeps it as its own choice (by the purpose, where it takes items for several) and says
// whether it took it.
class ItemTaker {
public:
    virtual ~ItemTaker() = default;
    virtual bool TakeItem(int purpose, NuvorItem* item) = 0;
};

// A window that holds items of the bags (the quick slots, the mail being written, the hunting
// assistant, ...): it lets go of one as the item leaves the bags, and says whether it holds one.
class ItemHolder {
public:
    virtual ~ItemHolder() = default;
    // True when the window held the item and let go of it.
    virtual bool LetGo(const NuvorItem* item) = 0;
    // Whether it holds the item; a window that refuses the item's use for it posts the refusal text
    // (0: its own).
    virtual bool Holds(const NuvorItem*, int) const { return false; }
};

struct ItemScreenPort {
    // The window of an id answers a question (0 without such a window or one that does not answer).
    int (*askWindow)(int windowId, int question) = nullptr;
    // A line at the screen's middle in the notice displayer (the tutorial's and the fishing game's).
    void (*showNoticeText)(const std::string& text) = nullptr;
    // The window of an id takes an item (false without such a window or when it refuses it).
    bool (*handItem)(int windowId, int purpose, NuvorItem* item) = nullptr;
    // The window of an id lets go of an item or says whether it holds it (false without such a window).
    bool (*letGoOfItem)(int windowId, const NuvorItem* item) = nullptr;
    bool (*holdsItem)(int windowId, const NuvorItem* item, int refusalText) = nullptr;
    // Every window's item cells forget an item being deleted.
    void (*forgetItem)(const NuvorItem* item) = nullptr;
    // The set boxes beside it: the set's parts (a preview for an item not held yet) and its options.
    void (*showItemSet)(const NuvorItem* item, int setId, bool preview) = nullptr;
    void (*showItemSetOptions)(const NuvorItem* item, int setId) = nullptr;
    // Whether the player may leave by a town portal now (the trial in progress posts why not).
    bool (*mayLeaveByTownPortal)(int level, uint32_t typeWord) = nullptr;
    // The mouse cursor's picture by its kind (1 the plain arrow).
    void (*setCursorKind)(int kind) = nullptr;
};

struct ScreenPort {
    // A line of the chat's message kinds (the chat's message type: 6 notices, 12 refusals, ...).
    void (*postLine)(const std::string& text, short type) = nullptr;
    // The text of a result code from one of the chat's result tables, posted as that table posts it.
    void (*postResult)(ResultTable table, int code) = nullptr;
    // A timed line at the screen's middle (the quest item displayer's), in a font, for some seconds.
    void (*showCentreLine)(const std::string& text, float seconds, int font) = nullptr;
    // The chat refuses the player's lines for some minutes (a game master's mute).
    void (*muteChat)(int minutes) = nullptr;
    // Windows by their registry id.
    void (*openWindow)(int windowId, int param) = nullptr;
    void (*closeWindow)(int windowId) = nullptr;
    void (*toggleWindow)(int windowId) = nullptr;
    bool (*isWindowOpen)(int windowId) = nullptr;
    // Whether the window of an id exists (made, open or not).
    bool (*windowExists)(int windowId) = nullptr;
    // Tell the window of an id that a piece of the model it shows changed; false when no such window
    // exists, so nobody reads the change.
    bool (*windowChanged)(int windowId, int change) = nullptr;
    // At the windows' next update: for a window that may be the one now closing.
    void (*closeWindowLater)(int windowId) = nullptr;
    // At the windows' next update: a window that fills itself first this frame.
    void (*openWindowLater)(int windowId) = nullptr;
    // The whole interface shown or hidden (the free camera's view).
    void (*toggleInterfaceShown)() = nullptr;
    // Message boxes: show one (false when none opened), close those of a window and kind (all of them,
    // or the first), close the first of a kind (false when there is none), ask after a kind.
    bool (*showBox)(const Box& box) = nullptr;
    // The critical box of a game text (it blocks input until answered), with the detail code shown
    // after it (-1: none).
    void (*showCriticalError)(uint32_t textCode, int detail) = nullptr;
    void (*closeBoxes)(int windowId, int kind, bool all) = nullptr;
    bool (*closeBoxOfKind)(int kind) = nullptr;
    bool (*hasBoxOfKind)(int kind) = nullptr;
    // An entity drawn this frame: the screens queue its head-up information (name, guild, bars) where
    // its model now stands.
    void (*drawEntityInfo)(EntityObjectClass* entity) = nullptr;
    // Whether the mouse points at the entity of the key in the game's view.
    bool (*isHovered)(const EntityKey& key) = nullptr;
    // The skill window made anew for the class of a type word (each class has its own).
    void (*recreateSkillWindow)(uint32_t typeWord) = nullptr;
    // Whether the player holds the force-attack key in the game screen.
    bool (*forceAttackHeld)() = nullptr;
    void (*showSpokenLine)(const SpokenLine& line) = nullptr;
    // The game screen takes no clicks on the world while on (a dungeon's map changes).
    void (*lockWorldClicks)(bool on) = nullptr;
    // A region's name shown large across the screen as the player enters it.
    void (*showRegionName)(const std::string& name) = nullptr;
    // The maps show the picture of the room the player stands in.
    void (*showRoomPicture)(int room) = nullptr;
    // Whether the baccarat hall is there (its switches on) with no round being played.
    bool (*baccaratIdle)() = nullptr;
    // A quest's progress line at the screen's middle (the quest displayer's text).
    void (*showQuestText)(const std::string& text) = nullptr;
    // Whether the chat windows stand (made with the game screen).
    bool (*chatExists)() = nullptr;
    // The notification banner: its first or second caption, then the banner opens.
    void (*showNotification)(const std::string& text, bool firstCaption) = nullptr;
    // Whether the player walks with the keyboard instead of ground clicks (a developer mode).
    bool (*keyboardWalking)() = nullptr;
    // people: whether the window manager stands (the screens are made).
    bool (*windowsStand)() = nullptr;
    // people: the watcher of the timed service periods (the window manager's), or null.
    ServicePeriodWatcher* (*servicePeriods)() = nullptr;
    // people: the card games' model of window 331, or null.
    CardGameAnswers* (*cardGame)() = nullptr;
    // The message handlers' boxes and lines, and the item model's windows.
    HandlerPort handlers;
    ItemScreenPort items;
};

void SetScreenPort(const ScreenPort& port);
const ScreenPort& GetScreenPort();

// The port's entries, called safely (nothing when the entry is empty).
void PostLine(const std::string& text, short type);
void PostResult(ResultTable table, int code);
void ShowCentreLine(const std::string& text, float seconds, int font);
void MuteChat(int minutes);
void OpenWindow(int windowId, int param = 0);
void CloseWindow(int windowId);
void ToggleWindow(int windowId);
bool IsWindowOpen(int windowId);
bool WindowExists(int windowId);
bool TellWindow(int windowId, int change);
void CloseWindowLater(int windowId);
void OpenWindowLater(int windowId);
void ToggleInterfaceShown();
bool ShowBox(const Box& box);
void ShowCriticalError(uint32_t textCode, int detail = -1);
void CloseBoxes(int windowId, int kind, bool all = true);
// Every box of the kind, one after another.
void CloseAllBoxesOfKind(int kind);
bool CloseBoxOfKind(int kind);
bool HasBoxOfKind(int kind);
void DrawEntityInfo(EntityObjectClass* entity);
bool IsHovered(const EntityKey& key);
void RecreateSkillWindow(uint32_t typeWord);
bool ForceAttackHeld();
void ShowSpokenLine(const SpokenLine& line);
void LockWorldClicks(bool on);
void ShowRegionName(const std::string& name);
void ShowRoomPicture(int room);
bool BaccaratIdle();
void ShowQuestText(const std::string& text);
bool ChatExists();
void ShowNotification(const std::string& text, bool firstCaption);
// A question of a kind, owned by a key (its answer goes to the kind's owner with that key): its first
// line, then a further message line when not empty, with OK and Cancel.
// The information box (OK alone) with a text.
bool ShowInformationBox(const std::string& text, BoxPlace place = BoxPlace::Own);
bool ShowQuestionBox(int kind, const EntityKey& owner, const std::string& line, const std::string& message);

// The answers the model keeps for the windows that asked: the record of the last answer of each change
// kind, by the window's id, kept until the next one of that kind. A handler keeps the record and tells
// the window; the window reads it here when told.
void KeepAnswer(int windowId, int change, const uint8_t* bytes, size_t size);
void KeepAnswer(int windowId, int change, int value);
std::span<const uint8_t> KeptAnswer(int windowId, int change);
// The value kept with KeepAnswer(id, change, value) (0 when none).
int KeptValue(int windowId, int change);
// Keep the record (or the value) and tell the window: false when the window does not exist.
bool Deliver(int windowId, int change, const uint8_t* bytes, size_t size);
bool Deliver(int windowId, int change, int value = 0);

// Whether the player walks with the keyboard (false without the screens).
bool KeyboardWalking();

// people: whether the window manager stands (false without the screens).
bool WindowsStand();
ServicePeriodWatcher* ServicePeriods();
CardGameAnswers* CardGame();

}  // namespace screens

namespace screens {

bool ShowInvitation(InvitationBox box, const Invitation& record);
bool ShowBoxPlacedFirst(const Box& box);
void ShowGuildLine(const std::string& text, unsigned kind);
bool ShowBoxTopAtQuarter(const Box& box);
std::optional<EntityKey> MenuNpc();
void CloseMail();

int AskWindow(int windowId, int question);
void ShowNoticeText(const std::string& text);
bool HandItem(int windowId, NuvorItem* item, int purpose = 0);
bool LetGoOfItem(int windowId, const NuvorItem* item);
void ForgetItemInWindows(const NuvorItem* item);
bool WindowHoldsItem(int windowId, const NuvorItem* item, int refusalText = 0);
void ShowItemSet(const NuvorItem* item, int setId, bool preview);
void ShowItemSetOptions(const NuvorItem* item, int setId);
// True without the screens (nothing holds the player back).
bool MayLeaveByTownPortal(int level, uint32_t typeWord);
void SetCursorKind(int kind);

}  // namespace screens

// wallmodel: the information box (window 87) with lines the model writes (an item's description, a
// skill's, an affect's, a quest's or an action's explanation): kept here, and the box told to show them.
namespace screens {

struct InfoLine {
    std::string text;
    int colour = 13;
    bool wrap = true;
};

struct InfoText {
    enum class Place {
        Cursor,  // where the windows' cursor stands
        Mouse,   // where the input device last saw the mouse
    };
    // The item the lines describe: its identity and a copy of its socket record (or none).
    struct Item {
        NuvorID2 id;
        std::shared_ptr<const SocketRecord> sockets;
    };
    bool closeFirst = false;  // an open box closes and opens afresh; else the lines follow its own
    Place place = Place::Cursor;
    std::optional<std::pair<int, int>> movedTo;  // where it goes once filled
    std::optional<Item> item;
    std::vector<InfoLine> lines;

    // Appends a line; false (nothing added) for an empty text.
    bool Add(const std::string& text, int colour, bool wrap) {
        if (text.empty()) return false;
        lines.push_back({text, colour, wrap});
        return true;
    }
};

// Keeps the text and tells the box: false when there is no box.
bool ShowInfoText(const InfoText& text);
// The text last shown.
const InfoText& KeptInfoText();

}  // namespace screens

// wallnet: the game screen, the loading sheet and the windows the entities, the actions and the map
// login drive (the game frame's world entry, its tutorial and auto-run, the alive calls' index, the
// trial, the party windows, a trade's request, the siege building's menu).
class AliveCallIndex;
namespace screens {

// The loading sheet of the map login while it stands: the step the login waits for, a refused step
// (its failure box), the way into the game, and whether the login failed.
class LoginSteps {
public:
    virtual ~LoginSteps() = default;
    virtual void SetLoginStep(int step) = 0;
    virtual void LoginFail(int protocol, int err) = 0;
    virtual void EnterGame() = 0;
    virtual bool HasFailed() const = 0;
};

struct SessionPort {
    // The game frame places the world around the character's position (nothing without the frame).
    void (*enterWorld)(float x, float y, float z) = nullptr;
    // The tutorial of the tutorial map is made, or ends.
    void (*startTutorial)() = nullptr;
    void (*endTutorial)() = nullptr;
    // The player's auto-run turns on or off.
    void (*toggleAutoRun)() = nullptr;
    // A ground click's kept point is given up (the player took a target).
    void (*dropPendingMove)() = nullptr;
    // The game frame's index of alive calls (null without it).
    AliveCallIndex* (*aliveCalls)() = nullptr;
    // The trial of a race starts for the player of a type word.
    void (*startTrial)(uint32_t typeWord) = nullptr;
    // The party windows follow the player's party from now on.
    void (*followParty)() = nullptr;
    // The server's time came: a save waiting for it runs.
    void (*serverTimeArrived)() = nullptr;
    // The interface lays out the server's copy of its set file; false without the interface.
    bool (*loadSetFile)(uint8_t code, const uint8_t* copy, size_t size) = nullptr;
    // The trade window asks a player to trade.
    void (*requestTrade)(const NuvorID2& target) = nullptr;
    // The siege building's menu opens on the entity.
    void (*showSiegeMenu)(EntityObjectClass* entity) = nullptr;
    // The loading sheet (null without it).
    LoginSteps* (*loadingSheet)() = nullptr;
};

void SetSessionPort(const SessionPort& port);
void EnterWorld(float x, float y, float z);
void StartTutorial();
void EndTutorial();
void ToggleAutoRun();
void DropPendingMove();
AliveCallIndex* AliveCalls();
void StartTrial(uint32_t typeWord);
void FollowParty();
void ServerTimeArrived();
bool LoadSetFile(uint8_t code, const uint8_t* copy, size_t size);
void RequestTrade(const NuvorID2& target);
void ShowSiegeMenu(EntityObjectClass* entity);
LoginSteps* LoadingSheet();
}  // namespace screens

// wallmodel: what a bank window (the NPC banker, the bank manager, the costume bank) keeps that the
// item slots use: its item table, whether it is shown, the bank money it shows, the end of a deposit
// and the remote bank item's opening.
class BankItemTable;
namespace screens {

class BankWindowState {
public:
    virtual ~BankWindowState() = default;
    virtual BankItemTable& BankItems() = 0;
    // The bank's own window is active.
    virtual bool BankShown() const { return false; }
    // The bank money of the last answer (0 for a bank without money).
    virtual int64_t BankMoney() const { return 0; }
    // A deposit's answer came: the window may send again.
    virtual void EndDeposit() {}
    // The costume bank shows its expired second page: nothing comes out of it.
    virtual bool LockedView() const { return false; }
    // The remote bank item opens the bank with no banker: false while its list is asked for already,
    // else the list request went out with the item.
    virtual bool OpenRemote(NuvorItem*) { return false; }
};

// The windows install the finder; null without such a window (or without the windows).
void SetBankWindowFinder(BankWindowState* (*finder)(int windowId));
BankWindowState* FindBankWindow(int windowId);

}  // namespace screens

// people (wall): the chat's lines of a speaker and its whisper switch, which the chat handlers hand to
// the chat windows.
class CChattingLinkInfo;
namespace screens {

// A line spoken in a chat channel: its type, text and speaker (name and id), a game master's mark, and
// the links typed into it (the kinds of its three places and the link record; the record stays the
// caller's).
struct ChatLine {
    short type = 0;
    std::string text;
    std::string name;
    int senderId = 0;
    bool gm = false;
    const uint8_t* linkKinds = nullptr;
    CChattingLinkInfo* links = nullptr;
    int linkCount = 0;
};

struct ChatPort {
    void (*postChatLine)(const ChatLine& line) = nullptr;
    // Whether whispers reach the player (the server's answer to the switch).
    void (*setWhisperAccept)(bool accept) = nullptr;
};

void SetChatPort(const ChatPort& port);
void PostChatLine(const ChatLine& line);
void SetWhisperAccept(bool accept);

}  // namespace screens
