/*
 * Runs the game screen's interface: it passes input on, advances and draws the windows, icons,
 * notices and countdowns, and loads and saves the window layout. A left click or a mouse move is
 * offered in turn to the message boxes, the pending dialog, the windows, the icons and the tool
 * tip. The window manager and the icon registry may be borrowed, so teardown depends on who made
 * them. Saving takes two steps: RequestSave asks for the server's time, and OnServerTime captures,
 * writes and uploads the layout. LoadSetFile reads that file back, after replacing it with the
 * server's copy if that is accepted.
 */
#include "Interface3/MainInterface/MainInterface3.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MiniMap/UIMiniMap.h"
#include "Interface3/Quest/TutorialMgr.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Interface/IconMgr.h"
#include "Interface/InputServices.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface/EditTextInput.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "Interface3/PetParty/UIMiniPartyMemberStatus.h"
#include "Interface3/PetParty/UIPartyWindow.h"
#include "Camera/HCamera.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Interface/CursorManagerClass.h"
#include "Interface/UIControlBase.h"
#include "effectengine/BgmMgr.h"
#include "effectengine/SoundEntities.h"
#include "effectengine/EffectSystem.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "utility/OptionConfig.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MainInterface/GuildMsgDisplayer.h"
#include "Interface3/MainInterface/QuestItemDisplayer.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/GameClientManager.h"
#include "app/state/ServerTime.h"
#include "app/state/DebugLogs.h"
#include "app/state/DeveloperTrace.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

enum : int {
    kChatWindow = 2, kMiniMapWindow = 12, kCameraTurnCursor = 5, kCardGameWindow = 331, kExitWindow = 42, kRestartWindow = 30,
};
constexpr int kGradeContent = 151, kDisplayModeContent = 71;
constexpr int kKillPointContent = 198, kFramedContent = 216;
constexpr const char* kDisplayerBackLeft = "font_back_a.qtx";
constexpr const char* kDisplayerBackRight = "font_back_b.qtx";
constexpr const char* kGradeImages[3] = {"Kavel_Grade_18.qtx", "Kavel_Grade_Gambling1.qtx", "Kavel_Grade_Violence3.qtx"};

using contents::ContentOn;

// The renderer's root path when there is a renderer, else the game folder.
std::string DataRoot() { return g_pNuvor3D ? std::string(g_pNuvor3D->GetRootPath()) : plat::GameFolder(); }

void ClearTookClick() {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 0;
}

void MarkTookClick() {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
}

CUIToolTipBox* ToolTip() { return CUIToolTipBox::GetInstance(); }

// Every click and key in the battlefield counts as the player being there.
void NoteBattlefieldInput() { PvPBattlefieldState::RestartIdleTimer(); }

// The war start music may play again once the occupation war has left its state 2.
bool g_warStartMusicReady = true;

// The music manager has precedence; the sound system plays the stream itself when there is no
// manager. With neither, nothing happens.
void SwitchMusic(const char* name, bool loop) {
    if (CBgmMgr* music = CBgmMgr::GetInstance()) {
        music->PlayBgm(name, loop);
        return;
    }
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) {
        std::string stream = name;
        sound->PlayStream(stream, loop, 0.0f);
    }
}

// The display mode stored with the options, applied again (content switch 71).
void ApplyOptionDisplayMode() {
    COptionConfig* options = COptionConfig::GetInstance();
    GameClientManagerClass* client = GameClientManagerClass::GetInstance();
    if (!options || !client || options->screenWidth <= 0 || options->screenHeight <= 0) return;
    client->ChangeDisplayMode(options->IsWindowMode(), options->screenWidth, options->screenHeight, options->colorBits,
                              true);
}

// The version at the head of a set file; 0 for fewer than four bytes.
float FileVersion(const uint8_t* bytes, size_t size) {
    float version = 0;
    if (size < 4) return version;
    // Put together byte by byte, lowest first, so the result does not depend on the machine's byte
    // order: 00 00 80 3F becomes 0x3F800000, which is 1.0.
    const uint32_t bits = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    std::memcpy(&version, &bits, sizeof version);
    return version;
}

}  // namespace

