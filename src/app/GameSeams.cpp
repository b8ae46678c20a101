// The seams between the game's layers, filled here: the transport's callbacks (what the network core
// needs of the game) and the model's screen port (what the model needs of the windows). Every program
// built on the game compiles this file in (an interface source of the game library), so both are
// installed before main in the client, the tests, the benchmarks and the tools alike. The entries find
// their windows when called, so a program without windows gets no line and no box.
#include "Network/Disposer.h"
#include "Network/NuvorID.h"
#include "Network/TransportCallbacks.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Interface/CursorManagerClass.h"
#include "Interface/GameKeyboard.h"
#include "Interface/InputServices.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/TimedEventWatcher.h"
#include "Interface3/MiniGame/CardGameManager.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface/UIShortcuts.h"
#include "Interface/UIStandardWindowBase.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Chat/UIMailSystem.h"
#include "Interface3/MainInterface/EntityInfoSpriteInWorldMgr.h"
#include "Interface3/MainInterface/GuildMsgDisplayer.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/MainInterface3.h"
#include "Interface3/MainInterface/MersTrialMgr.h"
#include "Interface3/MainInterface/QuestItemDisplayer.h"
#include "Interface3/MainInterface/SetFileManager.h"
#include "Interface3/MainInterface/UIInfoBox.h"
#include "Interface3/MainInterface/UIInfoBoxSetItem.h"
#include "Interface3/MainInterface/UIInfoBoxSetItemOption.h"
#include "MiniGame/BaccaratData.h"
#include "Interface3/MiniMap/KavelMapManager.h"
#include "Interface3/NpcService/UINpcMenu.h"
#include "app/state/ContentsManager.h"
#include "devtools/TestManager.h"
#include "tables/TextMgr.h"
#include "utility/ScreenPort.h"
#include "platform/MessageBox.h"
#include "Interface3/MainInterface/NpcFloatMenu.h"
#include "Interface3/MainInterface/UIClientTrade.h"
#include "Sheet3/LoadingSheet.h"
#include "Frame/DocFrameManager.h"
#include "Frame/GateDocFrame.h"
#include "Network/LoginScreens.h"
#include "Sheet3/LoginSheetClass3.h"
#include "Sheet3/PlayerCreateSheet.h"
#include "Sheet3/SelectPlayerSheetClass3.h"
#include "Sheet3/SelectServerSheet.h"

#include <string>

namespace {

// The text code becomes the second part of the ID, under the fixed first part 0x10000. Shared by
// the screen port, which passes a detail, and by the transport callback below.
void ShowScreenCriticalError(uint32_t textCode, int detail) {
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance())
        boxes->ShowCriticalError(NuvorID2(0x10000, textCode), detail, -1);
}

// The transport's callback has no detail parameter, so -1 is passed on in its place.
void ShowTransportCriticalError(uint32_t textCode) { ShowScreenCriticalError(textCode, -1); }

// Builds the box from two texts of the text table: the first with the suffix attached, the second
// on its own line if it has any content.
void ShowTransportProtocolError(int firstText, int secondText, const char* suffix) {
    CTextMgr* texts = CTextMgr::GetInstance();
    std::string first = texts ? texts->GetText(firstText) : "";
    const std::string second = texts ? texts->GetText(secondText) : "";
    // The suffix must not be null, since appending a null character pointer to a std::string is
    // undefined; an empty one is fine.
    first += suffix;
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    // One of the link's boxes at a time: a server repeating the notice stacked a box for each, and
    // the one standing already ends the game on OK.
    if (!boxes || boxes->HasBoxOfKind(CUICriticalMsgBox::kKind)) return;
    // Created with text code 0 because the lines are set by hand below; both are in place before
    // Activate is called.
    CUICriticalMsgBox* box = boxes->CreateCriticalBox(NuvorID2(0x10000, 0));
    box->SetMessage(first, 13);
    if (!second.empty()) box->SetMessage(second, 13);
    box->Activate();
}

// Without a contents manager each number counts as switched off.
bool TransportContentEnabled(int number) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(number);
}

// The player entity's existence is the whole test: the answer turns true once it is made and false
// again when the pointer is cleared.
bool TransportInGame() { return g_pPlayerEntity != nullptr; }

// Runs for each message the transport reports, in both directions, so the test record is built
// only while the harness is enabled.
void TransportMessageSeen(bool sent, uint32_t opcode) {
    nft::TestManager& harness = nft::TestManager::Instance();
    if (harness.IsEnabled()) harness.OnMessage(nft::TestMessage{"net", sent, opcode});
}

