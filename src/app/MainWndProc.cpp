#include "app/MainWndProc.h"

#include "Camera/HCamera.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/DocFrameManager.h"
#include "Frame/GameFrameKeyState.h"
#include "Interface/GameKeyboard.h"
#include "Interface/CursorManagerClass.h"
#include "Interface/EditTextInput.h"
#include "Interface/InputDeviceClass.h"
#include "Interface/InputLanguage.h"
#include "platform/DirectInput.h"
#include "platform/EditWindow.h"
#include "platform/KeyboardLayout.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "app/state/DeveloperTrace.h"
#include "app/GameClientManager.h"
#include "app/KLogLibrary.h"

#include <cstdlib>

namespace {

int g_lastReportedX = 0;
int g_lastReportedY = 0;

constexpr uintptr_t kAltKey = 18;
constexpr int kMoveThreshold = 2;

// Input that goes nowhere once the window is being destroyed.
bool IsInputBlockedAfterQuit(uint32_t message) {
    switch (message) {
        case plat::WM_KEYDOWN: case plat::WM_KEYUP: case plat::WM_CHAR:
        case plat::WM_MOUSEMOVE: case plat::WM_LBUTTONDOWN: case plat::WM_LBUTTONUP:
        case plat::WM_RBUTTONDOWN: case plat::WM_RBUTTONUP: case plat::WM_MBUTTONDOWN: case plat::WM_MBUTTONUP:
            return true;
        default:
            return false;
    }
}

// Key menu, window switching, screen saver and monitor power stay with the game.
bool IsSwallowedSystemCommand(uintptr_t command) {
    const uintptr_t kind = command & 0xFFF0;
    return kind == 0xF100 || kind == 0xF050 || command == 0xF140 || command == 0xF170;
}

CUIChatWindow2* MainChatWindow() {
    CUIMgr* ui = CUIMgr::GetInstance();
    if (!ui) return nullptr;
    auto* chat = dynamic_cast<CUIChatWindow2Mgr*>(ui->FindWindowById(CUIChatWindow2Mgr::kWindowId));
    return chat ? chat->GetMainChatWindow() : nullptr;
}

// A button event: the point becomes the current position and the last reported one.
void TakeButtonPoint(intptr_t lParam, bool* flag, bool down) {
    const int x = plat::LowWordSigned(lParam);
    const int y = plat::HighWordSigned(lParam);
    if (InputDeviceClass* input = InputDeviceClass::GetInstance()) {
        input->m_PrevMouseX = input->m_MouseX;
        input->m_PrevMouseY = input->m_MouseY;
        input->m_MouseX = x;
        input->m_MouseY = y;
        if (flag) *flag = down;
    }
    g_lastReportedX = x;
    g_lastReportedY = y;
}

bool* ButtonFlag(char which) {
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input) return nullptr;
    return which == 'L' ? &input->m_LButton : &input->m_RButton;
}

void HandleMouseMove(intptr_t lParam) {
    int x = plat::LowWordSigned(lParam);
    int y = plat::HighWordSigned(lParam);
    plat::MainWindow::GetCursorClientPos(x, y);
    if (InputDeviceClass* input = InputDeviceClass::GetInstance()) {
        input->m_MouseX = x;
        input->m_MouseY = y;
    }
    if (std::abs(x - g_lastReportedX) <= kMoveThreshold && std::abs(y - g_lastReportedY) <= kMoveThreshold) return;
    if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance()) frames->OnMouseMove(0, plat::MakeLParam(x, y));
    g_lastReportedX = x;
    g_lastReportedY = y;
}

void HandleChatKey(uintptr_t ch) {
    if (ch != 13 && ch != 92) return;
    EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
    if (!pool || !pool->GetCurrentInput() || !g_pPlayerEntity) {
        if (ch == 13) DeveloperTrace("chat input: Enter before the chat line exists");
        return;
    }
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("chat_up.wav", false, 0.0f);
    if (ch == 92) {
        pool->HandKeyToOwner(92);
        return;
    }
    // Shift+Enter picks the chat type of the shout line: Shift held with this Enter, not a Shift
    // pressed some time before (a hot key's), which would turn the player's chosen kind into shouts.
    if (plat::KeyStateDown(plat::VK_LSHIFT) || plat::KeyStateDown(plat::VK_RSHIFT))
        if (CUIChatWindow2* chat = MainChatWindow()) chat->SetChatTypeByKey(3);
    if (g_GameFrameKeyState.FirstKeyFlag())
        if (CUIChatWindow2* chat = MainChatWindow()) chat->OpenInput();
    EditTextInputClass* current = pool->GetCurrentInput();
    if (current && !current->HasFocus()) current->BeginInput();
    // Said so a typed line can wait for the line to take its letters.
    DeveloperTrace(current && current->HasFocus() ? "chat input: open" : "chat input: Enter not taken");
}

