#include "Frame/DocFrameManager.h"

#include "EngineLib/Src/render/FramePassClock.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "Interface/InputDeviceClass.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Network/NetLocker.h"
#include "app/state/DeveloperTrace.h"
#include "effectengine/EffectSynthesizer.h"
#include "app/GameClientManager.h"
#include "app/state/NuvorSystem.h"
#include "app/base/ConsoleVariables.h"
#include "platform/Clock.h"
#include "platform/DirectInput.h"
#include "platform/Process.h"
#include "platform/Window.h"
#include "utility/ScreenShot.h"
#include "devtools/WindowShots.h"

#include <cstdio>
#include <map>
#include <string>

SceneRequestRecord SceneRequest;

namespace {
std::map<int, DocFrameManagerClass2::FrameCreator>& Creators() {
    static std::map<int, DocFrameManagerClass2::FrameCreator> creators;
    return creators;
}
}  // namespace

DocFrameManagerClass2::DocFrameManagerClass2() : m_pLocker(new NetLocker()) {}

DocFrameManagerClass2::~DocFrameManagerClass2() {
    delete m_pCurrentFrame;
    m_pCurrentFrame = nullptr;
    delete m_pLocker;
    m_pLocker = nullptr;
}

void DocFrameManagerClass2::RegisterFrameCreator(int frameId, FrameCreator creator) {
    if (creator) Creators()[frameId] = creator;
    else Creators().erase(frameId);
}

int DocFrameManagerClass2::GetRequestedFrame() {
    const int code = SceneRequest.code;
    return code == SceneRequestRecord::kStartFrame || code == SceneRequestRecord::kSwitchFrame ? SceneRequest.value
                                                                                              : DOCFRAME_NONE;
}

void DocFrameManagerClass2::FadeOut() {
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    if (!device) return;
    device->StartFade(true);
    // Phase 0 is the darkening; nothing animates meanwhile.
    while (!device->IsDeviceLost() && device->IsFadeActive() && device->GetFadePhase() == 0) {
        PaceFadeFrame();
        Display(0.0);
    }
}

void DocFrameManagerClass2::SwitchFrame() {
    // Once the quit message came the main window may be gone: a new frame could not make its
    // windows, and nobody would see it.
    if (g_QuitRequested) {
        SceneRequest.Reset();
        return;
    }
    if (m_pCurrentFrame) FadeOut();
    const int kind = SceneRequest.value;
    SceneRequest.Reset();
    auto it = Creators().find(kind);
    const double cpuBeforeNext = plat::ProcessCpuSeconds();
    // The new frame's constructor may post the next request.
    DocFrameClass* next = it != Creators().end() ? it->second() : nullptr;
    // A kind that cannot be made keeps the old frame rather than leaving none to run; the game
    // frame is built ahead and adopted, so a request for the frame in place changes nothing.
    if (!next || next == m_pCurrentFrame) return;
    if (m_pCurrentFrame) TraceFrameCost(cpuBeforeNext);
    m_frameCpuStart = cpuBeforeNext;
    m_displays = 0;
    m_Kind = kind;
    delete m_pCurrentFrame;
    m_pCurrentFrame = next;
    // The shared tool tip belongs to what lay under the cursor in the old frame (the character
    // screen's Start): nothing of it is under the cursor now.
    HideSharedToolTip();
    // What the old frame and the new one's loading freed goes back to the system now, not when
    // the heap's top next happens to be free.
    plat::ReturnFreedHeap();
    const std::string line = "frame " + std::to_string(kind) + " current";
    DeveloperTrace(line.c_str());
}

void DocFrameManagerClass2::TraceFrameCost(double cpuNow) const {
    if (GetCVarValue(kFrameRateTraceVariable) == 0.0) return;
    char line[128];
    std::snprintf(line, sizeof line, "frame %d: %d display steps, %.0f ms of processor time", m_Kind, m_displays,
                  (cpuNow - m_frameCpuStart) * 1000.0);
    DeveloperTrace(line);
}

void DocFrameManagerClass2::ProcessRequest() {
    const int code = SceneRequest.code;
    if (code == 1) {
        SwitchFrame();
        if (GetCVarValue("LOCALMODE") == 0.0) SceneRequest.Reset();
    } else if (code == 2) {
        SwitchFrame();
    } else if (code == 5 || code == 8 || code == 10 || code == 12 || (code >= 14 && code <= 22)) {
        SceneRequest.Reset();
    }
}

