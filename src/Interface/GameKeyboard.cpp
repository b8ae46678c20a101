#include "Interface/GameKeyboard.h"
#include "Interface3/Chat/UISendMail.h"
#include "Interface3/Quest/UIQuestAlarmList.h"
#include "Interface3/Quest/UIQuestInfos.h"

#include "Actor/SceneGraph.h"
#include "Camera/HCamera.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Frame/GameFrameKeyState.h"
#include "Interface/EditTextInput.h"
#include "Interface/InputDeviceClass.h"
#include "Interface/InputLanguage.h"
#include "Interface/InputServices.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface/UIWindowRules.h"
#include "Interface3/Character/UIOptionMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "Interface3/MainInterface/UIQuickSlotMgr.h"
#include "MiniGame/BaccaratData.h"
#include "MiniGame/VietnamGame1Doc.h"
#include "app/base/ConsoleVariables.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/DeveloperTrace.h"
#include "Interface3/MiniMap/KavelMapManager.h"
#include "Interface3/PetParty/UIMiniPartyMemberStatus.h"
#include "Frame/GameDocFrame.h"
#include "action/BasicAction.h"
#include "effectengine/BgmMgr.h"
#include "Network/EntityRequests.h"
#include "app/state/ContentsManager.h"
#include "platform/Clock.h"
#include "platform/DirectInput.h"
#include "platform/EditWindow.h"
#include "platform/Window.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

enum WindowId : int {
    kInventory = 1, kQuickSlots = 11, kWorldMap = 13, kSkills = 14, kParty = 15, kOptions = 16, kBasicActions = 17,
    kGuild = 18, kTarget = 20, kRestart = 30, kExit = 42, kTradeSearch = 48, kPlayerFinder = 49,
    kOccupationMap = 78, kRoomMap1 = 79, kGuildNew = 287, kGuide = 312, kMeetPlace = 313, kCharacter = 339,
    kQuestJournal = 27, kQuestTimer = 28, kQuestTracker = 455, kQuestSummarySmall = 461, kQuestSummaryLarge = 460, kRoomMap2 = 560,
};

constexpr int kSystemMessageType = 12;

CUIMgr* Ui() { return CUIMgr::GetInstance(); }

using contents::ContentOn;

bool InRoom124() {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    return regions && g_pPlayerEntity && regions->IsInRoom124(g_pPlayerEntity->position);
}

// A refusal text in the system messages; the tick's remaining events are dropped.
bool Refuse(int textId) {
    CChatWindows* chat = CChatWindows::GetInstance();
    CTextMgr* texts = CTextMgr::GetInstance();
    if (chat && texts) chat->AddMessage(texts->GetText(textId), kSystemMessageType);
    return true;
}

void PlayUiSound(const char* name) {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name, false, 0.0f);
}

EditTextInputClass* MainChatInput() {
    EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
    return pool ? pool->GetCurrentInput() : nullptr;
}

bool ChatIdle() {
    EditTextInputClass* input = MainChatInput();
    return input && !input->IsActive();
}

void OpenTargetWindow() {
    if (CUIMgr* ui = Ui()) ui->OpenWindow(kTarget, 0);
}

void SelectAndShow(EntityObjectClass* entity) {
    if (!entity || !g_pPlayerEntity) return;
    if (TargetSelectClass* targets = g_pPlayerEntity->GetTargetSelect()) targets->SelectTarget(entity);
    OpenTargetWindow();
}

bool Toggle(GameKeyboardClass& keyboard, int id) {
    keyboard.ToggleWindowUnlessKeyMode(id);
    return false;
}

// ---- the hot keys' actions ----

bool EscapeKey(GameKeyboardClass&, bool) {
    PlayUiSound("click.wav");
    if (CUIMgr* ui = Ui()) ui->CloseTopWindow();
    if (g_pPlayerEntity) {
        g_pPlayerEntity->GetSkillSlots().DropQueuedGroundSkill();
        g_pPlayerEntity->GetSkillSlots().RequestCastCancel();
    }
    return false;
}

bool BasicAction(int action) {
    if (CBasicAction* actions = CBasicAction::GetInstance()) actions->DoAction(action);
    return false;
}

bool SitKey(GameKeyboardClass&, bool) { return BasicAction(CBasicAction::kSitOrStand); }

