#pragma once
// The resources of a sun lens flare: three flare images, twelve elements (image, size, position on
// the flare line, colour) and room for one screen quad per element. Nothing draws it yet.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

class Nuvor3D;
class NuvorImageTexture;
namespace gfx { class VertexBuffer; }

struct LensFlareElement {
    int32_t image = 0;  // 1..3
    float size = 0.0f;
    float position = 0.0f;
    float colour[4] = {};
};

class NuvorLensFlare {
public:
    static constexpr int32_t kElements = 12;
    static constexpr uint32_t kVertexFormat = 0x144;  // position with rhw, diffuse, one texture pair
    static constexpr uint32_t kVertexBytesPerElement = 6 * 28;
    static const LensFlareElement kElementTable[kElements];

    NuvorLensFlare();
    virtual ~NuvorLensFlare();
    NuvorLensFlare(const NuvorLensFlare&) = delete;
    NuvorLensFlare& operator=(const NuvorLensFlare&) = delete;

    // The device's result of the vertex buffer creation (0 when there are no elements).
    int32_t Init(const std::string& folder, Nuvor3D* root);
    // The sky dome calls it every frame; how the elements lie along the flare line is not settled.
    void Draw(float x, float y, float z, int32_t width, int32_t height, int32_t flag) {}

    float GetRandomFactor() const { return m_randomFactor; }
    int32_t GetElementCount() const { return m_elementCount; }
    const LensFlareElement& GetElement(int32_t i) const { return m_elements[size_t(i)]; }
    gfx::VertexBuffer* GetVertexBuffer() const { return m_vertexBuffer; }
    bool HasImage(int32_t image) const { return image >= 1 && image <= 3 && m_images[size_t(image - 1)] != nullptr; }

private:
    std::string m_folder;
    float m_randomFactor;
    float m_value = 800.0f;
    gfx::VertexBuffer* m_vertexBuffer = nullptr;
    int32_t m_elementCount = 0;
    std::array<std::unique_ptr<NuvorImageTexture>, 3> m_images;
    std::array<LensFlareElement, kElements> m_elements{};
    Nuvor3D* m_root = nullptr;
};