// While a box waits for its answer the link goes on: its worker keeps receiving into the queue the
// next frame dispatches, and what the game queued to send still goes out.
void ServeLinkWhileBoxWaits() {
    if (CDisposer* core = CDisposer::GetInstance()) core->FlushSend();
}

// The flag exists only so that its initializer runs during static initialization; nothing reads
// it. The lambda stores addresses of functions and needs no window or manager to exist yet. A new
// transport callback has to be set here before SetTransportCallbacks.
[[maybe_unused]] const bool g_transportSeamsInstalled = [] {
    net::TransportCallbacks callbacks;
    callbacks.showCriticalError = &ShowTransportCriticalError;
    callbacks.showProtocolError = &ShowTransportProtocolError;
    callbacks.contentEnabled = &TransportContentEnabled;
    callbacks.inGame = &TransportInGame;
    callbacks.messageSeen = &TransportMessageSeen;
    net::SetTransportCallbacks(callbacks);
    plat::SetMessageBoxIdle(&ServeLinkWhileBoxWaits);
    return true;
}();

void PostScreenLine(const std::string& text, short type) {
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(text, type);
}

// Each result table has its own code space, so the same number means different texts; the table
// chooses which chat method looks it up.
void PostScreenResult(screens::ResultTable table, int code) {
    CChatWindows* chat = CChatWindows::GetInstance();
    if (!chat) return;
    // There is no default branch: a table added to the enumeration posts nothing until it gets a
    // case here.
    switch (table) {
        case screens::ResultTable::General: chat->ShowErrorCode(code); break;
        case screens::ResultTable::Service: chat->ShowServiceResult(code); break;
        case screens::ResultTable::Whisper: chat->ShowWhisperResult(code); break;
        case screens::ResultTable::Action: chat->ShowActionResult(code); break;
        case screens::ResultTable::GuildRequest: chat->ShowGuildRequestResult(code); break;
    }
}

void ShowScreenCentreLine(const std::string& text, float seconds, int font) {
    MainInterfaceClass* main = GetMainInterface();
    // The main interface may be absent, and so may its displayer; both cases end in a null pointer
    // here and the line is dropped.
    if (CQuestItemDisplayer* displayer = main ? main->GetQuestDisplayer() : nullptr)
        displayer->ShowMessage(text.c_str(), seconds, font);
}

void MuteScreenChat(int minutes) {
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->StartChatMute(minutes);
}

void OpenScreenWindow(int windowId, int param) {
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->OpenWindow(windowId, param);
}
void CloseScreenWindow(int windowId) {
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindow(windowId);
}
void ToggleScreenWindow(int windowId) {
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->ToggleWindow(windowId);
}
bool ScreenWindowOpen(int windowId) {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui && ui->IsWindowOpen(windowId);
}
bool ScreenWindowExists(int windowId) {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui && ui->FindWindowById(windowId);
}
// True means that the window exists, not that it reacted: a window that is no ModelListener
// ignores the change and still gives true.
bool TellScreenWindow(int windowId, int change) {
    CUIMgr* ui = CUIMgr::GetInstance();
    CUIBase* window = ui ? ui->FindWindowById(windowId) : nullptr;
    if (!window) return false;
    if (auto* listener = dynamic_cast<screens::ModelListener*>(window)) listener->OnModelChanged(change);
    return true;
}
void CloseScreenWindowLater(int windowId) {
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindowLater(windowId);
}
void OpenScreenWindowLater(int windowId) {
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->OpenWindowLater(windowId);
}
void ToggleScreenInterfaceShown() {
    // The current state is read and inverted in one call, so two calls in a row restore what was
    // shown.
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->SetUIShown(!ui->IsUIShown());
}

// Moves a box that already exists. The positions depend on the box's size, which is why callers
// choose whether this runs before or after the extra lines are added.
void PlaceScreenBox(CUIMsgBox* box, screens::BoxPlace place) {
    switch (place) {
        case screens::BoxPlace::UpperQuarter: box->PlaceUpperQuarter(); break;
        case screens::BoxPlace::AboveCentre: box->PlaceAboveCentre(); break;
        case screens::BoxPlace::PartyEntry:
            // Centres the box on a quarter of the screen height and lowers it by 100, keeping x.
            // On a 768-high screen a 120-high box gets y = 192 - 60 + 100 = 232.
            box->SetPosition(box->GetX(), CUIBase::GetScreenHeight() / 4 - box->GetHeight() / 2 + 100);
            break;
        // Nothing to move: Own keeps the position the box was created with, and NoticeSpot was
        // already given to ShowMsgBox as coordinates.
        case screens::BoxPlace::Own:
        case screens::BoxPlace::NoticeSpot: break;
    }
}