void DocFrameManagerClass2::Input(double dt) {
    if (SceneRequest.code != 0) ProcessRequest();
    if (InputDeviceClass* input = InputDeviceClass::GetInstance()) {
        input->UpdateCursorPos();
        input->ReadRawKeys();
    }
    if (m_pCurrentFrame) m_pCurrentFrame->Input(dt);
}

void DocFrameManagerClass2::Update(double dt) {
    if (m_pCurrentFrame) m_pCurrentFrame->Update(dt);
    if (m_pLocker) m_pLocker->Update(dt);
}

void DocFrameManagerClass2::GetClearColor(int& r, int& g, int& b) const {
    r = g = b = 0;
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    if (GetCurrentFrameId() != DOCFRAME_GAME || !device) return;
    float fr = 0, fg = 0, fb = 0, start = 0, end = 0, density = 0;
    device->GetFog(fr, fg, fb, start, end, density);
    r = int(fr);
    g = int(fg);
    b = int(fb);
}

void DocFrameManagerClass2::Display(double dt) {
    Nuvor3D* root = g_pNuvor3D;
    NuvorDevice* device = root ? root->GetDevice() : nullptr;
    // A lost device draws nothing until it is reset.
    const bool drawing = device && !device->IsDeviceLost();
    if (drawing) {
        FramePassClock::Switch(FramePassClock::kClear);
        int r = 0, g = 0, b = 0;
        GetClearColor(r, g, b);
        // The game frame may start from its still scene's kept picture instead of the clear.
        root->BeginFrame(r, g, b, float(GetCVarValue("LIGHTR")), float(GetCVarValue("LIGHTG")),
                         float(GetCVarValue("LIGHTB")), m_Kind == DOCFRAME_GAME);
    }
    FramePassClock::Switch(FramePassClock::kInterface);
    if (m_pCurrentFrame) {
        m_pCurrentFrame->Display(dt);
        ++m_displays;
    }
    // The arrows queued for this frame were drawn by the scene; none may outlive it.
    EffectSynthesizer::ClearArrows();
    if (drawing) {
        root->FinishFrame();
        if (NuvorDevice* shown = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr)
            CWindowShots::AfterFrame(shown->GetD3DDevice(), m_Kind == DOCFRAME_GAME);
        // F11 held writes the finished picture of every frame.
        if (plat::AsyncKeyDown(plat::VK_F11)) {
            std::string written;
            SaveScreenShot(written);
        }
        FramePassClock::Switch(FramePassClock::kPresent);
        root->PresentFrame();
        FramePassClock::Switch(FramePassClock::kStep);
        if (NuvorSystemClass* clock = NuvorSystemClass::GetInstance()) clock->PresentMark = clock->GetElapsedTime();
    }
}

#define KAVEL_FORWARD(Name)                                                   \
    void DocFrameManagerClass2::Name(uintptr_t wParam, intptr_t lParam) {     \
        if (m_pCurrentFrame) m_pCurrentFrame->Name(wParam, lParam);           \
    }
KAVEL_FORWARD(OnKeyDown)
KAVEL_FORWARD(OnKeyUp)
KAVEL_FORWARD(OnSysKey)
KAVEL_FORWARD(OnChar)
KAVEL_FORWARD(OnLButtonDown)
KAVEL_FORWARD(OnLButtonUp)
KAVEL_FORWARD(OnLButtonDblClk)
KAVEL_FORWARD(OnRButtonDown)
KAVEL_FORWARD(OnRButtonUp)
KAVEL_FORWARD(OnRButtonDblClk)
KAVEL_FORWARD(OnMouseMove)
#undef KAVEL_FORWARD

void DocFrameManagerClass2::OnMouseWheel(int steps) {
    if (m_pCurrentFrame) m_pCurrentFrame->OnMouseWheel(steps);
}

bool DocFrameManagerClass2::HasFrameCreator(int frameId) { return Creators().count(frameId) != 0; }

bool DocFrameManagerClass2::TakeSheetRequest(int& sheetId, int& flags) {
    if (!SceneRequest.IsSheetChange()) return false;
    sheetId = SceneRequest.sheetId;
    flags = SceneRequest.value;
    SceneRequest.Reset();
    return true;
}

SheetClass* DocFrameManagerClass2::FindSheet(int sheetId) const {
    const int kind = GetCurrentFrameId();
    if (kind != DOCFRAME_SYSTEM && kind != DOCFRAME_GATE) return nullptr;
    SheetManagerClass* sheets = m_pCurrentFrame->GetSheetManager();
    return sheets ? sheets->FindSheet(sheetId) : nullptr;
}
