#pragma once
// A cursor picture projected onto the terrain from above (the walk target and no-area cursors of
// target selection): an image map with its alpha map, and the height it is projected from.
#include <memory>
#include <string>

class Nuvor3D;
class NuvorImageTexture;

class NuvorTerrainCursor {
public:
    static constexpr float kDefaultProjectionHeight = 100.0f;

    explicit NuvorTerrainCursor(Nuvor3D* root);
    ~NuvorTerrainCursor();
    NuvorTerrainCursor(const NuvorTerrainCursor&) = delete;
    NuvorTerrainCursor& operator=(const NuvorTerrainCursor&) = delete;

    // Reads the image and alpha maps from the bitmap folder's sub-folder group; false (no picture)
    // when the image map cannot be read.
    bool Load(const char* image, const char* alphaImage, const char* group);
    bool IsLoaded() const { return m_texture != nullptr; }
    const NuvorImageTexture* GetTexture() const { return m_texture.get(); }
    const std::string& GetImageName() const { return m_image; }

    void SetProjectionHeight(float height) { m_projectionHeight = height; }
    float GetProjectionHeight() const { return m_projectionHeight; }

private:
    Nuvor3D* m_root;
    std::unique_ptr<NuvorImageTexture> m_texture;
    std::string m_image;
    float m_projectionHeight = kDefaultProjectionHeight;
};