bool SpaceKey(GameKeyboardClass&, bool) { return BasicAction(CBasicAction::kPickUp); }

bool MusicKey(GameKeyboardClass&, bool) {
    CBgmMgr* music = CBgmMgr::GetInstance();
    if (!ContentOn(1) || !music) return false;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    const bool rooms191To194 = regions && g_pPlayerEntity && regions->GetRoom191To194Group(g_pPlayerEntity->position) != 0;
    if (music->CurrentRegionHasBGM1() || rooms191To194) music->SetSwitchFlag(!music->GetSwitchFlag());
    return false;
}

bool NumLockKey(GameKeyboardClass&, bool) {
    if (g_pGameDocFrame) g_pGameDocFrame->SetAutoRun(!g_pGameDocFrame->IsAutoRun());
    return false;
}

bool TabKey(GameKeyboardClass& keyboard, bool) {
    if (keyboard.IsAltHeld()) return false;
    if (CUIMgr* ui = Ui()) ui->SetUIShown(!ui->IsUIShown());
    return false;
}

bool QuestTrackerKey(GameKeyboardClass&, bool) {
    // Key-control mode is not consulted for the tracker. An open tracker on another tab goes back to
    // the accepted quests first.
    CUIMgr* ui = Ui();
    if (!KavelUIHelper::QuestAlarmListEnabled) {
        if (ui) ui->ToggleWindow(kQuestJournal);
        return false;
    }
    auto* tracker = ui ? dynamic_cast<KavelUIHelper::CUIQuestAlarmList*>(ui->FindWindowById(kQuestTracker)) : nullptr;
    if (!tracker) return false;
    const bool otherTab = ui->IsWindowOpen(kQuestTracker) && tracker->GetSelectedTab() != 0;
    tracker->SetSelectedTab(0);
    if (otherTab) tracker->RefreshList();
    else ui->ToggleWindow(kQuestTracker);
    return false;
}

bool RestartKey(GameKeyboardClass& k, bool) { return Toggle(k, kRestart); }
bool InventoryKey(GameKeyboardClass& k, bool) { return Toggle(k, kInventory); }

bool KeyURequest(GameKeyboardClass&, bool) {
    if (ContentOn(155)) SendKeyURequest();
    return false;
}
bool OptionKey(GameKeyboardClass& k, bool) {
    // Closing by the key drops what the open page changed and did not keep.
    CUIMgr* ui = Ui();
    if (auto* options = ui ? dynamic_cast<CUIOptionMgr*>(ui->FindWindowById(kOptions)) : nullptr; options && options->IsPageOpen())
        options->RevertOptions();
    return Toggle(k, kOptions);
}
bool PartyKey(GameKeyboardClass& k, bool) { return Toggle(k, kParty); }
bool QuickSlotKey(GameKeyboardClass& k, bool) { return Toggle(k, kQuickSlots); }
bool SkillKey(GameKeyboardClass& k, bool) { return Toggle(k, kSkills); }
bool BasicActionKey(GameKeyboardClass& k, bool) { return Toggle(k, kBasicActions); }
bool QuestKey(GameKeyboardClass& k, bool) { return Toggle(k, kQuestTracker); }
bool QuestInfoKey(GameKeyboardClass& k, bool) {
    // The summary form window 458 names: the large one (460) or the folded one (461); the older
    // timer window in builds without the tracker.
    if (!KavelUIHelper::QuestAlarmListEnabled) return ContentOn(12) ? Toggle(k, kQuestTimer) : false;
    CUIMgr* ui = Ui();
    auto* infos = ui ? dynamic_cast<KavelUIHelper::CUIQuestInfos*>(ui->FindWindowById(KavelUIHelper::CUIQuestInfos::kWindowId))
                     : nullptr;
    return Toggle(k, infos && infos->trackerSummaryLarge ? kQuestSummaryLarge : kQuestSummarySmall);
}
bool FinderKey(GameKeyboardClass& k, bool) { return Toggle(k, kPlayerFinder); }
bool CharacterKey(GameKeyboardClass& k, bool) { return Toggle(k, kCharacter); }

bool TradeSearchKey(GameKeyboardClass& k, bool) {
    if (!ContentOn(89)) return Refuse(106);
    return Toggle(k, kTradeSearch);
}

