#pragma once
// An entity's collision shape: its two radii (culling reads the bounding radius, entity distances
// the horizontal one), a pending mark while the model's boxes have not arrived, and the shape that
// answers the physics queries: nothing, a box, or a collision model built by the actor cache.
#include "Actor/ActorCacheManager.h"
#include "Actor/CollisionGeometry.h"
#include "Network/NuvorID.h"

#include <memory>
#include <string>
#include <vector>

class EntityObjectClass;
class CEntityScript;
class CollisionMesh;
struct TriangleBlock12;

inline gfx::Vector3 ToGfx(const Vector3& v) { return gfx::Vector3(v.x, v.y, v.z); }
inline Vector3 FromGfx(const gfx::Vector3& v) { return Vector3(v.x, v.y, v.z); }

// The template record of an entity (collision kind, moving flag, collision file), or null.
const CEntityScript* CollisionTemplate(const EntityObjectClass* entity);
// Whether the entity's template makes its shape follow the entity at every test.
bool TemplateMoves(const EntityObjectClass* entity);

class EntityCollisionBase {
public:
    explicit EntityCollisionBase(int shape = 0) : m_shape(shape) {}
    virtual ~EntityCollisionBase() = default;
    EntityCollisionBase(const EntityCollisionBase&) = delete;
    EntityCollisionBase& operator=(const EntityCollisionBase&) = delete;

    // 0 none, 1 box, 2 model; any other template value behaves as none.
    int GetShape() const { return m_shape; }

    // Debug drawing of the shape.
    virtual void RenderBox(EntityObjectClass* entity) { (void)entity; }
    // Appends pool copies of the shape's triangles near the cube.
    virtual void CollectTriangles(EntityObjectClass* entity, std::vector<Triangle*>& list,
                                  const gfx::Vector3& cubeMin, const gfx::Vector3& cubeMax, bool flag,
                                  float margin) {
        (void)entity, (void)list, (void)cubeMin, (void)cubeMax, (void)flag, (void)margin;
    }
    // The bounds arguments are passed as (-1, -1, -1)-(1, 1, 1) and read by no shape.
    virtual bool IntersectWalls(const gfx::Vector3& from, const gfx::Vector3& to, const gfx::Vector3& boundsMin,
                                const gfx::Vector3& boundsMax, EntityObjectClass* entity, gfx::Vector3* hit,
                                gfx::Vector3* normal, float* distance) {
        (void)from, (void)to, (void)boundsMin, (void)boundsMax, (void)entity, (void)hit, (void)normal,
            (void)distance;
        return false;
    }
    virtual bool IntersectSegment(const gfx::Vector3& from, const gfx::Vector3& to, const gfx::Vector3& boundsMin,
                                  const gfx::Vector3& boundsMax, EntityObjectClass* entity, gfx::Vector3* hit,
                                  gfx::Vector3* normal, float* distance) {
        (void)from, (void)to, (void)boundsMin, (void)boundsMax, (void)entity, (void)hit, (void)normal,
            (void)distance;
        return false;
    }

    // Set-up by the template database.
    virtual void SetBox(const Vector3& min, const Vector3& max, EntityObjectClass* entity) {
        (void)min, (void)max, (void)entity;
    }
    virtual void RefreshBox(const Vector3& min, const Vector3& max, EntityObjectClass* entity) {
        (void)min, (void)max, (void)entity;
    }
    virtual void Load(const std::string& path, const Vector3& position, const Vector3& angles) {
        (void)path, (void)position, (void)angles;
    }

    float boundingRadius = 0.0f;  // the culling sphere's radius
    float horizontalRadius = 0.0f;
    bool pending = false;

private:
    int m_shape;
};

class CBoxCollisionBase : public EntityCollisionBase {
public:
    CBoxCollisionBase() : EntityCollisionBase(1) {}
    ~CBoxCollisionBase() override;

    void RenderBox(EntityObjectClass* entity) override;
    void CollectTriangles(EntityObjectClass* entity, std::vector<Triangle*>& list, const gfx::Vector3& cubeMin,
                          const gfx::Vector3& cubeMax, bool flag, float margin) override;
    bool IntersectWalls(const gfx::Vector3& from, const gfx::Vector3& to, const gfx::Vector3& boundsMin,
                        const gfx::Vector3& boundsMax, EntityObjectClass* entity, gfx::Vector3* hit,
                        gfx::Vector3* normal, float* distance) override;
    bool IntersectSegment(const gfx::Vector3& from, const gfx::Vector3& to, const gfx::Vector3& boundsMin,
                          const gfx::Vector3& boundsMax, EntityObjectClass* entity, gfx::Vector3* hit,
                          gfx::Vector3* normal, float* distance) override;
    // Only for entities whose category mask has 0x20; a box that never moves keeps its twelve
    // triangles in world space, a moving one is rebuilt at every test.
    void SetBox(const Vector3& min, const Vector3& max, EntityObjectClass* entity) override;
    void RefreshBox(const Vector3& min, const Vector3& max, EntityObjectClass* entity) override;
    // World and inverse matrices from the entity's position and angles.
    void UpdateMatrices(const EntityObjectClass* entity);