void PrintOutsideLogText() {
    if (!CUIMgr::GetInstance() || !g_pfnKLogGetMsg) return;
    CUIChatWindow2* chat = MainChatWindow();
    if (!chat) return;
    if (const char* text = g_pfnKLogGetMsg()) chat->AddText(text);
}

}  // namespace

void GetLastReportedMousePos(int& x, int& y) {
    x = g_lastReportedX;
    y = g_lastReportedY;
}

void ResetMainWndProcState() { g_lastReportedX = g_lastReportedY = 0; }

intptr_t MainWndProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (g_QuitRequested && IsInputBlockedAfterQuit(message)) return 1;
    DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance();

    switch (message) {
        case plat::WM_CREATE:
            OnInputLangChange(window, plat::CurrentKeyboardLayout());
            break;
        case plat::WM_DESTROY:
            g_QuitRequested = true;
            if (g_pNuvor3D)
                if (NuvorDevice* device = g_pNuvor3D->GetDevice())
                    if (gfx::RenderDevice* d3d = device->GetD3DDevice()) d3d->OnWindowClosing();
            break;
        case plat::WM_KILLFOCUS:
            if (InputDeviceClass* input = InputDeviceClass::GetInstance()) input->ResetButtons();
            if (KeyStateMapClass* keys = GetKeyStateMap()) keys->Reset();
            break;
        case plat::WM_ACTIVATEAPP:
            if (wParam) {
                // The main window takes the keyboard back from any text box.
                plat::SetKeyboardFocus(window);
                if (KeyStateMapClass* keys = GetKeyStateMap()) keys->Reset();
                if (GameKeyboardClass* keyboard = GetGameKeyboard()) keyboard->Reset();
                g_GameFrameKeyState.ClearKeyFlags();
            }
            break;
        case plat::WM_SETCURSOR:
            if (CursorManagerClass* cursor = CursorManagerClass::GetInstance(); cursor && cursor->UsesHardwareCursor()) {
                cursor->ShowHardwareCursor();
                return 1;
            }
            break;
        case plat::WM_KEYDOWN:
            if (frames) frames->OnKeyDown(wParam, lParam);
            break;
        case plat::WM_KEYUP:
            if (frames) frames->OnKeyUp(wParam, lParam);
            break;
        case plat::WM_CHAR:
            if (frames) frames->OnChar(wParam, lParam);
            HandleChatKey(wParam);
            return 0;
        case plat::WM_SYSKEYDOWN:
        case plat::WM_SYSKEYUP:
            if (frames) frames->OnSysKey(wParam, lParam);
            break;
        case plat::WM_SYSCHAR:
        case plat::WM_IME_STARTCOMPOSITION:
        case plat::WM_IME_ENDCOMPOSITION:
        case plat::WM_IME_COMPOSITION:
            return 0;
        case plat::WM_COMMAND:
            return 1;
        case plat::WM_SYSCOMMAND:
            if (IsSwallowedSystemCommand(wParam)) return 1;
            break;
        case plat::WM_MOUSEMOVE:
            HandleMouseMove(lParam);
            break;
        case plat::WM_LBUTTONDOWN:
            TakeButtonPoint(lParam, ButtonFlag('L'), true);
            if (frames) frames->OnLButtonDown(wParam, lParam);
            break;
        case plat::WM_LBUTTONUP:
            TakeButtonPoint(lParam, ButtonFlag('L'), false);
            if (frames) frames->OnLButtonUp(wParam, lParam);
            break;
        case plat::WM_LBUTTONDBLCLK:
            TakeButtonPoint(lParam, ButtonFlag('L'), true);
            if (frames) frames->OnLButtonDblClk(wParam, lParam);
            break;
        case plat::WM_RBUTTONDOWN:
            TakeButtonPoint(lParam, ButtonFlag('R'), true);
            if (frames) frames->OnRButtonDown(wParam, lParam);
            break;
        case plat::WM_RBUTTONUP:
            TakeButtonPoint(lParam, ButtonFlag('R'), false);
            if (frames) frames->OnRButtonUp(wParam, lParam);
            break;
        case plat::WM_RBUTTONDBLCLK:
            TakeButtonPoint(lParam, ButtonFlag('R'), true);
            if (frames) frames->OnRButtonDblClk(wParam, lParam);
            break;
        case plat::WM_MBUTTONDOWN:
            if (HCamera* camera = HCamera::GetInstance()) camera->TurnBehind();
            break;
        case plat::WM_MOUSEWHEEL:
            if (frames) frames->OnMouseWheel(plat::HighWordSigned(intptr_t(wParam)) / plat::WHEEL_DELTA);
            break;
        case plat::WM_IME_NOTIFY:
        case plat::WM_IME_CHAR:
            return 0;
        case plat::WM_CLEAR:
        case plat::WM_UNDO:
            return 1;
        case WM_KLOG_MESSAGE:
            PrintOutsideLogText();
            break;
        default:
            break;
    }
    // Alt alone would open the window menu.
    if (wParam == kAltKey) return 0;
    return plat::DefWindowProcedure(window, message, wParam, lParam);
}