bool GuildKey(GameKeyboardClass& k, bool) {
    // Alt+G is the guild-chat shortcut (F8) without waiting for an idle chat line.
    if (k.IsAltHeld()) {
        if (CUIChatWindow2* chat = FindMainChatWindow()) chat->SetChatTypeByKey(2);
        return false;
    }
    if (InRoom124()) return Refuse(1900086);
    return Toggle(k, ContentOn(97) ? kGuildNew : kGuild);
}

bool ExitKey(GameKeyboardClass& k, bool) {
    if (k.IsAltHeld()) Toggle(k, kExit);
    return false;
}

bool GuideKey(GameKeyboardClass& k, bool) {
    if (ContentOn(119)) Toggle(k, kGuide);
    return false;
}

bool MapKey(GameKeyboardClass& k, bool) {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    const Vector3& p = g_pPlayerEntity->position;
    if (ContentOn(106) && regions && regions->IsInOccupationWarArea(p)) return Toggle(k, kOccupationMap);
    const int group = regions ? regions->GetRoom191To194Group(p) : 0;
    return Toggle(k, group == 1 ? kRoomMap1 : group == 2 ? kRoomMap2 : kWorldMap);
}

bool SelfTargetKey(GameKeyboardClass&, bool) {
    if (!g_pPlayerEntity) return false;
    if (TargetSelectClass* targets = g_pPlayerEntity->GetTargetSelect()) targets->SetTargetId(g_pPlayerEntity->key);
    OpenTargetWindow();
    return false;
}

// F2-F6: the party status window targets party member 1-5.
template <int Index>
bool PartyMemberKey(GameKeyboardClass&, bool) {
    CUIMgr* ui = Ui();
    if (auto* status = ui ? dynamic_cast<CUIMiniPartyMemberStatus*>(ui->FindWindowById(CUIMiniPartyMemberStatus::kWindowId))
                          : nullptr)
        status->SelectMemberByIndex(Index);
    return false;
}

bool NextMonsterKey(GameKeyboardClass&, bool) {
    if (!ContentOn(78) || !g_pSceneGraph) return false;
    SelectAndShow(g_pSceneGraph->NextMonsterRoundRobin());
    // What the key took: a walk waits on it before it uses a skill on the target.
    const TargetSelectClass* targets = g_pPlayerEntity ? g_pPlayerEntity->GetTargetSelect() : nullptr;
    char line[64] = "next monster: none taken";
    if (targets && !targets->GetTargetId().IsNull())
        std::snprintf(line, sizeof line, "next monster: target 0x%08X %u", unsigned(targets->GetTargetId().type),
                      unsigned(targets->GetTargetId().id));
    DeveloperTrace(line);
    return false;
}

bool NextPlayerKey(GameKeyboardClass&, bool) {
    if (g_pSceneGraph) SelectAndShow(g_pSceneGraph->NextPlayerForCycling());
    return false;
}

CUIQuickSlotMgr* QuickSlots() {
    CUIMgr* ui = Ui();
    return ui ? dynamic_cast<CUIQuickSlotMgr*>(ui->FindWindowById(CUIQuickSlotMgr::kWindowId)) : nullptr;
}

// 1..6 with Shift show bar 0..5; the digits 1..9, 0 use slot 0..9 of the shown bar.
bool DigitKey(GameKeyboardClass& keyboard, uint8_t key) {
#ifdef KAVEL_DEVELOPER_BUILD
    // Developer builds: with "VG1LOG" on, 4 and 5 also step the two-card game's test (create, enter).
    if ((key == dik::k1 + 3 || key == dik::k1 + 4) && g_pVietnamGame1Doc && GetCVarValue("VG1LOG") >= 1.0) {
        if (key == dik::k1 + 3) g_pVietnamGame1Doc->BeginCreateRoom();
        else g_pVietnamGame1Doc->BeginEnterRoom();
    }
#endif
    CUIQuickSlotMgr* slots = QuickSlots();
    if (!slots) return false;
    const int index = key - dik::k1;
    if (keyboard.IsShiftHeld() && index < 6) slots->ShowBar(index);
    else slots->UseSlot(index);
    return false;
}
template <uint8_t Key>
bool Digit(GameKeyboardClass& k, bool) {
    return DigitKey(k, Key);
}

