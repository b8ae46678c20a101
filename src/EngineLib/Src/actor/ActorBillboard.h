#pragma once
// Actor billboards: flat pictures of far actors, queued during a frame and drawn once by the engine
// root's frame step, each facing the engine camera. The picture of a model comes from its billboard
// file in the "\\billboard\\" folder: the quad's size and centre, the texture embedded in the file
// (decoded from memory: nothing the file names is written to disk) and its texture coordinates.
#include "platform/gfx/Math.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Nuvor3D;
namespace gfx { class Texture; }

// The textures of the billboard files, by their name inside the file; decoded once and kept.
class BillboardTextureCache {
public:
    explicit BillboardTextureCache(Nuvor3D* root) : m_root(root) {}
    ~BillboardTextureCache();
    BillboardTextureCache(const BillboardTextureCache&) = delete;
    BillboardTextureCache& operator=(const BillboardTextureCache&) = delete;

    // The texture filed under name, else one decoded from the bytes (none: "texture creation
    // failed!" is reported and null filed, so the name is not tried again).
    gfx::Texture* Get(const std::string& name, const std::vector<uint8_t>& bytes);
    size_t GetCount() const { return m_textures.size(); }
    Nuvor3D* GetRoot() const { return m_root; }

private:
    Nuvor3D* m_root;
    std::map<std::string, gfx::Texture*> m_textures;
};

// The picture of one billboard file.
class Billboard {
public:
    static constexpr const char* kMagic = "KAVELBILLBOARD";
    static constexpr int32_t kMaxString = 1023;
    struct Vertex {
        float x, y, z, rhw, unused1, unused2;
        uint32_t colour;
        float u, v;
    };
    // What a file holds; false for a file that is short, has the wrong magic or a bad length.
    struct File {
        int32_t width = 0, height = 0;
        float centreX = 0, centreY = 0;
        uint32_t extra = 0;
        std::string textureName;
        std::vector<uint8_t> texture;
        float tu1 = 0, tv1 = 0, tu2 = 0, tv2 = 0;
    };
    static bool Parse(const uint8_t* data, size_t size, File& out);

    // Reads root + "\\billboard\\" + fileName; an unreadable file leaves an empty quad and no texture.
    Billboard(BillboardTextureCache& cache, const std::string& fileName, int32_t id, const gfx::Vector3& colour);

    bool IsValid() const { return m_valid; }
    int32_t GetId() const { return m_id; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    uint32_t GetExtra() const { return m_extra; }
    gfx::Texture* GetTexture() const { return m_texture; }
    const Vertex* GetQuad() const { return m_quad; }

private:
    void BuildQuad(const File& file, const gfx::Vector3& colour);

    bool m_valid = false;
    Vertex m_quad[4] = {};
    int32_t m_id = 0;
    int32_t m_width = 0, m_height = 0;
    uint32_t m_extra = 0;
    float m_tu1 = 0, m_tv1 = 0, m_tu2 = 0, m_tv2 = 0;
    gfx::Texture* m_texture = nullptr;
    float m_centreX = 0, m_centreY = 0;
};

class ActorBillboard {
public:
    struct Entry {
        gfx::Vector3 position;  // centre of the picture's bottom edge
        float width = 0.0f, height = 0.0f;
        uint32_t color = 0xFFFFFFFFu;     // packed alpha, red, green, blue
        gfx::Texture* texture = nullptr;  // not owned; none draws the colour alone
    };
    // One corner of a drawn picture: position, colour, texture coordinates.
    struct Vertex {
        float x, y, z;
        uint32_t color;
        float u, v;
    };

    explicit ActorBillboard(Nuvor3D* root);
    // The billboard of id (the first made with it, whatever its file name); made from the file
    // on first request.
    Billboard* GetBillboard(const std::string& fileName, int32_t id);
    size_t GetBillboardCount() const { return m_billboards.size(); }
    // Draws the frame's queue.
    int Flush() { return Draw(); }
    virtual ~ActorBillboard();
    ActorBillboard(const ActorBillboard&) = delete;
    ActorBillboard& operator=(const ActorBillboard&) = delete;

    // Queues a picture for this frame; a picture without area is not queued.
    void Queue(const Entry& entry);
    size_t GetQueuedCount() const { return m_queue.size(); }
    const std::vector<Entry>& GetQueued() const { return m_queue; }
    // Draws the queued pictures facing the camera and empties the queue; 0 when nothing was queued,
    // else the number drawn.
    int Draw();
    // The four corners of a picture for a camera at eye looking at target (up is +y), in strip order.
    static void BuildQuad(const Entry& entry, const gfx::Vector3& eye, const gfx::Vector3& target, Vertex out[4]);

private:
    Nuvor3D* m_root;
    std::vector<std::unique_ptr<Billboard>> m_billboards;
    gfx::Vector3 m_colour{200.0f, 200.0f, 200.0f};
    BillboardTextureCache m_textures;
    std::vector<Entry> m_queue;
};
