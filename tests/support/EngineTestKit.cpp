#include "support/EngineTestKit.h"

namespace kit {
RecordingEngine::RecordingEngine()
    : root(std::make_unique<Nuvor3D>()), m_pending(std::make_unique<gfx::RecordingDevice>()) {
    device = m_pending.get();
}

bool RecordingEngine::Start(void (*script)(gfx::RecordingDevice&), const char* modulePath, int packMode) {
    if (script) script(*device);
    root->SetRenderBackend(std::move(m_pending));
    static int window;  // any non-null handle does for the recording device
    return root->Init(modulePath, &window, true, 1024, 768, 60u << 20, 80u << 20, 60u << 20, 25u << 20, 0.7f, 50.0f,
                      8000.0f, packMode, 1, 1, 0);
}

}  // namespace kit