    const OrientedBox* GetBox() const { return m_box.get(); }
    const TriangleBlock12* GetStoredTriangles() const { return m_triangles; }
    const gfx::Matrix4& GetWorld() const { return m_world; }

    // The twelve outward triangles of a box (top, bottom, then the sides) moved by the matrix.
    static void BuildTriangles(const gfx::Vector3& min, const gfx::Vector3& max, const gfx::Matrix4& world,
                               uint32_t attribute, Triangle* out[12]);

    // A moving box's twelve triangles where its entity stands now, widened along z by the margin, and
    // the bounds of their corners; null without a box. They are made again only when the entity moved
    // or turned or the margin is another: the walkers of one step that gather the box copy the same
    // ones (a crowd's boxes were built once for every walker near them).
    struct Placed {
        gfx::Vector3 min, max;
        // The twelve, linked among themselves as the stitching links them alone. A walk may borrow
        // them as they are (they are never written to) when its mesh could not link them to anything
        // else and the box is not the walker's target.
        Triangle* triangles = nullptr;
        // The same links as indices: the triangle (0..11, -1 none) and its edge across each edge.
        const int8_t (*links)[3] = nullptr;
        const int8_t (*linkEdges)[3] = nullptr;
        // How many other boxes now placed (moving or not) have a corner where one of these is; the
        // stitching links boxes only across coincident corners.
        const int* sharedCorners = nullptr;
    };
    Placed PlaceMovingTriangles(const EntityObjectClass* entity, float margin);
    // The eight corners of a box's twelve triangles (as BuildTriangles lays them out).
    static void Corners(const Triangle* twelve, gfx::Vector3 out[8]);

private:
    struct BoxLinks {
        int8_t links[12][3], edges[12][3];
    };
    static BoxLinks LayoutLinks();
    // The links the walker's stitching makes among the twelve, as indices; the twelve left unlinked.
    static void StitchedLinks(Triangle* twelve, int8_t links[12][3], int8_t edges[12][3]);

public:

private:
    void Place(const Vector3& min, const Vector3& max, EntityObjectClass* entity);

    std::unique_ptr<OrientedBox> m_box;
    gfx::Matrix4 m_inverse;
    gfx::Matrix4 m_world;
    TriangleBlock12* m_triangles = nullptr;
    // The last placing of a moving box, with what it was made for.
    struct MovingPlacing {
        Vector3 position, angles;
        float margin = 0.0f;
        Placed placed;
        Triangle triangles[12];
        int8_t links[12][3], linkEdges[12][3];
        int sharedCorners = 0;
        gfx::Vector3 filed[8];  // the corners as filed, taken out as they went in
    };
    std::unique_ptr<MovingPlacing> m_moving;
    // The corners of the stored triangles of a box that never moves, as filed (see sharedCorners).
    int m_storedSharedCorners = 0;
    gfx::Vector3 m_storedCorners[8];
    bool m_storedFiled = false;
};

class CModelCollisionBase : public EntityCollisionBase {
public:
    CModelCollisionBase() : EntityCollisionBase(2) {}
    ~CModelCollisionBase() override;

    void RenderBox(EntityObjectClass* entity) override;
    void CollectTriangles(EntityObjectClass* entity, std::vector<Triangle*>& list, const gfx::Vector3& cubeMin,
                          const gfx::Vector3& cubeMax, bool flag, float margin) override;
    bool IntersectWalls(const gfx::Vector3& from, const gfx::Vector3& to, const gfx::Vector3& boundsMin,
                        const gfx::Vector3& boundsMax, EntityObjectClass* entity, gfx::Vector3* hit,
                        gfx::Vector3* normal, float* distance) override;
    bool IntersectSegment(const gfx::Vector3& from, const gfx::Vector3& to, const gfx::Vector3& boundsMin,
                          const gfx::Vector3& boundsMax, EntityObjectClass* entity, gfx::Vector3* hit,
                          gfx::Vector3* normal, float* distance) override;
    // Asks the actor cache to build the mesh of the file at the placement.
    void Load(const std::string& path, const Vector3& position, const Vector3& angles) override;

    const CollisionMeshHandle& GetHandle() const { return m_handle; }
    // The built mesh (looked up at the cache on first use), or null while it is not built.
    const CollisionMesh* GetMesh();

private:
    bool MeshTest(bool wallsOnly, const gfx::Vector3& from, const gfx::Vector3& to, gfx::Vector3* hit,
                  gfx::Vector3* normal, float* distance);
    const CollisionMesh* m_mesh = nullptr;
    CollisionMeshHandle m_handle;
};