// Common body of showBox and showPlacedFirst. With placedFirst the box is positioned by its first
// text alone, otherwise after the further lines and the user data. False means no box was made.
bool ShowScreenBoxPlaced(const screens::Box& request, bool placedFirst) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return false;
    int x = 0, y = 0;
    // The one place known before the box exists, so it goes into the creation call: 1024 x 768
    // gives x = 512 - 150 = 362 and y = 256. Other places start from 0, 0.
    if (request.place == screens::BoxPlace::NoticeSpot) {
        x = CUIBase::GetScreenWidth() / 2 - 150;
        y = CUIBase::GetScreenHeight() / 3;
    }
    CUIMsgBox* box = boxes->ShowMsgBox(request.windowId, request.kind, request.owner1, request.owner2, x, y, 0, 0,
                                       request.text.c_str(), request.ok, request.cancel, request.timeout, false,
                                       request.extraValue2);
    if (!box) return false;
    // Set only when the request carries one; otherwise the box keeps the value it was created
    // with.
    if (request.extraValue) box->SetExtraValue(*request.extraValue);
    if (placedFirst) PlaceScreenBox(box, request.place);
    for (const std::string& line : request.moreLines) box->SetMessage(line, 13);
    if (!request.userData.empty()) box->SetUserData(request.userData.data(), int(request.userData.size()), false);
    if (!placedFirst) PlaceScreenBox(box, request.place);
    return true;
}
// The port holds plain function pointers, so the two orders of placing need two functions of the
// same signature; the other one is ShowScreenBoxPlacedFirst.
bool ShowScreenBox(const screens::Box& request) { return ShowScreenBoxPlaced(request, false); }
// The lines added as one block, then the whole box (its frame and buttons too) moved.
bool ShowScreenBoxTopAtQuarter(const screens::Box& request) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return false;
    // Unlike ShowScreenBoxPlaced, this ignores request.place and the user data, since the final
    // position is computed at the end.
    CUIMsgBox* box = boxes->ShowMsgBox(request.windowId, request.kind, request.owner1, request.owner2, 0, 0, 0, 0,
                                       request.text.c_str(), request.ok, request.cancel, request.timeout, false,
                                       request.extraValue2);
    if (!box) return false;
    if (request.extraValue) box->SetExtraValue(*request.extraValue);
    for (const std::string& line : request.moreLines) box->AddTextLine(line, 13);
    // The resize must come before the move, because x is computed from the box's width. A 300-wide
    // box on a 1024 x 768 screen lands at x = (1024 - 300) / 2 = 362 and y = 192.
    box->ResizeToLines();
    box->MoveTo((CUIBase::GetScreenWidth() - box->GetWidth()) / 2, CUIBase::GetScreenHeight() / 4, 'r');
    return true;
}
bool ShowScreenBoxPlacedFirst(const screens::Box& request) { return ShowScreenBoxPlaced(request, true); }
void CloseScreenBoxes(int windowId, int kind, bool all) {
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->CloseBoxes(windowId, kind, all);
}
// Closes the one box the search returns and tells whether there was one; further boxes of the same
// kind need further calls.
bool CloseScreenBoxOfKind(int kind) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    CUIMsgBox* box = boxes ? boxes->FindBoxByKind(kind) : nullptr;
    // A box can only have been found through the manager, so testing the box covers the manager
    // pointer as well.
    if (box) boxes->CloseBox(box);
    return box != nullptr;
}
bool ScreenHasBoxOfKind(int kind) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    return boxes && boxes->HasBoxOfKind(kind);
}
// Draws through the world-info window; if that window is absent or of another class, nothing is
// drawn.
void DrawScreenEntityInfo(EntityObjectClass* entity) {
    if (CUIMgr* ui = CUIMgr::GetInstance())
        if (auto* info = dynamic_cast<CEntityInfoSpriteInWorldMgr*>(ui->FindWindowById(CEntityInfoSpriteInWorldMgr::kWindowId)))
            info->DrawEntityInfo(entity, false);
}
// Without a game frame nothing counts as hovered, whatever key is asked for.
bool ScreenHovered(const EntityKey& key) { return g_pGameDocFrame && g_pGameDocFrame->GetHovered() == key; }
void RecreateScreenSkillWindow(uint32_t typeWord) {
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->RecreateSkillWindow(typeWord);
}
// Sends one spoken line to up to three outlets: chat, the bubble over the speaker and the picture
// frame. Each has its own flag, and a missing window for one does not keep the line from the
// others.
void ShowScreenSpokenLine(const screens::SpokenLine& line) {
    if (line.chat)
        if (CChatWindows* chat = CChatWindows::GetInstance())
            chat->AddChatLine(line.chatType, line.text, line.speaker, line.entityId, false, false, false, nullptr, nullptr, 0);
    if (line.bubble)
        if (CUIMgr* ui = CUIMgr::GetInstance())
            if (auto* world =
                    dynamic_cast<CEntityInfoSpriteInWorldMgr*>(ui->FindWindowById(CEntityInfoSpriteInWorldMgr::kWindowId)))
                world->AddChatBubble(line.chatType, line.entityId, line.text.c_str(), true);
    // The picture part has to stay last: anything put after this return would be skipped for lines
    // without a picture.
    if (!line.picture) return;
    MainInterfaceClass* main = GetMainInterface();
    if (CQuestItemDisplayer* frame = main ? main->GetMonsterTalkDisplayer() : nullptr) {
        // Title flag, background, image and offset are set on each call, before the message is
        // shown, so nothing from an earlier speaker's picture carries over.
        frame->titled = true;
        frame->SetBackground("npcquest_frame_new_bg01.qtx", "npcquest_frame_new_bg02.qtx");
        frame->SetImage(line.image.c_str());
        frame->xOffset = SetFileScreenWidth() / 2;
        frame->ShowTitledMessage(line.speaker.c_str(), line.text.c_str(), 8.0f, 14, 1);
    }
}
void LockScreenWorldClicks(bool on) {
    if (g_pGameDocFrame) g_pGameDocFrame->SetDungeonInputLock(on);
}
void ShowScreenRegionName(const std::string& name) {
    MainInterfaceClass* main = GetMainInterface();
    if (CRegionNameDisplayer* banner = main ? main->GetRegionNameDisplayer() : nullptr) banner->ShowName(name.c_str());
}
void ShowScreenRoomPicture(int room) {
    if (auto* map = KavelMiniMap::KavelMapManager::GetInstance()) map->SelectRoomPicture(room);
}
// False has two meanings: a game is in progress, or there is no baccarat model at all. The model's
// existence is tested first.
bool ScreenBaccaratIdle() { return BaccaratModelExists() && !BaccaratGameInProgress(); }
void ShowScreenQuestText(const std::string& text) {
    MainInterfaceClass* main = GetMainInterface();
    if (CQuestItemDisplayer* displayer = main ? main->GetQuestDisplayer() : nullptr) displayer->ShowText(text.c_str());
}
bool ScreenChatExists() { return CChatWindows::GetInstance() != nullptr; }
// Maps the invitation kind to its box. The record's fields are used differently per kind, so a new
// kind needs a case here; without one the function gives false, as it does without a box manager.
bool ShowScreenInvitation(screens::InvitationBox kind, const screens::Invitation& record) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return false;
    switch (kind) {
        // This kind uses only value2, taken as the second part of an ID whose first part is 0; the
        // name and value1 are ignored.
        case screens::InvitationBox::Party: return boxes->ShowPartyInvite(NuvorID2(0, uint32_t(record.value2)));
        case screens::InvitationBox::PartyByName:
            return boxes->ShowPartyInviteByName(record.value1, record.value2, record.name.c_str());
        case screens::InvitationBox::PartyMatching: return boxes->ShowPartyInviteEx(record);
        case screens::InvitationBox::PartyWarp: return boxes->ShowSkillWarpByParty(record);
        case screens::InvitationBox::PartySummon: return boxes->ShowPartySummon(record);
    }
    return false;
}
// Lets the model tell "no window manager" apart from "window closed", which ScreenWindowOpen
// answers alike with false.
bool ScreenWindowsStand() { return CUIMgr::GetInstance() != nullptr; }
// Null both when the card game's window is missing and when the window under that ID is of another
// class; callers have to handle null.
CardGameAnswers* ScreenCardGame() {
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* window = ui ? dynamic_cast<CUICardGame*>(ui->FindWindowById(CUICardGame::kWindowId)) : nullptr;
    return window ? window->GetCardGameManager() : nullptr;
}
ServicePeriodWatcher* ScreenServicePeriods() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? ui->GetTimedEventWatcher() : nullptr;
}

