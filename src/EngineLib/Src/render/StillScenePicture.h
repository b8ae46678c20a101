#pragma once
// What a still camera can reuse: the frame's clear and the part of the scene that stays put (the ground)
// kept as a picture of the back buffer's colour and depth. Each frame the still part's draws are first
// run signing only (gfx::RenderDevice::BeginSignature): when their signature is the one the picture was
// kept with, the frame starts from the picture (one copy) instead of the clear and those draws. No event
// has to be raised for a change: a moved camera, another leaf or level, a changed constant, light, fog
// or texture version gives another signature.
#include <cstdint>
#include <functional>

namespace gfx {
class RenderDevice;
struct Matrix4;
}  // namespace gfx

class StillScenePicture {
public:
    enum class Outcome { kRestored, kDrawnAndKept, kDrawLate };

    // The whole client's one picture (the back buffer's).
    static StillScenePicture& Shared();

    void SetEnabled(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }

    // Called before the scene's opaque models with the frame's clear held (gfx::RenderDevice::HoldClear).
    // kRestored: the target holds the kept picture; kDrawnAndKept: the clear and drawStill ran and the
    // picture was kept (the signature had stayed the same for kFramesBeforeKeeping frames); kDrawLate:
    // the clear ran and drawStill did not; the caller draws it after the opaque models as before, so a
    // moving camera pays for no copy it never uses and keeps the depth test's drop of the ground behind
    // the figures. camera: a key of the frame's eye (its view, projection and viewport): a frame whose
    // camera is not the last frame's signs nothing (its signature could not be the kept one, nor the
    // next frame's while the camera keeps moving), so a turning camera pays for no signing either.
    Outcome DrawEarly(gfx::RenderDevice& device, const std::function<void()>& drawStill, uint64_t camera = 0);
    // The camera key of DrawEarly: the view, the projection and the viewport's size (never 0).
    static uint64_t CameraKey(const gfx::Matrix4& view, const gfx::Matrix4& projection, float width, float height);
    // Leaving the game: the picture's memory goes back.
    void Forget(gfx::RenderDevice& device);

    static constexpr int kFramesBeforeKeeping = 1;

private:
    bool m_enabled = true;
    bool m_kept = false;
    uint64_t m_keptSignature = 0;
    uint64_t m_lastSignature = 0;
    uint64_t m_lastCamera = 0;
    int m_sameFrames = 0;
};
