#pragma once
// Actor billboards: flat pictures of far actors, queued during a frame and drawn once by the engine
// root's frame step, each facing the engine camera.
#include "platform/gfx/Math.h"

#include <cstdint>
#include <vector>

class Nuvor3D;
namespace gfx { class Texture; }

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
    virtual ~ActorBillboard();
    ActorBillboard(const ActorBillboard&) = delete;
    ActorBillboard& operator=(const ActorBillboard&) = delete;

    // Queues a picture for this frame; a picture without area is not queued.
    void Queue(const Entry& entry);
    size_t GetQueuedCount() const { return m_queue.size(); }
    // Draws the queued pictures facing the camera and empties the queue; 0 when nothing was queued,
    // else the number drawn.
    int Draw();
    // The four corners of a picture for a camera at eye looking at target (up is +y), in strip order.
    static void BuildQuad(const Entry& entry, const gfx::Vector3& eye, const gfx::Vector3& target, Vertex out[4]);

private:
    Nuvor3D* m_root;
    std::vector<Entry> m_queue;
};