bool NextBarKey(GameKeyboardClass&, bool) {
    if (CUIQuickSlotMgr* slots = QuickSlots()) slots->SelectNextBar();
    return false;
}
bool PreviousBarKey(GameKeyboardClass&, bool) {
    if (CUIQuickSlotMgr* slots = QuickSlots()) slots->SelectPreviousBar();
    return false;
}

bool ChatTypeKey(short type) {
    if (CUIChatWindow2* chat = FindMainChatWindow()) chat->SetChatTypeByKey(type);
    return false;
}
bool PartyChatKey(GameKeyboardClass&, bool) { return ChatTypeKey(1); }
bool GuildChatKey(GameKeyboardClass&, bool) { return ChatTypeKey(2); }
bool NormalChatKey(GameKeyboardClass&, bool) { return ChatTypeKey(0); }
bool CommandChatKey(GameKeyboardClass&, bool) {
    if (CUIChatWindow2* chat = FindMainChatWindow()) chat->StartWhisperCommand();
    return false;
}

// The selected chat tab's list scrolls by one page of the main chat window, within its rows.
bool ScrollChat(int direction) {
    CUIChatWindow2Mgr* manager = FindChatTabManager();
    CUIChatWindow2* tab = manager ? manager->SelectedWindow() : nullptr;
    CUIChatWindow2* main = manager ? manager->GetMainChatWindow() : nullptr;
    CUIControlListBox* list = tab ? tab->GetChatList() : nullptr;
    CUIControlListBox* mainList = main ? main->GetChatList() : nullptr;
    if (!list || !mainList) return false;
    const int page = mainList->GetVisibleRowCount();
    const int last = std::max(0, list->GetCount() - list->GetVisibleRowCount());
    list->SetScrollPos(std::clamp(list->GetScrollPos() + direction * page, 0, last));
    return false;
}
bool PageUpKey(GameKeyboardClass&, bool) { return ScrollChat(-1); }
bool PageDownKey(GameKeyboardClass&, bool) { return ScrollChat(1); }

using K = GameKeyboardClass;
constexpr uint8_t kRoom = K::kNotRoom124;
constexpr uint8_t kChatKey = K::kNoFocus | K::kChatIdle;

