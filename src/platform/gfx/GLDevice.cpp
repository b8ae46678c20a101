#include "platform/gfx/GLDevice.h"
#include "platform/gfx/DamageGrid.h"
#include "platform/gfx/TextureTransform.h"

#include "platform/Window.h"
#include "platform/Process.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>
#include <string>

namespace gfx {
namespace {

// Names of objects released on other threads, deleted on the next use of the context.
std::mutex g_pendingMutex;
std::vector<std::pair<uint32_t, uint32_t>> g_pendingNames;

// Nesting of the device's drawing calls on this thread (the outermost one waits for its turn).
thread_local int t_glSceneTurnDepth = 0;

class GLDevice;
// The device whose textures the CPU reads back (the one built last, while it lives).
std::atomic<GLDevice*> g_readerDevice{nullptr};
bool ReadTextureBack(const Texture& texture, uint32_t level, uint8_t* out, size_t size);

void QueueName(uint32_t name, uint32_t kind) {
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    g_pendingNames.emplace_back(name, kind);
}

// The uniforms the fixed pipeline sets at every draw, in the programs' own names.
enum FixedUniform : uint8_t {
    kUTargetFlip, kUClipPlane, kUPretransformed, kUViewport, kUWorld, kUView, kUProj, kUTexMatrix0,
    kUTexTransform0, kUHasNormal, kUHasColor, kUSkinned, kUPalette, kULighting, kUColorVertex, kUAmbient,
    kUMatDiffuse, kUMatAmbient, kUMatEmissive, kULightCount, kULightType, kULightDiffuse, kULightAmbient,
    kULightPos, kULightDir, kULightParams, kULightAtt, kUFogMode, kUFogRange, kUFogStart, kUFogEnd,
    kUFogDensity, kUFog, kUFogColor, kUHasTex, kUStage, kUStageAlpha, kUTFactor, kUAlphaTest, kUAlphaFunc,
    kUAlphaRef, kFixedUniformCount
};
constexpr const char* kFixedUniformNames[kFixedUniformCount] = {
    "uTargetFlip", "uClipPlane", "uPretransformed", "uViewport", "uWorld", "uView", "uProj", "uTexMatrix0",
    "uTexTransform0", "uHasNormal", "uHasColor", "uSkinned", "uPalette", "uLighting", "uColorVertex", "uAmbient",
    "uMatDiffuse", "uMatAmbient", "uMatEmissive", "uLightCount", "uLightType", "uLightDiffuse", "uLightAmbient",
    "uLightPos", "uLightDir", "uLightParams", "uLightAtt", "uFogMode", "uFogRange", "uFogStart", "uFogEnd",
    "uFogDensity", "uFog", "uFogColor", "uHasTex", "uStage", "uStageAlpha", "uTFactor", "uAlphaTest", "uAlphaFunc",
    "uAlphaRef"};
// The effect constants are matched against these names only when they begin as these do.
static_assert([] {
    for (const char* name : kFixedUniformNames)
        if (name[0] != 'u') return false;
    return true;
}());

// A program's fixed uniforms: where each lies (-1: the program has none by that name, or the
// compiler dropped it) and the bytes last set (empty: not set yet).
struct ProgramUniforms {
    std::array<GLint, kFixedUniformCount> location{};
    std::array<std::vector<uint8_t>, kFixedUniformCount> value;
};

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aTex0;
layout(location = 4) in vec2 aTex1;
layout(location = 5) in vec4 aBlendIndices;
layout(location = 6) in vec4 aBlendWeights;
uniform bool uPretransformed;
uniform bool uSkinned;  // indexed vertex blending over the world palette
uniform mat4 uPalette[32];
uniform vec4 uViewport;
uniform mat4 uWorld, uView, uProj;
uniform mat4 uTexMatrix0;
uniform bool uTexTransform0;
uniform bool uHasNormal, uHasColor, uLighting, uColorVertex;
uniform vec4 uAmbient;
uniform vec4 uMatDiffuse, uMatAmbient, uMatEmissive;
uniform int uLightCount;
uniform int uLightType[8];
uniform vec4 uLightDiffuse[8], uLightAmbient[8];
uniform vec3 uLightPos[8], uLightDir[8];
uniform vec4 uLightParams[8];  // range, falloff, cos(theta/2), cos(phi/2)
uniform vec3 uLightAtt[8];
uniform int uFogMode;  // 0 none, 1 exp, 2 exp2, 3 linear
uniform bool uFogRange;
uniform float uFogStart, uFogEnd, uFogDensity;
uniform vec4 uClipPlane;  // world plane of user clip plane 0; used while its enable bit is set
uniform float uTargetFlip;  // -1 into a texture: its first row is the picture's top, as sampled
out vec4 vColor;
out vec2 vTex0, vTex1;
out float vFog;
out vec3 vWorldPos, vNormal, vViewDir;  // for effect programs: world place, unit normal, eye to vertex
out vec3 vObjectPos;  // for effect programs: the vertex as given, before the world transform
void main() {
    vObjectPos = aPos.xyz;
    vTex0 = uTexTransform0 ? (uTexMatrix0 * vec4(aTex0, 1.0, 0.0)).xy : aTex0;
    vTex1 = aTex1;
    vec4 vertexColor = uHasColor ? aColor : vec4(1.0);
    vFog = 1.0;
    vWorldPos = vec3(0.0);
    vNormal = vec3(0.0, 0.0, -1.0);
    vViewDir = vec3(0.0, 0.0, 1.0);
    if (uPretransformed) {
        float x = (aPos.x - uViewport.x) / uViewport.z * 2.0 - 1.0;
        float y = 1.0 - (aPos.y - uViewport.y) / uViewport.w * 2.0;
        gl_Position = vec4(x, y * uTargetFlip, aPos.z * 2.0 - 1.0, 1.0);
        gl_ClipDistance[0] = 1.0;
        vColor = vertexColor;
        return;
    }
    vec4 local = vec4(aPos.xyz, 1.0);
    vec3 localNormal = aNormal;
    mat4 toWorld = uWorld;
    if (uSkinned) {
        ivec4 i = ivec4(aBlendIndices + 0.5);
        toWorld = uPalette[i.x] * aBlendWeights.x + uPalette[i.y] * aBlendWeights.y +
                  uPalette[i.z] * aBlendWeights.z + uPalette[i.w] * aBlendWeights.w;
    }
    vec4 world = toWorld * local;
    gl_ClipDistance[0] = dot(uClipPlane, world);
    vec4 eye = uView * world;
    vWorldPos = world.xyz;
    if (uHasNormal) vNormal = normalize(mat3(toWorld) * localNormal);
    // The view is rigid: the camera sits at -R^T t.
    vViewDir = world.xyz + transpose(mat3(uView)) * uView[3].xyz;
    vec4 clip = uProj * eye;
    gl_Position = vec4(clip.x, clip.y * uTargetFlip, clip.z * 2.0 - clip.w, clip.w);
    if (uLighting) {
        vec4 diffuseMat = (uHasColor && uColorVertex) ? vertexColor : uMatDiffuse;
        vec3 sum = uMatEmissive.rgb + uAmbient.rgb * uMatAmbient.rgb;
        if (uHasNormal) {
            vec3 n = normalize(mat3(toWorld) * localNormal);
            for (int i = 0; i < uLightCount; ++i) {
                vec3 l;
                float att = 1.0;
                if (uLightType[i] == 3) {
                    l = -normalize(uLightDir[i]);
                } else {
                    vec3 d = uLightPos[i] - world.xyz;
                    float dist = length(d);
                    if (dist > uLightParams[i].x) continue;
                    l = d / max(dist, 1e-6);
                    float a = uLightAtt[i].x + uLightAtt[i].y * dist + uLightAtt[i].z * dist * dist;
                    att = a > 0.0 ? 1.0 / a : 1.0;
                    if (uLightType[i] == 2) {
                        float rho = dot(-l, normalize(uLightDir[i]));
                        float inner = uLightParams[i].z, outer = uLightParams[i].w;
                        if (rho <= outer) continue;
                        if (rho < inner) att *= pow(clamp((rho - outer) / max(inner - outer, 1e-6), 0.0, 1.0),
                                                   uLightParams[i].y);
                    }
                }
                sum += att * (uLightAmbient[i].rgb * uMatAmbient.rgb +
                              max(dot(n, l), 0.0) * uLightDiffuse[i].rgb * diffuseMat.rgb);
            }
        }
        vColor = vec4(clamp(sum, 0.0, 1.0), diffuseMat.a);
    } else {
        vColor = vertexColor;
    }
    if (uFogMode != 0) {
        float d = uFogRange ? length(eye.xyz) : eye.z;
        if (uFogMode == 3) vFog = (uFogEnd - d) / max(uFogEnd - uFogStart, 1e-6);
        else if (uFogMode == 1) vFog = exp(-d * uFogDensity);
        else vFog = exp(-(d * uFogDensity) * (d * uFogDensity));
        vFog = clamp(vFog, 0.0, 1.0);
    }
}
)";

// The vertex stage of pretransformed (screen) vertices alone: the general stage's first branch. A
// program of its own for a flat state links with it, so its making costs the rasteriser little.
const char* kFlatVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPos;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aTex0;
layout(location = 4) in vec2 aTex1;
uniform vec4 uViewport;
uniform mat4 uTexMatrix0;
uniform bool uTexTransform0;
uniform bool uHasColor;
uniform float uTargetFlip;
out vec4 vColor;
out vec2 vTex0, vTex1;
out float vFog;
void main() {
    vTex0 = uTexTransform0 ? (uTexMatrix0 * vec4(aTex0, 1.0, 0.0)).xy : aTex0;
    vTex1 = aTex1;
    vFog = 1.0;
    float x = (aPos.x - uViewport.x) / uViewport.z * 2.0 - 1.0;
    float y = 1.0 - (aPos.y - uViewport.y) / uViewport.w * 2.0;
    gl_Position = vec4(x, y * uTargetFlip, aPos.z * 2.0 - 1.0, 1.0);
    gl_ClipDistance[0] = 1.0;
    vColor = uHasColor ? aColor : vec4(1.0);
}
)";

const char* kShaderVersion = "#version 330 core\n";

// The fixed pipeline's pixel stage. A program made for one state of the stages gives these
// settings as constants ahead of it (FIXED_STATE), and the compiler folds the branches away.
const char* kFragmentShader = R"(
in vec4 vColor;
in vec2 vTex0, vTex1;
in float vFog;
uniform sampler2D uTex[2];
#ifndef FIXED_STATE
uniform bool uHasTex[2];
uniform ivec4 uStage[2];  // colour op, arg1, arg2, alpha op
uniform ivec2 uStageAlpha[2];  // alpha arg1, arg2
uniform bool uAlphaTest;
uniform int uAlphaFunc;
uniform bool uFog;
#endif
uniform vec4 uTFactor;
uniform float uAlphaRef;
uniform vec4 uFogColor;
out vec4 fragColor;
// A lit vertex takes its material's alpha, which may lie outside 0..1.
vec4 Diffuse() { return clamp(vColor, 0.0, 1.0); }
vec4 Arg(int a, vec4 current, vec4 tex) {
    if (a == 0) return Diffuse();
    if (a == 2) return tex;
    if (a == 3) return uTFactor;
    return current;
}
vec4 Op(int op, vec4 a1, vec4 a2, vec4 current) {
    if (op == 2) return a1;
    if (op == 3) return a2;
    if (op == 4) return a1 * a2;
    if (op == 5) return a1 * a2 * 2.0;
    if (op == 6) return a1 * a2 * 4.0;
    if (op == 7) return a1 + a2;
    return current;
}
bool Saturates(int op) { return op >= 5; }
bool Pass(int f, float a, float r) {
    if (f == 1) return false;
    if (f == 2) return a < r;
    if (f == 3) return abs(a - r) < 0.5 / 255.0;
    if (f == 4) return a <= r;
    if (f == 5) return a > r;
    if (f == 6) return abs(a - r) >= 0.5 / 255.0;
    if (f == 7) return a >= r;
    return true;
}
void main() {
    vec4 current = Diffuse();
    vec4 tex0 = uHasTex[0] ? texture(uTex[0], vTex0) : vec4(1.0);
    vec4 tex1 = uHasTex[1] ? texture(uTex[1], vTex1) : vec4(1.0);
    for (int s = 0; s < 2; ++s) {
        if (uStage[s].x == 1) break;
        vec4 tex = s == 0 ? tex0 : tex1;
        vec3 rgb = Op(uStage[s].x, Arg(uStage[s].y, current, tex), Arg(uStage[s].z, current, tex), current).rgb;
        float a = current.a;
        if (uStage[s].w != 1)
            a = Op(uStage[s].w, Arg(uStageAlpha[s].x, current, tex), Arg(uStageAlpha[s].y, current, tex), current).a;
        // Only a doubling, quadrupling or sum leaves the range of its arguments: a state's own
        // program then does no saturation for its selects and products.
        current = Saturates(uStage[s].x) || Saturates(uStage[s].w) ? clamp(vec4(rgb, a), 0.0, 1.0) : vec4(rgb, a);
    }
    if (uAlphaTest && !Pass(uAlphaFunc, current.a, uAlphaRef)) discard;
    if (uFog) current.rgb = mix(uFogColor.rgb, current.rgb, vFog);
    fragColor = current;
}
)";