// Declared ahead because the installer below calls it, while the definition stands further down in
// another unnamed namespace block. Blocks of one source file are the same namespace, so the two
// match.
void FillItemPort(screens::ItemScreenPort& port);

// Fills the whole port first and installs it in one call at the end. As with the transport's flag,
// only the initializer's run matters. An entry added to the port must be assigned here, before
// SetScreenPort.
[[maybe_unused]] const bool g_screenPortInstalled = [] {
    screens::ScreenPort port;
    port.postLine = &PostScreenLine;
    port.postResult = &PostScreenResult;
    port.showCentreLine = &ShowScreenCentreLine;
    port.muteChat = &MuteScreenChat;
    port.openWindow = &OpenScreenWindow;
    port.closeWindow = &CloseScreenWindow;
    port.toggleWindow = &ToggleScreenWindow;
    port.isWindowOpen = &ScreenWindowOpen;
    port.windowExists = &ScreenWindowExists;
    port.windowChanged = &TellScreenWindow;
    port.closeWindowLater = &CloseScreenWindowLater;
    port.openWindowLater = &OpenScreenWindowLater;
    port.toggleInterfaceShown = &ToggleScreenInterfaceShown;
    port.showBox = &ShowScreenBox;
    port.showCriticalError = &ShowScreenCriticalError;
    port.closeBoxes = &CloseScreenBoxes;
    port.closeBoxOfKind = &CloseScreenBoxOfKind;
    port.hasBoxOfKind = &ScreenHasBoxOfKind;
    port.drawEntityInfo = &DrawScreenEntityInfo;
    port.isHovered = &ScreenHovered;
    port.recreateSkillWindow = &RecreateScreenSkillWindow;
    port.showSpokenLine = &ShowScreenSpokenLine;
    port.lockWorldClicks = &LockScreenWorldClicks;
    port.showRegionName = &ShowScreenRegionName;
    port.showRoomPicture = &ShowScreenRoomPicture;
    port.baccaratIdle = &ScreenBaccaratIdle;
    port.showQuestText = &ShowScreenQuestText;
    port.chatExists = &ScreenChatExists;
    // This entry and the two after it point straight at existing functions, with no wrapper of
    // this file between.
    port.showNotification = &ShowNotification;
    port.forceAttackHeld = &::ForceAttackHeld;
    port.keyboardWalking = &KeyboardControlOn;
    port.windowsStand = &ScreenWindowsStand;
    port.servicePeriods = &ScreenServicePeriods;
    port.cardGame = &ScreenCardGame;
    // A reference, not a copy: the assignments below have to land in the port that is installed.
    screens::HandlerPort& handlers = port.handlers;
    handlers.showInvitation = &ShowScreenInvitation;
    handlers.showPlacedFirst = &ShowScreenBoxPlacedFirst;
    handlers.showTopAtQuarter = &ShowScreenBoxTopAtQuarter;
    handlers.closeMail = [] { KavelUIHelper::CUIMailSystem::CloseMailSystemAndDialogs(); };
    // The return type is spelled out because the two returns have different types, nullopt and the
    // key, which a lambda could not deduce. No value means that no NPC menu window was found.
    handlers.menuNpc = []() -> std::optional<EntityKey> {
        CUIMgr* ui = CUIMgr::GetInstance();
        auto* menu = ui ? dynamic_cast<CUINpcMenu*>(ui->FindWindowById(screens::kNpcMenuWindow)) : nullptr;
        if (!menu) return std::nullopt;
        return menu->GetNpcKey();
    };
    handlers.showGuildLine = [](const std::string& text, unsigned kind) {
        MainInterfaceClass* main = GetMainInterface();
        if (CGuildMsgDisplayer* lines = main ? main->GetGuildMsgDisplayer() : nullptr) lines->AddMessage(text.c_str(), kind);
    };
    // Must run before SetScreenPort, so that the item entries are filled when the port is handed
    // over.
    FillItemPort(port.items);
    screens::SetScreenPort(port);
    return true;
}();

}  // namespace

