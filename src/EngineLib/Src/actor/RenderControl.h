#pragma once
// Per-submesh drawing settings that change over time (texture-coordinate scrolling, texture
// sequences), the engine's last-error record with its "data file broken" text, and the engine time
// the scrolling runs on.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <cstdint>
#include <string>

class NuvorSubmesh;
class NuvorCoreMaterial;
class TextureSequencePlayer;

// Seconds of the performance counter, stored by the main loop on every frame.
extern double g_EngineTime;

// ---- last error ----
// Codes of 18 and above, and negative ones, are stored as 1.
void SetLastError(int32_t code, const char* sourceFile = "", int32_t line = 0, const char* text = "");
int32_t GetLastErrorCode();
// The localized text for a broken data file: Korean (code page 949 bytes) when the user's locale is
// 1042, English otherwise.
std::string GetLastErrorText();
// The box a loader shows on a wrong file magic (caption "Nuvor Notifications!"), the text converted
// for display.
void ShowLastErrorBox();

// One texture-coordinate scroll layer.
struct UvLayer {
    struct Animation {
        uint8_t values[8] = {};
        int32_t frame = 0;
        float startTime = 0.0f;
        uint8_t active = 1;
    };
    ResHandle texture;
    Animation* animation = nullptr;  // owned
    int32_t enabled = 1;
    float startTime = 0.0f;
    float rateU = 0.0f, rateV = 0.0f;
    float scaleU = 1.0f, scaleV = 1.0f;
    int32_t reserved = 0;

    UvLayer() = default;
    ~UvLayer() { delete animation; }
    UvLayer(const UvLayer&) = delete;
    UvLayer& operator=(const UvLayer&) = delete;
};

class CRenderControl {
public:
    explicit CRenderControl(NuvorSubmesh* submesh);
    virtual ~CRenderControl();
    CRenderControl(const CRenderControl&) = delete;
    CRenderControl& operator=(const CRenderControl&) = delete;

    // Scrolls the material's type-1 map at (u, v) per second; a later call changes only the rates.
    void SetBasicUvShift(float u, float v);
    // The layer's offsets now, each wrapped into (-1, 1).
    void GetUvOffset(const UvLayer& layer, float& offsetU, float& offsetV) const;

    bool IsSequenceOn() const { return m_sequenceOn != 0; }
    // The texture of the sequence's frame of the moment; the null handle without a sequence or
    // frames. Each call advances the player's clock.
    ResHandle GetSequenceFrame() const;
    TextureSequencePlayer* GetSequencePlayer() const { return m_player; }
    bool IsScrollOn() const { return m_scrollOn != 0; }
    // The first scroll layer, or null.
    const UvLayer* GetLayer() const { return m_layers ? m_layers[0] : nullptr; }

private:
    NuvorCoreMaterial* CoreMaterial(const char* function) const;

    NuvorSubmesh* m_submesh;
    uint8_t m_sequenceOn = 0;
    uint8_t m_scrollOn = 0;
    TextureSequencePlayer* m_player = nullptr;  // owned
    UvLayer** m_layers = nullptr;  // a pair; only the first is used
};