// What an effect pass's pixel program is given before its own source (after the version line, and
// for a program made for one state of the device, that state's constants: FIXED_STATE).
const char* kPixelProgramHeader = R"(
in vec4 vColor;
in vec2 vTex0, vTex1;
in float vFog;
in vec3 vWorldPos, vNormal, vViewDir;
in vec3 vObjectPos;
uniform sampler2D uTex[8];
uniform sampler3D uVolume[8];
uniform samplerCube uCube[8];
#ifndef FIXED_STATE
uniform bool uHasTex[8];
uniform bool uFog;
uniform bool uAlphaTest;
uniform int uAlphaFunc;
#endif
uniform vec4 uFogColor;
uniform vec4 uTFactor;
uniform float uAlphaRef;
out vec4 fragColor;
// The device's alpha test, for programs that cut out.
bool AlphaPasses(float a) {
    if (!uAlphaTest) return true;
    if (uAlphaFunc == 1) return false;
    if (uAlphaFunc == 2) return a < uAlphaRef;
    if (uAlphaFunc == 3) return abs(a - uAlphaRef) < 0.5 / 255.0;
    if (uAlphaFunc == 4) return a <= uAlphaRef;
    if (uAlphaFunc == 5) return a > uAlphaRef;
    if (uAlphaFunc == 6) return abs(a - uAlphaRef) >= 0.5 / 255.0;
    if (uAlphaFunc == 7) return a >= uAlphaRef;
    return true;
}
)";