// ---- robust: what the item model asks of the windows ----
namespace {

// 0 is the answer for a missing window and for one that takes no questions, so a question is best
// phrased so that 0 means "no" or "none".
int AskScreenWindow(int windowId, int question) {
    CUIMgr* ui = CUIMgr::GetInstance();
    const auto* window = ui ? dynamic_cast<const screens::WindowQuestions*>(ui->FindWindowById(windowId)) : nullptr;
    return window ? window->AnswerModel(question) : 0;
}

// Goes to the notice displayer, a different one from the quest displayer that ShowScreenQuestText
// writes to.
void ShowScreenNoticeText(const std::string& text) {
    MainInterfaceClass* main = GetMainInterface();
    if (CQuestItemDisplayer* displayer = main ? main->GetNoticeDisplayer() : nullptr) displayer->ShowText(text.c_str());
}

// True only if the window accepted the item. False also covers a missing window and one that takes
// no items, so the caller must not treat the item as handed over then.
bool HandScreenItem(int windowId, int purpose, NuvorItem* item) {
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* window = ui ? dynamic_cast<screens::ItemTaker*>(ui->FindWindowById(windowId)) : nullptr;
    return window && window->TakeItem(purpose, item);
}

// The cast goes from the window base to an interface beside it; a window is found here only if its
// class also derives from ItemHolder.
screens::ItemHolder* ScreenItemHolder(int windowId) {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<screens::ItemHolder*>(ui->FindWindowById(windowId)) : nullptr;
}

bool ScreenLetGoOfItem(int windowId, const NuvorItem* item) {
    screens::ItemHolder* window = ScreenItemHolder(windowId);
    return window && window->LetGo(item);
}

// A missing window holds nothing. The refusal text number is passed through for the window to use.
bool ScreenHoldsItem(int windowId, const NuvorItem* item, int refusalText) {
    const screens::ItemHolder* window = ScreenItemHolder(windowId);
    return window && window->Holds(item, refusalText);
}

// Opens an information box and returns it by its class; Box has to supply kWindowId. The callers
// fill the box only after it has been opened.
template <class Box>
Box* OpenedScreenBox(int param) {
    CUIMgr* ui = CUIMgr::GetInstance();
    // Tested first so that OpenWindow is not called for a window that is not there.
    if (!ui || !ui->FindWindowById(Box::kWindowId)) return nullptr;
    ui->OpenWindow(Box::kWindowId, param);
    // Looked up again after opening instead of reusing the earlier result, so the pointer handed
    // out is the one registered now.
    return dynamic_cast<Box*>(ui->FindWindowById(Box::kWindowId));
}

// The set number is used twice: as the opening parameter of the window and again when the parts
// are filled in.
void ShowScreenItemSet(const NuvorItem* item, int setId, bool preview) {
    if (auto* box = OpenedScreenBox<CUIInfoBoxSetItem>(setId)) box->FillSetParts(item, setId, preview);
}

void ShowScreenItemSetOptions(const NuvorItem* item, int setId) {
    if (auto* box = OpenedScreenBox<CUIInfoBoxSetItemOption>(setId)) box->FillSetOptions(item, setId);
}

// The trial manager is reached by reference, so unlike the window entries this one has no
// "missing" answer of its own.
bool ScreenMayLeaveByTownPortal(int level, uint32_t typeWord) {
    return CMersTrialMgr::GetInstance().CanLeaveByTownPortal(level, typeWord);
}

void SetScreenCursorKind(int kind) {
    // Fetched on each call and never kept: ReleaseDeviceObjects deletes the cursor manager during
    // a device reset, and it may stay absent afterwards.
    if (CursorManagerClass* cursor = CursorManagerClass::GetInstance()) cursor->SetCursorKind(kind);
}

// Writes into the caller's port and installs nothing itself; g_screenPortInstalled does that once
// this returns.
void FillItemPort(screens::ItemScreenPort& port) {
    port.askWindow = &AskScreenWindow;
    port.showNoticeText = &ShowScreenNoticeText;
    port.handItem = &HandScreenItem;
    port.letGoOfItem = &ScreenLetGoOfItem;
    port.holdsItem = &ScreenHoldsItem;
    port.forgetItem = &CUIStandardWindowBase::ForgetItemInCells;
    port.showItemSet = &ShowScreenItemSet;
    port.showItemSetOptions = &ShowScreenItemSetOptions;
    port.mayLeaveByTownPortal = &ScreenMayLeaveByTownPortal;
    port.setCursorKind = &SetScreenCursorKind;
}

}  // namespace

