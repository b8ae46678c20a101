// The application object's handling of the render device: loss and reset, and display changes.
#include "app/GameClientManager.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EntityManager/MapPref.h"
#include "Interface/CursorManagerClass.h"
#include "Interface/UIMgr.h"
#include "Interface3/MiniMap/KavelMapManager.h"
#include "utility/OptionConfig.h"
#include "Text/FontClass.h"
#include "app/base/ConsoleVariables.h"
#include "effectengine/EffectServices.h"
#include "platform/Window.h"

#include <mutex>
#include <new>

namespace {
NuvorDevice* Device() { return g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr; }
}  // namespace

bool GameClientManagerClass::HandleDeviceLost() {
    NuvorDevice* device = Device();
    if (!device || !device->IsDeviceLost()) return false;
    const gfx::Result level = device->TestCooperativeLevel();
    if (level == gfx::result::Ok) {
        device->SetDeviceLost(false);
        return false;
    }
    if (level != gfx::result::DeviceNotReset) return false;  // still lost: try again next frame
    ReleaseDeviceObjects();
    if (!gfx::Succeeded(device->ResetDevice())) return true;
    RestoreDeviceObjects();
    return false;
}

void GameClientManagerClass::CheckDeviceCooperativeLevel() {
    NuvorDevice* device = Device();
    if (device && device->TestCooperativeLevel() == gfx::result::DeviceLost) device->SetDeviceLost(true);
}

void GameClientManagerClass::EvictManagedResources() {
    if (NuvorDevice* device = Device()) device->EvictManagedResources();
}

bool GameClientManagerClass::IsScreenFadeActive() const {
    NuvorDevice* device = Device();
    return device && !device->IsDeviceLost() && device->IsFadeActive();
}

void GameClientManagerClass::ReleaseDeviceObjects() {
    EvictManagedResources();
    KavelMiniMap::KavelMapManager::OnDeviceLost();
    if (FlashTextureRegistry* flash = FlashTextureRegistry::GetInstance()) flash->RecreateTextures();
    if (FontClass* fonts = FontClass::GetInstance()) fonts->OnLostDevice();
    if (CursorManagerClass* cursors = CursorManagerClass::GetInstance()) {
        cursors->Release();
        delete cursors;
    }
    if (g_pNuvor3D && g_pNuvor3D->GetMainRender()) g_pNuvor3D->GetMainRender()->InvalidateDeviceObjects();
}

void GameClientManagerClass::RestoreDeviceObjects() {
    KavelMiniMap::KavelMapManager::OnDeviceReset();
    if (FontClass* fonts = FontClass::GetInstance()) fonts->OnResetDevice();
    if (g_pNuvor3D && g_pNuvor3D->GetMainRender()) g_pNuvor3D->GetMainRender()->RestoreDeviceObjects();
    // A reset device has lost the place's light (a device made anew its very values): they go on again.
    MapPrefClass::ApplyLastAgain();
    // The glow chain is made anew and off: the options switch it on again, at their strength.
    if (COptionConfig* options = COptionConfig::GetInstance()) {
        options->SetPostEffects(options->postEffects);
        options->SetBloomLevel(options->bloomLevel);
    }
    // Without memory the cursor manager stays absent.
    if (!CursorManagerClass::HasInstance()) new (std::nothrow) CursorManagerClass();
}

bool GameClientManagerClass::ChangeDisplayMode(bool windowed, int width, int height, int depth, bool storeInOptions) {
    CVariableManagerClass* vars = CVariableManagerClass::GetInstance();
    COptionConfig* options = COptionConfig::GetInstance();
    const bool wasFullScreen = plat::MainWindow::IsFullScreen();
    bool fullScreen = false;
    if (windowed) {
        if (vars) vars->SetFloat("WINDOWMODE", 1.0);
        // The desktop's mode and first gamma ramp come back; then the window takes the new size.
        if (options) options->RestoreDisplay();
        plat::MainWindow::SetDisplayMode(false, width, height, depth);
    } else {
        if (vars) vars->SetFloat("WINDOWMODE", 0.0);
        if (!plat::MainWindow::TestDisplayMode(width, height, depth)) return false;
        if (!plat::MainWindow::SetDisplayMode(true, width, height, depth)) return false;
        plat::MainWindow::SetBounds(0, 0, width, height);
        fullScreen = true;
    }

    NuvorDevice* device = Device();
    if (device) {
        NuvorCamera* camera = g_pNuvor3D->GetCamera();
        const int oldWidth = device->GetBackBufferWidth(), oldHeight = device->GetBackBufferHeight();
        const int oldDepth = device->GetAdapterBitDepth();
        const bool oldBorderless = device->IsBorderlessAtOrigin();
        ReleaseDeviceObjects();
        gfx::Result hr;
        {
            // The loader threads make resources through the resource manager: none may be made
            // while the render targets go and the device takes the new size.
            NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
            std::unique_lock<std::recursive_mutex> lock;
            if (resources) lock = std::unique_lock<std::recursive_mutex>(resources->GetLock());
            if (NuvorMainRender* render = g_pNuvor3D->GetMainRender()) render->ReleaseFrameSurfaces();
            if (camera) camera->SetViewportSize(float(width), float(height));
            hr = device->ChangeDevice(true, width, height, depth, fullScreen);
        }
        if (gfx::Succeeded(hr)) hr = device->ResetDevice(device->GetPresentParameters());
        if (!gfx::Succeeded(hr)) {
            // The old mode comes back with its device objects, so the client can go on drawing.
            if (camera) camera->SetViewportSize(float(oldWidth), float(oldHeight));
            device->ChangeDevice(true, oldWidth, oldHeight, oldDepth, oldBorderless);
            device->ResetDevice(device->GetPresentParameters());
            plat::MainWindow::SetDisplayMode(wasFullScreen, oldWidth, oldHeight, oldDepth);
            RestoreDeviceObjects();
            return false;
        }
        RestoreDeviceObjects();
    }

    g_PrevScreenWidth = g_ScreenWidth;
    g_PrevScreenHeight = g_ScreenHeight;
    g_ScreenWidth = width;
    g_ScreenHeight = height;
    if (CUIMgr::HasInstance()) CUIMgr::SetReferenceSize(width, height);
    if (storeInOptions && options) {
        options->screenWidth = options->savedWidth = width;
        options->screenHeight = options->savedHeight = height;
        options->colorBits = options->savedColorBits = depth;
    }
    // A new mode brings the display's own gamma ramp: the chosen brightness goes on again.
    if (options) options->ApplyGamma();
    return true;
}
