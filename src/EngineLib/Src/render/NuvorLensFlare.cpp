/*
 * Builds the sun flare's resources in Init: the images, a per-instance copy of the constant
 * element table and a managed vertex buffer sized for all elements. The images go with their
 * unique_ptr, while the vertex buffer is a counted device object released by hand, in the
 * destructor and again whenever Init is repeated. Missing images do not stop Init; its result
 * speaks only for the device and the buffer.
 */
#include "EngineLib/Src/render/NuvorLensFlare.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorImageTexture.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "platform/Random.h"

const LensFlareElement NuvorLensFlare::kElementTable[kElements] = {
    {2, 0.1f, 0.8f, {0.7f, 0.5f, 0.0f, 0.2f}},   {2, 0.01f, 0.7f, {1.0f, 0.0f, 0.0f, 0.7f}},
    {1, 0.05f, 0.6f, {1.0f, 1.0f, 0.0f, 0.5f}},  {3, 0.13f, 0.5f, {1.0f, 1.0f, 0.0f, 0.5f}},
    {1, 0.05f, 0.4f, {1.0f, 0.5f, 0.0f, 1.0f}},  {2, 0.05f, 0.1f, {1.0f, 1.0f, 0.5f, 0.5f}},
    {1, 0.05f, -0.2f, {1.0f, 0.0f, 0.0f, 1.0f}}, {2, 0.09f, -0.3f, {1.0f, 1.0f, 0.6f, 0.5f}},
    {1, 0.15f, -0.4f, {1.0f, 0.7f, 0.0f, 0.3f}}, {3, 0.15f, -0.7f, {1.0f, 0.5f, 0.0f, 0.2f}},
    {2, 0.32f, -1.0f, {1.0f, 0.7f, 0.0f, 0.4f}}, {3, 0.4f, -1.3f, {1.0f, 0.0f, 0.0f, 0.7f}},
};

// The mask keeps 15 bits, so the quotient runs from 0 to 1 and the factor from 0.5 to 1: a draw of
// 0 gives 0.5, 32767 gives 1.0.
NuvorLensFlare::NuvorLensFlare() : m_randomFactor((float(plat::Rand() & 0x7FFF) / 32767.0f + 1.0f) * 0.5f) {}

NuvorLensFlare::~NuvorLensFlare() {
    if (m_vertexBuffer) m_vertexBuffer->Release();
    m_vertexBuffer = nullptr;
}

int32_t NuvorLensFlare::Init(const std::string& folder, Nuvor3D* root) {
    m_folder = folder;
    m_root = root;
    m_elementCount = kElements;
    static const char* const kImages[3][2] = {{"LensFlare01.emp", "LensFlare01_a.emp"},
                                              {"LensFlare02.emp", "LensFlare02_a.emp"},
                                              {"LensFlare03.emp", "LensFlare03_a.emp"}};
    for (size_t i = 0; i < 3; ++i) {
        m_images[i] = std::make_unique<NuvorImageTexture>(root, NuvorMultiRender::GetInstance());
        // A failed image leaves its slot null, which HasImage reports as false for that 1-based
        // number.
        if (!m_images[i]->BuildFromImageMaps(kImages[i][0], kImages[i][1], "effect")) m_images[i].reset();
    }
    for (int32_t i = 0; i < kElements; ++i) m_elements[size_t(i)] = kElementTable[i];
    // Released ahead of the early returns, so a repeated Init that finds no device leaves null and
    // not the earlier buffer.
    if (m_vertexBuffer) m_vertexBuffer->Release();
    m_vertexBuffer = nullptr;
    if (m_elementCount == 0) return 0;
    NuvorDevice* device = root ? root->GetDevice() : nullptr;
    if (!device) return int32_t(gfx::result::InvalidCall);
    // 12 elements of 6 vertices at 28 bytes make 2016 bytes.
    const gfx::Result r = device->GetD3DDevice()->CreateVertexBuffer(
        uint32_t(m_elementCount) * kVertexBytesPerElement, 0, kVertexFormat, gfx::pool::Managed, &m_vertexBuffer);
    if (r != gfx::result::Ok) m_vertexBuffer = nullptr;
    return int32_t(r);
}