// Gives the text and colour for a timer, and false when the timer is negative or past its limit,
// in which case text and colour are left alone. The boundaries 0 and limit both count as running.
bool ZoneCountdownText(float seconds, float limit, const std::string& label, bool inWarRoom, std::string& text,
                       uint32_t& colour) {
    if (seconds < 0.0f || seconds > limit) return false;
    // The fraction is dropped: with limit 60, 50.5 seconds leave 9, shown in red, and 59.5 leave
    // 0, which goes to the closing text below.
    const int n = int(limit - seconds);
    char buffer[30];
    if (n > 0) {
        if (label.empty()) std::snprintf(buffer, sizeof buffer, "%d", n);
        else std::snprintf(buffer, sizeof buffer, "%s %d", label.c_str(), n);
        text = buffer;
        colour = n < 10 ? 0xFFFF0000u : 0xFFFFFFFFu;
        return true;
    }
    CTextMgr* texts = CTextMgr::GetInstance();
    // Inside the war area the closing text is empty, yet the result is still true.
    text = inWarRoom || !texts ? std::string() : std::string(texts->GetText(1800003));
    colour = 0xFFFF0000u;
    return true;
}

// Null while there is no game frame, so callers have to test it.
MainInterfaceClass* GetMainInterface() { return g_pGameDocFrame ? g_pGameDocFrame->GetMainInterface() : nullptr; }

// Borrows or makes the window manager and the icon registry, then fills in what depends on them.
// The manager comes first because the chat window is looked up in it.
MainInterfaceClass::MainInterfaceClass() {
    // Start-up builds the window manager and the icon registry for every frame; the game screen makes
    // its own only when they are missing.
    if (CUIMgr::HasInstance()) {
        m_ui = CUIMgr::GetInstance();
    } else {
        m_ui = new CUIMgr();
        // Remembered for the destructor, which deletes the manager if it was made here and
        // otherwise just clears it.
        m_ownsUi = true;
    }
    // The login has named the service by now: its switched windows join the ones start-up made.
    m_ui->CreateSwitchedWindows();
    if (CIconMgr::HasInstance()) {
        m_icons = CIconMgr::GetInstance();
    } else {
        m_icons = new CIconMgr();
        m_ownsIcons = true;
    }
    m_icons->InitOverlayImage(0, CIconMgr::kOverlayImage);
    // Typed text goes to the main chat window by default.
    if (auto* chat = dynamic_cast<CUIChatWindow2Mgr*>(m_ui->FindWindowById(kChatWindow)))
        if (CUIChatWindow2* mainChat = chat->GetMainChatWindow(); mainChat && mainChat->GetInputEditBox())
            if (EditTextInputPoolClass* inputs = EditTextInputPoolClass::GetInstance())
                inputs->SetCurrentInput(mainChat->GetInputEditBox());
    m_pendingDialog = nullptr;
    if (ContentOn(kGradeContent)) {
        // Zero, not the current time: StepGradeNotice measures from tick 0 until its first period
        // has passed and then starts a showing.
        m_gradeLastShown = 0;
        m_gradeDuration = kGradeDuration;
        m_gradePeriod = kGradePeriod;
        for (int i = 0; i < 3; ++i) {
            std::string path = DataRoot() + "\\bitmaps\\interface4\\etc\\" + kGradeImages[i];
            m_gradeImages[i] = CUITextureMgr::LoadTexture(path, CUITextureMgr::kTextureLoadKind);
        }
    }
    m_regionName = std::make_unique<CRegionNameDisplayer>();
    m_quest = std::make_unique<CQuestItemDisplayer>();
    m_tutorial = std::make_unique<CQuestItemDisplayer>();
    m_tutorial->SetBackground(kDisplayerBackLeft, kDisplayerBackRight);
    m_notice = std::make_unique<CQuestItemDisplayer>();
    m_guildMessages = std::make_unique<CGuildMsgDisplayer>();
    m_monsterTalk = std::make_unique<CQuestItemDisplayer>();
    m_monsterTalk->alternateStyle = 1;
    // Stays null when the switch is off at this moment; Displayers tests both the pointer and the
    // switch.
    if (ContentOn(kKillPointContent)) m_killPoint = std::make_unique<CQuestItemDisplayer>();
    if (ContentOn(kFramedContent)) {
        m_framed = std::make_unique<CQuestItemDisplayer>();
        m_framed->SetBackground(kDisplayerBackLeft, kDisplayerBackRight);
    }
    m_setFile = std::make_unique<SetFileManager>();
}

