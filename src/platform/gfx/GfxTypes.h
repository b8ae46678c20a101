/*
 * Gathers the numeric codes, flag bits and plain records that pass between the engine and a render
 * device. Each family of codes sits in a small namespace of its own, so one short name can carry
 * different numbers: Count is 256 in rs, 33 in tss and 14 in samp. The records nest,
 * DeviceSettings holding a PresentParams and AdapterInfo a list of DisplayMode entries, and their
 * scalar members start from defaults. Floats can cross a 32-bit integer slot through FloatBits and
 * BitsFloat.
 */
#pragma once
// Codes and records of the render device. The numeric values are those of the original device
// interface, because the engine compares them, stores them and passes them through unchanged.
#include "platform/gfx/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

using Result = int32_t;

namespace result {
constexpr Result Ok = 0;
// Failure codes have the top bit set, so the cast to the signed Result makes them negative:
// 0x80004005 becomes -2147467259.
constexpr Result Fail = static_cast<Result>(0x80004005u);
constexpr Result OutOfMemory = static_cast<Result>(0x8007000Eu);
constexpr Result DeviceLost = static_cast<Result>(0x88760868u);
constexpr Result DeviceNotReset = static_cast<Result>(0x88760869u);
constexpr Result NotAvailable = static_cast<Result>(0x8876086Au);
constexpr Result InvalidCall = static_cast<Result>(0x8876086Cu);
constexpr Result OutOfVideoMemory = static_cast<Result>(0x8876017Cu);
constexpr Result NotFound = static_cast<Result>(0x88760866u);
constexpr Result InvalidData = static_cast<Result>(0x88760B59u);  // the texture loader's "not an image"
constexpr Result NoDirect3D = static_cast<Result>(0x82000001u);  // the framework's "no API" code
}  // namespace result
// Tests the sign alone, so a new failure code without its top bit set would count as success.
// Positive codes also pass Succeeded, which makes a comparison with Ok the stricter test.
inline bool Failed(Result r) { return r < 0; }
inline bool Succeeded(Result r) { return r >= 0; }

namespace fmt {
constexpr uint32_t Unknown = 0, R8G8B8 = 20, A8R8G8B8 = 21, X8R8G8B8 = 22, R5G6B5 = 23, X1R5G5B5 = 24,
                   A1R5G5B5 = 25, A4R4G4B4 = 26, R3G3B2 = 27, A8 = 28, A8R3G3B2 = 29, X4R4G4B4 = 30,
                   A8B8G8R8 = 32, X8B8G8R8 = 33,
                   D16 = 80, D24S8 = 75, D24X8 = 77, Index16 = 101, Index32 = 102;
// Packs the first character into the lowest byte, so 'D','X','T','1' gives 0x31545844. The uint8_t
// casts keep a negative char from spreading its sign into the higher bytes.
constexpr uint32_t FourCC(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}
constexpr uint32_t DXT1 = FourCC('D', 'X', 'T', '1'), DXT2 = FourCC('D', 'X', 'T', '2'),
                   DXT3 = FourCC('D', 'X', 'T', '3'), DXT5 = FourCC('D', 'X', 'T', '5');
// Bytes per pixel of an uncompressed colour format, 0 for the others.
uint32_t BytesPerPixel(uint32_t format);
const char* Name(uint32_t format);
}  // namespace fmt