const K::HotKey kHotKeys[] = {
    {dik::kEscape, K::kNeedsNothing, 0, EscapeKey},
    {dik::k1, K::kNeedsNothing, 0, Digit<dik::k1>},
    {dik::k1 + 1, K::kNeedsNothing, 0, Digit<dik::k1 + 1>},
    {dik::k1 + 2, K::kNeedsNothing, 0, Digit<dik::k1 + 2>},
    {dik::k1 + 3, K::kNeedsNothing, 0, Digit<dik::k1 + 3>},
    {dik::k1 + 4, K::kNeedsNothing, 0, Digit<dik::k1 + 4>},
    {dik::k1 + 5, K::kNeedsNothing, 0, Digit<dik::k1 + 5>},
    {dik::k1 + 6, K::kNeedsNothing, 0, Digit<dik::k1 + 6>},
    {dik::k1 + 7, K::kNeedsNothing, 0, Digit<dik::k1 + 7>},
    {dik::k1 + 8, K::kNeedsNothing, 0, Digit<dik::k1 + 8>},
    {dik::k0, K::kNeedsNothing, 0, Digit<dik::k0>},
    // Tab, the grave accent, Insert and Delete need the focus as the letters do: they are typing keys
    // too, and a Tab a text box took hid the interface, so the next box went undrawn and lost its keys.
    {dik::kTab, K::kNeedsNothing, 0, TabKey},
    {dik::kQ, kRoom, 1900089, QuestTrackerKey},
    {dik::kR, K::kNeedsNothing, 0, RestartKey},
    {dik::kU, K::kNeedsNothing, 0, KeyURequest},
    {dik::kI, K::kNeedsNothing, 0, InventoryKey},
    {dik::kO, K::kNeedsNothing, 0, OptionKey},
    {dik::kP, kRoom, 1900088, PartyKey},
    {dik::kA, K::kNeedsNothing, 0, QuickSlotKey},
    {dik::kS, K::kNeedsNothing, 0, SkillKey},
    {dik::kD, K::kNeedsNothing, 0, BasicActionKey},
    {dik::kF, kRoom, 1900085, TradeSearchKey},
    {dik::kG, K::kNeedsNothing, 0, GuildKey},
    {dik::kJ, K::kNeedsNothing, 0, QuestKey},
    {dik::kK, K::kNeedsNothing, 0, QuestInfoKey},
    {dik::kL, kRoom, 1900087, FinderKey},
    {dik::kZ, K::kNeedsNothing, 0, SitKey},
    {dik::kX, K::kNeedsNothing, 0, ExitKey},
    {dik::kC, K::kNeedsNothing, 0, CharacterKey},
    {dik::kN, K::kNeedsNothing, 0, GuideKey},
    {dik::kM, K::kNeedsNothing, 0, MapKey},
    {dik::kSpace, K::kInGame, 0, SpaceKey},
    {dik::kF1, K::kNoFocus, 0, SelfTargetKey},
    {dik::kF2, K::kNoFocus, 0, PartyMemberKey<1>},
    {dik::kF3, K::kNoFocus, 0, PartyMemberKey<2>},
    {dik::kF4, K::kNoFocus, 0, PartyMemberKey<3>},
    {dik::kF5, kChatKey, 0, PartyMemberKey<4>},
    {dik::kF6, kChatKey, 0, PartyMemberKey<5>},
    {dik::kF12, K::kNoFocus, 0, MusicKey},
    {dik::kNumLock, K::kInGame, 0, NumLockKey},
    {dik::kHome, K::kNeedsNothing, 0, NextMonsterKey},
    {dik::kEnd, K::kNeedsNothing, 0, NextPlayerKey},
    {dik::kGrave, K::kChatIdle, 0, NextBarKey},
    {dik::kF7, kChatKey, 0, PartyChatKey},
    {dik::kF8, kChatKey, 0, GuildChatKey},
    {dik::kF9, kChatKey, 0, CommandChatKey},
    {dik::kF10, kChatKey, 0, NormalChatKey},
    {dik::kPageUp, K::kInGame, 0, PageUpKey},
    {dik::kPageDown, K::kInGame, 0, PageDownKey},
    {dik::kInsert, K::kNeedsNothing, 0, PreviousBarKey},
    {dik::kDelete, K::kNeedsNothing, 0, NextBarKey},
};

bool FailedAndReacquired(plat::DirectInput* device) {
    // One re-acquire a tick: a lost keyboard is tried again on the next tick, never in a loop.
    device->Acquire();
    return false;
}

}  // namespace

int CreateKeyboardDevice(plat::DirectInput*& device) {
    delete device;
    device = nullptr;
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input || !input->GetDirectInput()) return 1;
    device = plat::DirectInput::Create();
    if (!device) return 1;
    device->Acquire();
    return 0;
}

// ---- KeyStateMapClass ----

KeyStateMapClass::KeyStateMapClass() {
    for (int32_t& t : m_pressTime) t = -1;
}

KeyStateMapClass::~KeyStateMapClass() { Release(); }

int KeyStateMapClass::CreateDevice() { return CreateKeyboardDevice(m_device); }

void KeyStateMapClass::Reset() {
    std::memset(m_current, 0, sizeof m_current);
    std::memset(m_previous, 0, sizeof m_previous);
    for (int32_t& t : m_pressTime) t = -1;
}

void KeyStateMapClass::Release() {
    if (!m_device) return;
    m_device->Unacquire();
    delete m_device;
    m_device = nullptr;
}

bool KeyStateMapClass::Poll() {
    if (!m_device) return false;
    plat::RawKeyEvent events[plat::DirectInput::kDeviceBufferSize];
    size_t count = 0;
    if (m_device->GetDeviceData(events, plat::DirectInput::kDeviceBufferSize, count) != plat::DirectInput::kOk)
        return FailedAndReacquired(m_device);
    std::memcpy(m_previous, m_current, sizeof m_current);
    const int32_t now = int32_t(plat::TickCount());
    for (size_t i = 0; i < count; ++i) {
        const uint8_t data = events[i].down ? 0x80 : 0;
        m_current[events[i].dik] = data;
        m_pressTime[events[i].dik] = data ? now : -1;
    }
    return true;
}