// ---- wallnet: the game screen and the loading sheet the entities, the actions and the map login drive ----
namespace {

// Finds a window by ID and checks its class. Null means either that it is missing or that another
// class stands under that ID, so callers need only one test.
template <class Window>
Window* ScreenWindowOf(int windowId) {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<Window*>(ui->FindWindowById(windowId)) : nullptr;
}

// Installs what the session code asks of the game frame, the main interface and the loading sheet.
// The lambdas capture nothing and read the globals when called, so the port may be set long before
// a game frame exists and goes on working when the frame is replaced.
[[maybe_unused]] const bool g_sessionPortInstalled = [] {
    screens::SessionPort port;
    port.enterWorld = [](float x, float y, float z) {
        if (GameDocFrameClass* frame = g_pGameDocFrame) frame->EnterWorld(Vector3(x, y, z));
    };
    port.startTutorial = [] {
        if (GameDocFrameClass* frame = g_pGameDocFrame) frame->CreateTutorialMgr();
    };
    port.endTutorial = [] {
        if (GameDocFrameClass* frame = g_pGameDocFrame) frame->DeleteTutorialMgr();
    };
    // Inverts the frame's present state; a caller that needs a definite state has to know the
    // current one.
    port.toggleAutoRun = [] {
        if (GameDocFrameClass* frame = g_pGameDocFrame) frame->SetAutoRun(!frame->IsAutoRun());
    };
    port.dropPendingMove = [] {
        if (GameDocFrameClass* frame = g_pGameDocFrame) frame->DropPendingMove();
    };
    // Null while no game frame exists, so the caller must test the result on each use.
    port.aliveCalls = []() -> AliveCallIndex* {
        GameDocFrameClass* frame = g_pGameDocFrame;
        return frame ? frame->GetAliveCallIndex() : nullptr;
    };
    port.startTrial = [](uint32_t typeWord) { CMersTrialMgr::GetInstance().Start(typeWord); };
    port.followParty = [] {
        if (MainInterfaceClass* ui = GetMainInterface()) ui->InitParty();
    };
    port.serverTimeArrived = [] {
        if (MainInterfaceClass* ui = GetMainInterface()) ui->OnServerTime();
    };
    // The result tells only whether a main interface was there to receive the data; false lets the
    // caller know that the bytes went nowhere.
    port.loadSetFile = [](uint8_t code, const uint8_t* copy, size_t size) {
        MainInterfaceClass* ui = GetMainInterface();
        if (ui) ui->LoadSetFile(code, copy, size);
        return ui != nullptr;
    };
    // Without the trade window the request is dropped silently, and the caller gets no sign of it.
    port.requestTrade = [](const NuvorID2& target) {
        if (auto* trade = ScreenWindowOf<CUIClientTrade>(CUIClientTrade::kWindowId)) trade->RequestTrade(target);
    };
    port.showSiegeMenu = [](EntityObjectClass* entity) {
        if (auto* menu = ScreenWindowOf<CNpcFloatMenu>(CNpcFloatMenu::kWindowId)) menu->ShowFor(entity);
    };
    // The explicit return type turns the sheet's pointer into its LoginSteps interface, so the
    // login code needs no knowledge of the sheet class.
    port.loadingSheet = []() -> screens::LoginSteps* { return CLoadingSheet::Find(); };
    screens::SetSessionPort(port);
    return true;
}();

}  // namespace