namespace rs {  // render states
// The numbers are sparse. Count is an exclusive upper bound, well above the highest state listed
// (BlendOp, 171), and not the number of names.
constexpr uint32_t ZEnable = 7, FillMode = 8, ShadeMode = 9, ZWriteEnable = 14, AlphaTestEnable = 15,
                   SrcBlend = 19, DestBlend = 20, CullMode = 22, ZFunc = 23, AlphaRef = 24, AlphaFunc = 25,
                   DitherEnable = 26, AlphaBlendEnable = 27, FogEnable = 28, SpecularEnable = 29,
                   FogColor = 34, FogTableMode = 35, FogStart = 36, FogEnd = 37, FogDensity = 38,
                   RangeFogEnable = 48, StencilEnable = 52, TextureFactor = 60, Lighting = 137,
                   Ambient = 139, FogVertexMode = 140, ColorVertex = 141, NormalizeNormals = 143,
                   ClipPlaneEnable = 152, MultisampleAntialias = 161, IndexedVertexBlendEnable = 167, BlendOp = 171,
                   Count = 256;
}
namespace blend {
constexpr uint32_t Zero = 1, One = 2, SrcColor = 3, InvSrcColor = 4, SrcAlpha = 5, InvSrcAlpha = 6,
                   DestAlpha = 7, InvDestAlpha = 8, DestColor = 9, InvDestColor = 10;
}
namespace cmp {
// Less one, each value is a three-bit mask: 1 for less, 2 for equal, 4 for greater. LessEqual is
// 4, and 4 - 1 = 3 joins less and equal. The order also matches GL_NEVER to GL_ALWAYS, so
// reordering would break both relations.
constexpr uint32_t Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6,
                   GreaterEqual = 7, Always = 8;
}
namespace cull { constexpr uint32_t None = 1, CW = 2, CCW = 3; }
namespace fog { constexpr uint32_t None = 0, Exp = 1, Exp2 = 2, Linear = 3; }
namespace tss {  // texture-stage states and their values
constexpr uint32_t ColorOp = 1, ColorArg1 = 2, ColorArg2 = 3, AlphaOp = 4, AlphaArg1 = 5, AlphaArg2 = 6,
                   TexCoordIndex = 11, Count = 33;
constexpr uint32_t OpDisable = 1, OpSelectArg1 = 2, OpSelectArg2 = 3, OpModulate = 4, OpModulate2x = 5,
                   OpModulate4x = 6, OpAdd = 7;
// ArgCurrent means the result of the previous stage, which is how a chain of stages builds up one
// colour.
constexpr uint32_t ArgDiffuse = 0, ArgCurrent = 1, ArgTexture = 2, ArgTFactor = 3;
}
namespace samp {
constexpr uint32_t AddressU = 1, AddressV = 2, AddressW = 3, MagFilter = 5, MinFilter = 6, MipFilter = 7, MipMapLodBias = 8,
                   MaxMipLevel = 9, Count = 14;
// FilterNone has its use as a MipFilter value, where it turns mipmapping off.
constexpr uint32_t FilterNone = 0, FilterPoint = 1, FilterLinear = 2;
constexpr uint32_t AddressWrap = 1, AddressMirror = 2, AddressClamp = 3;
}
namespace ts {  // transform slots
// World starts a range rather than naming one slot: WorldMatrix(3) is slot 259, so no other
// transform may be numbered just above 256.
constexpr uint32_t View = 2, Projection = 3, Texture0 = 16, World = 256;
// The matrices of indexed vertex blending: entry n of the world palette (0 is the world itself).
constexpr uint32_t WorldMatrix(uint32_t n) { return World + n; }
}
namespace clear { constexpr uint32_t Target = 1, ZBuffer = 2, Stencil = 4; }
namespace fvf {
// The position kind and the texture count are fields, not single flags: mask first, then compare
// or shift. Tex1 and Tex2 hold counts in bits 8 to 11, so or-ing them gives 3 sets. XYZ | Normal |
// Tex1 is 0x112, and (0x112 & TexCountMask) >> TexCountShift is 1.
constexpr uint32_t XYZ = 0x2, XYZRHW = 0x4, PositionMask = 0xE, Normal = 0x10, Diffuse = 0x40,
                   Specular = 0x80, TexCountShift = 8, TexCountMask = 0xF00, Tex1 = 0x100, Tex2 = 0x200;
// Bytes per vertex of a vertex format.
uint32_t Stride(uint32_t format);
}
// Vertex declarations: the stream-0 layouts that fixed-function formats cannot describe (skinned
// records with blend indices and weights).
namespace decltype_ {
// Color and UByte4 both take four bytes, but Color reads as fractions from 0 to 1 and UByte4 as
// whole numbers, which blend indices need. The namespace has a trailing underscore because
// decltype is a keyword.
constexpr uint8_t Float2 = 1, Float3 = 2, Float4 = 3, Color = 4, UByte4 = 5;
}
namespace declusage {
constexpr uint8_t Position = 0, BlendWeight = 1, BlendIndices = 2, Normal = 3, TexCoord = 5, Tangent = 6, Color = 10;
}
// One attribute inside a stream-0 vertex. The type takes a decltype_ value and the usage a
// declusage value; usageIndex tells apart elements that share a usage, such as two sets of texture
// coordinates.
struct VertexElement {
    uint16_t offset = 0;
    uint8_t type = 0;
    uint8_t usage = 0;
    uint8_t usageIndex = 0;
};
namespace prim {
constexpr uint32_t PointList = 1, LineList = 2, LineStrip = 3, TriangleList = 4, TriangleStrip = 5,
                   TriangleFan = 6;
}
namespace lighttype { constexpr uint32_t Point = 1, Spot = 2, Directional = 3; }
namespace caps {
constexpr uint32_t DevHwTransformAndLight = 0x10000, DevPureDevice = 0x100000;
constexpr uint32_t Caps2FullscreenGamma = 0x20000, Caps2DynamicTextures = 0x20000000;
constexpr uint32_t RasterWBuffer = 0x40000, RasterFogRange = 0x10000, RasterWFog = 0x100000;
// Puts major in bits 8 to 15 and minor below it, so minor must stay under 256. Version 3.0 gives
// 0xFFFE0300, which is above 2.0 at 0xFFFE0200, so versions of one shader kind compare as plain
// integers. Pixel versions carry a different upper half and must not be compared with vertex ones.
constexpr uint32_t VertexShaderVersion(uint32_t major, uint32_t minor) { return 0xFFFE0000u | major << 8 | minor; }
constexpr uint32_t PixelShaderVersion(uint32_t major, uint32_t minor) { return 0xFFFF0000u | major << 8 | minor; }
}
namespace create {  // behaviour flags
constexpr uint32_t Multithreaded = 0x4, PureDevice = 0x10, SoftwareVertexProcessing = 0x20,
                   HardwareVertexProcessing = 0x40, MixedVertexProcessing = 0x80;
}
namespace usage {
constexpr uint32_t RenderTarget = 0x1, DepthStencil = 0x2, WriteOnly = 0x8, Dynamic = 0x200,
                   QueryPostPixelShaderBlending = 0x80000;
}
namespace rtype { constexpr uint32_t Surface = 1, Texture = 3; }
namespace pool { constexpr uint32_t Default = 0, Managed = 1, SystemMem = 2; }
namespace lock { constexpr uint32_t ReadOnly = 0x10, Discard = 0x2000, NoOverwrite = 0x1000, NoSysLock = 0x800; }
namespace devtype { constexpr uint32_t Hal = 1, Ref = 2, Sw = 3; }
namespace swap { constexpr uint32_t Discard = 1, Flip = 2, Copy = 3; }
namespace present {
constexpr uint32_t FlagLockableBackBuffer = 0x1;
// IntervalImmediate uses the top bit, so an interval must be kept unsigned; as a signed number it
// would turn negative.
constexpr uint32_t IntervalDefault = 0, IntervalOne = 1, IntervalImmediate = 0x80000000u;
}
namespace multisample { constexpr uint32_t None = 0, NonMaskable = 1; }
namespace gamma { constexpr uint32_t NoCalibration = 0, Calibrate = 1; }

