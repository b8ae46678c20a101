#include "Sheet3/LoadingSheet.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Frame/DocFrameManager.h"
#include "Frame/GameDocFrame.h"
#include "Frame/GateDocFrame.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Character/UIOptionMgr.h"
#include "Network/SharedPackers.h"
#include "Sheet3/UILoading.h"
#include "app/state/ContentsManager.h"
#include "app/state/LoginSteps.h"
#include "utility/OptionConfig.h"
#include "app/base/BugReport.h"
#include "app/base/ConsoleVariables.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

#include <cstdio>

CLoadingSheet::CLoadingSheet(int id, DocFrameClass* owner)
    : SheetClass(id), m_owner(owner), m_window(std::make_unique<CUILoading>(this, 0, 0, 0, 0, 0)) {}

CLoadingSheet::~CLoadingSheet() = default;

CLoadingSheet* CLoadingSheet::Find() {
    DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance();
    return frames ? dynamic_cast<CLoadingSheet*>(frames->FindSheet(SHEET_LOADING)) : nullptr;
}

void CLoadingSheet::Enter() {
    m_stepTimeText.clear();
    m_failed = false;
    // The character choice's models and its tile are of no use in the game: they go before it loads.
    if (auto* gate = dynamic_cast<GateDocFrameClass2*>(m_owner)) {
        gate->SetSceneReleased(true);
        gate->ReleaseScene();
    }
    // Full screen: the saved display mode comes back, and the loading window follows the mode in force.
    if (GetCVarValue("WINDOWMODE") == 0.0) {
        TakeSavedDisplayMode();
        m_window->SetRectAndAnchor(m_window->GetX(), m_window->GetY(), m_window->GetWidth(), m_window->GetHeight(), true);
    }
    // A game frame built by an earlier entry and never adopted goes first.
    DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance();
    if (g_pGameDocFrame && !(frames && frames->GetCurrentFrame() == g_pGameDocFrame)) delete g_pGameDocFrame;
    // The game frame's construction sends the first map-login request.
    m_gameFrame = new GameDocFrameClass(DOCFRAME_GAME);
    m_elapsed = 0.0;
    // A developer setting may only shorten the time a step gets (tests: seconds, not a minute, past it).
    const double shorter = GetCVarValue(kTimeoutVariable);
    m_timeout = shorter > 0.0 && shorter < kTimeout ? shorter : kTimeout;
    m_boxWaitedMs = plat::MessageBoxWaitedMs();
}

uint16_t CLoadingSheet::Update(double stepSeconds) {
    if (GetCVarValue("LOCALMODE") != 0.0) {
        EnterGame();
        return 0;
    }
    // A step that a box waited through is not the server's lateness: the person was reading.
    const uint64_t boxWaited = plat::MessageBoxWaitedMs();
    const bool boxWasUp = boxWaited != m_boxWaitedMs;
    m_boxWaitedMs = boxWaited;
    if (m_loginStep != 0 && !boxWasUp) m_elapsed += stepSeconds;
    if (m_elapsed > m_timeout) LoginFail(kLateProtocol, m_loginStep);
    else plat::SleepMs(kWaitSleepMs);  // about ten main-loop steps a second while the map-login runs
    return 0;
}

void CLoadingSheet::Render(double stepSeconds) {
    (void)stepSeconds;
    m_window->Show();
}

void CLoadingSheet::SetLoginStep(int step) {
    m_loginStep = step;
    if (step == 0) m_elapsed = 0.0;
    const plat::LocalTime now = plat::GetLocalTime();
    char text[96];
    std::snprintf(text, sizeof text, "Set Login Step Time : Hour:%d  Min:%d Sec:%d", now.hour, now.minute, now.second);
    m_stepTimeText = text;
}

void CLoadingSheet::LoginFail(int protocol, int err) {
    char body[128];
    std::snprintf(body, sizeof body, "protocol : %d,  err:%d,  Extra Value:%d", protocol, err, int(LoginExtraValue));
    SendBugReport(kReportCode, protocol == kLateProtocol ? "Login fail Network Time Long!" : "Login Fail", body);
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->ShowCriticalError(NuvorID2(0x10000, uint32_t(protocol)));
    SetLoginStep(0);
    // The box decides what follows; the map-login sends nothing more.
    m_failed = true;
}

void CLoadingSheet::TakeSavedDisplayMode() {
    COptionConfig* options = COptionConfig::GetInstance();
    if (!options || GetCVarValue("WINDOWMODE") != 0.0) return;
    const int width = options->screenWidth, height = options->screenHeight, bits = options->colorBits;
    if (!contents::ContentOn(kKeepDisplayModeContent)) options->RestoreFileResolution();
    // A saved mode the display refuses leaves the options naming the mode in force.
    if (!options->ApplyResolution()) {
        options->screenWidth = width;
        options->screenHeight = height;
        options->colorBits = bits;
    }
}

void CLoadingSheet::EnterGame() {
    if (Nuvor3D* root = g_pNuvor3D)
        if (NuvorSoundSystem* sound = root->GetSoundSystem()) {
            std::string music = kEnterMusic;
            sound->StopStream(music, 0.0f);
        }
    if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance()) frames->RequestFrame(DOCFRAME_GAME);
    SetGameStarted(true);
    // The option window's pages take the stored options as what their Cancel and the close keys put
    // back: a page never shown would otherwise put back all switches off (the names over heads).
    if (CUIMgr* ui = CUIMgr::GetInstance())
        if (auto* options = dynamic_cast<CUIOptionMgr*>(ui->FindWindowById(CUIOptionMgr::kWindowId))) options->LoadOptions();
}

NuvorLoadingSheet::NuvorLoadingSheet(int number)
    : m_number(number), m_window(std::make_unique<CUILoading>(nullptr, 0, 0, 0, 0, 10)) {}

NuvorLoadingSheet::~NuvorLoadingSheet() { Stop(); }

void NuvorLoadingSheet::DrawFrame() {
    Nuvor3D* root = g_pNuvor3D;
    if (root)
        root->BeginFrame(0, 0, 0, float(GetCVarValue("LIGHTR")), float(GetCVarValue("LIGHTG")),
                         float(GetCVarValue("LIGHTB")));
    m_window->Show();
    if (root) root->EndFrame();
    ++m_frames;
}

int NuvorLoadingSheet::Run() {
    while (!WaitStop(10)) {
        DrawFrame();
        plat::SleepMs(kFrameSleepMs);
    }
    m_window->FinishProgress();
    return 0;
}