// ---- GameKeyboardClass ----

GameKeyboardClass::~GameKeyboardClass() { Release(); }

int GameKeyboardClass::CreateDevice() { return CreateKeyboardDevice(m_device); }

void GameKeyboardClass::Reset() {
    m_waiting.clear();
    m_shift = m_ctrl = m_alt = 0;
    m_left = m_right = m_up = m_down = 0;
}

void GameKeyboardClass::Release() {
    if (!m_device) return;
    m_device->Unacquire();
    delete m_device;
    m_device = nullptr;
}

const GameKeyboardClass::HotKey* GameKeyboardClass::HotKeys(size_t& count) {
    count = sizeof kHotKeys / sizeof kHotKeys[0];
    return kHotKeys;
}

bool GameKeyboardClass::ToggleWindowUnlessKeyMode(int windowId) {
    CUIMgr* ui = Ui();
    if (!ui || (KeyboardControlOn() && !m_ctrl)) return false;
    ui->ToggleWindow(windowId);
    return true;
}

bool GameKeyboardClass::IsForceAttack() const {
    if (PvPBattlefieldState::IsInBattlefield()) return true;
    if (!ContentOn(45) && !ContentOn(106)) return m_ctrl != 0;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (regions && g_pPlayerEntity) {
        const Vector3& p = g_pPlayerEntity->position;
        if (regions->IsInRoom125(p) || regions->IsInOccupationWarArea(p)) return true;
    }
    return m_ctrl != 0;
}

void GameKeyboardClass::RunKeyboardMovement(float dt) {
    CUserCtrlManager* control = CUserCtrlManager::GetInstance();
    if (control && control->keyboardControl) control->Update(dt);
}

void GameKeyboardClass::StoreArrow(uint8_t key, bool pressed) {
    const uint8_t bit = pressed ? 0x80 : 0;
    switch (key) {
        case dik::kLeft: m_left = bit; break;
        case dik::kRight: m_right = bit; break;
        case dik::kUp: m_up = bit; break;
        case dik::kDown: m_down = bit; break;
        default: break;
    }
}

void GameKeyboardClass::ProcessKeys() {
    HCamera* camera = HCamera::GetInstance();
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!g_pPlayerEntity || (camera && camera->freeMode) || (boxes && boxes->IsBlocking()) || !m_device) return;
    // Every event made since the last tick, eight at a time as the device hands them out. A tick
    // that took only the first eight fell behind the window messages of keys typed fast, and a
    // release read ticks late acted on the text typed after it (the space that ends a whisper's
    // name took the next letter as the name).
    for (;;) {
        plat::RawKeyEvent events[plat::DirectInput::kDeviceBufferSize];
        size_t count = 0;
        if (m_device->GetDeviceData(events, plat::DirectInput::kDeviceBufferSize, count) != plat::DirectInput::kOk) {
            FailedAndReacquired(m_device);
            return;
        }
        m_waiting.insert(m_waiting.end(), events, events + count);
        if (count < plat::DirectInput::kDeviceBufferSize) break;
    }
    const plat::WindowHandle main = plat::MainWindow::Handle();
    const bool focused = main && plat::GetKeyboardFocus() == main;
    if (focused) {
        // With no input box to take it, a composition of the game screen is completed (the main
        // window drops it) and the input method starts afresh: it would otherwise be committed into
        // the next box that takes the keyboard. Its candidate list closes with it.
        plat::MainWindow::CompleteComposition(main);
        GetIMECompState().candidates.clear();
    }
    CUIMgr* ui = Ui();
    size_t taken = 0;
    while (taken < m_waiting.size()) {
        const plat::RawKeyEvent event = m_waiting[taken++];
        // A key an edit box took is no hot key, even when the box has let the keyboard go since
        // (letters and the Return that ends the line read in one tick).
        const bool more = ProcessEvent(event.dik, event.down, focused && !event.toBox);
        // The mail's money box recomputes the postage after every key typed into it.
        if (ui && ui->IsWindowOpen(KavelUIHelper::CUISendMail::kWindowId))
            if (KavelUIHelper::CUISendMail* mail = KavelUIHelper::FindSendMailWindow()) mail->OnMoneyEdited();
        // An event that ends the tick leaves the later ones to the next tick, in their order.
        if (!more) break;
    }
    m_waiting.erase(m_waiting.begin(), m_waiting.begin() + std::ptrdiff_t(taken));
}