// The order here is the order in which Update advances and Show draws them, so a later displayer
// is painted over an earlier one. The two switched displayers need both their object and their
// content switch: a switch turned off after construction hides its displayer, and one turned on
// later finds none. The pointers are borrowed from this object's members.
std::vector<CQuestItemDisplayer*> MainInterfaceClass::Displayers() const {
    std::vector<CQuestItemDisplayer*> shown{m_quest.get()};
    if (m_tutorial) shown.push_back(m_tutorial.get());
    shown.push_back(m_notice.get());
    shown.push_back(m_monsterTalk.get());
    if (m_killPoint && ContentOn(kKillPointContent)) shown.push_back(m_killPoint.get());
    if (m_framed && ContentOn(kFramedContent)) shown.push_back(m_framed.get());
    return shown;
}

// A manager made here is deleted; a borrowed one lives on and is cleared of this game's windows
// instead. The pointers are then nulled, and the pending dialog, which this object owns, is closed
// and deleted.
MainInterfaceClass::~MainInterfaceClass() {
    if (m_ownsUi) delete m_ui;
    else if (m_ui) ClearTheGameOff(*m_ui);
    if (m_ownsIcons) delete m_icons;
    m_ui = nullptr;
    m_icons = nullptr;
    if (m_pendingDialog) {
        m_pendingDialog->Deactivate();
        delete m_pendingDialog;
        m_pendingDialog = nullptr;
    }
    m_setFile.reset();
}

void MainInterfaceClass::ClearTheGameOff(CUIMgr& ui) {
    // The windows outlive this game (start-up made them for every one): whatever the character saw
    // goes with it, so that the next character starts clean (a leaving box, a revive window, a tool
    // tip or a chat line of the last one had stayed over it).
    ui.CloseAllWindows();
    ui.ForgetQueuedWindows();
    if (auto* chat = dynamic_cast<CUIChatWindow2Mgr*>(ui.FindWindowById(kChatWindow))) chat->ClearAllTabs();
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->CloseAllBoxes();
    HideSharedToolTip();
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->Clear();
    DeveloperTrace("game windows closed");
}

// Takes ownership: the dialog must come from new, since it is deleted here or in the destructor.
// The previous dialog is closed and deleted first; passing the same dialog again keeps it, and
// nullptr just ends the current one.
void MainInterfaceClass::SetPendingDialog(CUIChildDlg* dialog) {
    if (m_pendingDialog && m_pendingDialog != dialog) {
        m_pendingDialog->Deactivate();
        delete m_pendingDialog;
    }
    m_pendingDialog = dialog;
}

bool MainInterfaceClass::OnLButtonDown() {
    // The flag describes one press, so what an earlier click left is wiped before anything can set
    // it again.
    ClearTookClick();
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (boxes && boxes->RouteLButtonDown()) return true;
    if (m_pendingDialog) {
        // Marked before the dialog is asked, so that a press inside it counts as the interface's
        // even when none of its controls takes it.
        if (m_pendingDialog->IsMouseInRect()) MarkTookClick();
        if (m_pendingDialog->OnLButtonDown()) return true;
    }
    // Reached when neither a message box nor the pending dialog took the press; clicks they take
    // do not restart the idle timer.
    NoteBattlefieldInput();
    if (m_ui->OnLButtonDown()) return true;
    if (m_icons->OnLButtonDown()) return true;
    CUIToolTipBox* tip = ToolTip();
    return tip && tip->OnLButtonDown();
}

// Same chain as the press, but the took-click flag is not cleared here, so the value set by the
// press is still there during the release. A release that reaches the icons returns false even
// when they take it.
bool MainInterfaceClass::OnLButtonUp() {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (boxes && boxes->RouteLButtonUp()) return true;
    if (m_pendingDialog) {
        if (m_pendingDialog->IsMouseInRect()) MarkTookClick();
        if (m_pendingDialog->OnLButtonUp()) return true;
    }
    NoteBattlefieldInput();
    if (m_ui->OnLButtonUp()) {
        // The icons do not see a release that a window took, so their pressed state has to be
        // dropped here.
        m_icons->ClearPressed();
        return true;
    }
    bool taken = m_icons->OnLButtonUp();
    // The tip is asked on the left of the ||, so it is called and hides itself even when an icon
    // has already taken the release.
    if (CUIToolTipBox* tip = ToolTip()) taken = tip->OnLButtonUp() || taken;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    // A window icon still held by the mouse is let go when nothing took the release; otherwise it
    // would stay held after the button is up.
    if (!taken && mouse && mouse->GetKind() == CMouseHandler::kWindowIcon) mouse->Clear();
    return false;
}