GLenum BlendFactor(uint32_t b) {
    switch (b) {
    case blend::Zero: return GL_ZERO;
    case blend::One: return GL_ONE;
    case blend::SrcColor: return GL_SRC_COLOR;
    case blend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case blend::SrcAlpha: return GL_SRC_ALPHA;
    case blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case blend::DestAlpha: return GL_DST_ALPHA;
    case blend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case blend::DestColor: return GL_DST_COLOR;
    case blend::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

GLenum CompareFunc(uint32_t f) {
    switch (f) {
    case cmp::Never: return GL_NEVER;
    case cmp::Less: return GL_LESS;
    case cmp::Equal: return GL_EQUAL;
    case cmp::LessEqual: return GL_LEQUAL;
    case cmp::Greater: return GL_GREATER;
    case cmp::NotEqual: return GL_NOTEQUAL;
    case cmp::GreaterEqual: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

GLenum PrimitiveMode(uint32_t t) {
    switch (t) {
    case prim::PointList: return GL_POINTS;
    case prim::LineList: return GL_LINES;
    case prim::LineStrip: return GL_LINE_STRIP;
    case prim::TriangleStrip: return GL_TRIANGLE_STRIP;
    case prim::TriangleFan: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

// The lowest and highest of a draw's indices.
struct VertexRange {
    uint32_t lowest, highest;
};
VertexRange IndexRange(const uint8_t* indices, uint32_t indexSize, uint32_t count) {
    if (count == 0) return {0, 0};
    uint32_t lowest = ~0u, highest = 0;
    auto scan = [&](const auto* p) {
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t v = p[i];
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    };
    if (indexSize == 4) scan(reinterpret_cast<const uint32_t*>(indices));
    else scan(reinterpret_cast<const uint16_t*>(indices));
    return {lowest, highest};
}

uint32_t FormatFromBits(int bits) { return bits >= 24 ? fmt::X8R8G8B8 : fmt::R5G6B5; }

// An effect pass's pixel program: compiled when the effect loads, linked on its first draw.
// A pass program's own variant for one state of the device: which stages hold a 2D texture (a bit
// each), the alpha test's function (0: off) and fog.
using PassStateKey = std::array<int32_t, 3>;

// The software rasteriser runs a program's branches on uniforms both ways, and a program that may
// discard keeps the depth test after the shading; a variant with the state as constants has neither.
struct PassVariant {
    uint32_t draws = 0;
    GLuint program = 0;
    bool failed = false;
};

struct PixelProgram {
    GLuint fragment;  // compiled, waiting for the first draw
    GLuint program;   // linked
    std::string source;  // the pass's own text, for its variants
    std::map<PassStateKey, PassVariant> variants;
};

class GLDevice final : public RenderDevice {
public:
    ~GLDevice() override {
        GLDevice* self = this;
        g_readerDevice.compare_exchange_strong(self, nullptr);
        DestroyDevice();
        SetBackendNameReleaser(nullptr);
    }

    const AdapterInfo& Adapter() override {
        if (!m_adapterRead) ReadAdapter();
        return m_adapter;
    }

    bool CheckDeviceFormat(uint32_t, uint32_t, uint32_t, uint32_t use, uint32_t, uint32_t format) override {
        if (use & usage::QueryPostPixelShaderBlending)
            return format == fmt::X8R8G8B8 || format == fmt::A8R8G8B8 || format == fmt::R5G6B5;
        if (use & usage::RenderTarget) return format == fmt::A8R8G8B8 || format == fmt::X8R8G8B8;
        switch (format) {
        case fmt::A8R8G8B8: case fmt::X8R8G8B8: case fmt::R5G6B5: case fmt::A4R4G4B4: case fmt::A1R5G5B5:
        case fmt::X1R5G5B5: case fmt::X4R4G4B4:
            return true;
        case fmt::DXT1: case fmt::DXT2: case fmt::DXT3: case fmt::DXT5: return HasS3tc();
        default: return false;
        }
    }

    Result TestCooperativeLevel() override {
        if (!m_context) return result::DeviceLost;
        return result::Ok;
    }

    Result Reset(const PresentParams& pp) override {
        if (!m_context) return result::DeviceLost;
        m_settings.pp = pp;
        m_damageKnown = false;
        ApplyWindowMode(m_settings);
        ResetStateDefaults();
        return result::Ok;
    }

    Result Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) override {
        SceneTurn turn(*this);
        std::lock_guard<std::recursive_mutex> api(m_apiLock);
        if (!MakeCurrent()) return result::InvalidCall;
        BindTarget();
        GLbitfield bits = 0;
        if (flags & clear::Target) {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                         float(color & 0xFF) / 255.0f, float(color >> 24) / 255.0f);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        if (flags & clear::ZBuffer) {
            glDepthMask(GL_TRUE);
            glClearDepth(z);
            bits |= GL_DEPTH_BUFFER_BIT;
        }
        if (flags & clear::Stencil) {
            glStencilMask(0xFF);
            glClearStencil(GLint(stencil));
            bits |= GL_STENCIL_BUFFER_BIT;
        }
        ApplyViewport();
        if (m_counting) ++m_counts.clears, m_counts.clearedPixels += uint64_t(m_viewport.width) * m_viewport.height;
        if (m_damageKnown && !m_target) {
            const Rect box{int32_t(m_viewport.x), int32_t(m_viewport.y), int32_t(m_viewport.x + m_viewport.width),
                           int32_t(m_viewport.y + m_viewport.height)};
            if (flags & clear::Target) m_damage.Mark(box);
            if (flags & (clear::ZBuffer | clear::Stencil)) m_depthDamage.Mark(box);
        }
        glEnable(GL_SCISSOR_TEST);
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
        return result::Ok;
    }

    Result BeginScene() override {
        SceneTurn turn(*this);
        if (m_inScene) return result::InvalidCall;
        m_inScene = true;
        m_sceneThread = std::this_thread::get_id();
        return result::Ok;
    }

    Result EndScene() override {
        SceneTurn turn(*this);
        if (!m_inScene) return result::InvalidCall;
        {
            std::lock_guard<std::recursive_mutex> api(m_apiLock);
            if (MakeCurrent()) glFlush();
        }
        m_inScene = false;
        m_sceneThread = std::thread::id();
        m_sceneEnded.notify_all();
        return result::Ok;
    }

    Result Present(const Rect* source, const Rect* dest, void*) override {
        SceneTurn turn(*this);
        std::lock_guard<std::recursive_mutex> api(m_apiLock);
        if (!MakeCurrent()) return result::DeviceLost;
        DeletePending();
        if (m_counting) ++m_counts.frames;
        if (!source && !dest) {
            void* display = m_glx.copySubBuffer ? m_glx.currentDisplay() : nullptr;
            const unsigned long drawable = display ? m_glx.currentDrawable() : 0;
            if (drawable) {
                // The software rasteriser's swap is a copy too: this one leaves the back buffer defined.
                int w = 0, h = 0;
                SDL_GL_GetDrawableSize(m_sdlWindow, &w, &h);
                if (w == m_copyWidth && h == m_copyHeight) m_glx.copySubBuffer(display, drawable, 0, 0, w, h);
                else FollowWindowSize(display, drawable, w, h);
            } else {
                SDL_GL_SwapWindow(m_sdlWindow);
                if (m_damageKnown && BackBufferAge() != 1) m_damageKnown = false;
            }
            if (TakeDriverMemoryRequest() && m_softwareDriver && OnOwnerThread()) RenewContext();
            return result::Ok;
        }
        // One strip of the back buffer into the same place of the front buffer.
        const Rect& s = source ? *source : *dest;
        const Rect& d = dest ? *dest : *source;
        if (s.right <= s.left || s.bottom <= s.top) return result::Ok;
        const int h = int(m_settings.pp.backBufferHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glDrawBuffer(GL_FRONT);
        glBlitFramebuffer(s.left, h - s.bottom, s.right, h - s.top, d.left, h - d.bottom, d.right, h - d.top,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glDrawBuffer(GL_BACK);
        glFlush();
        m_boundTarget = ~0u;
        return result::Ok;
    }

    Result SetGammaRamp(uint32_t, uint32_t, const GammaRamp& ramp) override {
        if (!m_sdlWindow) return result::InvalidCall;
        return SDL_SetWindowGammaRamp(m_sdlWindow, ramp.red, ramp.green, ramp.blue) == 0 ? result::Ok : result::Fail;
    }

    Result SetDialogBoxMode(bool) override { return result::Ok; }

    void OnWindowClosing() override {
        std::lock_guard<std::recursive_mutex> api(m_apiLock);
        m_windowGone = true;
    }

    bool ReadsBackWithoutStall() const override { return m_softwareDriver; }
    Result ReadBackBuffer(int32_t x, int32_t y, int32_t w, int32_t h, std::vector<uint32_t>& out) override {
        SceneTurn turn(*this);
        std::lock_guard<std::recursive_mutex> api(m_apiLock);
        if (w <= 0 || h <= 0 || !MakeCurrent()) return result::InvalidCall;
        BindTarget();
        uint32_t targetH = m_target ? m_target->Height() : m_settings.pp.backBufferHeight;
        std::vector<uint32_t> rows(size_t(w) * size_t(h));
        if (!m_target) glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // A texture target holds its top row first; the window's framebuffer its bottom row.
        const bool texture = TargetIsTexture();
        glReadPixels(x, texture ? y : GLint(targetH) - y - h, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
        out.resize(rows.size());
        for (int32_t r = 0; r < h; ++r)
            std::memcpy(&out[size_t(r) * size_t(w)], &rows[size_t(texture ? r : h - 1 - r) * size_t(w)], size_t(w) * 4);
        return glGetError() == GL_NO_ERROR ? result::Ok : result::Fail;
    }

    Result SetRenderTarget(uint32_t index, Surface* target) override {
        Result r = RenderDevice::SetRenderTarget(index, target);
        m_boundTarget = ~0u;
        return r;
    }

    // Asked for every constant of every signed draw: each answer is kept with its program.
    bool PixelProgramReads(uint32_t program, const std::string& uniform) const override {
        if (program == 0 || program > m_pixelPrograms.size()) return true;
        auto& known = m_programReads[program];
        if (auto it = known.find(uniform); it != known.end()) return it->second;
        const bool reads = m_pixelPrograms[program - 1].source.find(uniform) != std::string::npos;
        known.emplace(uniform, reads);
        return reads;
    }

    // The kept picture: colour and depth-stencil render buffers the size of the back buffer.
    bool CopyBackBufferPicture(bool keep) override {
        SceneTurn turn(*this);
        std::lock_guard<std::recursive_mutex> api(m_apiLock);
        if (!MakeCurrent()) return false;
        const GLint w = GLint(m_settings.pp.backBufferWidth), h = GLint(m_settings.pp.backBufferHeight);
        if (keep && (m_pictureWidth != w || m_pictureHeight != h || !m_pictureFbo)) {
            DeletePicture();
            // A texture of the unsized RGBA format laid out as BGRA bytes takes the window's own layout on
            // the software rasteriser, so the picture comes back by a plain copy (0.4 ms at 1024 x 768 where
            // an RGBA8 render buffer took a draw of about 6 ms); keeping it still fills its alpha by a draw.
            GLint bound = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            glGenTextures(1, &m_pictureColour);
            glBindTexture(GL_TEXTURE_2D, m_pictureColour);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
            glBindTexture(GL_TEXTURE_2D, GLuint(bound));
            glGenRenderbuffers(1, &m_pictureDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, m_pictureDepth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
            glGenFramebuffers(1, &m_pictureFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, m_pictureFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pictureColour, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_pictureDepth);
            m_boundTarget = ~0u;
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                DeletePicture();
                return false;
            }
            m_pictureWidth = w, m_pictureHeight = h;
        }
        if (!m_pictureFbo || m_pictureWidth != w || m_pictureHeight != h) return false;
        // Coming back over a back buffer that still holds what the last restore or keep left, with only
        // the pixels written since changed: those alone are copied. The window's drawable must not have
        // been made again at another size in between.
        int drawableW = 0, drawableH = 0;
        SDL_GL_GetDrawableSize(m_sdlWindow, &drawableW, &drawableH);
        const bool partial = !keep && m_damageKnown && m_damage.Width() == w && m_damage.Height() == h &&
                             m_depthDamage.Width() == w && m_depthDamage.Height() == h &&
                             drawableW == m_damageDrawableW && drawableH == m_damageDrawableH;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, keep ? 0 : m_pictureFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, keep ? m_pictureFbo : 0);
        glReadBuffer(keep ? GL_BACK : GL_COLOR_ATTACHMENT0);
        glDrawBuffer(keep ? GL_COLOR_ATTACHMENT0 : GL_BACK);
        // The scissor would cut the copy; the writes are masked by nothing else. The picture is kept upside
        // down: the window's rows lie the other way round from a framebuffer object's, and only a copy that
        // flips nothing in memory is a plain copy on the software rasteriser (6.5 ms for the depth and
        // stencil of the town's 1024 x 768 the straight way, 0.9 flipped). A picture row r (top first) is
        // the window's row h - 1 - r counted from the bottom.
        glDisable(GL_SCISSOR_TEST);
        constexpr GLbitfield kAll = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        uint64_t copied = uint64_t(w) * uint64_t(h);
        if (partial) {
            copied = 0;
            // The colour where anything was drawn; depth and stencil only where a draw wrote depth (no draw
            // writes stencil here) or a clear reached them: the windows draw without depth.
            const auto copy = [&](const DamageGrid& damage, GLbitfield buffers) {
                for (const Rect& band : damage.Bands()) {
                    glBlitFramebuffer(band.left, band.top, band.right, band.bottom, band.left, h - band.top, band.right,
                                      h - band.bottom, buffers, GL_NEAREST);
                    if (buffers & GL_COLOR_BUFFER_BIT)
                        copied += uint64_t(band.right - band.left) * uint64_t(band.bottom - band.top);
                }
            };
            copy(m_damage, GL_COLOR_BUFFER_BIT);
            copy(m_depthDamage, GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        } else {
            glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, kAll, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
        m_boundTarget = ~0u;
        const bool copiedWell = glGetError() == GL_NO_ERROR;
        if (!keep && m_counting) m_counts.picturePixelsRestored += copied;
        // From here on the back buffer matches the picture but for what is drawn into it.
        m_damage.Reset(w, h);
        m_depthDamage.Reset(w, h);
        m_damageKnown = copiedWell;
        m_damageDrawableW = drawableW, m_damageDrawableH = drawableH;
        return copiedWell;
    }

    void DropBackBufferPicture() override {
        std::lock_guard<std::recursive_mutex> api(m_apiLock);
        if (MakeCurrent()) DeletePicture();
    }

    void DeletePicture() {
        if (m_pictureFbo) glDeleteFramebuffers(1, &m_pictureFbo);
        if (m_pictureColour) glDeleteTextures(1, &m_pictureColour);
        if (m_pictureDepth) glDeleteRenderbuffers(1, &m_pictureDepth);
        m_pictureFbo = m_pictureColour = m_pictureDepth = 0;
        m_pictureWidth = m_pictureHeight = 0;
        m_damageKnown = false;
        m_boundTarget = ~0u;
    }

    Result SetDepthStencilSurface(Surface* depth) override {
        Result r = RenderDevice::SetDepthStencilSurface(depth);
        m_boundTarget = ~0u;
        return r;
    }

    Result ColorFill(Surface* surface, const Rect* rect, uint32_t color) override {
        Texture* texture = surface ? surface->Owner() : nullptr;
        if (!texture || !(texture->Usage() & usage::RenderTarget)) return RenderDevice::ColorFill(surface, rect, color);
        SceneTurn turn(*this);
        std::lock_guard<std::recursive_mutex> api(m_apiLock);
        if (!MakeCurrent()) return result::InvalidCall;
        Rect r{0, 0, int32_t(surface->Width()), int32_t(surface->Height())};
        if (rect) {
            if (rect->left < 0 || rect->top < 0 || rect->right > r.right || rect->bottom > r.bottom ||
                rect->left > rect->right || rect->top > rect->bottom)
                return result::InvalidCall;
            r = *rect;
        }
        // A render target's picture lives only on the device: cleared through its framebuffer.
        Surface* saved = m_target;
        m_target = surface;
        m_boundTarget = ~0u;
        BindTarget();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                     float(color & 0xFF) / 255.0f, float(color >> 24) / 255.0f);
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
        if (m_counting) ++m_counts.clears, m_counts.clearedPixels += uint64_t(r.right - r.left) * uint64_t(r.bottom - r.top);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        m_target = saved;
        m_boundTarget = ~0u;
        return glGetError() == GL_NO_ERROR ? result::Ok : result::Fail;
    }

    // A program is checked here (its source compiled, so a bad effect fails the start as before) but
    // linked only when a draw first uses it: the software rasteriser builds its machine code at link
    // time, a megabyte or more a program, and the login screen uses few of the effects' programs.
    // Passes with the same source share one program.
    uint32_t CreatePixelProgram(const std::string& source, std::string& error) override {
        std::lock_guard<std::recursive_mutex> api(m_apiLock);
        if (!MakeCurrent()) {
            error = "no device";
            return 0;
        }
        const std::string text = std::string(kShaderVersion) + kPixelProgramHeader + source;
        if (auto known = m_programBySource.find(text); known != m_programBySource.end()) return known->second;
        GLuint fs = Compile(GL_FRAGMENT_SHADER, text.c_str(), &error);
        if (!fs) return 0;
        m_pixelPrograms.push_back(PixelProgram{fs, 0, source, {}});
        m_programCount = uint32_t(m_pixelPrograms.size());
        m_programBySource.emplace(text, m_programCount);
        return m_programCount;
    }

protected:
    Result OpenApi() override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return result::NoDirect3D;
        m_videoInit = true;
        SetBackendNameReleaser(&QueueName);
        SetBackendTextureReader(&ReadTextureBack);
        return result::Ok;
    }

    Result AttachWindow(void* window) override {
        SDL_Window* w = static_cast<SDL_Window*>(window);
        if (!(SDL_GetWindowFlags(w) & SDL_WINDOW_OPENGL)) return result::InvalidCall;
        m_sdlWindow = w;
        return result::Ok;
    }

    Caps AdapterCaps(uint32_t) override {
        Caps c;
        c.deviceType = devtype::Hal;
        c.devCaps = caps::DevHwTransformAndLight | caps::DevPureDevice;
        c.caps2 = caps::Caps2FullscreenGamma | caps::Caps2DynamicTextures;
        c.rasterCaps = caps::RasterWFog | caps::RasterFogRange;
        c.maxTextureBlendStages = 2;
        c.maxActiveLights = int32_t(kMaxLights);
        c.vertexShaderVersion = caps::VertexShaderVersion(2, 0);
        c.pixelShaderVersion = caps::PixelShaderVersion(2, 0);
        c.maxVertexShaderConst = 256;
        GLint size = 4096;
        if (m_context) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        c.maxTextureWidth = c.maxTextureHeight = uint32_t(size);
        c.textureCaps = texcaps::Projected | texcaps::CubeMap | texcaps::VolumeMap;
        return c;
    }

    Result BuildDevice(const DeviceSettings& s) override {
        std::lock_guard<std::recursive_mutex> api(m_apiLock);
        if (!m_sdlWindow) return result::InvalidCall;
        if (!m_context) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
            m_context = SDL_GL_CreateContext(m_sdlWindow);
            if (!m_context) return result::NotAvailable;
            if (!BuildPipeline()) {
                DestroyDevice();
                return result::NotAvailable;
            }
            m_ownerThread = std::this_thread::get_id();
            g_readerDevice = this;
            BuildLoaderContext();
            const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            m_softwareDriver = renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"));
            ReadGlx();
            m_adapterRead = false;
            // Asked once here: texture loads also run on loader threads, which must not touch the context.
            m_s3tc = QueryS3tc();
        }
        ApplyWindowMode(s);
        m_swapInterval = s.pp.presentationInterval == present::IntervalImmediate ? 0 : 1;
        SDL_GL_SetSwapInterval(m_swapInterval);
        m_boundTarget = ~0u;
        return result::Ok;
    }

    void DestroyDevice() override {
        std::lock_guard<std::recursive_mutex> api(m_apiLock);
        if (!m_context) return;
        MakeCurrent();
        DeletePending();
        for (auto& [tex, fbo] : m_fbos) glDeleteFramebuffers(1, &fbo);
        m_fbos.clear();
        DeletePicture();
        if (m_program) glDeleteProgram(m_program);
        for (const auto& [key, p] : m_stagePrograms)
            if (p.program) glDeleteProgram(p.program);
        m_stagePrograms.clear();
        m_stageProgramsMade = 0;
        m_flatProgramsMade = 0;
        m_effectActive = false;
        for (const PixelProgram& p : m_pixelPrograms) {
            if (p.program) glDeleteProgram(p.program);
            if (p.fragment) glDeleteShader(p.fragment);
            for (const auto& [key, variant] : p.variants)
                if (variant.program) glDeleteProgram(variant.program);
        }
        m_passVariantsMade = 0;
        m_pixelPrograms.clear();
        m_programReads.clear();
        m_programBySource.clear();
        if (m_programVertex) glDeleteShader(m_programVertex);
        m_programVertex = 0;
        if (m_flatVertex) glDeleteShader(m_flatVertex);
        m_flatVertex = 0;
        m_programCount = 0;
        m_pixelProgram = 0;
        m_locations.clear();
        m_fixedUniforms.clear();
        m_activeProgram = 0;
        if (m_vbo) glDeleteBuffers(1, &m_vbo);
        if (m_ebo) glDeleteBuffers(1, &m_ebo);
        if (m_vao) glDeleteVertexArrays(1, &m_vao);
        m_program = m_vbo = m_ebo = m_vao = 0;
        if (m_loaderContext) {
            // Its vertex array went with it; a loading thread never outlives the device.
            SDL_GL_DeleteContext(m_loaderContext);
            m_loaderContext = nullptr;
            m_loaderVao = 0;
            SDL_GL_MakeCurrent(m_sdlWindow, m_context);
        }
        SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
    }

    void OnSurfaceCreated(Surface* s) override {
        std::lock_guard<std::recursive_mutex> api(m_apiLock);
        if (!MakeCurrent()) return;
        if (s->Owner()) {
            UploadTexture(s->Owner());
            return;
        }
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(s->Width()), GLsizei(s->Height()));
        s->backendName = rb;
    }

    Result Draw(const DrawCall& c) override {
        SceneTurn turn(*this);
        std::lock_guard<std::recursive_mutex> api(m_apiLock);
        if (!MakeCurrent()) return result::InvalidCall;
        DeletePending();
        BindTarget();
        ApplyViewport();
        ApplyState();
        // Only the vertices the indices reach go up: a leaf or mesh drawn from a pooled buffer would
        // otherwise send every vertex below its own with each draw.
        uint32_t vertexCount = c.vertexCount, firstVertex = 0;
        if (c.indices) {
            const VertexRange range = IndexRange(c.indices, c.indexSize, c.vertexCount);
            firstVertex = range.lowest + c.vertexBase;
            vertexCount = range.highest - range.lowest + 1;
        }
        glBindVertexArray(CurrentVao());
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(vertexCount) * c.stride),
                     c.vertices + size_t(firstVertex) * c.stride, GL_STREAM_DRAW);
        if (c.elementCount)
            SetupDeclaration(c.elements, c.elementCount, c.stride);
        else
            SetupAttributes(c.format, c.stride);
        GLenum mode = PrimitiveMode(c.type);
        if (c.indices) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ebo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(size_t(c.vertexCount) * c.indexSize), c.indices,
                         GL_STREAM_DRAW);
            glDrawElementsBaseVertex(mode, GLsizei(c.vertexCount), c.indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                     nullptr, GLint(c.vertexBase) - GLint(firstVertex));
        } else {
            glDrawArrays(mode, 0, GLsizei(c.vertexCount));
        }
        if (m_damageKnown && !m_target) MarkDrawn(c);
        return glGetError() == GL_NO_ERROR ? result::Ok : result::InvalidCall;
    }

private:
    bool OnOwnerThread() const { return std::this_thread::get_id() == m_ownerThread; }

    // A draw's box widened by a pixel or two for the rasteriser's rules and rounding, a triangle list's
    // each triangle's (a batch of sprites spans much more than its quads cover); one whose vertices
    // cannot be placed may have reached any pixel.
    void MarkDrawn(const DrawCall& c) {
        if (c.type != prim::TriangleList) return MarkBox(c);
        // Each vertex placed once however many triangles share it (a figure's mesh shares each about
        // six times, and placing them was a tenth of a crowd's frame), each triangle boxed from them.
        VertexPlacing placing;
        if (!PrepareVertexPlacing(c, placing)) return MarkBox(c);
        uint32_t lowest = 0;
        if (c.indices) {
            const VertexRange range = IndexRange(c.indices, c.indexSize, c.vertexCount);
            lowest = range.lowest + c.vertexBase;
            m_placed.assign(size_t(range.highest - range.lowest) + 1, PlacedVertex());
            m_placedDone.assign(m_placed.size(), 0);
        }
        for (uint32_t t = 0; t < c.primitiveCount; ++t) {
            PlacedVertex corners[3];
            for (uint32_t k = 0; k < 3; ++k) {
                const uint32_t v = DrawVertexAt(c, 3 * t + k);
                if (!c.indices || size_t(v - lowest) >= m_placed.size()) {
                    corners[k] = PlaceVertex(c, placing, v);
                    continue;
                }
                const size_t at = size_t(v - lowest);
                if (!m_placedDone[at]) m_placed[at] = PlaceVertex(c, placing, v), m_placedDone[at] = 1;
                corners[k] = m_placed[at];
            }
            float box[4];
            MarkPixels(BoxOfPlaced(corners, 3, box), box);
        }
    }
    void MarkBox(const DrawCall& c) {
        float box[4];
        MarkPixels(DrawBox(c, box), box);
    }
    // Marks a draw's box (placed: false when its vertices could not be placed, which may have reached
    // any pixel).
    void MarkPixels(bool placed, const float box[4]) {
        constexpr int32_t kMargin = 2;
        // With the depth test off GL writes no depth; this device never turns the stencil test on.
        const bool writesDepth = m_rs[rs::ZEnable] && m_rs[rs::ZWriteEnable];
        if (!placed) {
            m_damage.MarkAll();
            if (writesDepth) m_depthDamage.MarkAll();
            return;
        }
        if (box[2] <= box[0] || box[3] <= box[1]) return;
        const Rect pixels{int32_t(std::floor(box[0])) - kMargin, int32_t(std::floor(box[1])) - kMargin,
                          int32_t(std::ceil(box[2])) + kMargin, int32_t(std::ceil(box[3])) + kMargin};
        m_damage.Mark(pixels);
        if (writesDepth) m_depthDamage.Mark(pixels);
    }

    // The GLX calls behind the window's present, taken from the GL library SDL loaded (none when SDL
    // draws through anything else): a copy of the back buffer that leaves it as it is, and its age.
    struct GlxCalls {
        void* (*currentContext)() = nullptr;
        void* (*currentDisplay)() = nullptr;
        unsigned long (*currentDrawable)() = nullptr;
        const char* (*extensions)(void*, int) = nullptr;
        void (*queryDrawable)(void*, unsigned long, int, unsigned int*) = nullptr;
        void (*copySubBuffer)(void*, unsigned long, int, int, int, int) = nullptr;
        // XGetGeometry: the X server's own size of the window.
        int (*geometry)(void*, unsigned long, unsigned long*, int*, int*, unsigned*, unsigned*, unsigned*,
                        unsigned*) = nullptr;
        bool bufferAge = false;
    };
    void ReadGlx() {
        m_glx = GlxCalls{};
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "x11") != 0) return;
        void* library = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
        if (!library) return;
        GlxCalls calls;
        calls.currentContext = reinterpret_cast<void* (*)()>(dlsym(library, "glXGetCurrentContext"));
        calls.currentDisplay = reinterpret_cast<void* (*)()>(dlsym(library, "glXGetCurrentDisplay"));
        calls.currentDrawable = reinterpret_cast<unsigned long (*)()>(dlsym(library, "glXGetCurrentDrawable"));
        calls.extensions = reinterpret_cast<const char* (*)(void*, int)>(dlsym(library, "glXQueryExtensionsString"));
        calls.queryDrawable =
            reinterpret_cast<void (*)(void*, unsigned long, int, unsigned int*)>(dlsym(library, "glXQueryDrawable"));
        auto copy = reinterpret_cast<void (*)(void*, unsigned long, int, int, int, int)>(
            dlsym(library, "glXCopySubBufferMESA"));
        dlclose(library);
        // The context must be GLX's (SDL on X11 may draw through EGL).
        if (!calls.currentContext || !calls.currentDisplay || !calls.currentDrawable || !calls.extensions ||
            !calls.currentContext() || !calls.currentDisplay() || !calls.currentDrawable())
            return;
        const char* listed = calls.extensions(calls.currentDisplay(), 0);
        const std::string extensions = listed ? listed : "";
        const auto has = [&extensions](const char* name) {
            const std::string spaced = std::string(" ") + name + " ";
            return (" " + extensions + " ").find(spaced) != std::string::npos;
        };
        calls.bufferAge = calls.queryDrawable && has("GLX_EXT_buffer_age");
        // On a graphics card the swap flips buffers and the copy would cost a whole picture a frame.
        const char* swapPresent = std::getenv("KAVEL_GL_SWAP_PRESENT");
        if (void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
            calls.geometry = reinterpret_cast<decltype(calls.geometry)>(dlsym(x11, "XGetGeometry"));
            dlclose(x11);
        }
        if (m_softwareDriver && copy && calls.geometry && has("GLX_MESA_copy_sub_buffer") &&
            !(swapPresent && *swapPresent == '1'))
            calls.copySubBuffer = copy;
        m_glx = calls;
    }
    // The software rasteriser makes its buffers again at the window's size only after a swap; a copy
    // goes out at the size it is given. After a display change (the window at the new size, its
    // buffers still the old) a copy of the new size reached outside them, the X server refused the
    // put of the picture (BadValue) and the error ended the client. A window of another size is
    // swapped whole, which puts out what the buffers hold, and the copy goes on once the X server's
    // window is the size SDL reports (the buffers follow it at the next draw).
    void FollowWindowSize(void* display, unsigned long drawable, int w, int h) {
        SDL_GL_SwapWindow(m_sdlWindow);
        m_damageKnown = false;
        m_copyWidth = m_copyHeight = 0;
        unsigned long root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        if (m_glx.geometry && m_glx.geometry(display, drawable, &root, &x, &y, &width, &height, &border, &depth) &&
            int(width) == w && int(height) == h) {
            m_copyWidth = w;
            m_copyHeight = h;
        }
    }

    // How many presents ago the back buffer was drawn: 0 when not known.
    unsigned BackBufferAge() const {
        if (!m_glx.bufferAge) return 0;
        constexpr int kBackBufferAge = 0x20F4;  // GLX_BACK_BUFFER_AGE_EXT
        void* display = m_glx.currentDisplay();
        const unsigned long drawable = display ? m_glx.currentDrawable() : 0;
        unsigned age = 0;
        if (drawable) m_glx.queryDrawable(display, drawable, kBackBufferAge, &age);
        return age;
    }

    // While a thread is inside a scene the device draws, clears and presents for that thread
    // alone; the others wait for the scene's end. The start screen is drawn by a loading thread
    // while the main thread still draws into texture targets: interleaved, one thread's draws
    // went into the other's target, and a main-thread pass refused its scene left the device
    // bound to its texture, so no later frame reached the window. The wait is bounded: a scene
    // its thread never ends holds the others up no longer than that, then they go on as before.
    class SceneTurn {
    public:
        explicit SceneTurn(GLDevice& device) {
            if (t_glSceneTurnDepth++ > 0) return;
            m_lock = std::unique_lock<std::mutex>(device.m_sceneMutex);
            const std::thread::id self = std::this_thread::get_id();
            device.m_sceneEnded.wait_for(m_lock, kSceneWait,
                                         [&] { return !device.m_inScene || device.m_sceneThread == self; });
        }
        ~SceneTurn() { --t_glSceneTurnDepth; }
        SceneTurn(const SceneTurn&) = delete;
        SceneTurn& operator=(const SceneTurn&) = delete;

    private:
        std::unique_lock<std::mutex> m_lock;
    };
    static constexpr std::chrono::seconds kSceneWait{2};

    // The main thread draws through the device's context; a loading thread through the second
    // context, which shares the textures, buffers and program and is current only on that thread.
    bool MakeCurrent() {
        SDL_GLContext context = OnOwnerThread() ? m_context : m_loaderContext;
        // A loading thread binding its context to a window that is gone is an X error that ends
        // the process.
        if (!m_context || !context || (m_windowGone && !OnOwnerThread())) return false;
        if (SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(m_sdlWindow, context);
        if (m_lastThread != std::this_thread::get_id()) {
            // The other context's bindings are its own.
            m_lastThread = std::this_thread::get_id();
            m_boundTarget = ~0u;
        }
        return true;
    }

    GLuint CurrentVao() const { return OnOwnerThread() ? m_vao : m_loaderVao; }

    // The software rasteriser keeps, per context, the scenes its threads binned the busiest frames
    // into: after a crowd some 14 MB stay that no heap trim returns. A new context in the same share
    // group (textures, buffers and programs stay) takes the old one's place, and the old one goes with
    // all it kept; the programs' machine code is made again on their next draws. Owner thread, between
    // frames.
    void RenewContext() {
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
        SDL_GLContext fresh = SDL_GL_CreateContext(m_sdlWindow);
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
        SDL_GL_MakeCurrent(m_sdlWindow, m_context);
        if (!fresh) return;
        // Framebuffers and vertex arrays are the context's own.
        for (auto& [tex, fbo] : m_fbos) glDeleteFramebuffers(1, &fbo);
        m_fbos.clear();
        DeletePicture();
        glDeleteVertexArrays(1, &m_vao);
        SDL_GL_MakeCurrent(m_sdlWindow, fresh);
        SDL_GL_DeleteContext(m_context);
        m_context = fresh;
        glGenVertexArrays(1, &m_vao);
        glUseProgram(m_program);
        m_activeProgram = m_program;
        glFrontFace(GL_CW);
        SDL_GL_SetSwapInterval(m_swapInterval);
        m_boundTarget = ~0u;
        // What the old context held is free now, most of it in small blocks between others.
        plat::ReturnFreedHeap();
        SDL_Log("render device: context renewed");
    }

    void BuildLoaderContext() {
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
        m_loaderContext = SDL_GL_CreateContext(m_sdlWindow);
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
        if (m_loaderContext) {
            // Vertex arrays are not shared between contexts.
            glGenVertexArrays(1, &m_loaderVao);
            glUseProgram(m_program);
            glFrontFace(GL_CW);
            // The loading thread takes the context over when it first draws.
            SDL_GL_MakeCurrent(m_sdlWindow, nullptr);
        }
        SDL_GL_MakeCurrent(m_sdlWindow, m_context);
    }

    bool HasS3tc() const { return m_s3tc; }

    bool QueryS3tc() {
        if (!MakeCurrent()) return false;
        GLint n = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &n);
        for (GLint i = 0; i < n; ++i) {
            const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
            if (e && std::strcmp(e, "GL_EXT_texture_compression_s3tc") == 0) return true;
        }
        return false;
    }

    void ReadAdapter() {
        m_adapter = AdapterInfo{};
        if (MakeCurrent()) {
            const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
            const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            m_adapter.description = std::string(vendor ? vendor : "") + " " + (renderer ? renderer : "");
            m_adapterRead = true;
        } else {
            m_adapter.description = "OpenGL";
        }
        int display = m_sdlWindow ? std::max(0, SDL_GetWindowDisplayIndex(m_sdlWindow)) : 0;
        SDL_DisplayMode dm{};
        if (SDL_GetDesktopDisplayMode(display, &dm) == 0) {
            m_adapter.desktop = DisplayMode{uint32_t(dm.w), uint32_t(dm.h), uint32_t(dm.refresh_rate > 0 ? dm.refresh_rate : 60),
                                            FormatFromBits(SDL_BITSPERPIXEL(dm.format))};
        } else {
            m_adapter.desktop = DisplayMode{1024, 768, 60, fmt::X8R8G8B8};
        }
        // The modes are the window part's (the main window's display); without it the desktop's alone.
        for (const plat::DisplayModeDesc& mode : plat::MainWindow::ListDisplayModes())
            m_adapter.modes.push_back(DisplayMode{uint32_t(mode.width), uint32_t(mode.height),
                                                  uint32_t(mode.refreshRate > 0 ? mode.refreshRate : 60),
                                                  FormatFromBits(mode.bits)});
        if (m_adapter.modes.empty()) m_adapter.modes.push_back(m_adapter.desktop);
        m_adapter.combinationAdapterFormats = {fmt::X8R8G8B8, fmt::R5G6B5};
        // No portable query exists; every GL 3.3 adapter we run on has far more than the engine asks.
        m_adapter.availableTextureMemory = 256ull << 20;
    }

    void ApplyWindowMode(const DeviceSettings& s) {
        if (!m_sdlWindow) return;
        if (s.pp.windowed) {
            SDL_SetWindowFullscreen(m_sdlWindow, 0);
            SDL_SetWindowBordered(m_sdlWindow, m_borderless ? SDL_FALSE : SDL_TRUE);
            int w = 0, h = 0;
            SDL_GetWindowSize(m_sdlWindow, &w, &h);
            if (uint32_t(w) != s.pp.backBufferWidth || uint32_t(h) != s.pp.backBufferHeight)
                SDL_SetWindowSize(m_sdlWindow, int(s.pp.backBufferWidth), int(s.pp.backBufferHeight));
            if (m_borderless) SDL_SetWindowPosition(m_sdlWindow, 0, 0);
        } else {
            SDL_DisplayMode mode{};
            mode.w = int(s.pp.backBufferWidth);
            mode.h = int(s.pp.backBufferHeight);
            mode.refresh_rate = int(s.pp.fullScreenRefreshRate);
            mode.format = s.adapterFormat == fmt::R5G6B5 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
            SDL_SetWindowDisplayMode(m_sdlWindow, &mode);
            SDL_SetWindowFullscreen(m_sdlWindow, SDL_WINDOW_FULLSCREEN);
        }
    }

    GLuint Compile(GLenum type, const char* src, std::string* error = nullptr) {
        GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetShaderInfoLog(s, sizeof log, nullptr, log);
            if (error) *error = log;
            else SDL_Log("render device: shader compile failed: %s", log);
            glDeleteShader(s);
            return 0;
        }
        return s;
    }

    bool BuildPipeline() {
        MakeCurrent();
        const std::string general = std::string(kShaderVersion) + kFragmentShader;
        GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader), fs = Compile(GL_FRAGMENT_SHADER, general.c_str());
        if (!vs || !fs) return false;
        m_program = glCreateProgram();
        glAttachShader(m_program, vs);
        glAttachShader(m_program, fs);
        glLinkProgram(m_program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
        if (!ok) return false;
        glGenVertexArrays(1, &m_vao);
        glGenBuffers(1, &m_vbo);
        glGenBuffers(1, &m_ebo);
        glUseProgram(m_program);
        m_activeProgram = m_program;
        const GLint units[2] = {0, 1};
        glUniform1iv(Loc("uTex"), 2, units);
        glFrontFace(GL_CW);
        return true;
    }

    // The pixel stage's settings that pick a program of its own: the two stages' ops and
    // arguments, which stages have a texture, the alpha test and fog; and whether the vertices are
    // pretransformed (a flat program has a vertex stage of its own).
    using StageKey = std::array<int32_t, 17>;
    static constexpr size_t kPretransformedKey = 16;  // the key's last entry

    // Only what the pixel stage reads tells two keys apart: an argument its operation leaves out, the
    // stages from a disabled one on, a stage's texture when no argument takes it and an alpha test that
    // passes everything are left at 0. The interface's flat draws differ in such leftovers, and each
    // program costs the software rasteriser its machine code at first use.
    StageKey CurrentStageKey(const GLint (&hasTex)[kMaxStages], bool fog, bool pretransformed) const {
        auto takesArg1 = [](uint32_t op) { return op == tss::OpSelectArg1 || (op >= tss::OpModulate && op <= tss::OpAdd); };
        auto takesArg2 = [](uint32_t op) { return op >= tss::OpSelectArg2 && op <= tss::OpAdd; };
        StageKey key{};
        size_t k = 0;
        bool enabled = true;
        for (int s = 0; s < 2; ++s, k += 7) {
            const uint32_t colourOp = m_tss[s][tss::ColorOp], alphaOp = m_tss[s][tss::AlphaOp];
            enabled = enabled && colourOp != tss::OpDisable;
            if (!enabled) {
                key[k] = GLint(tss::OpDisable);
                continue;
            }
            const uint32_t args[4] = {
                takesArg1(colourOp) ? m_tss[s][tss::ColorArg1] : 0u, takesArg2(colourOp) ? m_tss[s][tss::ColorArg2] : 0u,
                alphaOp != tss::OpDisable && takesArg1(alphaOp) ? m_tss[s][tss::AlphaArg1] : 0u,
                alphaOp != tss::OpDisable && takesArg2(alphaOp) ? m_tss[s][tss::AlphaArg2] : 0u};
            key[k] = GLint(colourOp);
            key[k + 1] = GLint(args[0]);
            key[k + 2] = GLint(args[1]);
            key[k + 3] = GLint(alphaOp);
            key[k + 4] = GLint(args[2]);
            key[k + 5] = GLint(args[3]);
            key[k + 6] = hasTex[s] && std::find(std::begin(args), std::end(args), tss::ArgTexture) != std::end(args);
        }
        const uint32_t alphaFunc = m_rs[rs::AlphaTestEnable] != 0 ? m_rs[rs::AlphaFunc] : 0;
        key[k++] = alphaFunc >= cmp::Never && alphaFunc < cmp::Always ? GLint(alphaFunc) : 0;
        key[k++] = fog;
        key[kPretransformedKey] = pretransformed;
        return key;
    }

    // The fixed pipeline's program for the stages' state: one of its own once the state has been
    // drawn often (a software rasteriser runs every pixel through the general program's branches
    // and texture reads), the general one before that and when enough have been made (each linked
    // program holds a megabyte or more of the rasteriser's machine code).
    GLuint FixedProgram(const StageKey& key) {
        auto it = m_stagePrograms.find(key);
        if (it == m_stagePrograms.end()) {
            if (m_stagePrograms.size() >= kStageProgramsAtMost + kStageStatesCounted) return m_program;
            it = m_stagePrograms.emplace(key, StageProgram{}).first;
        }
        StageProgram& p = it->second;
        if (p.program) return p.program;
        const bool flat = key[kPretransformedKey] != 0;
        uint32_t& made = flat ? m_flatProgramsMade : m_stageProgramsMade;
        if (p.failed || made >= (flat ? kFlatProgramsAtMost : kStageProgramsAtMost) ||
            ++p.draws < (flat ? kDrawsBeforeOwnFlatProgram : kDrawsBeforeOwnProgram))
            return m_program;
        p.program = LinkStageProgram(key);
        p.failed = p.program == 0;
        if (p.program) ++made;
        return p.program ? p.program : m_program;
    }

    GLuint LinkStageProgram(const StageKey& key) {
        const bool flat = key[kPretransformedKey] != 0;
        GLuint& vertex = flat ? m_flatVertex : m_programVertex;
        if (!vertex) vertex = Compile(GL_VERTEX_SHADER, flat ? kFlatVertexShader : kVertexShader);
        if (!vertex) return 0;
        char constants[640];
        std::snprintf(constants, sizeof constants,
                      "#define FIXED_STATE 1\n"
                      "const ivec4 uStage[2] = ivec4[2](ivec4(%d, %d, %d, %d), ivec4(%d, %d, %d, %d));\n"
                      "const ivec2 uStageAlpha[2] = ivec2[2](ivec2(%d, %d), ivec2(%d, %d));\n"
                      "const bool uHasTex[2] = bool[2](%s, %s);\n"
                      "const bool uAlphaTest = %s;\n"
                      "const int uAlphaFunc = %d;\n"
                      "const bool uFog = %s;\n",
                      key[0], key[1], key[2], key[3], key[7], key[8], key[9], key[10], key[4], key[5], key[11],
                      key[12], key[6] ? "true" : "false", key[13] ? "true" : "false", key[14] != 0 ? "true" : "false",
                      key[14], key[15] ? "true" : "false");
        const std::string source = std::string(kShaderVersion) + constants + kFragmentShader;
        GLuint fs = Compile(GL_FRAGMENT_SHADER, source.c_str());
        if (!fs) return 0;
        GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fs);
        glLinkProgram(program);
        glDetachShader(program, vertex);
        glDetachShader(program, fs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            glDeleteProgram(program);
            return 0;
        }
        glUseProgram(program);
        const GLint units[2] = {0, 1};
        glUniform1iv(glGetUniformLocation(program, "uTex"), 2, units);
        if (m_counting) ++m_counts.programsLinked;
        return program;
    }

    // The pass's program, linked on its first draw; 0 (the fixed pipeline draws) when it cannot link.
    GLuint LinkedProgram(PixelProgram& p) {
        if (p.program || !p.fragment) return p.program;
        p.program = LinkPassProgram(p.fragment);
        glDeleteShader(p.fragment);
        p.fragment = 0;
        return p.program;
    }

    // The pass's variant for the state once that state has been drawn often, else its general program.
    GLuint PassProgram(PixelProgram& p, GLuint general, const PassStateKey& key) {
        auto it = p.variants.find(key);
        if (it == p.variants.end()) {
            if (m_passVariantsMade >= kPassVariantsAtMost) return general;
            it = p.variants.emplace(key, PassVariant{}).first;
        }
        PassVariant& v = it->second;
        if (v.program) return v.program;
        if (v.failed || m_passVariantsMade >= kPassVariantsAtMost || ++v.draws < kDrawsBeforeOwnProgram) return general;
        char constants[320];
        std::snprintf(constants, sizeof constants,
                      "#define FIXED_STATE 1\n"
                      "const bool uHasTex[8] = bool[8](%s, %s, %s, %s, %s, %s, %s, %s);\n"
                      "const bool uAlphaTest = %s;\n"
                      "const int uAlphaFunc = %d;\n"
                      "const bool uFog = %s;\n",
                      key[0] & 1 ? "true" : "false", key[0] & 2 ? "true" : "false", key[0] & 4 ? "true" : "false",
                      key[0] & 8 ? "true" : "false", key[0] & 16 ? "true" : "false", key[0] & 32 ? "true" : "false",
                      key[0] & 64 ? "true" : "false", key[0] & 128 ? "true" : "false", key[1] != 0 ? "true" : "false",
                      key[1], key[2] ? "true" : "false");
        const std::string text = std::string(kShaderVersion) + constants + kPixelProgramHeader + p.source;
        std::string error;
        const GLuint fragment = Compile(GL_FRAGMENT_SHADER, text.c_str(), &error);
        v.program = fragment ? LinkPassProgram(fragment) : 0;
        if (fragment) glDeleteShader(fragment);
        v.failed = v.program == 0;
        if (v.program) ++m_passVariantsMade;
        return v.program ? v.program : general;
    }

    // A pass program of the fragment stage with the common vertex stage, its samplers on their units;
    // 0 when it cannot link.
    GLuint LinkPassProgram(GLuint fragment) {
        if (!m_programVertex) m_programVertex = Compile(GL_VERTEX_SHADER, kVertexShader);
        if (!m_programVertex) return 0;
        GLuint program = glCreateProgram();
        glAttachShader(program, m_programVertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        glDetachShader(program, m_programVertex);
        glDetachShader(program, fragment);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            SDL_Log("render device: pixel program link failed: %s", log);
            glDeleteProgram(program);
            return 0;
        }
        glUseProgram(program);
        const GLint units[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        glUniform1iv(glGetUniformLocation(program, "uTex"), 8, units);
        const GLint volumeUnits[8] = {kVolumeUnit, kVolumeUnit + 1, kVolumeUnit + 2, kVolumeUnit + 3,
                                      kVolumeUnit + 4, kVolumeUnit + 5, kVolumeUnit + 6, kVolumeUnit + 7};
        glUniform1iv(glGetUniformLocation(program, "uVolume"), 8, volumeUnits);
        const GLint cubeUnits[8] = {kCubeUnit, kCubeUnit + 1, kCubeUnit + 2, kCubeUnit + 3,
                                    kCubeUnit + 4, kCubeUnit + 5, kCubeUnit + 6, kCubeUnit + 7};
        glUniform1iv(glGetUniformLocation(program, "uCube"), 8, cubeUnits);
        if (m_counting) ++m_counts.programsLinked;
        return program;
    }

    GLint Loc(const std::string& name) {
        auto& locations = m_locations[m_activeProgram];
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        GLint l = glGetUniformLocation(m_activeProgram, name.c_str());
        locations.emplace(name, l);
        return l;
    }

    bool TargetIsTexture() const { return m_target && m_target->Owner(); }

    void DeletePending() {
        std::vector<std::pair<uint32_t, uint32_t>> names;
        {
            std::lock_guard<std::mutex> lock(g_pendingMutex);
            names.swap(g_pendingNames);
        }
        for (auto [name, kind] : names) {
            GLuint n = name;
            if (kind == 0) {
                auto it = m_fbos.find(n);
                if (it != m_fbos.end()) {
                    glDeleteFramebuffers(1, &it->second);
                    m_fbos.erase(it);
                }
                glDeleteTextures(1, &n);
            } else {
                glDeleteRenderbuffers(1, &n);
            }
            m_boundTarget = ~0u;
        }
    }

    void BindTarget() {
        uint32_t key = m_target && m_target->Owner() ? m_target->Owner()->backendName : 0;
        uint32_t depthKey = m_depth ? m_depth->backendName : 0;
        uint32_t combined = key ^ (depthKey << 16);
        if (combined == m_boundTarget) return;
        m_boundTarget = combined;
        // A rebinding of the same target after a forgotten binding is no switch.
        if (m_counting && combined != m_countedTarget) ++m_counts.targetSwitches;
        m_countedTarget = combined;
        if (!key) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDrawBuffer(GL_BACK);
            return;
        }
        GLuint& fbo = m_fbos[key];
        if (!fbo) glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, key, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthKey);
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    }

    void ApplyViewport() {
        uint32_t targetH = m_target ? m_target->Height() : m_settings.pp.backBufferHeight;
        GLint y = TargetIsTexture() ? GLint(m_viewport.y) : GLint(targetH) - GLint(m_viewport.y + m_viewport.height);
        glViewport(GLint(m_viewport.x), y, GLsizei(m_viewport.width), GLsizei(m_viewport.height));
        glScissor(GLint(m_viewport.x), y, GLsizei(m_viewport.width), GLsizei(m_viewport.height));
        glDepthRange(m_viewport.minZ, m_viewport.maxZ);
    }

    void UploadTexture(Texture* t) {
        if (!t->backendName) {
            GLuint name = 0;
            glGenTextures(1, &name);
            t->backendName = name;
            t->backendVersion = ~0u;
        }
        if (t->backendVersion == t->Version()) return;
        if (m_counting && !(t->Usage() & usage::RenderTarget)) {
            ++m_counts.uploads;
            for (uint32_t level = 0; level < t->Levels(); ++level) m_counts.uploadBytes += t->LevelData(level).size();
        }
        const bool opaque = t->Format() == fmt::X8R8G8B8 || t->Format() == fmt::R5G6B5 ||
                            t->Format() == fmt::X1R5G5B5 || t->Format() == fmt::X4R4G4B4;
        if (t->IsCube()) {
            glBindTexture(GL_TEXTURE_CUBE_MAP, t->backendName);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            const size_t face = size_t(t->LevelPitch(0)) * t->Height();
            for (GLenum f = 0; f < 6; ++f)
                glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, GLsizei(t->Width()), GLsizei(t->Height()), 0,
                             GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, t->LevelData(0).data() + face * f);
            glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, 0);
            glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_SWIZZLE_A, opaque ? GL_ONE : GL_ALPHA);
            t->backendVersion = t->Version();
            return;
        }
        if (t->IsVolume()) {
            glBindTexture(GL_TEXTURE_3D, t->backendName);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, GLsizei(t->Width()), GLsizei(t->Height()), GLsizei(t->Depth()), 0,
                         GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, t->LevelData(0).data());
            glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, 0);
            glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_SWIZZLE_A, opaque ? GL_ONE : GL_ALPHA);
            t->backendVersion = t->Version();
            return;
        }
        glBindTexture(GL_TEXTURE_2D, t->backendName);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool rt = (t->Usage() & usage::RenderTarget) != 0;
        for (uint32_t level = 0; level < t->Levels(); ++level) {
            GLsizei w = GLsizei(std::max(1u, t->Width() >> level)), h = GLsizei(std::max(1u, t->Height() >> level));
            const void* data = rt ? nullptr : t->LevelData(level).data();
            const GLsizei bytes = rt ? 0 : GLsizei(t->LevelData(level).size());
            switch (t->Format()) {
            case fmt::DXT1: glCompressedTexImage2D(GL_TEXTURE_2D, GLint(level), GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, w, h, 0, bytes, data); break;
            case fmt::DXT2: case fmt::DXT3: glCompressedTexImage2D(GL_TEXTURE_2D, GLint(level), GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, w, h, 0, bytes, data); break;
            case fmt::DXT5: glCompressedTexImage2D(GL_TEXTURE_2D, GLint(level), GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, w, h, 0, bytes, data); break;
            case fmt::R5G6B5: glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGB565, w, h, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, data); break;
            case fmt::A4R4G4B4: case fmt::X4R4G4B4: glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA4, w, h, 0, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, data); break;
            case fmt::A1R5G5B5: case fmt::X1R5G5B5: glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGB5_A1, w, h, 0, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, data); break;
            default: glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, data); break;
            }
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(t->Levels() - 1));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, opaque ? GL_ONE : GL_ALPHA);
        t->backendVersion = t->Version();
        // A picture the CPU wrote once (a file's, a light map) lives on in GL alone; a dynamic
        // texture, written again and again, keeps its copy.
        if (!rt && !(t->Usage() & usage::Dynamic) && ReadableBack(t->Format()) && t->LevelData(0).size() >= kDropBytesAtLeast &&
            GivenBackWhole(*t))
            t->DropBytes();
    }

