#pragma once
// The test backend: capabilities, adapter, formats and results are scripted; every call is recorded.
// Calls may come from a loading thread while the main thread uploads: each is recorded under a lock.
#include "platform/gfx/RenderDevice.h"

#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace gfx {

class RecordingDevice : public RenderDevice {
public:
    RecordingDevice();

    // ---- script ----
    Caps caps;                       // what the adapter reports
    AdapterInfo adapter;
    std::set<uint32_t> textureFormats;       // usable as textures on every adapter format
    std::set<uint32_t> renderTargetFormats;  // usable as render-target textures
    std::set<uint32_t> blendableFormats;     // textures with post-pixel-shader blending
    Result initResult = result::Ok;
    Result setWindowResult = result::Ok;
    Result createResult = result::Ok;
    Result resetResult = result::Ok;
    std::deque<Result> cooperativeResults;  // then Ok
    std::deque<Result> presentResults;      // then Ok
    // Results of the next texture creations (then Ok): NotAvailable, OutOfVideoMemory, InvalidCall,
    // OutOfMemory, InvalidData or any other failure a test wants a loader to meet.
    std::deque<Result> textureResults;
    // Results of the next vertex and index buffer creations (then Ok).
    std::deque<Result> vertexBufferResults, indexBufferResults;

    // ---- record ----
    struct ClearRecord { uint32_t flags, color; float z; uint32_t stencil; };
    struct PresentRecord { bool hasRects; Rect source, dest; void* window; };
    struct DrawRecord {
        uint32_t type, primitiveCount, format, stride;
        std::vector<uint8_t> vertices;
        uint32_t rs[rs::Count];
        Matrix4 world, view;
        Texture* texture0;
        uint32_t colorOp0, colorArg1_0, alphaOp0, alphaArg1_0;
        uint32_t declarationSize = 0;
        std::vector<Matrix4> palette;  // the blend palette while indexed vertex blending is on
        uint32_t vertexBase = 0;
        Surface* target = nullptr;     // null for the back buffer
        Texture* texture1 = nullptr;
        uint32_t pixelProgram = 0;
        uint32_t minFilter0 = 0, addressU0 = 0;
    };
    struct FillRecord { Surface* surface; bool whole; uint32_t color; };
    std::vector<FillRecord> fills;
    std::vector<std::string> calls;  // names in call order
    std::vector<ClearRecord> clears;
    std::vector<PresentRecord> presents;
    std::vector<DrawRecord> draws;
    std::vector<GammaRamp> gammaRamps;
    std::vector<uint32_t> gammaFlags;
    std::vector<DeviceSettings> builds;  // settings of every creation
    std::vector<PresentParams> resets;
    bool dialogBoxMode = false;
    int sceneDepth = 0;  // Begin without End
    uint32_t clearColor = 0;  // what a read-back returns

    size_t CountCalls(const std::string& name) const;

    const AdapterInfo& Adapter() override { return adapter; }
    bool CheckDeviceFormat(uint32_t adapterIndex, uint32_t deviceType, uint32_t adapterFormat, uint32_t usage,
                           uint32_t resourceType, uint32_t format) override;
    Result TestCooperativeLevel() override;
    Result Reset(const PresentParams& pp) override;
    Result Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) override;
    Result BeginScene() override;
    Result EndScene() override;
    Result Present(const Rect* source, const Rect* dest, void* overrideWindow) override;
    Result SetGammaRamp(uint32_t swapChain, uint32_t flags, const GammaRamp& ramp) override;
    Result SetDialogBoxMode(bool enable) override;
    Result ReadBackBuffer(int32_t x, int32_t y, int32_t w, int32_t h, std::vector<uint32_t>& out) override;
    // A test sets it to play a software rasteriser (read-backs that cost no stall).
    bool readsBackWithoutStall = true;
    bool ReadsBackWithoutStall() const override { return readsBackWithoutStall; }
    // Effect calls go to calls as they come ("effect 7 technique 4").
    bool RecordsEffectCalls() const override { return true; }
    void RecordEffectCall(const std::string& text) override;
    Result ColorFill(Surface* surface, const Rect* rect, uint32_t color) override;

protected:
    Result OpenApi() override;
    Result AttachWindow(void* window) override;
    Caps AdapterCaps(uint32_t deviceType) override;
    Result BuildDevice(const DeviceSettings& settings) override;
    void DestroyDevice() override;
    Result Draw(const DrawCall& call) override;
    Result OnCreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format) override;
    Result OnCreateBuffer(bool index, uint32_t length, uint32_t usage) override;

private:
    std::recursive_mutex m_lock;
};

}  // namespace gfx