// The tip is hidden at the end of the chain, so a move taken by a box, the dialog, a window or an
// icon leaves it up. Moves do not restart the battlefield's idle timer.
bool MainInterfaceClass::OnMouseMove() {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (boxes && boxes->RouteMouseMove()) return true;
    if (m_pendingDialog && m_pendingDialog->OnMouseMove()) return true;
    if (m_ui->OnMouseMove()) return true;
    if (m_icons->OnMouseMove()) return true;
    if (CUIToolTipBox* tip = ToolTip()) tip->OnMouseMove();
    return false;
}

// The icons are asked only when the windows decline. Message boxes and the pending dialog are not
// in this chain, nor in those of the right button and the keys.
bool MainInterfaceClass::OnLButtonDblClk() {
    NoteBattlefieldInput();
    return m_ui->OnLButtonDblClk() || m_icons->OnLButtonDblClk();
}
bool MainInterfaceClass::OnRButtonDblClk() {
    NoteBattlefieldInput();
    return m_ui->OnRButtonDblClk() || m_icons->OnRButtonDblClk();
}
bool MainInterfaceClass::OnRButtonDown() {
    NoteBattlefieldInput();
    return m_ui->OnRButtonDown();
}
bool MainInterfaceClass::OnRButtonUp() {
    NoteBattlefieldInput();
    return m_ui->OnRButtonUp();
}
bool MainInterfaceClass::OnKeyDown(int vk, int flags) {
    NoteBattlefieldInput();
    return m_ui->OnKeyDown(vk, flags);
}

// The windows get the wheel, but the answer is false whatever they did with it, so the caller may
// use the same turn as well.
bool MainInterfaceClass::OnMouseWheel(int delta) {
    m_ui->OnMouseWheel(delta);
    return false;
}

// Advances the interface by dt. The pending dialog's answer is handled before the windows are
// updated, so they already see its outcome in the same frame.
void MainInterfaceClass::Update(double dt) {
    // Mouse-look turns the camera by the cursor's travel.
    if (gPlayerCommandHandler && g_pPlayerEntity) gPlayerCommandHandler->Update();
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->Update(float(dt));
    if (m_pendingDialog) {
        // The mini map's baccarat question: the mini map takes the answer (OK asks for the hall) and
        // ends the question.
        const int pressed = m_pendingDialog->result;
        if (pressed == 1 || pressed == 2) {
            if (auto* miniMap = dynamic_cast<CUIMiniMap*>(m_ui->FindWindowById(kMiniMapWindow)))
                pressed == 1 ? miniMap->OnBaccaratConfirmOk() : miniMap->CloseBaccaratConfirm();
            // Answered: it goes even where the mini map could not reach this interface.
            if (m_pendingDialog && m_pendingDialog->result == pressed) SetPendingDialog(nullptr);
        }
    }
    m_ui->Update(float(dt));
    m_regionName->Update(float(dt));
    for (CQuestItemDisplayer* displayer : Displayers()) displayer->Update(float(dt));
    m_guildMessages->Update(float(dt));
    if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) effects->Update(float(dt));
}