public:
    // The level's bytes as the upload gave them, read back from GL.
    bool ReadBack(const Texture& t, uint32_t level, uint8_t* out, size_t size) {
        std::lock_guard<std::recursive_mutex> api(m_apiLock);
        if (!t.backendName || t.IsVolume() || t.IsCube() || !ReadableBack(t.Format()) || !MakeCurrent()) return false;
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, t.backendName);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        const GLint l = GLint(level);
        // GL writes the whole level: it must be the size the texture keeps.
        if (GivenBackSize(t, l) != size) {
            glBindTexture(GL_TEXTURE_2D, GLuint(bound));
            return false;
        }
        switch (t.Format()) {
        case fmt::DXT1: case fmt::DXT2: case fmt::DXT3: case fmt::DXT5: glGetCompressedTexImage(GL_TEXTURE_2D, l, out); break;
        case fmt::R5G6B5: glGetTexImage(GL_TEXTURE_2D, l, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, out); break;
        case fmt::A4R4G4B4: case fmt::X4R4G4B4: glGetTexImage(GL_TEXTURE_2D, l, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, out); break;
        case fmt::A1R5G5B5: case fmt::X1R5G5B5: glGetTexImage(GL_TEXTURE_2D, l, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, out); break;
        default: glGetTexImage(GL_TEXTURE_2D, l, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out); break;
        }
        glBindTexture(GL_TEXTURE_2D, GLuint(bound));
        return glGetError() == GL_NO_ERROR;
    }