// ---- wallnet: the login's sheets, found in the frame in use ----
namespace {

// Answers the login code's questions about frames and sheets. It keeps no pointers: each call goes
// through the frame manager again, because frames and sheets change during the login. A null sheet
// means that it is not available at this moment.
class ScreenLoginScreens : public LoginScreens {
public:
    bool InSystemFrame() const override { return InFrame(DOCFRAME_SYSTEM); }
    bool InGateFrame() const override { return InFrame(DOCFRAME_GATE); }
    // The frame is checked before the search, so outside the system frame the login sheet counts
    // as absent even if a sheet with that ID could be found.
    AccountLogin* LoginSheet() const override { return InSystemFrame() ? Find<LoginSheetClass3>(SHEET_LOGIN) : nullptr; }
    ServerChoice* ServerChoiceSheet() const override {
        return InSystemFrame() ? Find<SelectServerSheetClass2>(SHEET_SELECT_SERVER) : nullptr;
    }
    // Searched without a frame check, unlike the two sheets above.
    CharacterChoice* ChoiceSheet() const override { return Find<SelectPlayerSheetClass3>(SHEET_SELECT_PLAYER); }
    CharacterCreation* CreationSheet() const override {
        // Being findable is not enough here: the creation sheet is returned only while it is the
        // current one.
        return CurrentSheetId() == SHEET_PLAYER_CREATE ? Find<PlayerCreateSheet>(SHEET_PLAYER_CREATE) : nullptr;
    }
    void ShowGateError(int code) override {
        DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance();
        // The cast doubles as the check that the gate frame is in use; under any other frame the
        // error is not shown.
        if (auto* gate = frames ? dynamic_cast<GateDocFrameClass2*>(frames->GetCurrentFrame()) : nullptr) gate->ShowError(code);
    }
    void EnterGate() override {
        // Hands the change to the frame manager as a request; code after this call should not
        // assume that the gate frame is already current.
        if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance()) frames->RequestFrame(DOCFRAME_GATE);
    }
    void ShowServerChoice() override {
        if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance()) frames->RequestSheet(SHEET_SELECT_SERVER);
    }