// Shows the grade images for m_gradeDuration out of each m_gradePeriod and returns whether
// anything was drawn. While the content is off or the card game window is open it returns early
// and leaves the time of the last showing as it was.
bool MainInterfaceClass::StepGradeNotice(uint32_t now) {
    if (!ContentOn(kGradeContent) || m_ui->IsWindowOpen(kCardGameWindow)) return false;
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to 0x00000100
    // gives 0x200, or 512 ticks.
    const uint32_t elapsed = now - m_gradeLastShown;
    if (elapsed <= m_gradeDuration) {
        CUIBase* miniMap = m_ui->FindWindowById(kMiniMapWindow);
        if (!miniMap) return false;
        // Three steps of 70 to the left of the mini map: with the map at x 800 the images start at
        // 590, 660 and 730.
        int x = miniMap->GetX() - 210;
        const int y = miniMap->GetY();
        bool drawn = false;
        for (const ResHandle& handle : m_gradeImages) {
            gfx::Texture* texture = CUITextureMgr::TextureOfHandle(handle);
            // The first image without a texture ends the row; those after it are not drawn either.
            if (!texture) break;
            DrawImageClipped(x, y, -1, -1, texture, 0, 0, 1.0f, 0, nullptr);
            drawn = true;
            x += 70;
        }
        return drawn;
    }
    // Only restarts the clock; the images appear from the next call, when elapsed is small again.
    if (elapsed >= m_gradePeriod) m_gradeLastShown = now;
    return false;
}

// The order of the calls is the order of painting, so what is drawn later lies on top: windows
// over icons, then the pending dialog, the message boxes and the camera cursor, with the tool tip
// above them. Nothing is drawn without a player, which the countdown code below relies on.
void MainInterfaceClass::Show() {
    if (!g_pPlayerEntity) return;
    // A text box whose window closed or hid without the manager gives the keys back to the game.
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->ReleaseUnshownFocus();
    // The developer's overlays and queued lines lie under the interface.
    PollKavelTimeSwitch();
    DrawSoundDebugOverlay();
    ShowEffectPerformance();
    DrawDebugText();
    m_icons->Show();
    m_ui->Show();
    if (m_pendingDialog) m_pendingDialog->Show();
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->Render();
    DrawCameraTurnCursor();
    if (g_pTutorialMgr) g_pTutorialMgr->DrawPictures();
    if (CUIToolTipBox* tip = ToolTip(); tip && tip->IsActive()) tip->Show();
    m_regionName->Draw();
    for (CQuestItemDisplayer* displayer : Displayers()) displayer->Draw();
    m_guildMessages->Show();
    if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) effects->Show();
    // The waiting rooms' countdown: the player's zone timer against its room's limit.
    if (CRegionMgr* regions = CRegionMgr::GetInstance()) {
        // Read once for both rooms. The two tests are independent, each with its own content
        // switch and its own area.
        const float seconds = g_pPlayerEntity->zoneTimerElapsed;
        const float limit = CPlayer::GetRegionTimeLimit(g_pPlayerEntity);
        if (ContentOn(45) && regions->IsInRoom125(g_pPlayerEntity->position))
            DrawZoneCountdown(std::string(), seconds, limit);
        if (ContentOn(106) && regions->IsInOccupationWarArea(g_pPlayerEntity->position)) {
            CTextMgr* texts = CTextMgr::GetInstance();
            DrawZoneCountdown(texts ? texts->GetText(70314) : "", seconds, limit);
        }
    }
    StepGradeNotice(plat::TickCount());
    // The second drawing after a layout: the first has been presented.
    if (m_showsSinceLayout >= 0 && ++m_showsSinceLayout == 2) {
        DeveloperTrace("set file: laid-out interface on screen\n");
        m_showsSinceLayout = -1;
    }
}