private:
    static constexpr size_t kDropBytesAtLeast = 16 * 1024;
    // The bytes GL gives back for a level of the texture bound on GL_TEXTURE_2D.
    static size_t GivenBackSize(const Texture& t, GLint level) {
        GLint w = 0, h = 0, compressed = 0, stored = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_COMPRESSED, &compressed);
        if (compressed) glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_COMPRESSED_IMAGE_SIZE, &stored);
        const size_t texel = t.Format() == fmt::A8R8G8B8 || t.Format() == fmt::X8R8G8B8 ? 4 : 2;
        return compressed ? size_t(stored) : size_t(w) * size_t(h) * texel;
    }
    // Every level of the (bound) texture comes back as the bytes it keeps, row for row.
    static bool GivenBackWhole(const Texture& t) {
        for (uint32_t level = 0; level < t.Levels(); ++level)
            if (GivenBackSize(t, GLint(level)) != t.LevelData(level).size()) return false;
        return true;
    }
    // The formats GL gives back byte for byte as they were uploaded.
    static bool ReadableBack(uint32_t format) {
        switch (format) {
        case fmt::A8R8G8B8: case fmt::X8R8G8B8: case fmt::R5G6B5: case fmt::A4R4G4B4: case fmt::X4R4G4B4:
        case fmt::A1R5G5B5: case fmt::X1R5G5B5: case fmt::DXT1: case fmt::DXT2: case fmt::DXT3: case fmt::DXT5:
            return true;
        default:
            return false;
        }
    }

    // A texture small enough to look at whole once for each picture it is given.
    static bool SampledWhole(const Texture& t) {
        return t.Width() * t.Height() <= kOneColourTexelsAtMost && !(t.Usage() & (usage::RenderTarget | usage::Dynamic));
    }
    static constexpr uint32_t kOneColourTexelsAtMost = 64 * 64;

    void BindTextures() {
        // A pass program may read every stage; the fixed pipeline reads two.
        const int stages = m_effectActive ? int(kMaxStages) : 2;
        auto filter = [](uint32_t f) { return f == samp::FilterPoint ? GL_NEAREST : GL_LINEAR; };
        auto wrap = [](uint32_t a) {
            return a == samp::AddressClamp ? GL_CLAMP_TO_EDGE : a == samp::AddressMirror ? GL_MIRRORED_REPEAT : GL_REPEAT;
        };
        for (int s = 0; s < stages; ++s) {
            Texture* t = m_textures[s];
            const bool volume = t && t->IsVolume();
            // Volumes sit on their own units so a program's 2D and 3D samplers never share one.
            if (volume || m_volumeBound[s]) {
                glActiveTexture(GLenum(GL_TEXTURE0 + kVolumeUnit + s));
                if (volume) UploadTexture(t);
                glBindTexture(GL_TEXTURE_3D, volume ? t->backendName : 0);
                m_volumeBound[s] = volume;
                if (volume) {
                    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, filter(m_samp[s][samp::MinFilter]));
                    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, filter(m_samp[s][samp::MagFilter]));
                    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, wrap(m_samp[s][samp::AddressU]));
                    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, wrap(m_samp[s][samp::AddressV]));
                    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, wrap(m_samp[s][samp::AddressW]));
                }
            }
            const bool cube = t && t->IsCube();
            if (cube || m_cubeBound[s]) {
                glActiveTexture(GLenum(GL_TEXTURE0 + kCubeUnit + s));
                if (cube) UploadTexture(t);
                glBindTexture(GL_TEXTURE_CUBE_MAP, cube ? t->backendName : 0);
                m_cubeBound[s] = cube;
                if (cube) {
                    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, filter(m_samp[s][samp::MinFilter]));
                    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, filter(m_samp[s][samp::MagFilter]));
                    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
                }
            }
            glActiveTexture(GLenum(GL_TEXTURE0 + s));
            if (!t || volume || cube) {
                glBindTexture(GL_TEXTURE_2D, 0);
                continue;
            }
            UploadTexture(t);
            glBindTexture(GL_TEXTURE_2D, t->backendName);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, GLint(t->GetLOD()));
            uint32_t mip = m_samp[s][samp::MipFilter];
            GLint minf;
            // A small picture of one colour gives that colour under every filter: read as one texel of
            // its base level, the software rasteriser's cheapest sampling (the figures' 8 x 8 textures).
            uint32_t colour = 0;
            if (SampledWhole(*t) && t->IsOneColour(colour)) {
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
                continue;
            }
            if (t->Levels() <= 1 || mip == samp::FilterNone) minf = filter(m_samp[s][samp::MinFilter]);
            else if (m_samp[s][samp::MinFilter] == samp::FilterPoint)
                minf = mip == samp::FilterPoint ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_LINEAR;
            else minf = mip == samp::FilterPoint ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minf);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter(m_samp[s][samp::MagFilter]));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap(m_samp[s][samp::AddressU]));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap(m_samp[s][samp::AddressV]));
        }
        glActiveTexture(GL_TEXTURE0);
    }

    // A declaration's elements to the fixed pipeline's inputs; what it lacks keeps its default.
    void SetupDeclaration(const VertexElement* elements, uint32_t count, uint32_t stride) {
        for (GLuint i = 0; i < 7; ++i) glDisableVertexAttribArray(i);
        glVertexAttrib4f(2, 1, 1, 1, 1);
        for (uint32_t k = 0; k < count; ++k) {
            const VertexElement& e = elements[k];
            GLint index = -1;
            switch (e.usage) {
            case declusage::Position: index = 0; break;
            case declusage::Normal: index = 1; break;
            case declusage::Color: index = e.usageIndex == 0 ? 2 : -1; break;
            case declusage::TexCoord: index = e.usageIndex == 0 ? 3 : e.usageIndex == 1 ? 4 : -1; break;
            case declusage::BlendIndices: index = 5; break;
            case declusage::BlendWeight: index = 6; break;
            default: break;
            }
            if (index < 0) continue;
            const void* at = reinterpret_cast<const void*>(uintptr_t(e.offset));
            glEnableVertexAttribArray(GLuint(index));
            switch (e.type) {
            case decltype_::Float2: glVertexAttribPointer(GLuint(index), 2, GL_FLOAT, GL_FALSE, GLsizei(stride), at); break;
            case decltype_::Float3: glVertexAttribPointer(GLuint(index), 3, GL_FLOAT, GL_FALSE, GLsizei(stride), at); break;
            case decltype_::Float4: glVertexAttribPointer(GLuint(index), 4, GL_FLOAT, GL_FALSE, GLsizei(stride), at); break;
            case decltype_::Color:
                // Blend indices stored as a colour are the bytes in order; a colour is BGRA.
                if (e.usage == declusage::BlendIndices)
                    glVertexAttribPointer(GLuint(index), 4, GL_UNSIGNED_BYTE, GL_FALSE, GLsizei(stride), at);
                else
                    glVertexAttribPointer(GLuint(index), GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride), at);
                break;
            case decltype_::UByte4: glVertexAttribPointer(GLuint(index), 4, GL_UNSIGNED_BYTE, GL_FALSE, GLsizei(stride), at); break;
            default: glDisableVertexAttribArray(GLuint(index)); break;
            }
        }
    }

    bool DeclarationHas(uint8_t usage) const {
        for (uint32_t k = 0; k < m_declCount; ++k)
            if (m_decl[k].usage == usage) return true;
        return false;
    }

    void SetupAttributes(uint32_t format, uint32_t stride) {
        uintptr_t offset = 0;
        for (GLuint i = 0; i < 7; ++i) glDisableVertexAttribArray(i);
        auto attrib = [&](GLuint index, GLint size, GLenum type, GLboolean norm) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, type, norm, GLsizei(stride), reinterpret_cast<const void*>(offset));
        };
        if ((format & fvf::PositionMask) == fvf::XYZRHW) { attrib(0, 4, GL_FLOAT, GL_FALSE); offset += 16; }
        else { attrib(0, 3, GL_FLOAT, GL_FALSE); offset += 12; }
        if (format & fvf::Normal) { attrib(1, 3, GL_FLOAT, GL_FALSE); offset += 12; }
        if (format & fvf::Diffuse) { attrib(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE); offset += 4; }
        if (format & fvf::Specular) offset += 4;
        uint32_t texCount = (format & fvf::TexCountMask) >> fvf::TexCountShift;
        if (texCount >= 1) { attrib(3, 2, GL_FLOAT, GL_FALSE); offset += 8; }
        if (texCount >= 2) { attrib(4, 2, GL_FLOAT, GL_FALSE); offset += 8; }
        glVertexAttrib4f(2, 1, 1, 1, 1);
    }

    // The fixed pipeline's uniforms of the active program, set only when their value differs from
    // the one that program holds: every uniform set makes the driver take the program's constants
    // anew at the next draw, and most draws change none of them.
    ProgramUniforms& ActiveUniforms() {
        auto it = m_fixedUniforms.find(m_activeProgram);
        if (it != m_fixedUniforms.end()) return it->second;
        ProgramUniforms& u = m_fixedUniforms[m_activeProgram];
        for (size_t i = 0; i < kFixedUniformCount; ++i)
            u.location[i] = glGetUniformLocation(m_activeProgram, kFixedUniformNames[i]);
        return u;
    }
    // The uniform's location when the value differs from the one last set (which it then becomes), else -1.
    GLint Changed(ProgramUniforms& u, FixedUniform which, const void* value, size_t bytes) {
        const GLint location = u.location[which];
        if (location < 0) return -1;
        std::vector<uint8_t>& last = u.value[which];
        if (last.size() == bytes && std::memcmp(last.data(), value, bytes) == 0) return -1;
        const uint8_t* from = static_cast<const uint8_t*>(value);
        last.assign(from, from + bytes);
        return location;
    }
    void Uniform1i(ProgramUniforms& u, FixedUniform which, GLint v) {
        if (const GLint l = Changed(u, which, &v, sizeof v); l >= 0) glUniform1i(l, v);
    }
    void Uniform1f(ProgramUniforms& u, FixedUniform which, float v) {
        if (const GLint l = Changed(u, which, &v, sizeof v); l >= 0) glUniform1f(l, v);
    }
    void Uniform4f(ProgramUniforms& u, FixedUniform which, float x, float y, float z, float w) {
        const float v[4] = {x, y, z, w};
        if (const GLint l = Changed(u, which, v, sizeof v); l >= 0) glUniform4fv(l, 1, v);
    }
    void UniformMatrix(ProgramUniforms& u, FixedUniform which, const float* m, GLsizei count) {
        if (const GLint l = Changed(u, which, m, sizeof(float) * 16 * size_t(count)); l >= 0)
            glUniformMatrix4fv(l, count, GL_FALSE, m);
    }
    // Arrays of count elements of n components (1 to 4).
    void UniformIv(ProgramUniforms& u, FixedUniform which, int n, const GLint* v, GLsizei count) {
        const GLint l = Changed(u, which, v, sizeof(GLint) * size_t(n) * size_t(count));
        if (l < 0) return;
        if (n == 1) glUniform1iv(l, count, v);
        else if (n == 2) glUniform2iv(l, count, v);
        else glUniform4iv(l, count, v);
    }
    void UniformFv(ProgramUniforms& u, FixedUniform which, int n, const float* v, GLsizei count) {
        const GLint l = Changed(u, which, v, sizeof(float) * size_t(n) * size_t(count));
        if (l < 0) return;
        if (n == 3) glUniform3fv(l, count, v);
        else glUniform4fv(l, count, v);
    }
    void ColorUniform(ProgramUniforms& u, FixedUniform which, const Color4& c) { Uniform4f(u, which, c.r, c.g, c.b, c.a); }
    void ColorUniform(ProgramUniforms& u, FixedUniform which, uint32_t argb) {
        Uniform4f(u, which, float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                  float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
    }

    void ApplyState() {
        const bool pretransformed = (m_fvf & fvf::PositionMask) == fvf::XYZRHW;
        // Fog: the table mode wins over the vertex mode, as on the original.
        int fogMode = 0;
        if (m_rs[rs::FogEnable] && !pretransformed)
            fogMode = int(m_rs[rs::FogTableMode] != fog::None ? m_rs[rs::FogTableMode] : m_rs[rs::FogVertexMode]);
        GLint hasTex[kMaxStages];
        for (uint32_t s = 0; s < kMaxStages; ++s) hasTex[s] = m_textures[s] && !m_textures[s]->IsVolume() && !m_textures[s]->IsCube();
        PixelProgram* pass = m_pixelProgram && m_pixelProgram <= m_pixelPrograms.size()
                                 ? &m_pixelPrograms[m_pixelProgram - 1]
                                 : nullptr;
        m_activeProgram = pass ? LinkedProgram(*pass) : 0;
        m_effectActive = m_activeProgram != 0;
        if (m_effectActive) {
            int32_t textured = 0;
            for (uint32_t st = 0; st < kMaxStages; ++st) textured |= hasTex[st] ? 1 << st : 0;
            const PassStateKey key{textured, m_rs[rs::AlphaTestEnable] != 0 ? int32_t(m_rs[rs::AlphaFunc]) : 0,
                                   fogMode != 0};
            m_activeProgram = PassProgram(*pass, m_activeProgram, key);
        }
        if (!m_effectActive) m_activeProgram = FixedProgram(CurrentStageKey(hasTex, fogMode != 0, pretransformed));
        glUseProgram(m_activeProgram);
        ProgramUniforms& u = ActiveUniforms();
        const bool flipped = TargetIsTexture();
        Uniform1f(u, kUTargetFlip, flipped ? -1.0f : 1.0f);
        glFrontFace(flipped ? GL_CCW : GL_CW);
        if (m_effectActive)
            for (const auto& [name, values] : m_programConstants) {
                if (const GLint location = Loc(name); location >= 0)
                    glUniform4fv(location, GLsizei(values.size() / 4), values.data());
                // A constant under a fixed uniform's name (each begins with 'u'): the value that
                // uniform was last given is gone.
                if (name[0] == 'u')
                    for (size_t i = 0; i < kFixedUniformCount; ++i)
                        if (name == kFixedUniformNames[i]) u.value[i].clear();
            }
        // Output merger.
        if (m_rs[rs::AlphaBlendEnable]) {
            glEnable(GL_BLEND);
            glBlendFunc(BlendFactor(m_rs[rs::SrcBlend]), BlendFactor(m_rs[rs::DestBlend]));
        } else {
            glDisable(GL_BLEND);
        }
        if (m_rs[rs::ZEnable]) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(CompareFunc(m_rs[rs::ZFunc]));
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glDepthMask(m_rs[rs::ZWriteEnable] ? GL_TRUE : GL_FALSE);
        // A plane switched off is handed on as none (every distance 0): the software rasteriser cut the
        // main view at the water's reflection plane after its pass had switched it off.
        const bool clipping = (m_rs[rs::ClipPlaneEnable] & 1u) != 0;
        if (clipping)
            glEnable(GL_CLIP_DISTANCE0);
        else
            glDisable(GL_CLIP_DISTANCE0);
        const float* plane = m_clipPlanes[0];
        Uniform4f(u, kUClipPlane, clipping ? plane[0] : 0.0f, clipping ? plane[1] : 0.0f, clipping ? plane[2] : 0.0f,
                  clipping ? plane[3] : 0.0f);
        uint32_t cullMode = m_rs[rs::CullMode];
        if (cullMode == cull::None || pretransformed) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(cullMode == cull::CCW ? GL_BACK : GL_FRONT);
        }
        glPolygonMode(GL_FRONT_AND_BACK, m_rs[rs::FillMode] == 2 ? GL_LINE : m_rs[rs::FillMode] == 1 ? GL_POINT : GL_FILL);

        // Vertex stage.
        Uniform1i(u, kUPretransformed, pretransformed);
        Uniform4f(u, kUViewport, float(m_viewport.x), float(m_viewport.y), float(std::max(1u, m_viewport.width)),
                    float(std::max(1u, m_viewport.height)));
        UniformMatrix(u, kUWorld, &m_world.m[0][0], 1);
        UniformMatrix(u, kUView, &m_view.m[0][0], 1);
        UniformMatrix(u, kUProj, &m_proj.m[0][0], 1);
        UniformMatrix(u, kUTexMatrix0, &m_texture0.m[0][0], 1);
        Uniform1i(u, kUTexTransform0, m_tss[0][tss::TextureTransformFlags] == tss::TtffCount2);
        const bool declared = m_declCount > 0;
        Uniform1i(u, kUHasNormal, declared ? DeclarationHas(declusage::Normal) : (m_fvf & fvf::Normal) != 0);
        Uniform1i(u, kUHasColor, declared ? DeclarationHas(declusage::Color) : (m_fvf & fvf::Diffuse) != 0);
        const bool skinned = declared && m_rs[rs::IndexedVertexBlendEnable] != 0 &&
                             DeclarationHas(declusage::BlendIndices) && DeclarationHas(declusage::BlendWeight);
        Uniform1i(u, kUSkinned, skinned);
        if (skinned) UniformMatrix(u, kUPalette, &m_palette[0].m[0][0], GLsizei(kMaxPalette));
        Uniform1i(u, kULighting, m_rs[rs::Lighting] != 0);
        Uniform1i(u, kUColorVertex, m_rs[rs::ColorVertex] != 0);
        ColorUniform(u, kUAmbient, m_rs[rs::Ambient]);
        ColorUniform(u, kUMatDiffuse, m_material.diffuse);
        ColorUniform(u, kUMatAmbient, m_material.ambient);
        ColorUniform(u, kUMatEmissive, m_material.emissive);
        int count = 0;
        GLint types[kMaxLights];
        float diffuse[kMaxLights][4], ambient[kMaxLights][4], pos[kMaxLights][3], dir[kMaxLights][3],
            params[kMaxLights][4], att[kMaxLights][3];
        for (uint32_t i = 0; i < kMaxLights; ++i) {
            if (!m_lightOn[i]) continue;
            const Light& l = m_lights[i];
            types[count] = GLint(l.type);
            const float d[4] = {l.diffuse.r, l.diffuse.g, l.diffuse.b, l.diffuse.a};
            const float a[4] = {l.ambient.r, l.ambient.g, l.ambient.b, l.ambient.a};
            std::memcpy(diffuse[count], d, sizeof d);
            std::memcpy(ambient[count], a, sizeof a);
            pos[count][0] = l.position.x; pos[count][1] = l.position.y; pos[count][2] = l.position.z;
            dir[count][0] = l.direction.x; dir[count][1] = l.direction.y; dir[count][2] = l.direction.z;
            params[count][0] = l.range > 0.0f ? l.range : 1e30f;
            params[count][1] = l.falloff;
            params[count][2] = std::cos(l.theta * 0.5f);
            params[count][3] = std::cos(l.phi * 0.5f);
            att[count][0] = l.attenuation0; att[count][1] = l.attenuation1; att[count][2] = l.attenuation2;
            ++count;
        }
        Uniform1i(u, kULightCount, count);
        if (count > 0) {
            UniformIv(u, kULightType, 1, types, count);
            UniformFv(u, kULightDiffuse, 4, &diffuse[0][0], count);
            UniformFv(u, kULightAmbient, 4, &ambient[0][0], count);
            UniformFv(u, kULightPos, 3, &pos[0][0], count);
            UniformFv(u, kULightDir, 3, &dir[0][0], count);
            UniformFv(u, kULightParams, 4, &params[0][0], count);
            UniformFv(u, kULightAtt, 3, &att[0][0], count);
        }
        Uniform1i(u, kUFogMode, fogMode);
        Uniform1i(u, kUFogRange, m_rs[rs::RangeFogEnable] != 0);
        Uniform1f(u, kUFogStart, BitsFloat(m_rs[rs::FogStart]));
        Uniform1f(u, kUFogEnd, BitsFloat(m_rs[rs::FogEnd]));
        Uniform1f(u, kUFogDensity, BitsFloat(m_rs[rs::FogDensity]));
        Uniform1i(u, kUFog, fogMode != 0);
        ColorUniform(u, kUFogColor, m_rs[rs::FogColor]);

        // Pixel stage.
        BindTextures();
        UniformIv(u, kUHasTex, 1, hasTex, m_effectActive ? GLsizei(kMaxStages) : 2);
        GLint stages[8], alphaArgs[4];
        for (int s = 0; s < 2; ++s) {
            stages[s * 4 + 0] = GLint(m_tss[s][tss::ColorOp]);
            stages[s * 4 + 1] = GLint(m_tss[s][tss::ColorArg1]);
            stages[s * 4 + 2] = GLint(m_tss[s][tss::ColorArg2]);
            stages[s * 4 + 3] = GLint(m_tss[s][tss::AlphaOp]);
            alphaArgs[s * 2 + 0] = GLint(m_tss[s][tss::AlphaArg1]);
            alphaArgs[s * 2 + 1] = GLint(m_tss[s][tss::AlphaArg2]);
        }
        UniformIv(u, kUStage, 4, stages, 2);
        UniformIv(u, kUStageAlpha, 2, alphaArgs, 2);
        ColorUniform(u, kUTFactor, m_rs[rs::TextureFactor]);
        Uniform1i(u, kUAlphaTest, m_rs[rs::AlphaTestEnable] != 0);
        Uniform1i(u, kUAlphaFunc, GLint(m_rs[rs::AlphaFunc]));
        Uniform1f(u, kUAlphaRef, float(m_rs[rs::AlphaRef] & 0xFF) / 255.0f);
    }

    SDL_Window* m_sdlWindow = nullptr;
    SDL_GLContext m_context = nullptr;
    SDL_GLContext m_loaderContext = nullptr;
    GLuint m_loaderVao = 0;
    std::thread::id m_ownerThread;
    std::thread::id m_lastThread;
    // Frame calls and uploads of the main and a loading thread go one at a time.
    std::recursive_mutex m_apiLock;
    bool m_windowGone = false;  // the main window was destroyed before the device
    bool m_videoInit = false;
    // The scene and the thread inside it, under the scene lock.
    std::mutex m_sceneMutex;
    std::condition_variable m_sceneEnded;
    bool m_inScene = false;
    uint32_t m_countedTarget = 0;  // the target last bound, for the counts
    std::thread::id m_sceneThread;
    bool m_adapterRead = false;
    bool m_s3tc = false;
    bool m_softwareDriver = false;  // llvmpipe or softpipe
    int m_swapInterval = 1;
    AdapterInfo m_adapter;
    GLuint m_program = 0, m_vao = 0, m_vbo = 0, m_ebo = 0;
    std::map<GLuint, std::map<std::string, GLint>> m_locations;
    std::unordered_map<GLuint, ProgramUniforms> m_fixedUniforms;
    GLuint m_activeProgram = 0;
    bool m_effectActive = false;  // an effect pass's pixel program, not the fixed pipeline's
    struct StageProgram {
        uint32_t draws = 0;
        GLuint program = 0;
        bool failed = false;
    };
    std::map<StageKey, StageProgram> m_stagePrograms;
    uint32_t m_stageProgramsMade = 0;
    static constexpr uint32_t kStageProgramsAtMost = 12;
    static constexpr uint32_t kStageStatesCounted = 256;  // states counted towards a program at most
    static constexpr uint32_t kDrawsBeforeOwnProgram = 32;
    uint32_t m_flatProgramsMade = 0;
    static constexpr uint32_t kFlatProgramsAtMost = 16;
    static constexpr uint32_t kDrawsBeforeOwnFlatProgram = 1;
    GLuint m_flatVertex = 0;  // the vertex stage of the flat programs
    // Pass variants made at most (each, like a stage program, a megabyte or more of machine code).
    static constexpr uint32_t kPassVariantsAtMost = 8;
    uint32_t m_passVariantsMade = 0;
    std::vector<PixelProgram> m_pixelPrograms;  // handle n is entry n - 1
    std::unordered_map<std::string, uint32_t> m_programBySource;
    GLuint m_programVertex = 0;  // the vertex stage every pixel program links with
    // Stage s's volume texture is bound on unit kVolumeUnit + s.
    static constexpr GLint kVolumeUnit = 8;
    bool m_volumeBound[kMaxStages] = {};
    // Stage s's cube texture is bound on unit kCubeUnit + s.
    static constexpr GLint kCubeUnit = 16;
    bool m_cubeBound[kMaxStages] = {};
    std::map<GLuint, GLuint> m_fbos;
    uint32_t m_boundTarget = ~0u;
    mutable std::unordered_map<uint32_t, std::unordered_map<std::string, bool>> m_programReads;
    GLuint m_pictureFbo = 0, m_pictureColour = 0, m_pictureDepth = 0;
    GLint m_pictureWidth = 0, m_pictureHeight = 0;
    // Where the back buffer may differ from the kept picture, while every write into it since it last
    // matched went through Draw or Clear and no present lost its pixels.
    DamageGrid m_damage, m_depthDamage;  // colour; depth and stencil
    bool m_damageKnown = false;
    // MarkDrawn's placed vertices of the draw's index range, and which of them are placed.
    std::vector<PlacedVertex> m_placed;
    std::vector<uint8_t> m_placedDone;
    int m_damageDrawableW = 0, m_damageDrawableH = 0;
    GlxCalls m_glx;
    // The window's size the software rasteriser's buffers were made at, which a copy present may
    // put out whole; 0 until a swap has made them at the window's size.
    int m_copyWidth = 0, m_copyHeight = 0;
};

bool ReadTextureBack(const Texture& texture, uint32_t level, uint8_t* out, size_t size) {
    GLDevice* device = g_readerDevice.load();
    return device && device->ReadBack(texture, level, out, size);
}

}  // namespace

std::unique_ptr<RenderDevice> CreateGLDevice() { return std::make_unique<GLDevice>(); }

void* OpenGLTestWindow(int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    return SDL_CreateWindow("Kavel", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

void CloseGLTestWindow(void* window) {
    if (window) SDL_DestroyWindow(static_cast<SDL_Window*>(window));
}

}  // namespace gfx
