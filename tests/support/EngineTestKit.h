#pragma once
// An engine root on the recording render device, and a recorder of the reports the engine sends.
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "platform/gfx/RecordingDevice.h"
#include "support/EngineReports.h"

#include <memory>
#include <string>
#include <vector>

namespace kit {

// A recording device scripted by the caller, then an engine root started on it.
struct RecordingEngine {
    gfx::RecordingDevice* device = nullptr;  // owned by the engine's NuvorDevice
    std::unique_ptr<Nuvor3D> root;

    RecordingEngine();
    // Scripts the device, then runs Init (fov 0.7, near 50, far 8000, 1024 x 768).
    // packMode 1 asks the packed file system to read "tam.cfg" below the module's folder.
    bool Start(void (*script)(gfx::RecordingDevice&) = nullptr, const char* modulePath = "/game/client",
               int packMode = 0);
    NuvorDevice& Device() const { return *root->GetDevice(); }
    NuvorCamera& Camera() const { return *root->GetCamera(); }

private:
    std::unique_ptr<gfx::RecordingDevice> m_pending;
};

}  // namespace kit