// Draws the countdown centred, a fifth of the way down the screen, and moves it down where the
// war's windows stand.
void MainInterfaceClass::DrawZoneCountdown(std::string label, float seconds, float limit) {
    const bool inWarRoom = g_pPlayerEntity && CRegionMgr::GetInstance() &&
                           CRegionMgr::GetInstance()->IsInOccupationWarArea(g_pPlayerEntity->position);
    // Comes before the text is worked out, so the music follows the war's phase even when the
    // timer is out of range and no text is drawn.
    if (g_pPlayerEntity) StepWarMusic(g_pPlayerEntity->occupationWarPhase);
    std::string text;
    uint32_t colour = 0;
    if (!ZoneCountdownText(seconds, limit, label, inWarRoom, text, colour)) return;
    FontClass* font = FontClass::GetInstance();
    if (!font) return;
    const gfx::TextSize size = font->MeasureText(text.c_str(), 0);
    // On a 1024 x 768 screen, a text 100 wide starts at x 462, and top begins at 153.
    const int left = (SetFileScreenWidth() - size.cx) / 2;
    int top = SetFileScreenHeight() / 5;
    // The war's banner stands at the same height: the countdown steps below it while it shows (the
    // two texts drawn over each other could not be read), and below the war's score and information
    // windows where it would cross them.
    if (const CUIBase* banner = m_ui && m_ui->IsWindowOpen(screens::kAreaWarBannerWindow)
                                    ? m_ui->FindWindowById(screens::kAreaWarBannerWindow)
                                    : nullptr)
        top = std::max(top, banner->GetY() + banner->GetHeight() + 6);
    std::vector<gfx::Rect> windows;
    for (int id : {screens::kAreaWarScoreWindow, screens::kAreaWarInfoWindow})
        if (const CUIBase* window = m_ui && m_ui->IsWindowOpen(id) ? m_ui->FindWindowById(id) : nullptr)
            windows.push_back(hud::ScreenBox(*window));
    top = hud::TopBelowCrossedBoxes({left, top, left + size.cx, top + size.cy}, windows);
    font->PutStringToRect(0, gfx::Rect{left, top, left + size.cx, top + size.cy}, 3, colour, 3, "%s", text.c_str());
}

// Hands the player's party, as it is at this call, to the party window and the small member
// window. A window that does not exist is skipped; without a player neither is touched.
void MainInterfaceClass::InitParty() {
    if (!g_pPlayerEntity) {
        NuvorException error(10, "wrong call InitParty", "no function info", __FILE__, __LINE__);
        return;
    }
    if (auto* party = dynamic_cast<CUIPartyWindow*>(m_ui->FindWindowById(CUIPartyWindow::kWindowId)))
        party->party = g_pPlayerEntity->GetParty();
    if (auto* mini = dynamic_cast<CUIMiniPartyMemberStatus*>(m_ui->FindWindowById(CUIMiniPartyMemberStatus::kWindowId)))
        mini->party = g_pPlayerEntity->GetParty();
}

// Draws the turning cursor at the cursor's position while mouse-look is on. A missing camera,
// cursor manager, renderer or image means nothing is drawn.
void MainInterfaceClass::DrawCameraTurnCursor() {
    HCamera* camera = HCamera::GetInstance();
    CursorManagerClass* cursors = CursorManagerClass::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (!camera || !camera->IsMouseLook() || !cursors || !render) return;
    gfx::Texture* image = cursors->GetImage(kCameraTurnCursor);
    if (!image) return;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    render->DrawTexture(image, float(x), float(y), 2);
}

// Acts on changes, not on states, because it is called on each countdown drawing. For the states
// 1, 2, 2, 3 it does nothing, starts the looped war music, does nothing, then plays the other
// piece once. The flag is shared by the whole program, so it outlives this object.
void MainInterfaceClass::StepWarMusic(int warState) {
    if (warState == 2 && g_warStartMusicReady) {
        g_warStartMusicReady = false;
        SwitchMusic("tw_bgm_30.mp3", true);
    } else if (warState != 2 && !g_warStartMusicReady) {
        g_warStartMusicReady = true;
        SwitchMusic("guildwar_bgm_start.mp3", false);
        if (CBgmMgr* music = CBgmMgr::GetInstance()) music->ResetGuildWarTimer();
    }
}