private:
    static bool InFrame(int kind) {
        DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance();
        return frames && frames->GetCurrentFrameId() == kind;
    }
    // Null for a missing manager, an unknown ID or a sheet of another class. The ID and the class
    // passed by the caller have to belong together.
    template <class Sheet>
    static Sheet* Find(int id) {
        DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance();
        return frames ? dynamic_cast<Sheet*>(frames->FindSheet(id)) : nullptr;
    }
    // Walks from the manager to the frame, its sheet manager and the current sheet. A gap at any
    // step gives SHEET_NONE, so the comparison in CreationSheet fails cleanly instead of following
    // a null pointer.
    static int CurrentSheetId() {
        DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance();
        DocFrameClass* frame = frames ? frames->GetCurrentFrame() : nullptr;
        SheetManagerClass* sheets = frame ? frame->GetSheetManager() : nullptr;
        SheetClass* sheet = sheets ? sheets->GetCurrentSheet() : nullptr;
        return sheet ? sheet->GetId() : SHEET_NONE;
    }
};

// At namespace scope because its address is handed out below: the object has to outlive the
// installer and serve until the program ends. It stands before the flag, since objects of one
// source file are initialized in order of definition.
ScreenLoginScreens g_screenLoginScreens;
[[maybe_unused]] const bool g_loginScreensInstalled = [] {
    SetLoginScreens(&g_screenLoginScreens);
    return true;
}();

}  // namespace

// people (wall): the chat windows take the chat handlers' lines and whisper switch.
namespace {

// Kept apart from the screen port, with its own installer. Without chat windows both entries do
// nothing, so an accept setting sent then is not remembered here.
[[maybe_unused]] const bool g_chatPortInstalled = [] {
    screens::ChatPort port;
    port.postChatLine = [](const screens::ChatLine& line) {
        // The link kinds, the links and the count belong together: the count has to fit both
        // arrays. ShowScreenSpokenLine passes null, null and 0 for a line without links.
        if (CChatWindows* chat = CChatWindows::GetInstance())
            chat->AddChatLine(line.type, line.text, line.name, line.senderId, false, line.gm, false, line.linkKinds,
                              line.links, line.linkCount);
    };
    port.setWhisperAccept = [](bool accept) {
        if (CChatWindows* chat = CChatWindows::GetInstance()) chat->SetWhisperAccept(accept);
    };
    screens::SetChatPort(port);
    return true;
}();

}  // namespace

// wallmodel: the bank windows the item slots reach.
namespace {
// Registers the finder during static initialization; the window manager is looked up inside the
// inner lambda, on each call, since it does not have to exist yet when this runs.
const bool g_bankWindowsFound = [] {
    screens::SetBankWindowFinder([](int windowId) -> screens::BankWindowState* {
        CUIMgr* ui = CUIMgr::GetInstance();
        // Null for a missing window and for one that has no BankWindowState, so an item slot can
        // ask with any window ID and test the result.
        return ui ? dynamic_cast<screens::BankWindowState*>(ui->FindWindowById(windowId)) : nullptr;
    });
    return true;
}();
}  // namespace