// Copies the bits without converting the value: 1.0f becomes 0x3F800000, not 1. Float-valued
// states such as FogStart need this to fit an integer state slot. The memcpy avoids the undefined
// behaviour of reading a float through an integer pointer.
inline uint32_t FloatBits(float f) { uint32_t u; static_assert(sizeof u == sizeof f); __builtin_memcpy(&u, &f, 4); return u; }
// Undoes FloatBits exactly, bit for bit.
inline float BitsFloat(uint32_t u) { float f; __builtin_memcpy(&f, &u, 4); return f; }

struct Color4 {
    float r = 0, g = 0, b = 0, a = 0;
};

struct Material {
    Color4 diffuse, ambient, specular, emissive;
    float power = 0;
};

struct Light {
    uint32_t type = lighttype::Directional;
    Color4 diffuse, specular, ambient;
    Vector3 position, direction;
    // In the fixed-function model a point or spot light fades by 1 / (attenuation0 + attenuation1
    // * d + attenuation2 * d * d): with 1, 0.1 and 0, a distance of 10 halves it. All three start
    // at zero, so such a light must set at least one of them. Directional lights ignore these and
    // the range.
    float range = 0, falloff = 0, attenuation0 = 0, attenuation1 = 0, attenuation2 = 0, theta = 0, phi = 0;
};

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct PresentParams {
    uint32_t backBufferWidth = 0, backBufferHeight = 0, backBufferFormat = fmt::Unknown, backBufferCount = 1;
    uint32_t multiSampleType = multisample::None, multiSampleQuality = 0;
    uint32_t swapEffect = swap::Discard;
    void* deviceWindow = nullptr;
    bool windowed = true;
    bool enableAutoDepthStencil = true;
    uint32_t autoDepthStencilFormat = fmt::D24S8;
    uint32_t flags = 0;
    uint32_t fullScreenRefreshRate = 0;
    // Presents without waiting for the vertical blank unless the caller picks another interval.
    uint32_t presentationInterval = present::IntervalImmediate;
};