// Brings the stored layout onto the windows. A server copy is first written over the local file,
// then the local file is read, so both sources go through the same checks below. A missing file,
// another version or records that do not load each end in defaults.
void MainInterfaceClass::LoadSetFile(uint8_t code, const uint8_t* copy, size_t size) {
    if (!g_pPlayerEntity) return;
    // Starts the count of drawings in Show, whichever of the paths below is taken.
    m_showsSinceLayout = 0;
    const std::string path = SetFilePath();
    if (code == kSetFileCopyCode && copy) {
        // Bytes past the size the server keeps are ignored, both for the check and for the
        // writing.
        size = std::min(size, SetFileManager::kServerCopySize);
        // A copy of this version is written only when its records fit its bytes; a damaged copy
        // leaves the local file in charge.
        const float version = FileVersion(copy, size);
        // A separate manager for the trial, so that a damaged copy cannot disturb the records in
        // m_setFile.
        SetFileManager check;
        // A copy of another version passes without its records being read; once written, the
        // version test further down answers it with defaults.
        const bool sound = version != SetFileManager::kCurrentVersion || check.LoadFromBytes(copy, size) == 1;
        if (!sound || !WriteSetFileCopy(path, copy, size))
            DeveloperTrace("set file: the server's copy was not taken; the local file stays");
    }
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(path, bytes) || bytes.empty()) {
        m_ui->OpenDefaultWindows();
        m_setFile->ResetToDefaults(m_ui);
        return;
    }
    const float version = FileVersion(bytes.data(), bytes.size());
    m_setFile->fileVersion = version;
    // Exact comparison: any other version, older or newer, gets defaults. A file of fewer than
    // four bytes reads as version 0.
    if (version != m_setFile->currentVersion) {
        m_setFile->ResetToDefaults(m_ui);
        if (ContentOn(kDisplayModeContent)) ApplyOptionDisplayMode();
        m_ui->OnResolutionChanged();
        return;
    }
    if (!m_setFile->LoadFromBytes(bytes.data(), bytes.size())) {
        // Sets all back to defaults, so that nothing from a load that failed part of the way is
        // used.
        m_setFile->ResetToDefaults(m_ui);
        m_setFile->OpenStartWindows(m_ui);
        return;
    }
    if (ContentOn(kDisplayModeContent)) {
        // Before ApplyOptionDisplayMode, which takes the screen size from the options.
        m_setFile->ApplyStoredScreenSize();
        ApplyOptionDisplayMode();
    }
    m_ui->OnResolutionChanged();
    // After OnResolutionChanged, so that the stored positions are applied to the final screen size
    // and are not moved again by that step.
    m_setFile->ApplyLayout(m_ui, m_icons);
    m_setFile->OpenStartWindows(m_ui);
}

// True means that all parts were handed over for sending, not that the server kept them. It reads
// the file from disk, so the file must be written before the call.
bool MainInterfaceClass::UploadSetFile(std::string path) {
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(path, bytes)) return false;
    const std::vector<SetFileUploadPart> parts = SplitSetFileForUpload(bytes);
    // No parts means there is nothing to send; the trace names just the case of a file above the
    // size limit.
    if (parts.empty()) {
        if (bytes.size() > SetFileManager::kServerCopySize)
            DeveloperTrace("set file: larger than the server keeps; kept on this machine only");
        return false;
    }
    if (!CDisposer::GetInstance()) return false;
    for (const SetFileUploadPart& part : parts) SendSetFileUploadPart(part);
    return true;
}

// Saves nothing yet: it marks the request and asks for the server's time, and the saving happens
// in OnServerTime when the answer comes. The marks are set before the request is sent, so that the
// answer finds them.
void MainInterfaceClass::RequestSave() {
    if (!g_pPlayerEntity) return;
    m_setFile->saveRequested = 1;
    g_ServerTime.RequestPending = 1;
    SendServerTimeRequest();
}

// Takes the windows' current layout into memory without writing the file. The request flag is put
// back afterwards, because CaptureLayout works on the same object; if it were lost, OnServerTime
// would skip a save that is still waiting.
void MainInterfaceClass::CaptureWindowPositions() {
    const int saveRequested = m_setFile->saveRequested;
    m_setFile->CaptureLayout(m_ui, m_icons);
    m_setFile->saveRequested = saveRequested;
}

// Finishes a save begun by RequestSave; a time answer that comes while no save is waiting is
// ignored.
void MainInterfaceClass::OnServerTime() {
    if (!m_setFile->saveRequested) return;
    // Without a player there is nothing to save; the request ends all the same.
    if (!g_pPlayerEntity) {
        m_setFile->saveRequested = 0;
        return;
    }
    const std::string path = SetFilePath();
    // The layout and the time have to be in the object before SaveToFile writes it.
    m_setFile->CaptureLayout(m_ui, m_icons);
    m_setFile->saveTime = g_ServerTime.Now();
    // The upload reads the file back from disk, so it runs only after a successful write. The
    // request ends below either way: a failed save or upload is not tried again until the next
    // RequestSave.
    if (m_setFile->SaveToFile(path)) UploadSetFile(path);
    m_setFile->saveRequested = 0;
}