bool GameKeyboardClass::ProcessEvent(uint8_t key, bool pressed, bool focused) {
    const uint8_t bit = pressed ? 0x80 : 0;
    switch (key) {
        case dik::kLShift: case dik::kRShift: m_shift = bit; return true;
        case dik::kLCtrl: case dik::kRCtrl: m_ctrl = bit; return true;
        case dik::kLAlt: case dik::kRAlt: m_alt = bit; return true;
        default: break;
    }
    CUIMgr* ui = Ui();
    // The exit, restart and meeting-place windows take every key but Tab.
    if (ui && key != dik::kTab &&
        (ui->IsWindowOpen(kExit) || ui->IsWindowOpen(kRestart) || ui->IsWindowOpen(kMeetPlace)))
        return true;
    if (!pressed) {
        EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
        EditTextInputClass* chat = MainChatInput();
        if (focused && chat && g_pPlayerEntity && key == dik::kBackslash) {
            PlayUiSound("chat_up.wav");
            if (pool->OnChatBackslash(chat->GetHwnd())) return false;
        }
        if (!focused && chat && chat->IsActive() && !chat->m_composing && !pool->IsNumericInput(chat->GetHwnd()) &&
            key == dik::kSpace && pool->OnChatSpace(chat->GetHwnd()))
            return false;
    }
    // A card game or a baccarat round being played takes every key but Space.
    if (key != dik::kSpace && (UIWindowRules::CapturingCardGame() || BaccaratGameInProgress())) return true;
    if (g_pPlayerEntity) {
        CSkillSlotManager& slots = g_pPlayerEntity->GetSkillSlots();
        if (slots.IsAffectedBy32977() || slots.IsAffectedBy32986()) return true;
        // Escape, either edge, cancels a gathering under way; its state update sends the cancel.
        if (key == dik::kEscape && g_pPlayerEntity->gatheringPhase == 3) {
            g_pPlayerEntity->gatheringPhase = 4;
            return false;
        }
    }
    // The arrows turn the camera (any edge); in the minimap-adjust mode they move the minimap's
    // image frame, the keypad its second corner.
    if (key == dik::kLeft || key == dik::kRight || key == dik::kUp || key == dik::kDown) {
        if (!focused || !g_InGameWorld || !gPlayerCommandHandler) return true;
        if (!m_minimapAdjust) StoreArrow(key, pressed);
        else if (KavelMiniMap::KavelMapManager* map = KavelMiniMap::KavelMapManager::GetInstance()) {
            const int dx = key == dik::kLeft ? -1 : key == dik::kRight ? 1 : 0;
            const int dy = key == dik::kUp ? -1 : key == dik::kDown ? 1 : 0;
            map->MoveImageFrame(dx, dy, dx, dy);
        }
        return true;
    }
    if (m_minimapAdjust && (key == dik::kPad8 || key == dik::kPad2 || key == dik::kPad4 || key == dik::kPad6)) {
        if (!focused || !pressed || !g_InGameWorld) return true;
        if (KavelMiniMap::KavelMapManager* map = KavelMiniMap::KavelMapManager::GetInstance())
            map->MoveImageFrame(0, 0, key == dik::kPad4 ? -1 : key == dik::kPad6 ? 1 : 0,
                                key == dik::kPad8 ? -1 : key == dik::kPad2 ? 1 : 0);
        return true;
    }
    for (const HotKey& hotKey : kHotKeys) {
        if (hotKey.key != key) continue;
        if (!(hotKey.needs & kAnyEdge) && !pressed) return true;
        if (!(hotKey.needs & kNoFocus) && !focused) return true;
        if ((hotKey.needs & kChatIdle) && !ChatIdle()) return true;
        if ((hotKey.needs & kInGame) && !g_InGameWorld) return true;
        if ((hotKey.needs & kNotRoom124) && InRoom124()) return !Refuse(hotKey.room124Text);
        return !hotKey.action(*this, pressed);
    }
    return true;
}