struct DeviceSettings {
    uint32_t adapterOrdinal = 0;
    uint32_t deviceType = devtype::Hal;
    // The display's format, kept apart from pp.backBufferFormat, which starts as Unknown.
    uint32_t adapterFormat = fmt::X8R8G8B8;
    uint32_t behaviorFlags = 0;
    PresentParams pp;
};

// What a device can do, in the original's terms.
struct Caps {
    // Everything but the device type starts at zero, so a Caps that has not been filled in claims
    // no features and a largest texture of 0 by 0.
    uint32_t deviceType = devtype::Hal;
    uint32_t caps2 = 0;
    uint32_t devCaps = 0;
    uint32_t rasterCaps = 0;
    uint32_t maxTextureBlendStages = 0;
    int32_t maxActiveLights = 0;
    uint32_t vertexShaderVersion = 0;
    uint32_t pixelShaderVersion = 0;
    int32_t maxVertexShaderConst = 0;
    uint32_t maxTextureWidth = 0, maxTextureHeight = 0;
    uint32_t textureCaps = 0;  // texcaps bits
    uint32_t vertexProcessingCaps = 0;  // vtxpcaps bits
};
namespace texcaps { constexpr uint32_t Projected = 0x400, CubeMap = 0x800, VolumeMap = 0x2000; }
// TexGen: the fixed pipeline makes texture coordinates from camera-space normals and reflections.
namespace vtxpcaps { constexpr uint32_t TexGen = 0x1; }

struct DisplayMode {
    uint32_t width = 0, height = 0, refreshRate = 0, format = fmt::X8R8G8B8;
};

// The adapter as the device enumeration sees it.
struct AdapterInfo {
    std::string description;
    std::vector<DisplayMode> modes;  // in enumeration order
    DisplayMode desktop;             // the desktop's current mode
    // Adapter formats of the device combinations of the current device.
    std::vector<uint32_t> combinationAdapterFormats;
    // At 64 bits wide, a byte count of 4 GiB or more does not wrap.
    uint64_t availableTextureMemory = 0;
};

struct GammaRamp {
    // A default ramp maps every level to black. An identity ramp has to be filled in, with entry i
    // as i * 257, so that 255 reaches 65535.
    uint16_t red[256] = {}, green[256] = {}, blue[256] = {};
};

struct LockedRect {
    // Bytes from one row to the next. It can exceed the width times the pixel size, so step
    // through rows by pitch. The record frees nothing when it goes away.
    int32_t pitch = 0;
    void* bits = nullptr;
};

}  // namespace gfx
