/*
 * Replaces the clear and the still part of the scene with a stored copy of the back buffer while
 * their signature stays the same. DrawEarly signs the frame, then restores the copy, draws and
 * stores a new one, or leaves the still part to the caller. CameraKey gives it a cheap test that
 * skips signing while the view moves, and Forget drops the copy.
 */
#include "EngineLib/Src/render/StillScenePicture.h"

#include "EngineLib/Src/render/FramePassClock.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/RenderDevice.h"

StillScenePicture& StillScenePicture::Shared() {
    static StillScenePicture picture;
    return picture;
}

uint64_t StillScenePicture::CameraKey(const gfx::Matrix4& view, const gfx::Matrix4& projection, float width,
                                      float height) {
    uint64_t key = gfx::MixBytes(0x243F6A8885A308D3ull, view.m, sizeof view.m);
    key = gfx::MixBytes(key, projection.m, sizeof projection.m);
    const float size[] = {width, height};
    key = gfx::MixBytes(key, size, sizeof size);
    // Zero is what m_lastCamera starts with, so a real key has to differ from it for the first
    // frame to count as moved.
    return key ? key : 1;
}

void StillScenePicture::Forget(gfx::RenderDevice& device) {
    m_kept = false;
    m_sameFrames = 0;
    device.DropBackBufferPicture();
}

namespace {
// The held clear and the picture's copies, which stand in for it, are counted in the clear's pass.
template <typename Work>
auto InClearPass(Work work) {
    // Switches back to the entities pass whatever ran before, so callers have to be in that pass.
    // The work must return a value.
    FramePassClock::Switch(FramePassClock::kClear);
    const auto result = work();
    FramePassClock::Switch(FramePassClock::kEntities);
    return result;
}
}  // namespace

StillScenePicture::Outcome StillScenePicture::DrawEarly(gfx::RenderDevice& device,
                                                        const std::function<void()>& drawStill, uint64_t camera) {
    const bool cameraMoved = camera != m_lastCamera;
    m_lastCamera = camera;
    // TakeHeldClear is tested last: when an earlier condition refuses, the clear is still held and
    // RunHeldClear can run it.
    gfx::HeldClear clear;
    // Something drew before the scene (the clear already ran), or the target is a texture: as before. A
    // frame whose draws are recorded (DeveloperFrameDrawsFile) is drawn whole, all the scene shows.
    if (!m_enabled || cameraMoved || device.DrawRecordSet() || device.GetRenderTarget() ||
        device.GetDepthStencilSurface() || !device.TakeHeldClear(clear)) {
        InClearPass([&] { return device.RunHeldClear(); });
        m_sameFrames = 0;
        return Outcome::kDrawLate;
    }
    device.BeginSignature();
    // The clear is signed too, because the picture replaces it as well as the draws.
    const uint32_t clearWords[] = {clear.flags, clear.color, clear.stencil, clear.viewport.x, clear.viewport.y,
                                   clear.viewport.width, clear.viewport.height};
    device.SignWords(clearWords, sizeof clearWords);
    device.SignWords(&clear.z, sizeof clear.z);
    // This run only signs. The callback can run again below, so it has to issue the same draws
    // both times.
    drawStill();
    const gfx::DrawSignature signature = device.EndSignature();
    if (!signature.sound || signature.draws == 0) {
        InClearPass([&] { return device.RunClear(clear); });
        m_sameFrames = 0;
        return Outcome::kDrawLate;
    }
    // If the copy back fails, the frame goes on as if no picture matched.
    if (m_kept && signature.hash == m_keptSignature && InClearPass([&] { return device.RestoreBackBufferPicture(); }))
        return Outcome::kRestored;
    // For a new signature the first signed frame counts 0 and draws late, the second counts 1 and
    // keeps the picture, and the third can restore it.
    m_sameFrames = signature.hash == m_lastSignature ? m_sameFrames + 1 : 0;
    m_lastSignature = signature.hash;
    InClearPass([&] { return device.RunClear(clear); });
    if (m_sameFrames < kFramesBeforeKeeping) return Outcome::kDrawLate;
    drawStill();
    // When keeping fails the outcome is unchanged, since the still part has been drawn and must
    // not be drawn again.
    m_kept = InClearPass([&] { return device.KeepBackBufferPicture(); });
    m_keptSignature = signature.hash;
    return Outcome::kDrawnAndKept;
}
